// Qt's own texts in German and the application's identity. Needs Qt's German translations
// (Debian package qt6-translations-l10n), which scripts/deps.sh installs for the tests.

#include "app/app_setup.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <memory>

#include "icon/star_icon.h"

namespace kurvolant {

namespace {

// The texts of a line edit's context menu, without mnemonics and shortcuts.
QStringList ContextMenuTexts() {
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        texts << action->text().section('\t', 0, 0).remove('&');
    }
    return texts;
}

QString CancelText() {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text().remove('&');
}

}  // namespace

class AppSetupTest : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from a plain application: no translator and the session's locale, as
    // the other test may have left German installed.
    void init() { default_locale = QLocale(); }
    void cleanup();

    void QtTextsTurnGermanOnlyWithTheTranslations();
    void IdentityIsSetForTheDesktop();

private:
    QLocale default_locale;
};

void AppSetupTest::cleanup() {
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QLocale::setDefault(default_locale);
}

void AppSetupTest::QtTextsTurnGermanOnlyWithTheTranslations() {
    const QStringList english{"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"};
    QCOMPARE(ContextMenuTexts(), english);
    QCOMPARE(CancelText(), QString("Cancel"));

    // A folder without them leaves everything as it was.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QVERIFY(!InstallQtGerman(*qApp, empty.path()));
    QCOMPARE(ContextMenuTexts(), english);

    QVERIFY2(InstallQtGerman(*qApp, QtTranslationsDir()),
             qPrintable("no qtbase_de.qm in " + QtTranslationsDir()));
    const QStringList german{"Rückgängig", "Wiederherstellen", "Ausschneiden",   "Kopieren",
                             "Einfügen",   "Löschen",          "Alles auswählen"};
    QCOMPARE(ContextMenuTexts(), german);
    QCOMPARE(CancelText(), QString("Abbrechen"));
}

void AppSetupTest::IdentityIsSetForTheDesktop() {
    SetUpApplication(*qApp);
    QCOMPARE(QCoreApplication::applicationName(), QString("Kurvolant"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString("Kurvolant"));
    QCOMPARE(QCoreApplication::applicationVersion(), QString(KURVOLANT_PROJECT_VERSION));
    QCOMPARE(QGuiApplication::desktopFileName(), QString(KURVOLANT_APP_ID));

    // Every size of the set is there as painted, not scaled from another one.
    const QIcon icon = QApplication::windowIcon();
    QCOMPARE(icon.availableSizes().size(), qsizetype(kIconSizes.size()));
    for (int size : kIconSizes) {
        QCOMPARE(
            icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            MakeStarIcon(size));
    }
}

}  // namespace kurvolant

QTEST_MAIN(kurvolant::AppSetupTest)
#include "app_setup_test.moc"
