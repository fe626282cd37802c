// What separates folders in a file name the player reports: here the slash of the system's own
// paths, and the backslash of the Windows paths a player's playlist may hold.
#pragma once

namespace dotmq::platform {
constexpr const char* kFolderSeparators = "\\/";
}  // namespace dotmq::platform
