// The tools' table of display modules against the plug-in's own: a row for every module the
// plug-in offers, each running the module the player lists under the name the row expects.
#include <gtest/gtest.h>

#include <cstring>

#include "plugin/shell/plugin_entry.h"
#include "tools/modules.h"

namespace dotmq::tools {
namespace {

// What the player lists for each name --module takes.
struct Expected {
    const char* name;
    const char* description;
};
constexpr Expected kExpected[] = {
    {"window", "Window (LCD Simulation)"},
    {"lcd", "LCD Panel"},
    {"vfd", "Futaba VFD Panel"},
    {"serial", "Serial LCD (Matrix Orbital)"},
};

TEST(ToolModulesTest, EveryRowRunsTheModuleOfItsName) {
    const std::vector<ToolModule>& modules = ToolModules();
    ASSERT_EQ(modules.size(), static_cast<size_t>(kModuleCount))
        << "the plug-in has a module the tools do not know, or the other way round";
    for (const Expected& expected : kExpected) {
        const ToolModule* row = FindModule(expected.name);
        ASSERT_NE(row, nullptr) << expected.name;
        const VisModule* record = ModuleRecord(row->module);
        ASSERT_NE(record, nullptr) << expected.name;
        EXPECT_STREQ(record->description, expected.description) << expected.name;
    }
    EXPECT_EQ(FindModule("none"), nullptr);
}

}  // namespace
}  // namespace dotmq::tools
