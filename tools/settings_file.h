// The settings file a user names on the command line, checked before anything reads it.
#pragma once

#include <string>

namespace dotmq::tools {

// True when `path` is a regular file this process may read. Otherwise false, with one line for
// the user in `problem` saying why ("PATH: the settings file cannot be read (a folder, not a
// file)"). Looks without waiting: a FIFO is named as one, never opened for reading.
bool CheckSettingsFile(const std::string& path, std::string* problem);

}  // namespace dotmq::tools
