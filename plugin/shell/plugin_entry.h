// The plug-in's face to the player: the exported header, the module records and the
// configuration box. Runs on the player's threads.
#pragma once

#include "plugin/shell/vis_module.h"

namespace dotmq {

constexpr int32_t kVisHeaderVersion = 0x101;  // header version of the player's interface

// The display modules, by the index the player asks GetModule for; the one list of them that
// the plug-in, the tools and the tests name.
enum class Module : int32_t {
    Window = 0,  // "Window (LCD Simulation)"
    Lcd = 1,     // "LCD Panel"
    Vfd = 2,     // "Futaba VFD Panel"
    Serial = 3,  // "Serial LCD (Matrix Orbital)"
};
constexpr int32_t kModuleCount = 4;

// The record of the module at `index` (a Module's value); null for any other index.
VisModule* DOTMQ_CDECL GetModule(int32_t index);

// The record of `module`.
inline VisModule* ModuleRecord(Module module) {
    return GetModule(static_cast<int32_t>(module));
}

// The Config callback of every module: shows what the plug-in is and where its settings
// are documented, and waits until the user closes the box. Touches no shared state.
void DOTMQ_CDECL ShowConfiguration(VisModule* module);

}  // namespace dotmq

// The library's only export: the header record, never null, always the same.
extern "C" dotmq::VisHeader* DOTMQ_CDECL winampVisGetHeader();
