#include "terminal_view.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace dotmq::tools {

namespace {

constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";
constexpr const char* kResetAttributes = "\x1b[0m";
constexpr const char* kClearToEnd = "\x1b[K";  // the rest of the line, for shorter status lines
constexpr int32_t kDotsPerCell = 2;            // across and down
constexpr uint32_t kBlack = 0x000000;          // a lit dot (and the frame), as a Windows colour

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

bool Contains(const char* text, const char* part) {
    return text != nullptr && std::strstr(text, part) != nullptr;
}

}  // namespace

bool TerminalHasColour() {
    const char* colourTerm = std::getenv("COLORTERM");
    if (colourTerm != nullptr &&
        (std::strcmp(colourTerm, "truecolor") == 0 || std::strcmp(colourTerm, "24bit") == 0)) {
        return true;
    }
    const char* term = std::getenv("TERM");
    return Contains(term, "256color") || Contains(term, "direct");
}

bool TerminalSize(int32_t* columns, int32_t* rows) {
    winsize size{};
    if (isatty(STDOUT_FILENO) == 0 || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
        return false;
    }
    *columns = size.ws_col;
    *rows = size.ws_row;
    return true;
}

int32_t TerminalView::ColumnsFor(const host::PanelPicture& picture) {
    return (picture.width - 2 + kDotsPerCell - 1) / kDotsPerCell;
}

int32_t TerminalView::RowsFor(const host::PanelPicture& picture, int32_t statusLines) {
    return (picture.height - 2 + kDotsPerCell - 1) / kDotsPerCell + statusLines;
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

void TerminalView::Draw(const host::PanelPicture& picture, const std::vector<std::string>& status) {
    std::string frame;
    if (drawnRows_ > 0) {
        frame += "\x1b[" + std::to_string(drawnRows_) + "F";  // to the start of the first row
    }
    // The picture without its frame: the frame is the window's edge, not the panel.
    const int32_t left = 1;
    const int32_t top = 1;
    const int32_t right = picture.width - 1;
    const int32_t bottom = picture.height - 1;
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
    for (const std::string& line : status) {
        frame += line + kClearToEnd + "\n";
        ++rows;
    }
    std::fputs(frame.c_str(), out_);
    std::fflush(out_);
    drawnRows_ = rows;
}

}  // namespace dotmq::tools
