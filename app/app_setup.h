#pragma once
// The application object's identity (name, version, desktop entry, icon) and Qt's own texts in
// German, set once at start-up before the window is built.

#include <QCoreApplication>
#include <QString>

class QGuiApplication;

namespace kurvolant {

// Name and display name "Kurvolant", the build's version, the desktop entry's ID, the icon set,
// and Qt's German translations from Qt's translations path (if installed).
void SetUpApplication(QGuiApplication& app);

// Loads Qt's German translations (qtbase_de.qm) from dir and installs them on app, which owns
// them. Returns false, and changes nothing, when they cannot be loaded from there.
bool InstallQtGerman(QCoreApplication& app, const QString& dir);

// Qt's own translations folder (QLibraryInfo::TranslationsPath).
QString QtTranslationsDir();

}  // namespace kurvolant
