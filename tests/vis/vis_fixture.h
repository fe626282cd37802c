// A visualization on a recording display: the vis lock initialised for the test, the settings
// given directly, and the panel read back as a person sees it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/platform/threads.h"
#include "plugin/vis/visualization.h"
#include "tests/fakes/screen_display.h"
#include "tests/vis/frames.h"

namespace dotmq::vis::testing_vis {

// Line `line` of the display with custom characters 0 to 9 shown as the digits and the blank as
// a blank; any other code as '?'.
inline std::string Picture(const fakes::ScreenDisplay& display, int32_t line) {
    std::string picture;
    for (int32_t column = 0; column < display.Columns(); ++column) {
        const uint8_t code = display.Cell(column, line);
        picture += code <= 9 ? static_cast<char>('0' + code) : (code == ' ' ? ' ' : '?');
    }
    return picture;
}

inline std::vector<std::string> Picture(const fakes::ScreenDisplay& display) {
    std::vector<std::string> lines;
    for (int32_t line = 0; line < display.Lines(); ++line) {
        lines.push_back(Picture(display, line));
    }
    return lines;
}

// A glyph as its rows of dots, top first, '#' lit: "....." to "#####" for 5-dot cells.
inline std::vector<std::string> Dots(const std::vector<uint8_t>& rows, int32_t width = 5) {
    std::vector<std::string> dots;
    for (uint8_t row : rows) {
        std::string line;
        for (int32_t bit = width - 1; bit >= 0; --bit) {
            line += (row >> bit) & 1 ? '#' : '.';
        }
        dots.push_back(line);
    }
    return dots;
}

// A visualization drawing on `display` as a display run does: the run started and set up, then
// frames and ticks; the run ended with the object.
class VisRun {
  public:
    explicit VisRun(CharDisplay& display) : display_(display) {}
    ~VisRun() { vis.EndRun(); }

    void SetUp(const VisSettings& settings) {
        vis.StartRun(visLock);
        vis.SetUpVisualizations(display_, settings);
    }
    // One frame from the player, then one worker tick.
    void Play(const Frame& frame) {
        vis.Render(frame.View());
        vis.DrawTick(display_);
    }

    platform::Lock visLock;
    Visualization vis;

  private:
    CharDisplay& display_;
};

// A visualization on a recording display of `columns` x `lines`.
struct VisOnScreen {
    explicit VisOnScreen(int32_t columns = 40, int32_t lines = 4) {
        display.SetSize(columns, lines);
    }
    void SetUp(const VisSettings& settings) { run.SetUp(settings); }
    void Play(const Frame& frame) { run.Play(frame); }

    fakes::ScreenDisplay display;
    VisRun run{display};
    Visualization& vis = run.vis;
};

}  // namespace dotmq::vis::testing_vis
