#pragma once
// Why a file could not be saved, in the window's language: our own sentence (German, translated)
// for the common reasons, the system's own text for the rest.

#include <QString>

#include "export/safe_writer.h"

namespace kurvolant {

// One sentence; for WriteFailure::kOther the system's text (of the current locale).
QString SaveErrorText(const WriteError& error);

}  // namespace kurvolant
