// The Matrix Orbital command set, as the serial LCD modules, the serial backpacks and the
// microcontroller sketches that speak it take it on their serial line (8N1).
//
// Every byte on the line is text for the cell at the write position (which then moves one cell
// right), except the command prefix: it and the bytes after it are one command. Positions are
// 1-based; the write position of a line end is left alone by the device once line wrap is off,
// so the display always addresses a new run of cells before writing it.
//
//   | Bytes                    | Command                                                    |
//   |--------------------------|------------------------------------------------------------|
//   | 0xFE 0x58                | clear the screen; write position to column 1, row 1        |
//   | 0xFE 0x47 column row     | write position to column, row (both from 1)                 |
//   | 0xFE 0x4E code r0..r7    | custom character code 0-7: 8 rows top first, 5 low bits,   |
//   |                          | bit value 16 the leftmost dot; cells showing it change     |
//   | 0xFE 0x42 minutes        | backlight on, for `minutes` (0: for good)                   |
//   | 0xFE 0x46                | backlight off                                              |
//   | 0xFE 0x50 level          | contrast 0-255                                             |
//   | 0xFE 0x44                | auto line wrap off: a line end does not run into the next  |
//   | 0xFE 0x52                | auto scroll off: the last line end does not scroll up       |
//   | 0xFE 0x54                | blinking block cursor off                                  |
//   | 0xFE 0x4B                | underline cursor off                                       |
//   | 0x00 to 0x07             | shows custom character 0 to 7                              |
//   | any other byte but 0xFE  | shows that character of the module's set (the HD44780's)   |
#pragma once

#include <cstdint>

namespace dotmq::mo {

constexpr uint8_t kCommand = 0xFE;             // starts a command; never sent as text
constexpr uint8_t kClear = 0x58;               // clear screen, home
constexpr uint8_t kGoto = 0x47;                // + column, row (1-based)
constexpr uint8_t kDefineChar = 0x4E;          // + code 0-7, 8 rows
constexpr uint8_t kBacklightOn = 0x42;         // + minutes
constexpr uint8_t kBacklightOff = 0x46;        //
constexpr uint8_t kContrast = 0x50;            // + level
constexpr uint8_t kWrapOff = 0x44;             // auto line wrap off
constexpr uint8_t kScrollOff = 0x52;           // auto scroll off
constexpr uint8_t kBlockCursorOff = 0x54;      // blinking block cursor off
constexpr uint8_t kUnderlineCursorOff = 0x4B;  // underline cursor off

constexpr uint8_t kBacklightForGood = 0;              // minutes byte of kBacklightOn: no time-out
constexpr int32_t kCustomChars = 8;                   // codes 0 to 7
constexpr int32_t kGlyphRows = 8;                     // rows of a 5 x 8 cell
constexpr int32_t kGotoBytes = 4;                     // prefix, command, column, row
constexpr int32_t kDefineCharBytes = 3 + kGlyphRows;  // prefix, command, code, rows
constexpr int32_t kClearBytes = 2;
// What a clear costs the receiver beyond its bytes: an HD44780 takes 1.52 ms for it, and the
// boards' display libraries wait 2 ms after sending it.
constexpr uint64_t kClearMicros = 2000;

}  // namespace dotmq::mo
