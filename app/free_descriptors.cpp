#include "app/free_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace kurvolant {

int FreeDescriptors(int needed) {
    // Taking them is the one true count: the limit, the descriptors inherited and the system's
    // own table all have their say.
    std::vector<int> taken;
    taken.reserve(static_cast<std::size_t>(needed));
    const int first = ::open("/", O_PATH | O_CLOEXEC);
    if (first >= 0) {
        taken.push_back(first);
        while (static_cast<int>(taken.size()) < needed) {
            const int fd = ::fcntl(first, F_DUPFD_CLOEXEC, 0);
            if (fd < 0) break;
            taken.push_back(fd);
        }
    }
    for (const int fd : taken) (void)::close(fd);
    return static_cast<int>(taken.size());
}

std::string TooFewDescriptorsText(int free, int needed) {
    return "too few free file descriptors: " + std::to_string(free) + " of the " +
           std::to_string(needed) + " needed (see ulimit -n)";
}

}  // namespace kurvolant
