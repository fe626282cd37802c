// Opening a file for reading only when it is a regular file, and without waiting.
#pragma once

#include <cstdio>

namespace dotmq::platform {

// Opens the file at `path` (in the system's code page, where it has one: a name the system gave,
// such as the settings file's) for reading in binary mode when it is a regular file; the caller
// closes it with std::fclose. Null for a missing or unreadable file and for anything that is
// not a regular file: a folder, a device or a FIFO, whose plain open would wait for a writer
// for ever. Never waits. Any thread may call.
std::FILE* OpenRegularFile(const char* path);

}  // namespace dotmq::platform
