/*
 * Learns what kind of port answers by writing registers and reading them back. Probe looks for an
 * ECR first and falls back to the plain data latch, then runs the reverse test, whose answer
 * completes the probe code. What it saves on the way stays with base_ until Restore or the next
 * Probe writes it back.
 */
#include "plugin/display/parport/parallel_port.h"

#include "plugin/display/parport/port_lines.h"
#include "plugin/platform/clock.h"
#include "plugin/platform/port_io.h"
#include "plugin/platform/service.h"

namespace dotmq {

namespace {

constexpr uint8_t kPatternA = 0xAA;  // written and read back by the presence and reverse tests
constexpr uint8_t kPatternB = 0x55;

constexpr uint8_t kDirection = 0x20;         // control bit 5: the port reads the data lines
constexpr uint8_t kInterruptEnable = 0x10;   // control bit 4
constexpr uint8_t kControlUpperBits = 0xC0;  // what a probe keeps of the control register

constexpr uint8_t kEcrFifoEmpty = 0x01;
constexpr uint8_t kEcrFifoFull = 0x02;
constexpr uint8_t kEcrTestValue = 0x34;     // byte mode, error interrupt off, service bit set
constexpr uint8_t kEcrKeptBits = 0x03;      // kept when switching to byte mode
constexpr uint8_t kEcrByteMode = 0x34;      // mode 001 (PS/2 byte mode), DMA off, service bit
constexpr uint8_t kEcrStandardKeep = 0x14;  // standard mode 000 keeps error-interrupt and service

constexpr uint32_t kBusyPollMs = 1;

}  // namespace

uint8_t ParallelPort::In(uint16_t offset) {
    return platform::Service<platform::PortIo>().In(static_cast<uint16_t>(base_ + offset));
}

void ParallelPort::Out(uint16_t offset, uint8_t value) {
    platform::Service<platform::PortIo>().Out(static_cast<uint16_t>(base_ + offset), value);
}

bool ParallelPort::IsPresent() {
    const uint8_t control = In(kControlOffset);
    // With the direction bit set, a read could return the levels on the pins instead of the byte
    // just written.
    Out(kControlOffset, static_cast<uint8_t>(control & ~kDirection));
    Out(0, kPatternA);
    bool present = In(0) == kPatternA;
    if (present) {
        // 0x55 is the complement of 0xAA, so each data bit must read back as both 1 and 0; a bus
        // stuck at one value fails.
        Out(0, kPatternB);
        present = In(0) == kPatternB;
    }
    Out(kControlOffset, control);
    return present;
}

// Writes a pattern with the lines driven out, turns them round and reads. Only when both patterns
// come back is the port one-way: a single match could be chance, since the outside levels may
// equal the first pattern.
bool ParallelPort::IsBidirectional() {
    const uint8_t control = In(kControlOffset);
    const uint8_t forward = static_cast<uint8_t>(control & ~(kInterruptEnable | kDirection));
    const uint8_t reverse = static_cast<uint8_t>((control & ~kInterruptEnable) | kDirection);
    bool bidirectional = true;
    Out(kControlOffset, forward);
    Out(0, kPatternA);
    Out(kControlOffset, reverse);
    if (In(0) == kPatternA) {
        Out(kControlOffset, forward);
        Out(0, kPatternB);
        Out(kControlOffset, reverse);
        // The latch shows through both times: the direction bit does nothing here.
        bidirectional = In(0) != kPatternB;
    }
    Out(kControlOffset, control);
    return bidirectional;
}

bool ParallelPort::HasEcr() {
    const uint8_t ecr = In(kEcrOffset);
    bool has = false;
    // An idle ECR reports its FIFO empty and not full; where nothing answers both read 1.
    if ((ecr & kEcrFifoEmpty) != 0 && (ecr & kEcrFifoFull) == 0) {
        // The value written has bit 0 clear, so reading that bit as 1 shows a FIFO status and not
        // an echo of the write.
        Out(kEcrOffset, kEcrTestValue);
        has = (In(kEcrOffset) & kEcrFifoEmpty) != 0;
    }
    Out(kEcrOffset, ecr);
    return has;
}

int32_t ParallelPort::Probe(uint16_t port, bool setEcpMode) {
    // Has to come before base_ changes, because Restore writes to base_ and would put the old
    // port's values into the new one.
    Restore();
    base_ = port;
    if (HasEcr()) {
        restoreSpp_ = true;
        restoreEcr_ = true;
        savedData_ = In(0);
        savedControl_ = In(kControlOffset);
        savedEcr_ = In(kEcrOffset);
        if (!setEcpMode) {
            return IsBidirectional() ? kProbePort | kProbeEcr | kProbeBidirectional
                                     : kProbePort | kProbeEcr;
        }
        Out(kControlOffset, static_cast<uint8_t>(savedControl_ & kControlUpperBits));
        // A saved ECR of 0x15 becomes 0x35 here, mode 001 in its top three bits; the fallback
        // below makes it 0x14, mode 000.
        Out(kEcrOffset, static_cast<uint8_t>((savedEcr_ & kEcrKeptBits) | kEcrByteMode));
        if (IsBidirectional()) {
            return kProbePort | kProbeEcr | kProbeBidirectional;
        }
        Out(kEcrOffset, static_cast<uint8_t>(savedEcr_ & kEcrStandardKeep));
        return IsBidirectional() ? kProbePort | kProbeEcr | kProbeBidirectional
                                 : kProbePort | kProbeEcr;
    }
    // Cleared before the presence test, so that after a failed probe Restore cannot write an
    // earlier port's values to this address.
    restoreSpp_ = false;
    restoreEcr_ = false;
    if (!IsPresent()) {
        return 0;
    }
    restoreSpp_ = true;
    savedData_ = In(0);
    savedControl_ = In(kControlOffset);
    return IsBidirectional() ? kProbePort | kProbeBidirectional : kProbePort;
}

int32_t ParallelPort::ProbeForLcd(uint16_t port) {
    return Probe(port, true);
}

int32_t ParallelPort::ProbeForVfd(uint16_t port) {
    return Probe(port, false);
}

void ParallelPort::Restore() {
    if (restoreEcr_) {
        Out(kEcrOffset, savedEcr_);
    }
    if (restoreSpp_) {
        Out(kControlOffset, savedControl_);
        Out(0, savedData_);
    }
}

bool ParallelPort::TestBusyFlag(uint8_t pollControl) {
    Out(kControlOffset, pollControl);
    if ((In(0) & lcd_lines::kBusyFlag) == 0) {
        return true;
    }
    // A panel that never clears the flag holds the caller for 650 sleeps of 1 ms before the answer
    // is false.
    for (int32_t poll = 0; poll < kBusyPolls; ++poll) {
        platform::Service<platform::Clock>().Sleep(kBusyPollMs);
        if ((In(0) & lcd_lines::kBusyFlag) == 0) {
            return true;
        }
    }
    return false;
}

bool ParallelPort::TestBusyFlag1() {
    return TestBusyFlag(lcd_lines::kPoll1);
}

bool ParallelPort::TestBusyFlag2() {
    return TestBusyFlag(lcd_lines::kPoll2);
}

}  // namespace dotmq
