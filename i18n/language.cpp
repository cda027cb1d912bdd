#include "i18n/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <algorithm>
#include <vector>

namespace kurvolant {

namespace {

// The id set last lives with the translators it chose, on the application object.
constexpr const char* kLanguageProperty = "kurvolantLanguage";

}  // namespace

bool IsLanguageId(std::string_view id) {
    return std::find(kLanguageIds.begin(), kLanguageIds.end(), id) != kLanguageIds.end();
}

bool SetLanguage(const QString& id) {
    QCoreApplication* app = QCoreApplication::instance();
    const QByteArray bytes = id.toUtf8();
    if (!app || !IsLanguageId(std::string_view(bytes.constData(), bytes.size()))) return false;
    // German is the code's own: no catalogue of ours, only Qt's German for its dialogs.
    std::vector<QTranslator*> chosen;
    if (id != QStringLiteral("de")) {
        auto* ours = new QTranslator(app);
        if (!ours->load(QStringLiteral(":/i18n/kurvolant_%1.qm").arg(id))) {
            delete ours;
            return false;
        }
        chosen.push_back(ours);
    } else {
        // Without Qt's German the program still works, its standard buttons in English.
        auto* qt = new QTranslator(app);
        if (qt->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            chosen.push_back(qt);
        } else {
            delete qt;
        }
    }
    // The earlier ones go, those installed at start-up (Qt's German) too.
    for (QTranslator* old : app->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        if (std::find(chosen.begin(), chosen.end(), old) != chosen.end()) continue;
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    for (QTranslator* t : chosen) QCoreApplication::installTranslator(t);
    app->setProperty(kLanguageProperty, id);
    QLocale::setDefault(LanguageLocale());
    // Qt posts the change to the windows; delivered now, every text has changed on return, and
    // the roll has not moved meanwhile.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    return true;
}

QString Language() {
    const QCoreApplication* app = QCoreApplication::instance();
    const QString id = app ? app->property(kLanguageProperty).toString() : QString();
    return id.isEmpty() ? QStringLiteral("de") : id;
}

QLocale LanguageLocale() {
    return Language() == QStringLiteral("de") ? QLocale(QLocale::German, QLocale::Germany)
                                              : QLocale(QLocale::English, QLocale::UnitedStates);
}

}  // namespace kurvolant
