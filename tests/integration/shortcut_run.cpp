// A Start-menu entry as a user starts it: resolved by the shell's own link object, then its
// target run with its arguments and its exit status returned. A command window's /k, which
// keeps the window open for the user to read, runs as /c so that the run ends. A target that is
// a document (not a program) is only checked to be there, so that no browser starts.
//
//   shortcut_run where       prints the Start menu's Programs folder for every user
//   shortcut_run run LINK    resolves LINK, prints "target: ..." and "arguments: ...", runs it
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kNoLink = 3;    // the entry is not there or not a link
constexpr int kNoTarget = 4;  // its target is not there
constexpr DWORD kLongestRunMs = 60000;
constexpr const char* kKeepOpen = "/k ";  // cmd.exe's switch that keeps its window open
constexpr const char* kEndAfter = "/c ";

std::string Narrow(const wchar_t* text) {
    char out[MAX_PATH * 4] = {};
    WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out, nullptr, nullptr);
    return out;
}

int Run(const char* link) {
    IShellLinkW* shell = nullptr;
    IPersistFile* file = nullptr;
    wchar_t path[MAX_PATH] = {};
    wchar_t target[MAX_PATH] = {};
    wchar_t arguments[4096] = {};
    MultiByteToWideChar(CP_ACP, 0, link, -1, path, MAX_PATH);
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shell))) ||
        FAILED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) ||
        FAILED(file->Load(path, STGM_READ)) ||
        FAILED(shell->GetPath(target, MAX_PATH, nullptr, 0)) ||
        FAILED(shell->GetArguments(arguments, 4096))) {
        std::printf("no link at %s\n", link);
        return kNoLink;
    }
    const std::string program = Narrow(target);
    std::string line = Narrow(arguments);
    std::printf("target: %s\narguments: %s\n", program.c_str(), line.c_str());
    std::fflush(stdout);
    if (GetFileAttributesA(program.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::printf("the target is not there\n");
        return kNoTarget;
    }
    const size_t dot = program.find_last_of('.');
    if (dot == std::string::npos || _stricmp(program.c_str() + dot, ".exe") != 0) {
        return 0;
    }
    if (line.rfind(kKeepOpen, 0) == 0) {
        line = kEndAfter + line.substr(std::strlen(kKeepOpen));
    }
    std::string command = "\"" + program + "\" " + line;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::printf("cannot start %s\n", command.c_str());
        return kNoTarget;
    }
    DWORD code = 1;
    if (WaitForSingleObject(process.hProcess, kLongestRunMs) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    }
    return static_cast<int>(code);
}

}  // namespace

int main(int argc, char** argv) {
    CoInitialize(nullptr);
    if (argc == 2 && std::string(argv[1]) == "where") {
        char folder[MAX_PATH] = {};
        SHGetFolderPathA(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, 0, folder);
        std::printf("%s\n", folder);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "run") {
        return Run(argv[2]);
    }
    std::printf("usage: shortcut_run where | run LINK\n");
    return 2;
}
