// What separates folders in a file name the player reports: on Windows, the backslash.
#pragma once

namespace dotmq::platform {
constexpr const char* kFolderSeparators = "\\";
}  // namespace dotmq::platform
