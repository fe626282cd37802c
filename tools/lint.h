// `dotmq lint`: reads a settings file the way the plug-in reads it (the plug-in's own readers,
// over a settings service that records every read) and reports, one line each with the file's
// line number, the section and the key, what will not do what its author most likely meant.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "plugin/layout/icons.h"
#include "plugin/layout/layout.h"
#include "plugin/platform/profile_reader.h"
#include "plugin/shell/settings.h"
#include "plugin/vis/visualization.h"
#include "tools/lint/lint_names.h"
#include "tools/lint/plugin_reading.h"
#include "tools/lint_display.h"
#include "tools/recording_settings.h"

namespace dotmq::tools {

// What in the file at `path` the reads do not take as written, and what the plug-in's set-up
// does otherwise than the file says, in the order of the file; `reading` is the one
// ReadAsThePluginDoes made of that file, whose lines are weighed.
std::vector<Finding> Lint(const std::string& path, const PluginReading& reading,
                          const DeviceShape& shape);

// `dotmq lint FILE`: the findings for the device of `module` as "FILE:LINE: [Section] Key:
// message" on `out`, or one line saying the file is clean; kExitClean without findings,
// kExitFindings with some, kExitError (one line on standard error) when the file is no regular
// file that can be read or the module is not known. With `listKeys`, one "Section<TAB>Key" line
// per key read instead, first reads first.
int RunLint(const std::string& path, bool listKeys, const std::string& module, std::FILE* out);

}  // namespace dotmq::tools
