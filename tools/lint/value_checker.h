// What the plug-in's reader makes of a key's value otherwise than it is written, worked out from
// the key's row of the settings schema: a number with more after it, a number past 32 bits, a
// value outside the row's range or choices, a hexadecimal value that is not read whole.
//
// Pure functions; any thread.
#pragma once

#include <string>

#include "plugin/shell/settings_schema.h"

namespace dotmq::tools {

// The finding about `written`, the key's value in the file (blanks and one pair of quotes
// removed, not empty), for the key of `row`: what the reader takes and what the plug-in does
// with it. Empty when the reader takes the value as written.
std::string ValueFinding(const settings::Key& row, const std::string& written);

}  // namespace dotmq::tools
