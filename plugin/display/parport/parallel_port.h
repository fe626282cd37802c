// One PC parallel port as the panels use it: what kind of port answers at a base address, the
// registers that the probes change and their restoring, and the busy-flag test of an HD44780
// panel on it.
//
// Registers, relative to `base_`: data (pins 2-9) at +0, status at +1, control at +2 (bits 0, 1
// and 3 inverted at the pins, bit 5 the data direction on bidirectional ports), and on ECP
// ports the extended control register (ECR) at +0x402.
//
// All access goes through the port I/O service, all waits through the clock service.
// Threads: no lock; one thread at a time (the host's during Init, the worker's while drawing).
#pragma once

#include <cstdint>

namespace dotmq {

// The base address of the first parallel port (LPT1) on nearly every PC, where the settings
// look for a panel unless "Port" says otherwise.
constexpr uint16_t kUsualPortBase = 0x378;

// Bits of the probe code that ProbeForLcd and ProbeForVfd return.
constexpr int32_t kProbePort = 1;           // a port answers at the base address
constexpr int32_t kProbeEcr = 2;            // an ECR answers at base + 0x402
constexpr int32_t kProbeBidirectional = 4;  // the data lines can be read

class ParallelPort {
  public:
    static constexpr uint16_t kStatusOffset = 1;
    static constexpr uint16_t kControlOffset = 2;
    static constexpr uint16_t kEcrOffset = 0x402;
    // The busy-flag tests poll this many times, 1 ms apart, after the first read.
    static constexpr int32_t kBusyPolls = 650;

    ParallelPort() = default;
    ParallelPort(const ParallelPort&) = delete;
    ParallelPort& operator=(const ParallelPort&) = delete;

    // Restores what the last probe saved, then probes `port` and saves the registers it will
    // change. The result is a probe code: 0 no port, 1 standard, 3 ECR without working reverse
    // mode, 5 bidirectional, 7 ECR and bidirectional. ProbeForLcd leaves an ECP port in byte
    // mode (or standard mode when byte mode does not turn the lines round) until the next
    // Restore; ProbeForVfd changes no mode.
    int32_t ProbeForLcd(uint16_t port);
    int32_t ProbeForVfd(uint16_t port);
    // Writes back what the last probe saved (the ECR, then control, then data); nothing if no
    // probe ever saved anything. May be called again: it writes the same values.
    void Restore();

    // The single tests on `base_`; each leaves the control register (or ECR) as it found it.
    bool IsPresent();
    bool IsBidirectional();
    bool HasEcr();
    // True when the HD44780 busy flag reads clear through the first (second) enable line,
    // at once or within kBusyPolls polls 1 ms apart. Leaves the control register reading.
    bool TestBusyFlag1();
    bool TestBusyFlag2();

    uint16_t Base() const { return base_; }

  private:
    int32_t Probe(uint16_t port, bool setEcpMode);
    bool TestBusyFlag(uint8_t pollControl);

    uint8_t In(uint16_t offset);
    void Out(uint16_t offset, uint8_t value);

    uint16_t base_ = 0;
    uint8_t savedData_ = 0;
    uint8_t savedControl_ = 0;
    uint8_t savedEcr_ = 0;
    bool restoreSpp_ = false;  // savedData_ and savedControl_ are to be written back
    bool restoreEcr_ = false;  // savedEcr_ is to be written back
};

}  // namespace dotmq
