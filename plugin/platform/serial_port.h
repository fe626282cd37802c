// Serial ports: a COM port (Windows) or a tty (native), opened at a baud rate with 8 data bits,
// no parity, one stop bit and no flow control, written without waiting for the far end.
//
// Ownership: a handle belongs to whoever opened it until it hands it to Close. Threads: one
// thread at a time uses a handle; Open and Close may come from any thread.
#pragma once

#include <cstdint>

namespace dotmq::platform {

using SerialHandle = void*;

class SerialPorts {
  public:
    // Opens the port called `name` ("COM1", "COM12": any number, as the system names it; a
    // device path natively) at `baud` bits a second. Null when it cannot: then `reason` holds
    // the system's own words for why (no such port, in use, not a serial port), cut to
    // `reasonSize` - 1 characters.
    virtual SerialHandle Open(const char* name, uint32_t baud, char* reason,
                              uint32_t reasonSize) = 0;
    // Hands up to `count` bytes to the port, in order, and returns how many it took (0 when its
    // buffer is full), never waiting more than a few milliseconds; below 0 when the port has
    // failed (a USB adapter pulled out): the handle is then good only for Close.
    virtual int32_t Write(SerialHandle port, const uint8_t* bytes, int32_t count) = 0;
    virtual void Close(SerialHandle port) = 0;

  protected:
    ~SerialPorts() = default;
};

}  // namespace dotmq::platform

namespace dotmq::platform {

// The port a serial panel is looked for on when the settings name none: "COM1" on Windows,
// "/dev/ttyUSB0" (the first USB-serial adapter) natively.
extern const char* const kDefaultSerialPort;

}  // namespace dotmq::platform
