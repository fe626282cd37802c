// The tools in a Windows console. The panel is drawn in place with the console's escape
// sequences (virtual terminal processing, Windows 10 and later) in UTF-8; a console that takes
// no escape sequences gets the panel's text once a second instead, as a file does. What this
// changes of the console (its modes, its output code page) is put back when the program ends.
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "tools/console.h"
#include "tools/settings_file.h"

namespace dotmq::tools {

namespace {

std::atomic<bool> interrupted{false};

BOOL WINAPI OnControl(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        interrupted = true;
        return TRUE;
    }
    return FALSE;
}

HANDLE Output() {
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

// The console as it was before the view changed it.
DWORD savedMode = 0;
UINT savedCodePage = 0;

void PutConsoleBack() {
    SetConsoleMode(Output(), savedMode);
    SetConsoleOutputCP(savedCodePage);
}

// Readies the console for drawing in place, once: escape sequences and UTF-8 output. False
// when standard output is no console or the console takes no escape sequences.
bool ConsoleDraws() {
    static const bool draws = [] {
        DWORD mode = 0;
        if (GetConsoleMode(Output(), &mode) == 0) {
            return false;
        }
        if (SetConsoleMode(Output(), mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
            return false;
        }
        savedMode = mode;
        savedCodePage = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
        std::atexit(PutConsoleBack);
        return true;
    }();
    return draws;
}

std::string SystemError(DWORD code) {
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == '.' || message.back() == ' ')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(code) : message;
}

}  // namespace

// Windows takes either slash between folders.
const char* const kPathSeparators = "\\/";

std::string PathAsText(const std::string& path) {
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(wideLength > 0 ? wideLength : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], wideLength);
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &text[0], length, nullptr, nullptr);
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool OutputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(Output(), &mode) != 0;
}

bool TerminalSize(int32_t* columns, int32_t* rows) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!ConsoleDraws() || GetConsoleScreenBufferInfo(Output(), &info) == 0) {
        return false;
    }
    *columns = info.srWindow.Right - info.srWindow.Left + 1;
    *rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    return true;
}

bool TerminalHasColour() {
    // A console that takes escape sequences takes their 24-bit colours too.
    return ConsoleDraws();
}

void CatchInterrupt() {
    interrupted = false;
    SetConsoleCtrlHandler(OnControl, TRUE);
}

void ReleaseInterrupt() {
    SetConsoleCtrlHandler(OnControl, FALSE);
}

bool Interrupted() {
    return interrupted;
}

bool FileSize(const std::string& path, int64_t* bytes) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) == 0) {
        return false;
    }
    *bytes =
        static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    return true;
}

bool CheckSettingsFile(const std::string& path, std::string* problem) {
    const std::string cannot = path + ": the settings file cannot be read (";
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        *problem = cannot + SystemError(GetLastError()) + ")";
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        *problem = cannot + "a folder, not a file)";
        return false;
    }
    // Opened to learn what it is and that it may be read; a pipe or a device (COM1, NUL) is
    // named, never read from.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *problem = cannot + SystemError(GetLastError()) + ")";
        return false;
    }
    const DWORD type = GetFileType(file);
    CloseHandle(file);
    if (type != FILE_TYPE_DISK) {
        *problem = cannot + (type == FILE_TYPE_PIPE ? "a pipe" : "a device") + ", not a file)";
        return false;
    }
    return true;
}

}  // namespace dotmq::tools
