// The shadow changes what a device is sent, never what it shows. Each example settings file is
// played on each device for thousands of ticks, through a new track, a pause and the play going
// on, with a visualization drawing over the layout; after every tick the device's visible screen
// (its cells and the dots of its custom characters, read from the emulated panel or the window's
// pixels) must be what a display that trusts nothing shows: a model device with perfect memory,
// made to forget before every tick so that it is sent every cell the layout draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/display/cell_buffer.h"
#include "plugin/vis/visualization.h"
#include "tests/display/device_benches.h"
#include "tests/layout/layout_rig.h"
#include "tests/vis/frames.h"

namespace dotmq {
namespace {

using testing_display::DeviceBench;
using testing_display::LcdBench;
using testing_display::SerialBench;
using testing_display::VfdBench;
using testing_display::WindowBench;
using testing_layout::LayoutUnderTest;
using testing_layout::PlayerScript;
using vis::VisSettings;

constexpr int32_t kTicks = 3000;
constexpr int32_t kNewTrackTick = 1200;
constexpr int32_t kPauseTick = 2000;
constexpr int32_t kPlayAgainTick = 2500;
constexpr int32_t kTickMs = 20;
constexpr uint8_t kGlyphDots = 0x1F;  // the five dots of a glyph row
// The VFD module's first user-definable code, which its custom character 0 is sent as.
constexpr uint8_t kVfdFirstUserCode = emu::EmulatedVfdModule::kFirstUserCode;

// A device with perfect memory: the cells and glyphs it is sent, as they are, and a count of
// what it was sent. Its translation, cell size and custom characters are the device's.
class ModelDisplay final : public CharDisplay {
  public:
    ModelDisplay(const CharDisplay& device, bool refusesModuleCommands)
        : refusesModuleCommands_(refusesModuleCommands),
          glyphs_(Shadow::kMostGlyphs, std::vector<uint8_t>(Shadow::kMostGlyphRows, 0)) {
        for (int code = 0; code < 256; ++code) {
            translation_[code] = device.Translate(static_cast<uint8_t>(code));
        }
        customCharCount_ = device.CustomCharCount();
        cellHeight_ = device.CharHeight();
        cellWidth_ = device.CharWidth();
        cells_.Resize(columns_, lines_);
    }
    void TrustNothing() { ForgetShown(); }
    uint8_t Code(int32_t column, int32_t line) const { return cells_.Get(column, line); }
    const std::vector<uint8_t>& GlyphRows(int32_t index) const { return glyphs_[index]; }

    uint64_t writes = 0;  // cells sent
    uint64_t sent = 0;    // bytes a panel would take for it: cells, addresses, glyph rows

  private:
    // The VFD module takes codes 3 to 31 as commands: its display refuses them.
    bool DeviceTakes(uint8_t code) const override {
        return !refusesModuleCommands_ || code < 3 || code > 31;
    }
    void DeviceWriteChar(uint8_t code) override {
        cells_.Set(cursorColumn_, cursorLine_, code);
        ++writes;
        ++sent;
    }
    void DeviceClear() override {
        cells_.Fill();
        ++sent;
    }
    void DeviceSetCursor(int32_t, int32_t) override { ++sent; }
    void DeviceDefineChar(int32_t index, const uint8_t* rows) override {
        glyphs_[index].assign(rows, rows + cellHeight_);
        sent += 1 + static_cast<uint64_t>(cellHeight_);
    }
    void DeviceResize(int32_t newColumns, int32_t newLines) override {
        cells_.Resize(newColumns, newLines);
    }

    bool refusesModuleCommands_;
    CellBuffer cells_{' '};
    std::vector<std::vector<uint8_t>> glyphs_;
};

// Empty when the device shows what the model holds, else the first cell that differs.
std::string Difference(const DeviceBench& bench, const ModelDisplay& model, bool vfd) {
    for (int32_t line = 0; line < model.Lines(); ++line) {
        const std::string shown = bench.Line(line);
        for (int32_t column = 0; column < model.Columns(); ++column) {
            uint8_t want = model.Code(column, line);
            if (vfd && want >= kVfdFirstUserCode &&
                want < kVfdFirstUserCode + model.CustomCharCount()) {
                want = static_cast<uint8_t>(want - kVfdFirstUserCode);
            }
            const std::string where = std::to_string(column) + "," + std::to_string(line);
            if (static_cast<uint8_t>(shown[column]) != want) {
                return where + " shows " + std::to_string(static_cast<uint8_t>(shown[column])) +
                       ", the model " + std::to_string(want);
            }
            if (want < model.CustomCharCount()) {
                std::vector<uint8_t> rows = model.GlyphRows(want);
                rows.resize(static_cast<size_t>(model.CharHeight()));
                for (uint8_t& row : rows) {
                    row &= kGlyphDots;
                }
                if (bench.Glyph(column, line) != rows) {
                    return where + ": the dots of custom character " + std::to_string(want);
                }
            }
        }
    }
    return "";
}

// A spectrum and waveform that move at every tick, different in every band.
void FillFrame(vis::testing_vis::Frame& frame, int32_t tick) {
    for (int32_t channel = 0; channel < vis::testing_vis::kChannels; ++channel) {
        for (int32_t bin = 0; bin < vis::kBins; ++bin) {
            frame.spectrum[channel][bin] = static_cast<uint8_t>((bin * 7 + tick * 13) % 256);
            frame.waveform[channel][bin] = static_cast<int8_t>((bin * 5 + tick * 11) % 256 - 128);
        }
    }
}

// One side of the run: a layout and a visualization drawing on one display.
struct Side {
    Side(CharDisplay& drawnOn, const std::string& ini, int32_t columns, const VisSettings& settings)
        : display(drawnOn) {
        under.Load(ini, columns);
        under.layout.Start(display);
        vis.StartRun(visLock);
        vis.SetUpVisualizations(display, settings);
    }
    ~Side() { vis.EndRun(); }
    void Tick(const vis::testing_vis::Frame* frame) {
        under.layout.Tick();
        if (frame != nullptr) {
            vis.Render(frame->View());
        }
        vis.DrawTick(display);
    }

    CharDisplay& display;
    LayoutUnderTest under;
    platform::Lock visLock;
    vis::Visualization visualization;
    vis::Visualization& vis = visualization;
};

std::string ReadExample(const char* name) {
    std::ifstream file(std::string(DOTMQ_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

enum class Device { Lcd, Vfd, Window, Serial };

struct ExampleRun {
    const char* example;
    int32_t columns;
    int32_t lines;
    Device device;
};

VisSettings VisFor(int32_t columns) {
    VisSettings settings;
    if (columns == 40) {  // an analyser over the right of lines 2 and 3
        settings.spectrumX = 30;
        settings.spectrumY = 2;
        settings.spectrumWidth = 10;
        settings.spectrumHeight = 2;
    } else if (columns == 20) {  // a mini spectrum with its back buffer
        settings.spectrumWidth = 4;
        settings.miniSpectrumX = 16;
        settings.miniSpectrumY = 3;
    } else {  // an oscilloscope on the right of line 1
        settings.oscilloscopeX = 10;
        settings.oscilloscopeY = 1;
        settings.oscilloscopeWidth = 6;
    }
    return settings;
}

class ShadowDifferential : public testing::TestWithParam<ExampleRun> {};

TEST_P(ShadowDifferential, EveryTickShowsWhatADisplayThatTrustsNothingShows) {
    const ExampleRun& run = GetParam();
    PlayerScript script;  // first: the device bench's clock is the one in force
    script.Plays(0, 12, "C:\\Music\\a.mp3",
                 "The Long And Winding Road Band - A Song Whose Title Is Too Long To Fit", 245);
    script.Shuffle(true);
    std::unique_ptr<DeviceBench> bench;
    switch (run.device) {
        case Device::Lcd:
            bench = std::make_unique<LcdBench>(run.columns, run.lines);
            break;
        case Device::Vfd:
            bench = std::make_unique<VfdBench>();
            break;
        case Device::Window:
            bench = std::make_unique<WindowBench>();
            break;
        case Device::Serial:
            // Read once the line has carried what the tick sent: no change may be lost.
            bench = std::make_unique<SerialBench>(run.columns, run.lines);
            break;
    }
    CharDisplay& device = bench->Display();
    device.SetSize(run.columns, run.lines);
    ModelDisplay model(device, run.device == Device::Vfd);
    model.SetSize(run.columns, run.lines);

    const std::string ini = ReadExample(run.example);
    const VisSettings settings = VisFor(run.columns);
    Side shadowed(device, ini, run.columns, settings);
    model.TrustNothing();
    Side trusting(model, ini, run.columns, settings);
    ASSERT_EQ(Difference(*bench, model, run.device == Device::Vfd), "") << "after the start";

    const uint64_t sentBefore = bench->Sent();
    const uint64_t modelBefore = model.sent;
    const uint64_t writesBefore = model.writes;
    vis::testing_vis::Frame frame;
    int32_t elapsedMs = 0;
    for (int32_t tick = 0; tick < kTicks; ++tick) {
        if (tick == kNewTrackTick) {
            script.Plays(1, 12, "C:\\Music\\b.mp3", "Other Artist - Short", 180, 1);
            elapsedMs = 0;
        } else if (tick == kPauseTick) {
            script.Status(player::kStatusPaused);
        } else if (tick == kPlayAgainTick) {
            script.Status(player::kStatusPlaying);
        }
        const bool playing = tick < kPauseTick || tick >= kPlayAgainTick;
        if (playing) {
            elapsedMs += kTickMs;
        }
        script.At(elapsedMs);
        FillFrame(frame, tick);
        // The player hands no frames while paused.
        shadowed.Tick(playing ? &frame : nullptr);
        model.TrustNothing();
        trusting.Tick(playing ? &frame : nullptr);
        const std::string difference = Difference(*bench, model, run.device == Device::Vfd);
        ASSERT_EQ(difference, "") << "tick " << tick;
    }
    const uint64_t sent = bench->Sent() - sentBefore;
    if (run.device == Device::Window) {
        // Each cell drawn is two blits, the window and its back buffer.
        EXPECT_LT(sent, 2 * (model.writes - writesBefore));
    } else {
        EXPECT_LT(sent, model.sent - modelBefore);
    }
}

const ExampleRun kRuns[] = {
    {"lcd_40x4.ini", 40, 4, Device::Lcd},    {"lcd_20x4.ini", 20, 4, Device::Lcd},
    {"lcd_16x2.ini", 16, 2, Device::Lcd},    {"lcd_40x4.ini", 40, 4, Device::Vfd},
    {"lcd_20x4.ini", 20, 4, Device::Vfd},    {"lcd_16x2.ini", 16, 2, Device::Vfd},
    {"lcd_40x4.ini", 40, 4, Device::Window}, {"lcd_20x4.ini", 20, 4, Device::Window},
    {"lcd_16x2.ini", 16, 2, Device::Window}, {"lcd_40x4.ini", 40, 4, Device::Serial},
    {"lcd_20x4.ini", 20, 4, Device::Serial}, {"lcd_16x2.ini", 16, 2, Device::Serial},
};

std::string RunName(const testing::TestParamInfo<ExampleRun>& info) {
    const char* device = info.param.device == Device::Lcd      ? "Lcd"
                         : info.param.device == Device::Vfd    ? "Vfd"
                         : info.param.device == Device::Window ? "Window"
                                                               : "Serial";
    return std::string(device) + std::to_string(info.param.columns) + "x" +
           std::to_string(info.param.lines);
}

INSTANTIATE_TEST_SUITE_P(ExamplesOnDevices, ShadowDifferential, testing::ValuesIn(kRuns), RunName);

}  // namespace
}  // namespace dotmq
