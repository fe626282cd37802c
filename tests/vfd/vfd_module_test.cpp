// The "Futaba VFD Panel" module as the player runs it: Init on a module record, the start-up
// banner on the emulated module, Quit.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "emu/parallel_port.h"
#include "emu/vfd_module.h"
#include "emu/virtual_clock.h"
#include "plugin/platform/service.h"
#include "plugin/shell/display_run.h"
#include "plugin/shell/plugin_entry.h"
#include "plugin/shell/product.h"
#include "plugin/shell/startup_banner.h"
#include "tests/fakes/module_run_rig.h"

namespace dotmq {
namespace {

using emu::EmulatedVfdModule;
constexpr uint8_t kClear = 0x0B;

// The player's side of a display run, with everything else in place: a virtual clock, a
// player that answers the version query, the settings file and the emulated port.
class VfdModuleRun : public fakes::ModuleRunRig {
  public:
    VfdModuleRun(const std::string& contents, uint16_t portBase, bool attachModule)
        : ModuleRunRig(contents), port(clock, portBase, emu::PortKind::Bidirectional) {
        if (attachModule) {
            port.Attach(&module);
        }
        clock.OnSleep([this](uint32_t ms) {
            if (ms == kBannerMs) {
                banner = module.Screen();
                creditGlyph = module.Glyph(1);
            }
        });
    }
    ~VfdModuleRun() { port.Attach(nullptr); }

    int32_t Init() { return record->Init(record); }
    void Quit() { record->Quit(record); }

    emu::EmulatedParallelPort port;
    platform::ScopedService<platform::PortIo> useBus{port};
    EmulatedVfdModule module;
    VisModule* record = ModuleRecord(Module::Vfd);
    std::vector<std::string> banner;  // the module's screen while the banner stood
    std::array<uint8_t, EmulatedVfdModule::kGlyphRows> creditGlyph{};  // character 1 meanwhile
};

std::string Centered(const std::string& text) {
    const size_t left = (40 - text.size()) / 2;
    return std::string(left, ' ') + text + std::string(40 - left - text.size(), ' ');
}

struct PortCase {
    const char* name;
    const char* settings;
    uint16_t base;  // where the panel must be driven
};

void PrintTo(const PortCase& c, std::ostream* out) {
    *out << c.name;
}

class VfdModulePort : public testing::TestWithParam<PortCase> {};

TEST_P(VfdModulePort, TheBannerAppearsOnThePanelAtThePortOfTheSettings) {
    VfdModuleRun run(GetParam().settings, GetParam().base, true);
    EXPECT_STREQ(run.record->description, "Futaba VFD Panel");
    ASSERT_EQ(run.Init(), 0);
    run.Quit();

    // The credit line's first cell is custom character 1: the module's code 0xFD.
    std::string credit = kBannerCredit;
    credit[0] = static_cast<char>(0xFD);
    ASSERT_EQ(run.banner.size(), 4u);
    EXPECT_EQ(run.banner[0], Centered(kProductName));
    EXPECT_EQ(run.banner[1], Centered(credit));
    EXPECT_EQ(run.creditGlyph[0], 0b01110);  // the circled C's top row
    EXPECT_EQ(run.module.LostBytes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, VfdModulePort,
                         testing::Values(PortCase{"NoKey", "", 0x378},
                                         PortCase{"Port3BC", "[VFD]\nPort=3BC\n", 0x3BC},
                                         PortCase{"PortWith0x", "[vfd]\nport=0x278\n", 0x278},
                                         PortCase{"PortNotHex", "[VFD]\nPort=zz\n", 0x378}),
                         [](const testing::TestParamInfo<PortCase>& param) {
                             return std::string(param.param.name);
                         });

struct QuitCase {
    const char* name;
    const char* settings;
    bool cleared;
};

void PrintTo(const QuitCase& c, std::ostream* out) {
    *out << c.name;
}

class VfdModuleQuit : public testing::TestWithParam<QuitCase> {};

TEST_P(VfdModuleQuit, QuitClearsThePanelUnlessAskedNotTo) {
    VfdModuleRun run(GetParam().settings, 0x378, true);
    ASSERT_EQ(run.Init(), 0);
    const size_t mark = run.module.Received().size();
    run.Quit();
    const std::vector<uint8_t> quit(run.module.Received().begin() + static_cast<long>(mark),
                                    run.module.Received().end());
    EXPECT_EQ(quit, GetParam().cleared ? std::vector<uint8_t>{kClear} : std::vector<uint8_t>{});
    EXPECT_EQ(run.module.Screen(), std::vector<std::string>(4, std::string(40, ' ')));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, VfdModuleQuit,
    testing::Values(QuitCase{"ByDefault", "", true},
                    QuitCase{"ClearOnQuit1", "[Panel]\nClearOnQuit=1\n", true},
                    QuitCase{"ClearOnQuit0", "[Panel]\nClearOnQuit=0\n", false}),
    [](const testing::TestParamInfo<QuitCase>& param) { return std::string(param.param.name); });

// No module on the connector: the port's Busy line floats high, so the module looks busy for
// ever. The run must still start and Quit must still end, with bounded waits.
TEST(VfdModule, ARunWithoutAnAnsweringPanelStartsAndQuits) {
    VfdModuleRun run("", 0x378, false);
    ASSERT_EQ(run.Init(), 0);
    run.Quit();
    EXPECT_LT(run.clock.NowMicros(), 2'000'000u + 100'000u) << "the banner and 0.1 s of port time";
}

// Without any bus installed the native build has no port: every read gives 0xFF, which the
// handshake takes as a ready module; the run starts and ends without a hang.
TEST(VfdModule, ARunWithNoPortAtAll) {
    setenv("DOTMQ_PARPORT", "none", 1);
    fakes::ModuleRunRig rig;
    VisModule* record = ModuleRecord(Module::Vfd);
    ASSERT_EQ(record->Init(record), 0);
    record->Quit(record);
    EXPECT_EQ(platform::Service<platform::PortIo>().In(0x379), 0xFF);
    unsetenv("DOTMQ_PARPORT");
}

}  // namespace
}  // namespace dotmq
