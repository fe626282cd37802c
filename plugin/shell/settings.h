// The sections "Panel", "Window", "LCD", "VFD", "Serial" and "Vis" of vis_Dotmq.ini, read
// through the rows of settings_schema.h (each key's default, bounds and choices) afresh from
// the file at `path` at each call (so an edit takes effect at the next Init, or for ClearOnQuit
// at the next Quit). Missing keys give the defaults; int keys that are not numbers read 0, hex
// keys the default.
#pragma once

#include <cstdint>

#include "plugin/display/character_set.h"
#include "plugin/display/lcd/lcd_settings.h"
#include "plugin/display/serial/serial_settings.h"
#include "plugin/display/vfd/vfd_settings.h"
#include "plugin/display/window/window_settings.h"
#include "plugin/platform/settings.h"
#include "plugin/player/calendar_format.h"
#include "plugin/shell/settings_schema.h"
#include "plugin/vis/vis_settings.h"

namespace dotmq {

using platform::NOT_SET;  // default that marks a key or position as not given

// [Panel], read by every Init.
struct PanelSettings {
    int32_t columns = 40;    // "Columns"
    int32_t lines = 4;       // "Lines"
    int32_t tickDelay = 20;  // "TickDelay": ms from the end of one tick to the next
    // "CharacterSet": "A00", "A02", "Raw" or "Latin1", what texts are folded to; any other value
    // is A00.
    CharacterSet characterSet = CharacterSet::A00;
    // "RefreshSeconds": seconds between two rewrites of the whole panel; 0 (and below): never.
    int32_t refreshSeconds = 0;
    // "TimeFormat" and "DateFormat": the Clock and Date fields; missing or empty, the defaults.
    player::CalendarFormats calendar;
};
PanelSettings ReadPanelSettings(const char* path);

// [Panel] "ClearOnQuit" (default 1), read by every Quit: whether Quit blanks the display.
bool ReadClearOnQuit(const char* path);

// [Window], read by the window module's Init.
WindowSettings ReadWindowSettings(const char* path);

// [LCD], read by the LCD module's Init.
LcdSettings ReadLcdSettings(const char* path);

// [VFD], read by the VFD module's Init.
VfdSettings ReadVfdSettings(const char* path);

// [Serial], read by the serial module's Init. "Port" defaults to the platform's first port;
// "Baud" outside kSerialBauds reads as kDefaultBaud; "Contrast" absent or outside 0 to 255 is
// kNoContrast, not sent; "BytesPerSecond" below 0 is 0, the board's pace; "OpenDelay" is held
// to 0 to 10000.
SerialSettings ReadSerialSettings(const char* path);

// [Vis], read by every Init: the keys of vis::VisSettings.
using VisSettings = vis::VisSettings;
VisSettings ReadVisSettings(const char* path);

}  // namespace dotmq
