#include "plugin/shell/run_setup.h"

namespace dotmq {

RunSettings SetUpRun(const char* path, CharDisplay& display, layout::Layout& layout,
                     vis::Visualization& visualization, SetUpSteps& steps) {
    RunSettings settings;
    settings.panel = ReadPanelSettings(path);
    display.SetSize(settings.panel.columns, settings.panel.lines);
    display.SetCharacterSet(settings.panel.characterSet);
    settings.vis = ReadVisSettings(path);
    steps.GridTaken(settings);
    // A length or position far beyond any panel then costs no more than the largest grid.
    layout.Load(path, display.Columns());
    layout.Start(display);
    steps.LayoutStarted();
    visualization.SetUpVisualizations(display, settings.vis);
    return settings;
}

}  // namespace dotmq
