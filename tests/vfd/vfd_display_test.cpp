// The VFD panel as a person sees it: the emulated module on an emulated parallel port, driven
// by VfdDisplay through the port I/O service.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "emu/parallel_port.h"
#include "emu/vfd_module.h"
#include "emu/virtual_clock.h"
#include "plugin/display/vfd/vfd_display.h"
#include "plugin/display/vfd/vfd_link.h"
#include "plugin/platform/service.h"

namespace dotmq {
namespace {

using emu::EmulatedVfdModule;
using Bytes = std::vector<uint8_t>;

constexpr uint16_t kBase = 0x378;
const std::string kBlankLine(40, ' ');

// A VFD module on a bidirectional port at 0x378, the display opened on it.
class VfdPanel : public testing::Test {
  protected:
    VfdPanel() {
        port.Attach(&module);
        display.OpenPort(kBase);
    }
    ~VfdPanel() override { port.Attach(nullptr); }

    // The bytes the module took since the mark.
    Bytes Since(size_t mark) const {
        return Bytes(module.Received().begin() + static_cast<long>(mark), module.Received().end());
    }
    size_t Mark() const { return module.Received().size(); }

    emu::VirtualClock clock;
    platform::ScopedService<platform::Clock> useClock{clock};
    emu::EmulatedParallelPort port{clock, kBase, emu::PortKind::Bidirectional};
    platform::ScopedService<platform::PortIo> useBus{port};
    EmulatedVfdModule module;
    VfdDisplay display;  // last: it restores the port while the bus is still there
};

TEST_F(VfdPanel, OpeningInitialisesTheModuleWithItsPause) {
    EXPECT_EQ(module.Received(), (Bytes{0x1F, 0x1F, 0x13}));
    EXPECT_EQ(clock.Sleeps(), std::vector<uint32_t>{1});
    EXPECT_EQ(module.LostBytes(), 0);
    EXPECT_EQ(display.CharWidth(), 5);
    EXPECT_EQ(display.CharHeight(), 7);
    EXPECT_EQ(display.CustomCharCount(), 3);
}

TEST_F(VfdPanel, TextLandsWhereTheCursorIs) {
    display.Clear();
    display.SetCursor(5, 1);
    display.PutString("Hello", kTranslate);
    display.SetCursor(39, 3);
    display.PutString("!", kTranslate);
    display.SetCursor(0, 0);
    display.PutString("top", kNoTranslation);
    EXPECT_EQ(module.Screen(), (std::vector<std::string>{"top" + std::string(37, ' '),
                                                         "     Hello" + std::string(30, ' '),
                                                         kBlankLine, std::string(39, ' ') + "!"}));
    EXPECT_EQ(module.LostBytes(), 0);
}

struct CursorCase {
    int32_t column, line;
    Bytes sent;
};

// A character written at the cursor: the module's position first, then the character.
TEST_F(VfdPanel, ACharacterIsSentAfterTheModulesPosition) {
    const CursorCase cases[] = {
        {5, 1, {0x10, 0x2D, 'A'}},
        {39, 3, {0x10, 0x9F, 'A'}},
        {0, 0, {0x10, 0x00, 'A'}},
        {45, 2, {0x10, 0x55, 'A'}},  // wrapped onto the 40-column grid first: (5, 2)
    };
    for (const CursorCase& c : cases) {
        const size_t mark = Mark();
        display.SetCursor(c.column, c.line);
        display.PutChar('A', kNoTranslation);
        EXPECT_EQ(Since(mark), c.sent) << c.column << "," << c.line;
    }
}

TEST_F(VfdPanel, LinesBeyondTheModulesFourAreNotAddressed) {
    display.SetSize(40, 5);
    display.SetCursor(0, 4);
    const size_t mark = Mark();
    display.PutChar('A', kNoTranslation);
    EXPECT_EQ(Since(mark), Bytes{'A'});
    EXPECT_EQ(display.CursorLine(), 4);
}

TEST_F(VfdPanel, TheLinkTakesAnyColumnModulo256) {
    // The display sends only cells of its grid; the link's position sum holds for any column.
    VfdLink link;
    link.SetPorts(kBase);
    const size_t mark = Mark();
    link.Goto(INT32_MAX, 3);  // (0x7FFFFFFF + 120) % 256
    link.Goto(INT32_MIN, 1);  // (0x80000000 + 40) % 256
    EXPECT_EQ(Since(mark), (Bytes{0x10, 0x77, 0x10, 0x28}));
}

TEST_F(VfdPanel, WritingPastTheLastCellRunsBackToTheTop) {
    display.Clear();
    display.SetCursor(0, 3);
    display.PutString(std::string(41, 'x').c_str(), kNoTranslation);
    EXPECT_EQ(module.Line(3), std::string(40, 'x'));
    EXPECT_EQ(module.Line(0), "x" + std::string(39, ' '));
    EXPECT_EQ(display.CursorColumn(), 1);
    EXPECT_EQ(display.CursorLine(), 0);
}

struct CodeCase {
    int32_t code;
    bool translate;
    bool accepted;
    Bytes sent;
};

TEST_F(VfdPanel, CharacterCodesAndTheirTranslation) {
    const CodeCase cases[] = {
        {0x41, kNoTranslation, true, {0x41}},
        {0xE9, kNoTranslation, true, {0xE9}},
        {0x141, kTranslate, true, {0x41}},
        {0x141, kNoTranslation, true, {0x41}},  // low 8 bits only
        {0, kNoTranslation, true, {0xFC}},
        {1, kNoTranslation, true, {0xFD}},
        {1, kTranslate, true, {0xFD}},
        {2, kTranslate, true, {0xFE}},
        {'\\', kTranslate, true, {0x2F}},
        {'\\', kNoTranslation, true, {0x5C}},
        {219, kTranslate, true, {0x7F}},
        {254, kTranslate, true, {0x9F}},
        {10, kTranslate, true, {0x20}},
        {31, kTranslate, true, {0x20}},  // translated commands: spaces
        {3, kNoTranslation, false, {}},
        {10, kNoTranslation, false, {}},
        {31, kNoTranslation, false, {}},
        {0x107, kNoTranslation, false, {}},
    };
    for (const CodeCase& c : cases) {
        // Cell (3, 2) shows a code of no case, and the module's write position stands there.
        display.Clear();
        display.SetCursor(3, 2);
        display.PutChar(0xB0, kNoTranslation);
        display.SetCursor(2, 2);
        display.PutChar('*', kNoTranslation);
        const size_t mark = Mark();
        display.PutChar(c.code, c.translate);
        EXPECT_EQ(Since(mark), c.sent) << c.code;
        display.PutChar('!', kNoTranslation);  // lands after the code, or on it when refused
        EXPECT_EQ(module.Line(2)[c.accepted ? 4 : 3], '!') << c.code;
    }
}

TEST_F(VfdPanel, ARefusedCodeInsideATextIsSkippedWithoutAGap) {
    display.Clear();
    display.SetCursor(0, 1);
    display.PutString("ab\ncd", kNoTranslation);
    EXPECT_EQ(module.Line(1), "abcd" + std::string(36, ' '));
    EXPECT_EQ(display.CursorColumn(), 4);
}

// A code the module cannot show (the mono and stereo icons' custom characters 3 and up draw
// nothing on it) is not sent, nor is the position of its cell: the next character goes there.
TEST_F(VfdPanel, ARefusedCodeSendsNotEvenItsCellsPosition) {
    display.Clear();
    display.PutChar('a', kNoTranslation);
    const size_t mark = Mark();
    display.SetCursor(10, 2);
    display.PutChar(4, kNoTranslation);
    EXPECT_EQ(Since(mark), Bytes{});
    display.PutChar('!', kNoTranslation);
    EXPECT_EQ(Since(mark), (Bytes{0x10, 90, '!'}));
    EXPECT_EQ(module.Line(2)[10], '!');
}

struct GlyphCase {
    const char* name;
    std::array<uint8_t, 8> rows;  // as callers pass them: 8 rows, of which 7 are used
    Bytes pattern;                // the five bytes the module takes
};

const GlyphCase kGlyphCases[] = {
    {"top left dot", {0x10, 0, 0, 0, 0, 0, 0, 0}, {0x80, 0x00, 0x00, 0x00, 0x00}},
    {"bottom right dot", {0, 0, 0, 0, 0, 0, 0x01, 0}, {0x00, 0x00, 0x00, 0x00, 0x20}},
    {"every dot", {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F}, {0xFF, 0xFF, 0xFF, 0xFF, 0xE0}},
    {"bits above the five dots", {0xE0, 0xFF, 0, 0, 0, 0, 0, 0}, {0x07, 0xC0, 0x00, 0x00, 0x00}},
    {"eighth row unused", {0, 0, 0, 0, 0, 0, 0, 0x1F}, {0x00, 0x00, 0x00, 0x00, 0x00}},
    {"left column", {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0}, {0x84, 0x21, 0x08, 0x42, 0x00}},
    {"rows across byte edges",
     {0b01110, 0b10001, 0b10111, 0b11001, 0b11001, 0b10111, 0b10001, 0b01110},
     {0x74, 0x6F, 0x9C, 0xDE, 0x20}},
};

TEST_F(VfdPanel, CustomCharactersArePackedAndShowTheirDots) {
    for (int32_t index = 0; index < 3; ++index) {
        for (const GlyphCase& c : kGlyphCases) {
            const size_t mark = Mark();
            display.DefineChar(index, c.rows.data());
            Bytes expected{0x03, static_cast<uint8_t>(0xFC + index)};
            expected.insert(expected.end(), c.pattern.begin(), c.pattern.end());
            EXPECT_EQ(Since(mark), expected) << c.name << ", index " << index;
            for (int32_t row = 0; row < 7; ++row) {
                EXPECT_EQ(module.Glyph(index)[row], c.rows[row] & 0x1F)
                    << c.name << ", index " << index << ", row " << row;
            }
        }
    }
}

TEST_F(VfdPanel, ARedefinedCharacterChangesWhereItIsShownAndTheCursorStays) {
    const uint8_t bar[8] = {0x1F, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t dot[8] = {0, 0, 0, 0x04, 0, 0, 0, 0};
    display.DefineChar(2, bar);
    display.SetCursor(10, 0);
    display.PutChar(2, kTranslate);
    display.DefineChar(2, dot);
    display.PutChar('x', kNoTranslation);
    EXPECT_EQ(module.Line(0).substr(10, 2),
              "\xFE"
              "x");
    EXPECT_EQ(module.Glyph(2)[3], 0x04);
    EXPECT_EQ(module.Glyph(2)[0], 0x00);
}

TEST_F(VfdPanel, IndexesOutsideTheThreeCharactersSendNothing) {
    const uint8_t rows[8] = {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F};
    for (int32_t index : {-1, 3, 255}) {
        const size_t mark = Mark();
        display.DefineChar(index, rows);
        EXPECT_TRUE(Since(mark).empty()) << index;
    }
}

TEST_F(VfdPanel, ClearBlanksTheModuleAndTheNextTextStartsTopLeft) {
    display.SetCursor(3, 3);
    display.PutString("old", kNoTranslation);
    display.Clear();
    display.PutString("new", kNoTranslation);
    EXPECT_EQ(module.Screen(), (std::vector<std::string>{"new" + std::string(37, ' '), kBlankLine,
                                                         kBlankLine, kBlankLine}));
}

TEST_F(VfdPanel, TheHandshakeWaitsOutABusyModuleSoNoByteIsLost) {
    // A clear keeps the module busy far longer than one byte: the next bytes must wait.
    display.Clear();
    display.PutString("after a clear", kNoTranslation);
    EXPECT_EQ(module.Line(0).substr(0, 13), "after a clear");
    EXPECT_EQ(module.LostBytes(), 0);
}

// A module that never shows ready must not hold the panel's thread: one full wait, then every
// byte goes out after a single look at the status. When it answers again, all is as before.
TEST_F(VfdPanel, AModuleThatNeverAnswersCostsOneLongWait) {
    module.SetStuckBusy(true);
    const uint64_t start = clock.NowNanos();
    const uint64_t accessesBefore = port.Accesses();
    display.Clear();  // one byte
    const uint64_t firstByte = port.Accesses() - accessesBefore;
    EXPECT_GE(firstByte, 64200u);
    EXPECT_LE(firstByte, 64200u + 3u + 8u);

    const uint64_t accessesAfterFirst = port.Accesses();
    for (int32_t line = 0; line < 4; ++line) {
        display.SetCursor(0, line);
        display.PutString(std::string(40, '#').c_str(), kNoTranslation);
    }
    display.Clear();
    // Each line addressed (nothing the module did is trusted while it does not answer), its
    // 40 characters, a clear.
    const uint64_t perByte = (port.Accesses() - accessesAfterFirst) / (4 * 42 + 1);
    EXPECT_LE(perByte, 1u + 3u + 8u);
    EXPECT_LT(clock.NowNanos() - start, 70'000'000u);  // 70 ms of port time in all

    module.SetStuckBusy(false);
    display.SetCursor(0, 2);
    display.PutString("back", kNoTranslation);
    display.PutString(" again", kNoTranslation);
    EXPECT_EQ(module.Line(2).substr(0, 10), "back again");
    EXPECT_EQ(module.LostBytes(), 4 * 42 + 2) << "only the bytes sent while it was stuck";
}

}  // namespace
}  // namespace dotmq
