#include "tools/lint/lint_names.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "plugin/layout/layout_keys.h"
#include "plugin/text/utf8.h"

namespace dotmq::tools {

std::string Number(int64_t value) {
    return std::to_string(value);
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t index = 0; index < a.size(); ++index) {
        if (std::tolower(static_cast<unsigned char>(a[index])) !=
            std::tolower(static_cast<unsigned char>(b[index]))) {
            return false;
        }
    }
    return true;
}

// A key's name, lower case, with each run of digits as '#' (and "%d" as '#', for the formats
// the layout reads with), and the numbers of those runs.
std::string Shape(const std::string& key, std::vector<int64_t>* numbers) {
    std::string shape;
    for (size_t index = 0; index < key.size();) {
        if (std::isdigit(static_cast<unsigned char>(key[index]))) {
            int64_t number = 0;
            while (index < key.size() && std::isdigit(static_cast<unsigned char>(key[index]))) {
                number = number * 10 + (key[index] - '0');
                number = number > INT32_MAX ? INT32_MAX : number;
                ++index;
            }
            if (numbers != nullptr) {
                numbers->push_back(number);
            }
            shape += '#';
        } else if (key.compare(index, 2, "%d") == 0) {
            shape += '#';
            index += 2;
        } else {
            shape += static_cast<char>(std::tolower(static_cast<unsigned char>(key[index])));
            ++index;
        }
    }
    return shape;
}

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\v\f\x1a";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string Lower(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lower;
}

// Two names as one key of a map, matched without regard to letter case.
std::string Slot(const std::string& section, const std::string& key) {
    return Lower(section) + '\n' + Lower(key);
}

// The candidate nearest to `name`, when it is near enough to be a slip of the pen.
std::string Nearest(const std::string& name, const std::vector<std::string>& candidates) {
    const int32_t allowed = static_cast<int32_t>(name.size()) / 3 + 1;
    std::string best;
    int32_t bestDistance = allowed + 1;
    for (const std::string& candidate : candidates) {
        // The distance is at least the difference in length: no need to work it out.
        const int64_t apart =
            static_cast<int64_t>(name.size()) - static_cast<int64_t>(candidate.size());
        if (apart > allowed || -apart > allowed) {
            continue;
        }
        const int32_t distance = EditDistance(name, candidate);
        // Of two as near, the one reached by leaving letters out or putting them in rather
        // than by changing them: "StoppedItems" is "StopItems" before "StopTextItems".
        if (distance < bestDistance || (distance == bestDistance && !best.empty() &&
                                        EditCost(name, candidate, 2) < EditCost(name, best, 2))) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::string KeyOf(const char* format, int64_t n) {
    char name[48];
    std::snprintf(name, sizeof name, format, static_cast<int>(n));
    return name;
}

// "PlayItems", "StopItems" or "PauseItems".
bool IsItemsSection(const std::string& section) {
    for (const layout::keys::ScreenSections& screen : layout::keys::kScreenSections) {
        if (SameName(section, screen.items)) {
            return true;
        }
    }
    return false;
}

// Whether `section` is a screen's field-item section ([PlayItems] and its like) or label
// section ([PlayStaticItems] and its like).
bool IsEntrySection(const std::string& section, bool labels) {
    for (const layout::keys::ScreenSections& screen : layout::keys::kScreenSections) {
        if (SameName(section, labels ? screen.staticItems : screen.items)) {
            return true;
        }
    }
    return false;
}

// The value the plug-in read for `key` of `section`, when the file gives it.
const SettingsRead* FoundRead(const std::vector<SettingsRead>& reads, const char* section,
                              const std::string& key) {
    for (const SettingsRead& read : reads) {
        if (read.found && SameName(read.section, section) && SameName(read.key, key)) {
            return &read;
        }
    }
    return nullptr;
}

// Characters of a text as the panel counts them.
int64_t CharacterCount(const std::string& text) {
    return static_cast<int64_t>(text::CharCount(text.c_str()));
}

int32_t EditDistance(const std::string& a, const std::string& b) {
    return EditCost(a, b, 1);
}

int32_t EditCost(const std::string& a, const std::string& b, int32_t substitution) {
    // Two rows of the table; names are short, so they mostly fit on the stack.
    constexpr size_t kShort = 64;
    int32_t shortRows[2][kShort + 1];
    std::vector<int32_t> longRows;
    int32_t* previous = shortRows[0];
    int32_t* current = shortRows[1];
    if (b.size() > kShort) {
        longRows.resize(2 * (b.size() + 1));
        previous = longRows.data();
        current = previous + b.size() + 1;
    }
    for (size_t j = 0; j <= b.size(); ++j) {
        previous[j] = static_cast<int32_t>(j);
    }
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int32_t>(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const bool same = lower(a[i - 1]) == lower(b[j - 1]);
            const int32_t replace = previous[j - 1] + (same ? 0 : substitution);
            const int32_t remove = previous[j] + 1;
            const int32_t insert = current[j - 1] + 1;
            current[j] = std::min(replace, std::min(remove, insert));
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

}  // namespace dotmq::tools
