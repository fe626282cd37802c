// `dotmq lint`: reads a settings file the way the plug-in reads it (the plug-in's own readers,
// over a settings service that records every read) and reports, one line each with the file's
// line number, the section and the key, what will not do what its author most likely meant.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "lint_display.h"
#include "recording_settings.h"

namespace dotmq::tools {

struct Finding {
    int32_t line = 0;  // in the file, from 1
    std::string section;
    std::string key;
    std::string message;
};

// Runs the plug-in's readers over the file at `path`: every read in order.
std::vector<SettingsRead> ReadAsThePluginDoes(const std::string& path);

// What in the file at `path` the reads do not take as written, and what the plug-in's set-up
// on a device of `shape` does otherwise than the file says, in the order of the file.
std::vector<Finding> Lint(const std::string& path, const std::vector<SettingsRead>& reads,
                          const DeviceShape& shape);

// Levenshtein distance, ignoring letter case.
int32_t EditDistance(const std::string& a, const std::string& b);

// `dotmq lint FILE`: the findings for the device of `module` as "FILE:LINE: [Section] Key:
// message" on `out`; kExitClean without findings, kExitFindings with some, kExitError when the
// file cannot be read or the module is not known. With `listKeys`, one "Section<TAB>Key" line
// per key read instead, first reads first.
int RunLint(const std::string& path, bool listKeys, const std::string& module, std::FILE* out);

}  // namespace dotmq::tools
