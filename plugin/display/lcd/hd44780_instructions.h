// The HD44780 instructions that the controllers send, and the panel's RAM addressing.
#pragma once

#include <cstdint>

namespace dotmq::hd44780 {

// Function set: 8-bit interface, two display lines, 5 x 8 dots (also on one-line panels,
// whose glass is wired as two short lines or as the first line alone).
constexpr uint8_t kFunctionSet8Bit2Lines = 0x38;
// Entry mode set: the address counter increments after each byte, the display does not shift.
constexpr uint8_t kEntryIncrement = 0x06;
// Display on, cursor off, blink off.
constexpr uint8_t kDisplayOn = 0x0C;
// Clear display: DDRAM blank, address counter to 0.
constexpr uint8_t kClearDisplay = 0x01;
// Set CGRAM address: 0x40 + address (6 bits); custom character n starts at 8 x n.
constexpr uint8_t kSetCgramAddress = 0x40;
// Set DDRAM address: 0x80 + address (7 bits).
constexpr uint8_t kSetDdramAddress = 0x80;

// DDRAM address of column 0 of the controller's second display line.
constexpr uint8_t kSecondLine = 0x40;
// CGRAM bytes (dot rows) per custom character, and the number of custom characters.
constexpr int32_t kGlyphRows = 8;
constexpr int32_t kCustomChars = 8;

// The wait between the instructions of the initialisation.
constexpr uint32_t kInitializeWaitMs = 20;

}  // namespace dotmq::hd44780
