#pragma once
// Bytes out to an open, seekable file descriptor that the caller owns (and closes, renames or
// removes). Errors are kept rather than thrown, for the C libraries' write callbacks.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kurvolant {

class FdOutput {
public:
    explicit FdOutput(int fd) : fd_(fd) {}

    // Writes all bytes at the current offset; false (and Error() set) when the system refuses.
    bool Write(const void* bytes, std::size_t size);
    // lseek; with whence kSizeQuery the file's size. Negative (and Error() set) on failure.
    static constexpr int kSizeQuery = -1;
    std::int64_t Seek(std::int64_t offset, int whence);

    // From now on writes are dropped: a cancelled recording leaves the file as it is.
    void Abandon() { abandoned_ = true; }
    bool Abandoned() const { return abandoned_; }

    // The first failure, in the system's words; empty while all went well.
    const std::string& Error() const { return error_; }
    // Its errno; 0 while all went well.
    int ErrorNumber() const { return error_number_; }

private:
    void Fail(const char* what);

    int fd_;
    bool abandoned_ = false;
    std::string error_;
    int error_number_ = 0;
};

}  // namespace kurvolant
