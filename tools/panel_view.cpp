/*
 * Reads back what a panel shows, as a picture or as text, for emulated parallel devices, a serial
 * module and the simulation window. For the devices, the shared drawing and text loops ask At for
 * one cell at a time, and each view answers from its device's state. The window has no codes to
 * read, so its view samples pixels and matches the dots against the font. The serial tap stands
 * between the plug-in and a real port and feeds the accepted bytes to a model, which is then read
 * like an emulated one. The character set chosen on the base decides the font and how codes map to
 * characters.
 */
#include "tools/panel_view.h"

#include "emu/latin1_board.h"
#include "emu/panel_rig.h"
#include "plugin/platform/service.h"
#include "plugin/resources/font_a00.h"
#include "plugin/resources/font_a02.h"
#include "plugin/shell/display_modules.h"
#include "plugin/text/utf8.h"

namespace dotmq::tools {

namespace {

constexpr int32_t kLastCgramCode = 15;  // codes 8 to 15 show CGRAM characters 0 to 7 again
constexpr const char* kCustomText = "*";
constexpr const char* kOtherText = "?";
constexpr const char* kDarkText = " ";
constexpr uint8_t kDarkCode = ' ';      // what a dark cell is drawn as
constexpr uint32_t kBlack = 0x000000;   // a lit dot, as a Windows colour value
constexpr int32_t kCellDots = 5;        // dots across a cell of the window
constexpr int32_t kFirstCellPixel = 2;  // the frame and the margin before the first cell

// The glyphs of the window's font, custom characters blank.
const host::GlyphSet& FontGlyphs() {
    // Built on the first call and shared from then on, so a caller that needs to change a glyph
    // has to work on a copy.
    static const host::GlyphSet glyphs =
        host::GlyphsFromResource(resources::kFontResource, resources::kFontResourceSize);
    return glyphs;
}

const host::GlyphSet& FontGlyphsA02() {
    // Read with the same size constant as the A00 font, so both resources must have the same
    // length.
    static const host::GlyphSet glyphs =
        host::GlyphsFromResource(resources::kFontResourceA02, resources::kFontResourceSize);
    return glyphs;
}

}  // namespace

uint8_t PanelView::RomCode(uint8_t code) const {
    return set_ == CharacterSet::Latin1 ? emu::Latin1BoardRomCode(code) : code;
}

const host::GlyphSet& PanelView::Font() const {
    return set_ == CharacterSet::A02 ? FontGlyphsA02() : FontGlyphs();
}

// Takes a code already passed through RomCode. Latin1 therefore looks up the A00 table here, since
// the board's translation has been done by then.
std::string PanelView::CharacterOf(uint8_t romCode) const {
    // The ROM behind a Latin-1 board is A00's.
    const uint32_t shown =
        ShownChar(set_ == CharacterSet::A02 ? CharacterSet::A02 : CharacterSet::A00, romCode);
    if (shown == 0) {
        return kOtherText;
    }
    char encoded[text::kMostBytesPerChar];
    return std::string(encoded, text::Encode(shown, encoded));
}

namespace {

int32_t AtMost(int32_t value, int32_t most) {
    return value < most ? value : most;
}

}  // namespace

// Each cell drawn from the window's font, a custom one from the device's own character memory.
host::PanelPicture CellPanelView::Picture(int32_t zoom) const {
    // A copy, because custom glyphs are written into it below and the shared font must stay as it
    // is.
    host::GlyphSet glyphs = Font();
    std::vector<uint8_t> codes;
    for (int32_t line = 0; line < lines_; ++line) {
        for (int32_t column = 0; column < columns_; ++column) {
            const Cell cell = At(column, line);
            // A custom code skips RomCode: it names the glyph slot filled below, not a character
            // of the ROM.
            const uint8_t code = cell.code < 0 ? kDarkCode
                                 : cell.custom ? static_cast<uint8_t>(cell.code)
                                               : RomCode(static_cast<uint8_t>(cell.code));
            if (cell.custom) {
                // Cleared first, so a glyph with fewer rows than the slot leaves the rest blank:
                // the VFD's 7 rows leave the eighth row unlit. The rows are copied at once because
                // the next At call may overwrite the buffer they point into.
                glyphs[code] = {};
                for (size_t row = 0;
                     row < glyphs[code].size() && row < static_cast<size_t>(cell.rowCount); ++row) {
                    glyphs[code][row] = cell.rows[row];
                }
            }
            codes.push_back(code);
        }
    }
    // Drawn after all cells are read, so cells that share a custom code share one glyph slot.
    return host::DrawPanel(columns_, lines_, zoom, codes, glyphs);
}

std::vector<std::string> CellPanelView::Text() const {
    std::vector<std::string> text;
    for (int32_t line = 0; line < lines_; ++line) {
        std::string row;
        for (int32_t column = 0; column < columns_; ++column) {
            const Cell cell = At(column, line);
            // The custom test comes first, so a character the plug-in defined reads as '*' even
            // when its dots are all unlit.
            row += cell.custom     ? kCustomText
                   : cell.code < 0 ? kDarkText
                                   : CharacterOf(RomCode(static_cast<uint8_t>(cell.code)));
        }
        text.push_back(row);
    }
    return text;
}

EmulatedPanelView::EmulatedPanelView(emu::VirtualClock& clock, uint16_t base, emu::PortKind kind,
                                     int32_t columns, int32_t lines)
    : CellPanelView(columns, lines), port_(clock, base, kind) {}

LcdView::LcdView(emu::VirtualClock& clock, uint16_t base, emu::PortKind kind, int32_t columns,
                 int32_t lines, OneLineWiring oneLine)
    : EmulatedPanelView(clock, base, kind, columns, lines),
      panel_(emu::PanelLayout::For(columns, lines, oneLine)) {
    // Attached in the body because the panel is a member of this class and does not exist yet
    // while the base builds the port.
    port_.Attach(&panel_);
}

LcdView::~LcdView() {
    // The port belongs to the base and outlives the panel, so it must let go of the panel before
    // that is destroyed.
    port_.Attach(nullptr);
}

// The returned rows point into glyph_, so they hold until the next custom cell is looked at. Codes
// 0 to 15 count as custom; a negative code passes through as a dark cell.
EmulatedPanelView::Cell LcdView::At(int32_t column, int32_t line) const {
    const int32_t code = panel_.CellCode(column, line);
    if (code >= 0 && code <= kLastCgramCode) {
        glyph_ = panel_.CellGlyph(column, line);
        return {code, true, glyph_.data(), static_cast<int32_t>(glyph_.size())};
    }
    return {code, false, nullptr, 0};
}

// The size is cut to what the module has, because At indexes the module's lines directly with the
// column and line it is given.
VfdView::VfdView(emu::VirtualClock& clock, uint16_t base, emu::PortKind kind, int32_t columns,
                 int32_t lines)
    : EmulatedPanelView(clock, base, kind, AtMost(columns, emu::EmulatedVfdModule::kColumns),
                        AtMost(lines, emu::EmulatedVfdModule::kLines)) {
    port_.Attach(&module_);
}

VfdView::~VfdView() {
    port_.Attach(nullptr);
}

// The module's own character set is drawn with the A00 glyphs (the text codes the plug-in
// sends agree with them), its user characters from the module, 7 rows in a cell of 8.
EmulatedPanelView::Cell VfdView::At(int32_t column, int32_t line) const {
    const auto code = static_cast<uint8_t>(module_.Line(line)[static_cast<size_t>(column)]);
    // Signed, so that a code below the first user code gives a negative number and fails the range
    // test instead of wrapping round to a large one.
    const int32_t user = code - emu::EmulatedVfdModule::kFirstUserCode;
    if (user >= 0 && user < emu::EmulatedVfdModule::kUserCharCount) {
        glyph_ = module_.Glyph(user);
        return {code, true, glyph_.data(), emu::EmulatedVfdModule::kGlyphRows};
    }
    return {code, false, nullptr, 0};
}

// Covers a port that was opened ahead but never taken by the plug-in; once Open has handed it
// over, closing it is up to whoever took it.
SerialTap::~SerialTap() {
    Close(ahead_);
}

bool SerialTap::OpenAhead(uint32_t baud, std::string* reason) {
    // Zeroed, so the reason is an empty string if the service writes none. `reason` is assigned on
    // success as well and must not be null.
    char why[160] = {};
    ahead_ = platform::SystemService<platform::SerialPorts>().Open(device_.c_str(), baud, why,
                                                                   sizeof why);
    *reason = why;
    return ahead_ != nullptr;
}

platform::SerialHandle SerialTap::Open(const char*, uint32_t baud, char* reason,
                                       uint32_t reasonSize) {
    // The port opened ahead is handed out once, at the baud rate OpenAhead was given; this call's
    // `baud` and `reason` are not used for it. Later opens go to the system service, again with
    // the device's own name.
    if (ahead_ != nullptr) {
        const platform::SerialHandle port = ahead_;
        ahead_ = nullptr;
        return port;
    }
    return platform::SystemService<platform::SerialPorts>().Open(device_.c_str(), baud, reason,
                                                                 reasonSize);
}

int32_t SerialTap::Write(platform::SerialHandle port, const uint8_t* bytes, int32_t count) {
    const int32_t taken =
        platform::SystemService<platform::SerialPorts>().Write(port, bytes, count);
    // The model sees just what the port accepted: if 4 of 10 bytes are taken, it gets the first 4.
    // A count of zero or less feeds it nothing.
    for (int32_t at = 0; at < taken; ++at) {
        lcd_.Take(bytes[at]);
    }
    return taken;
}

void SerialTap::Close(platform::SerialHandle port) {
    platform::SystemService<platform::SerialPorts>().Close(port);
}

// The line and the tap both keep working on lcd_, which is declared before them and so is built
// first and destroyed last.
SerialView::SerialView(emu::VirtualClock& clock, const std::string& settingsPort,
                       const std::string& device, bool real, int32_t columns, int32_t lines)
    : CellPanelView(columns, lines),
      lcd_(columns, lines),
      line_(clock, lcd_, settingsPort),
      tap_(device, lcd_),
      real_(real) {}

platform::SerialPorts& SerialView::Ports() {
    return real_ ? static_cast<platform::SerialPorts&>(tap_) : line_;
}

// Delivery comes before drawing; otherwise bytes already due on the emulated line would be absent
// from the picture. Text does the same.
host::PanelPicture SerialView::Picture(int32_t zoom) const {
    line_.Deliver();
    return CellPanelView::Picture(zoom);
}

std::vector<std::string> SerialView::Text() const {
    line_.Deliver();
    return CellPanelView::Text();
}

// Drawn as the LCD is: the module's ROM is the HD44780's, its custom characters its own.
CellPanelView::Cell SerialView::At(int32_t column, int32_t line) const {
    const uint8_t code = lcd_.CellCode(column, line);
    if (code < emu::MatrixOrbitalLcd::kCustomChars) {
        glyph_ = lcd_.Glyph(code);
        return {code, true, glyph_.data(), emu::MatrixOrbitalLcd::kGlyphRows};
    }
    return {code, false, nullptr, 0};
}

WindowView::WindowView(platform::MemoryWindows& windows, int32_t columns, int32_t lines,
                       int32_t zoom)
    : windows_(windows), columns_(columns), lines_(lines), zoom_(zoom) {}

// Uses the first window of the class that is found. With none, an empty code list gives a blank
// panel of the configured size, so callers get a picture either way.
host::PanelPicture WindowView::WindowPixels() const {
    const std::vector<platform::WindowHandle> found = windows_.WindowsOfClass(kWindowClass);
    host::PanelPicture picture;
    if (found.empty()) {
        return host::DrawPanel(columns_, lines_, zoom_, {}, Font());
    }
    const platform::MemoryWindows::WindowInfo info = windows_.Info(found.front());
    picture.width = info.width;
    picture.height = info.height;
    picture.pixels = windows_.Pixels(found.front());
    return picture;
}

// Samples the top left pixel of each dot. At zoom 2, cell (1, 1) starts at x = 2 + (5 * 2 + 1) =
// 13 and y = 2 + (8 * 2 + 1) = 19, and its dot 3 is read at x = 19. Pixels beyond the picture
// count as unlit.
std::array<uint8_t, 8> WindowView::CellRows(const host::PanelPicture& window, int32_t column,
                                            int32_t line) const {
    std::array<uint8_t, 8> rows{};
    const int32_t left = kFirstCellPixel + column * (kCellDots * zoom_ + 1);
    const int32_t top = kFirstCellPixel + line * (static_cast<int32_t>(rows.size()) * zoom_ + 1);
    for (size_t row = 0; row < rows.size(); ++row) {
        for (int32_t dot = 0; dot < kCellDots; ++dot) {
            const int32_t x = left + dot * zoom_;
            const int32_t y = top + static_cast<int32_t>(row) * zoom_;
            if (x < window.width && y < window.height && window.At(x, y) == kBlack) {
                rows[row] |= static_cast<uint8_t>(0x10 >> dot);
            }
        }
    }
    return rows;
}

// Another zoom is reached by reading the dots and drawing them again, not by scaling pixels, so
// gaps and frame stay 1 pixel wide.
host::PanelPicture WindowView::Picture(int32_t zoom) const {
    const host::PanelPicture window = WindowPixels();
    if (zoom == zoom_) {
        return window;
    }
    // Each cell's dots as a glyph of its own, one code per cell in turn.
    host::PanelPicture picture = host::DrawPanel(columns_, lines_, zoom, {}, Font());
    for (int32_t line = 0; line < lines_; ++line) {
        for (int32_t column = 0; column < columns_; ++column) {
            host::GlyphSet one{};
            one[1] = CellRows(window, column, line);
            // A panel of one cell has its own frame and margin, so the loops below copy its inside
            // alone. At zoom 3, column 1 has left = 16 and its first pixel lands at x = 18.
            const host::PanelPicture cell = host::DrawPanel(1, 1, zoom, {1}, one);
            const int32_t left = column * (kCellDots * zoom + 1);
            const int32_t top = line * (static_cast<int32_t>(one[1].size()) * zoom + 1);
            for (int32_t y = kFirstCellPixel; y < cell.height - kFirstCellPixel; ++y) {
                for (int32_t x = kFirstCellPixel; x < cell.width - kFirstCellPixel; ++x) {
                    picture.pixels[static_cast<size_t>((top + y) * picture.width + left + x)] =
                        cell.At(x, y);
                }
            }
        }
    }
    return picture;
}

std::vector<std::string> WindowView::Text() const {
    const host::PanelPicture window = WindowPixels();
    const host::GlyphSet& font = Font();
    std::vector<std::string> text;
    for (int32_t line = 0; line < lines_; ++line) {
        std::string row;
        for (int32_t column = 0; column < columns_; ++column) {
            const std::array<uint8_t, 8> rows = CellRows(window, column, line);
            int32_t code = -1;
            // Starts at 16, past the custom codes, which are blank in this font. The first glyph
            // with equal dots wins, so a custom character drawn exactly like a font character
            // reads as that one.
            for (int32_t candidate = kLastCgramCode + 1;
                 candidate < static_cast<int32_t>(font.size()) && code < 0; ++candidate) {
                code = font[static_cast<size_t>(candidate)] == rows ? candidate : -1;
            }
            // Blank is tested first, so a cell without dots reads as a space whichever blank glyph
            // matched. The code found is already a ROM code and needs no RomCode.
            row += rows == std::array<uint8_t, 8>{} ? kDarkText
                   : code < 0                       ? kCustomText
                                                    : CharacterOf(static_cast<uint8_t>(code));
        }
        text.push_back(row);
    }
    return text;
}

}  // namespace dotmq::tools
