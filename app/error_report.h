#pragma once
// The application's default error report: an exception escaping an event handler is shown to
// the user and the event loop goes on.

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

class QMessageBox;
class QWidget;

namespace kurvolant {

// The message with a full stop appended when its last character sorts above '.'; an empty
// message stays empty. Applying it twice changes nothing more.
QString ErrorReportText(const QString& message);

// The error box (not shown): the application display name as title, the stop icon, one OK
// button and ErrorReportText(message). The caller owns it.
QMessageBox* MakeErrorBox(const QString& message, QWidget* parent);

// Shows an error in the application's error report (or logs it without an Application).
void ReportError(const QString& message);

// Runs an event handler of ours. An exception escaping it is reported here, so that it never
// unwinds through the toolkit's own code (built without exception support); the loop goes on.
template <typename Handler>
void RunHandler(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportError(QStringLiteral("Unbekannter Fehler"));
    }
}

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

    // Passes ErrorReportText(message) to the reporter.
    void Report(const QString& message);

private:
    ErrorReporter reporter_;
};

}  // namespace kurvolant
