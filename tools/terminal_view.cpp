#include "tools/terminal_view.h"

#include <cstring>

namespace dotmq::tools {

namespace {

constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";
constexpr const char* kResetAttributes = "\x1b[0m";
constexpr const char* kClearToEnd = "\x1b[K";  // the rest of the line, for shorter status lines
constexpr int32_t kDotsPerCell = 2;            // across and down
// The frame and the panel's margin inside it, left out: the drawing starts at the first cell's
// dots, and the gap after the last cell makes the margin on the far side. So a cell of 5 x 8
// dots and its gap take 3 terminal columns, and a 40-column panel 120.
constexpr int32_t kFirstDot = 2;
constexpr int32_t kFrame = 1;          // the window's edge on the far side
constexpr char kTextEdge = '|';        // either side of a line of the panel's text
constexpr uint32_t kBlack = 0x000000;  // a lit dot (and the frame), as a Windows colour

struct Rgb {
    int red;
    int green;
    int blue;
};
constexpr Rgb kPanelColour{209, 222, 189};  // the window's panel, RGB(209, 222, 189)
constexpr Rgb kDotColour{0, 0, 0};          // its lit dots

// The quadrant blocks by the dots they light: bit 0 top left, 1 top right, 2 bottom left,
// 3 bottom right.
constexpr const char* kQuadrants[16] = {
    " ",      "\u2598", "\u259D", "\u2580", "\u2596", "\u258C", "\u259E", "\u259B",
    "\u2597", "\u259A", "\u2590", "\u259C", "\u2584", "\u2599", "\u259F", "\u2588",
};

}  // namespace

int32_t TerminalView::ColumnsFor(const host::PanelPicture& picture) {
    return (picture.width - kFirstDot - kFrame + kDotsPerCell - 1) / kDotsPerCell;
}

int32_t TerminalView::RowsFor(const host::PanelPicture& picture, int32_t statusLines) {
    return (picture.height - kFirstDot - kFrame + kDotsPerCell - 1) / kDotsPerCell + statusLines;
}

int32_t TerminalView::TextColumnsFor(int32_t panelColumns) {
    return panelColumns + 2;
}

int32_t TerminalView::TextRowsFor(int32_t panelLines, int32_t statusLines) {
    return panelLines + statusLines;
}

TerminalView::TerminalView(std::FILE* out, bool colour) : out_(out), colour_(colour) {
    std::fputs(kHideCursor, out_);
    std::fflush(out_);
}

TerminalView::~TerminalView() {
    std::fputs(kResetAttributes, out_);
    std::fputs(kShowCursor, out_);
    std::fflush(out_);
}

std::string TerminalView::BackOverLastDrawing() const {
    // To the start of the first row.
    return drawnRows_ > 0 ? "\x1b[" + std::to_string(drawnRows_) + "F" : std::string();
}

void TerminalView::Finish(std::string frame, int32_t rows, const std::vector<std::string>& status) {
    for (const std::string& line : status) {
        frame += line + kClearToEnd + "\n";
        ++rows;
    }
    std::fputs(frame.c_str(), out_);
    std::fflush(out_);
    drawnRows_ = rows;
}

void TerminalView::DrawText(const std::vector<std::string>& text,
                            const std::vector<std::string>& status) {
    std::string frame = BackOverLastDrawing();
    for (const std::string& line : text) {
        frame += kTextEdge + line + kTextEdge + kClearToEnd + "\n";
    }
    Finish(frame, static_cast<int32_t>(text.size()), status);
}

void TerminalView::Draw(const host::PanelPicture& picture, const std::vector<std::string>& status) {
    std::string frame = BackOverLastDrawing();
    // The picture without its frame: the frame is the window's edge, not the panel.
    const int32_t left = kFirstDot;
    const int32_t top = kFirstDot;
    const int32_t right = picture.width - kFrame;
    const int32_t bottom = picture.height - kFrame;
    const auto dark = [&](int32_t x, int32_t y) {
        return x < right && y < bottom && picture.At(x, y) == kBlack;
    };
    char colours[64];
    std::snprintf(colours, sizeof colours, "\x1b[38;2;%d;%d;%d;48;2;%d;%d;%dm", kDotColour.red,
                  kDotColour.green, kDotColour.blue, kPanelColour.red, kPanelColour.green,
                  kPanelColour.blue);
    int32_t rows = 0;
    for (int32_t y = top; y < bottom; y += kDotsPerCell) {
        if (colour_) {
            frame += colours;
        }
        for (int32_t x = left; x < right; x += kDotsPerCell) {
            const int bits = (dark(x, y) ? 1 : 0) | (dark(x + 1, y) ? 2 : 0) |
                             (dark(x, y + 1) ? 4 : 0) | (dark(x + 1, y + 1) ? 8 : 0);
            frame += kQuadrants[bits];
        }
        if (colour_) {
            frame += kResetAttributes;
        }
        frame += "\n";
        ++rows;
    }
    Finish(frame, rows, status);
}

}  // namespace dotmq::tools
