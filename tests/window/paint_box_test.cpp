// The drawing area shows the passes' frames at the display's pace: passes between two refreshes
// are not shown one by one, and what reaches the screen is the last pass's frame, pixel for
// pixel (the offscreen platform refreshes at 60 Hz; its backing store is what it shows).

#include "window/paint_box.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "render/qt_frame.h"
#include "session/pass_step.h"
#include "sim/roll_state.h"
#include "tests/support/due_timers.h"
#include "window/error_report.h"
#include "window/form1.h"
#include "window/timer.h"

namespace kurvolant {

// Notes the trace length at every paint of the watched area: which pass each shown frame is of.
class PaintLog : public QObject {
public:
    explicit PaintLog(const TForm1& form) : form_(form) {}
    std::vector<int> counts;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) counts.push_back(form_.State().TraceCount());
        return false;
    }

private:
    const TForm1& form_;
};

class PaintBoxTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;

    int Count() const { return form->State().TraceCount(); }

    // The drawing area as it is on the screen.
    QImage Shown() const {
        const QPixmap window = form->screen()->grabWindow(form->winId());
        return window.toImage()
            .copy(form->PaintBox1->geometry())
            .convertToFormat(QImage::Format_RGB32);
    }
    static QImage Pixels(const QImage& frame) {
        QImage plain = frame.convertToFormat(QImage::Format_RGB32);
        plain.setDevicePixelRatio(1.0);
        return plain;
    }

private slots:
    void init() {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_VERIFY_WITH_TIMEOUT(!form->PaintBox1->FrameWaiting(), 30000);
        // More than a refresh since the first frame, and any repaint of the showing done.
        QVERIFY(test::RunDueTimers(40));
    }

    void cleanup() { form.reset(); }

    // Ten ticks at once, then an input's own pass: the screen gets fewer frames than passes, at
    // least one of them after several passes, and in the end the last pass's frame. A pace check
    // on the display's real clock: it needs two of the passes within one refresh (16.7 ms),
    // which a pass of a few milliseconds gives even under load.
    void passesBetweenRefreshesShowTheLast_data() {
        QTest::addColumn<int>("input");
        QTest::newRow("ticks alone") << 0;
        QTest::newRow("ticks, then a field edit") << 1;
        QTest::newRow("ticks, then a toggle") << 2;
        QTest::newRow("ticks, then a reset") << 3;
    }

    void passesBetweenRefreshesShowTheLast() {
        QFETCH(int, input);
        constexpr int kTicks = 10;
        PaintLog log(*form);
        form->PaintBox1->installEventFilter(&log);
        const int before = Count();
        for (int i = 0; i < kTicks; ++i) form->Timer1Timer();
        switch (input) {
            case 1:
                form->Edit3->setText("70");
                break;
            case 2:
                form->CheckBox3->click();
                break;
            case 3:
                form->Button2->click();
                break;
            default:
                break;
        }
        const int passes = kTicks + (input ? 1 : 0);
        const QImage last = Pixels(form->PaintBox1->Frame());
        QVERIFY2(int(log.counts.size()) < passes, "every pass was shown on its own");

        QTRY_VERIFY_WITH_TIMEOUT(!form->PaintBox1->FrameWaiting(), 30000);
        QVERIFY(!log.counts.empty());
        QCOMPARE(log.counts.back(), Count());  // the last frame shown is the last pass's
        if (input == 0) {
            int previous = before, most = 0;
            for (int shown : log.counts) {
                most = std::max(most, shown - previous);
                previous = shown;
            }
            QVERIFY2(most >= 2, "no frame followed several passes");
        }
        QCOMPARE(Shown(), last);
    }

    // In full screen the scene's frame lies centred in the drawing area, white around it, and
    // what the passes change reaches the screen at that place: after ticks the screen shows the
    // last pass's frame there, pixel for pixel.
    void fullScreenShowsTheSceneFrameAtItsPlace() {
        form->SetFullScreen(true);
        QTRY_COMPARE_WITH_TIMEOUT(form->size(), form->screen()->geometry().size(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!form->PaintBox1->FrameWaiting(), 30000);
        QVERIFY(test::RunDueTimers(40));
        for (int i = 0; i < 10; ++i) form->Timer1Timer();
        const QImage last = Pixels(form->PaintBox1->Frame());
        QTRY_VERIFY_WITH_TIMEOUT(!form->PaintBox1->FrameWaiting(), 30000);
        const QImage shown = Shown();
        const QPoint at = form->PaintBox1->FrameOffset();
        QVERIFY(at.x() > 0 && at.y() > 0);
        QCOMPARE(shown.copy(QRect(at, last.size())), last);
        const QRect around[] = {{0, 0, shown.width(), at.y()},
                                {0, at.y() + last.height(), shown.width(), at.y()},
                                {0, 0, at.x(), shown.height()},
                                {at.x() + last.width(), 0, at.x(), shown.height()}};
        for (const QRect& r : around) {
            QImage white(r.size(), QImage::Format_RGB32);
            white.fill(Qt::white);
            QCOMPARE(shown.copy(r), white);
        }
    }

    // Passes told that another follows at once paint nothing; the one that follows paints
    // their changes with its own: its frame, on the screen too, is what painting every pass
    // gives. A wake-up here runs one to four passes, its last one shown at once.
    void passesThatWaitForTheNextPaintWithIt() {
        PaintBox& box = *form->PaintBox1;
        const PassSize size = box.NextPassSize();
        const FrameValues values{60, 35, 50, true, true};
        // As the session runs a running roll's passes: the run-off rule applies.
        const auto pass = [&](RollState& state, PaintBox::Wait wait) {
            box.Prepare(size);
            box.ShowPass(PassStep(state, values, size, true).record, wait);
        };
        RollState state;
        state.StartRoll(size.width);
        pass(state, PaintBox::Wait::None);
        QTRY_VERIFY_WITH_TIMEOUT(!box.FrameWaiting(), 30000);
        for (int wake_up = 0; wake_up < 12; ++wake_up) {
            const int passes = 1 + wake_up % 4;
            RollState before_last;
            for (int i = 0; i < passes; ++i) {
                state.TickRoll();
                before_last = state;
                const QImage frame = Pixels(box.Frame());
                const bool last = i + 1 == passes;
                pass(state, last ? PaintBox::Wait::None : PaintBox::Wait::Later);
                if (!last) QCOMPARE(Pixels(box.Frame()), frame);
            }
            QCOMPARE(Pixels(box.Frame()),
                     Pixels(PaintFrameImage(PassStep(before_last, values, size, true).record)));
        }
        const QImage last = Pixels(box.Frame());
        QTRY_VERIFY_WITH_TIMEOUT(!box.FrameWaiting(), 30000);
        QCOMPARE(Shown(), last);
    }

    // Stopping the animation shows the last tick's frame, though no tick follows to show it.
    void stoppingShowsTheLastTick() {
        form->Button1->click();
        QTRY_VERIFY_WITH_TIMEOUT(Count() > 10, 30000);
        form->Button1->click();
        QVERIFY(!form->Timer1->Enabled());
        const QImage last = Pixels(form->PaintBox1->Frame());
        QTRY_VERIFY_WITH_TIMEOUT(!form->PaintBox1->FrameWaiting(), 30000);
        QCOMPARE(Shown(), last);
    }
};

}  // namespace kurvolant

int main(int argc, char** argv) {
    kurvolant::Application app(argc, argv);
    kurvolant::PaintBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "paint_box_test.moc"
