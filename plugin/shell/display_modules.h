// The display modules' Init: one body for every module, parameterised by the module's opener.
//
// Every module's Init computes the settings path from the record's module instance, lets the
// module's opener read the module's own section and open its device, makes that device (or
// none, for a module without one) the current display and returns what StartDisplayRun returns
// (0: the run has started, 1: not). So a module never drives another module's device.
// Nothing the opener did is undone when the run does not start: the port stays open.
//
// Threads: the host's thread that calls Init, before any worker thread runs.
#pragma once

#include <cstdint>

#include "plugin/display/char_display.h"
#include "plugin/platform/handles.h"
#include "plugin/shell/display_run.h"
#include "plugin/shell/vis_module.h"

namespace dotmq {

constexpr const char* kWindowClass = "DotmqWindow";  // the simulation window's window class

// Reads the module's settings from the file at `settingsPath` and opens its device (for the
// library's module `instance`) whatever the device answers; returns the device to make current,
// or null for a module without one.
using OpenDevice = CharDisplay* (*)(const char* settingsPath, platform::ModuleHandle instance);

// Section "LCD": opens the process-wide LcdDisplay on its port with its delays and, when
// "ShowInit" is set, shows what the probe found (no owner window, caption
// "LCD Initilize Result").
CharDisplay* OpenLcdPanel(const char* settingsPath, platform::ModuleHandle instance);
// Section "VFD": opens the process-wide VfdDisplay on its port.
CharDisplay* OpenVfdPanel(const char* settingsPath, platform::ModuleHandle instance);
// Section "Serial": opens the process-wide SerialDisplay on its port and, when "ShowInit" is
// set, says which port it opened or why it could not (no owner window, caption
// "Serial LCD Initialize Result"). The run starts either way.
CharDisplay* OpenSerialPanel(const char* settingsPath, platform::ModuleHandle instance);
// Section "Window": opens the process-wide WindowDisplay, its window of class "DotmqWindow"
// made on the process-wide UiThread for `instance`.
CharDisplay* OpenWindowPanel(const char* settingsPath, platform::ModuleHandle instance);
// What the window module's Quit does after the run's end: the window is destroyed on the UI
// thread, then the class is unregistered and the UI thread ended. Also the end of a run whose
// player went away without a Quit, from the worker thread, once it has stopped drawing.
void CloseWindowPanel();

// `close` is what the module's Quit does after the run's end (null: nothing), which the run
// also does when it ends without a Quit.
int32_t RunModuleInit(VisModule* module, OpenDevice open, CloseDevice close);

// The Init entered in a module's record.
template <OpenDevice open, CloseDevice close = nullptr>
int32_t DOTMQ_CDECL InitModule(VisModule* module) {
    return RunModuleInit(module, open, close);
}

// The window module's Quit: the run ends, then CloseWindowPanel; last, EndHostVisThread.
void DOTMQ_CDECL QuitWindowModule(VisModule* module);

}  // namespace dotmq
