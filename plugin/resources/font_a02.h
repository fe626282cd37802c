// The character generator of the simulated panel with the European ROM (HD44780U, ROM code
// A02, 5 x 8 dots, as far as the plug-in sends it), made by the build from hd44780_a02.txt: the
// same glyphs that bitmap resource 202 carries in the DLL. The window draws it when the
// settings name the A02 character set.
//
// Read-only data, any thread.
#pragma once

#include "plugin/resources/font_a00.h"

namespace dotmq::resources {

constexpr int kFontA02ResourceId = 202;  // the bitmap resource of the A02 font strip

// As kFontRows and kFontResource, for A02.
extern const uint8_t kFontRowsA02[kFontCodes][kFontRowsPerGlyph];
extern const uint8_t kFontResourceA02[kFontResourceSize];

}  // namespace dotmq::resources
