// The LCD module's Init as the player calls it: section "LCD" of the settings file, the probe's
// message box, and the start-up banner on the emulated panel.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "emu/hd44780.h"
#include "emu/parallel_port.h"
#include "emu/virtual_clock.h"
#include "plugin/platform/service.h"
#include "plugin/shell/display_run.h"
#include "plugin/shell/plugin_entry.h"
#include "plugin/shell/plugin_objects.h"
#include "plugin/shell/startup_banner.h"
#include "tests/fakes/module_run_rig.h"
#include "tests/lcd/lcd_rig.h"

namespace dotmq {
namespace {

using platform::ScopedService;

// The circled C of the banner's credit line, as the panel must show it.
const std::vector<uint8_t> kCircledC = {0x0E, 0x11, 0x17, 0x19, 0x19, 0x17, 0x11, 0x0E};

// A player, a settings file beside the "library", a card at `cardBase` with a 40 x 4
// two-controller panel, and the screen as it stood during the banner.
class LcdModuleTest : public testing::Test, protected fakes::ModuleRunRig {
  protected:
    void Start(const std::string& lcdSection, uint16_t cardBase, bool stuckBusy,
               emu::PortKind kind = emu::PortKind::Bidirectional) {
        settings.Rewrite("[Panel]\nColumns=40\nLines=4\n[LCD]\n" + lcdSection);
        port = std::make_unique<emu::EmulatedParallelPort>(clock, cardBase, kind);
        port->Attach(&panel);
        panel.SetStuckBusy(stuckBusy);
        bus = std::make_unique<ScopedService<platform::PortIo>>(*port);
        clock.OnSleep([this](uint32_t ms) {
            if (ms == kBannerMs) {
                for (int32_t line = 0; line < 4; ++line) {
                    banner.push_back(panel.Line(line));
                }
                creditGlyph = panel.CellGlyph(13, 1);
            }
        });
        module.moduleInstance = nullptr;
        result = ModuleRecord(Module::Lcd)->Init(&module);
    }
    void TearDown() override {
        EndDisplayRun(&module);
        clock.OnSleep(nullptr);
    }

    emu::Hd44780Panel panel{emu::PanelLayout::Dual(40, 4)};
    std::unique_ptr<emu::EmulatedParallelPort> port;
    std::unique_ptr<ScopedService<platform::PortIo>> bus;
    VisModule module{};
    int32_t result = -1;
    std::vector<std::string> banner;
    std::vector<uint8_t> creditGlyph;
};

TEST_F(LcdModuleTest, TheBannerStandsCentredOnAFortyByFourPanel) {
    Start("", 0x378, false);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(banner.size(), 4u);
    EXPECT_EQ(banner[0], std::string(15, ' ') + "Dotmarquee" + std::string(15, ' '));
    EXPECT_EQ(banner[1], std::string(13, ' ') + "\x01 2026 Dotcrew" + std::string(13, ' '));
    EXPECT_EQ(banner[2], std::string(40, ' '));
    EXPECT_EQ(banner[3], std::string(40, ' '));
    EXPECT_EQ(creditGlyph, kCircledC);
    EXPECT_EQ(panel.LostWrites(), 0u);

    EndDisplayRun(&module);  // ClearOnQuit: the panel is blank, the port stays set up
    for (int32_t line = 0; line < 4; ++line) {
        EXPECT_EQ(panel.Line(line), std::string(40, ' '));
    }
}

TEST_F(LcdModuleTest, AnotherModuleWithoutThisPanelNeverDrivesIt) {
    Start("", 0x378, false);
    ASSERT_EQ(result, 0);
    EndDisplayRun(&module);
    const size_t afterQuit = panel.transfers.size();
    // The window module, whose device is not this panel, after the panel's run has ended.
    VisModule window{};
    if (ModuleRecord(Module::Window)->Init(&window) == 0) {
        ModuleRecord(Module::Window)->Quit(&window);
    }
    EXPECT_EQ(panel.transfers.size(), afterQuit);
    for (int32_t line = 0; line < 4; ++line) {
        EXPECT_EQ(panel.Line(line), std::string(40, ' '));
    }
}

// With no section "LCD" at all the open chooses its writer by the probe and the busy-flag test,
// and that test must run on the panel's own geometry: a one-controller panel tested as the
// display's first 40 x 4 would fail it for want of a second controller and be driven blind,
// far too fast.
TEST(LcdModuleGeometryTest, EveryPanelShowsTheBannerAndTheLayoutWithTheDefaultOpen) {
    struct Case {
        int32_t columns;
        int32_t lines;
        int32_t nameColumn;  // where the banner's name stands on line 0
    };
    const Case cases[] = {
        {16, 1, 3}, {16, 2, 3}, {16, 4, 3},  {20, 1, 5},  {20, 2, 5}, {20, 4, 5},
        {24, 2, 7}, {40, 1, 7}, {40, 2, 15}, {40, 3, 15}, {24, 4, 7}, {40, 4, 15},
    };
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.columns) + "x" + std::to_string(c.lines);
        SCOPED_TRACE(size);
        const std::string label = "on " + size;
        fakes::ModuleRunRig rig("[Panel]\nColumns=" + std::to_string(c.columns) +
                                "\nLines=" + std::to_string(c.lines) +
                                "\n[PlayStaticItems]\nitem1text=" + label +
                                "\nitem1x=0\nitem1y=" + std::to_string(c.lines - 1) + "\n");
        emu::VirtualClock& clock = rig.clock;
        emu::Hd44780Panel panel{emu::PanelLayout::For(c.columns, c.lines)};
        emu::EmulatedParallelPort port{clock, 0x378, emu::PortKind::Bidirectional};
        ScopedService<platform::PortIo> bus{port};
        // Each case meets the display as the library's load leaves it, 40 x 4, with no panel on
        // the card yet to take what that sends.
        Objects().lcd.SetSize(40, 4);
        port.Attach(&panel);
        std::string bannerLine;
        clock.OnSleep([&](uint32_t ms) {
            if (bannerLine.empty() && (ms == kBannerMs || ms == kHalfBannerMs)) {
                bannerLine = panel.Line(0);
            }
        });
        VisModule module{};
        ASSERT_EQ(ModuleRecord(Module::Lcd)->Init(&module), 0);
        EXPECT_EQ(bannerLine.find("Dotmarquee"), static_cast<size_t>(c.nameColumn)) << bannerLine;
        EXPECT_EQ(panel.Line(c.lines - 1).substr(0, label.size()), label);
        EXPECT_EQ(panel.LostWrites(), 0u);
        ModuleRecord(Module::Lcd)->Quit(&module);
        clock.OnSleep(nullptr);
        port.Attach(nullptr);
    }
}

enum class Banner { Shown, Dark, Either };

struct InitCase {
    const char* name;
    const char* lcd;  // section "LCD"
    uint16_t card;    // where the card answers
    emu::PortKind kind;
    bool stuckBusy;
    const char* box;  // the ShowInit text, or null for no box
    Banner banner;
};

class LcdModuleInitTest : public LcdModuleTest, public testing::WithParamInterface<InitCase> {};

TEST_P(LcdModuleInitTest, TheRunStartsWhateverThePortAndSettings) {
    const InitCase& c = GetParam();
    Start(c.lcd, c.card, c.stuckBusy, c.kind);
    EXPECT_EQ(result, 0);
    if (c.box == nullptr) {
        EXPECT_TRUE(boxes.boxes.empty());
    } else {
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.box);
        EXPECT_EQ(boxes.boxes[0].caption, "LCD Initilize Result");
        EXPECT_EQ(boxes.boxes[0].owner, nullptr);
    }
    ASSERT_EQ(banner.size(), 4u);
    if (c.banner != Banner::Either) {
        EXPECT_EQ(banner[0].find("Dotmarquee") == 15, c.banner == Banner::Shown) << banner[0];
    }
    if (c.banner == Banner::Shown) {
        EXPECT_EQ(panel.LostWrites(), 0u);
    }

    // However the panel answers, the whole start-up takes little beyond its own sleeps and the
    // spins after its data bytes (banner, icon glyphs, first draw), which a data delay held at
    // its bound makes 1 ms each.
    uint64_t slept = 0;
    for (uint32_t ms : clock.Sleeps()) {
        slept += ms;
    }
    uint64_t dataBytes = 0;
    for (const emu::Hd44780Panel::Transfer& transfer : panel.transfers) {
        dataBytes += transfer.data ? 1 : 0;
    }
    EXPECT_LT(clock.NowMicros() - slept * 1000, 100000u + dataBytes * 1000);
    EndDisplayRun(&module);  // and Quit finishes
}

constexpr emu::PortKind kBidirectional = emu::PortKind::Bidirectional;
const InitCase kInitCases[] = {
    {"no Port key opens 0x378", "ShowInit=1\n", 0x378, kBidirectional, false,
     "Bi-Directional Parallel Port Detected!", Banner::Shown},
    {"Port 278", "Port=278\n", 0x278, kBidirectional, false, nullptr, Banner::Shown},
    {"Port zz opens 0x378", "Port=zz\n", 0x378, kBidirectional, false, nullptr, Banner::Shown},
    {"standard port with timed waits", "ShowInit=1\nControlDelay=2\nDataDelay=50000\n", 0x378,
     emu::PortKind::Standard, false, "Standard Port Detected (Bi-Directional mode not detected).",
     Banner::Shown},
    // Without delay keys a timed writer waits what every HD44780 needs.
    {"standard port without delays", "ShowInit=1\n", 0x378, emu::PortKind::Standard, false,
     "Standard Port Detected (Bi-Directional mode not detected).", Banner::Shown},
    {"standard port, sleeps without delays", "Compatibility=2\n", 0x378, emu::PortKind::Standard,
     false, nullptr, Banner::Shown},
    {"no port answers", "ShowInit=1\n", 0x3BC, kBidirectional, false, "No Parallel Port Detected.",
     Banner::Dark},
    {"no port, ShowInit 0", "ShowInit=0\n", 0x3BC, kBidirectional, false, nullptr, Banner::Dark},
    {"stuck busy flag falls back to a timed writer",
     "ShowInit=1\nCompatibility=1\nControlDelay=2\nDataDelay=1\n", 0x378, kBidirectional, true,
     "Bi-Directional Parallel Port Detected but busy flag was stuck high.", Banner::Shown},
    // The panel is faulty; what it shows is its business, but the run must go on and end.
    {"stuck busy flag with a busy-flag writer", "OpenMode=3\n", 0x378, kBidirectional, true,
     nullptr, Banner::Either},
    {"unknown OpenMode and Compatibility", "OpenMode=9\nCompatibility=7\n", 0x378, kBidirectional,
     false, nullptr, Banner::Shown},
    {"negative delays", "OpenMode=1\nControlDelay=-1\nDataDelay=-5\n", 0x378, kBidirectional, false,
     nullptr, Banner::Shown},
};

INSTANTIATE_TEST_SUITE_P(Settings, LcdModuleInitTest, testing::ValuesIn(kInitCases),
                         [](const testing::TestParamInfo<InitCase>& param) {
                             std::string name;
                             for (const char* p = param.param.name; *p != '\0'; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace dotmq
