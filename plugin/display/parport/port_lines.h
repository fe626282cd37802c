// The HD44780 panel's lines on the parallel port's control register, and the control values
// that the writers and the busy-flag tests put there.
//
//   control bit   pin (port name)            panel signal   bit value
//   0             1  (Strobe, inverted)      E1             0 = E1 high, 1 = E1 low
//   1             14 (Auto Feed, inverted)   R/W            0 = read (pin high), 1 = write
//   2             16 (Initialize)            RS             0 = instruction, 1 = data
//   3             17 (Select In, inverted)   E2             0 = E2 high, 1 = E2 low
//   5             -                          data lines     1 = the port reads D0-D7
//
// A controller latches a byte on the falling edge of its E.
#pragma once

#include <cstdint>

namespace dotmq::lcd_lines {

//                                  lines   E1    E2    R/W    RS
constexpr uint8_t kCommand2On = 0x03;   // out     low   high  write  instruction
constexpr uint8_t kData2On = 0x07;      // out     low   high  write  data
constexpr uint8_t kCommandIdle = 0x09;  // out     low   low   read   instruction
constexpr uint8_t kCommandOn = 0x0A;    // out     high  low   write  instruction
constexpr uint8_t kCommandOff = 0x0B;   // out     low   low   write  instruction
constexpr uint8_t kDataIdle = 0x0D;     // out     low   low   read   data
constexpr uint8_t kDataOn = 0x0E;       // out     high  low   write  data
constexpr uint8_t kDataOff = 0x0F;      // out     low   low   write  data
constexpr uint8_t kPoll2 = 0x21;        // in      low   high  read   instruction (busy flag)
constexpr uint8_t kPoll1 = 0x28;        // in      high  low   read   instruction (busy flag)

// Read with R/W high and RS low, D7 is the controller's busy flag: 1 while it is still
// executing the last instruction or data byte and takes no new one.
constexpr uint8_t kBusyFlag = 0x80;

// The four control values of one kind of byte: enable raised (on), enable dropped so the byte
// latches (off), the lines at rest afterwards (idle), and the busy-flag read of the controller
// that takes the byte (poll).
struct ByteLines {
    uint8_t on;
    uint8_t off;
    uint8_t idle;
    uint8_t poll;
};

constexpr ByteLines kCommand1{kCommandOn, kCommandOff, kCommandIdle, kPoll1};
constexpr ByteLines kData1{kDataOn, kDataOff, kDataIdle, kPoll1};
constexpr ByteLines kCommand2{kCommand2On, kCommandOff, kCommandIdle, kPoll2};
constexpr ByteLines kData2{kData2On, kDataOff, kDataIdle, kPoll2};

}  // namespace dotmq::lcd_lines
