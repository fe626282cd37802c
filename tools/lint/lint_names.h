// Names and keys as lint weighs them: matched without regard to case, with their numbers taken
// out, their nearest known name, and the reads the plug-in made of them.
//
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/recording_settings.h"

namespace dotmq::tools {

std::string Number(int64_t value);

bool SameName(const std::string& a, const std::string& b);

// A key's name, lower case, with each run of digits as '#' (and "%d" as '#', for the formats
// the layout reads with), and the numbers of those runs.
std::string Shape(const std::string& key, std::vector<int64_t>* numbers);

std::string Trimmed(const std::string& text);

std::string Lower(const std::string& name);

// Two names as one key of a map, matched without regard to letter case.
std::string Slot(const std::string& section, const std::string& key);

// The candidate nearest to `name`, when it is near enough to be a slip of the pen.
std::string Nearest(const std::string& name, const std::vector<std::string>& candidates);

std::string KeyOf(const char* format, int64_t n);

// "PlayItems", "StopItems" or "PauseItems".
bool IsItemsSection(const std::string& section);

// Whether `section` is a screen's field-item section ([PlayItems] and its like) or label
// section ([PlayStaticItems] and its like).
bool IsEntrySection(const std::string& section, bool labels);

// The value the plug-in read for `key` of `section`, when the file gives it.
const SettingsRead* FoundRead(const std::vector<SettingsRead>& reads, const char* section,
                              const std::string& key);

// Characters of a text as the panel counts them.
int64_t CharacterCount(const std::string& text);

// Levenshtein distance, ignoring letter case.
int32_t EditDistance(const std::string& a, const std::string& b);
// The same with a changed letter costing `substitution` (an insertion or a deletion costs 1).
int32_t EditCost(const std::string& a, const std::string& b, int32_t substitution);

}  // namespace dotmq::tools
