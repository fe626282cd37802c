// The writers' exact control and data sequences and waits, and the bounds of their waits.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emu/virtual_clock.h"
#include "plugin/display/lcd/busy_writers.h"
#include "plugin/display/lcd/port_open.h"
#include "plugin/display/lcd/timed_writers.h"
#include "plugin/platform/clock.h"
#include "plugin/platform/port_io.h"
#include "plugin/platform/service.h"

namespace dotmq {
namespace {

using platform::ScopedService;

constexpr uint16_t kBase = 0x278;

// A port that records every access as "C0A" (control), "D41" (data), "R" (a data read), and
// answers reads with a fixed value. Waits are recorded in the same log: "S2" for a sleep of
// 2 ms, "P5000" for a spin of 5000 turns.
class LoggingPort final : public platform::PortIo, public platform::Clock {
  public:
    uint8_t In(uint16_t address) override {
        log.push_back(address == kBase ? "R" : "R?");
        clock.AdvanceNanos(1000);
        return answer;
    }
    void Out(uint16_t address, uint8_t value) override {
        char entry[8];
        std::snprintf(entry, sizeof entry, "%c%02X",
                      address == kBase       ? 'D'
                      : address == kBase + 2 ? 'C'
                                             : '?',
                      value);
        log.push_back(entry);
        clock.AdvanceNanos(1000);
    }
    void Sleep(uint32_t ms) override {
        log.push_back("S" + std::to_string(ms));
        clock.Sleep(ms);
    }
    void Spin(int32_t turns) override {
        log.push_back("P" + std::to_string(turns));
        clock.Spin(turns);
    }
    uint64_t NowMicros() override { return clock.NowMicros(); }
    platform::LocalTime Now() override { return clock.Now(); }

    std::string Joined() const {
        std::string all;
        for (const std::string& entry : log) {
            all += (all.empty() ? "" : " ") + entry;
        }
        return all;
    }

    uint8_t answer = 0x00;
    std::vector<std::string> log;
    emu::VirtualClock clock;
};

struct Op {
    const char* name;
    void (*write)(PortWriter& writer, uint8_t byte);
};
const Op kOps[] = {
    {"WriteCommand", [](PortWriter& writer, uint8_t byte) { writer.WriteCommand(byte); }},
    {"WriteData", [](PortWriter& writer, uint8_t byte) { writer.WriteData(byte); }},
    {"WriteCommand2", [](PortWriter& writer, uint8_t byte) { writer.WriteCommand2(byte); }},
    {"WriteData2", [](PortWriter& writer, uint8_t byte) { writer.WriteData2(byte); }},
};

struct SequenceCase {
    WriterType type;
    const char* expected[4];  // per operation of kOps, byte 0x5A, initial delays
};

TEST(WriterTest, EachWriterSendsItsExactSequenceAndWaits) {
    const SequenceCase cases[] = {
        {WriterType::EnableFirstSpin,
         {"C0A D5A C0B S2", "C0E D5A C0F P5000", "C03 D5A C0B S2", "C07 D5A C0F P5000"}},
        {WriterType::EnableFirstSleep,
         {"C0A D5A C0B S2", "C0E D5A C0F S1", "C03 D5A C0B S2", "C07 D5A C0F S1"}},
        {WriterType::DataFirstSleep,
         {"C0B D5A C0A C0B C09 S2", "C0F D5A C0E C0F C0D S1", "C0B D5A C03 C0B C09 S2",
          "C0F D5A C07 C0F C0D S1"}},
        {WriterType::DataFirstSpin,
         {"C0B D5A C0A C0B C09 S2", "C0F D5A C0E C0F C0D P5000", "C0B D5A C03 C0B C09 S2",
          "C0F D5A C07 C0F C0D P5000"}},
        {WriterType::EnableFirstBusy,
         {"C28 R C0A D5A C0B", "C28 R C0E D5A C0F", "C21 R C03 D5A C0B", "C21 R C07 D5A C0F"}},
        {WriterType::DataFirstBusy,
         {"C28 R C0A D5A C0A C0B C09", "C28 R C0E D5A C0E C0F C0D", "C21 R C03 D5A C03 C0B C09",
          "C21 R C07 D5A C07 C0F C0D"}},
    };
    for (const SequenceCase& c : cases) {
        for (int op = 0; op < 4; ++op) {
            SCOPED_TRACE(std::string(kOps[op].name) + " of writer " +
                         std::to_string(static_cast<int>(c.type)));
            LoggingPort port;
            ScopedService<platform::PortIo> bus(port);
            ScopedService<platform::Clock> time(port);
            std::unique_ptr<PortWriter> writer = MakeWriter(c.type);
            writer->SetPorts(kBase);
            EXPECT_TRUE(port.log.empty());  // a writer touches the port only when it writes
            kOps[op].write(*writer, 0x5A);
            EXPECT_EQ(port.Joined(), c.expected[op]);
        }
    }
}

TEST(WriterTest, SetDelaysChangesTheTimedWaitsOnlyAndBoundsThem) {
    struct Case {
        WriterType type;
        uint32_t control;
        uint32_t data;
        const char* command;  // the wait after WriteCommand
        const char* data1;    // the wait after WriteData
    };
    const Case cases[] = {
        {WriterType::EnableFirstSleep, 0, 0, "S0", "S0"},
        {WriterType::EnableFirstSleep, 7, 3, "S7", "S3"},
        {WriterType::DataFirstSpin, 0, 0, "S0", "P0"},
        {WriterType::EnableFirstSpin, 4, 123, "S4", "P123"},
        // A negative setting arrives as a huge number: held to 50 ms or a million turns.
        {WriterType::EnableFirstSleep, 0xFFFFFFFFu, 0xFFFFFFFFu, "S50", "S50"},
        {WriterType::DataFirstSpin, 0x80000000u, 0xFFFFFFFFu, "S50", "P1000000"},
        {WriterType::DataFirstSleep, 60000, 3600000, "S50", "S50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " " + std::to_string(c.control));
        LoggingPort port;
        ScopedService<platform::PortIo> bus(port);
        ScopedService<platform::Clock> time(port);
        std::unique_ptr<PortWriter> writer = MakeWriter(c.type);
        writer->SetPorts(kBase);
        writer->SetDelays(c.control, c.data);
        writer->WriteCommand(0x01);
        EXPECT_EQ(port.log.back(), c.command);
        writer->WriteData(0x41);
        EXPECT_EQ(port.log.back(), c.data1);
    }

    LoggingPort port;
    ScopedService<platform::PortIo> bus(port);
    ScopedService<platform::Clock> time(port);
    EnableFirstBusyWriter busy;
    busy.SetPorts(kBase);
    busy.SetDelays(100, 100);
    busy.WriteData(0x41);
    EXPECT_EQ(port.Joined(), "C28 R C0E D41 C0F");
}

// Delays the settings do not give: 2 ms after an instruction and 1 ms after a character on the
// sleep writers; on the spin writers a spin timed against the clock to last at least 40 us,
// however fast the processor turns the loop, and not very much longer.
TEST(WriterTest, AbsentDelaysAreWaitsEveryPanelFollows) {
    struct Case {
        WriterType type;
        uint64_t nanosPerTurn;  // from a 386 to a processor far faster than today's
    };
    const Case cases[] = {
        {WriterType::EnableFirstSleep, 1},   {WriterType::DataFirstSleep, 1},
        {WriterType::EnableFirstSpin, 1000}, {WriterType::EnableFirstSpin, 37},
        {WriterType::EnableFirstSpin, 3},    {WriterType::EnableFirstSpin, 1},
        {WriterType::DataFirstSpin, 1000},   {WriterType::DataFirstSpin, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " at " +
                     std::to_string(c.nanosPerTurn) + " ns a turn");
        LoggingPort port;
        port.clock.SetNanosPerSpinIteration(c.nanosPerTurn);
        ScopedService<platform::PortIo> bus(port);
        ScopedService<platform::Clock> time(port);
        std::unique_ptr<PortWriter> writer = MakeWriter(c.type);
        writer->SetPorts(kBase);
        writer->SetDelays(std::nullopt, std::nullopt);
        writer->WriteCommand(0x01);
        EXPECT_EQ(port.log.back(), "S2");
        writer->WriteData(0x41);
        const std::string wait = port.log.back();
        if (wait[0] == 'S') {
            EXPECT_EQ(wait, "S1");
            continue;
        }
        const uint64_t turns = std::stoull(wait.substr(1));
        EXPECT_GE(turns * c.nanosPerTurn, 40000u);
        EXPECT_LE(turns * c.nanosPerTurn, 41000u + c.nanosPerTurn);
    }
}

// A processor that turns the loop faster than when the spin was timed (its clock speed raised
// by the load) still waits the whole 40 us after a character: the spin is topped up by the clock.
TEST(WriterTest, AnOwnSpinHoldsWhenTheLoopGetsFaster) {
    for (WriterType type : {WriterType::EnableFirstSpin, WriterType::DataFirstSpin}) {
        SCOPED_TRACE(static_cast<int>(type));
        LoggingPort port;
        port.clock.SetNanosPerSpinIteration(37);
        ScopedService<platform::PortIo> bus(port);
        ScopedService<platform::Clock> time(port);
        std::unique_ptr<PortWriter> writer = MakeWriter(type);
        writer->SetPorts(kBase);
        writer->SetDelays(std::nullopt, std::nullopt);
        port.clock.SetNanosPerSpinIteration(12);
        port.log.clear();
        writer->WriteData(0x41);
        uint64_t turns = 0;
        for (const std::string& entry : port.log) {
            if (entry[0] == 'P') {
                turns += std::stoull(entry.substr(1));
            }
        }
        EXPECT_GE(turns * 12, 40000u);
        EXPECT_LE(turns * 12, 46000u);
    }
}

// A spin writer timed on a clock that the loop does not move waits its longest.
TEST(WriterTest, ASpinThatCannotBeTimedWaitsItsLongest) {
    LoggingPort port;
    port.clock.SetNanosPerSpinIteration(0);
    ScopedService<platform::PortIo> bus(port);
    ScopedService<platform::Clock> time(port);
    EnableFirstSpinWriter writer;
    writer.SetPorts(kBase);
    writer.SetDelays(2u, std::nullopt);
    writer.WriteData(0x41);
    EXPECT_EQ(port.log.back(), "P1000000");
}

TEST(WriterTest, TheBusyWaitPollsWhileTheFlagIsSetButIsBounded) {
    for (WriterType type : {WriterType::EnableFirstBusy, WriterType::DataFirstBusy}) {
        SCOPED_TRACE(static_cast<int>(type));
        LoggingPort port;
        ScopedService<platform::PortIo> bus(port);
        ScopedService<platform::Clock> time(port);
        std::unique_ptr<PortWriter> writer = MakeWriter(type);
        writer->SetPorts(kBase);

        // A flag that never clears: the first wait gives up after 5 ms, and the byte goes out.
        port.answer = 0xFF;
        uint64_t start = port.clock.NowMicros();
        writer->WriteData(0x41);
        const uint64_t first = port.clock.NowMicros() - start;
        EXPECT_GE(first, 5000u);
        EXPECT_LT(first, 5100u);
        EXPECT_EQ(port.log[port.log.size() - (type == WriterType::EnableFirstBusy ? 2 : 4)], "D41");

        // From then on the panel counts as not answering: 50 us per byte.
        start = port.clock.NowMicros();
        writer->WriteData(0x42);
        const uint64_t next = port.clock.NowMicros() - start;
        EXPECT_GE(next, 50u);
        EXPECT_LT(next, 100u);

        // Once the flag reads clear again, a byte costs one read.
        port.answer = 0x7F;  // D7 clear; the other lines do not matter
        port.log.clear();
        writer->WriteData(0x43);
        writer->WriteData(0x44);
        port.answer = 0x80;
        start = port.clock.NowMicros();
        writer->WriteData(0x45);
        EXPECT_GE(port.clock.NowMicros() - start, 5000u);  // the full wait is back
    }
}

}  // namespace
}  // namespace dotmq
