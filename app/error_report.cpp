#include "app/error_report.h"

#include <QMessageBox>
#include <exception>
#include <utility>

namespace kurvolant {
namespace {

void ShowErrorBox(const QString& text) {
    QMessageBox* box = MakeErrorBox(text, QApplication::activeWindow());
    box->exec();
    delete box;
}

}  // namespace

QString ErrorReportText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
    return message;
}

QMessageBox* MakeErrorBox(const QString& message, QWidget* parent) {
    auto* box = new QMessageBox(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                                ErrorReportText(message), QMessageBox::Ok, parent);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

void ReportError(const QString& message) {
    if (auto* app = qobject_cast<Application*>(QCoreApplication::instance())) {
        app->Report(message);
    } else {
        qCritical("%s", qPrintable(ErrorReportText(message)));
    }
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationDisplayName(QStringLiteral("Kurvolant"));
}

void Application::SetErrorReporter(ErrorReporter reporter) {
    reporter_ = std::move(reporter);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // A last resort: our handlers report their own errors (RunHandler). The message is taken
    // out of the handler first: the report may run a nested event loop, which must not happen
    // while the exception is still being handled.
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unbekannter Fehler");
    }
    Report(message);
    return false;
}

void Application::Report(const QString& message) {
    const QString text = ErrorReportText(message);
    if (reporter_) {
        reporter_(text);
    } else {
        ShowErrorBox(text);
    }
}

}  // namespace kurvolant
