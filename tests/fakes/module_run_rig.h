// What a display run reaches of the system besides its device, faked and installed for the
// rig's lifetime: the settings file, the library's file name beside it (so the plug-in reads
// that file), a virtual clock, a scripted player and recorded message boxes. A test adds its
// device (an emulated port or serial line, the window service) after the rig, so the device
// goes first and the clock it runs on outlives it.
#pragma once

#include <string>

#include "emu/virtual_clock.h"
#include "plugin/platform/clock.h"
#include "plugin/platform/message_box.h"
#include "plugin/platform/module_file.h"
#include "plugin/platform/player_link.h"
#include "plugin/platform/service.h"
#include "tests/fakes/fakes.h"

namespace dotmq::fakes {

struct ModuleRunRig {
    explicit ModuleRunRig(const std::string& contents = "") : settings(contents) {}
    ModuleRunRig(const ModuleRunRig&) = delete;
    ModuleRunRig& operator=(const ModuleRunRig&) = delete;

    TempSettingsFile settings;
    InjectedModuleFile moduleFile{settings.Folder() + "/vis_Dotmq.dll"};
    emu::VirtualClock clock;
    ScriptedPlayer player;  // version 0x2090, nothing else answered
    RecordedMessageBoxes boxes;
    platform::ScopedService<platform::ModuleFile> useModuleFile{moduleFile};
    platform::ScopedService<platform::Clock> useClock{clock};
    platform::ScopedService<platform::PlayerLink> usePlayer{player};
    platform::ScopedService<platform::MessageBoxes> useBoxes{boxes};
};

}  // namespace dotmq::fakes
