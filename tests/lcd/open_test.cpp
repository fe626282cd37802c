// The open procedure: the capability it reports, the writer it makes for each open mode and
// compatibility, and what it leaves when it fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "emu/hd44780.h"
#include "emu/parallel_port.h"
#include "emu/virtual_clock.h"
#include "plugin/display/lcd/busy_writers.h"
#include "plugin/display/lcd/port_open.h"
#include "plugin/display/lcd/timed_writers.h"
#include "plugin/platform/service.h"

namespace dotmq {
namespace {

using emu::PortKind;
using platform::ScopedService;

// The address handed to every OpenLcdPort call here; a card that sits anywhere else counts as no
// port.
constexpr uint16_t kBase = 0x378;

// None still builds an emulated port, but at another address, so that accesses at kBase meet no
// card.
enum class Card { None, Standard, Bidirectional };
enum class Panel { Answers, Stuck };
// Kept apart from the -2 that TypeOf gives for a writer of no known class, so a missing writer and
// an unexpected one fail differently.
constexpr int kNoWriter = -1;

// Maps the writer's dynamic type back to its WriterType number by trying one class after another.
// Null is answered first as kNoWriter. A new writer class needs a branch here, or it comes out as
// -2 and matches no expected value.
int TypeOf(const PortWriter* writer) {
    if (writer == nullptr)
        return kNoWriter;
    if (dynamic_cast<const EnableFirstSpinWriter*>(writer))
        return int(WriterType::EnableFirstSpin);
    if (dynamic_cast<const EnableFirstSleepWriter*>(writer))
        return int(WriterType::EnableFirstSleep);
    if (dynamic_cast<const DataFirstSleepWriter*>(writer))
        return int(WriterType::DataFirstSleep);
    if (dynamic_cast<const DataFirstSpinWriter*>(writer))
        return int(WriterType::DataFirstSpin);
    if (dynamic_cast<const EnableFirstBusyWriter*>(writer))
        return int(WriterType::EnableFirstBusy);
    if (dynamic_cast<const DataFirstBusyWriter*>(writer))
        return int(WriterType::DataFirstBusy);
    return -2;
}

// A card (or none) at 0x378 with a one-controller 20 x 4 panel on it.
struct Bench {
    // Attaches the panel and sets its busy state before any open runs, so the probe finds the
    // fault already there. Card::None also gets the bidirectional kind, which plays no part
    // because the port is not at kBase.
    explicit Bench(Card card, Panel state)
        : port(clock, card == Card::None ? 0x3BC : kBase,
               card == Card::Standard ? PortKind::Standard : PortKind::Bidirectional),
          panel(emu::PanelLayout::Rows(20, 4)) {
        port.Attach(&panel);
        panel.SetStuckBusy(state == Panel::Stuck);
    }
    // The order of the members matters: the port is built on the clock, and the two scoped
    // services refer to both. Being last, the services are destroyed first, while the port and the
    // clock they point to still exist.
    emu::VirtualClock clock;
    emu::EmulatedParallelPort port;
    emu::Hd44780Panel panel;
    ScopedService<platform::PortIo> bus{port};
    ScopedService<platform::Clock> time{clock};
};

constexpr WriterType kSpin = WriterType::EnableFirstSpin;
constexpr WriterType kBusy = WriterType::EnableFirstBusy;

// One open and all it should leave behind: the return value, the reported capability and the
// writer held afterwards.
struct OpenCase {
    const char* name;
    Card card;
    Panel panel;
    int32_t openMode;
    int32_t compatibility;
    bool earlierWriter;
    // Without a port, modes 0 to 3 give E_FAIL when there is no writer yet and S_FALSE when an
    // earlier one stays in use.
    Result result;
    int32_t capability;
    int writer;  // WriterType, or kNoWriter; with an earlier writer that stays, -3
};
// Marks rows checked by pointer instead of by type; TypeOf never returns it.
constexpr int kEarlier = -3;

TEST(OpenTest, OpenModesNeedAPortAndChooseTheWriterKind) {
    // Mode 0 follows the capability: 1 and 3 give a timed writer, 2 a busy-flag one. Mode 1 is
    // timed. Mode 2 is busy-flag but falls back to timed when the flag is stuck, while mode 3
    // stays busy-flag even then. Modes 4 and 5 make a timed and a busy-flag writer even with no
    // port. Unknown modes act as 0: 9 on a bidirectional card gives busy-flag, -1 on a standard
    // one gives timed.
    const OpenCase cases[] = {
        {"no port, automatic", Card::None, Panel::Answers, 0, 0, false, E_FAIL, 0, kNoWriter},
        {"no port, earlier writer", Card::None, Panel::Answers, 0, 0, true, S_FALSE, 0, kEarlier},
        {"no port, mode 1", Card::None, Panel::Answers, 1, 0, false, E_FAIL, 0, kNoWriter},
        {"no port, mode 2", Card::None, Panel::Answers, 2, 0, false, E_FAIL, 0, kNoWriter},
        {"no port, mode 3", Card::None, Panel::Answers, 3, 0, true, S_FALSE, 0, kEarlier},
        {"no port, mode 4", Card::None, Panel::Answers, 4, 0, false, S_OK, 0, int(kSpin)},
        {"no port, mode 5", Card::None, Panel::Answers, 5, 0, false, S_OK, 0, int(kBusy)},
        {"standard, automatic", Card::Standard, Panel::Answers, 0, 0, false, S_OK, 1, int(kSpin)},
        {"bidirectional, automatic", Card::Bidirectional, Panel::Answers, 0, 0, true, S_OK, 2,
         int(kBusy)},
        {"busy stuck, automatic", Card::Bidirectional, Panel::Stuck, 0, 0, false, S_OK, 3,
         int(kSpin)},
        {"bidirectional, mode 1", Card::Bidirectional, Panel::Answers, 1, 0, false, S_OK, 2,
         int(kSpin)},
        {"busy stuck, mode 2", Card::Bidirectional, Panel::Stuck, 2, 0, false, S_OK, 3, int(kSpin)},
        {"bidirectional, mode 2", Card::Bidirectional, Panel::Answers, 2, 0, false, S_OK, 2,
         int(kBusy)},
        // The test reads the latch, which the probe left at 0x55: D7 clear.
        {"standard, mode 2", Card::Standard, Panel::Answers, 2, 0, false, S_OK, 1, int(kBusy)},
        {"busy stuck, mode 3", Card::Bidirectional, Panel::Stuck, 3, 0, false, S_OK, 3, int(kBusy)},
        {"standard, mode 5", Card::Standard, Panel::Answers, 5, 0, false, S_OK, 1, int(kBusy)},
        {"bidirectional, mode 4", Card::Bidirectional, Panel::Answers, 4, 0, false, S_OK, 2,
         int(kSpin)},
        {"unknown mode 9", Card::Bidirectional, Panel::Answers, 9, 0, false, S_OK, 2, int(kBusy)},
        {"unknown mode -1", Card::Standard, Panel::Answers, -1, 0, false, S_OK, 1, int(kSpin)},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench(c.card, c.panel);
        ParallelPort port;
        // The earlier writer is of a type that an open can also make, so its type alone could not
        // show whether it was kept. The raw pointer below serves as its identity.
        std::unique_ptr<PortWriter> writer = c.earlierWriter ? MakeWriter(kSpin) : nullptr;
        const PortWriter* earlier = writer.get();
        // No open reports -1, so the check below also proves that the capability is written when
        // the open fails.
        int32_t capability = -1;
        bool replaced = false;
        EXPECT_EQ(OpenLcdPort(port, kBase, c.openMode, c.compatibility, &capability, 20, 4, writer,
                              &replaced),
                  c.result);
        EXPECT_EQ(capability, c.capability);
        if (c.writer == kEarlier) {
            EXPECT_EQ(writer.get(), earlier);
            EXPECT_FALSE(replaced);
        } else {
            EXPECT_EQ(TypeOf(writer.get()), c.writer);
            // Replaced must be true exactly when a new writer was made; a failed open with no
            // earlier writer leaves null and false.
            EXPECT_EQ(replaced, c.writer != kNoWriter);
        }
    }
}

// Opens in mode 0, where the card decides the kind: the standard one leads to the timed column,
// the bidirectional one to the busy column. Compatibility then picks within the kind. Value 3 has
// a timed writer of its own but shares the busy one of 0, and values outside 0 to 3 act as 0.
TEST(OpenTest, CompatibilityPicksTheWriterOfEachKind) {
    struct Case {
        int32_t compatibility;
        WriterType timed;
        WriterType busy;
    };
    const Case cases[] = {
        {0, WriterType::EnableFirstSpin, WriterType::EnableFirstBusy},
        {1, WriterType::EnableFirstSleep, WriterType::EnableFirstBusy},
        {2, WriterType::DataFirstSleep, WriterType::DataFirstBusy},
        {3, WriterType::DataFirstSpin, WriterType::EnableFirstBusy},
        {7, WriterType::EnableFirstSpin, WriterType::EnableFirstBusy},
        {-1, WriterType::EnableFirstSpin, WriterType::EnableFirstBusy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compatibility);
        for (Card card : {Card::Standard, Card::Bidirectional}) {
            Bench bench(card, Panel::Answers);
            ParallelPort port;
            std::unique_ptr<PortWriter> writer;
            int32_t capability = 0;
            bool replaced = false;
            // An assertion, because the type of the writer says nothing once the open has failed.
            ASSERT_EQ(
                OpenLcdPort(port, kBase, 0, c.compatibility, &capability, 20, 4, writer, &replaced),
                S_OK);
            EXPECT_EQ(TypeOf(writer.get()), int(card == Card::Standard ? c.timed : c.busy));
        }
    }
}

TEST(OpenTest, TheBusyTestCoversTheSecondEnableLineOnlyForTwoControllerGeometries) {
    // A one-controller panel answers on E1 only; E2 reads the pull-ups, busy forever.
    struct Case {
        int32_t columns;
        int32_t lines;
        int32_t capability;
        // Sleeps counted on the virtual clock during the open: none when the flag reads clear at
        // once, 650 when the second enable line never does.
        size_t sleeps;
    };
    // The panel stays 20 x 4 and only the geometry passed to the open changes. 20 x 4 and 40 x 2
    // are 80 cells, what one HD44780 can hold, so E2 is left alone. 21 x 4 is 84 cells and 40 x 3
    // is 120, so E2 is tested, found busy and reported as 3.
    const Case cases[] = {
        {40, 4, 3, 650},  // the display's own geometry before the first run sizes it
        {20, 4, 2, 0},   {40, 2, 2, 0}, {40, 3, 3, 650}, {21, 4, 3, 650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.lines));
        Bench bench(Card::Bidirectional, Panel::Answers);
        ParallelPort port;
        std::unique_ptr<PortWriter> writer;
        int32_t capability = 0;
        bool replaced = false;
        OpenLcdPort(port, kBase, 0, 0, &capability, c.columns, c.lines, writer, &replaced);
        EXPECT_EQ(capability, c.capability);
        EXPECT_EQ(bench.clock.Sleeps().size(), c.sleeps);
    }
}

TEST(OpenTest, ANullCapabilityPointerIsRefusedBeforeAnyProbe) {
    Bench bench(Card::Bidirectional, Panel::Answers);
    ParallelPort port;
    std::unique_ptr<PortWriter> writer;
    // Starts true so that the check below shows the refused call resetting it.
    bool replaced = true;
    EXPECT_EQ(OpenLcdPort(port, kBase, 0, 0, nullptr, 40, 4, writer, &replaced), E_POINTER);
    // No port access at all: the pointer is checked before the hardware is touched.
    EXPECT_EQ(bench.port.Accesses(), 0u);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(writer, nullptr);
}

TEST(OpenTest, EachCapabilityHasItsMessage) {
    EXPECT_STREQ(CapabilityMessage(0), "No Parallel Port Detected.");
    EXPECT_STREQ(CapabilityMessage(1),
                 "Standard Port Detected (Bi-Directional mode not detected).");
    EXPECT_STREQ(CapabilityMessage(2), "Bi-Directional Parallel Port Detected!");
    EXPECT_STREQ(CapabilityMessage(3),
                 "Bi-Directional Parallel Port Detected but busy flag was stuck high.");
    // Values outside 0 to 3, on either side, get the message of 0.
    EXPECT_STREQ(CapabilityMessage(4), "No Parallel Port Detected.");
    EXPECT_STREQ(CapabilityMessage(-1), "No Parallel Port Detected.");
}

}  // namespace
}  // namespace dotmq
