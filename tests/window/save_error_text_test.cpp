/*
 * Checks the German sentence given for each kind of failed save. An errno value goes through
 * FailureOf into a kind, and SaveErrorText turns kind and number into text. Two kinds are built by
 * hand at the end, where the kind alone must settle the wording.
 */
#include "window/save_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace kurvolant {
namespace {

TEST(SaveErrorTextTest, CommonReasonsAreOurGermanOthersTheSystems) {
    const struct {
        int error_number;
        const char* text;
    } cases[] = {
        {ENOSPC, "Auf dem Datenträger ist nicht genug Platz frei."},
        {EACCES, "Es fehlt die Berechtigung, hier zu schreiben."},
        {EPERM, "Es fehlt die Berechtigung, hier zu schreiben."},
        {EROFS, "Das Dateisystem ist schreibgeschützt."},
        {ENOENT, "Der Ordner existiert nicht."},
        {ENOTDIR, "Der Ordner existiert nicht."},
        {EFBIG, "Die Datei ist zu groß."},
        {EDQUOT, "Das Speicherkontingent ist aufgebraucht."},
        // The test runs in the C locale: the system's own English.
        {EIO, "Input/output error"},
        {EISDIR, "Is a directory"},
    };
    for (const auto& c : cases) {
        // The number is passed along with its kind because the system's own text for EIO or EISDIR
        // can only be found from it.
        EXPECT_EQ(SaveErrorText({FailureOf(c.error_number), c.error_number}).toStdString(), c.text);
    }
    EXPECT_EQ(SaveErrorText({WriteFailure::kNotAFile, 0}).toStdString(),
              "Das Ziel ist weder eine Datei noch ein Gerät oder eine Pipe.");
    // The kind wins over the number: EACCES sorted by FailureOf gives the permission text above.
    EXPECT_EQ(SaveErrorText({WriteFailure::kWriteProtected, EACCES}).toStdString(),
              "Die Datei ist schreibgeschützt und wird nicht ersetzt.");
}

}  // namespace
}  // namespace kurvolant
