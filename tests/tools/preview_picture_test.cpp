// dotmq preview --png: the picture of the simulation window, taken from the window module's own
// pixels, is the picture the font table predicts for what the layout shows, and the LCD module
// on the emulated panel gives the same picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/core/panel_picture.h"
#include "plugin/resources/font_a02.h"
#include "tests/tools/strict_png.h"
#include "tools/preview.h"

namespace dotmq::tools {
namespace {

// A one-controller LCD waits on its busy flag (OpenMode 3): the automatic choice falls back to
// fixed delays too short for the panel, which then loses bytes, as the real one would.
struct Case {
    const char* name;
    const char* ini;
    int32_t columns;
    int32_t lines;
    int32_t zoom;
    std::vector<std::string> shown;  // what the panel shows after the banner
};

class PreviewPictureTest : public ::testing::TestWithParam<Case> {};

TEST_P(PreviewPictureTest, TheWindowShowsWhatTheFontPredictsAsTheLcdDoes) {
    const Case& c = GetParam();
    const std::string dir = ::testing::TempDir();
    const std::string ini = dir + "preview_picture_" + c.name + ".ini";
    std::ofstream(ini) << c.ini;
    // One song a case: the cases run in parallel processes.
    const std::string song = dir + "preview_picture_silence_" + c.name + ".wav";
    ASSERT_EQ(
        std::system(("sox -n -r 44100 -c 2 -b 16 '" + song + "' trim 0 5 2>/dev/null").c_str()), 0);

    const host::GlyphSet font =
        host::GlyphsFromResource(resources::kFontResource, resources::kFontResourceSize);
    const host::PanelPicture expected =
        host::DrawPanel(c.columns, c.lines, c.zoom, host::PanelCodes(c.columns, c.shown), font);
    for (const char* module : {"window", "lcd"}) {
        PreviewOptions options;
        options.ini = ini;
        options.module = module;
        options.speed = 0;
        options.seconds = 3.5;
        options.png = dir + "preview_picture_" + c.name + "_" + module + ".png";
        options.at = {3};
        options.text = true;
        options.audio = {song};
        ASSERT_EQ(RunPreview(options), kExitClean) << module;
        const tests::StrictPng png = tests::ReadStrictPng(PictureName(options.png, options.at[0]));
        EXPECT_EQ(png.error, "") << module;
        EXPECT_EQ(host::DescribeDifference(expected, png.width, png.height, png.pixels), "")
            << module;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PreviewPictureTest,
    ::testing::Values(
        Case{"labels",
             "[PlayStaticItems]\nitem1text=Window (LCD Simulation)\nitem1x=8\nitem1y=2\n",
             40,
             4,
             1,
             {"", "", "        Window (LCD Simulation)", ""}},
        Case{"zoom3",
             "[Window]\nWindowZoom=3\n[Panel]\nColumns=20\nLines=2\n[LCD]\nOpenMode=3\n"
             "[PlayStaticItems]\n"
             "item1text={[0123]}\nitem1x=12\nitem1y=1\n",
             20,
             2,
             3,
             {"", "            {[0123]}"}}),
    [](const ::testing::TestParamInfo<Case>& each) { return std::string(each.param.name); });

// An accented label on every module with a character ROM, in that ROM's own glyphs (A00 has the
// ü but no é, A02 both), in the picture and as the text view's Unicode.
TEST(PreviewPicture, EveryModuleShowsTheCharacterSetTheSettingsName) {
    struct Set {
        const char* name;
        const uint8_t* resource;
        std::string shown;
        std::string text;
    };
    const Set sets[] = {
        {"A00", resources::kFontResource, "Cafe M\xF5ller", "Cafe Müller"},
        {"A02", resources::kFontResourceA02, "Caf\xE9 M\xFCller", "Café Müller"},
    };
    const std::string dir = ::testing::TempDir();
    const std::string song = dir + "preview_picture_silence_sets.wav";
    ASSERT_EQ(
        std::system(("sox -n -r 44100 -c 2 -b 16 '" + song + "' trim 0 5 2>/dev/null").c_str()), 0);
    for (const Set& set : sets) {
        const std::string ini = dir + "preview_picture_" + set.name + ".ini";
        std::ofstream(ini) << "[Panel]\nColumns=16\nLines=2\nCharacterSet=" << set.name
                           << "\n[LCD]\nOpenMode=3\n"
                           << "[PlayStaticItems]\nitem1text=Café Müller\nitem1x=0\nitem1y=0\n";
        const host::PanelPicture expected =
            host::DrawPanel(16, 2, 1, host::PanelCodes(16, {set.shown, ""}),
                            host::GlyphsFromResource(set.resource, resources::kFontResourceSize));
        for (const char* module : {"window", "lcd", "serial"}) {
            PreviewOptions options;
            options.ini = ini;
            options.module = module;
            options.speed = 0;
            options.seconds = 3.5;
            options.png = dir + "preview_picture_" + set.name + "_" + module + ".png";
            options.at = {3};
            options.text = true;
            options.audio = {song};
            ::testing::internal::CaptureStdout();
            const int status = RunPreview(options);
            const std::string output = ::testing::internal::GetCapturedStdout();
            ASSERT_EQ(status, kExitClean) << set.name << " " << module;
            const tests::StrictPng png =
                tests::ReadStrictPng(PictureName(options.png, options.at[0]));
            EXPECT_EQ(png.error, "") << set.name << " " << module;
            EXPECT_EQ(host::DescribeDifference(expected, png.width, png.height, png.pixels), "")
                << set.name << " " << module;
            EXPECT_NE(output.find("|" + set.text + "     |"), std::string::npos)
                << set.name << " " << module << ":\n"
                << output;
        }
    }
}

}  // namespace
}  // namespace dotmq::tools
