/*
 * Answers questions about the terminal, Ctrl+C and files with POSIX calls. An interrupt only
 * raises a process-wide flag: CatchInterrupt clears it and installs the handler, the caller polls
 * Interrupted, and ReleaseInterrupt puts the former handler back. The other functions keep no
 * state between calls.
 */
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/console.h"
#include "tools/settings_file.h"

namespace dotmq::tools {

namespace {

std::atomic<bool> interrupted{false};
struct sigaction previousInterrupt {};

// Does nothing but set the flag, since little else is allowed inside a signal handler.
extern "C" void OnInterrupt(int) {
    interrupted = true;
}

bool Contains(const char* text, const char* part) {
    return text != nullptr && std::strstr(text, part) != nullptr;
}

}  // namespace

const char* const kPathSeparators = "/";

std::string PathAsText(const std::string& path) {
    return path;
}

bool OutputIsTerminal() {
    return isatty(STDOUT_FILENO) != 0;
}

bool TerminalSize(int32_t* columns, int32_t* rows) {
    winsize size{};
    // On failure both outputs keep the caller's values.
    if (isatty(STDOUT_FILENO) == 0 || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
        return false;
    }
    *columns = size.ws_col;
    *rows = size.ws_row;
    return true;
}

bool TerminalHasColour() {
    // As COLORTERM and TERM tell.
    const char* colourTerm = std::getenv("COLORTERM");
    if (colourTerm != nullptr &&
        (std::strcmp(colourTerm, "truecolor") == 0 || std::strcmp(colourTerm, "24bit") == 0)) {
        return true;
    }
    const char* term = std::getenv("TERM");
    // A part of the name is enough: "xterm-256color" passes, plain "xterm" does not.
    return Contains(term, "256color") || Contains(term, "direct");
}

void CatchInterrupt() {
    // Cleared before the handler goes in, so an interrupt from an earlier run does not end this
    // one.
    interrupted = false;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    // One slot holds the former action: a second catch without a release would save OnInterrupt
    // itself and lose the original.
    sigaction(SIGINT, &action, &previousInterrupt);
}

void ReleaseInterrupt() {
    sigaction(SIGINT, &previousInterrupt, nullptr);
}

bool Interrupted() {
    return interrupted;
}

bool FileSize(const std::string& path, int64_t* bytes) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return false;
    }
    *bytes = static_cast<int64_t>(status.st_size);
    return true;
}

bool CheckSettingsFile(const std::string& path, std::string* problem) {
    const std::string cannot = path + ": the settings file cannot be read (";
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        *problem = cannot + std::strerror(errno) + ")";
        return false;
    }
    // stat follows symbolic links, so a link to a regular file passes.
    if (!S_ISREG(status.st_mode)) {
        const char* what = S_ISDIR(status.st_mode)    ? "a folder"
                           : S_ISFIFO(status.st_mode) ? "a FIFO"
                                                      : "a device";
        *problem = cannot + what + ", not a file)";
        return false;
    }
    if (access(path.c_str(), R_OK) != 0) {
        *problem = cannot + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

}  // namespace dotmq::tools
