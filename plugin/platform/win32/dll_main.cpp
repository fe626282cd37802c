// The library's entry point. The plug-in has no use for thread attach and detach notices, so it
// asks the system not to send them; everything else succeeds without action.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
