#include "private_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrel {

std::FILE* private_fopen(const char* path) {
    constexpr mode_t owner_only = S_IRUSR | S_IWUSR;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, owner_only);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    // A file made before us under another umask keeps its bits unless we narrow them.
    if (::fstat(fd, &status) != 0 || (S_ISREG(status.st_mode) && ::fchmod(fd, owner_only) != 0)) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "w");
    if (!file) {
        const int err = errno;
        ::close(fd);
        errno = err;
    }
    return file;
}

} // namespace ostrel
