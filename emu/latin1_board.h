// A serial board whose firmware reads every byte above 0x7F as a Latin-1 character and puts it
// on its HD44780 itself, as the widespread do-it-yourself sketches of the Matrix Orbital
// command set do: the A00 ROM code such a board shows for each byte it is sent, so that a
// preview or a chart shows what that board would. [Panel] CharacterSet=Latin1 is for these.
#pragma once

#include <cstdint>

namespace dotmq::emu {

// Bytes below 0x80 reach the ROM as they are; a Latin-1 character goes to the ROM's look-alike
// of it (the plug-in's own A00 folding: ä to the ROM's ä, é to e); the C1 bytes 0x80 to 0x9F,
// no characters, show blank.
uint8_t Latin1BoardRomCode(uint8_t byte);

}  // namespace dotmq::emu
