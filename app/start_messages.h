#pragma once
// Qt's messages while the window's application object is made. A display system that cannot
// start anyway (a plugin missing, a display gone since it was asked) makes Qt print a list of
// plugins and abort; here it is one line and exit 1. Qt's note that XDG_RUNTIME_DIR is not set
// (root, su, ssh) is dropped for good: Qt makes itself a private folder, and nothing is wrong.

#include <string>

namespace kurvolant {

// Installs the handler and holds Qt's messages back; platform names what Qt is to start.
void HoldStartMessages(const std::string& platform);

// The application object stands: the held messages go out, later ones pass straight through.
void ReleaseStartMessages();

// The one line (with its newline) for a platform that Qt could not start.
std::string PlatformFailedText(const std::string& platform);

}  // namespace kurvolant
