// The tools' table of display modules against the plug-in's own: a row for every module the
// plug-in offers, each at the index GetModule gives it, found by its name.
#include <gtest/gtest.h>

#include "plugin/shell/plugin_entry.h"
#include "tools/modules.h"

namespace dotmq::tools {
namespace {

TEST(ToolModulesTest, OneRowForEveryModuleOfThePlugInAtItsIndex) {
    const std::vector<ToolModule>& modules = ToolModules();
    for (size_t at = 0; at < modules.size(); ++at) {
        EXPECT_EQ(modules[at].index, static_cast<int32_t>(at)) << modules[at].name;
        EXPECT_NE(GetModule(modules[at].index), nullptr) << modules[at].name;
        EXPECT_EQ(FindModule(modules[at].name), &modules[at]);
    }
    EXPECT_EQ(GetModule(static_cast<int32_t>(modules.size())), nullptr)
        << "the plug-in has a module the tools do not know";
    EXPECT_EQ(FindModule("none"), nullptr);
}

}  // namespace
}  // namespace dotmq::tools
