#include "window/form1.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "export/export_run.h"
#include "geometry/angles.h"
#include "geometry/roll_pose.h"
#include "layout/scene_fit.h"
#include "render/qt_frame.h"
#include "session/pass_step.h"
#include "tests/support/due_timers.h"
#include "window/error_report.h"
#include "window/frame_menu.h"
#include "window/paint_box.h"
#include "window/timer.h"
#include "window/up_down.h"

namespace kurvolant {

constexpr QRgb kFill = 0xFFFFFFD0;
constexpr QRgb kYellow = 0xFFFFFF00;

// Runs a function once, when the watched widget is about to get a paint event.
// Runs f once, before the first paint for which `when` holds.
class BeforePaint : public QObject {
public:
    explicit BeforePaint(std::function<void()> f, std::function<bool()> when = [] { return true; })
        : f_(std::move(f)), when_(std::move(when)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && f_ && when_()) std::exchange(f_, nullptr)();
        return false;  // the paint goes ahead
    }

private:
    std::function<void()> f_;
    std::function<bool()> when_;
};

class Form1Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    QStringList reports;

    Application* App() { return static_cast<Application*>(QCoreApplication::instance()); }
    int Count() const { return form->State().TraceCount(); }
    double T() const { return form->State().RollParam(); }
    QRgb Pixel(TPoint p) const { return form->PaintBox1->Frame().pixel(p.X, p.Y); }
    TPoint Marker(int a, int b, int d, int i) const {
        return ComputeFramePoints(a, b, d, T(), form->PaintBox1->height()).markers[i];
    }

private slots:
    void init() {
        // A click whose handler fails is still handled: an error that left its handler would
        // have unwound through the widget code and the click would count as not accepted.
        QTest::failOnWarning(QRegularExpression("not accepted"));
        reports.clear();
        App()->SetErrorReporter([this](const QString& text) { reports << text; });
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup() { form.reset(); }

    void firstFrameIsTheStartPoseWithoutACurve() {
        QCOMPARE(T(), kHalfPi);
        QVERIFY(Count() >= 1);
        const QImage& frame = form->PaintBox1->Frame();
        QCOMPARE(frame.size(), QSize(1006, 497));
        QCOMPARE(Pixel(Marker(100, 70, 50, kMarkerM)), kYellow);
        QCOMPARE(Pixel(Marker(100, 70, 50, kMarkerP)), kYellow);
        QCOMPARE(frame.pixel(135, 300), kFill);
        QCOMPARE(frame.pixel(500, 200), 0xFFFFFFFFu);  // white, no curve
        QCOMPARE(form->Button1->text(), QString("Simulation"));
        QVERIFY(!form->Timer1->Enabled());
        QCOMPARE(QApplication::focusWidget(), form->Edit1);
        QCOMPARE(form->Edit1->selectedText(), QString("100"));
    }

    void layoutTextsAndTabOrder() {
        QCOMPARE(form->windowTitle(), QString("Kurvolant"));
        QCOMPARE(form->size(), QSize(1006, 560));
        // It may grow (maximised, by hand), never shrink below its design.
        QCOMPARE(form->minimumSize(), QSize(1006, 560));
        QCOMPARE(form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QVERIFY(form->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(!(form->windowFlags() & Qt::WindowMinimizeButtonHint));
        struct Row {
            QWidget* w;
            QRect rect;
            QString text;
        };
        const Row rows[] = {
            {form->PaintBox1, {0, 0, 1006, 497}, {}},
            {form->Panel1, {0, 497, 1006, 63}, {}},
            {form->Edit1, {112, 16, 49, 24}, "100"},
            {form->UpDown1, {161, 16, 16, 24}, {}},
            {form->Edit2, {296, 16, 49, 24}, "70"},
            {form->UpDown2, {345, 16, 16, 24}, {}},
            {form->Edit3, {480, 16, 49, 24}, "50"},
            {form->UpDown3, {529, 16, 16, 24}, {}},
            {form->CheckBox1, {576, 10, 137, 17}, "Kurve zeichnen"},
            {form->CheckBox3, {576, 29, 129, 17}, "Ellipse zeichnen"},
            {form->Button1, {720, 16, 113, 25}, "Simulation"},
            {form->Button2, {848, 16, 113, 25}, "Zurücksetzen"},
        };
        for (const Row& r : rows) {
            QCOMPARE(r.w->geometry(), r.rect);
            if (auto* e = qobject_cast<QLineEdit*>(r.w)) QCOMPARE(e->text(), r.text);
            if (auto* b = qobject_cast<QAbstractButton*>(r.w)) QCOMPARE(b->text(), r.text);
        }
        const std::pair<QLabel*, QString> labels[] = {{form->Label1, "Halbachse a"},
                                                      {form->Label2, "Halbachse b"},
                                                      {form->Label3, "Verschiebung"}};
        for (const auto& [label, text] : labels) QCOMPARE(label->text(), text);
        QCOMPARE(form->Label1->pos(), QPoint(16, 20));
        QCOMPARE(form->Label3->pos(), QPoint(384, 20));
        QCOMPARE(form->Edit1->accessibleName(), QString("Halbachse a"));
        QVERIFY(form->CheckBox1->isChecked() && form->CheckBox3->isChecked());
        QCOMPARE(form->Timer1->Interval(), 10);

        QWidget* w = form->Edit1;
        const QWidget* chain[] = {form->Edit2,     form->Edit3,   form->CheckBox1,
                                  form->CheckBox3, form->Button1, form->Button2};
        for (const QWidget* next : chain) {
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus || !w->isVisible()) w = w->nextInFocusChain();
            QCOMPARE(w, next);
        }
        for (UpDown* u : {form->UpDown1, form->UpDown2, form->UpDown3})
            QCOMPARE(u->focusPolicy(), Qt::NoFocus);
    }

    void simulationStartsAndStops() {
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->Button1->text(), QString("Abbruch"));
        QVERIFY(form->Timer1->Enabled());
        QTRY_VERIFY_WITH_TIMEOUT(T() > kHalfPi + 0.5, 30000);
        QVERIFY(Count() > 20);

        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->Button1->text(), QString("Simulation"));
        const double t = T();
        const int count = Count();
        const QImage last = form->PaintBox1->Frame();
        QVERIFY(test::RunDueTimers());
        QCOMPARE(T(), t);
        QCOMPARE(Count(), count);
        QCOMPARE(form->PaintBox1->Frame(), last);
    }

    void resetWhileRunningGoesOn() {
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(T() > kHalfPi + 0.25, 30000);
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        QCOMPARE(T(), kHalfPi);
        QCOMPARE(Count(), 1);
        QVERIFY(form->Timer1->Enabled());
        QTRY_VERIFY_WITH_TIMEOUT(T() > kHalfPi + 0.1, 30000);
    }

    // Every way of changing a field clears the trace and draws at once with clamped values; the
    // roll goes on from the same t.
    void fieldChangesClearAndRedraw() {
        for (int i = 0; i < 5; ++i) form->Timer1Timer();
        QCOMPARE(Count(), 6);

        double t = T();
        QTest::keyClick(form->Edit1, Qt::Key_End);
        QTest::keyClicks(form->Edit1, "5");  // "1005": a = 160
        QCOMPARE(Count(), 1);
        QCOMPARE(T(), t);
        QCOMPARE(Pixel(Marker(160, 70, 50, kMarkerM)), kYellow);

        form->Timer1Timer();
        t = T();
        form->Edit2->clear();  // b = 25
        QCOMPARE(Count(), 1);
        QCOMPARE(T(), t);
        QCOMPARE(Pixel(Marker(160, 25, 50, kMarkerF)), kYellow);

        form->Timer1Timer();
        t = T();
        QTest::keyClick(form->Edit3, Qt::Key_Up);
        QCOMPARE(form->Edit3->text(), QString("51"));
        QCOMPARE(Count(), 1);
        QCOMPARE(T(), t);

        form->Timer1Timer();
        t = T();
        form->UpDown3->StepBy(-1);
        QCOMPARE(form->Edit3->text(), QString("50"));
        QCOMPARE(Count(), 1);
        QCOMPARE(T(), t);
        QCOMPARE(Pixel(Marker(160, 25, 50, kMarkerP)), kYellow);
    }

    // The spinners stop at the ranges the pass clamps to: a step beyond a limit keeps the limit.
    void spinnersStopAtTheirLimits() {
        struct Row {
            UpDown* updown;
            QLineEdit* edit;
            int lo, hi;
        };
        const Row rows[] = {{form->UpDown1, form->Edit1, 25, 160},
                            {form->UpDown2, form->Edit2, 25, 160},
                            {form->UpDown3, form->Edit3, 0, 160}};
        for (const Row& r : rows) {
            QCOMPARE(r.updown->Minimum(), r.lo);
            QCOMPARE(r.updown->Maximum(), r.hi);
            r.edit->setText(QString::number(r.hi - 1));
            for (int i = 0; i < 3; ++i) r.updown->StepBy(1);
            QCOMPARE(r.edit->text(), QString::number(r.hi));
            r.edit->setText(QString::number(r.lo + 1));
            for (int i = 0; i < 3; ++i) r.updown->StepBy(-1);
            QCOMPARE(r.edit->text(), QString::number(r.lo));
            QCOMPARE(r.updown->Position(), r.lo);
        }
    }

    // Toggles redraw at the same t: ticked away from the start first, so that a toggle that
    // reset t would show.
    void togglesRedrawAndAppendOnePoint() {
        for (int i = 0; i < 3; ++i) form->Timer1Timer();
        const double t = T();
        const int count = Count();
        QTest::mouseClick(form->CheckBox3, Qt::LeftButton, {}, QPoint(5, 8));
        QVERIFY(!form->CheckBox3->isChecked());
        QCOMPARE(Count(), count + 1);
        QCOMPARE(T(), t);
        QCOMPARE(Pixel(Marker(100, 70, 50, kMarkerM)), form->PaintBox1->Frame().pixel(500, 200));
        QTest::mouseClick(form->CheckBox1, Qt::LeftButton, {}, QPoint(5, 8));
        QCOMPARE(Count(), count + 2);
        QCOMPARE(T(), t);
    }

    void systemRepaintMakesExactlyOnePass() {
        const int count = Count();
        form->PaintBox1->update();
        QTRY_COMPARE_WITH_TIMEOUT(Count(), count + 1, 30000);
        QVERIFY(test::RunDueTimers());
        QCOMPARE(Count(), count + 1);
    }

    void closingWhileRunningStopsEverything() {
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Count() > 3, 30000);
        form->close();
        QVERIFY(!form->Timer1->Enabled());
        QVERIFY(form->State().TracePoints().empty());
        const double t = T();
        form->PaintBox1->repaint();
        QVERIFY(test::RunDueTimers());
        QCOMPARE(T(), t);
        QCOMPARE(Count(), 0);
    }

    // The window closes inside a repaint, before the drawing area paints: a repaint the system
    // asked for while the animation is stopped, or the one a running tick shows its frame with.
    // Nothing is drawn from the released trace, then or later, and nothing goes wrong.
    void closingDuringARepaint_data() {
        QTest::addColumn<bool>("running");
        QTest::newRow("system repaint, stopped") << false;
        QTest::newRow("repaint of a tick, running") << true;
    }

    void closingDuringARepaint() {
        QFETCH(bool, running);
        for (int i = 0; i < 3; ++i) form->Timer1Timer();
        QVERIFY(test::RunDueTimers());  // their frame may wait for the next refresh: shown now
        const auto in_tick = std::make_shared<bool>(false);  // the handler outlives this test
        form->Timer1->OnTimer = [form = form.get(), in_tick] {
            *in_tick = true;
            form->Timer1Timer();
            *in_tick = false;
        };
        double t = -1.0;
        qint64 frame = 0;
        // Running, a tick's frame may wait for the refresh and a system repaint may come between
        // ticks: the window closes in the first repaint a tick makes itself.
        BeforePaint close_first(
            [&] {
                t = T();
                frame = form->PaintBox1->Frame().cacheKey();  // in a tick, its new frame
                form->close();
            },
            [&] { return !running || *in_tick; });
        form->PaintBox1->installEventFilter(&close_first);
        if (running) {
            QTest::mouseClick(form->Button1, Qt::LeftButton);
        } else {
            form->PaintBox1->repaint();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 30000);
        QVERIFY(!form->Timer1->Enabled());
        QVERIFY(test::RunDueTimers());
        form->PaintBox1->repaint();
        QCOMPARE(T(), t);
        QCOMPARE(Count(), 0);
        QVERIFY(form->State().TracePoints().empty());
        QCOMPARE(form->PaintBox1->Frame().cacheKey(), frame);
        QCOMPARE(reports, QStringList{});
    }

    // A wake-up runs the ticks the session says are due by the timer's clock, each told whether
    // more follow; a tick that stops the roll ends the wake-up there.
    void aWakeUpRunsTheDueTicks() {
        form->Timer1->PinClock(0);
        form->Button1Click();
        std::vector<bool> more;
        form->Timer1->OnTimer = [this, &more] {
            QVERIFY(form->Timer1->InWakeUp());
            more.push_back(form->Timer1->MoreDue());
            form->Timer1Timer();
        };
        const int count = Count();
        form->Timer1->PinClock(45'000'000);  // ticks 1 to 4 due
        form->Timer1->WakeUpNow();
        QCOMPARE(more, (std::vector<bool>{true, true, true, false}));
        QCOMPARE(Count(), count + 4);
        form->Timer1->WakeUpNow();  // nothing more due at the same time
        QCOMPARE(Count(), count + 4);

        more.clear();
        form->Timer1->OnTimer = [this, &more] {
            more.push_back(form->Timer1->MoreDue());
            form->Timer1Timer();
            if (more.size() == 2) form->Button1Click();
        };
        form->Timer1->PinClock(95'000'000);  // ticks 5 to 9
        form->Timer1->WakeUpNow();
        QCOMPARE(more, (std::vector<bool>{true, true}));
        QCOMPARE(Count(), count + 6);
        QVERIFY(!form->Timer1->Enabled());
        QVERIFY(!form->Timer1->InWakeUp());
    }

    void refusedTimerIsReportedAndStaysMarkedEnabled() {
        form->Timer1->SetInterval(-1);  // the system refuses such a timer
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(reports, QStringList{"Not enough timers available."});
        QVERIFY(form->Timer1->Enabled());
        QCOMPARE(form->Button1->text(), QString("Simulation"));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QVERIFY(!form->Timer1->Enabled());
        QCOMPARE(form->Button1->text(), QString("Simulation"));
    }

    // Return and keypad Enter click the focused button once per press, as Space does; a held
    // key does not repeat the click and a modified one is left alone.
    void returnAndEnterClickTheFocusedButton_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const std::pair<const char*, int> keys[] = {{"Return", Qt::Key_Return},
                                                    {"Enter", Qt::Key_Enter}};
        for (int button : {1, 2}) {
            for (const auto& [name, key] : keys) {
                const int keypad = key == Qt::Key_Enter ? int(Qt::KeypadModifier) : 0;
                QTest::addRow("Button%d, %s", button, name) << button << key << keypad;
            }
        }
    }

    void returnAndEnterClickTheFocusedButton() {
        QFETCH(int, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QPushButton* b = button == 1 ? form->Button1 : form->Button2;
        const auto mods = Qt::KeyboardModifiers(modifiers);
        b->setFocus(Qt::TabFocusReason);
        QSignalSpy clicks(b, &QPushButton::clicked);

        QTest::keyClick(b, Qt::Key(key), mods);
        QCOMPARE(clicks.count(), 1);
        if (button == 1) {
            QCOMPARE(b->text(), QString("Abbruch"));
            QVERIFY(form->Timer1->Enabled());
        }

        QKeyEvent repeat(QEvent::KeyPress, key, mods, QString(), true);
        QApplication::sendEvent(b, &repeat);
        QTest::keyClick(b, Qt::Key(key), mods | Qt::ControlModifier);
        QCOMPARE(clicks.count(), 1);

        QTest::keyClick(b, Qt::Key(key), mods);
        QCOMPARE(clicks.count(), 2);
        if (button == 1) QCOMPARE(b->text(), QString("Simulation"));
    }

    // The buttons look exactly like plain ones of the same size, text and style (the strip's,
    // with its darker outline): Enter does not make them default buttons, which styles draw
    // differently.
    void buttonsLookAsBefore() {
        for (QPushButton* b : {form->Button1, form->Button2}) {
            QPushButton plain(b->text(), form->Panel1);
            plain.setStyle(b->style());
            plain.setGeometry(b->geometry().translated(0, 100));  // out of sight, same parent
            plain.show();
            b->clearFocus();
            QCOMPARE(b->grab().toImage(), plain.grab().toImage());
        }
    }

    // Fitted to the test screen (800 wide): narrower, every control inside the strip, apart
    // from the others, and the trace store sized from the narrower drawing area.
    void fittedWindowKeepsEveryControlOnScreen() {
        form.reset();
        form = std::make_unique<TForm1>(nullptr, TForm1::Placement::FitScreen);
        const QRect available = form->screen()->availableGeometry();
        QVERIFY2(available.width() < 1006, "the test screen is expected narrower than the window");
        QCOMPARE(form->State().TraceLimit(), form->PaintBox1->width() + 590);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(form->width() <= available.width());
        QVERIFY(form->height() <= available.height());
        QCOMPARE(form->PaintBox1->geometry(), QRect(0, 0, form->width(), form->height() - 63));
        QCOMPARE(form->Panel1->geometry(), QRect(0, form->height() - 63, form->width(), 63));
        QCOMPARE(form->PaintBox1->Frame().size(), form->PaintBox1->size());

        QWidget* const row[] = {form->Label1,  form->Edit1,     form->UpDown1, form->Label2,
                                form->Edit2,   form->UpDown2,   form->Label3,  form->Edit3,
                                form->UpDown3, form->CheckBox3, form->Button1};
        int right = -1;
        for (QWidget* w : row) {
            QVERIFY2(w->geometry().left() > right, qPrintable(w->objectName()));
            QVERIFY2(form->Panel1->rect().contains(w->geometry()), qPrintable(w->objectName()));
            right = w->geometry().right();
        }
        // Right of the first button or, in a narrow strip, below it.
        QVERIFY(form->Panel1->rect().contains(form->Button2->geometry()));
        QVERIFY(!form->Button2->geometry().intersects(form->Button1->geometry()));
        QWidget* const texts[] = {form->Label1,    form->Label2,  form->Label3, form->CheckBox1,
                                  form->CheckBox3, form->Button1, form->Button2};
        for (QWidget* w : texts)
            QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));

        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(T() > kHalfPi + 0.25, 30000);
    }

    // A window narrower than the strip's band: the strip flows into rows and grows upwards, the
    // drawing area takes the rest; every control lies inside the strip, apart from the others,
    // at least as wide as its text.
    void narrowWindowHoldsEveryControl_data() {
        QTest::addColumn<int>("width");
        for (int width : {1006, 800, 632, 480, 320, 220}) QTest::addRow("%d", width) << width;
    }

    void narrowWindowHoldsEveryControl() {
        QFETCH(int, width);
        constexpr int kHeight = 420;
        form->setFixedSize(width, kHeight);
        const QRect panel = form->Panel1->geometry();
        QCOMPARE(panel.bottom(), kHeight - 1);
        QCOMPARE(panel.width(), width);
        QCOMPARE(form->PaintBox1->geometry(), QRect(0, 0, width, panel.top()));
        if (width >= 800) QCOMPARE(panel.height(), 63);  // the designed band

        QWidget* const controls[] = {form->Label1,  form->Edit1,     form->UpDown1,   form->Label2,
                                     form->Edit2,   form->UpDown2,   form->Label3,    form->Edit3,
                                     form->UpDown3, form->CheckBox1, form->CheckBox3, form->Button1,
                                     form->Button2};
        for (QWidget* w : controls) {
            const QRect r = w->geometry();
            QVERIFY2(form->Panel1->rect().contains(r), qPrintable(w->objectName()));
            // (The designed band keeps its second check box a pixel short of its text.)
            const bool designed = width >= 1006 && w == form->CheckBox3;
            if (!qobject_cast<UpDown*>(w) && !qobject_cast<QLineEdit*>(w) && !designed)
                QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));
            for (QWidget* other : controls) {
                if (other != w)
                    QVERIFY2(!r.intersects(other->geometry()),
                             qPrintable(w->objectName() + " on " + other->objectName()));
            }
        }
        // Still usable: a click on the first button starts the roll.
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QVERIFY(form->Timer1->Enabled());
    }

    // Full screen and back by its key and Escape: the same scene, the roll and trace as they
    // were; in full screen the frame is the scene at the scale that fits the drawing area, as
    // the drawing pass makes it for that scale.
    void fullScreenShowsTheSameSceneScaled() {
        for (int i = 0; i < 5; ++i) form->Timer1Timer();
        const double t = T();
        const std::vector<TracePoint> trace(form->State().Trace().begin(),
                                            form->State().Trace().end());
        const QSize scene = form->Scene();
        QCOMPARE(scene, QSize(1006, 497));

        QTest::keyClick(form->Edit1, Qt::Key_F11);
        QVERIFY(form->isFullScreen());
        QVERIFY(form->FrameMenu1->FullScreenAction()->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(form->size(), form->screen()->geometry().size(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!form->PaintBox1->FrameWaiting(), 30000);
        QCOMPARE(form->Panel1->geometry().bottom(), form->height() - 1);
        QCOMPARE(form->Panel1->width(), form->width());
        QCOMPARE(T(), t);
        QVERIFY(form->State().Trace().size() >= trace.size());
        QVERIFY(std::equal(trace.begin(), trace.end(), form->State().Trace().begin()));

        const QSize area = form->PaintBox1->size();
        const double ratio = form->PaintBox1->devicePixelRatioF();
        const double s =
            FitSceneScale(area.width(), area.height(), ratio, scene.width(), scene.height());
        QVERIFY2(s != ratio, "the test wants a scale of its own");
        RollState copy = form->State();
        form->PaintBox1Paint();
        const QImage& frame = form->PaintBox1->Frame();
        QCOMPARE(frame.devicePixelRatio(), s);
        QCOMPARE(frame.size(),
                 QSize(DeviceExtent(scene.width(), s), DeviceExtent(scene.height(), s)));
        const FrameRecord expected =
            PassStep(copy, FrameValues{}, {scene.width(), scene.height(), s}, false).record;
        QCOMPARE(frame.convertToFormat(QImage::Format_RGB32),
                 PaintFrameImage(expected).convertToFormat(QImage::Format_RGB32));

        QTest::keyClick(form->Edit1, Qt::Key_Escape);
        QVERIFY(!form->isFullScreen());
        QVERIFY(!form->FrameMenu1->FullScreenAction()->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(form->size(), QSize(1006, 560), 30000);
        QCOMPARE(form->minimumSize(), QSize(1006, 560));
        QCOMPARE(form->PaintBox1->geometry(), QRect(0, 0, 1006, 497));
        QCOMPARE(form->Panel1->geometry(), QRect(0, 497, 1006, 63));
        form->PaintBox1Paint();
        QCOMPARE(form->PaintBox1->Frame().size(), QSize(1006, 497));
        QCOMPARE(T(), t);
    }

    // A window made larger (maximised, or by hand) shows the same scene scaled up, as in full
    // screen; back at its size, the design's frame again.
    void enlargedWindowShowsTheSceneScaled() {
        for (int i = 0; i < 5; ++i) form->Timer1Timer();
        const double t = T();
        form->resize(1400, 800);
        QCOMPARE(form->Panel1->geometry().bottom(), 799);
        const QSize area = form->PaintBox1->size();
        const double s = FitSceneScale(area.width(), area.height(), 1, 1006, 497);
        QCOMPARE(s, 1.390625);  // 89 steps: the width decides
        RollState copy = form->State();
        form->PaintBox1Paint();
        QCOMPARE(form->PaintBox1->Frame().devicePixelRatio(), s);
        const FrameRecord expected = PassStep(copy, FrameValues{}, {1006, 497, s}, false).record;
        QCOMPARE(form->PaintBox1->Frame().convertToFormat(QImage::Format_RGB32),
                 PaintFrameImage(expected).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(T(), t);

        form->resize(1006, 560);
        QVERIFY(form->PaintBox1->Scene().isEmpty());
        form->PaintBox1Paint();
        QCOMPARE(form->PaintBox1->Frame().size(), QSize(1006, 497));
        QCOMPARE(form->PaintBox1->Frame().devicePixelRatio(), 1.0);
    }

    // Escape leaves full screen only: elsewhere it stays the field's, and the menu's entry
    // toggles full screen as the key does.
    void escapeIsTheFieldsOutsideFullScreen() {
        struct KeySeen : QObject {
            bool escape = false;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::KeyPress &&
                    static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                    escape = true;
                return false;
            }
        } seen;
        form->Edit1->installEventFilter(&seen);
        QTest::keyClick(form->Edit1, Qt::Key_Escape);
        QVERIFY(seen.escape);
        QVERIFY(!form->isFullScreen());

        form->FrameMenu1->FullScreenAction()->trigger();
        QVERIFY(form->isFullScreen());
        seen.escape = false;
        QTest::keyClick(form->Edit1, Qt::Key_Escape);
        QVERIFY(!seen.escape);
        QVERIFY(!form->isFullScreen());
        form->FrameMenu1->FullScreenAction()->trigger();
        QVERIFY(form->isFullScreen());
        form->FrameMenu1->FullScreenAction()->trigger();
        QVERIFY(!form->isFullScreen());
        QTRY_COMPARE_WITH_TIMEOUT(form->size(), QSize(1006, 560), 30000);
    }

    // The command line's values: in the fields, spinners and check boxes, and the first frame is
    // the one the export draws from the same values.
    void startValuesAreShownAndDrawnAsTheExportDrawsThem() {
        const FrameValues start{120, 40, 150, false, true};
        form = std::make_unique<TForm1>(nullptr, TForm1::Placement::Design, start);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->Edit1->text(), QString("120"));
        QCOMPARE(form->Edit2->text(), QString("40"));
        QCOMPARE(form->Edit3->text(), QString("150"));
        QCOMPARE(form->UpDown1->Position(), 120);
        QCOMPARE(form->UpDown2->Position(), 40);
        QCOMPARE(form->UpDown3->Position(), 150);
        QVERIFY(!form->CheckBox1->isChecked());
        QVERIFY(form->CheckBox3->isChecked());

        ExportOptions options;
        options.a = 120, options.b = 40, options.d = 150, options.draw_curve = false;
        const QImage exported = RenderExport(options).image.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(form->PaintBox1->Frame().convertToFormat(QImage::Format_RGB32), exported);

        form = std::make_unique<TForm1>(nullptr, TForm1::Placement::Design,
                                        FrameValues{100, 70, 50, true, false});
        QVERIFY(form->CheckBox1->isChecked());
        QVERIFY(!form->CheckBox3->isChecked());
    }

    void fieldsTellTheirRangesInTooltips() {
        QCOMPARE(form->Edit1->toolTip(), QString("Halbachse a der Ellipse, 25 bis 160 Pixel"));
        QCOMPARE(form->Edit2->toolTip(), QString("Halbachse b der Ellipse, 25 bis 160 Pixel"));
        QCOMPARE(
            form->Edit3->toolTip(),
            QString("Verschiebung d des zeichnenden Punkts P vom Mittelpunkt M, 0 bis 160 Pixel"));
        // Each value is named as on its label.
        for (const auto& [label, edit] :
             {std::pair{form->Label1, form->Edit1}, std::pair{form->Label2, form->Edit2},
              std::pair{form->Label3, form->Edit3}})
            QVERIFY2(edit->toolTip().startsWith(label->text()), qPrintable(edit->toolTip()));
    }

    // The strip keeps its light grey under a dark theme: its labels and check-box texts must stay
    // dark on it, while the fields take the theme's colours.
    void stripTextsStayLegibleUnderADarkTheme() {
        // Put back even when a check fails, for the tests after this one.
        const struct Restore {
            QPalette palette = QApplication::palette();
            ~Restore() { QApplication::setPalette(palette); }
        } restore;
        QPalette dark = restore.palette;
        dark.setColor(QPalette::Window, QColor(0x2A, 0x2A, 0x2A));
        dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
        dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
        dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
        dark.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
        dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
        QApplication::setPalette(dark);
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        QWidget* const texts[] = {form->Label1, form->Label2, form->Label3, form->CheckBox1,
                                  form->CheckBox3};
        for (QWidget* w : texts) {
            const QImage image = w->grab().toImage();
            QRect text = w->rect();
            if (auto* box = qobject_cast<QCheckBox*>(w)) {  // without the indicator
                QStyleOptionButton option;
                option.initFrom(box);
                text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            }
            int darkest = 255;
            for (int y = text.top(); y <= text.bottom(); ++y) {
                for (int x = text.left(); x <= text.right(); ++x)
                    darkest = std::min(darkest, qGray(image.pixel(x, y)));
            }
            QVERIFY2(darkest < 80, qPrintable(w->objectName()));
            QCOMPARE(image.pixel(text.right(), text.top()), 0xFFF0F0F0u);
        }
        for (QLineEdit* edit : {form->Edit1, form->Edit2, form->Edit3}) {
            QCOMPARE(edit->palette().color(QPalette::Base), dark.color(QPalette::Base));
            QCOMPARE(edit->palette().color(QPalette::Text), dark.color(QPalette::Text));
        }
        form.reset();
    }

    void missingImageIsReportedAndTheWindowGoesOn() {
        const int count = Count();
        form->PaintBox1->resize(1 << 20, 1 << 20);  // too large for any image
        QTest::mouseClick(form->CheckBox1, Qt::LeftButton, {}, QPoint(5, 8));
        QVERIFY(!reports.isEmpty());  // the click, and any repaint of the enlarged area
        for (const QString& r : reports) QVERIFY(r.startsWith("Kein Bild") && r.endsWith("."));
        QCOMPARE(Count(), count);  // the failed pass changed nothing
        const qsizetype reported = reports.size();
        form->PaintBox1->resize(1006, 497);
        QVERIFY(test::RunDueTimers());  // the repaint of the restored area
        const int before = Count();
        QTest::mouseClick(form->CheckBox1, Qt::LeftButton, {}, QPoint(5, 8));
        QCOMPARE(Count(), before + 1);
        QCOMPARE(reports.size(), reported);
    }
};

}  // namespace kurvolant

int main(int argc, char** argv) {
    kurvolant::Application app(argc, argv);
    kurvolant::Application::setApplicationDisplayName("Kurvolant");
    kurvolant::Form1Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "form1_test.moc"
