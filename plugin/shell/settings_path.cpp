#include "shell/settings_path.h"

#include <cstdio>
#include <cstring>

#include "platform/module_file.h"
#include "platform/service.h"
#include "platform/settings.h"

namespace dotmq {

namespace {

constexpr const char* kSettingsFileName = "vis_Dotmq.ini";
constexpr uint32_t kModuleNameLimit = 259;  // characters asked for the library's file name
constexpr uint32_t kHexValueSize = 10;      // buffer for a hexadecimal value: 9 characters

char settingsPath[kSettingsPathSize] = "";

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
    unsigned parsed = 0;
    if (length > 0 && std::sscanf(value, "%x", &parsed) == 1) {
        return static_cast<int32_t>(parsed);
    }
    return fallback;
}

}  // namespace dotmq
