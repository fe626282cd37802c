// The emulated parallel port: what a program reads back from each kind of card, and what a
// peripheral on the connector sees.
#include "emu/parallel_port.h"

#include <gtest/gtest.h>

namespace dotmq::emu {
namespace {

constexpr uint16_t kBase = 0x378;
constexpr uint16_t kControl = kBase + 2;
constexpr uint16_t kEcr = kBase + 0x402;

// Drives the data lines with a fixed value and records the last pins it saw.
class FixedPeripheral final : public PortPeripheral {
  public:
    void OnPins(const PortPins& pins, uint64_t) override { seen = pins; }
    int32_t DrivenData(uint64_t) override { return drive; }
    uint8_t StatusPins(uint64_t) override { return status; }
    PortPins seen;
    int32_t drive = -1;
    uint8_t status = kStatusPins;
};

struct ReadBackCase {
    const char* name;
    PortKind kind;
    bool reverseWorks;
    uint8_t ecrMode;   // written to the ECR first (ECP only)
    uint8_t control;   // then written to the control register
    uint8_t expected;  // what the data register reads after 0xAA was written
};

TEST(EmulatedParallelPort, DataReadBackFollowsTheDirectionWhereThePortHasOne) {
    const ReadBackCase cases[] = {
        {"standard forward", PortKind::Standard, true, 0, 0x00, 0xAA},
        {"standard ignores direction", PortKind::Standard, true, 0, 0x20, 0xAA},
        {"bidirectional forward", PortKind::Bidirectional, true, 0, 0x00, 0xAA},
        {"bidirectional reverse, nothing driving", PortKind::Bidirectional, true, 0, 0x20, 0x5C},
        {"ECP standard mode ignores direction", PortKind::Ecp, true, 0x14, 0x20, 0xAA},
        {"ECP byte mode reverse", PortKind::Ecp, true, 0x34, 0x20, 0x5C},
        {"ECP byte mode, reverse broken", PortKind::Ecp, false, 0x34, 0x20, 0xAA},
    };
    for (const ReadBackCase& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clock;
        EmulatedParallelPort port(clock, kBase, c.kind);
        FixedPeripheral peripheral;
        peripheral.drive = 0x5C;
        port.Attach(&peripheral);
        port.SetReverseWorks(c.reverseWorks);
        port.Out(kEcr, c.ecrMode);
        port.Out(kControl, c.control);
        port.Out(kBase, 0xAA);
        EXPECT_EQ(port.In(kBase), c.expected);
    }
}

TEST(EmulatedParallelPort, PinsAreTheRegistersWithThePortsInversions) {
    VirtualClock clock;
    EmulatedParallelPort port(clock, kBase, PortKind::Bidirectional);
    FixedPeripheral peripheral;
    port.Attach(&peripheral);
    struct {
        uint8_t control;
        uint8_t pins;
        bool driven;
    } cases[] = {
        {0x00, 0x0B, true}, {0x0B, 0x00, true},  {0x04, 0x0F, true},
        {0x0A, 0x01, true}, {0x28, 0x03, false}, {0x21, 0x0A, false},
    };
    for (const auto& c : cases) {
        port.Out(kControl, c.control);
        EXPECT_EQ(peripheral.seen.control, c.pins) << "control " << int(c.control);
        EXPECT_EQ(peripheral.seen.dataDriven, c.driven) << "control " << int(c.control);
        EXPECT_EQ(port.In(kControl), c.control | 0xC0);
    }
    port.Out(kBase, 0x96);
    EXPECT_EQ(peripheral.seen.data, 0x96);

    peripheral.status = kStatusPins;  // all high: Busy reads 0
    EXPECT_EQ(port.In(kBase + 1), 0x7F);
    peripheral.status = 0x00;  // all low: Busy reads 1
    EXPECT_EQ(port.In(kBase + 1), 0x87);
}

TEST(EmulatedParallelPort, EcrAnswersOnlyOnEcpCardsAndKeepsItsFifoBits) {
    VirtualClock clock;
    EmulatedParallelPort standard(clock, kBase, PortKind::Standard);
    EXPECT_EQ(standard.In(kEcr), 0xFF);

    EmulatedParallelPort ecp(clock, kBase, PortKind::Ecp);
    EXPECT_EQ(ecp.In(kEcr), 0x15);
    ecp.Out(kEcr, 0x36);  // the FIFO bits cannot be written
    EXPECT_EQ(ecp.In(kEcr), 0x35);
    ecp.SetFifoBits(false, true);
    EXPECT_EQ(ecp.In(kEcr), 0x36);
}

TEST(EmulatedParallelPort, NoCardAnswersElsewhereButEveryAccessTakesABusCycle) {
    VirtualClock clock;
    EmulatedParallelPort port(clock, kBase, PortKind::Ecp);
    port.Out(0x278, 0x00);
    EXPECT_EQ(port.In(0x278), 0xFF);
    EXPECT_EQ(port.In(0x27A), 0xFF);
    EXPECT_EQ(port.In(0x67A), 0xFF);
    EXPECT_EQ(port.Accesses(), 4u);
    EXPECT_EQ(clock.NowNanos(), 4 * EmulatedParallelPort::kBusCycleNanos);
}

}  // namespace
}  // namespace dotmq::emu
