#pragma once
// What screen readers get from the window beyond Qt's own: the top level as a frame, the drawing
// area as a named, described image, the fields as spin buttons (value, range, steps) and a status
// line that announces state changes without moving the focus. Qt 6.4 has neither an announcement
// event nor a public interface for its line edit, so both are made here; and its AT-SPI bridge
// sends a name or description change with the object in place of the new text, which Orca
// refuses to speak, so those changes are sent here with their text.

#include <QDBusMessage>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QAccessibleInterface;
class QAction;
class QMenu;

namespace kurvolant {

class UpDown;

// Installs the interfaces below once per process; later calls do nothing.
void InstallAccessibility();

// The menu's entries (its submenus' too) as readers expect them: each shortcut given in the form
// they speak, a submenu's entry as a menu. For entries added before the call.
void MakeMenuEntries(QMenu* menu);
// What a reader gets as an entry's key binding, e.g. ";;<Control>s" ("m;;" for "Zu &Moment").
QString EntryKeyBinding(QAction* action);

// The window as a frame (Qt makes a plain widget's top level a filler) named by its title: a
// screen reader's "read title" and "read status bar" look for one.
void MakeFrame(QWidget* window);

// A name or description that changed, told to AT-SPI listeners with spoken as the event's text:
// the new text, or empty where the change is to pass quietly (something else says it). Without
// an AT-SPI bus (tests, no screen reader), Qt's own event goes to QAccessible's update handler.
enum class Changed { kName, kDescription };
void ReportChange(QObject* object, Changed what, const QString& spoken);
// The AT-SPI signal ReportChange sends for the object's interface.
QDBusMessage ChangeSignal(QAccessibleInterface* iface, Changed what, const QString& spoken);
// A popup menu opening (active true) or closing, told to AT-SPI listeners as its window's
// activation, as toolkits whose menus are windows of their own tell it. Orca 43 then says the
// menu's name and role before the entry that has the focus: it says nothing of a popup menu among
// an entry's ancestors, and of two focus events in a row it presents only the later. Nothing is
// sent without an AT-SPI bus.
void ReportMenuWindow(QMenu* menu, bool active);
// The AT-SPI signal ReportMenuWindow sends for the menu's interface, with its name.
QDBusMessage WindowSignal(QAccessibleInterface* iface, bool active);
// Runs change (a button's new caption) with Qt's own accessibility events held back: the caller
// reports what changed itself.
void WithoutQtEvents(const std::function<void()>& change);

// A field that MakeSpinButton can turn into a spin button. A class of its own, so that Qt asks
// for its interface before taking its line edit's. Its own focus changes (Qt selects its text on
// Tab and drops the selection on leaving) are kept from screen readers, which would say "selected"
// and "unselected" before the field itself; the field is then presented once, with its text.
class SpinField : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

    // What the field says beside its meaning and range, e.g. "200, verwendet 160" while the
    // typed text is not the value in use; empty otherwise. Set by the window. Said at once when
    // the value in use changes with it (typing 2, 20, 200 says the first and the last).
    void SetInUse(const QString& words, int value);
    const QString& InUse() const { return in_use_; }
    // The meaning and range (the tooltip's words).
    void SetMeaning(const QString& words);
    // What a screen reader reads as the field's description: in use, then meaning.
    QString Description() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString in_use_;
    int in_use_value_ = -1;
    QString meaning_;
};

// Makes the field a spin button stepped by updown: its value is what the drawing pass reads from
// its text (clamped to updown's range), setting a value writes it as the text, and its increase
// and decrease actions step as the arrows do. The field's text and value changes are reported.
void MakeSpinButton(SpinField* field, UpDown* updown);

// An invisible status line. Each Announce shows a new notification inside it, which Orca speaks
// as it appears (it speaks no name change of an object without the focus); "read status bar"
// reads the newest. It draws nothing, so the strip's pixels stay.
class Announcer : public QWidget {
public:
    explicit Announcer(QWidget* parent);
    // The same text twice in a row is said twice; an empty one says nothing. after: words said
    // in the same notification, after the text (the curve in words after a stop).
    void Announce(const QString& text, const QString& after = {});
    const QString& Text() const { return text_; }
    // The notifications still kept, the newest last; only the newest is shown.
    QList<QWidget*> Notices() const;
    // Older ones are deleted: a reader may still be asking the newest few for their text.
    static constexpr int kKeptNotices = 4;

private:
    QString text_;
    QList<QPointer<QWidget>> notices_;
};

}  // namespace kurvolant
