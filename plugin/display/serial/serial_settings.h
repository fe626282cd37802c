// The settings of section "Serial" as the serial LCD display opens with them; the shell reads
// them from the settings file at each Init of the serial module.
#pragma once

#include <cstdint>

namespace dotmq {

constexpr int32_t kSerialPortNameSize = 260;  // a device path fits, as a file name does
constexpr int32_t kDefaultBaud = 19200;
// The rates the modules are set to; "Baud" takes one of these or falls back to kDefaultBaud.
constexpr int32_t kSerialBauds[] = {1200, 2400, 4800, 9600, 19200, 28800, 38400, 57600, 115200};
// What a small 8-bit board takes when it drives an HD44780 in 4-bit mode: its display library
// spends about 330 us on a character (two nibbles, each with its enable pulse and the wait
// after it), so 3000 characters a second, whatever the line carries.
constexpr int32_t kBoardBytesPerSecond = 3000;
constexpr int32_t kPaceOfTheBoard = 0;  // "BytesPerSecond" absent: kBoardBytesPerSecond
constexpr int32_t kMostOpenDelayMs = 10000;
constexpr int32_t kNoContrast = -1;  // "Contrast" absent: the module keeps its own
constexpr int32_t kLeastContrast = 0;
constexpr int32_t kMostContrast = 255;

struct SerialSettings {
    char port[kSerialPortNameSize] = {};  // "Port": the COM port, or a device path natively
    int32_t baud = kDefaultBaud;          // "Baud"
    bool backlight = true;                // "Backlight": 1 on, 0 off
    int32_t contrast = kNoContrast;       // "Contrast": 0 to 255, sent at each open
    // "BytesPerSecond": what the slowest receiver on the line takes (a board's program, a
    // module's firmware); the line is never driven faster than it or than the baud rate.
    int32_t bytesPerSecond = kPaceOfTheBoard;
    // "OpenDelay": ms after each open before the first byte, for boards that restart when the
    // port opens; 0 to kMostOpenDelayMs.
    int32_t openDelayMs = 0;
    bool showInit = false;  // "ShowInit": report the open in a message box
};

// True when `baud` is one of kSerialBauds.
bool IsSerialBaud(int32_t baud);

}  // namespace dotmq
