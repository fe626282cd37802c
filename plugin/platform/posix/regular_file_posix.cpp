#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "plugin/platform/posix/regular_descriptor.h"
#include "plugin/platform/regular_file.h"

namespace dotmq::platform {

// Opened without blocking, so that a FIFO is seen for what it is before anything waits on it;
// reads of a regular file never block, so the flag does no harm afterwards.
int OpenRegularDescriptor(const char* path, int64_t* size) {
    if (path == nullptr) {
        return -1;
    }
    const int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0) {
        return -1;
    }
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(file);
        return -1;
    }
    *size = static_cast<int64_t>(status.st_size);
    return file;
}

std::FILE* OpenRegularFile(const char* path) {
    int64_t size = 0;
    const int file = OpenRegularDescriptor(path, &size);
    if (file < 0) {
        return nullptr;
    }
    std::FILE* stream = fdopen(file, "rb");
    if (stream == nullptr) {
        close(file);
    }
    return stream;
}

}  // namespace dotmq::platform
