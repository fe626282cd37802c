// An emulated PC parallel port on an emulated I/O bus: the port I/O service that tests and tools
// install in place of real hardware (platform::ScopedService<platform::PortIo>).
//
// Registers, relative to the base address:
//   base + 0      data: the output latch of pins 2-9 (D0-D7); reads give the latch, or on a port
//                 that has turned its data lines round, the levels a peripheral drives (pull-ups
//                 read 1 where nothing drives)
//   base + 1      status: bits 3-7 are pins 15, 13, 12, 10 and 11; bit 7 (Busy) inverted by the
//                 port; bits 0-2 read 1
//   base + 2      control: bits 0-3 drive pins 1, 14, 16, 17 (bits 0, 1 and 3 inverted by the
//                 port); bit 4 interrupt enable; bit 5 direction (1 = read the data lines) where
//                 the port is bidirectional; bits 6-7 read 1
//   base + 0x402  ECR, on ECP ports only: bits 7-5 mode (000 standard, 001 byte/PS2), bits 4-2
//                 as written, bit 0 FIFO empty and bit 1 FIFO full (read-only)
// Any other address reads 0xFF and ignores writes, as where no card answers.
//
// Every access, answered or not, advances the virtual clock by one bus cycle (1 us, as on the
// ISA bus), so polling loops end and benchmarks can add up the bus time.
//
// One peripheral can be attached; it sees the pin levels and may drive the data lines and the
// status pins. Threads: one thread at a time, like the hardware.
#pragma once

#include <cstdint>

#include "emu/virtual_clock.h"
#include "plugin/platform/port_io.h"

namespace dotmq::emu {

// What the port drives on the connector, as electrical levels (1 = high).
struct PortPins {
    uint8_t data = 0;        // pins 2-9 as the port drives them (meaningful when dataDriven)
    bool dataDriven = true;  // false while the port has released the data lines to read them
    uint8_t control = 0x0B;  // bit 0 pin 1 (Strobe), bit 1 pin 14 (Auto Feed), bit 2 pin 16
                             // (Initialize), bit 3 pin 17 (Select In)
};

// Control pin levels, by bit of PortPins::control.
constexpr uint8_t kPinStrobe = 0x01;      // pin 1
constexpr uint8_t kPinAutoFeed = 0x02;    // pin 14
constexpr uint8_t kPinInitialize = 0x04;  // pin 16
constexpr uint8_t kPinSelectIn = 0x08;    // pin 17

// Status pin levels, in the bit positions of the status register (before its inversion).
constexpr uint8_t kPinError = 0x08;     // pin 15
constexpr uint8_t kPinSelect = 0x10;    // pin 13
constexpr uint8_t kPinPaperOut = 0x20;  // pin 12
constexpr uint8_t kPinAck = 0x40;       // pin 10
constexpr uint8_t kPinBusy = 0x80;      // pin 11
constexpr uint8_t kStatusPins = 0xF8;   // all five

// A device on the connector. Calls come from the port, on the thread that accesses it, with
// the virtual time of the access in nanoseconds.
class PortPeripheral {
  public:
    // The port changed (or wrote again) its data latch, direction or control register.
    virtual void OnPins(const PortPins& pins, uint64_t nowNanos) = 0;
    // The levels the peripheral drives on D0-D7 now, or -1 while it leaves them alone.
    virtual int32_t DrivenData(uint64_t nowNanos) = 0;
    // The levels of the five status pins (kStatusPins bits; pins not driven read high).
    virtual uint8_t StatusPins(uint64_t nowNanos) = 0;

  protected:
    ~PortPeripheral() = default;
};

enum class PortKind {
    Standard,       // output only: the direction bit does nothing, data reads give the latch
    Bidirectional,  // PS/2 style: the direction bit turns the data lines round
    Ecp,            // ECP: ECR at base + 0x402; the direction bit works in byte mode (001)
};

class EmulatedParallelPort final : public platform::PortIo {
  public:
    static constexpr uint16_t kStatusOffset = 1;
    static constexpr uint16_t kControlOffset = 2;
    static constexpr uint16_t kEcrOffset = 0x402;
    static constexpr uint64_t kBusCycleNanos = 1000;  // one ISA bus cycle per access

    EmulatedParallelPort(VirtualClock& clock, uint16_t base, PortKind kind);
    EmulatedParallelPort(const EmulatedParallelPort&) = delete;
    EmulatedParallelPort& operator=(const EmulatedParallelPort&) = delete;

    uint8_t In(uint16_t address) override;
    void Out(uint16_t address, uint8_t value) override;

    // Attaches the one peripheral (null detaches); it is told the present pin levels at once.
    // Not owned; it must outlive the port or be detached first.
    void Attach(PortPeripheral* peripheral);

    // Faults and variants of real cards.
    // An ECP port whose byte mode does not turn the data lines round.
    void SetReverseWorks(bool works) { reverseWorks_ = works; }
    // Forces the ECR's FIFO bits as read (empty = bit 0, full = bit 1).
    void SetFifoBits(bool empty, bool full);

    PortPins Pins() const { return pins_; }
    uint8_t ControlRegister() const { return control_; }
    uint8_t EcrRegister() const { return ReadEcr(); }
    uint16_t Base() const { return base_; }
    // Accesses so far (each is one bus cycle).
    uint64_t Accesses() const { return accesses_; }

  private:
    static constexpr uint8_t kControlInverted = 0x0B;  // bits 0, 1 and 3 are inverted at the pins
    static constexpr uint8_t kDirectionBit = 0x20;     // 1 = the data lines are read
    static constexpr uint8_t kEcrModeMask = 0xE0;
    static constexpr uint8_t kEcrByteMode = 0x20;  // 001: PS/2 byte mode

    bool DirectionWorks() const;
    void Update(uint64_t nowNanos);
    uint8_t ReadEcr() const;

    VirtualClock& clock_;
    uint16_t base_;
    PortKind kind_;
    PortPeripheral* peripheral_ = nullptr;
    uint8_t dataLatch_ = 0;
    uint8_t control_ = 0;
    uint8_t ecr_ = 0x15;  // after reset: standard mode, interrupts masked, FIFO empty
    bool reverseWorks_ = true;
    bool fifoForced_ = false;
    uint8_t fifoBits_ = 0x01;
    PortPins pins_;
    uint64_t accesses_ = 0;
};

}  // namespace dotmq::emu
