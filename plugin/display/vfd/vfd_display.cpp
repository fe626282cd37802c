#include "plugin/display/vfd/vfd_display.h"

#include "plugin/platform/port_io.h"

namespace dotmq {

namespace {

constexpr int32_t kCellWidth = 5;
constexpr int32_t kCellHeight = 7;

// The codes that translation changes (all others are sent as they are): custom characters to
// the module's user-definable codes, and a few PC characters to the module's own codes.
struct Translation {
    uint8_t code;
    uint8_t sent;
};
constexpr Translation kTranslations[] = {
    {0, 0xFC},     // custom character 0: the module's first user-definable code
    {1, 0xFD},     // custom character 1
    {2, 0xFE},     // custom character 2
    {0x5C, 0x2F},  // backslash: sent as the slash
    {0xDB, 0x7F},  // full block of the PC character set: the module's 0x7F
    {0xFE, 0x9F},  // small square of the PC character set: the module's 0x9F
};
// Codes 3 to 31 are module commands, never characters: translated, they become spaces.
constexpr uint8_t kFirstCommandCode = 3;
constexpr uint8_t kLastCommandCode = 31;
constexpr uint8_t kSpace = 0x20;

bool IsCommandCode(uint8_t code) {
    return code >= kFirstCommandCode && code <= kLastCommandCode;
}

}  // namespace

VfdDisplay::VfdDisplay() {
    // Which character set the module's ROM has beyond ASCII is not known here: text keeps to
    // ASCII.
    asciiOnly_ = true;
    characterSet_ = CharacterSet::Ascii;
    cellWidth_ = kCellWidth;
    cellHeight_ = kCellHeight;
    customCharCount_ = VfdLink::kUserCharCount;
    for (int code = kFirstCommandCode; code <= kLastCommandCode; ++code) {
        translation_[code] = kSpace;
    }
    for (const Translation& entry : kTranslations) {
        translation_[entry.code] = entry.sent;
    }
}

VfdDisplay::~VfdDisplay() {
    parallelPort_.Restore();
}

void VfdDisplay::DeviceDefineChar(int32_t index, const uint8_t* rows) {
    link_.LoadGlyph(index, rows);
    CheckConfirmed();
}

bool VfdDisplay::DeviceTakes(uint8_t code) const {
    return !IsCommandCode(code);
}

void VfdDisplay::DeviceWriteChar(uint8_t code) {
    link_.WriteChar(code);
    CheckConfirmed();
}

void VfdDisplay::DeviceClear() {
    link_.ClearPanel();
    CheckConfirmed();
}

void VfdDisplay::DeviceSetCursor(int32_t column, int32_t line) {
    link_.Goto(column, line);
    CheckConfirmed();
}

void VfdDisplay::CheckConfirmed() {
    if (link_.TakeUnanswered()) {
        DoubtSent();
    }
}

bool VfdDisplay::DeviceRunsOn(int32_t column, int32_t line) const {
    return column != 0 || (columns_ == VfdLink::kColumnsPerLine && line != 0);
}

Result VfdDisplay::OpenPort(uint16_t port) {
    platform::OpenPortIo(port);
    parallelPort_.ProbeForVfd(port);
    link_.SetPorts(port);
    link_.Initialize();
    link_.TakeUnanswered();
    ForgetShown();
    return S_OK;
}

Result VfdDisplay::Open(const VfdSettings& settings) {
    return OpenPort(static_cast<uint16_t>(settings.port));
}

}  // namespace dotmq
