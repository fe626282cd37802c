/*
 * Checks the modules a host reaches through winampVisGetHeader and GetModule, then the
 * configuration box that a module opens. The header hands out GetModule, which turns an index into
 * a record, and ModuleRecord has to reach the same record from the Module value. The records are
 * shared between tests, so a test that writes to one has to put it back.
 */
#include "plugin/shell/plugin_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "plugin/platform/service.h"
#include "tests/fakes/fakes.h"

namespace dotmq {
namespace {

TEST(PluginEntry, HeaderNamesTheProductAndItsModuleGetter) {
    VisHeader* header = winampVisGetHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header, winampVisGetHeader());
    EXPECT_EQ(header->version, 0x101);
    EXPECT_STREQ(header->description, "Dotmarquee v1.00");
    EXPECT_EQ(header->getModule, &GetModule);
}

TEST(PluginEntry, ModulesInTheirOrderAndNullOutsideIt) {
    struct Row {
        Module module;
        int32_t index;
        const char* description;
    };
    const Row rows[] = {
        {Module::Window, 0, "Window (LCD Simulation)"},
        {Module::Lcd, 1, "LCD Panel"},
        {Module::Vfd, 2, "Futaba VFD Panel"},
        {Module::Serial, 3, "Serial LCD (Matrix Orbital)"},
    };
    // A new module breaks the build here until rows gets its entry; GetModule(4) below then has to
    // move to the first index past the end.
    static_assert(sizeof rows / sizeof rows[0] == kModuleCount, "a row for every module");
    for (const Row& row : rows) {
        VisModule* module = GetModule(row.index);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(ModuleRecord(row.module), module);
        EXPECT_STREQ(module->description, row.description);
        EXPECT_EQ(module->latencyMs, 15);
        EXPECT_EQ(module->delayMs, 15);
        EXPECT_EQ(module->spectrumChannels, 2);
        EXPECT_EQ(module->waveformChannels, 1);
        EXPECT_EQ(module->Config, &ShowConfiguration);
        EXPECT_NE(module->Init, nullptr);
        EXPECT_NE(module->Render, nullptr);
        EXPECT_NE(module->Quit, nullptr);
        EXPECT_EQ(module->userData, nullptr);
        // Render is called without Init before it and with userData null, and still has to return
        // 0.
        EXPECT_EQ(module->Render(module), 0);
    }
    EXPECT_EQ(GetModule(4), nullptr);
    EXPECT_EQ(GetModule(-1), nullptr);
}

TEST(PluginEntry, ConfigurationBoxPointsToTheGuide) {
    fakes::RecordedMessageBoxes boxes;
    platform::ScopedService<platform::MessageBoxes> use(boxes);
    VisModule* module = ModuleRecord(Module::Lcd);
    // The handle is made up: it only has to come back unchanged as the box's owner.
    module->parentWindow = reinterpret_cast<platform::WindowHandle>(0x5150);
    module->Config(module);
    // Cleared before the ASSERT, which leaves the test on failure and would otherwise leave the
    // handle in the shared record.
    module->parentWindow = nullptr;
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Configuration");
    EXPECT_EQ(boxes.boxes[0].owner, reinterpret_cast<platform::WindowHandle>(0x5150));
    EXPECT_EQ(boxes.boxes[0].text,
              "Dotmarquee v1.00\nCopyright 2026 the Dotmarquee developers\n\n"
              "See the Dotmarquee INI Guide for details\non configuring the display.\n\n"
              "By using this software, you agree that\nyou have read and understand the Legal\n"
              "Notes in the vis_Dotmq.txt file\n");
}

}  // namespace
}  // namespace dotmq
