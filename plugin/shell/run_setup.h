// The part of a display run's start that the settings file decides, as one function that the
// run and the tools call, so that a tool sees what the plug-in sets up and in which order.
//
// Threads: the host's thread during Init (or a tool's own), before any worker draws.
#pragma once

#include "plugin/display/char_display.h"
#include "plugin/layout/layout.h"
#include "plugin/shell/settings.h"
#include "plugin/vis/visualization.h"

namespace dotmq {

// [Panel] and [Vis] as the set-up read them.
struct RunSettings {
    PanelSettings panel;
    VisSettings vis;
};

// What the caller does between two steps of the set-up: once the display has its grid, before
// the screens are drawn (the plug-in attaches the player and shows its banner), and once the
// layout has started, before the visualization defines its characters (a tool marks whose
// characters come next).
class SetUpSteps {
  public:
    virtual void GridTaken(const RunSettings& settings) = 0;
    virtual void LayoutStarted() = 0;

  protected:
    ~SetUpSteps() = default;
};

// In this order, each step building on the one before: reads [Panel] and [Vis] from the file
// at `path`; gives `display` the grid and the character set of [Panel]; GridTaken; loads
// `layout` against the grid the display took (not the columns as written) and starts it on
// the display (clear, icon characters, first draw); LayoutStarted; sets up the visualization
// over it, whose glyphs replace the icons' in the characters they share. The visualization's run
// must have been started. Returns what was read.
RunSettings SetUpRun(const char* path, CharDisplay& display, layout::Layout& layout,
                     vis::Visualization& visualization, SetUpSteps& steps);

}  // namespace dotmq
