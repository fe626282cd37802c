// The one way this platform opens a file it only reads: only a file on a disk. A folder does
// not open without backup semantics; a pipe or a device ("CON", "\\.\pipe\x") opens at once but
// is no disk file, and reading it could wait for ever, so it is closed again.
#pragma once

#include <windows.h>

namespace dotmq::platform {

// A handle open for reading with the sharing `share` (FILE_SHARE_ flags), or
// INVALID_HANDLE_VALUE for a missing or unreadable file and for anything not on a disk. `path`
// is written in `codePage`: CP_UTF8 for the player's file names, which may hold any character,
// CP_ACP for a name the system gave in its code page. The caller closes the handle. Any thread
// may call.
HANDLE OpenDiskFile(const char* path, UINT codePage, DWORD share);

}  // namespace dotmq::platform
