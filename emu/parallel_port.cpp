/*
 * Turns register accesses at a base address into pin levels for one attached peripheral, and the
 * peripheral's levels back into register values. A write stores the data latch, control or ECR
 * value, then Update derives the pins from all three and reports them. Reads decode the address
 * the same way but leave the registers alone. Both move the shared clock on first, so the
 * peripheral is given the time after the bus cycle.
 */
#include "emu/parallel_port.h"

namespace dotmq::emu {

namespace {
constexpr uint8_t kNothing = 0xFF;           // an address no card answers, or lines pulled up
constexpr uint8_t kStatusUnused = 0x07;      // status bits 0-2 are not wired and read 1
constexpr uint8_t kStatusInverted = 0x80;    // Busy (pin 11) is inverted by the port
constexpr uint8_t kControlReadsHigh = 0xC0;  // control bits 6-7 do not exist and read 1
constexpr uint8_t kControlWritable = 0x3F;
constexpr uint8_t kEcrFifoBits = 0x03;  // read-only: bit 0 empty, bit 1 full
}  // namespace

EmulatedParallelPort::EmulatedParallelPort(VirtualClock& clock, uint16_t base, PortKind kind)
    : clock_(clock), base_(base), kind_(kind) {
    // With control_ at 0 this gives 0x0B: pins 1, 14 and 17 high, pin 16 low.
    pins_.control = static_cast<uint8_t>((control_ ^ kControlInverted) & 0x0F);
    pins_.data = dataLatch_;
}

void EmulatedParallelPort::Attach(PortPeripheral* peripheral) {
    peripheral_ = peripheral;
    Update(clock_.NowNanos());
}

void EmulatedParallelPort::SetFifoBits(bool empty, bool full) {
    fifoForced_ = true;
    fifoBits_ = static_cast<uint8_t>((empty ? 0x01 : 0) | (full ? 0x02 : 0));
}

bool EmulatedParallelPort::DirectionWorks() const {
    switch (kind_) {
        case PortKind::Standard:
            return false;
        case PortKind::Bidirectional:
            return true;
        case PortKind::Ecp:
            return reverseWorks_ && (ecr_ & kEcrModeMask) == kEcrByteMode;
    }
    return false;
}

uint8_t EmulatedParallelPort::ReadEcr() const {
    const uint8_t fifo = fifoForced_ ? fifoBits_ : static_cast<uint8_t>(ecr_ & kEcrFifoBits);
    return static_cast<uint8_t>((ecr_ & ~kEcrFifoBits) | fifo);
}

void EmulatedParallelPort::Update(uint64_t nowNanos) {
    pins_.control = static_cast<uint8_t>((control_ ^ kControlInverted) & 0x0F);
    pins_.data = dataLatch_;
    // The lines are released only when the bit is set and the port can turn round. An ECP port
    // still at its reset value 0x15 is in mode 000, so it goes on driving whatever bit 5 says.
    pins_.dataDriven = !(DirectionWorks() && (control_ & kDirectionBit) != 0);
    if (peripheral_ != nullptr) {
        peripheral_->OnPins(pins_, nowNanos);
    }
}

uint8_t EmulatedParallelPort::In(uint16_t address) {
    clock_.AdvanceNanos(kBusCycleNanos);
    ++accesses_;
    const uint64_t now = clock_.NowNanos();
    if (address == base_) {
        if (pins_.dataDriven) {
            return dataLatch_;
        }
        const int32_t driven = peripheral_ != nullptr ? peripheral_->DrivenData(now) : -1;
        return driven >= 0 ? static_cast<uint8_t>(driven) : kNothing;
    }
    if (address == base_ + kStatusOffset) {
        // With nothing attached all five pins count as high, so the register reads (0xF8 ^ 0x80) |
        // 0x07 = 0x7F.
        const uint8_t levels = peripheral_ != nullptr ? peripheral_->StatusPins(now) : kStatusPins;
        return static_cast<uint8_t>(((levels & kStatusPins) ^ kStatusInverted) | kStatusUnused);
    }
    if (address == base_ + kControlOffset) {
        return static_cast<uint8_t>(control_ | kControlReadsHigh);
    }
    if (kind_ == PortKind::Ecp && address == base_ + kEcrOffset) {
        return ReadEcr();
    }
    return kNothing;
}

void EmulatedParallelPort::Out(uint16_t address, uint8_t value) {
    clock_.AdvanceNanos(kBusCycleNanos);
    ++accesses_;
    const uint64_t now = clock_.NowNanos();
    if (address == base_) {
        dataLatch_ = value;
    } else if (address == base_ + kControlOffset) {
        control_ = static_cast<uint8_t>(value & kControlWritable);
    } else if (kind_ == PortKind::Ecp && address == base_ + kEcrOffset) {
        // The two FIFO bits survive any write: from 0x15, writing 0x20 gives 0x21, byte mode with
        // the empty bit still set.
        ecr_ = static_cast<uint8_t>((value & ~kEcrFifoBits) | (ecr_ & kEcrFifoBits));
    } else {
        // No register changed, so the peripheral is not called, though the clock and the access
        // count have moved.
        return;
    }
    Update(now);
}

}  // namespace dotmq::emu
