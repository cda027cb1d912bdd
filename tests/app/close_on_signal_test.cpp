#include "app/close_on_signal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <csignal>

#include "tests/support/due_timers.h"

namespace kurvolant {

// Counts the close requests it gets, and takes them.
class Window : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        event->accept();
    }
};

class CloseOnSignalTest : public QObject {
    Q_OBJECT

private slots:
    // As a terminal or service manager would start it, not as nohup would.
    void initTestCase() { std::signal(SIGHUP, SIG_DFL); }

    // Each signal reaches the window as one close request through the event loop, and the
    // process goes on running (the signal's default action, ending it, is gone).
    void terminationSignalsCloseTheWindow_data() {
        QTest::addColumn<int>("signo");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGQUIT") << SIGQUIT;
    }

    void terminationSignalsCloseTheWindow() {
        QFETCH(int, signo);
        Window window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(CloseOnTerminationSignals(&window));
        QCOMPARE(window.closes, 0);
        std::raise(signo);
        QTRY_COMPARE_WITH_TIMEOUT(window.closes, 1, 30000);
        QVERIFY(!window.isVisible());
        QVERIFY(test::RunDueTimers());  // a second request would have come by now
        QCOMPARE(window.closes, 1);
    }

    // A window that would ask on an ordinary close is closed through the given call instead.
    void theGivenCloseIsUsedInstead() {
        Window window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int unasked = 0;
        QVERIFY(CloseOnTerminationSignals(&window, [&] {
            ++unasked;
            window.hide();
        }));
        std::raise(SIGTERM);
        QTRY_COMPARE_WITH_TIMEOUT(unasked, 1, 30000);
        QCOMPARE(window.closes, 0);
        QVERIFY(!window.isVisible());
    }
};

}  // namespace kurvolant

QTEST_MAIN(kurvolant::CloseOnSignalTest)
#include "close_on_signal_test.moc"
