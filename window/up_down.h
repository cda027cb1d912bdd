#pragma once
// A stand-alone vertical up/down spinner that steps the integer in a line edit next to it.

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>

class QToolButton;

namespace kurvolant {

class UpDown : public QWidget {
    Q_OBJECT

public:
    explicit UpDown(QWidget* parent = nullptr);

    // The field the spinner steps. Its text stays as it is; a previous buddy is released.
    void Attach(QLineEdit* buddy);
    QLineEdit* Buddy() const { return buddy_; }

    // A maximum below the minimum is raised to it. The position is clamped; no text is written.
    void SetRange(int min, int max);
    // Clamped into the range; the field's text is left alone.
    void SetPosition(int pos);
    int Position() const { return position_; }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

    // What a click does: starts from the field's integer text (clamped) when it holds one, else
    // from the stored position, moves by steps without wrapping and writes the result into the
    // field when it differs from the text there.
    void StepBy(int steps);
    // Called after Up or Down in the field stepped it, with the field's text: a screen reader
    // hears no text that changes under its caret.
    std::function<void(const QString&)> stepped_by_key;

    QSize sizeHint() const override { return {16, 24}; }

    // Names the arrows for screen readers, e.g. "a erhöhen" and "a verringern".
    void NameArrows(const QString& up, const QString& down);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Up on top, down below, each half the height.
    void PlaceButtons();

    QToolButton* up_;
    QToolButton* down_;
    QPointer<QLineEdit> buddy_;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
};

}  // namespace kurvolant
