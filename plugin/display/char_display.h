// The character display that everything on the panel is drawn through.
//
// A grid of `columns` x `lines` character cells with a cursor, a 256-entry translation table
// and a few user-definable characters. The device-independent operations are implemented here
// once, on four device primitives that each device supplies (DeviceWriteChar, DeviceClear,
// DeviceSetCursor, DeviceResize). Nothing is buffered here: every character goes to the device
// at once, and a device behind a link slower than the drawing holds it until Present.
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

#include "display/character_set.h"
#include "display/result_codes.h"

namespace dotmq {

// The translate flag of PutChar and PutString.
constexpr int32_t kNoTranslation = 0;  // the code goes to the device as it is
constexpr int32_t kTranslate = 1;      // the code goes through the display's translation table

// The largest grid SetSize makes, whatever the settings file says. Real panels have at most 40
// columns and 4 lines (80 cells on each HD44780 controller, 40 positions on each VFD line), and
// a window of 1024 columns is several screens wide at the smallest zoom. The bound keeps the
// work of ClearLine and ClearChars (a few tens of ms of panel time for a whole line) and a
// window's cell memory small for every value a file can give, and every position sum far from
// the 32-bit limits.
constexpr int32_t kMostColumns = 1024;
constexpr int32_t kMostLines = 64;

class CharDisplay {
  public:
    CharDisplay(const CharDisplay&) = delete;
    CharDisplay& operator=(const CharDisplay&) = delete;

    // Sets the grid size, each side held within 1 to kMostColumns or kMostLines; the device
    // adapts first (it still holds the old size while it does), then the size is stored and the
    // cursor wrapped onto the new grid, whatever the device answered. Returns the device's
    // result.
    virtual Result SetSize(int32_t newColumns, int32_t newLines);
    // Blanks every cell of one line; the cursor stays where it was.
    virtual Result ClearLine(int32_t line);
    // Blanks `count` cells of one line from `column`, never past the end of the line; the cursor
    // stays. S_FALSE, with nothing written, for a count below 1.
    virtual Result ClearChars(int32_t column, int32_t line, int32_t count);
    // Store the dot rows, dot columns or number of definable characters; E_POINTER for null.
    virtual Result GetCharHeight(int32_t* out);
    virtual Result GetCharWidth(int32_t* out);
    // Blanks the whole device; the cursor goes to (0, 0) whatever the device answers.
    virtual Result Clear();
    virtual Result GetCustomCharCount(int32_t* out);
    // Moves the cursor; a failing (negative) device result leaves the cursor fields alone.
    virtual Result SetCursor(int32_t column, int32_t line);
    // Writes the character in the low 8 bits of `code` at the cursor, through the translation
    // table when `translate` is kTranslate (any non-zero value), and advances the cursor. Returns
    // the device's result.
    virtual Result PutChar(int32_t code, int32_t translate);
    // Writes a zero-terminated text (null writes nothing) character by character; a character
    // that the device refuses is skipped. Always S_OK.
    virtual Result PutString(const char* text, int32_t translate);
    // Gives custom character `index` the glyph `rows` (one byte per dot row, top first, the
    // leftmost dot in the highest of the low cellWidth bits). The base has no definable
    // characters and returns S_FALSE; every device overrides it.
    virtual Result DefineChar(int32_t index, const uint8_t* rows);
    // Ends a frame: what was drawn since the last call is to reach the panel now. A device that
    // shows each operation at once does nothing; one behind a slow link sends the newest content
    // of every changed cell and glyph as far as the link takes it, waiting at most `waitMs` for
    // the link (0: not at all), and the rest at later calls.
    virtual void Present(uint32_t waitMs);

    // Writes up to `count` characters of the UTF-8 `text` (null writes nothing) at the cursor,
    // each folded to one code of the display's character set; the codes go to the device as
    // they are, not through the translation table. Returns where the text goes on after the
    // characters written, so a caller can write a long text piece by piece.
    const char* PutText(const char* text, int32_t count);

    // The character set that PutText folds to. A display that shows only ASCII (the VFD) keeps
    // to that whatever it is given.
    void SetCharacterSet(CharacterSet set) { characterSet = asciiOnly ? CharacterSet::Ascii : set; }
    CharacterSet GetCharacterSet() const { return characterSet; }

    int32_t Columns() const { return columns; }
    int32_t Lines() const { return lines; }
    int32_t CursorColumn() const { return cursorColumn; }
    int32_t CursorLine() const { return cursorLine; }
    uint8_t Translate(uint8_t code) const { return translation[code]; }

  protected:
    // Device primitives, called by the operations above only, with positions already on the
    // grid; they follow DefineChar in the slot order.
    //
    // Shows `code` at the cursor and advances it along the line, to the next line at its end
    // and from the last cell back to (0, 0). A refused code returns non-zero and leaves the
    // cursor unchanged.
    virtual Result DeviceWriteChar(uint8_t code) = 0;
    // Blanks the device and puts its write position at the top left.
    virtual Result DeviceClear() = 0;
    // Puts the device's write position at the cell; S_OK when done.
    virtual Result DeviceSetCursor(int32_t column, int32_t line) = 0;
    // Adapts the device to a new grid before it is stored. The base does nothing.
    virtual Result DeviceResize(int32_t newColumns, int32_t newLines);

    CharDisplay();
    ~CharDisplay() = default;

    // Advances the cursor fields by one cell, as DeviceWriteChar does after showing a code.
    void AdvanceCursor();

    int32_t columns = 40;
    int32_t lines = 4;
    int32_t cursorColumn = 0;
    int32_t cursorLine = 0;
    int32_t customCharCount = 0;  // definable characters have the codes 0 to customCharCount - 1
    int32_t cellHeight = 0;       // dot rows per cell
    int32_t cellWidth = 0;        // dot columns per cell
    uint8_t translation[256];     // device code for each character code; set by the constructors
    CharacterSet characterSet = CharacterSet::A00;  // what PutText folds to
    bool asciiOnly = false;  // set by a device whose character set is not known to be more

  private:
    // The blank that the clearing operations write: the device code of the space.
    uint8_t Blank() const { return translation[static_cast<uint8_t>(' ')]; }
    // Writes `count` blanks from (column, line) and puts the cursor back where it was.
    Result BlankCells(int32_t column, int32_t line, int32_t count);
};

}  // namespace dotmq
