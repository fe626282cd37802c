// The LCD simulation window on a real desktop: WindowDisplay over the Win32 window service, in a
// Win32 process under Wine, its pixels read back from the screen and compared with the picture
// the font table predicts. The font comes from bitmap resource 201 of this program, made from the
// same script as the DLL's. Two display runs in one process, as a player gives them.
//
//   window_wine_test FOLDER   (screenshots go to FOLDER/window-run-N.png)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/core/panel_picture.h"
#include "host/core/png_file.h"
#include "host/core/report.h"
#include "host/win32/window_shot.h"
#include "plugin/display/window/ui_thread.h"
#include "plugin/display/window/window_display.h"
#include "tests/window/rom_glyphs.h"

namespace {

using dotmq::host::DescribeDifference;
using dotmq::host::DrawPanel;
using dotmq::host::GlyphSet;
using dotmq::host::PanelCodes;
using dotmq::host::Report;
using dotmq::host::WindowShot;

constexpr const char* kClass = "DotmqWindow";
constexpr uint32_t kSettleMs = 300;  // for the X server to map and show what was drawn

struct Run {
    int32_t columns, lines, zoom;
    bool topmost;
};

WindowShot Shoot() {
    dotmq::host::Pause(kSettleMs);
    return dotmq::host::ShootWindow(dotmq::host::FindOwnWindow(kClass));
}

void Check(Report& report, const std::string& what, const WindowShot& shot,
           const dotmq::host::PanelPicture& expected) {
    const std::string difference =
        DescribeDifference(expected, shot.width, shot.height, shot.pixels);
    report.ExpectEqual(what, "", difference);
}

// Pixels that differ between two shots of the same size, outside the given cells.
int DifferencesOutside(const WindowShot& before, const WindowShot& after, const Run& run,
                       const std::vector<std::pair<int32_t, int32_t>>& cells) {
    int outside = 0;
    const int32_t pitchX = 5 * run.zoom + 1;
    const int32_t pitchY = 8 * run.zoom + 1;
    for (int32_t y = 0; y < before.height; ++y) {
        for (int32_t x = 0; x < before.width; ++x) {
            const size_t i = static_cast<size_t>(y) * before.width + x;
            if (before.pixels[i] == after.pixels[i]) {
                continue;
            }
            bool inCell = false;
            for (const auto& cell : cells) {
                const int32_t left = 2 + cell.first * pitchX;
                const int32_t top = 2 + cell.second * pitchY;
                inCell = inCell || (x >= left && x < left + 5 * run.zoom && y >= top &&
                                    y < top + 8 * run.zoom);
            }
            outside += inCell ? 0 : 1;
        }
    }
    return outside;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    Report report;
    dotmq::UiThread ui;
    dotmq::WindowDisplay display;
    const Run runs[] = {{40, 4, 1, true}, {20, 2, 3, false}};
    const uint8_t before[8] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F, 0x00};
    const uint8_t after[8] = {0x04, 0x0E, 0x1F, 0x0E, 0x04, 0x00, 0x15, 0x0A};
    int number = 0;
    for (const Run& run : runs) {
        const std::string name = "run " + std::to_string(++number);
        ui.SetClassName(kClass);
        display.SetTopmost(run.topmost);
        display.SetZoom(run.zoom);
        display.OpenWindow(dotmq::host::ProgramInstance(), kClass, &ui);
        display.SetSize(run.columns, run.lines);
        display.Clear();

        // A custom character left from the first run is blank again: the strip is fresh.
        display.PutString("Dotmarquee \x03", dotmq::kNoTranslation);
        display.SetCursor(2, 1);
        display.PutString("A\\~\xB1\xE7\xFF", dotmq::kNoTranslation);
        const std::vector<uint8_t> codes =
            PanelCodes(run.columns, {"Dotmarquee \x03", "  A\\~\xB1\xE7\xFF"});
        GlyphSet glyphs = dotmq::RomGlyphs();
        WindowShot shot = Shoot();
        report.ExpectTrue(name + ": the window is on the screen",
                          shot.window != nullptr && shot.visible);
        report.ExpectEqual(name + ": topmost", run.topmost ? 1 : 0, shot.topmost ? 1 : 0);
        Check(report, name + ": text", shot,
              DrawPanel(run.columns, run.lines, run.zoom, codes, glyphs));

        // Custom character 3 in two cells, then redefined: those two cells change, nothing else.
        display.DefineChar(3, before);
        display.SetCursor(0, 1);
        display.PutChar(3, dotmq::kNoTranslation);
        std::vector<uint8_t> withCustom = codes;
        withCustom[static_cast<size_t>(run.columns)] = 3;
        std::memcpy(glyphs[3].data(), before, 8);
        const WindowShot defined = Shoot();
        Check(report, name + ": custom character in two cells", defined,
              DrawPanel(run.columns, run.lines, run.zoom, withCustom, glyphs));
        display.DefineChar(3, after);
        std::memcpy(glyphs[3].data(), after, 8);
        const WindowShot redefined = Shoot();
        Check(report, name + ": custom character redefined", redefined,
              DrawPanel(run.columns, run.lines, run.zoom, withCustom, glyphs));
        if (defined.pixels.size() == redefined.pixels.size()) {
            report.ExpectEqual(name + ": pixels changed outside the two cells", 0,
                               DifferencesOutside(defined, redefined, run, {{11, 0}, {0, 1}}));
        }
        const std::string png = folder + "\\window-run-" + std::to_string(number) + ".png";
        std::string error;
        report.ExpectEqual(name + ": screenshot " + png, "",
                           dotmq::host::WritePng(
                               png, {redefined.width, redefined.height, redefined.pixels}, &error)
                               ? std::string()
                               : error);

        // Quit: the window goes before the class, and the thread ends.
        display.CloseWindow();
        report.ExpectEqual(name + ": windows of the class after CloseWindow", 0,
                           dotmq::host::CountOwnWindows(kClass));
        ui.Shutdown();
        report.ExpectTrue(name + ": class unregistered", !dotmq::host::ProgramHasClass(kClass));
        report.ExpectTrue(name + ": UI thread ended", !ui.Running());
    }
    std::printf("%s\n", report.failed() ? "FAILED" : "PASSED");
    return report.failed() ? 1 : 0;
}
