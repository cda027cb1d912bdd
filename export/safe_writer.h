#pragma once
// Every file the program writes goes through here: it is either complete and on disk under its
// name, or left exactly as it was. Plain C++ on POSIX without Qt, so that encoders can stream.

#include <cstddef>
#include <string>
#include <string_view>

namespace kurvolant {

// Why a write failed, grouped as the user is told; kOther carries only the system's reason.
enum class WriteFailure {
    kNone,
    kDiskFull,        // ENOSPC
    kNoPermission,    // EACCES, EPERM
    kWriteProtected,  // the target exists, and this user may not write it (EACCES, EPERM)
    kReadOnly,        // EROFS
    kNoFolder,        // ENOENT, ENOTDIR: the folder is missing, or a part of the path is no folder
    kTooLarge,        // EFBIG
    kQuotaExceeded,   // EDQUOT
    kNotAFile,        // the target is a block device or socket (no errno)
    kForeignLink,     // a link another user planted in a shared folder (EACCES)
    kForeignFifo,     // a FIFO another user planted in a shared folder (EACCES)
    kNoReader,        // a FIFO that no program reads (ENXIO)
    kOther,
};

// The group of an errno value.
WriteFailure FailureOf(int error_number);

// The first failure of a write, or none (false).
struct WriteError {
    WriteFailure failure = WriteFailure::kNone;
    int error_number = 0;  // errno of the step that failed; 0 for kNotAFile

    explicit operator bool() const { return failure != WriteFailure::kNone; }
    // English, one line, whatever the locale: strerror's text in the C locale.
    std::string Text() const;
    // The system's text in the current locale (English where it has no translation).
    std::string SystemText() const;
};

// One file being written. The target's folder is opened once, and all later work is relative to
// it, so that a folder renamed or swapped for a link meanwhile changes nothing. The target's
// name is resolved through symbolic links (a chain too; a dangling link names the file to
// create), each folder opened as it is met. A link in a sticky folder that others may write is
// followed only when it belongs to this user or to the folder's owner (the kernel's
// protected_symlinks rule, whatever it is set to); else kForeignLink. A regular or absent target
// gets a temporary file in its folder (mode as a new file gets, an existing file's permission
// bits and owner kept) that replaces it on Commit(); a character device or a FIFO is written
// directly. A FIFO is opened without waiting: none reading it is kNoReader, and one another user
// planted in such a shared folder is kForeignFifo (protected_fifos). A reader that leaves gives
// EPIPE, not SIGPIPE. An existing file that the user may not write (by its permissions; root
// may) is refused with kWriteProtected. Not thread-safe.
// The temporary file has no name while it is written (O_TMPFILE) wherever the file system
// allows it, so that a kill or a power loss leaves nothing behind; on Commit() it is linked as
// .kvXXXXXXXXXX.tmp beside the target and renamed over it. Elsewhere the temporary file has that
// name from the start. The name is short and of fixed length, so any name the file system takes
// for the target can be written.
class SafeWriter {
public:
    // Starts writing path. Never throws: a failure to start is kept, and Commit() reports it.
    explicit SafeWriter(const std::string& path);
    // Writes directly to the standard output, whatever it is.
    static SafeWriter StandardOutput();

    SafeWriter(SafeWriter&& other) noexcept;
    SafeWriter& operator=(SafeWriter&&) = delete;
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;
    // Discards what has not been committed.
    ~SafeWriter();

    // Appends bytes, the whole of them; false once anything has failed (later writes do nothing).
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

    // Finishes: no error only when every byte has reached the disk under the target's name (for
    // a device or FIFO: was written). On an error the target is as before and no temporary file
    // is left; the one exception is a failed sync of the folder after the rename, when the
    // target already holds the whole new file but its name may not yet be on disk. A second
    // Commit(), or one after Discard(), reports EBADF.
    WriteError Commit();
    // Gives up: the temporary file is removed, the target is as before.
    void Discard();

    // The open descriptor for a writer that streams by itself (an encoder), at the end of what
    // was written; -1 once anything failed or after Commit()/Discard(). Its own write failures
    // are not seen here: after one, Discard() (a regular target then stays as it was).
    int Descriptor() const { return error_ || done_ ? -1 : fd_; }

    // The first failure so far.
    const WriteError& Error() const { return error_; }

    // Removes the named temporary files of all writers not yet finished, for a program that
    // must end at once; those writers then fail. Any thread, but not a signal handler.
    static void RemoveUnfinished();

private:
    SafeWriter() = default;
    void Fail(int error_number, WriteFailure failure);
    void Close();
    // temp_ as a name in folder_ that RemoveUnfinished() knows; and no longer, removed or not.
    void KeepTemp(std::string temp);
    void ForgetTemp(bool remove);
    void Start(const std::string& path);

    int fd_ = -1;
    int folder_ = -1;       // the target's folder (O_PATH), all names relative to it
    bool direct_ = false;   // a device, FIFO or the standard output: no temporary file
    bool unnamed_ = false;  // the temporary file has no name until Commit()
    bool done_ = false;     // committed or discarded
    std::string target_;    // the resolved name in folder_ that gets replaced
    std::string temp_;      // the temporary file's name in folder_ while it has one
    WriteError error_;
};

// The whole of bytes to path through a SafeWriter.
WriteError WriteFile(const std::string& path, std::string_view bytes);

}  // namespace kurvolant
