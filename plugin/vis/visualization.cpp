/*
 * Picks at most one visualization for a display run, fits it to the panel, and routes each worker
 * tick to the matching drawing code. The choice is kept in one record where a column of -1 means
 * off: set-up fills it, DrawTick reads it and EndRun resets it. Each set-up path prepares its
 * glyphs, bar layout or mini buffers first and arms the capture last, so that frames from the
 * player's thread are taken only once the rest is ready. StartRun has to come first, because it
 * hands over the lock that armed captures take.
 */
#include "plugin/vis/visualization.h"

namespace dotmq::vis {

namespace {

// 0 counts as given: it is the first column or line, and a width of 0 still selects its
// visualization.
bool Given(int32_t key) {
    return key >= 0;
}

// A size that starts at `first` of `room` cells: cut to the room left, then at least 1.
int32_t Fit(int32_t asked, int32_t first, int32_t room) {
    int32_t size = asked;
    // Written as `room - first` because `first + asked` could overflow for a huge setting. Asked
    // 50 from column 30 of 40, the size becomes 10.
    if (size > room - first) {
        size = room - first;
    }
    return size < 1 ? 1 : size;
}

// The bar levels and the waveform peaks are arrays of kBins entries, so a wider panel must not get
// more bands or columns.
int32_t AtMostBins(int32_t count) {
    return count > kBins ? kBins : count;
}

}  // namespace

void Visualization::StartRun(platform::Lock& visLock) {
    choice_ = VisChoice();
    capture_.StartRun(visLock);
}

void Visualization::SetUpVisualizations(CharDisplay& display, const VisSettings& settings) {
    choice_ = VisChoice();
    // ArmWaveform replaces the groups without taking the lock, so a Capture still using the old
    // ones has to finish first. It also leaves nothing armed when no branch below applies.
    capture_.Disarm();
    const int32_t rows = display.CharHeight();
    const int32_t width = display.CharWidth();
    // A window display whose window class was refused has cells of 0 x 0 dots: there is nothing
    // to draw bars or lines in.
    if (rows < 1 || width < 1) {
        return;
    }
    const bool backBuffer = settings.miniVisBackBuffer != 0;
    if (Given(settings.spectrumWidth) && Given(settings.spectrumX) && Given(settings.spectrumY)) {
        SetUpAnalyser(display, settings, rows);
    } else if (Given(settings.spectrumWidth) && Given(settings.miniSpectrumX) &&
               Given(settings.miniSpectrumY)) {
        SetUpMini(display, settings.spectrumWidth, settings.miniSpectrumX, settings.miniSpectrumY,
                  backBuffer, true, rows, settings.spectrumFalloff);
    } else if (Given(settings.oscilloscopeWidth) && Given(settings.oscilloscopeX) &&
               Given(settings.oscilloscopeY)) {
        SetUpOscilloscope(display, settings);
    } else if (Given(settings.oscilloscopeWidth) && Given(settings.miniOscilloscopeX) &&
               Given(settings.miniOscilloscopeY)) {
        SetUpMini(display, settings.oscilloscopeWidth, settings.miniOscilloscopeX,
                  settings.miniOscilloscopeY, backBuffer, false, rows, settings.spectrumFalloff);
    }
}

void Visualization::SetUpAnalyser(CharDisplay& display, const VisSettings& settings, int32_t rows) {
    const int32_t columns = display.Columns();
    const int32_t lines = display.Lines();
    // Column 45 on a panel of 40 becomes 5. Given has ruled out negative positions, whose
    // remainder could be negative and read as off.
    choice_.spectrumX = settings.spectrumX % columns;
    choice_.spectrumY = settings.spectrumY % lines;
    choice_.spectrumHeight = Fit(settings.spectrumHeight, choice_.spectrumY, lines);
    choice_.spectrumWidth = AtMostBins(Fit(settings.spectrumWidth, choice_.spectrumX, columns));
    DefineBarGlyphs(display);
    bars_.SetUp(choice_.spectrumWidth, static_cast<int64_t>(choice_.spectrumHeight) * rows,
                settings.spectrumFalloff);
    capture_.ArmSpectrum();
}

void Visualization::SetUpOscilloscope(CharDisplay& display, const VisSettings& settings) {
    const int32_t columns = display.Columns();
    const int32_t lines = display.Lines();
    choice_.oscilloscopeX = settings.oscilloscopeX % columns;
    choice_.oscilloscopeY = settings.oscilloscopeY % lines;
    choice_.oscilloscopeWidth =
        AtMostBins(Fit(settings.oscilloscopeWidth, choice_.oscilloscopeX, columns));
    DefineScopeGlyphs(display);
    capture_.ArmWaveform(BuildSampleGroups(choice_.oscilloscopeWidth));
}

void Visualization::SetUpMini(CharDisplay& display, int32_t cellsAsked, int32_t column,
                              int32_t line, bool backBuffer, bool spectrum, int32_t rows,
                              int32_t falloff) {
    const int32_t width = display.CharWidth();
    int32_t available = display.CustomCharCount();
    if (backBuffer) {
        --available;
    }
    int32_t cells = cellsAsked < available ? cellsAsked : available;
    // Without custom characters the back buffer takes the count to -1.
    if (cells < 0) {
        cells = 0;
    }
    choice_.miniX = column;
    choice_.miniY = line;
    choice_.miniCells = cells;
    // One band or one waveform group per dot column.
    const int64_t dots = static_cast<int64_t>(cells) * width;
    const int32_t dotColumns = static_cast<int32_t>(dots > kBins ? kBins : dots);
    if (spectrum) {
        // spectrumX stays -1, so DrawTick does not draw the full analyser as well.
        choice_.spectrumHeight = 1;
        choice_.spectrumWidth = dotColumns;
        bars_.SetUp(dotColumns, rows, falloff);
        mini_.SetUpMiniVis(display, column, line, cells, backBuffer);
        capture_.ArmSpectrum();
    } else {
        choice_.oscilloscopeWidth = dotColumns;
        const SampleGroups groups = BuildSampleGroups(dotColumns);
        mini_.SetUpMiniVis(display, column, line, cells, backBuffer);
        capture_.ArmWaveform(groups);
    }
}

void Visualization::DrawTick(CharDisplay& display) {
    if (choice_.spectrumX >= 0) {
        DrawSpectrum(display, bars_, capture_,
                     AnalyserPlace{choice_.spectrumX, choice_.spectrumY, choice_.spectrumHeight});
    }
    if (choice_.oscilloscopeX >= 0) {
        DrawScope(
            display, capture_,
            ScopePlace{choice_.oscilloscopeX, choice_.oscilloscopeY, choice_.oscilloscopeWidth});
    }
    if (choice_.miniX >= 0) {
        // The choice does not record which mini visualization was set up; the armed flag tells
        // them apart.
        if (capture_.CapturesWaveform()) {
            mini_.DrawMiniScope(display, capture_, choice_.oscilloscopeWidth);
        } else {
            mini_.DrawMiniSpectrum(display, bars_, capture_);
        }
        mini_.PresentMiniVis(display);
    }
}

void Visualization::EndRun() {
    capture_.Disarm();
    mini_.ReleaseMiniVis();
    choice_ = VisChoice();
}

}  // namespace dotmq::vis
