#pragma once
// FFmpeg's libraries tell why they failed only in their log. The log stays off the terminal;
// the errors logged for the contexts an encoder watches are kept for that encoder's message.

#include <cstdarg>
#include <string>
#include <vector>

namespace kurvolant {

class LibraryErrors {
public:
    LibraryErrors();
    ~LibraryErrors();
    LibraryErrors(const LibraryErrors&) = delete;
    LibraryErrors& operator=(const LibraryErrors&) = delete;

    // Keeps what is logged at error level for context (an AVCodecContext, AVFormatContext).
    void Watch(const void* context);
    // The errors logged so far, joined into one line; empty when none.
    std::string Text() const;
    // Whether one of them says that memory ran out.
    bool SayOutOfMemory() const;

private:
    // FFmpeg's log callback.
    static void Log(void* context, int level, const char* format, va_list args);
    std::vector<const void*> contexts_;
    std::string text_;
};

}  // namespace kurvolant
