// Where the settings file is, and the reading of hexadecimal settings. The settings path is
// process-wide: empty at load, rewritten by every module's Init on the host's thread, read by
// whoever reads settings during the run.
#pragma once

#include <cstdint>

#include "plugin/platform/handles.h"

namespace dotmq {

constexpr uint32_t kSettingsPathSize = 260;  // bytes of the settings path, terminator included

// The full path of vis_Dotmq.ini beside the plug-in library.
const char* SettingsPath();

// Sets the settings path to the folder of `module`'s file (up to its last backslash, or slash
// in the native build) plus "vis_Dotmq.ini"; a file name without one gives "vis_Dotmq.ini". A
// folder too long for the path is cut so that the whole fits in kSettingsPathSize bytes.
void ComputeSettingsPath(platform::ModuleHandle module);

// The value of a hexadecimal key, at most 9 characters of it: blanks, an optional sign (a minus
// negates modulo 2^32), an optional 0x, digits up to the first other character; a number past
// 32 bits reads 0xFFFFFFFF. A missing, empty or unreadable value (no digit) gives `fallback`.
int32_t ReadHexSetting(const char* section, const char* key, int32_t fallback, const char* path);

// Characters of a hexadecimal value that ReadHexSetting takes; the rest is cut off.
constexpr uint32_t kHexCharacters = 9;

// What ReadHexSetting makes of a value of at most kHexCharacters: true with the number in
// *value, false when it holds no digit (the reader then gives its fallback).
bool ParseHexValue(const char* text, int32_t* value);

}  // namespace dotmq
