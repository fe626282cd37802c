// What the probes find on each kind of card, what they leave behind, and the busy-flag test.
#include <gtest/gtest.h>

#include <vector>

#include "emu/parallel_port.h"
#include "emu/virtual_clock.h"
#include "plugin/display/parport/parallel_port.h"
#include "plugin/platform/service.h"

namespace dotmq {
namespace {

using emu::EmulatedParallelPort;
using emu::PortKind;
using platform::ScopedService;

constexpr uint16_t kBase = 0x378;

struct Card {
    const char* name;
    PortKind kind;
    uint16_t at;        // where the card answers
    bool reverseWorks;  // ECP byte mode turns the lines round
    int fifo;           // -1: as the card reports it; else forced: bit 0 empty, bit 1 full
    int32_t lcdCode;
    int32_t vfdCode;
};

const Card kCards[] = {
    {"standard", PortKind::Standard, kBase, true, -1, 1, 1},
    {"bidirectional", PortKind::Bidirectional, kBase, true, -1, 5, 5},
    {"ECP, byte mode reads", PortKind::Ecp, kBase, true, -1, 7, 3},
    {"ECP, byte mode does not read", PortKind::Ecp, kBase, false, -1, 3, 3},
    {"no card at the address", PortKind::Bidirectional, 0x278, true, -1, 0, 0},
    {"ECR reads FIFO not empty", PortKind::Ecp, kBase, true, 0x00, 1, 1},
    {"ECR reads FIFO full", PortKind::Ecp, kBase, true, 0x03, 1, 1},
};

TEST(ProbeTest, ProbeCodesForEachKindOfCard) {
    for (const Card& card : kCards) {
        SCOPED_TRACE(card.name);
        for (bool forLcd : {true, false}) {
            emu::VirtualClock clock;
            EmulatedParallelPort emulated(clock, card.at, card.kind);
            emulated.SetReverseWorks(card.reverseWorks);
            if (card.fifo >= 0) {
                emulated.SetFifoBits((card.fifo & 1) != 0, (card.fifo & 2) != 0);
            }
            ScopedService<platform::PortIo> bus(emulated);
            ParallelPort port;
            EXPECT_EQ(forLcd ? port.ProbeForLcd(kBase) : port.ProbeForVfd(kBase),
                      forLcd ? card.lcdCode : card.vfdCode)
                << (forLcd ? "LCD" : "VFD");
        }
    }
}

TEST(ProbeTest, TheLcdProbeLeavesAnEcpCardInByteModeUntilRestore) {
    emu::VirtualClock clock;
    EmulatedParallelPort emulated(clock, kBase, PortKind::Ecp);
    ScopedService<platform::PortIo> bus(emulated);
    emulated.Out(kBase + 0x402, 0x15);
    emulated.Out(kBase + 2, 0xC4);
    emulated.Out(kBase, 0x3C);

    ParallelPort port;
    ASSERT_EQ(port.ProbeForLcd(kBase), 7);
    EXPECT_EQ(emulated.EcrRegister() & 0xE0, 0x20);  // byte mode
    EXPECT_EQ(emulated.ControlRegister() & 0x3F, 0x00);

    port.Restore();
    EXPECT_EQ(emulated.EcrRegister(), 0x15);
    EXPECT_EQ(emulated.ControlRegister(), 0x04);  // bits 6-7 do not exist on the card
    EXPECT_EQ(emulated.Pins().data, 0x3C);

    // A second Restore writes the same three values again.
    const uint64_t before = emulated.Accesses();
    port.Restore();
    EXPECT_EQ(emulated.Accesses() - before, 3u);
    EXPECT_EQ(emulated.EcrRegister(), 0x15);
}

TEST(ProbeTest, ReprobingRestoresFirstAndANeverProbedPortWritesNothing) {
    emu::VirtualClock clock;
    EmulatedParallelPort emulated(clock, kBase, PortKind::Ecp);
    ScopedService<platform::PortIo> bus(emulated);

    ParallelPort idle;
    idle.Restore();
    EXPECT_EQ(emulated.Accesses(), 0u);

    ParallelPort port;
    port.ProbeForLcd(kBase);
    port.ProbeForLcd(kBase);  // saves the card as the first probe found it
    port.Restore();
    EXPECT_EQ(emulated.EcrRegister(), 0x15);

    // The standard-port path saves data after the presence test.
    EmulatedParallelPort standard(clock, 0x278, PortKind::Standard);
    ScopedService<platform::PortIo> other(standard);
    ParallelPort spp;
    ASSERT_EQ(spp.ProbeForVfd(0x278), 1);
    standard.Out(0x278, 0x00);
    spp.Restore();
    EXPECT_EQ(standard.Pins().data, 0x55);
}

// A panel that holds its busy flag for a number of reads through one enable line.
class CountingBusyPanel final : public emu::PortPeripheral {
  public:
    CountingBusyPanel(uint8_t enablePin, int busyReads) : pin_(enablePin), busyReads_(busyReads) {}
    void OnPins(const emu::PortPins& pins, uint64_t) override { pins_ = pins; }
    int32_t DrivenData(uint64_t) override {
        const bool reading = (pins_.control & emu::kPinAutoFeed) != 0;
        if (!reading || (pins_.control & pin_) == 0) {
            return -1;
        }
        ++reads;
        return busyReads_ < 0 || reads <= busyReads_ ? 0x80 : 0x00;
    }
    uint8_t StatusPins(uint64_t) override { return emu::kStatusPins; }
    int reads = 0;

  private:
    uint8_t pin_;
    int busyReads_;
    emu::PortPins pins_;
};

TEST(ProbeTest, BusyFlagTestGivesThePanel650PollsOneMsApart) {
    struct Case {
        const char* name;
        bool second;    // TestBusyFlag2, through E2
        int busyReads;  // reads that see the flag set; -1 for all
        bool passes;
        size_t sleeps;
    };
    const Case cases[] = {
        {"clear at once", false, 0, true, 0},
        {"clear at the 650th poll", false, 650, true, 650},
        {"set at all 651 reads", false, 651, false, 650},
        {"stuck", false, -1, false, 650},
        {"E2: clear at the 650th poll", true, 650, true, 650},
        {"E2: stuck", true, -1, false, 650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emu::VirtualClock clock;
        EmulatedParallelPort emulated(clock, kBase, PortKind::Bidirectional);
        CountingBusyPanel panel(c.second ? emu::kPinSelectIn : emu::kPinStrobe, c.busyReads);
        emulated.Attach(&panel);
        ScopedService<platform::PortIo> bus(emulated);
        ScopedService<platform::Clock> time(clock);
        ParallelPort port;
        port.ProbeForLcd(kBase);
        panel.reads = 0;  // the probe's own reads of the data lines
        EXPECT_EQ(c.second ? port.TestBusyFlag2() : port.TestBusyFlag1(), c.passes);
        EXPECT_EQ(clock.Sleeps(), std::vector<uint32_t>(c.sleeps, 1));
        EXPECT_EQ(emulated.ControlRegister(), c.second ? 0x21 : 0x28);
    }
}

}  // namespace
}  // namespace dotmq
