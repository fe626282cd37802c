/*
 * Vets a path by metadata alone, stopping at the first failure: it must exist, be a regular file,
 * then be readable.
 */
#include "tools/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dotmq::tools {

bool CheckSettingsFile(const std::string& path, std::string* problem) {
    const std::string cannot = path + ": the settings file cannot be read (";
    struct stat status {};
    // stat follows symbolic links, so a link to a regular file passes and a dangling one fails
    // here.
    if (stat(path.c_str(), &status) != 0) {
        *problem = cannot + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        const char* what = S_ISDIR(status.st_mode)    ? "a folder"
                           : S_ISFIFO(status.st_mode) ? "a FIFO"
                                                      : "a device";
        *problem = cannot + what + ", not a file)";
        return false;
    }
    // access judges by the real user ID, not the effective one.
    if (access(path.c_str(), R_OK) != 0) {
        *problem = cannot + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

}  // namespace dotmq::tools
