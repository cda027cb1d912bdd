#include "app/app_setup.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/build_info.h"
#include "icon/star_icon.h"

namespace kurvolant {

namespace {

QString FromView(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

QString QtTranslationsDir() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool InstallQtGerman(QCoreApplication& app, const QString& dir) {
    auto* translator = new QTranslator(&app);
    // The window speaks German whatever the session's language, so Qt's texts do too.
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"), dir) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

void SetUpApplication(QGuiApplication& app) {
    QCoreApplication::setApplicationName(QStringLiteral("Kurvolant"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kurvolant"));
    QCoreApplication::setApplicationVersion(FromView(kVersion));
    // Ties the windows to the desktop entry (and so its icon) on Wayland and in task bars.
    QGuiApplication::setDesktopFileName(FromView(kAppId));
    QGuiApplication::setWindowIcon(AppIcon());
    // Screen readers take the application's locale for its voice: German, as every text is,
    // whatever the session's language.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Without them Qt's own menus and buttons stay English; the program works either way.
    InstallQtGerman(app, QtTranslationsDir());
}

}  // namespace kurvolant
