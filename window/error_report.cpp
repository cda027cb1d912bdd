#include "window/error_report.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <exception>
#include <string_view>
#include <utility>

#include "session/error_text.h"
#include "session/translate_noop.h"

namespace kurvolant {
namespace {

void ShowErrorBox(const QString& text) {
    QMessageBox* box = MakeErrorBox(text, QApplication::activeWindow());
    box->exec();
    delete box;
}

// The message of the exception being handled; to be called inside a catch block.
QString CaughtMessage() {
    try {
        throw;
    } catch (const TranslatableError& e) {
        QString text = QCoreApplication::translate(kErrorContext, e.Sentence());
        for (const std::string& arg : e.Args()) text = text.arg(QString::fromStdString(arg));
        return text;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QCoreApplication::translate("ErrorReport", "Unbekannter Fehler");
    }
}

}  // namespace

QString ErrorReportText(const QString& message) {
    const QByteArray utf8 = message.toUtf8();
    return QString::fromStdString(kurvolant::ErrorReportText(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
}

QMessageBox* MakeErrorBox(const QString& message, QWidget* parent) {
    auto* box = new QMessageBox(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                                ErrorReportText(message), QMessageBox::Ok, parent);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationDisplayName(QStringLiteral("Kurvolant"));
}

void Application::SetErrorReporter(ErrorReporter reporter) {
    reporter_ = std::move(reporter);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // The message is taken out of the handler first: the report may run a nested event loop,
    // which must not happen while the exception is still being handled.
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        message = CaughtMessage();
    }
    Report(message);
    return false;
}

void Application::RunReported(const std::function<void()>& handler) {
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    if (!app) return handler();
    QString message;  // reported after the catch, as in notify()
    try {
        return handler();
    } catch (...) {
        message = CaughtMessage();
    }
    app->Report(message);
}

void Application::Report(const QString& message) {
    // A message the catalogue knows (marked where it is thrown) in the window's language.
    const QString text =
        ErrorReportText(QCoreApplication::translate("ErrorReport", message.toUtf8().constData()));
    if (reporter_) {
        reporter_(text);
    } else {
        ShowErrorBox(text);
    }
}

}  // namespace kurvolant
