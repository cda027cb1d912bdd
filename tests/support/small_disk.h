#pragma once
// The cases of a nearly full disk, and filling the tmpfs of tests/support/in_tmpfs.sh so that
// exactly so much room is left. Plain POSIX.

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace kurvolant::test {

// How much room is left before the write.
enum class Room {
    kNone,    // the disk is full
    kFewKb,   // one block: less than the file needs
    kExactly  // the new file's blocks exactly: the write fills the disk, and must succeed
};

struct DiskCase {
    const char* name;
    Room room;
    bool over_existing;  // a file of that name is there before
};

inline constexpr DiskCase kDiskCases[] = {
    {"full disk, over a file", Room::kNone, true},
    {"full disk, new file", Room::kNone, false},
    {"a few KB left, over a file", Room::kFewKb, true},
    {"a few KB left, new file", Room::kFewKb, false},
    {"exactly full, over a file", Room::kExactly, true},
    {"exactly full, new file", Room::kExactly, false},
};

// The folder of the test's tmpfs; empty outside in_tmpfs.sh.
inline std::string SmallDiskDir() {
    const char* dir = std::getenv("TMPFS_DIR");
    return dir ? dir : "";
}

inline std::uint64_t BlockSize(const std::string& dir) {
    struct statvfs s {};
    return statvfs(dir.c_str(), &s) == 0 ? s.f_frsize : 0;
}

inline std::uint64_t FreeBytes(const std::string& dir) {
    struct statvfs s {};
    return statvfs(dir.c_str(), &s) == 0 ? std::uint64_t{s.f_bavail} * s.f_frsize : 0;
}

// The room a case leaves for a new file of new_size bytes.
inline std::uint64_t RoomFor(Room room, std::uint64_t new_size, std::uint64_t block) {
    switch (room) {
        case Room::kNone:
            return 0;
        case Room::kFewKb:
            return block;
        case Room::kExactly:
            return (new_size + block - 1) / block * block;
    }
    return 0;
}

// Writes the file fill in dir so that exactly room bytes stay free; false when that fails.
inline bool LeaveRoom(const std::string& dir, const std::string& fill, std::uint64_t room) {
    const std::uint64_t free = FreeBytes(dir);
    if (free < room) return false;
    const int fd = open((dir + "/" + fill).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const std::vector<char> zeros(65536, '\0');
    for (std::uint64_t left = free - room; left > 0;) {
        const ssize_t n = write(fd, zeros.data(), std::min<std::uint64_t>(left, zeros.size()));
        if (n <= 0) {
            close(fd);
            return false;
        }
        left -= static_cast<std::uint64_t>(n);
    }
    return close(fd) == 0 && FreeBytes(dir) == room;
}

// Every name in dir, hidden ones too, sorted.
inline std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kurvolant::test
