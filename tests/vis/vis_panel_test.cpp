// The visualizations on the emulated panels: the HD44780 LCD's glass and character memory and
// the instruction stream it took, and the VFD module's screen and user characters.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "emu/vfd_module.h"
#include "plugin/display/vfd/vfd_display.h"
#include "plugin/vis/visualization.h"
#include "tests/lcd/lcd_rig.h"
#include "tests/vis/frames.h"
#include "tests/vis/vis_fixture.h"

namespace dotmq::vis {
namespace {

using testing_lcd::LcdRig;
using testing_vis::Frame;
using Rows = std::vector<uint8_t>;

const Rows kBottomRow = {0, 0, 0, 0, 0, 0, 0, 0x1F};
const Rows kFull = Rows(8, 0x1F);

struct LcdVis {
    LcdVis(int32_t columns, int32_t lines) : rig(columns, lines) { rig.display.Clear(); }
    void SetUp(const VisSettings& settings) { run.SetUp(settings); }
    void Play(const Frame& frame) { run.Play(frame); }
    LcdRig rig;
    testing_vis::VisRun run{rig.display};
};

VisSettings Analyser(int32_t x, int32_t y, int32_t width, int32_t height) {
    VisSettings settings;
    settings.spectrumX = x;
    settings.spectrumY = y;
    settings.spectrumWidth = width;
    settings.spectrumHeight = height;
    return settings;
}

TEST(LcdVis, SilentAnalyserShowsTheBottomRowInEveryColumn) {
    LcdVis lcd(20, 2);
    lcd.SetUp(Analyser(0, 0, 20, 2));
    lcd.Play(Frame());
    EXPECT_EQ(lcd.rig.panel.Line(0), std::string(20, ' '));
    EXPECT_EQ(lcd.rig.panel.Line(1), std::string(20, '\0'));
    for (int32_t column = 0; column < 20; ++column) {
        EXPECT_EQ(lcd.rig.panel.CellGlyph(column, 1), kBottomRow) << column;
    }
    EXPECT_EQ(lcd.rig.panel.LostWrites(), 0u);
}

TEST(LcdVis, AFullScaleBinFillsItsBar) {
    // 20 bands: band 0 is bins 0 and 1, band 19 the 99 bins from 250.
    LcdVis lcd(20, 2);
    lcd.SetUp(Analyser(0, 0, 20, 2));
    Frame frame;
    frame.spectrum[1][1] = 255;
    frame.spectrum[1][300] = 255;
    lcd.Play(frame);
    for (int32_t line : {0, 1}) {
        EXPECT_EQ(lcd.rig.panel.CellGlyph(0, line), kFull) << line;
        EXPECT_EQ(lcd.rig.panel.CellGlyph(19, line), kFull) << line;
    }
    EXPECT_EQ(lcd.rig.panel.CellGlyph(1, 1), kBottomRow);
    EXPECT_EQ(lcd.rig.panel.Line(0), std::string(1, '\7') + std::string(18, ' ') + "\7");
}

TEST(LcdVis, CharacterMemoryHoldsTheBarAndLineGlyphs) {
    LcdVis bars(20, 2);
    bars.SetUp(Analyser(0, 0, 20, 1));
    LcdVis lines(20, 2);
    VisSettings scope;
    scope.oscilloscopeX = 0;
    scope.oscilloscopeY = 1;
    scope.oscilloscopeWidth = 20;
    lines.SetUp(scope);
    for (uint8_t code = 0; code < 8; ++code) {
        std::array<uint8_t, 8> bar{};
        std::array<uint8_t, 8> line{};
        for (int32_t row = 0; row < 8; ++row) {
            bar[row] = row >= 7 - code ? 0x1F : 0;
        }
        line[7 - code] = 0x1F;
        EXPECT_EQ(bars.rig.panel.Controller(0).Glyph(code), bar) << int(code);
        EXPECT_EQ(lines.rig.panel.Controller(0).Glyph(code), line) << int(code);
    }
    lines.Play(Frame());
    EXPECT_EQ(lines.rig.panel.Line(1), std::string(20, '\3'));
    EXPECT_EQ(lines.rig.panel.CellGlyph(7, 1), (Rows{0, 0, 0, 0, 0x1F, 0, 0, 0}));
}

TEST(LcdVis, TheMiniScopeIsAFlatLineInRowThreeAtSilence) {
    LcdVis lcd(20, 2);
    VisSettings settings;
    settings.oscilloscopeWidth = 4;
    settings.miniOscilloscopeX = 16;
    settings.miniOscilloscopeY = 0;
    lcd.SetUp(settings);
    lcd.Play(Frame());
    for (int32_t column = 16; column < 20; ++column) {
        EXPECT_EQ(lcd.rig.panel.CellGlyph(column, 0), (Rows{0, 0, 0, 0x1F, 0, 0, 0, 0}));
    }
}

// Replays the panel's instruction stream from `mark` on a copy of its DDRAM as it stood then,
// and counts the CGRAM bytes written into a custom character that some visible cell of a
// one-controller 20 x 2 panel showed at that moment.
int GlyphRewritesWhileShown(const emu::Hd44780Panel& panel,
                            const std::array<uint8_t, 128>& ddramAtMark, size_t mark) {
    std::array<uint8_t, 128> ddram = ddramAtMark;
    bool cgram = false;
    uint8_t address = 0;
    int rewrites = 0;
    for (size_t i = mark; i < panel.transfers.size(); ++i) {
        const emu::Hd44780Panel::Transfer& t = panel.transfers[i];
        if (!t.data) {
            if (t.byte & 0x80) {  // set DDRAM address
                cgram = false;
                address = t.byte & 0x7F;
            } else if (t.byte & 0x40) {  // set CGRAM address
                cgram = true;
                address = t.byte & 0x3F;
            }
            continue;
        }
        if (cgram) {
            const uint8_t character = address / 8;
            for (int32_t column = 0; column < 20; ++column) {
                for (uint8_t lineStart : {0x00, 0x40}) {
                    const uint8_t shown = ddram[lineStart + column];
                    if (shown < 16 && shown % 8 == character) {
                        ++rewrites;
                    }
                }
            }
            address = (address + 1) & 0x3F;
        } else {
            ddram[address & 0x7F] = t.byte;
            address = (address + 1) & 0x7F;
        }
    }
    return rewrites;
}

TEST(LcdVis, WithTheBackBufferNoShownGlyphIsEverRewritten) {
    struct Case {
        int32_t backBuffer;
        bool rewritesWhileShown;
    };
    for (const Case& c : {Case{1, false}, Case{0, true}}) {
        LcdVis lcd(20, 2);
        VisSettings settings;
        settings.spectrumWidth = 7;
        settings.miniSpectrumX = 3;
        settings.miniSpectrumY = 1;
        settings.miniVisBackBuffer = c.backBuffer;
        lcd.SetUp(settings);
        std::array<uint8_t, 128> ddram;
        for (int32_t a = 0; a < 128; ++a) {
            ddram[a] = lcd.rig.panel.Controller(0).Ddram(static_cast<uint8_t>(a));
        }
        const size_t mark = lcd.rig.panel.transfers.size();
        for (int tick = 0; tick < 20; ++tick) {
            lcd.Play(Frame().Level(static_cast<uint8_t>(tick * 37)));
        }
        EXPECT_EQ(GlyphRewritesWhileShown(lcd.rig.panel, ddram, mark) > 0, c.rewritesWhileShown)
            << "back buffer " << c.backBuffer;
        // Either way the cells end up showing the last picture, the same in every cell since
        // every bin of the last frame was at one level.
        EXPECT_EQ(lcd.rig.panel.CellGlyph(3, 1), lcd.rig.panel.CellGlyph(9, 1));
        EXPECT_EQ(lcd.rig.panel.LostWrites(), 0u);
    }
}

// The VFD module: 3 user characters of 5 x 7 dots.
class VfdVis : public testing::Test {
  protected:
    VfdVis() {
        port.Attach(&module);
        display.OpenPort(0x378);
        display.Clear();
    }
    ~VfdVis() override { port.Attach(nullptr); }
    void SetUp(const VisSettings& settings) { run.SetUp(settings); }
    void Play(const Frame& frame) { run.Play(frame); }
    bool DefinedAGlyphSince(size_t mark) const {
        const std::vector<uint8_t>& bytes = module.Received();
        for (size_t i = mark; i < bytes.size(); ++i) {
            if (bytes[i] == 0x03) {
                return true;
            }
        }
        return false;
    }

    emu::VirtualClock clock;
    platform::ScopedService<platform::Clock> useClock{clock};
    emu::EmulatedParallelPort port{clock, 0x378, emu::PortKind::Bidirectional};
    platform::ScopedService<platform::PortIo> useBus{port};
    emu::EmulatedVfdModule module;
    VfdDisplay display;
    testing_vis::VisRun run{display};
};

TEST_F(VfdVis, TooFewUserCharactersForBarOrLineGlyphs) {
    const size_t mark = module.Received().size();
    SetUp(Analyser(0, 0, 40, 1));
    EXPECT_FALSE(DefinedAGlyphSince(mark));
    VisSettings scope;
    scope.oscilloscopeX = 0;
    scope.oscilloscopeY = 0;
    scope.oscilloscopeWidth = 40;
    SetUp(scope);
    EXPECT_FALSE(DefinedAGlyphSince(mark));
}

TEST_F(VfdVis, SevenRowScopeCodes) {
    // 7 rows: 36 level units a row. Peaks 123 give code 0, 16 code 2, and 124 and up 7 rows
    // above silence: code 255, the module's own character there. Codes 3 to 6 are module
    // commands, which the display refuses: the cursor stays, the next column takes the cell.
    VisSettings scope;
    scope.oscilloscopeX = 0;
    scope.oscilloscopeY = 1;
    scope.oscilloscopeWidth = 5;
    SetUp(scope);
    Frame frame;
    const int8_t peaks[5] = {127, 123, 0, 16, 124};
    const SampleGroups groups = BuildSampleGroups(5);
    int32_t sample = 0;
    for (int32_t c = 0; c < 5; ++c) {
        for (int32_t k = 0; k < groups.sizes[c]; ++k) {
            frame.waveform[0][sample++] = peaks[c];
        }
    }
    Play(frame);
    EXPECT_EQ(module.Line(1).substr(0, 5), "\xFF\xFC\xFE\xFF ");
}

TEST_F(VfdVis, AMiniVisualizationHasAtMostTwoCellsWithTheBackBuffer) {
    VisSettings settings;
    settings.spectrumWidth = 10;
    settings.miniSpectrumX = 10;
    settings.miniSpectrumY = 2;
    SetUp(settings);
    std::vector<std::string> shown;
    for (int tick = 0; tick < 3; ++tick) {
        Play(Frame());
        shown.push_back(module.Line(2).substr(10, 3));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"\xFC\xFD ", "\xFE\xFC ", "\xFD\xFE "}));
    // 10 dot columns at silence: the bottom dot of each, on 7 rows.
    const std::array<uint8_t, 7> bottom = {0, 0, 0, 0, 0, 0, 0x1F};
    EXPECT_EQ(module.Glyph(0), bottom);
    EXPECT_EQ(module.Glyph(1), bottom);
}

}  // namespace
}  // namespace dotmq::vis
