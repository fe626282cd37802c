// The character display that everything on the panel is drawn through.
//
// A grid of `columns_` x `lines_` character cells with a cursor, a 256-entry translation table
// and a few user-definable characters. The operations are implemented here once, on a few device
// primitives that each device supplies (DeviceWriteChar, DeviceClear, DeviceSetCursor,
// DeviceDefineChar, DeviceResize).
//
// What is sent: the display keeps a Shadow of what the device shows and sends only what
// differs. A code that a cell already shows is not sent again, nor the rows a glyph already
// has; after a cell that was skipped, the next cell that changes is addressed once and the
// cells after it ride the device's own advance. So a caller draws everything every tick and
// the device sees only the changes; what the device ends up showing is what it would show had
// every write gone out. Within a frame (BeginFrame to Present: one tick of the display run)
// blanking is held back until Present, so a window blanked and written anew in the same tick
// costs only the cells that really change; every other operation, and blanking outside a frame,
// reaches the device at once. What the device cannot confirm (it was just opened or
// re-initialised, or a write went out on a busy flag that never cleared) is not trusted and is sent
// at the next draw of it.
//
// Positions given to the operations are wrapped onto the grid (column 45 of 40 is column 5,
// column -1 is column 39), so a device never sees a cell outside its grid. A size below 1 is
// taken as 1, and one above kMostColumns x kMostLines as that.
//
// Threads: no lock. One thread at a time uses a display: the host's thread during Init and Quit,
// the worker thread in between.
//
// Devices are never destroyed through a CharDisplay pointer, so the destructor is protected and
// not virtual.
#pragma once

#include <cstdint>
#include <vector>

#include "plugin/display/character_set.h"
#include "plugin/display/shadow.h"

namespace dotmq {

// The translate flag of PutChar and PutString.
constexpr bool kNoTranslation = false;  // the code goes to the device as it is
constexpr bool kTranslate = true;       // the code goes through the display's translation table

// The largest grid SetSize makes, whatever the settings file says. Real panels have at most 40
// columns and 4 lines (80 cells on each HD44780 controller, 40 positions on each VFD line), and
// a window of 1024 columns is several screens wide at the smallest zoom. The bound keeps the
// work of ClearLine and ClearChars and a window's cell memory small for every value a file can
// give, and every position sum far from the 32-bit limits.
constexpr int32_t kMostColumns = 1024;
constexpr int32_t kMostLines = 64;

class CharDisplay {
  public:
    CharDisplay(const CharDisplay&) = delete;
    CharDisplay& operator=(const CharDisplay&) = delete;

    // Sets the grid size, each side held within 1 to kMostColumns or kMostLines; the device
    // adapts first (it still holds the old size while it does), then the size is stored and the
    // cursor wrapped onto the new grid. Nothing of the old picture is trusted afterwards.
    void SetSize(int32_t newColumns, int32_t newLines);
    // Blanks every cell of one line; the cursor stays where it was. Within a frame the blanks
    // reach the device at Present, for the cells that nothing has been written to before it.
    void ClearLine(int32_t line);
    // Blanks `count` cells of one line from `column`, never past the end of the line, as
    // ClearLine does; the cursor stays. A count below 1 blanks nothing.
    void ClearChars(int32_t column, int32_t line, int32_t count);
    // Blanks the whole device; the cursor goes to (0, 0).
    void Clear();
    // Moves the cursor. Nothing is sent: the device is addressed when a changed cell is written.
    void SetCursor(int32_t column, int32_t line);
    // Shows the character in the low 8 bits of `code` at the cursor, through the translation
    // table when `translate`, and advances the cursor. A code that the device refuses moves
    // nothing.
    void PutChar(int32_t code, bool translate);
    // Writes a zero-terminated text (null writes nothing) character by character; a character
    // that the device refuses is skipped.
    void PutString(const char* text, bool translate);
    // Writes up to `count` characters of the UTF-8 `text` (null writes nothing) at the cursor,
    // each folded to one code of the display's character set; the codes go to the device as
    // they are, not through the translation table. Returns where the text goes on after the
    // characters written, so a caller can write a long text piece by piece.
    const char* PutText(const char* text, int32_t count);
    // Writes `count` codes at the cursor that are already folded to the display's character
    // set (as PutText would have folded them), untranslated: what PutText does after folding,
    // for a caller that keeps a text's codes from draw to draw.
    void PutCodes(const uint8_t* codes, int32_t count);
    // Gives custom character `index` the glyph `rows` (CharHeight bytes, one per dot row, top
    // first, the leftmost dot in the highest of the low CharWidth bits). An index the device has
    // not, and null rows, load nothing.
    void DefineChar(int32_t index, const uint8_t* rows);

    // Starts a frame: until Present, blanking is held back (see above).
    void BeginFrame() { inFrame_ = true; }
    // Ends a frame: what was drawn since the last call is to reach the panel now. The blanks
    // held back go to the device; then a device that shows each operation at once is done, and
    // one behind a slow link sends the newest content of every changed cell and glyph as far as
    // the link takes it, waiting at most `waitMs` for the link (0: not at all), and the rest at
    // later calls.
    void Present(uint32_t waitMs);

    // Rewrites, whatever the shadow says, what the device should show: custom character `index`
    // when it has been given a glyph (true then), or every cell of one line (wrapped onto the
    // grid) that has been drawn. For panels that lose their picture; the cursor stays.
    bool RewriteGlyph(int32_t index);
    void RewriteLine(int32_t line);
    // Before a rewrite of the whole panel: sends again the settings the device set its panel up
    // with, which a panel that restarted has lost.
    void RewriteSetUp() { DeviceSetUpAgain(); }

    // The character set that PutText folds to. A display that shows only ASCII (the VFD) keeps
    // to that whatever it is given; Latin1, which only a serial board can mean, is A00 on a
    // display that talks to its ROM directly.
    void SetCharacterSet(CharacterSet set) {
        if (set == CharacterSet::Latin1 && !latin1Board_) {
            set = CharacterSet::A00;
        }
        characterSet_ = asciiOnly_ ? CharacterSet::Ascii : set;
    }
    CharacterSet GetCharacterSet() const { return characterSet_; }

    int32_t Columns() const { return columns_; }
    int32_t Lines() const { return lines_; }
    int32_t CursorColumn() const { return cursorColumn_; }
    int32_t CursorLine() const { return cursorLine_; }
    // Dot rows and dot columns of a cell, and the number of definable characters (codes 0 to
    // CustomCharCount() - 1).
    int32_t CharHeight() const { return cellHeight_; }
    int32_t CharWidth() const { return cellWidth_; }
    int32_t CustomCharCount() const { return customCharCount_; }
    uint8_t Translate(uint8_t code) const { return translation_[code]; }

  protected:
    // Device primitives, called by the operations above only, with positions on the grid.
    //
    // Whether the device shows `code` at all. A code it does not take is neither addressed nor
    // sent: the base asks before it moves the device's write position. The base: every code.
    virtual bool DeviceTakes(uint8_t code) const;
    // Shows `code`, one the device takes, where the device's write position stands (the base
    // has put it at the cursor) and moves that position on as the device does.
    virtual void DeviceWriteChar(uint8_t code) = 0;
    // Blanks the device and puts its write position at the top left.
    virtual void DeviceClear() = 0;
    // Puts the device's write position at the cell.
    virtual void DeviceSetCursor(int32_t column, int32_t line) = 0;
    // Loads custom character `index` (within CustomCharCount) with `rows` (not null). A device
    // whose write position this moves calls LoseWritePosition.
    virtual void DeviceDefineChar(int32_t index, const uint8_t* rows) = 0;
    // Adapts the device to a new grid before it is stored. The base does nothing.
    virtual void DeviceResize(int32_t newColumns, int32_t newLines);
    // The end of a frame, for a device that sends at its own pace (Present). The base does
    // nothing.
    virtual void DevicePresent(uint32_t waitMs);
    // Whether the device's write position, after a code written in the cell before (column,
    // line) in the grid's order, stands at (column, line). The base: everywhere but at the
    // start of a line (a device's memory runs on along the line, not to the next one).
    virtual bool DeviceRunsOn(int32_t column, int32_t line) const;
    // Sends again what the device set its panel up with when it was opened (a serial module's
    // wrap, cursors, backlight). The base does nothing: the other devices set up nothing a
    // panel forgets that the rewrite does not send.
    virtual void DeviceSetUpAgain() {}

    CharDisplay();
    ~CharDisplay() = default;

    // For the devices. What the device shows is not known at all (it was opened or
    // re-initialised): nothing is trusted until it is drawn again.
    void ForgetShown() { shadow_.Forget(); }
    // From inside a primitive: the device could not confirm what it was just sent. What was
    // sent is doubted once the operation is over, and sent again at its next draw.
    void DoubtSent() { doubtPending_ = true; }
    // From inside a primitive: the device's write position may now be anywhere.
    void LoseWritePosition() { shadow_.LosePosition(); }

    int32_t columns_ = 40;
    int32_t lines_ = 4;
    int32_t cursorColumn_ = 0;
    int32_t cursorLine_ = 0;
    int32_t customCharCount_ = 0;  // definable characters have the codes 0 to customCharCount_ - 1
    int32_t cellHeight_ = 0;       // dot rows per cell
    int32_t cellWidth_ = 0;        // dot columns per cell
    uint8_t translation_[256];     // device code for each character code; set by the constructors
    CharacterSet characterSet_ = CharacterSet::A00;  // what PutText folds to
    bool asciiOnly_ = false;    // set by a device whose character set is not known to be more
    bool latin1Board_ = false;  // set by a device that may have a board translating Latin-1

  private:
    // Writes `count` folded codes from the cursor, where `count` reaches at most to the end of
    // the line: the codes the line already shows are passed over together, the others sent.
    void WriteLineRun(const uint8_t* codes, int32_t count);
    // The blank that the clearing operations write: the device code of the space.
    uint8_t Blank() const { return translation_[static_cast<uint8_t>(' ')]; }
    // Blanks `count` cells from (column, line): within a frame it holds back a blank for each
    // (a cell that shows a blank already needs none), outside one it writes them.
    void BlankCells(int32_t column, int32_t line, int32_t count);
    // A cell is being written: its blank held back is no longer wanted. Inline: every character
    // drawn passes it, and there is seldom a blank held back.
    void Unblank(int32_t column, int32_t line) {
        if (heldBlanks_ != 0) {
            DropHeldBlank(column, line);
        }
    }
    void DropHeldBlank(int32_t column, int32_t line);
    // Sends the blanks held back, in the grid's order; the cursor stays.
    void SendHeldBlanks();
    // Shows a device code at the cursor unless the shadow says the cell shows it already, and
    // advances the cursor; `force` sends it whatever the shadow says. False when refused.
    bool WriteCode(uint8_t code, bool force);
    // WriteCode's sending: addresses the cell when the device's write position is elsewhere,
    // sends the code and records it. Apart so that the check before it stays small.
    bool SendCode(uint8_t code);
    // Advances the cursor by one cell: along the line, to the next line at its end and from the
    // last cell back to (0, 0).
    void AdvanceCursor();
    // After an operation: what the device could not confirm is doubted.
    void Settle();

    Shadow shadow_;
    bool doubtPending_ = false;
    bool inFrame_ = false;
    // Line by line, one per cell: a blank held back for it. heldBlanks_ counts them.
    std::vector<bool> blankHeld_;
    int32_t heldBlanks_ = 0;
};

}  // namespace dotmq
