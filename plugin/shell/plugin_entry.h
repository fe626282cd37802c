// The plug-in's face to the player: the exported header, the module records and the
// configuration box. Runs on the player's threads.
#pragma once

#include "plugin/shell/vis_module.h"

namespace dotmq {

constexpr int32_t kVisHeaderVersion = 0x101;  // header version of the player's interface

// The record of module 0 (window), 1 (LCD panel), 2 (VFD panel) or 3 (serial LCD); null for any
// other index.
VisModule* DOTMQ_CDECL GetModule(int32_t index);

// The Config callback of every module: shows what the plug-in is and where its settings
// are documented, and waits until the user closes the box. Touches no shared state.
void DOTMQ_CDECL ShowConfiguration(VisModule* module);

}  // namespace dotmq

// The library's only export: the header record, never null, always the same.
extern "C" dotmq::VisHeader* DOTMQ_CDECL winampVisGetHeader();
