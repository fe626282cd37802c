/*
 * Checks where the settings file is looked for and how its values are read. ComputeSettingsPath
 * builds the path from the module's file name, which it gets through the ModuleFile service, and
 * SettingsPath hands the result back, so the service has to be in place before the path is
 * computed. The readers take a path on each call, which lets the tests point them at temporary
 * files. Ports are read as hexadecimal and fall back to a default when the text gives no number.
 */
#include "plugin/shell/settings.h"

#include <gtest/gtest.h>

#include "plugin/platform/service.h"
#include "plugin/shell/settings_path.h"
#include "tests/fakes/fakes.h"

namespace dotmq {
namespace {

TEST(SettingsPath, BesideTheLibrary) {
    struct Case {
        std::string moduleName;
        std::string want;
    };
    const Case cases[] = {
        {"C:\\Hosts\\Plugins\\vis_Dotmq.dll", "C:\\Hosts\\Plugins\\vis_Dotmq.ini"},
        {"vis_Dotmq.dll", "vis_Dotmq.ini"},
        {"C:\\vis_Dotmq.dll", "C:\\vis_Dotmq.ini"},
    };
    for (const Case& c : cases) {
        fakes::InjectedModuleFile module(c.moduleName);
        platform::ScopedService<platform::ModuleFile> use(module);
        // Computed anew for each case, replacing the path kept from the one before. A module name
        // without a folder gives the bare settings name.
        ComputeSettingsPath(nullptr);
        EXPECT_EQ(SettingsPath(), c.want) << c.moduleName;
    }
}

TEST(SettingsPath, AFolderTooLongIsCutToFit) {
    // The folder fits the name's 259 characters, but not with the settings file's name.
    const std::string folder = "C:\\" + std::string(246, 'f') + "\\";
    // The folder has 3 + 246 + 1 = 250 characters; the 13 of the settings file's name would make
    // 263.
    fakes::InjectedModuleFile module(folder + "vis_Dotmq.dll");
    platform::ScopedService<platform::ModuleFile> use(module);
    ComputeSettingsPath(nullptr);
    const std::string path = SettingsPath();
    EXPECT_EQ(path.size(), kSettingsPathSize - 1);
    // The cut comes out of the folder: the file name's 13 characters stay whole at the end, and
    // the path still starts as the folder does.
    EXPECT_EQ(path.substr(path.size() - 13), "vis_Dotmq.ini");
    EXPECT_EQ(path.substr(0, 10), "C:\\fffffff");
}

TEST(ReadHexSetting, ReadsHexadecimalOrGivesTheDefault) {
    struct Case {
        const char* line;
        int32_t want;
    };
    // Digits are hexadecimal with or without 0x, so 888 is 0x888 and not 0x378, its decimal
    // reading. Text without a digit to read, such as zz or a lone sign, gives the default, yet a
    // bare 0x counts as 0. Results wrap into 32 signed bits: ffffffff is -1, and -ffffffff, which
    // just fits the nine characters, is 1.
    const Case cases[] = {
        {"Port=3bc", 0x3BC},
        {"Port=3BC", 0x3BC},
        {"Port=0x278", 0x278},
        {"Port=888", 0x888},
        {"Port=956", 0x956},
        {"Port=zz", 0x378},
        {"Port=", 0x378},
        {"Other=1", 0x378},
        {"Port=  2bc", 0x2BC},
        {"Port=0000000123", 0x12},  // cut to its first 9 characters
        // Signs, prefixes and what follows the digits, as the DLL's C runtime reads "%x".
        {"Port=+2bc", 0x2BC},
        {"Port=-1", -1},
        {"Port=-10", -16},
        {"Port=-0x10", -16},
        {"Port=0X1F", 0x1F},
        {"Port=\" \t3bc\"", 0x3BC},
        {"Port=3bcq", 0x3BC},
        {"Port=12 34", 0x12},
        {"Port=0x", 0},
        {"Port=0xzz", 0},
        {"Port=-", 0x378},
        {"Port=- 5", 0x378},
        {"Port=+-5", 0x378},
        {"Port=x10", 0x378},
        {"Port=ffffffff", -1},
        {"Port=-ffffffff", 1},
        {"Port=80000000", INT32_MIN},
        // Only nine digits without a sign or prefix go past 32 bits: held at 0xFFFFFFFF.
        {"Port=100000000", -1},
        {"Port=fffffffff", -1},
        {"Port=-100000000", -0x10000000},  // cut to -10000000
        {"Port=0x1000000000", 0x1000000},  // cut to 0x1000000
    };
    for (const Case& c : cases) {
        fakes::TempSettingsFile file(std::string("[LCD]\n") + c.line + "\n");
        EXPECT_EQ(ReadHexSetting("LCD", "Port", 0x378, file.Path()), c.want) << c.line;
    }
    // A missing key reads the formatted default back, whatever its sign.
    for (int32_t fallback : {0, 0x378, -1, INT32_MIN, INT32_MAX}) {
        // Eight hexadecimal digits hold any 32-bit value and fit the nine characters kept: -1 is
        // ffffffff and INT32_MIN is 80000000.
        fakes::TempSettingsFile file("[LCD]\n");
        EXPECT_EQ(ReadHexSetting("LCD", "Port", fallback, file.Path()), fallback) << fallback;
    }
}

TEST(Settings, AMissingFileGivesEveryDefault) {
    const char* path = "/nonexistent/vis_Dotmq.ini";
    const PanelSettings panel = ReadPanelSettings(path);
    EXPECT_EQ(panel.columns, 40);
    EXPECT_EQ(panel.lines, 4);
    EXPECT_EQ(panel.tickDelay, 20);
    EXPECT_TRUE(ReadClearOnQuit(path));
    EXPECT_EQ(ReadLcdSettings(path).port, 0x378);
    EXPECT_EQ(ReadLcdSettings(path).openMode, 0);
    EXPECT_FALSE(ReadLcdSettings(path).showInit);
    EXPECT_EQ(ReadVfdSettings(path).port, 0x378);
    EXPECT_EQ(ReadWindowSettings(path).zoom, 1);
    const VisSettings vis = ReadVisSettings(path);
    EXPECT_EQ(vis.spectrumX, -1);
    EXPECT_EQ(vis.spectrumHeight, 1);
    EXPECT_EQ(vis.spectrumFalloff, 12);
    EXPECT_EQ(vis.oscilloscopeWidth, -1);
    EXPECT_EQ(vis.miniVisBackBuffer, 1);
}

TEST(Settings, KeysAreFoundInAnyCaseAndClampedWhereTheyMustBe) {
    // Out-of-range values are not all treated alike: WindowZoom=12 is held to 8, OpenMode=7 goes
    // to 0, and SpectrumFalloff=300 stays as it is. ShowInit=2 counts as true. OscilliscopeX is
    // the spelling the reader matches for oscilloscopeX.
    fakes::TempSettingsFile file(
        "[PANEL]\ntickdelay=5\ncolumns=abc\nClearOnQuit=0\n"
        "[window]\nWindowZoom=12\nAlwaysOnTop=1\n"
        "[Lcd]\nOpenMode=7\nCompatibility=3\nControlDelay=-4\nDataDelay=9\nShowInit=2\nPort=zz\n"
        "[VFD]\nPort=3BC\n"
        "[Vis]\nOscilliscopeX=3\nSpectrumFalloff=300\n");
    const PanelSettings panel = ReadPanelSettings(file.Path());
    EXPECT_EQ(panel.tickDelay, 5);
    // The key is there, so the default of 40 does not step in.
    EXPECT_EQ(panel.columns, 0);  // not a number
    EXPECT_FALSE(ReadClearOnQuit(file.Path()));
    EXPECT_EQ(ReadWindowSettings(file.Path()).zoom, 8);
    EXPECT_TRUE(ReadWindowSettings(file.Path()).alwaysOnTop);
    const LcdSettings lcd = ReadLcdSettings(file.Path());
    EXPECT_EQ(lcd.openMode, 0);
    EXPECT_EQ(lcd.compatibility, 3);
    EXPECT_EQ(lcd.controlDelay, -4);  // used as read; the writers bound it
    EXPECT_EQ(lcd.dataDelay, 9);
    EXPECT_TRUE(lcd.showInit);
    EXPECT_EQ(lcd.port, 0x378);
    EXPECT_EQ(ReadVfdSettings(file.Path()).port, 0x3BC);
    EXPECT_EQ(ReadVisSettings(file.Path()).oscilloscopeX, 3);
    EXPECT_EQ(ReadVisSettings(file.Path()).spectrumFalloff, 300);

    // The same path with new contents: the reader has to pick up the change. With 12 held to 8
    // above, 0 raised to 1 shows the zoom's range as 1 to 8.
    file.Rewrite("[Window]\nWindowZoom=0\n");
    EXPECT_EQ(ReadWindowSettings(file.Path()).zoom, 1);
}

}  // namespace
}  // namespace dotmq
