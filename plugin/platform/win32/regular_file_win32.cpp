#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/regular_file.h"

namespace dotmq::platform {

// A folder does not open without backup semantics; a pipe or a device ("CON", "\\.\pipe\x")
// opens at once but is no disk file, and reading it could wait for ever.
std::FILE* OpenRegularFile(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return nullptr;
    }
    const int file = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (file < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* stream = _fdopen(file, "rb");
    if (stream == nullptr) {
        _close(file);  // closes the handle too
    }
    return stream;
}

}  // namespace dotmq::platform
