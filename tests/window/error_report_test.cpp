/*
 * Checks how exceptions thrown by handlers become German-style error texts and reach a reporter,
 * through direct calls, Qt event delivery, timers and a modal message box. init() installs a
 * reporter that appends to reports_ before each test function or data row, and cleanup() removes
 * it and empties the list, so counts start at zero. Thrower supplies the failing event handler for
 * the delivery tests. The last test takes the reporter away again to reach the default path, where
 * a polling timer has to answer the box.
 */
#include "window/error_report.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <stdexcept>

namespace kurvolant {
namespace {

// Qt leaves the types from QEvent::User upwards to applications, so neither value can collide with
// an event Qt sends itself.
constexpr auto kThrow = QEvent::User;
constexpr auto kHandle = static_cast<QEvent::Type>(QEvent::User + 1);

// Throws on kThrow: a std::exception with the given UTF-8 message, or, with no message,
// something that is not a std::exception. Handles kHandle (returns true).
class Thrower : public QObject {
public:
    // Keeps only the pointer, so the text must outlive the Thrower; nullptr selects the throw of
    // an int.
    explicit Thrower(const char* message) : message_(message) {}

protected:
    bool event(QEvent* e) override {
        if (e->type() == kHandle) return true;
        if (e->type() != kThrow) return QObject::event(e);
        if (message_) throw std::runtime_error(message_);
        throw 42;
    }

private:
    const char* message_;
};

// The cast is unchecked: it relies on main() creating a kurvolant::Application rather than a plain
// QApplication.
Application* App() {
    return static_cast<Application*>(QCoreApplication::instance());
}

}  // namespace

class ErrorReportTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        App()->SetErrorReporter([this](const QString& text) { reports_ << text; });
    }
    void cleanup() {
        App()->SetErrorReporter({});
        reports_.clear();
    }

    void TextGetsAFullStopAboveDot_data();
    void TextGetsAFullStopAboveDot();
    void ThrowingHandlerIsReported_data();
    void ThrowingHandlerIsReported();
    void RunReportedReportsInPlace_data() { ThrowingHandlerIsReported_data(); }
    void RunReportedReportsInPlace();
    void EventLoopGoesOnAfterAThrowingTimer();
    void ErrorBoxIsACriticalOkBox();
    void DefaultReporterShowsTheModalBox();

private:
    QStringList reports_;
};

// The last character decides: a code above '.' (0x2E) gains a full stop, any other leaves the text
// as it is. '/' (0x2F) and '3' (0x33) gain one, ',' (0x2C) and '!' (0x21) do not; empty text stays
// empty.
void ErrorReportTest::TextGetsAFullStopAboveDot_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("letter") << "Not enough timers available"
                            << "Not enough timers available.";
    QTest::newRow("dot") << "abc."
                         << "abc.";
    QTest::newRow("below dot") << "x!"
                               << "x!";
    QTest::newRow("comma, just below") << "a,"
                                       << "a,";
    QTest::newRow("slash, just above") << "a/"
                                       << "a/.";
    QTest::newRow("digit") << "Fehler 3"
                           << "Fehler 3.";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("umlaut") << QString::fromUtf8("ü") << QString::fromUtf8("ü.");
}

void ErrorReportTest::TextGetsAFullStopAboveDot() {
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(ErrorReportText(message), expected);
    // Applying it again changes nothing, as the added '.' is not above itself.
    QCOMPARE(ErrorReportText(expected), expected);
}

void ErrorReportTest::ThrowingHandlerIsReported_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("std::exception")
        << QByteArray("Not enough timers available") << "Not enough timers available.";
    QTest::newRow("utf-8") << QByteArray("Datei \xc3\xbc") << QString::fromUtf8("Datei ü.");
    // The null array, unlike an empty one, marks the row that throws an int, which carries no text
    // to report.
    QTest::newRow("anything else") << QByteArray() << "Unbekannter Fehler.";
}

void ErrorReportTest::ThrowingHandlerIsReported() {
    QFETCH(QByteArray, message);
    QFETCH(QString, expected);
    Thrower thrower(message.isNull() ? nullptr : message.constData());

    QEvent event(kThrow);
    // A throwing handler counts as not having handled the event, so the call returns false instead
    // of unwinding into the test.
    QCOMPARE(QCoreApplication::sendEvent(&thrower, &event), false);
    QCOMPARE(reports_, QStringList{expected});

    // The queue takes ownership of a posted event, hence new here and a local for sendEvent.
    // sendPostedEvents then delivers it at once, without an event loop.
    QCoreApplication::postEvent(&thrower, new QEvent(kThrow));
    QCoreApplication::sendPostedEvents(&thrower);
    QCOMPARE(reports_, (QStringList{expected, expected}));

    // Events that do not throw are delivered with the handler's own answer.
    QEvent handled(kHandle);
    QCOMPARE(QCoreApplication::sendEvent(&thrower, &handled), true);
    QCOMPARE(reports_.size(), 2);
}

// The error is reported where the handler ran and the call returns normally; a handler that
// does not throw runs once and reports nothing.
void ErrorReportTest::RunReportedReportsInPlace() {
    QFETCH(QByteArray, message);
    QFETCH(QString, expected);
    int runs = 0;
    Application::RunReported([&] {
        ++runs;
        if (message.isNull()) throw 42;
        throw std::runtime_error(message.toStdString());
    });
    QCOMPARE(reports_, QStringList{expected});
    Application::RunReported([&] { ++runs; });
    QCOMPARE(runs, 2);
    QCOMPARE(reports_.size(), 1);
}

void ErrorReportTest::EventLoopGoesOnAfterAThrowingTimer() {
    QEventLoop loop;
    bool threw = false;
    bool after = false;
    QTimer::singleShot(0, &loop, [&] {
        threw = true;
        throw std::runtime_error("Not enough timers available");
    });
    // Fires after the throwing timer, so it can set its flag only if the loop survived the
    // exception.
    QTimer::singleShot(20, &loop, [&] {
        after = true;
        loop.quit();
    });
    // Keeps a stuck loop from hanging the test: exec() would return 1 instead of quit()'s 0.
    QTimer::singleShot(5000, &loop, [&] { loop.exit(1); });
    QCOMPARE(loop.exec(), 0);
    QVERIFY(threw);
    QVERIFY(after);
    QCOMPARE(reports_, QStringList{"Not enough timers available."});
}

void ErrorReportTest::ErrorBoxIsACriticalOkBox() {
    QWidget parent;
    // Declared after parent, so the box is deleted first and leaves the parent's child list; the
    // other order would delete it twice.
    std::unique_ptr<QMessageBox> box(MakeErrorBox("Not enough timers available", &parent));
    QCOMPARE(box->parentWidget(), &parent);
    QCOMPARE(box->windowTitle(), "Kurvolant");
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->text(), "Not enough timers available.");
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    QVERIFY(!box->isVisible());

    QGuiApplication::setApplicationDisplayName("Anderer Titel");
    box.reset(MakeErrorBox("x!", nullptr));
    // Restored before the checks, because a failing QCOMPARE returns at once and later tests
    // expect this name. It also shows that the title is fixed when the box is made.
    QGuiApplication::setApplicationDisplayName("Kurvolant");
    QCOMPARE(box->windowTitle(), "Anderer Titel");
    QCOMPARE(box->text(), "x!");
}

// Without an injected reporter the box is shown modally; a timer inside its loop checks it and
// presses OK.
void ErrorReportTest::DefaultReporterShowsTheModalBox() {
    App()->SetErrorReporter({});
    QString shown_text;
    QString shown_title;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The box may not be up yet at this tick; the timer keeps running and looks again 20 ms
        // later.
        if (!box || !box->isVisible()) return;
        answer.stop();
        shown_text = box->text();
        shown_title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    // Must start before the event is sent: sendEvent blocks in the box's own loop until OK is
    // clicked.
    answer.start(20);
    Thrower thrower("Not enough timers available");
    QEvent event(kThrow);
    QCOMPARE(QCoreApplication::sendEvent(&thrower, &event), false);
    // If no box ever appeared the timer is still running; the texts are then empty and the
    // comparisons fail.
    answer.stop();
    QCOMPARE(shown_text, "Not enough timers available.");
    QCOMPARE(shown_title, "Kurvolant");
    QVERIFY(!QApplication::activeModalWidget());
}

}  // namespace kurvolant

int main(int argc, char** argv) {
    kurvolant::Application app(argc, argv);
    kurvolant::ErrorReportTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "error_report_test.moc"
