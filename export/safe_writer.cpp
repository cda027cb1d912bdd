#include "export/safe_writer.h"

#include <fcntl.h>
#include <locale.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <utility>

namespace kurvolant {

namespace {

// Links followed before giving up, as the kernel does (ELOOP).
constexpr int kMaxLinks = 40;
// Names tried for the temporary file before giving up.
constexpr int kTempTries = 100;
// Big writes go in pieces: some systems refuse single writes above 2 GB.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

// The folder part of a path ("." for none) and its last name (empty after a final slash).
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A folder to work in: only a handle (O_PATH), through which nothing is read, and which stays
// the same folder whatever is later renamed. -1 with errno set.
int OpenFolder(int at, const std::string& folder) {
    return ::openat(at, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// The target of the symbolic link name in folder, or empty with errno set.
std::string ReadLink(int folder, const std::string& name, std::size_t size_hint) {
    std::string text(std::max<std::size_t>(size_hint, 64) + 1, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.c_str(), text.data(), text.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
        text.resize(text.size() * 2);  // the link changed while being read
    }
}

// Whether something owned by owner in a folder may be used by this user: not when the folder is
// sticky and anyone may write it (/tmp), and neither this user nor the folder's owner owns it.
// It is the kernel's rule for links (protected_symlinks) and FIFOs (protected_fifos), kept
// whatever those are set to: another user can plant a name there, but not take one of ours.
bool OwnerTrusted(int folder, uid_t owner) {
    if (owner == ::geteuid()) return true;
    struct stat dir {};
    if (::fstat(folder, &dir) != 0) return false;
    if ((dir.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return owner == dir.st_uid;
}

// The temporary names that exist now, by folder, for RemoveUnfinished(). Never freed: a program
// ending at once may still look at them after the static objects are gone.
std::mutex& TempsMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::set<std::pair<int, std::string>>& Temps() {
    static auto* temps = new std::set<std::pair<int, std::string>>;
    return *temps;
}

// Makes a new name in the target's folder with make, which fails with EEXIST when the name is
// taken; the name made, or empty with errno set. Short and of one length, whatever the target is
// called, so that a name the file system just takes still leaves room for it.
std::string MakeTempName(const std::function<bool(const char*)>& make) {
    std::random_device seed;
    std::mt19937 random(seed());
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int i = 0; i < kTempTries; ++i) {
        std::string name = ".kv";
        for (int k = 0; k < 10; ++k) name += kLetters[random() % (sizeof kLetters - 1)];
        name += ".tmp";
        if (make(name.c_str())) return name;
        if (errno != EEXIST) return {};
    }
    errno = EEXIST;
    return {};
}

// A file of our own in folder, made here and nowhere else (O_EXCL). Its mode is what a new file
// gets under the umask.
int CreateTemp(int folder, std::string& temp) {
    int fd = -1;
    temp = MakeTempName([&fd, folder](const char* name) {
        fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        return fd >= 0;
    });
    return temp.empty() ? -1 : fd;
}

// The name under which the system hands out an open file: an ordinary user links an unnamed
// file through it (AT_EMPTY_PATH would need a capability).
std::string ProcName(int fd) {
    char name[32];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
    return name;
}

// A file without a name in folder, so that a program killed while writing leaves nothing
// behind: -1 where the file system has no such files (or /proc is missing, through which it
// gets its name at the end). Its mode is what a new file gets under the umask.
int CreateUnnamed(int folder) {
    const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (::stat(ProcName(fd).c_str(), &st) != 0) {
        (void)::close(fd);
        return -1;
    }
    return fd;
}

// A replaced file keeps its permission bits and, where the system allows it, its owner. Best
// effort: a file system without Unix permissions, or a user who may not give a file away,
// leaves the new file as any new file would be.
void KeepAttributes(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return;
    // A refusal of either is no failure of the write (see above); hardened builds insist that
    // the results are looked at.
    bool kept = true;
    if ((now.st_mode & 0777) != (old.st_mode & 0777)) kept = ::fchmod(fd, old.st_mode & 0777) == 0;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        kept = ::fchown(fd, old.st_uid, old.st_gid) == 0 && kept;
    }
    static_cast<void>(kept);
}

int SyncFd(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// Makes the rename itself durable. A folder that cannot be synced (EINVAL) is taken as done:
// there is nothing more to ask of that file system.
int SyncFolder(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = SyncFd(fd);
    if (error == EINVAL) error = 0;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

// Writes to a pipe whose reader has gone fail with EPIPE instead of ending the program: SIGPIPE
// is blocked for the write, and one it raised is taken back.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        was_pending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~PipeSignalHeld() {
        if (raised_ && !was_pending_) {
            const timespec now{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;
    void Raised() { raised_ = true; }

private:
    sigset_t pipe_{}, old_{};
    bool was_pending_ = false;
    bool raised_ = false;
};

// All of size bytes, through short writes and interruptions; 0 or an errno.
int WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, std::min(size, kMaxPiece));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;  // no progress and no reason: never loop on it
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

WriteFailure FailureOf(int error_number) {
    switch (error_number) {
        case 0:
            return WriteFailure::kNone;
        case ENOSPC:
            return WriteFailure::kDiskFull;
        case EACCES:
        case EPERM:
            return WriteFailure::kNoPermission;
        case EROFS:
            return WriteFailure::kReadOnly;
        case ENOENT:
        case ENOTDIR:
            return WriteFailure::kNoFolder;
        case EFBIG:
            return WriteFailure::kTooLarge;
        case EDQUOT:
            return WriteFailure::kQuotaExceeded;
        default:
            return WriteFailure::kOther;
    }
}

namespace {

// The text of a failure that is the writer's own rather than the system's; null for the others.
const char* OwnText(WriteFailure failure) {
    switch (failure) {
        case WriteFailure::kNotAFile:
            return "not a regular file, character device or pipe";
        case WriteFailure::kForeignLink:
            return "refusing to follow a link another user owns in a shared folder";
        case WriteFailure::kForeignFifo:
            return "refusing to write to a pipe another user owns in a shared folder";
        case WriteFailure::kNoReader:
            return "no program reads from the pipe";
        default:
            return nullptr;
    }
}

}  // namespace

std::string WriteError::Text() const {
    if (const char* own = OwnText(failure)) return own;
    const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c == static_cast<locale_t>(0)) return "error " + std::to_string(error_number);
    std::string text = ::strerror_l(error_number, c);
    ::freelocale(c);
    return text;
}

std::string WriteError::SystemText() const {
    if (OwnText(failure) || error_number == 0) return Text();
    char buffer[256];
    // The GNU strerror_r: returns the text, which need not be in buffer.
    return ::strerror_r(error_number, buffer, sizeof buffer);
}

void SafeWriter::RemoveUnfinished() {
    const std::lock_guard lock(TempsMutex());
    for (const auto& [folder, temp] : Temps()) (void)::unlinkat(folder, temp.c_str(), 0);
    Temps().clear();
}

void SafeWriter::KeepTemp(std::string temp) {
    const std::lock_guard lock(TempsMutex());
    temp_ = std::move(temp);
    Temps().emplace(folder_, temp_);
}

void SafeWriter::ForgetTemp(bool remove) {
    if (temp_.empty()) return;
    if (remove) (void)::unlinkat(folder_, temp_.c_str(), 0);
    const std::lock_guard lock(TempsMutex());
    Temps().erase({folder_, temp_});
    temp_.clear();
}

SafeWriter::SafeWriter(const std::string& path) {
    Start(path);
}

void SafeWriter::Start(const std::string& path) {
    if (path.empty()) {
        Fail(ENOENT, FailureOf(ENOENT));
        return;
    }
    std::string name = NameOf(path);
    folder_ = OpenFolder(AT_FDCWD, FolderOf(path));
    if (folder_ < 0) {
        Fail(errno, FailureOf(errno));
        return;
    }
    // The links to the end of their chain, each read in the folder it lies in.
    struct stat st {};
    for (int links = 0;; ++links) {
        if (name.empty() || name == "." || name == "..") {
            Fail(EISDIR, FailureOf(EISDIR));
            return;
        }
        if (::fstatat(folder_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                Fail(errno, FailureOf(errno));
                return;
            }
            st = {};  // the file to create
            break;
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (links == kMaxLinks) {
            Fail(ELOOP, FailureOf(ELOOP));
            return;
        }
        if (!OwnerTrusted(folder_, st.st_uid)) {
            Fail(EACCES, WriteFailure::kForeignLink);
            return;
        }
        errno = 0;
        const std::string link = ReadLink(folder_, name, static_cast<std::size_t>(st.st_size));
        if (link.empty()) {
            const int error = errno ? errno : ENOENT;
            Fail(error, FailureOf(error));
            return;
        }
        const int next = OpenFolder(link.front() == '/' ? AT_FDCWD : folder_, FolderOf(link));
        if (next < 0) {
            Fail(errno, FailureOf(errno));
            return;
        }
        (void)::close(std::exchange(folder_, next));
        name = NameOf(link);
    }
    target_ = name;
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
        // Renaming over a device or FIFO would put a plain file in its place.
        direct_ = true;
        if (S_ISFIFO(st.st_mode) && !OwnerTrusted(folder_, st.st_uid)) {
            Fail(EACCES, WriteFailure::kForeignFifo);
            return;
        }
        // Without waiting: a FIFO that none reads would hold the program for good.
        fd_ = ::openat(folder_, name.c_str(),
                       O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            const int error = errno;
            Fail(error, S_ISFIFO(st.st_mode) && error == ENXIO ? WriteFailure::kNoReader
                                                               : FailureOf(error));
            return;
        }
        // What was opened is what was looked at, not a name swapped in meanwhile.
        struct stat opened {};
        if (::fstat(fd_, &opened) != 0 || opened.st_dev != st.st_dev ||
            opened.st_ino != st.st_ino) {
            Fail(EAGAIN, FailureOf(EAGAIN));
            return;
        }
        // From here on a write waits for the reader, as a file's would for the disk.
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0)
            Fail(errno, FailureOf(errno));
        return;
    }
    if (S_ISDIR(st.st_mode)) {
        Fail(EISDIR, FailureOf(EISDIR));
        return;
    }
    if (st.st_mode != 0 && !S_ISREG(st.st_mode)) {
        Fail(0, WriteFailure::kNotAFile);
        return;
    }
    // A file the user may not write is not replaced, although the folder would allow it; root
    // may, as with any program that writes into the file itself.
    if (st.st_mode != 0 && ::faccessat(folder_, name.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM)) {
        Fail(errno, WriteFailure::kWriteProtected);
        return;
    }
    fd_ = CreateUnnamed(folder_);
    unnamed_ = fd_ >= 0;
    if (!unnamed_) {
        std::string temp;
        fd_ = CreateTemp(folder_, temp);
        if (fd_ < 0) {
            Fail(errno, FailureOf(errno));
            return;
        }
        KeepTemp(std::move(temp));
    }
    if (st.st_mode != 0) KeepAttributes(fd_, st);
}

SafeWriter SafeWriter::StandardOutput() {
    SafeWriter out;
    out.direct_ = true;
    out.target_ = "-";
    // A copy of our own, so that closing it (and hearing its error) leaves the stream open.
    out.fd_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (out.fd_ < 0) out.Fail(errno, FailureOf(errno));
    return out;
}

SafeWriter::SafeWriter(SafeWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      folder_(std::exchange(other.folder_, -1)),
      direct_(other.direct_),
      unnamed_(other.unnamed_),
      done_(std::exchange(other.done_, true)),
      target_(std::move(other.target_)),
      temp_(std::exchange(other.temp_, {})),
      error_(other.error_) {}

SafeWriter::~SafeWriter() {
    Discard();
    if (folder_ >= 0) (void)::close(folder_);
}

void SafeWriter::Close() {
    if (fd_ >= 0) (void)::close(fd_);  // only on the way out of a failure: its reason is kept
    fd_ = -1;
}

void SafeWriter::Fail(int error_number, WriteFailure failure) {
    if (!error_) error_ = {failure, error_number};
    Close();
    ForgetTemp(true);
}

bool SafeWriter::Write(const void* data, std::size_t size) {
    if (error_ || done_) return false;
    int error = 0;
    if (direct_) {
        PipeSignalHeld held;
        error = WriteAll(fd_, static_cast<const char*>(data), size);
        if (error == EPIPE) held.Raised();
    } else {
        error = WriteAll(fd_, static_cast<const char*>(data), size);
    }
    if (error) Fail(error, FailureOf(error));
    return !error_;
}

WriteError SafeWriter::Commit() {
    if (done_ || error_) {
        done_ = true;
        return error_ ? error_ : WriteError{WriteFailure::kOther, EBADF};
    }
    done_ = true;
    if (direct_) {
        // A device or pipe has no disk to reach; the standard output may be a regular file.
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            Fail(errno, FailureOf(errno));
            return error_;
        }
        if (S_ISREG(st.st_mode)) {
            if (const int error = SyncFd(fd_)) Fail(error, FailureOf(error));
        }
        if (!error_) {
            const int fd = std::exchange(fd_, -1);
            if (::close(fd) != 0) Fail(errno, FailureOf(errno));
        }
        return error_;
    }
    if (const int error = SyncFd(fd_)) {
        Fail(error, FailureOf(error));
        return error_;
    }
    // The whole file is on disk: now it gets a name of its own, beside the target, to rename.
    if (unnamed_) {
        const std::string from = ProcName(fd_);
        const int folder = folder_;
        std::string temp = MakeTempName([&from, folder](const char* name) {
            return ::linkat(AT_FDCWD, from.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0;
        });
        if (temp.empty()) {
            Fail(errno, FailureOf(errno));
            return error_;
        }
        KeepTemp(std::move(temp));
    }
    // Some file systems report a failed write only here.
    if (::close(std::exchange(fd_, -1)) != 0) {
        Fail(errno, FailureOf(errno));
        return error_;
    }
    // Into place as install does: whatever now has the target's name, a link planted there too,
    // is replaced, never followed.
    if (::renameat(folder_, temp_.c_str(), folder_, target_.c_str()) != 0) {
        Fail(errno, FailureOf(errno));
        return error_;
    }
    ForgetTemp(false);
    if (const int error = SyncFolder(folder_)) Fail(error, FailureOf(error));
    return error_;
}

void SafeWriter::Discard() {
    if (done_) return;
    done_ = true;
    Close();
    ForgetTemp(true);
}

WriteError WriteFile(const std::string& path, std::string_view bytes) {
    SafeWriter out(path);
    out.Write(bytes);
    return out.Commit();
}

}  // namespace kurvolant
