// The "Window (LCD Simulation)" module as the player runs it, on the in-memory window service:
// its settings, the window it opens, and what Quit leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "emu/virtual_clock.h"
#include "plugin/display/current_display.h"
#include "plugin/platform/service.h"
#include "plugin/shell/plugin_entry.h"
#include "plugin/shell/plugin_objects.h"
#include "tests/fakes/fake_windows.h"
#include "tests/fakes/module_run_rig.h"

namespace dotmq {
namespace {

using platform::ScopedService;

constexpr const char* kClass = "DotmqWindow";

// The rig is a base class, so it is built before the members below and outlives them.
class WindowModuleTest : public testing::Test, protected fakes::ModuleRunRig {
  protected:
    WindowModuleTest() {
        // These handles are plain numbers that the tests never dereference; moduleInstance serves
        // again after Quit, to look the window class up.
        module.parentWindow = reinterpret_cast<platform::WindowHandle>(0x4711);
        module.moduleInstance = reinterpret_cast<platform::ModuleHandle>(0x10000000);
    }

    // Null while no window of the class is open, which lets a test tell "never opened" from
    // "opened".
    platform::WindowHandle Window() {
        const auto found = windows.WindowsOfClass(kClass);
        return found.empty() ? nullptr : found.front();
    }

    fakes::FakeWindows windows;
    // Declared after windows, so its scope ends before the fake it refers to is destroyed.
    ScopedService<platform::WindowSystem> useWindows{windows};
    VisModule module{};
};

TEST_F(WindowModuleTest, TheSettingsGiveTheWindowItsZoomAndPlace) {
    struct Case {
        const char* ini;
        int32_t zoom;
        bool topmost;
        int32_t width, height;
    };
    // Every row fits width = columns * (5 * zoom + 1) + 3 and height = lines * (8 * zoom + 1) + 3.
    // With 20 columns, 2 lines and zoom 8 that is 20 * 41 + 3 = 823 by 2 * 65 + 3 = 133. Without
    // [Panel] keys the size is that of 40 columns by 4 lines. Zooms 0 and -4 end at 1, zoom 9 ends
    // at 8, and AlwaysOnTop=2 counts as on.
    const Case cases[] = {
        {"", 1, false, 243, 39},
        {"[Window]\nAlwaysOnTop=2\n", 1, true, 243, 39},
        {"[Window]\nWindowZoom=0\n[Panel]\nColumns=20\nLines=2\n", 1, false, 123, 21},
        {"[Window]\nWindowZoom=-4\nAlwaysOnTop=0\n", 1, false, 243, 39},
        {"[Window]\nWindowZoom=9\n[Panel]\nColumns=20\nLines=2\n", 8, false, 823, 133},
        {"[Window]\nWindowZoom=3\nAlwaysOnTop=1\n[Panel]\nColumns=1\nLines=1\n", 3, true, 19, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // The rows share one fixture, so each Init follows the Quit of the row before and must not
        // keep its values.
        settings.Rewrite(c.ini);
        WindowDisplay& display = Objects().window;
        ASSERT_EQ(ModuleRecord(Module::Window)->Init(&module), 0);
        EXPECT_EQ(CurrentDisplay(), &display);
        EXPECT_EQ(display.Zoom(), c.zoom);
        const platform::MemoryWindows::WindowInfo info = windows.Info(Window());
        ASSERT_TRUE(info.exists);
        EXPECT_TRUE(info.visible);
        EXPECT_EQ(info.topmost, c.topmost);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        // Centred on the 1024 x 768 screen for the size the start-up gave it, whatever size
        // the run before left the display at.
        EXPECT_EQ(info.x, 512 - c.width / 2);
        // The halves are whole numbers: 243 by 39 puts the corner at 512 - 121 = 391 and 384 - 19
        // = 365.
        EXPECT_EQ(info.y, 384 - c.height / 2);
        const int32_t height = display.CharHeight();
        // The same 8 at every zoom, so the height is in dots and not in pixels.
        EXPECT_EQ(height, 8);

        // Quit: the window goes first, so its class can go, and the UI thread ends.
        ModuleRecord(Module::Window)->Quit(&module);
        EXPECT_TRUE(windows.WindowsOfClass(kClass).empty());
        EXPECT_FALSE(windows.ClassExists(kClass, module.moduleInstance));
        EXPECT_FALSE(Objects().uiThread.Running());
        EXPECT_EQ(windows.LiveBitmaps(), 0);
        EXPECT_EQ(windows.LiveSurfaces(), 0);
    }
}

TEST_F(WindowModuleTest, ConfigBeforeInitAndRenderFromThePlayersThreadChangeNothing) {
    ModuleRecord(Module::Window)->Config(&module);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(windows.WindowsOfClass(kClass).empty());

    ASSERT_EQ(ModuleRecord(Module::Window)->Init(&module), 0);
    // Taken after Init and compared only after the join, so the other thread cannot be drawing
    // during either reading.
    const std::vector<uint32_t> before = windows.Pixels(Window());
    std::thread playersThread([&] { EXPECT_EQ(ModuleRecord(Module::Window)->Render(&module), 0); });
    playersThread.join();
    EXPECT_EQ(windows.Pixels(Window()), before);
    ModuleRecord(Module::Window)->Quit(&module);
    EXPECT_TRUE(windows.WindowsOfClass(kClass).empty());
}

TEST_F(WindowModuleTest, ARefusedClassStillRunsWithCellsOfNoSize) {
    // Must be set before Init, which is where the class is registered.
    windows.refuseClass = true;
    ASSERT_EQ(ModuleRecord(Module::Window)->Init(&module), 0);
    EXPECT_EQ(CurrentDisplay(), &Objects().window);
    const int32_t width = Objects().window.CharWidth();
    const int32_t height = Objects().window.CharHeight();
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_TRUE(windows.WindowsOfClass(kClass).empty());
    // Quit has to cope with a run that never had a window.
    ModuleRecord(Module::Window)->Quit(&module);
}

}  // namespace
}  // namespace dotmq
