// The HD44780 side of the LCD panel: one small driver per way of wiring the glass to one or two
// controllers. A controller knows the DDRAM address of every cell, the initialisation, the
// loading of custom characters into CGRAM and which controller gets which byte; it knows
// nothing of the port's lines, which are the PortWriter's.
//
// The LCD display owns its controller and replaces it at each resize; the controller uses the
// display's writer, which the display owns. Threads: one at a time, as the display.
#pragma once

#include <cstdint>
#include <memory>

#include "plugin/display/lcd/lcd_wiring.h"
#include "plugin/display/lcd/port_writer.h"

namespace dotmq {

class LcdController {
  public:
    virtual ~LcdController() = default;
    LcdController(const LcdController&) = delete;
    LcdController& operator=(const LcdController&) = delete;

    // Function set three times, entry mode, display on, with 20 ms between instructions.
    virtual void Initialize() = 0;
    // Blanks the panel; the address counter goes to the top left.
    virtual void ClearPanel() = 0;
    // Writes `code` where the address counter of the controller that shows `line` stands.
    virtual void WriteChar(int32_t line, uint8_t code) = 0;
    // Points the address counter at the cell; a line the panel does not have sends nothing.
    virtual void Goto(int32_t column, int32_t line) = 0;
    // Loads custom character `index` (0-7) with the 8 bytes at `rows`; null loads nothing.
    virtual void LoadGlyph(int32_t index, const uint8_t* rows) = 0;
    // Whether the address counter, after the character written in the cell before `column`,
    // already points at `column` of the same line. Not at the start of a line: the counter
    // runs on through DDRAM, not to the next line of the glass.
    virtual bool AddressRunsOn(int32_t column) const { return column != 0; }

    // The writer the bytes go through (not owned; the display keeps it alive).
    void SetWriter(PortWriter* newWriter) { writer_ = newWriter; }

  protected:
    LcdController() = default;
    // The set-CGRAM-address instruction of the CGRAM row the loading counter stands at.
    static uint8_t GlyphAddress(int32_t index);

    PortWriter* writer_ = nullptr;
    // The set-CGRAM-address instruction that matches where the panel's address counter stands
    // after the last glyph row, or -1 when the counter may be anywhere else.
    int32_t nextGlyphAddress_ = -1;
};

// One controller drives the whole panel; the variants differ only in their DDRAM layout.
class SingleLcdController : public LcdController {
  public:
    void Initialize() override;
    void ClearPanel() override;
    void WriteChar(int32_t line, uint8_t code) override;
    void LoadGlyph(int32_t index, const uint8_t* rows) override;

  protected:
    // Sends the set-DDRAM-address instruction of `column` of the line at DDRAM `lineStart`
    // (the address taken modulo 256 with the opcode, for any column).
    void GotoAddress(int32_t lineStart, int32_t column);
};

// One controller's two display lines: lines 0 and 1 at 0x00 and 0x40, lines 2 and 3 right
// after them at 0x00 + columns and 0x40 + columns (16 x 4 at 0x10 and 0x50, 20 x 4 at 0x14 and
// 0x54), as the controller's memory map gives.
class LcdRowsController final : public SingleLcdController {
  public:
    explicit LcdRowsController(int32_t columns) : columns_(columns) {}
    void Goto(int32_t column, int32_t line) override;

  private:
    int32_t columns_;
};

// 16 x 1 panels wired as two lines of 8: columns 0-7 at 0x00, columns 8-15 at 0x40.
class LcdSplitController final : public SingleLcdController {
  public:
    void Goto(int32_t column, int32_t line) override;
    // Column 8 is not where the counter goes after column 7 (0x08).
    bool AddressRunsOn(int32_t column) const override;
};

// Two controllers (40 x 4 and the like): lines 0 and 1 on the first at 0x00 and 0x40, lines 2
// and 3 on the second at the same addresses. Instructions for the whole panel and glyphs go to
// both.
class LcdDualController final : public LcdController {
  public:
    void Initialize() override;
    void ClearPanel() override;
    void WriteChar(int32_t line, uint8_t code) override;
    void Goto(int32_t column, int32_t line) override;
    void LoadGlyph(int32_t index, const uint8_t* rows) override;
};

enum class ControllerType { Rows, Split, Dual };

// The controller for a panel of `columns` x `lines` wired as lcd_wiring.h says.
ControllerType ControllerFor(int32_t columns, int32_t lines, OneLineWiring oneLine);
// A new controller of the type for a panel `columns` wide, without a writer; null when there
// is no memory for it.
std::unique_ptr<LcdController> MakeController(ControllerType type, int32_t columns);

}  // namespace dotmq
