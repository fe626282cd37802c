// The settings of section "Serial" as the serial LCD display opens with them; the shell reads
// them from the settings file at each Init of the serial module.
#pragma once

#include <cstdint>

namespace dotmq {

constexpr int32_t kSerialPortNameSize = 260;  // a device path fits, as a file name does
constexpr int32_t kDefaultBaud = 19200;
// The rates the modules are set to; "Baud" takes one of these or falls back to kDefaultBaud.
constexpr int32_t kSerialBauds[] = {9600, 19200, 38400, 57600, 115200};
constexpr int32_t kNoContrast = -1;  // "Contrast" absent: the module keeps its own
constexpr int32_t kLeastContrast = 0;
constexpr int32_t kMostContrast = 255;

struct SerialSettings {
    char port[kSerialPortNameSize] = {};  // "Port": the COM port, or a device path natively
    int32_t baud = kDefaultBaud;          // "Baud"
    bool backlight = true;                // "Backlight": 1 on, 0 off
    int32_t contrast = kNoContrast;       // "Contrast": 0 to 255, sent at each open
    bool showInit = false;                // "ShowInit": report the open in a message box
};

// True when `baud` is one of kSerialBauds.
bool IsSerialBaud(int32_t baud);

}  // namespace dotmq
