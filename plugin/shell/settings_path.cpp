#include "plugin/shell/settings_path.h"

#include <cstdio>
#include <cstring>

#include "plugin/platform/module_file.h"
#include "plugin/platform/service.h"
#include "plugin/platform/settings.h"

namespace dotmq {

namespace {

constexpr const char* kSettingsFileName = "vis_Dotmq.ini";
constexpr uint32_t kModuleNameLimit = 259;  // characters asked for the library's file name
constexpr uint32_t kHexValueSize = kHexCharacters + 1;  // buffer for a hexadecimal value

char settingsPath[kSettingsPathSize] = "";

constexpr uint32_t kLargestHex = 0xFFFFFFFFu;  // a longer number is held here

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value of a hexadecimal digit, or -1.
int32_t HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads a hexadecimal number the way the C runtime's "%x" does, with every case defined: blanks
// first, an optional sign, an optional 0x or 0X, then digits up to the first other character.
// A "0x" with no digit behind it is the number 0. A number past 32 bits is held at 0xFFFFFFFF
// and a minus sign negates modulo 2^32, as the DLL's runtime reads them (so -1 is 0xFFFFFFFF).
// False when there is no digit at all.
bool ParseHex(const char* text, uint32_t* value) {
    const char* p = text;
    while (IsBlank(*p)) {
        ++p;
    }
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    bool digits = false;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        digits = true;
        p += 2;
    }
    uint32_t magnitude = 0;
    for (int32_t digit = HexDigit(*p); digit >= 0; digit = HexDigit(*++p)) {
        digits = true;
        const uint32_t next = magnitude * 16u + static_cast<uint32_t>(digit);
        magnitude = magnitude > (kLargestHex >> 4) ? kLargestHex : next;
    }
    if (!digits) {
        return false;
    }
    *value = negative ? 0u - magnitude : magnitude;
    return true;
}

}  // namespace

const char* SettingsPath() {
    return settingsPath;
}

void ComputeSettingsPath(platform::ModuleHandle module) {
    char name[kSettingsPathSize];
    platform::Service<platform::ModuleFile>().GetFileName(module, name, kModuleNameLimit);
    // Windows names folders with backslashes; the native build's module names use slashes.
    const char* backslash = std::strrchr(name, '\\');
    const char* slash = std::strrchr(name, '/');
    const char* separator =
        slash != nullptr && (backslash == nullptr || slash > backslash) ? slash : backslash;
    size_t folderLength = separator != nullptr ? static_cast<size_t>(separator - name) + 1 : 0;
    const size_t fileLength = std::strlen(kSettingsFileName);
    if (folderLength + fileLength >= kSettingsPathSize) {
        folderLength = kSettingsPathSize - 1 - fileLength;
    }
    std::memcpy(settingsPath, name, folderLength);
    std::memcpy(settingsPath + folderLength, kSettingsFileName, fileLength + 1);
}

int32_t ReadHexSetting(const char* section, const char* key, int32_t fallback, const char* path) {
    char formatted[kHexValueSize];
    std::snprintf(formatted, sizeof formatted, "%x", static_cast<unsigned>(fallback));
    char value[kHexValueSize];
    const uint32_t length = platform::Service<platform::Settings>().ReadText(
        section, key, formatted, value, sizeof value, path);
    int32_t parsed = 0;
    return length > 0 && ParseHexValue(value, &parsed) ? parsed : fallback;
}

bool ParseHexValue(const char* text, int32_t* value) {
    uint32_t parsed = 0;
    if (!ParseHex(text, &parsed)) {
        return false;
    }
    *value = static_cast<int32_t>(parsed);
    return true;
}

}  // namespace dotmq
