// The installer run as a user runs it, page by page, on a machine where it finds no player: this
// program starts it without /S and works its window as a user would, reading its controls
// through the system's window messages. The directory page must ask (an empty folder, Next off
// and a text that says no player was found) until a folder is typed; the display page offers the
// displays, of which the serial LCD is taken; the Finish page must name the example the settings
// file was written from and offer the INI Guide, ticked. The guide is not opened (the box is
// cleared before Finish), so no browser starts in the session.
//
//   installer_pages_test INSTALLER FOLDER    FOLDER: the player folder typed on the page
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The controls of the installer's dialogs, by the ids that the installer's pages give them.
constexpr int kNextButton = 1;         // Next, I Agree, Install and Finish in turn
constexpr int kCancelButton = 2;       // Cancel
constexpr int kDirectoryField = 1019;  // the folder of the directory page
constexpr int kDirectoryText = 1006;   // the text at the top of the directory page
constexpr const char* kDialogClass = "#32770";
constexpr const char* kAsks = "Setup found no player";
constexpr const char* kGuideOffer = "Open the Dotmarquee INI Guide";
constexpr const char* kSerialDisplay = "A serial LCD";  // its button on the display page
constexpr const char* kFinishText = "Dotmarquee is in";
constexpr const char* kSerialExample = "serial_20x4.ini";
constexpr DWORD kPollMs = 50;
constexpr DWORD kLongestWaitMs = 60000;  // a bound for a broken installer, not a time target
constexpr UINT kReplyMs = 5000;

struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK MatchMainWindow(HWND window, LPARAM data) {
    Search* search = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    if (process == search->process && IsWindowVisible(window) &&
        std::string(name) == kDialogClass) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

std::string TextOf(HWND window) {
    char text[1024] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, kReplyMs, &copied);
    return text;
}

struct ControlSearch {
    int id;              // 0: any id
    const char* prefix;  // null: any text
    HWND found;
};

BOOL CALLBACK MatchControl(HWND window, LPARAM data) {
    ControlSearch* search = reinterpret_cast<ControlSearch*>(data);
    if (!IsWindowVisible(window)) {
        return TRUE;
    }
    if (search->id != 0 && GetDlgCtrlID(window) != search->id) {
        return TRUE;
    }
    if (search->prefix != nullptr && TextOf(window).rfind(search->prefix, 0) != 0) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

// A visible control anywhere inside `main` (the pages are dialogs within it), by id or by the
// start of its text; null when there is none.
HWND FindControl(HWND main, int id, const char* prefix) {
    ControlSearch search{id, prefix, nullptr};
    EnumChildWindows(main, MatchControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits until `ready` holds; false when it never does.
template <typename Ready>
bool WaitFor(Ready ready) {
    const DWORD start = GetTickCount();
    while (!ready()) {
        if (GetTickCount() - start > kLongestWaitMs) {
            return false;
        }
        Sleep(kPollMs);
    }
    return true;
}

void Click(HWND main, int id) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(main, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(main, id)), SMTO_ABORTIFHUNG, kReplyMs,
                        &ignored);
}

int Fail(HWND main, const std::string& what) {
    std::printf("FAIL: %s\n", what.c_str());
    if (main != nullptr) {
        Click(main, kCancelButton);
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::printf("usage: installer_pages_test INSTALLER FOLDER\n");
        return 2;
    }
    std::string command = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION installer{};
    if (!CreateProcessA(argv[1], &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &installer)) {
        return Fail(nullptr, "cannot start the installer");
    }
    Search search{installer.dwProcessId, nullptr};
    if (!WaitFor([&] {
            EnumWindows(MatchMainWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        })) {
        return Fail(nullptr, "the installer shows no window");
    }
    HWND main = search.found;
    std::printf("installer window: \"%s\"\n", TextOf(main).c_str());

    // The licence: I Agree.
    Click(main, kNextButton);
    HWND field = nullptr;
    if (!WaitFor(
            [&] { return (field = FindControl(main, kDirectoryField, nullptr)) != nullptr; })) {
        return Fail(main, "no directory page after the licence");
    }
    const std::string shown = TextOf(field);
    const HWND top = FindControl(main, kDirectoryText, nullptr);
    const std::string text = top != nullptr ? TextOf(top) : "";
    std::printf("directory page: folder \"%s\", Next %s\n  \"%s\"\n", shown.c_str(),
                IsWindowEnabled(GetDlgItem(main, kNextButton)) ? "on" : "off", text.c_str());
    if (!shown.empty()) {
        return Fail(main, "the directory page offers a folder it did not find: " + shown);
    }
    if (IsWindowEnabled(GetDlgItem(main, kNextButton))) {
        return Fail(main, "Next is on with no folder chosen");
    }
    if (text.find(kAsks) == std::string::npos) {
        return Fail(main, "the directory page does not say that no player was found");
    }

    // The user types the player's folder: Next comes on, and Install.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[2]), SMTO_ABORTIFHUNG,
                        kReplyMs, &ignored);
    if (!WaitFor([&] { return IsWindowEnabled(GetDlgItem(main, kNextButton)) != FALSE; })) {
        return Fail(main, "Next stays off with a folder typed");
    }
    Click(main, kNextButton);

    // The display: the serial LCD.
    HWND serial = nullptr;
    if (!WaitFor([&] { return (serial = FindControl(main, 0, kSerialDisplay)) != nullptr; })) {
        return Fail(main, "no display page after the directory page");
    }
    SendMessageA(serial, BM_CLICK, 0, 0);
    if (SendMessageA(serial, BM_GETCHECK, 0, 0) != static_cast<LRESULT>(BST_CHECKED)) {
        return Fail(main, "the serial LCD cannot be chosen");
    }
    std::printf("display page: \"%s\" chosen\n", TextOf(serial).c_str());
    Click(main, kNextButton);

    HWND finish = nullptr;
    if (!WaitFor([&] { return (finish = FindControl(main, 0, kFinishText)) != nullptr; })) {
        return Fail(main, "no Finish page");
    }
    const std::string said = TextOf(finish);
    std::printf("finish page: \"%s\"\n", said.c_str());
    if (said.find(kSerialExample) == std::string::npos ||
        said.find("[Serial]") == std::string::npos) {
        return Fail(main, "the Finish page does not name the example it wrote and its [Serial]");
    }
    HWND offer = nullptr;
    if (!WaitFor([&] { return (offer = FindControl(main, 0, kGuideOffer)) != nullptr; })) {
        return Fail(main, "the Finish page does not offer to open the guide");
    }
    const bool ticked = SendMessageA(offer, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED);
    std::printf("finish page: \"%s\" %s\n", TextOf(offer).c_str(),
                ticked ? "ticked" : "not ticked");
    if (!ticked) {
        return Fail(main, "the offer to open the guide is not ticked");
    }
    SendMessageA(offer, BM_SETCHECK, BST_UNCHECKED, 0);
    Click(main, kNextButton);

    if (WaitForSingleObject(installer.hProcess, kLongestWaitMs) != WAIT_OBJECT_0) {
        return Fail(main, "the installer did not end after Finish");
    }
    DWORD code = 1;
    GetExitCodeProcess(installer.hProcess, &code);
    if (code != 0) {
        return Fail(nullptr, "the installer exited with " + std::to_string(code));
    }
    std::printf("installed; the installer exited with 0\n");
    return 0;
}
