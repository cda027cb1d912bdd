#pragma once
// What screen readers get from the window beyond Qt's own: the drawing area as a named, described
// image, the fields as spin buttons (value, range, steps) and a status line that announces state
// changes without moving the focus. Qt 6.4 has neither an announcement event nor a public
// interface for its line edit, so both are made here.

#include <QLineEdit>
#include <QString>
#include <QWidget>

namespace kurvolant {

class UpDown;

// Installs the interfaces below once per process; later calls do nothing.
void InstallAccessibility();

// A field that MakeSpinButton can turn into a spin button. A class of its own, so that Qt asks
// for its interface before taking its line edit's.
class SpinField : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;
};

// Makes the field a spin button stepped by updown: its value is what the drawing pass reads from
// its text (clamped to updown's range), setting a value writes it as the text, and its increase
// and decrease actions step as the arrows do. The field's text and value changes are reported.
void MakeSpinButton(SpinField* field, UpDown* updown);

// An invisible status line: each Announce reaches listeners as a name change of an object with
// the status bar role. It draws nothing, so the strip's pixels stay as they are.
class Announcer : public QWidget {
public:
    explicit Announcer(QWidget* parent);
    // The same text twice in a row is said twice.
    void Announce(const QString& text);
    const QString& Text() const { return text_; }

private:
    QString text_;
};

}  // namespace kurvolant
