// A serial LCD module of the Matrix Orbital command set (a serial backpack on an HD44780, or a
// microcontroller board that speaks the set) as a character display: 5 x 8 dot cells, 8
// user-definable characters, the HD44780's character ROM, 40 x 4 until SetSize says otherwise.
//
// The line is slower than the drawing (19200 baud carries 38 bytes in a 20 ms tick), so the
// display keeps two pictures: the wanted one, which every operation changes at once, and the
// one the module shows as far as the display has sent it. Present sends what differs between
// them, the newest content of each changed cell and glyph, as far as the line has room; the rest
// waits for the next Present, from where this one stopped, so no cell waits behind others for
// long and no stale frame is ever queued. A cell or glyph the module may not show (just opened,
// reopened) is forgotten and sent again.
//
// Faults: a port that cannot be opened leaves a display that draws into its wanted picture and
// sends nothing. A port that fails in use (a USB adapter pulled out) is closed; Present tries it
// again every few seconds and, once it is back, sets the module up and sends the whole picture.
//
// Ownership: the display owns its link and the port it opened, closed when the display goes
// (at library unload). Threads: as every CharDisplay, one thread at a time; Open on the host's
// thread before the worker starts.
#pragma once

#include <cstdint>
#include <vector>

#include "plugin/display/cell_buffer.h"
#include "plugin/display/char_display.h"
#include "plugin/display/serial/matrix_orbital.h"
#include "plugin/display/serial/serial_link.h"
#include "plugin/display/serial/serial_settings.h"
#include "plugin/display/shadow.h"

namespace dotmq {

class SerialDisplay final : public CharDisplay {
  public:
    SerialDisplay();
    ~SerialDisplay() = default;

    void DevicePresent(uint32_t waitMs) override;

    // Opens the settings' port at their baud rate (one not in kSerialBauds as 19200), paced
    // for their receiver, and sets the module up: line wrap, scrolling and cursors off, the
    // backlight, the contrast when given; the set-up and the whole picture go at the next
    // Present, after the settings' open delay. False when the port cannot be
    // opened; `report` then says which port and why (or that the settings name none), and
    // otherwise which port it opened.
    bool Open(const SerialSettings& settings, char* report, uint32_t reportSize);

  private:
    // 0xFE would start a command: it is shown as the blank it is in the ROM. Codes 8 to 15
    // are sent as the custom characters 0 to 7 they show.
    void DeviceWriteChar(uint8_t code) override;
    void DeviceClear() override;
    // The write position is the display's business at Present: nothing is sent.
    void DeviceSetCursor(int32_t column, int32_t line) override;
    // Custom characters 0 to 7 from 8 rows, into the wanted picture.
    void DeviceDefineChar(int32_t index, const uint8_t* rows) override;
    // A fresh picture of the new size, cleared on the module at the next Present.
    void DeviceResize(int32_t newColumns, int32_t newLines) override;

    // The set-up commands again, before the rewrite's glyphs and cells.
    void DeviceSetUpAgain() override;

    // The set-up commands to go first, and everything forgotten.
    void SetUpModule();
    void Forget();
    // Appends to `out` what fits in `room` bytes: the set-up when wanted, the clear when it
    // pays (then `cleared`), the cells and glyphs; true when nothing is left to send.
    bool Compose(std::vector<uint8_t>* out, int32_t room, bool* cleared);
    // The glyphs and cells in their ring, from where the last Present stopped.
    bool ComposeCells(std::vector<uint8_t>* out, int32_t* room);
    // One glyph, and one cell (addressed, or reached by writing the few cells before it
    // again): false when it does not fit in `room`, which then stays as it was.
    bool ComposeGlyph(int32_t index, std::vector<uint8_t>* out, int32_t* room);
    bool ComposeCell(int32_t column, int32_t line, std::vector<uint8_t>* out, int32_t* room);
    int32_t ChangedCells() const;

    SerialLink link_;
    bool backlight_ = true;
    int32_t contrast_ = kNoContrast;
    CellBuffer wanted_;
    // What the module shows as far as the display has sent it, and where it writes.
    Shadow module_;
    uint8_t wantedGlyphs_[mo::kCustomChars][mo::kGlyphRows] = {};
    bool glyphDefined_[mo::kCustomChars] = {};  // a glyph never defined is never sent
    std::vector<uint8_t> setUp_;                // the set-up commands of the settings
    bool setUpWanted_ = false;
    bool clearWanted_ = true;
    int32_t resumeCell_ = 0;  // where the last Present stopped: glyphs 0 to 7, then the cells
    std::vector<uint8_t> outgoing_;
};

}  // namespace dotmq
