// The visualization set-up and drawing on any section "Vis", any panel size and any frames
// from the player, on the test display (8 custom characters of 5 x 8) and on the VFD display
// over the emulated module (3 of 5 x 7).
//
// Input: the panel size, the keys of section "Vis" (each missing, a number near the grid, any
// 32-bit number or any text) written to a settings file and read as a display run reads them,
// then frames (spectrum and waveform bytes, any channel count) each followed by a tick; and the
// same again for a second run of the same visualization object. What must hold:
//  - at most one visualization runs, and what was chosen lies on the grid: the analyser and the
//    oscilloscope inside it with 1 to 576 bands or columns, the mini visualization with no more
//    cells than the custom characters allow;
//  - a tick draws only in the chosen visualization's cells, and there, on a display with a
//    custom character for every dot row, only blanks and custom characters.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "emu/vfd_module.h"
#include "fuzz/fuzz_support.h"
#include "plugin/platform/threads.h"
#include "plugin/shell/settings.h"
#include "plugin/vis/visualization.h"
#include "tests/fakes/screen_display.h"

namespace {

using dotmq::CharDisplay;
using dotmq::fuzzing::Check;
using dotmq::vis::kBins;
using dotmq::vis::SoundFrame;
using dotmq::vis::VisChoice;
using dotmq::vis::Visualization;

constexpr int32_t kMostFrames = 6;
constexpr int32_t kRuns = 2;

const char* const kKeys[] = {
    "SpectrumX",         "SpectrumY",         "SpectrumWidth",     "SpectrumHeight",
    "SpectrumFalloff",   "MiniSpectrumX",     "MiniSpectrumY",     "OscilliscopeX",
    "OscilliscopeY",     "OscilliscopeWidth", "MiniOscilliscopeX", "MiniOscilliscopeY",
    "MiniVisBackBuffer",
};

dotmq::fuzzing::ScratchFile settingsFile;

std::string VisSection(FuzzedDataProvider& input) {
    std::string text = "[Vis]\n";
    for (const char* key : kKeys) {
        switch (input.ConsumeIntegralInRange<int>(0, 3)) {
            case 0:
                break;  // missing
            case 1:
                text += std::string(key) + "=" +
                        std::to_string(input.ConsumeIntegralInRange<int32_t>(-3, 45)) + "\n";
                break;
            case 2:
                text += std::string(key) + "=" + std::to_string(input.ConsumeIntegral<int32_t>()) +
                        "\n";
                break;
            default: {
                std::string value = input.ConsumeRandomLengthString(12);
                for (char& c : value) {
                    c = c == '\n' || c == '\r' || c == '\0' ? ' ' : c;
                }
                text += std::string(key) + "=" + value + "\n";
                break;
            }
        }
    }
    return text;
}

int32_t Wrap(int32_t position, int32_t extent) {
    const int32_t wrapped = position % extent;
    return wrapped < 0 ? wrapped + extent : wrapped;
}

// The cells the chosen visualization may draw in, as column + columns x line.
std::vector<bool> Region(const VisChoice& choice, int32_t columns, int32_t lines) {
    std::vector<bool> region(static_cast<size_t>(columns) * static_cast<size_t>(lines), false);
    const auto mark = [&](int32_t column, int32_t line) {
        region[static_cast<size_t>(line) * static_cast<size_t>(columns) +
               static_cast<size_t>(column)] = true;
    };
    if (choice.spectrumX >= 0) {
        for (int32_t line = 0; line < choice.spectrumHeight; ++line) {
            for (int32_t band = 0; band < choice.spectrumWidth; ++band) {
                mark(choice.spectrumX + band, choice.spectrumY + line);
            }
        }
    }
    if (choice.oscilloscopeX >= 0) {
        for (int32_t column = 0; column < choice.oscilloscopeWidth; ++column) {
            mark(choice.oscilloscopeX + column, choice.oscilloscopeY);
        }
    }
    if (choice.miniX >= 0 || choice.miniCells > 0) {
        // The cells run on from the wrapped position as written text does.
        int32_t column = Wrap(choice.miniX, columns);
        int32_t line = Wrap(choice.miniY, lines);
        for (int32_t cell = 0; cell < choice.miniCells; ++cell) {
            mark(column, line);
            if (++column == columns) {
                column = 0;
                line = (line + 1) % lines;
            }
        }
    }
    return region;
}

void CheckChoice(const VisChoice& choice, const CharDisplay& display, int32_t customChars) {
    const int32_t columns = display.Columns();
    const int32_t lines = display.Lines();
    const int running = (choice.spectrumX >= 0 ? 1 : 0) + (choice.oscilloscopeX >= 0 ? 1 : 0) +
                        (choice.miniCells > 0 ? 1 : 0);
    Check(running <= 1, "more than one visualization runs");
    if (choice.spectrumX >= 0) {
        Check(choice.spectrumY >= 0 && choice.spectrumWidth >= 1 && choice.spectrumWidth <= kBins &&
                  choice.spectrumHeight >= 1 &&
                  choice.spectrumX + choice.spectrumWidth <= columns &&
                  choice.spectrumY + choice.spectrumHeight <= lines,
              "the analyser does not lie on the grid");
    }
    if (choice.oscilloscopeX >= 0) {
        Check(choice.oscilloscopeY >= 0 && choice.oscilloscopeY < lines &&
                  choice.oscilloscopeWidth >= 1 && choice.oscilloscopeWidth <= kBins &&
                  choice.oscilloscopeX + choice.oscilloscopeWidth <= columns,
              "the oscilloscope does not lie on the grid");
    }
    Check(choice.miniCells >= 0 && choice.miniCells <= customChars,
          "the mini visualization has more cells than custom characters");
}

// A display with its custom characters as the fuzz target checks them.
struct Screen {
    virtual ~Screen() = default;
    virtual CharDisplay& Display() = 0;
    virtual int32_t CustomChars() const = 0;
    // The code shown in a cell, as the character display's code (custom characters from 0).
    virtual int32_t Code(int32_t column, int32_t line) const = 0;
    // Whether every cell of the grid is shown where Code reads it.
    virtual bool GridShown() = 0;
    // Whether it has a custom character for each dot row of its cells: only then are the
    // visualizations' codes all its own glyphs (the VFD's 3 for 7 rows are not enough, and
    // the codes drawn show what the display has under them).
    virtual bool GlyphForEveryRow() const = 0;
};

struct RecordingScreen final : Screen {
    CharDisplay& Display() override { return display; }
    int32_t CustomChars() const override { return 8; }
    int32_t Code(int32_t column, int32_t line) const override { return display.Cell(column, line); }
    bool GridShown() override { return true; }
    bool GlyphForEveryRow() const override { return true; }
    dotmq::fakes::ScreenDisplay display;
};

struct VfdScreen final : Screen {
    CharDisplay& Display() override { return vfd.display; }
    int32_t CustomChars() const override { return 3; }
    // The module writes 40 positions to a line whatever the grid: only on its own 40 x 4 does
    // every cell of the grid show where it stands.
    bool GridShown() override {
        return vfd.display.Columns() == kModuleColumns && vfd.display.Lines() == kModuleLines;
    }
    bool GlyphForEveryRow() const override { return false; }
    int32_t Code(int32_t column, int32_t line) const override {
        const uint8_t shown =
            static_cast<uint8_t>(vfd.module.Line(line)[static_cast<size_t>(column)]);
        return shown >= kFirstUserCode && shown < kFirstUserCode + 3 ? shown - kFirstUserCode
                                                                     : shown;
    }

    static constexpr int32_t kModuleColumns = dotmq::emu::EmulatedVfdModule::kColumns;
    static constexpr int32_t kModuleLines = dotmq::emu::EmulatedVfdModule::kLines;
    static constexpr uint8_t kFirstUserCode = dotmq::emu::EmulatedVfdModule::kFirstUserCode;
    dotmq::fuzzing::EmulatedVfd vfd;
};

void Runs(FuzzedDataProvider& input, Screen& screen) {
    CharDisplay& display = screen.Display();
    Visualization vis;
    for (int32_t run = 0; run < kRuns && input.remaining_bytes() > 0; ++run) {
        const int32_t columns = input.ConsumeBool() ? input.ConsumeIntegralInRange<int32_t>(-2, 60)
                                                    : input.ConsumeIntegral<int32_t>();
        const int32_t lines = input.ConsumeBool() ? input.ConsumeIntegralInRange<int32_t>(-2, 6)
                                                  : input.ConsumeIntegral<int32_t>();
        display.SetSize(columns, lines);
        display.Clear();
        settingsFile.Write(VisSection(input));
        const dotmq::VisSettings settings = dotmq::ReadVisSettings(settingsFile.Path());

        dotmq::platform::Lock visLock;
        vis.StartRun(visLock);
        vis.SetUpVisualizations(display, settings);
        const VisChoice& choice = vis.Choice();
        CheckChoice(choice, display, screen.CustomChars());
        const std::vector<bool> region = Region(choice, display.Columns(), display.Lines());

        const bool shown = screen.GridShown();
        std::vector<int32_t> before;
        for (int32_t line = 0; shown && line < display.Lines(); ++line) {
            for (int32_t column = 0; column < display.Columns(); ++column) {
                before.push_back(screen.Code(column, line));
            }
        }
        for (int32_t frame = 0; frame < kMostFrames && input.remaining_bytes() > 0; ++frame) {
            uint8_t spectrum[2][kBins] = {};
            int8_t waveform[2][kBins] = {};
            const uint8_t fill = input.ConsumeIntegral<uint8_t>();
            for (int32_t channel = 0; channel < 2; ++channel) {
                for (int32_t bin = 0; bin < kBins; ++bin) {
                    spectrum[channel][bin] = static_cast<uint8_t>(fill * (bin + 1) + channel);
                    waveform[channel][bin] = static_cast<int8_t>(fill ^ (bin * 7));
                }
            }
            input.ConsumeData(spectrum, input.ConsumeIntegralInRange<size_t>(0, sizeof spectrum));
            input.ConsumeData(waveform, input.ConsumeIntegralInRange<size_t>(0, sizeof waveform));
            const int32_t channels = input.ConsumeBool() ? input.ConsumeIntegralInRange(-1, 3)
                                                         : input.ConsumeIntegral<int32_t>();
            vis.Render(SoundFrame{channels, spectrum, waveform});
            vis.DrawTick(display);

            size_t cell = 0;
            for (int32_t line = 0; shown && line < display.Lines(); ++line) {
                for (int32_t column = 0; column < display.Columns(); ++column, ++cell) {
                    const int32_t code = screen.Code(column, line);
                    if (!region[cell]) {
                        Check(code == before[cell], "a tick drew outside its visualization");
                    } else if (screen.GlyphForEveryRow()) {
                        Check(code == ' ' || (code >= 0 && code < screen.CustomChars()),
                              "a visualization cell shows neither a blank nor a custom character");
                    }
                }
            }
        }
        vis.EndRun();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    settingsFile.Make();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool()) {
        RecordingScreen screen;
        Runs(input, screen);
    } else {
        VfdScreen screen;
        Runs(input, screen);
    }
    return 0;
}
