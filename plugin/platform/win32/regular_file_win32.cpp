/*
 * Opens a named file for reading only if it lies on a disk: OpenDiskFile widens the name and
 * checks the handle's type, and OpenRegularFile wraps that handle in a C runtime descriptor and
 * then a stream.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "plugin/platform/regular_file.h"
#include "plugin/platform/win32/disk_file.h"
#include "plugin/platform/win32/wide_chars.h"

namespace dotmq::platform {

HANDLE OpenDiskFile(const char* path, UINT codePage, DWORD share) {
    const std::wstring wide = WideFromBytes(path, codePage);
    if (wide.empty()) {
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

std::FILE* OpenRegularFile(const char* path) {
    // The settings file's name comes from the system in its code page.
    HANDLE handle = OpenDiskFile(path, CP_ACP, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    // On success the descriptor owns the handle, so only a failure of this very call leaves it to
    // CloseHandle; later, fclose on the stream releases all three.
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
