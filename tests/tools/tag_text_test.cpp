// Tags as taggers write them, tabs and line ends included, on every module the preview drives:
// the emulated LCD, VFD and serial panels and the simulation window show the same cells, a
// space for each run of tabs and line ends and nothing for other control codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/modules.h"
#include "tools/preview.h"

namespace dotmq::tools {
namespace {

// The last picture of the panel in the text view's output: its lines between the bars.
std::vector<std::string> LastPanel(const std::string& output, size_t lines) {
    std::vector<std::string> panel;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.size() >= 2 && line.front() == '|' && line.back() == '|') {
            panel.push_back(line.substr(1, line.size() - 2));
        }
    }
    if (panel.size() > lines) {
        panel.erase(panel.begin(), panel.end() - static_cast<std::ptrdiff_t>(lines));
    }
    return panel;
}

TEST(TagText, ControlCodesInTagsShowAlikeOnEveryModule) {
    const std::string dir = ::testing::TempDir() + "tag_text_";
    const std::string song = dir + "song.mp3";
    // A title with a tab, an artist with a form feed and a comment of two lines (CR LF), as
    // id3v2 writes them.
    const std::string make = "sox -n -r 44100 -c 2 -b 16 " + dir + "song.wav synth 4 sine 440 " +
                             "2>/dev/null && lame --quiet " + dir + "song.wav " + song +
                             " && id3v2 --TIT2 \"$(printf 'Tab\\there')\"" +
                             " --TPE1 \"$(printf 'Form\\ffeed')\"" +
                             " --comment \"$(printf 'Line one\\r\\nLine two')\" " + song;
    ASSERT_EQ(std::system(make.c_str()), 0);
    const std::string ini = dir + "song.ini";
    std::ofstream(ini) << "[PlayItems]\nitem1=16\nitem2=17\nitem2y=1\nitem3=4\nitem3y=2\n";
    const std::vector<std::string> expected = {
        "Tab here" + std::string(32, ' '),
        "Formfeed" + std::string(32, ' '),
        "Line one Line two" + std::string(23, ' '),
        std::string(40, ' '),
    };
    for (const ToolModule& module : ToolModules()) {
        PreviewOptions options;
        options.ini = ini;
        options.module = module.name;
        options.speed = 0;
        options.seconds = 3.5;
        options.text = true;
        options.audio = {song};
        ::testing::internal::CaptureStdout();
        const int status = RunPreview(options);
        const std::string output = ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(status, kExitClean) << module.name;
        EXPECT_EQ(LastPanel(output, expected.size()), expected) << module.name;
    }
}

}  // namespace
}  // namespace dotmq::tools
