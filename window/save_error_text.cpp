/*
 * Maps the reason recorded in a failed write to text for the user. Reasons with a case of their
 * own return a German source sentence passed through Qt's translation, and the others leave the
 * switch and end at the system's message.
 */
#include "window/save_error_text.h"

#include <QCoreApplication>

namespace kurvolant {

// The lookup runs on each call, so the text follows the translators installed at that moment; with
// no matching entry, translate returns the German source itself. Context and sentence together
// form the lookup key, so rewording a sentence here orphans its existing translations.
QString SaveErrorText(const WriteError& error) {
    switch (error.failure) {
        case WriteFailure::kDiskFull:
            return QCoreApplication::translate("SaveErrorText",
                                               "Auf dem Datenträger ist nicht genug Platz frei.");
        case WriteFailure::kNoPermission:
            return QCoreApplication::translate("SaveErrorText",
                                               "Es fehlt die Berechtigung, hier zu schreiben.");
        case WriteFailure::kWriteProtected:
            return QCoreApplication::translate(
                "SaveErrorText", "Die Datei ist schreibgeschützt und wird nicht ersetzt.");
        // Here the whole file system refuses writing, whereas kWriteProtected concerns just the
        // one file, so another file name on it would not help.
        case WriteFailure::kReadOnly:
            return QCoreApplication::translate("SaveErrorText",
                                               "Das Dateisystem ist schreibgeschützt.");
        case WriteFailure::kNoFolder:
            return QCoreApplication::translate("SaveErrorText", "Der Ordner existiert nicht.");
        case WriteFailure::kTooLarge:
            return QCoreApplication::translate("SaveErrorText", "Die Datei ist zu groß.");
        case WriteFailure::kQuotaExceeded:
            return QCoreApplication::translate("SaveErrorText",
                                               "Das Speicherkontingent ist aufgebraucht.");
        case WriteFailure::kNotAFile:
            return QCoreApplication::translate(
                "SaveErrorText", "Das Ziel ist weder eine Datei noch ein Gerät oder eine Pipe.");
        case WriteFailure::kForeignLink:
            return QCoreApplication::translate(
                "SaveErrorText",
                "Die Verknüpfung gehört einem anderen Benutzer in einem geteilten Ordner und wird "
                "nicht verfolgt.");
        case WriteFailure::kForeignFifo:
            return QCoreApplication::translate(
                "SaveErrorText",
                "Die Pipe gehört einem anderen Benutzer in einem geteilten Ordner und wird nicht "
                "beschrieben.");
        case WriteFailure::kNoReader:
            return QCoreApplication::translate("SaveErrorText",
                                               "Kein Programm liest aus der Pipe.");
        // These have no sentence of their own; a value without a case would take the same way out.
        case WriteFailure::kNone:
        case WriteFailure::kOther:
            break;
    }
    // Decoded from the locale's 8-bit encoding and not looked up for translation.
    return QString::fromLocal8Bit(error.SystemText());
}

}  // namespace kurvolant
