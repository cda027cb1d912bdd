/*
 * Drives a spinner widget with synthetic clicks and key presses and checks what it does to the
 * line edit it is attached to. A step takes its start from the field's text when that reads as an
 * integer and from the spinner's stored position otherwise, is clamped to the range, and lands in
 * both the position and the text. Some tests use bare widgets and call StepBy or the setters
 * directly; those that need real event delivery build a Form with a shown window. No state is
 * shared between tests, since each creates its own widgets.
 */
#include "window/up_down.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <climits>
#include <memory>

namespace kurvolant {
namespace {

// Tells the two buttons apart by the arrow they show, so the tests need no access to the spinner's
// internals. Gives null when no button has that arrow.
QToolButton* ArrowButton(UpDown& spinner, Qt::ArrowType arrow) {
    for (QToolButton* b : spinner.findChildren<QToolButton*>()) {
        if (b->arrowType() == arrow) return b;
    }
    return nullptr;
}

// Counts the key presses that reach the object it watches.
class KeyCounter : public QObject {
public:
    int presses = 0;

protected:
    // Returning false lets the event go on to the watched object, so counting doesn't change what
    // the test observes. Releases aren't counted: a key click that gets through adds one, not two.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) ++presses;
        return false;
    }
};

// A shown window with a field, its spinner right of it and a second field.
struct Form {
    Form() {
        field->setGeometry(10, 10, 60, 24);
        spinner->setGeometry(70, 10, 16, 24);
        other->setGeometry(100, 10, 60, 24);
        spinner->Attach(field);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Must stay the first member: members are built in declaration order, and the others take this
    // window as parent. The window also owns them, so the raw pointers need no delete. Creation
    // order sets the tab order too: field, spinner, other.
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    UpDown* spinner = new UpDown(&window);
    QLineEdit* other = new QLineEdit(&window);
};

}  // namespace

class UpDownTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the test by the _data suffix, and runs the test once for each
    // row it adds.
    void StepStartsFromTypedIntegerElseStoredPosition_data();
    void StepStartsFromTypedIntegerElseStoredPosition();
    void ArrowButtonsAndKeysStepTheField();
    void TypedTextIsLeftAloneUntilClicked();
    void HeldButtonRepeatsAtASteadyRate();
    void RangeAndPositionNeverTouchTheText();
    void ReattachOrDeletedBuddy();
    void NeverTakesFocus();
    void ButtonsAreStackedHalves();
};

void UpDownTest::StepStartsFromTypedIntegerElseStoredPosition_data() {
    // Column names and types must match the QFETCH lines of the test, which look the values up by
    // name.
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("expected");

    QTest::newRow("typed") << 0 << 100 << 5 << "42" << 1 << "43";
    QTest::newRow("typed negative") << -10 << 10 << 0 << "-3" << -1 << "-4";
    QTest::newRow("typed plus sign") << 0 << 100 << 5 << "+7" << 1 << "8";
    QTest::newRow("leading zeros") << 0 << 100 << 5 << "007" << 1 << "8";
    // The typed number is clamped before the step: 500 becomes 100, then 100 - 1 = 99. Stepping
    // first would give 499 and end at 100. Likewise 3 in the next row becomes 10, then 11.
    QTest::newRow("typed above range") << 0 << 100 << 5 << "500" << -1 << "99";
    QTest::newRow("typed below range") << 10 << 20 << 15 << "3" << 1 << "11";
    // Too large for an int, yet still a number: it counts as above the range, so the step starts
    // from 100, not from the stored 5. The negative row starts from 0 in the same way.
    QTest::newRow("huge") << 0 << 100 << 5 << "99999999999999999999999" << -1 << "99";
    QTest::newRow("huge negative") << 0 << 100 << 5 << "-99999999999999999999999" << 1 << "1";
    // From here to the Arabic-Indic row the text doesn't count as an integer, so the stored 5 is
    // the start: 5 + 1 = 6, or 5 - 1 = 4 for the empty field.
    QTest::newRow("letters") << 0 << 100 << 5 << "abc" << 1 << "6";
    QTest::newRow("empty") << 0 << 100 << 5 << "" << -1 << "4";
    QTest::newRow("leading space") << 0 << 100 << 5 << " 42" << 1 << "6";
    QTest::newRow("trailing space") << 0 << 100 << 5 << "42 " << 1 << "6";
    QTest::newRow("inner space") << 0 << 100 << 5 << "4 2" << 1 << "6";
    QTest::newRow("sign only") << 0 << 100 << 5 << "-" << 1 << "6";
    QTest::newRow("two signs") << 0 << 100 << 5 << "+-3" << 1 << "6";
    QTest::newRow("exponent") << 0 << 100 << 5 << "1e2" << 1 << "6";
    QTest::newRow("fraction") << 0 << 100 << 5 << "4.0" << 1 << "6";
    // These are the digits 4 and 2 in another script. Were they accepted as a number, the result
    // would be 43.
    QTest::newRow("arabic-indic digits")
        << 0 << 100 << 5 << QString::fromUtf8("\u0664\u0662") << 1 << "6";
    QTest::newRow("no wrap at max") << 0 << 100 << 100 << "abc" << 1 << "100";
    QTest::newRow("no wrap at min") << 0 << 100 << 0 << "abc" << -1 << "0";
    QTest::newRow("max, field shows it") << 0 << 100 << 100 << "100" << 1 << "100";
    QTest::newRow("min, field shows it") << -5 << 5 << -5 << "-5" << -1 << "-5";
    // 90 + INT_MAX doesn't fit an int, so a plain int addition would overflow before the clamp.
    // The next row does the same downwards, where -1 + INT_MIN is one below the smallest int.
    QTest::newRow("big step clamps") << 0 << 100 << 5 << "90" << INT_MAX << "100";
    QTest::newRow("big step down clamps") << INT_MIN << 0 << 0 << "-1" << INT_MIN << "-2147483648";
}

// The new text is written with setText, once, and only when it differs from the field.
void UpDownTest::StepStartsFromTypedIntegerElseStoredPosition() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, stored);
    QFETCH(QString, text);
    QFETCH(int, steps);
    QFETCH(QString, expected);

    QLineEdit field;
    UpDown spinner;
    // The range goes first because SetPosition clamps to the range in force at that moment.
    spinner.SetRange(min, max);
    spinner.SetPosition(stored);
    field.setText(text);
    // setText would reset both, even with the same text.
    field.setCursorPosition(0);
    field.setModified(true);
    spinner.Attach(&field);
    QSignalSpy changed(&field, &QLineEdit::textChanged);

    spinner.StepBy(steps);

    QCOMPARE(field.text(), expected);
    QCOMPARE(spinner.Position(), expected.toInt());
    // False for the two "field shows it" rows, where the step ends on the number already there.
    // Then no signal may come, and the modified flag and the cursor at 0 must survive; after a
    // rewrite the flag is cleared and the cursor stands behind the new text.
    const bool rewritten = expected != text;
    QCOMPARE(changed.count(), rewritten ? 1 : 0);
    QCOMPARE(field.isModified(), !rewritten);
    QCOMPARE(field.cursorPosition(), rewritten ? expected.size() : 0);
}

void UpDownTest::ArrowButtonsAndKeysStepTheField() {
    Form f;
    f.spinner->SetRange(0, 3);
    f.field->setText("1");
    KeyCounter reached_window;
    // An event filter on the window sees key presses that a child ignored and Qt passed up to the
    // parent.
    f.window.installEventFilter(&reached_window);
    QSignalSpy changed(f.field, &QLineEdit::textChanged);
    QToolButton* up = ArrowButton(*f.spinner, Qt::UpArrow);
    QToolButton* down = ArrowButton(*f.spinner, Qt::DownArrow);
    QVERIFY(up && down);

    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(f.field->text(), "2");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).toString(), "2");
    QTest::mouseClick(down, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(f.field->text(), "0");

    QTest::keyClick(f.field, Qt::Key_Up);
    QTest::keyClick(f.field, Qt::Key_Up);
    QCOMPARE(f.field->text(), "2");
    QTest::keyClick(f.field, Qt::Key_Down);
    QCOMPARE(f.field->text(), "1");
    QCOMPARE(f.spinner->Position(), 1);
    // The field ignores Up and Down itself, so unconsumed they would travel on to the window.
    QCOMPARE(reached_window.presses, 0);

    // The text goes from 1 to 2 to 3, and the third press is already held at the maximum.
    QTest::keyClick(f.field, Qt::Key_Up);
    QTest::keyClick(f.field, Qt::Key_Up);
    QTest::keyClick(f.field, Qt::Key_Up);
    QCOMPARE(f.field->text(), "3");
    // At the maximum a click and a key press must both leave the text unwritten, so the signal
    // count stays as it was.
    const int before = changed.count();
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::keyClick(f.field, Qt::Key_Up);
    QCOMPARE(f.field->text(), "3");
    QCOMPARE(changed.count(), before);
}

void UpDownTest::TypedTextIsLeftAloneUntilClicked() {
    Form f;
    f.spinner->SetRange(0, 10);
    f.field->setFocus();
    // Far outside 0 to 10, yet typing must not be corrected or read into the position. Backspace
    // then leaves -25, and the next keys make it -257x.
    QTest::keyClicks(f.field, "-250");
    QCOMPARE(f.field->text(), "-250");
    QTest::keyClick(f.field, Qt::Key_Backspace);
    QTest::keyClicks(f.field, "7x");
    QCOMPARE(f.field->text(), "-257x");
    QCOMPARE(f.spinner->Position(), 0);

    // Not an integer: the click starts from the stored position.
    f.spinner->SetPosition(4);
    QTest::mouseClick(ArrowButton(*f.spinner, Qt::UpArrow), Qt::LeftButton);
    QCOMPARE(f.field->text(), "5");

    // An integer this time, so the stored 5 is ignored: 250 is clamped to 10, and one step down
    // gives 9.
    f.field->setText("250");
    QTest::mouseClick(ArrowButton(*f.spinner, Qt::DownArrow), Qt::LeftButton);
    QCOMPARE(f.field->text(), "9");
}

// Held, it must repeat, but never faster than one step per 50 ms after a 400 ms delay. A pace
// check on the wall clock: held until it has made 12 steps, however long that takes (a late
// timer only makes fewer steps in a time), at the right pace 950 ms; too fast a repeat or too
// short a delay makes them sooner than the bound allows. Qt's repeat timer is a coarse one,
// which may fire up to 5 % early.
void UpDownTest::HeldButtonRepeatsAtASteadyRate() {
    Form f;
    f.spinner->SetRange(0, 1000);
    f.field->setText("0");
    QToolButton* up = ArrowButton(*f.spinner, Qt::UpArrow);
    QElapsedTimer held;
    // Started before the press, so the measured time is at least as long as the button was held
    // and slow event handling can't fail the test.
    held.start();
    QTest::mousePress(up, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&f] { return f.spinner->Position() >= 12; }, 60000));
    QTest::mouseRelease(up, Qt::LeftButton);
    const qint64 ms = held.elapsed();
    // Read after the release, so that a step made by letting go is counted as well.
    const int steps = f.spinner->Position();
    const double earliest_delay = 400 * 0.95, shortest_interval = 50 * 0.95;
    // The 2 stands for the step at the end of the delay and one made outside the repeat. For
    // example, 500 ms allows 2 + int((500 - 380) / 47.5) = 4 steps, so reaching 12 by then fails.
    QVERIFY2(steps <= 2 + int((double(ms) - earliest_delay) / shortest_interval),
             qPrintable(QString("%1 in %2 ms").arg(steps).arg(ms)));
    QCOMPARE(f.field->text(), QString::number(steps));
}

void UpDownTest::RangeAndPositionNeverTouchTheText() {
    QLineEdit field;
    field.setText("abc");
    QSignalSpy changed(&field, &QLineEdit::textChanged);
    UpDown spinner;
    spinner.Attach(&field);
    spinner.SetRange(-5, 5);
    spinner.SetPosition(50);
    QCOMPARE(spinner.Position(), 5);
    spinner.SetPosition(-50);
    QCOMPARE(spinner.Position(), -5);
    spinner.SetPosition(3);
    // Shrinking the range pulls the stored position along, here from 3 to 2, still without writing
    // to the field.
    spinner.SetRange(0, 2);
    QCOMPARE(spinner.Position(), 2);
    QCOMPARE(spinner.Minimum(), 0);
    QCOMPARE(spinner.Maximum(), 2);
    QCOMPARE(field.text(), "abc");
    QCOMPARE(changed.count(), 0);

    // With the bounds reversed the minimum wins: the maximum is raised to 7, which leaves 7 as the
    // one possible position.
    spinner.SetRange(7, 3);
    QCOMPARE(spinner.Minimum(), 7);
    QCOMPARE(spinner.Maximum(), 7);
    QCOMPARE(spinner.Position(), 7);
}

void UpDownTest::ReattachOrDeletedBuddy() {
    Form f;
    f.spinner->SetRange(0, 10);
    f.field->setText("5");
    // Attaching to another field must let go of the first, whose Up key then changes neither its
    // text nor the position. The new field is empty, so its first step starts from the stored 0.
    f.spinner->Attach(f.other);
    QTest::keyClick(f.field, Qt::Key_Up);
    QCOMPARE(f.field->text(), "5");
    QCOMPARE(f.spinner->Position(), 0);
    QTest::keyClick(f.other, Qt::Key_Up);
    QCOMPARE(f.other->text(), "1");

    // Deleting a child also removes it from its parent, so the window won't delete it again. The
    // spinner must drop its pointer and go on stepping the stored position, from 1 to 2.
    delete f.other;
    f.other = nullptr;
    QCOMPARE(f.spinner->Buddy(), nullptr);
    QTest::mouseClick(ArrowButton(*f.spinner, Qt::UpArrow), Qt::LeftButton);
    QCOMPARE(f.spinner->Position(), 2);
}

void UpDownTest::NeverTakesFocus() {
    Form f;
    // QApplication::focusWidget reports a widget only while its window is active, so the checks
    // below depend on this.
    QApplication::setActiveWindow(&f.window);
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QCOMPARE(f.spinner->focusPolicy(), Qt::NoFocus);
    // The buttons are checked one by one because a QToolButton accepts focus by Tab unless told
    // otherwise.
    for (QToolButton* b : f.spinner->findChildren<QToolButton*>()) {
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    }
    f.field->setFocus();
    QTest::mouseClick(ArrowButton(*f.spinner, Qt::UpArrow), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), f.field);
    // Tab must skip the spinner, although it was created between the two fields.
    QTest::keyClick(f.field, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.other);
}

void UpDownTest::ButtonsAreStackedHalves() {
    UpDown spinner;
    spinner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spinner));
    QCOMPARE(spinner.size(), QSize(16, 24));
    QCOMPARE(ArrowButton(spinner, Qt::UpArrow)->geometry(), QRect(0, 0, 16, 12));
    QCOMPARE(ArrowButton(spinner, Qt::DownArrow)->geometry(), QRect(0, 12, 16, 12));
    // An odd height can't be halved evenly: the upper button keeps 12 pixels and the lower one
    // takes the remaining 13, leaving no gap.
    spinner.resize(16, 25);
    QCOMPARE(ArrowButton(spinner, Qt::UpArrow)->geometry(), QRect(0, 0, 16, 12));
    QCOMPARE(ArrowButton(spinner, Qt::DownArrow)->geometry(), QRect(0, 12, 16, 13));
}

}  // namespace kurvolant

// Supplies main with a QApplication, which the widgets need to exist before they are built. The
// moc include below is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(kurvolant::UpDownTest)
#include "up_down_test.moc"
