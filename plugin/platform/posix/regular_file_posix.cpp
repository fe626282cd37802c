#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/regular_file.h"

namespace dotmq::platform {

// Opened without blocking, so that a FIFO is seen for what it is before anything waits on it;
// reads of a regular file never block, so the flag does no harm afterwards.
std::FILE* OpenRegularFile(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    const int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0) {
        return nullptr;
    }
    struct stat status {};
    std::FILE* stream = nullptr;
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode)) {
        stream = fdopen(file, "rb");
    }
    if (stream == nullptr) {
        close(file);
    }
    return stream;
}

}  // namespace dotmq::platform
