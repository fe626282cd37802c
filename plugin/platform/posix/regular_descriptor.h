// The one way this platform opens a file it only reads: without waiting, and only when it is a
// regular file. A name that turns out to be a FIFO (whose plain open would wait for a writer), a
// device or a folder is let go unread.
#pragma once

#include <cstdint>

namespace dotmq::platform {

// A descriptor open for reading, with the file's size in *size; -1 for a missing or unreadable
// file and for anything but a regular file. The caller closes it. Any thread may call.
int OpenRegularDescriptor(const char* path, int64_t* size);

}  // namespace dotmq::platform
