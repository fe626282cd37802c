#include "host/core/window_scenarios.h"

#include <string>
#include <vector>

#include "host/core/panel_picture.h"
#include "host/core/png_file.h"

namespace dotmq::host {

namespace {

constexpr const char* kWindowClass = "DotmqWindow";
constexpr int32_t kFontResource = 201;
// The banner stands for 1975 ms from early in Init; the shot is taken well inside it.
constexpr uint32_t kBannerShotMs = 1000;

// What the banner shows: the name centred on line 0, the credit line (custom character 1, a
// circled C, first) centred on line 1.
constexpr const char* kName = "Dotmarquee";
constexpr const char* kCredit = "\x01 2026 Dotcrew";
constexpr uint8_t kCircledC[8] = {14, 17, 23, 25, 25, 23, 17, 14};

std::string Centred(const std::string& text, int32_t columns) {
    const int32_t left = (columns - static_cast<int32_t>(text.size())) / 2;
    return std::string(static_cast<size_t>(left > 0 ? left : 0), ' ') + text;
}

struct Expected {
    int32_t columns = 40;
    int32_t lines = 4;
    int32_t zoom = 1;
    int32_t topmost = 0;
    std::string png;
};

// The window's size for a grid at the expected zoom: 1-pixel frame and gaps around the cells.
int32_t WindowWidth(int32_t columns, int32_t zoom) {
    return (5 * zoom + 1) * columns + 3;
}
int32_t WindowHeight(int32_t lines, int32_t zoom) {
    return (8 * zoom + 1) * lines + 3;
}

// Checks a shot of the window against the picture of `codes`, where the window lies on the
// screen; saves it as NAME.png when asked.
void Check(ScenarioContext& context, const std::string& during, const WindowShot& shot,
           const Expected& expected, const std::vector<uint8_t>& codes, const GlyphSet& glyphs,
           const std::string& name) {
    Report& report = context.report;
    report.ExpectTrue(during + ": the window is on the screen",
                      shot.window != nullptr && shot.visible);
    if (shot.window == nullptr) {
        return;
    }
    report.ExpectEqual(during + ": stays on top", expected.topmost, shot.topmost ? 1 : 0);
    const PanelPicture picture =
        DrawPanel(expected.columns, expected.lines, expected.zoom, codes, glyphs);
    report.Say(during + ": window " + std::to_string(shot.width) + " x " +
               std::to_string(shot.height) + " at (" + std::to_string(shot.x) + ", " +
               std::to_string(shot.y) + ")");
    // A window that reaches past the screen's edge (zoom 8 on the first grid of 40 x 4) cannot
    // be read back whole, and Wine leaves even its visible part dark: only its size is checked.
    if (shot.x < 0 || shot.y < 0 || shot.x + shot.width > shot.screenWidth ||
        shot.y + shot.height > shot.screenHeight) {
        report.ExpectEqual(during + ": width", picture.width, shot.width);
        report.ExpectEqual(during + ": height", picture.height, shot.height);
        report.Say(during + ": partly off the screen, pixels not compared");
    } else {
        report.ExpectEqual(during + ": pixels", "",
                           DescribeDifference(picture, shot.width, shot.height, shot.pixels));
    }
    if (!expected.png.empty() && !shot.pixels.empty()) {
        const std::string file = expected.png + "-" + name + ".png";
        std::string error;
        report.ExpectEqual(
            during + ": screenshot " + file, "",
            WritePng(file, {shot.width, shot.height, shot.pixels}, &error) ? std::string() : error);
    }
}

}  // namespace

void WindowRun(ScenarioContext& context) {
    Report& report = context.report;
    Expected expected;
    std::string error;
    if (!context.options.Int("columns", expected.columns, &expected.columns, &error) ||
        !context.options.Int("lines", expected.lines, &expected.lines, &error) ||
        !context.options.Int("zoom", expected.zoom, &expected.zoom, &error) ||
        !context.options.Int("topmost", expected.topmost, &expected.topmost, &error)) {
        report.Fail(error);
        return;
    }
    expected.png = context.options.Text("png", "");
    const VisHeader* header = context.front.Load(&error);
    if (header == nullptr) {
        report.Fail("cannot load the plug-in: " + error);
        return;
    }
    VisModule* module = header->getModule(kWindowModule);
    const std::vector<uint8_t> font = context.front.PluginBitmap(kFontResource);
    report.ExpectTrue("the plug-in carries bitmap 201", !font.empty());
    if (module == nullptr || font.empty()) {
        context.front.Unload();
        return;
    }
    GlyphSet glyphs = GlyphsFromResource(font.data(), font.size());

    // Config before any Init: the box, and no window.
    context.front.Config(module);
    report.ExpectEqual("Config before Init: boxes", 1,
                       static_cast<int64_t>(context.front.TakeBoxes().size()));
    report.ExpectTrue("Config before Init: no window",
                      context.front.Shoot(kWindowClass).window == nullptr);

    GlyphSet banner = glyphs;
    for (int row = 0; row < 8; ++row) {
        banner[1][row] = kCircledC[row];
    }
    const std::vector<uint8_t> bannerCodes = PanelCodes(
        expected.columns, {Centred(kName, expected.columns), Centred(kCredit, expected.columns)});
    // What the layout shows once the run has started: the lines the options give.
    std::vector<std::string> shown;
    for (int32_t line = 0; line < expected.lines; ++line) {
        shown.push_back(context.options.Text("line" + std::to_string(line), ""));
    }
    const std::vector<uint8_t> running = PanelCodes(expected.columns, shown);
    for (int run = 1; run <= 2; ++run) {
        const std::string during = "run " + std::to_string(run);
        context.front.ShootDuringNextInit(kWindowClass, kBannerShotMs);
        const int32_t started = context.front.Init(module);
        report.ExpectEqual(during + ": Init result", 0, started);
        const WindowShot shot = context.front.TakeInitShot();
        // Centred on the screen for the size the start-up gave it, in the first run too, when
        // the display still stood at its first 40 x 4.
        report.ExpectEqual(during + ": left edge",
                           shot.screenWidth / 2 - WindowWidth(expected.columns, expected.zoom) / 2,
                           shot.x);
        report.ExpectEqual(during + ": top edge",
                           shot.screenHeight / 2 - WindowHeight(expected.lines, expected.zoom) / 2,
                           shot.y);
        Check(context, during + " banner", shot, expected, bannerCodes, banner,
              "run" + std::to_string(run) + "-banner");
        if (started != 0) {
            break;
        }
        Check(context, during + " after Init", context.front.Shoot(kWindowClass), expected, running,
              banner, "run" + std::to_string(run) + "-running");
        // Render comes on the player's thread and draws nothing.
        report.ExpectEqual(during + ": Render result", 0, context.front.Render(module));
        Check(context, during + " after Render", context.front.Shoot(kWindowClass), expected,
              running, banner, "run" + std::to_string(run) + "-rendered");
        context.front.Quit(module);
        report.ExpectTrue(during + ": no window after Quit",
                          context.front.Shoot(kWindowClass).window == nullptr);
        report.ExpectEqual(during + ": boxes", 0,
                           static_cast<int64_t>(context.front.TakeBoxes().size()));
    }
    context.front.Unload();
}

}  // namespace dotmq::host
