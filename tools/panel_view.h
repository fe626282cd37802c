// What the panel of a preview shows, read from the device's visible state (never from what the
// plug-in meant to draw): as a picture in the window's geometry, and as text.
//
// The emulated panels hang on an emulated parallel port that the LCD and VFD modules reach
// through the port I/O service, so the plug-in's real port writers drive them.
//
// Threads: read by the player's thread while the plug-in's threads are held (SteppedThreads).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "emu/hd44780.h"
#include "emu/parallel_port.h"
#include "emu/serial_lcd.h"
#include "emu/vfd_module.h"
#include "host/core/panel_picture.h"
#include "plugin/display/character_set.h"
#include "plugin/platform/memory_windows.h"

namespace dotmq::tools {

class PanelView {
  public:
    virtual ~PanelView() = default;
    virtual int32_t Columns() const = 0;
    virtual int32_t Lines() const = 0;
    // The panel as the simulation window shows it, at `zoom` pixels per dot (where the
    // device's own pixels are looked at, at the device's zoom), each code drawn from the font
    // of the panel's character set.
    virtual host::PanelPicture Picture(int32_t zoom) const = 0;
    // One UTF-8 text per line, a character a cell: the character the panel's ROM shows for
    // the cell's code, a custom character as '*', a dark cell as a blank, a code that shows no
    // character as '?'.
    virtual std::vector<std::string> Text() const = 0;

    // The character set of the panel behind the device, as [Panel] CharacterSet names it:
    // which ROM's glyphs the codes show (A02's for A02, A00's otherwise), and for Latin1 a
    // board that puts Latin-1 bytes on its A00 ROM itself (emu/latin1_board.h). A00 unless set.
    void SetCharacterSet(CharacterSet set) { set_ = set; }

  protected:
    // The ROM code the panel shows for `code`, the font it draws it from, and the character.
    uint8_t RomCode(uint8_t code) const;
    const host::GlyphSet& Font() const;
    std::string CharacterOf(uint8_t romCode) const;

    CharacterSet set_ = CharacterSet::A00;
};

// An emulated panel of columns x lines, looked at cell by cell.
class CellPanelView : public PanelView {
  public:
    CellPanelView(int32_t columns, int32_t lines) : columns_(columns), lines_(lines) {}

    int32_t Columns() const override { return columns_; }
    int32_t Lines() const override { return lines_; }
    host::PanelPicture Picture(int32_t zoom) const override;
    std::vector<std::string> Text() const override;

  protected:
    struct Cell {
        int32_t code;         // the character code shown; below 0 for a dark cell
        bool custom;          // a character the plug-in defined
        const uint8_t* rows;  // its dot rows when custom (the device's cell height of them)
        int32_t rowCount;
    };
    virtual Cell At(int32_t column, int32_t line) const = 0;

  private:
    int32_t columns_;
    int32_t lines_;
};

// A panel on an emulated parallel port of `kind` at `base`.
class EmulatedPanelView : public CellPanelView {
  public:
    EmulatedPanelView(emu::VirtualClock& clock, uint16_t base, emu::PortKind kind, int32_t columns,
                      int32_t lines);
    platform::PortIo& Bus() { return port_; }

  protected:
    emu::EmulatedParallelPort port_;
};

// An HD44780 panel of columns x lines (up to 40 x 4), a one-line one wired as `oneLine` says.
// Like a real one, it drops a byte that
// comes while it still executes the last (the datasheet's times), so too short a wait of a
// timed writer shows as it would on the glass.
class LcdView final : public EmulatedPanelView {
  public:
    LcdView(emu::VirtualClock& clock, uint16_t base, emu::PortKind kind, int32_t columns,
            int32_t lines, OneLineWiring oneLine);
    ~LcdView() override;

  private:
    Cell At(int32_t column, int32_t line) const override;

    emu::Hd44780Panel panel_;
    mutable std::vector<uint8_t> glyph_;  // the rows of the last custom cell looked at
};

// The VFD module: of its 40 x 4 positions, the first columns x lines are looked at.
class VfdView final : public EmulatedPanelView {
  public:
    VfdView(emu::VirtualClock& clock, uint16_t base, emu::PortKind kind, int32_t columns,
            int32_t lines);
    ~VfdView() override;

  private:
    Cell At(int32_t column, int32_t line) const override;

    emu::EmulatedVfdModule module_;
    mutable std::array<uint8_t, emu::EmulatedVfdModule::kGlyphRows> glyph_{};
};

// The bytes a real serial port took, shown on a model of the module at its far end: the port
// the plug-in asks for is `device` whatever the settings call it (a COM port of Windows).
class SerialTap final : public platform::SerialPorts {
  public:
    SerialTap(std::string device, emu::MatrixOrbitalLcd& lcd)
        : device_(std::move(device)), lcd_(lcd) {}
    ~SerialTap();
    SerialTap(const SerialTap&) = delete;
    SerialTap& operator=(const SerialTap&) = delete;

    // Opens the device at `baud` before the plug-in does, so that a device that cannot serve is
    // refused before anything plays; the plug-in's first open takes this port. False with the
    // system's reason.
    bool OpenAhead(uint32_t baud, std::string* reason);

    platform::SerialHandle Open(const char* name, uint32_t baud, char* reason,
                                uint32_t reasonSize) override;
    int32_t Write(platform::SerialHandle port, const uint8_t* bytes, int32_t count) override;
    void Close(platform::SerialHandle port) override;

  private:
    std::string device_;
    emu::MatrixOrbitalLcd& lcd_;
    platform::SerialHandle ahead_ = nullptr;  // opened by OpenAhead, not yet taken
};

// A serial LCD module of columns x lines (up to 40 x 4): on an emulated line at the port the
// settings name, or, when `real`, a real panel on the serial `device`, seen through what the
// plug-in sent it.
class SerialView final : public CellPanelView {
  public:
    SerialView(emu::VirtualClock& clock, const std::string& settingsPort, const std::string& device,
               bool real, int32_t columns, int32_t lines);
    platform::SerialPorts& Ports();
    // With a device: opens it ahead of the plug-in (SerialTap::OpenAhead).
    bool OpenAhead(uint32_t baud, std::string* reason) { return tap_.OpenAhead(baud, reason); }

    // Both looked at once the line has delivered what is due.
    host::PanelPicture Picture(int32_t zoom) const override;
    std::vector<std::string> Text() const override;

  private:
    Cell At(int32_t column, int32_t line) const override;

    mutable emu::MatrixOrbitalLcd lcd_;
    mutable emu::EmulatedSerialLine line_;
    SerialTap tap_;
    bool real_;
    mutable std::array<uint8_t, emu::MatrixOrbitalLcd::kGlyphRows> glyph_{};
};

// The simulation window of the window module, read from the pixels of the window service that
// keeps windows in memory: the panel as the window draws it, pixel for pixel.
class WindowView final : public PanelView {
  public:
    // A panel of columns x lines cells that the window draws at `zoom` pixels per dot.
    WindowView(platform::MemoryWindows& windows, int32_t columns, int32_t lines, int32_t zoom);

    int32_t Columns() const override { return columns_; }
    int32_t Lines() const override { return lines_; }
    // At the window's own zoom its pixels as they are; at any other the dots it shows, drawn
    // again. A blank panel while there is no window.
    host::PanelPicture Picture(int32_t zoom) const override;
    // Each cell's dots taken for the character of the window's font that has them; '*' for
    // dots no character of the font has (a custom character).
    std::vector<std::string> Text() const override;

  private:
    // The dot rows of a cell of the window's picture.
    std::array<uint8_t, 8> CellRows(const host::PanelPicture& window, int32_t column,
                                    int32_t line) const;
    host::PanelPicture WindowPixels() const;

    platform::MemoryWindows& windows_;
    int32_t columns_;
    int32_t lines_;
    int32_t zoom_;
};

}  // namespace dotmq::tools
