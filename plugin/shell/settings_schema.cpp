/*
 * Reads single settings as their schema rows describe them, so that defaults, limits and spellings
 * live in the table and not in the callers. ReadNumber picks the way of reading by the row's kind;
 * integers then pass through Fitted, which asks Takes whether the number is allowed and otherwise
 * applies the row's rule for outside values. Text rows go through ReadText instead.
 */
#include "plugin/shell/settings_schema.h"

#include <cstring>

#include "plugin/platform/service.h"
#include "plugin/platform/settings.h"
#include "plugin/shell/settings_path.h"

namespace dotmq::settings {

namespace {

// The largest buffer a Choice row reads into.
constexpr uint32_t kLongestChoiceSize = 32;

int32_t ReadChoice(const Key& key, const char* path) {
    // Zeroed so that the comparison below has a terminated string even if nothing is written to
    // it.
    char name[kLongestChoiceSize] = {};
    const uint32_t size = key.size < sizeof name ? key.size : sizeof name;
    platform::Service<platform::Settings>().ReadText(key.section, key.name,
                                                     key.choices[key.fallback], name, size, path);
    // The list of choices ends with a null pointer, and the position of the match is the setting's
    // value. The fallback is such a position too.
    for (int32_t index = 0; key.choices[index] != nullptr; ++index) {
        if (SameName(name, key.choices[index])) {
            return index;
        }
    }
    return key.fallback;
}

}  // namespace

bool SameName(const char* a, const char* b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (lower(*a) != lower(*b)) {
            return false;
        }
    }
    // True only if both names ended together: "Port" against "Ports" stops with a terminator
    // facing an 's' and differs.
    return *a == *b;
}

const Key* FindKey(const char* section, const char* name) {
    for (const Key* key : kSchema) {
        if (SameName(section, key->section) && SameName(name, key->name)) {
            return key;
        }
    }
    return nullptr;
}

bool Takes(const Key& key, int32_t value) {
    // A list of values takes precedence: least and most are then not looked at.
    if (key.values != nullptr) {
        for (size_t index = 0; index < key.valueCount; ++index) {
            if (key.values[index] == value) {
                return true;
            }
        }
        return false;
    }
    return value >= key.least && value <= key.most;
}

int32_t Fitted(const Key& key, int32_t read) {
    if (Takes(key, read)) {
        return read;
    }
    switch (key.outside) {
        case Outside::Kept:
        case Outside::LowBits:
            return read;
        case Outside::Clamped:
            // Takes has already refused the number, so one that is not below least lies above
            // most: with bounds 0 to 10000, -5 gives 0 and 12000 gives 10000.
            return read < key.least ? key.least : key.most;
        case Outside::Fallback:
            return key.fallback;
    }
    return read;
}

int32_t ReadNumber(const Key& key, const char* path) {
    switch (key.kind) {
        case Kind::Integer:
            return Fitted(key, platform::Service<platform::Settings>().ReadInt(
                                   key.section, key.name, key.fallback, path));
        // Hexadecimal numbers skip Fitted, so a row's bounds have no effect on them here.
        case Kind::Hexadecimal:
            return ReadHexSetting(key.section, key.name, key.fallback, path);
        case Kind::Choice:
            return ReadChoice(key, path);
        case Kind::Text:
            break;
    }
    return key.fallback;
}

uint32_t ReadText(const Key& key, char* out, uint32_t size, const char* path) {
    return platform::Service<platform::Settings>().ReadText(
        key.section, key.name, *key.fallbackText, out, size < key.size ? size : key.size, path);
}

}  // namespace dotmq::settings
