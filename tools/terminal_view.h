// The panel drawn in the terminal, in place: each terminal cell shows 2 x 2 dots of the panel as
// a Unicode quadrant block, lit dots dark on the pale green panel in true colour (or in the
// terminal's own colours where it has none), with status lines beneath; or, where the dots do
// not fit, the panel's text, a terminal cell a panel cell, between bars. The cursor is hidden
// while the view lives and shown again, with the attributes reset, when it goes.
//
// Threads: the player's thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/core/panel_picture.h"

namespace dotmq::tools {

class TerminalView {
  public:
    // The terminal cells a panel picture (at zoom 1) and `statusLines` lines beneath take.
    static int32_t ColumnsFor(const host::PanelPicture& picture);
    static int32_t RowsFor(const host::PanelPicture& picture, int32_t statusLines);
    // The terminal cells the text of a panel of that many cells takes, with the status lines.
    static int32_t TextColumnsFor(int32_t panelColumns);
    static int32_t TextRowsFor(int32_t panelLines, int32_t statusLines);

    TerminalView(std::FILE* out, bool colour);
    ~TerminalView();
    TerminalView(const TerminalView&) = delete;
    TerminalView& operator=(const TerminalView&) = delete;

    // Draws the panel (a picture at zoom 1; its frame is left out) and the status lines over
    // the previous drawing.
    void Draw(const host::PanelPicture& picture, const std::vector<std::string>& status);
    // Draws the panel's text, a string a line, and the status lines over the previous drawing.
    void DrawText(const std::vector<std::string>& text, const std::vector<std::string>& status);

  private:
    std::string BackOverLastDrawing() const;
    // Writes `frame` (`rows` rows so far) and the status lines beneath.
    void Finish(std::string frame, int32_t rows, const std::vector<std::string>& status);

    std::FILE* out_;
    bool colour_;
    int32_t drawnRows_ = 0;  // rows of the previous drawing, to go back over
};

}  // namespace dotmq::tools
