#pragma once
// The application's default error report: an exception escaping an event handler is shown to
// the user and the event loop goes on.

#include <QApplication>
#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace kurvolant {

// The core's rule (session/error_text.h) for a Qt text: a full stop appended when its last
// character sorts above '.'; an empty message stays empty.
QString ErrorReportText(const QString& message);

// The error box (not shown): the application display name as title, the stop icon, one OK
// button and ErrorReportText(message). The caller owns it.
QMessageBox* MakeErrorBox(const QString& message, QWidget* parent);

class Application : public QApplication {
    Q_OBJECT

public:
    using ErrorReporter = std::function<void(const QString& text)>;

    // Sets the display name to "Kurvolant", which titles the error box.
    Application(int& argc, char** argv);

    // Receives the finished text (ErrorReportText applied) of every caught exception. An empty
    // reporter brings back the default one, a modal MakeErrorBox.
    void SetErrorReporter(ErrorReporter reporter);

    // Delivers the event; an exception escaping its handler is reported and the event counts as
    // not handled (false), so the loop carries on.
    bool notify(QObject* receiver, QEvent* event) override;

    // Runs handler and reports an exception escaping it right here, as notify() would. Handlers
    // called from Qt's widget code run through this: that code is built without exception
    // support, so an exception unwinding through it skips its clean-ups and leaks what the event
    // delivery holds. Without an Application instance the exception goes on.
    static void RunReported(const std::function<void()>& handler);

private:
    void Report(const QString& message);

    ErrorReporter reporter_;
};

}  // namespace kurvolant
