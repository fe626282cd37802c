// The settings file a user names on the command line, checked before anything reads it; as the
// system tells it, in posix/console_posix.cpp and win32/console_win32.cpp.
#pragma once

#include <string>

namespace dotmq::tools {

// True when `path` is a regular file this process may read. Otherwise false, with one line for
// the user in `problem` saying why ("PATH: the settings file cannot be read (a folder, not a
// file)"). Looks without waiting: a FIFO is named as one, never opened for reading.
bool CheckSettingsFile(const std::string& path, std::string* problem);

}  // namespace dotmq::tools
