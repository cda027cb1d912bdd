#include "app/start_messages.h"

#include <unistd.h>

#include <QMessageLogContext>
#include <QString>
#include <cstdio>
#include <mutex>
#include <vector>

#include "export/shown_name.h"

namespace kurvolant {
namespace {

// A message kept with copies of its context's strings, which need not outlive the call.
struct HeldMessage {
    QtMsgType type;
    std::string category, file, function;
    int line;
    QString text;
};

QtMessageHandler g_previous = nullptr;
bool g_holding = false;
std::string g_platform;
std::vector<HeldMessage> g_held;
std::mutex g_held_mutex;  // Qt's threads may speak while the main thread starts it

bool IsRuntimeFolderNote(const QString& text) {
    return text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void Pass(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_previous) {
        g_previous(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    }
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (IsRuntimeFolderNote(text)) return;
    if (g_holding && type == QtFatalMsg) {
        // Qt aborts after this; what it said before is about the same failure.
        const std::string line = PlatformFailedText(g_platform);
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        ::_exit(1);
    }
    if (g_holding) {
        const std::lock_guard lock(g_held_mutex);
        g_held.push_back({type, context.category ? context.category : "",
                          context.file ? context.file : "",
                          context.function ? context.function : "", context.line, text});
        return;
    }
    Pass(type, context, text);
}

}  // namespace

void HoldStartMessages(const std::string& platform) {
    g_platform = platform;
    g_holding = true;
    g_previous = qInstallMessageHandler(Handle);
}

void ReleaseStartMessages() {
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(g_held_mutex);
        g_holding = false;
        held.swap(g_held);
    }
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(),
                                         m.category.c_str());
        Pass(m.type, context, m.text);
    }
}

std::string PlatformFailedText(const std::string& platform) {
    std::string text =
        "kurvolant: the window cannot open: Qt could not start its display system '" +
        ShownName(platform) + "'";
    // The one plugin of Qt's that Debian packs apart, and that the package only recommends.
    if (platform.find("wayland") != std::string::npos) {
        text += " (for Wayland, Qt needs the package qt6-wayland)";
    }
    return text + "\n";
}

}  // namespace kurvolant
