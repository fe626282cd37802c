// The visualization of a display run: which of the four runs (spectrum analyser, mini
// spectrum, oscilloscope, mini oscilloscope, or none), where it stands on the panel, and its
// drawing once per worker tick from what Render captured.
//
// One object serves display run after display run; the display run owns it and the vis lock it
// hands to StartRun. Calling order within a run, all on the host's thread except where said:
//   StartRun                  with the run's vis lock: nothing captured, bins at 0
//   SetUpVisualizations       after the layout's Start, before the worker starts
//   Render                    the player's Render thread, any time, even outside a run
//   DrawTick                  the worker thread, after the layout's Tick
//   EndRun                    after the worker has stopped, before the vis lock is deleted
// Render takes the vis lock only while a visualization captures (between SetUpVisualizations
// and EndRun); DrawTick takes it for its copy alone.
#pragma once

#include <cstdint>

#include "plugin/display/char_display.h"
#include "plugin/platform/threads.h"
#include "plugin/vis/mini_vis.h"
#include "plugin/vis/scope.h"
#include "plugin/vis/sound_capture.h"
#include "plugin/vis/spectrum.h"
#include "plugin/vis/vis_settings.h"

namespace dotmq::vis {

// What SetUpVisualizations chose: -1 columns mark what is off. Fixed until the run ends.
struct VisChoice {
    int32_t spectrumX = -1;  // the analyser
    int32_t spectrumY = -1;
    int32_t spectrumWidth = 0;   // bands (also of the mini spectrum, one per dot column)
    int32_t spectrumHeight = 0;  // lines
    int32_t oscilloscopeX = -1;  // the oscilloscope
    int32_t oscilloscopeY = -1;
    int32_t oscilloscopeWidth = 0;  // columns (also of the mini scope, one per dot column)
    int32_t miniX = -1;             // the mini visualization
    int32_t miniY = -1;
    int32_t miniCells = 0;
};

class Visualization {
  public:
    Visualization() = default;
    Visualization(const Visualization&) = delete;
    Visualization& operator=(const Visualization&) = delete;

    // `visLock` must outlive the run, up to the return of EndRun.
    void StartRun(platform::Lock& visLock);

    // Chooses the first visualization whose keys are all given and fits it to the display's
    // grid: the analyser and the oscilloscope are moved inside by the remainder and cut at the
    // right and bottom edges (at least 1 band, line or column, at most 576 bands or columns);
    // a mini visualization gets as many cells as asked and the custom characters allow (one
    // kept spare with the back buffer), at a position the display wraps. Then defines the
    // glyphs it draws with, replacing any icon defined in the same characters. A display that
    // reports no cell size gets no visualization.
    void SetUpVisualizations(CharDisplay& display, const VisSettings& settings);

    // The host's Render: captures what the chosen visualization needs from the frame.
    void Render(const SoundFrame& frame) { capture_.Capture(frame); }

    // One tick of drawing: the analyser, the oscilloscope or the mini visualization.
    void DrawTick(CharDisplay& display);

    // Stops capturing (waiting out a Render under way elsewhere) and releases the mini
    // visualization's buffers.
    void EndRun();

    const VisChoice& Choice() const { return choice_; }

  private:
    void SetUpAnalyser(CharDisplay& display, const VisSettings& settings, int32_t rows);
    void SetUpOscilloscope(CharDisplay& display, const VisSettings& settings);
    void SetUpMini(CharDisplay& display, int32_t cellsAsked, int32_t column, int32_t line,
                   bool backBuffer, bool spectrum, int32_t rows, int32_t falloff);

    VisChoice choice_;
    SoundCapture capture_;
    SpectrumBars bars_;  // kept from run to run
    MiniVis mini_;
};

}  // namespace dotmq::vis
