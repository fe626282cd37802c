// Our own inpout32.dll, for the integration tests: the two entry points of the port driver
// library, served by an emulated parallel port and panel (emu/panel_rig.h) instead of a
// driver. The bench is described by the DOTMQ_INPOUT_* environment variables when the first
// port access comes; the screen log gets its last screen when the library is unloaded (at the
// latest when the process ends). Two entry points of our own let the program that hosts the
// plug-in mark the screen at moments it chooses.
#include <cstdint>

#include "emu/panel_rig.h"

namespace {

using dotmq::emu::PanelRig;

// Made at the first access and never destroyed: the plug-in may still restore its port
// registers while the process winds down, after this library's static objects have gone.
PanelRig& Rig() {
    static PanelRig* rig = new PanelRig(dotmq::emu::RigConfigFromEnvironment());
    return *rig;
}

// Writes the last screen when the library is unloaded.
struct LastScreen {
    ~LastScreen() { Rig().Finish(); }
} lastScreen;

}  // namespace

extern "C" short __stdcall Inp32(short port) {
    return static_cast<short>(Rig().In(static_cast<uint16_t>(port)));
}

extern "C" void __stdcall Out32(short port, short value) {
    Rig().Out(static_cast<uint16_t>(port), static_cast<uint8_t>(value));
}

// Appends the panel's screen to the log under "== heading".
extern "C" void __stdcall DotmqMarkScreen(const char* heading) {
    Rig().Mark(heading != nullptr ? heading : "");
}

// Real microseconds since the plug-in last touched the port.
extern "C" uint32_t __stdcall DotmqIdleMicros() {
    const uint64_t idle = Rig().IdleMicros();
    return idle > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(idle);
}
