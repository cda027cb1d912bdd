#include "window/save_error_text.h"

namespace kurvolant {

QString SaveErrorText(const WriteError& error) {
    switch (error.failure) {
        case WriteFailure::kDiskFull:
            return QStringLiteral("Auf dem Datenträger ist nicht genug Platz frei.");
        case WriteFailure::kNoPermission:
            return QStringLiteral("Es fehlt die Berechtigung, hier zu schreiben.");
        case WriteFailure::kWriteProtected:
            return QStringLiteral("Die Datei ist schreibgeschützt und wird nicht ersetzt.");
        case WriteFailure::kReadOnly:
            return QStringLiteral("Das Dateisystem ist schreibgeschützt.");
        case WriteFailure::kNoFolder:
            return QStringLiteral("Der Ordner existiert nicht.");
        case WriteFailure::kTooLarge:
            return QStringLiteral("Die Datei ist zu groß.");
        case WriteFailure::kQuotaExceeded:
            return QStringLiteral("Das Speicherkontingent ist aufgebraucht.");
        case WriteFailure::kNotAFile:
            return QStringLiteral("Das Ziel ist weder eine Datei noch ein Gerät oder eine Pipe.");
        case WriteFailure::kNone:
        case WriteFailure::kOther:
            break;
    }
    return QString::fromLocal8Bit(error.SystemText());
}

}  // namespace kurvolant
