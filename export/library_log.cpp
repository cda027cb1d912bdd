/*
 * Routes FFmpeg's process-wide log callback to the live object that watches the context a message
 * came from. Objects enlist on construction and leave on destruction; the callback appends to the
 * first match's text, which Text() reads back. One mutex covers it all, since codec threads may
 * log too.
 */
#include "export/library_log.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace kurvolant {

namespace {

std::mutex g_mutex;  // guards g_watchers and their text
std::vector<LibraryErrors*> g_watchers;

constexpr std::size_t kMaxText = 400;

}  // namespace

void LibraryErrors::Log(void* context, int level, const char* format, va_list args) {
    // Lower levels are more severe, so fatal and panic messages pass as well.
    if (level > AV_LOG_ERROR || !context) return;
    char line[256];
    std::vsnprintf(line, sizeof line, format, args);
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return;
    text.erase(0, first);
    const std::lock_guard lock(g_mutex);
    for (LibraryErrors* watcher : g_watchers) {
        const auto& c = watcher->contexts_;
        if (std::find(c.begin(), c.end(), context) == c.end()) continue;
        // Tested before appending, so the text can exceed the cap: at 399 characters, a separator
        // and a 255-character message still go in, making 656.
        if (watcher->text_.size() >= kMaxText) return;
        if (!watcher->text_.empty()) watcher->text_ += "; ";
        watcher->text_ += text;
        return;
    }
}

LibraryErrors::LibraryErrors() {
    // The libraries' own chatter (encoder statistics) would spill onto the terminal.
    static std::once_flag installed;
    std::call_once(installed, [] { av_log_set_callback(Log); });
    const std::lock_guard lock(g_mutex);
    g_watchers.push_back(this);
}

LibraryErrors::~LibraryErrors() {
    const std::lock_guard lock(g_mutex);
    g_watchers.erase(std::find(g_watchers.begin(), g_watchers.end(), this));
}

void LibraryErrors::Watch(const void* context) {
    const std::lock_guard lock(g_mutex);
    contexts_.push_back(context);
}

std::string LibraryErrors::Text() const {
    const std::lock_guard lock(g_mutex);
    return text_;
}

// Text() takes g_mutex, which is not recursive, so this must not be called with it held.
bool LibraryErrors::SayOutOfMemory() const {
    // libvpx's words for VPX_CODEC_MEM_ERROR; it reports no error number.
    return Text().find("Memory allocation error") != std::string::npos;
}

}  // namespace kurvolant
