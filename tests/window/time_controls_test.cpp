// Time in the user's hands, through the shown window: the drawing taking the keyboard on a click,
// F8 from every control, the drawing's keys, and the picture menu's step, moment and pace
// entries. Every frame a step, a step back or a go-to reaches is the one `--ticks k` exports.

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>
#include <vector>

#include "export/export_run.h"
#include "window/accessibility.h"
#include "window/error_report.h"
#include "window/form1.h"
#include "window/frame_menu.h"
#include "window/paint_box.h"
#include "window/timer.h"

namespace kurvolant {

namespace {

// a = 160, b = 25, d = 160: the ellipse stands on its vertex at moment 63.
constexpr FrameValues kTall{160, 25, 160, true, true};

QImage Pixels(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// What `kurvolant --export x.png --ticks k` draws from these values.
QImage TicksFrame(const FrameValues& v, int k) {
    ExportOptions options;
    options.a = v.a, options.b = v.b, options.d = v.d;
    options.draw_curve = v.draw_curve, options.draw_ellipse = v.draw_ellipse;
    options.ticks = k;
    return Pixels(RenderExport(options).image);
}

}  // namespace

class TimeControlsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    QStringList reports;

    Application* App() { return static_cast<Application*>(QCoreApplication::instance()); }
    QString Said() const { return form->Announcer1->Text(); }

    void Show(const FrameValues& values) {
        form = std::make_unique<TForm1>(nullptr, TForm1::Placement::Design, values);
        // The wake-ups find no tick due unless a test moves the clock: a key's effect is the
        // key's alone, however slow the machine.
        form->Timer1->PinClock(0);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_VERIFY_WITH_TIMEOUT(form->Model().Shown().valid, 30000);
    }

    // The frame shown is moment k of a roll from the start.
    void AtMoment(int k) {
        QCOMPARE(form->Model().Moment(), std::optional<int>(k));
        QVERIFY(form->Model().RollFromStart());
        QVERIFY2(Pixels(form->PaintBox1->Frame()) == TicksFrame(form->Model().Values(), k),
                 qPrintable(QStringLiteral("moment %1").arg(k)));
    }

private slots:
    void init() {
        reports.clear();
        App()->SetErrorReporter([this](const QString& text) { reports << text; });
    }
    void cleanup() {
        form.reset();
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(" | ")));
    }

    // The teacher's slip from the issue: a click on the picture, Space, then 7. The 7 must not
    // reach field a, and Ctrl+C copies the picture, as the menu says.
    void clickOnTheDrawingTakesTheKeyboard() {
        Show({});
        QCOMPARE(QApplication::focusWidget(), form->Edit1);
        QTest::mouseClick(form->PaintBox1, Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(QApplication::focusWidget(), form->PaintBox1);
        // Whoever clicked knows where the focus is: no ring.
        QVERIFY(!form->PaintBox1->RingShown());

        QTest::keyClick(form->PaintBox1, Qt::Key_Space);
        QVERIFY(form->Model().Running());
        QTest::keyClick(form->PaintBox1, Qt::Key_7);
        QCOMPARE(form->Edit1->text(), QString("100"));
        QCOMPARE(form->Model().Value(Field::kA), 100);
        QTest::keyClick(form->PaintBox1, Qt::Key_Space);
        QVERIFY(!form->Model().Running());

        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        QTest::keyClick(form->PaintBox1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Pixels(clipboard->image()), Pixels(form->PaintBox1->Frame()));

        // Reached by the keyboard, the ring shows; a click on it again hides it.
        form->Button2->setFocus(Qt::TabFocusReason);
        QVERIFY(!form->PaintBox1->RingShown());
        QTest::keyClick(form->Button2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->PaintBox1);
        QVERIFY(form->PaintBox1->RingShown());
        form->Edit2->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(form->PaintBox1, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!form->PaintBox1->RingShown());
        // A menu opened and closed over it leaves the focus as it came.
        form->FrameMenu1->Menu()->popup(form->PaintBox1->mapToGlobal(QPoint(300, 200)));
        QVERIFY(QTest::qWaitFor([this] { return form->FrameMenu1->Menu()->isVisible(); }, 30000));
        form->FrameMenu1->Menu()->hide();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), form->PaintBox1, 30000);
        QVERIFY(!form->PaintBox1->RingShown());
    }

    // No control takes F8: from each, it starts and stops, changing nothing else.
    void f8StartsAndStopsFromEveryControl() {
        Show({});
        const std::vector<QWidget*> controls = {form->Edit1,     form->Edit2,     form->Edit3,
                                                form->CheckBox1, form->CheckBox3, form->Button1,
                                                form->Button2,   form->PaintBox1};
        for (QWidget* control : controls) {
            const QString name = control->objectName();
            control->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), control);
            QTest::keyClick(control, Qt::Key_F8);
            QVERIFY2(form->Model().Running(), qPrintable(name));
            QCOMPARE(form->Button1->text(), QString("Abbruch"));
            QCOMPARE(Said(), QString("Simulation läuft."));
            QTest::keyClick(control, Qt::Key_F8);
            QVERIFY2(!form->Model().Running(), qPrintable(name));
            QCOMPARE(QApplication::focusWidget(), control);
        }
        QCOMPARE(form->Edit1->text(), QString("100"));
        QCOMPARE(form->Edit2->text(), QString("70"));
        QCOMPARE(form->Edit3->text(), QString("50"));
        QVERIFY(form->CheckBox1->isChecked() && form->CheckBox3->isChecked());
    }

    // The drawing's keys, the presenter remote's among them, each a step of the roll.
    void drawingKeysStepThroughTheRoll_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("moment");
        QTest::addColumn<QString>("said");
        const int right = Qt::Key_Right, left = Qt::Key_Left, down = Qt::Key_PageDown,
                  up = Qt::Key_PageUp, home = Qt::Key_Home;
        QTest::newRow("right") << QList<int>{right, right, right} << 3 << "Schritt vor.";
        QTest::newRow("page down (remote)") << QList<int>{down, down} << 2 << "Schritt vor.";
        QTest::newRow("right then left")
            << QList<int>{right, right, right, right, left} << 3 << "Schritt zurück.";
        QTest::newRow("page up (remote)")
            << QList<int>{down, down, down, up, up, up} << 0 << "Schritt zurück.";
        QTest::newRow("home") << QList<int>{right, right, right, right, home} << 0 << "Moment 0.";
        QTest::newRow("left at moment 0") << QList<int>{right, left, left} << 0 << "";
    }

    void drawingKeysStepThroughTheRoll() {
        QFETCH(QList<int>, keys);
        QFETCH(int, moment);
        QFETCH(QString, said);
        Show(kTall);
        AtMoment(0);
        QTest::mouseClick(form->PaintBox1, Qt::LeftButton, {}, QPoint(300, 200));
        for (const int key : keys) {
            form->Announcer1->Announce(QString());  // what this key says, or nothing
            QTest::keyClick(form->PaintBox1, static_cast<Qt::Key>(key));
        }
        AtMoment(moment);
        QCOMPARE(Said(), said);
    }

    // Running, the steps do nothing and their entries say so by being disabled.
    void stepsWaitForTheStop() {
        Show(kTall);
        form->PaintBox1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->PaintBox1, Qt::Key_Right);
        QTest::keyClick(form->PaintBox1, Qt::Key_F8);
        const double t = form->State().RollParam();
        for (QAction* entry : {form->FrameMenu1->StepAction(), form->FrameMenu1->BackAction(),
                               form->FrameMenu1->GoToAction()})
            QVERIFY2(!entry->isEnabled(), qPrintable(entry->text()));
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Home})
            QTest::keyClick(form->PaintBox1, key);
        QCOMPARE(form->State().RollParam(), t);
        // Ticks run, then the stop: a moment of the roll, back from it enabled.
        form->Timer1->PinClock(5 * kTickNs);
        form->Timer1->WakeUpNow();
        QTest::keyClick(form->PaintBox1, Qt::Key_Space);
        QVERIFY(!form->Model().Running());
        QCOMPARE(form->Model().Moment(), std::optional<int>(6));
        QVERIFY(form->FrameMenu1->StepAction()->isEnabled());
        QVERIFY(form->FrameMenu1->BackAction()->isEnabled());
        AtMoment(6);
        // In a field the arrows stay the field's.
        const double stopped = form->State().RollParam();
        form->Edit1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->Edit1, Qt::Key_Right);
        QCOMPARE(form->State().RollParam(), stopped);
    }

    // The picture menu: the axis-end poses, a moment by its number, a step each way.
    void menuReachesTheMomentsOfTheRoll() {
        Show(kTall);
        FrameMenu* menu = form->FrameMenu1;
        emit menu->Menu()->aboutToShow();
        QVERIFY(menu->NextAxisEndAction()->isEnabled());
        menu->NextAxisEndAction()->trigger();
        AtMoment(63);
        QCOMPARE(Said(), QString("Moment 63."));
        menu->StepAction()->trigger();
        AtMoment(64);
        QCOMPARE(Said(), QString("Schritt vor."));
        menu->BackAction()->trigger();
        AtMoment(63);
        emit menu->Menu()->aboutToShow();
        menu->PreviousAxisEndAction()->trigger();
        AtMoment(0);

        menu->GoToAction()->trigger();
        QDialog* dialog = form->MomentDialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("Zu Moment"));
        auto* number = dialog->findChild<QSpinBox*>("MomentNumber");
        QVERIFY(number);
        QCOMPARE(number->accessibleName(), QString("Moment der Rolle"));
        QCOMPARE(number->minimum(), 0);
        QCOMPARE(number->maximum(), form->Model().RollMoments() - 1);
        const QLabel* label = dialog->findChild<QLabel*>();
        QVERIFY(label && label->buddy() == number);
        QVERIFY(label->text().contains(QString::number(number->maximum())));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), number, 30000);
        number->selectAll();
        QTest::keyClicks(number, "63");
        QTest::keyClick(number, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!form->MomentDialog(), 30000);
        AtMoment(63);
        QCOMPARE(Said(), QString("Moment 63."));
        // Cancelled, it goes nowhere.
        menu->GoToAction()->trigger();
        form->MomentDialog()->reject();
        QTRY_VERIFY_WITH_TIMEOUT(!form->MomentDialog(), 30000);
        AtMoment(63);
    }

    // The three paces: checked, the wake-ups' interval, the sentence; the frame stays.
    void paceIsChosenFromTheMenu() {
        Show({});
        FrameMenu* menu = form->FrameMenu1;
        QVERIFY(menu->PaceAction(Pace::kFull)->isChecked());
        QCOMPARE(menu->PaceMenu()->title(), QString("Tempo"));
        const QImage frame = form->PaintBox1->Frame();
        struct Row {
            Pace pace;
            int ms;
            const char* said;
        };
        for (const Row& r : {Row{Pace::kHalf, 20, "Tempo halb so schnell."},
                             Row{Pace::kQuarter, 40, "Tempo ein Viertel so schnell."},
                             Row{Pace::kFull, 10, "Tempo normal."}}) {
            menu->PaceAction(r.pace)->trigger();
            QCOMPARE(form->Model().CurrentPace(), r.pace);
            QCOMPARE(form->Timer1->Interval(), r.ms);
            QCOMPARE(Said(), QString(r.said));
            for (const Pace p : kPaces) QCOMPARE(menu->PaceAction(p)->isChecked(), p == r.pace);
        }
        QCOMPARE(form->PaintBox1->Frame(), frame);
        // The command line's pace: the same choice, said to nobody.
        Show({});
        form->Announcer1->Announce(QString());
        form->StartAtPace(Pace::kHalf);
        QCOMPARE(form->Model().CurrentPace(), Pace::kHalf);
        QCOMPARE(form->Timer1->Interval(), 20);
        menu = form->FrameMenu1;
        QVERIFY(menu->PaceAction(Pace::kHalf)->isChecked());
        QCOMPARE(Said(), QString());
        // Running at a quarter of the pace, the ticks come every 40 ms of the clock.
        menu->PaceAction(Pace::kQuarter)->trigger();
        QTest::keyClick(form->Edit1, Qt::Key_F8);
        const double t = form->State().RollParam();
        form->Timer1->PinClock(4 * 40'000'000);  // started at 0, the pinned clock
        form->Timer1->WakeUpNow();
        QCOMPARE(form->State().RollParam(), t + 4 * 0.025);
    }
};

}  // namespace kurvolant

int main(int argc, char** argv) {
    kurvolant::Application app(argc, argv);
    kurvolant::TimeControlsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "time_controls_test.moc"
