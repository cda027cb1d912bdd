/*
 * Writes and seeks on a borrowed descriptor, keeping the first failure so that later calls are
 * refused until the caller looks at it.
 */
#include "export/fd_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kurvolant {

bool FdOutput::Write(const void* bytes, std::size_t size) {
    // Reports success, so a library still finishing its file sees no error.
    if (abandoned_) return true;
    if (!error_.empty()) return false;
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop goes on with the rest.
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("write");
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::int64_t FdOutput::Seek(std::int64_t offset, int whence) {
    if (!error_.empty()) return -1;
    if (whence == kSizeQuery) {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            Fail("fstat");
            return -1;
        }
        return st.st_size;
    }
    const off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (at < 0) Fail("seek");
    return at;
}

void FdOutput::Fail(const char* what) {
    // Saved first, since building the text may change errno.
    error_number_ = errno;
    error_ = std::string(what) + ": " + std::strerror(error_number_);
}

}  // namespace kurvolant
