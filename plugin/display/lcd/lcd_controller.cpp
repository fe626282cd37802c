/*
 * Turns cell positions, codes and glyph rows into HD44780 instructions and sends them through
 * writer_, for panels wired as rows, as one split line or as two controllers. Glyph loads share
 * nextGlyphAddress_: the set-CGRAM instruction matching where the last load left the address
 * counter, or -1 when that is not known. Codes and glyph rows go out as the same kind of data
 * write, so after a load a Goto must come before the next WriteChar, or the code lands in glyph
 * memory.
 */
#include "plugin/display/lcd/lcd_controller.h"

#include <new>

#include "plugin/display/lcd/hd44780_instructions.h"
#include "plugin/display/lcd/lcd_wiring.h"
#include "plugin/platform/clock.h"
#include "plugin/platform/service.h"

namespace dotmq {

namespace {

using hd44780::kSecondLine;

// The initialisation of one controller, in order.
constexpr uint8_t kInitialization[] = {
    hd44780::kFunctionSet8Bit2Lines,  // three times, as the datasheet's reset by instruction
    hd44780::kFunctionSet8Bit2Lines, hd44780::kFunctionSet8Bit2Lines,
    hd44780::kEntryIncrement,        hd44780::kDisplayOn,
};

constexpr int32_t kLayoutLines = 4;   // lines of one controller's layout: two display lines twice
constexpr int32_t kSplitColumns = 8;  // columns per half of a split panel

void Wait(uint32_t ms) {
    platform::Service<platform::Clock>().Sleep(ms);
}

// Sends the initialisation through `send`, waiting between instructions.
template <class Send>
void SendInitialization(Send send) {
    bool first = true;
    for (uint8_t instruction : kInitialization) {
        // Waits fall only between instructions, so five of them take four waits, 80 ms, and none
        // follows the last.
        if (!first) {
            Wait(hd44780::kInitializeWaitMs);
        }
        first = false;
        send(instruction);
    }
}

// The set-DDRAM-address instruction of column `column` of the line that starts at `lineStart`:
// the address is taken modulo 256 with the opcode, as the byte on the wire can hold no more.
// Unsigned, so that no column can overflow the sum.
uint8_t DdramInstruction(int32_t lineStart, int32_t column) {
    // Column 5 of the second display line gives 0x80 + 0x40 + 5 = 0xC5.
    return static_cast<uint8_t>(static_cast<uint32_t>(hd44780::kSetDdramAddress) +
                                static_cast<uint32_t>(lineStart) + static_cast<uint32_t>(column));
}

}  // namespace

uint8_t LcdController::GlyphAddress(int32_t index) {
    // Index 3 gives 0x40 + 24 = 0x58. The index must stay within 0 to 7: 8 would give 0x80, which
    // is a set-DDRAM instruction.
    return static_cast<uint8_t>(hd44780::kSetCgramAddress + hd44780::kGlyphRows * index);
}

void SingleLcdController::Initialize() {
    SendInitialization([this](uint8_t instruction) { writer_->WriteCommand(instruction); });
    nextGlyphAddress_ = -1;
}

void SingleLcdController::ClearPanel() {
    writer_->WriteCommand(hd44780::kClearDisplay);
    nextGlyphAddress_ = -1;
}

void SingleLcdController::WriteChar(int32_t, uint8_t code) {
    writer_->WriteData(code);
}

void SingleLcdController::LoadGlyph(int32_t index, const uint8_t* rows) {
    if (rows == nullptr) {
        return;
    }
    const uint8_t address = GlyphAddress(index);
    // Glyphs loaded in ascending order need one address only: after glyph 2 the counter stands at
    // 0x58, where glyph 3 starts.
    if (nextGlyphAddress_ != address) {
        writer_->WriteCommand(address);
    }
    for (int32_t row = 0; row < hd44780::kGlyphRows; ++row) {
        writer_->WriteData(rows[row]);
    }
    // After glyph 7 this is 0x80, which matches no glyph's address, so the next load addresses
    // again.
    nextGlyphAddress_ = address + hd44780::kGlyphRows;
}

void SingleLcdController::GotoAddress(int32_t lineStart, int32_t column) {
    writer_->WriteCommand(DdramInstruction(lineStart, column));
}

void LcdRowsController::Goto(int32_t column, int32_t line) {
    if (line >= 0 && line < kLayoutLines) {
        // The grid's width is bounded by SetSize, so the sum cannot overflow.
        GotoAddress((line % 2 == 1 ? kSecondLine : 0) + (line >= 2 ? columns_ : 0), column);
    }
    nextGlyphAddress_ = -1;
}

void LcdSplitController::Goto(int32_t column, int32_t) {
    // Column 10 is the third cell of the right half, at 0x40 + 2.
    if (column < kSplitColumns) {
        GotoAddress(0, column);
    } else {
        GotoAddress(kSecondLine, column - kSplitColumns);
    }
    nextGlyphAddress_ = -1;
}

bool LcdSplitController::AddressRunsOn(int32_t column) const {
    // After column 7 the counter goes on to 0x08, but column 8 lies at 0x40, so it has to be
    // addressed anew.
    return column != 0 && column != kSplitColumns;
}

void LcdDualController::Initialize() {
    SendInitialization([this](uint8_t instruction) { writer_->WriteCommand(instruction); });
    // Supplies the gap that SendInitialization leaves out between the first controller's last
    // instruction and the second's first.
    Wait(hd44780::kInitializeWaitMs);
    SendInitialization([this](uint8_t instruction) { writer_->WriteCommand2(instruction); });
    nextGlyphAddress_ = -1;
}

void LcdDualController::ClearPanel() {
    writer_->WriteCommand(hd44780::kClearDisplay);
    writer_->WriteCommand2(hd44780::kClearDisplay);
    nextGlyphAddress_ = -1;
}

void LcdDualController::WriteChar(int32_t line, uint8_t code) {
    if (line < 2) {
        writer_->WriteData(code);
    } else {
        writer_->WriteData2(code);
    }
    // The code moved one controller's counter only, so the two no longer share a glyph address.
    nextGlyphAddress_ = -1;
}

void LcdDualController::Goto(int32_t column, int32_t line) {
    const uint8_t instruction = DdramInstruction(line % 2 == 0 ? 0 : kSecondLine, column);
    // Only the addressed controller's counter moves; after a glyph load the other still points
    // into CGRAM until a Goto to one of its own lines.
    if (line == 0 || line == 1) {
        writer_->WriteCommand(instruction);
    } else if (line == 2 || line == 3) {
        writer_->WriteCommand2(instruction);
    }
    nextGlyphAddress_ = -1;
}

void LcdDualController::LoadGlyph(int32_t index, const uint8_t* rows) {
    if (rows == nullptr) {
        return;
    }
    const uint8_t address = GlyphAddress(index);
    if (nextGlyphAddress_ != address) {
        // Each controller has its own CGRAM, so both get every glyph and a custom code looks the
        // same on all four lines.
        writer_->WriteCommand(address);
        writer_->WriteCommand2(address);
    }
    for (int32_t row = 0; row < hd44780::kGlyphRows; ++row) {
        writer_->WriteData(rows[row]);
        writer_->WriteData2(rows[row]);
    }
    nextGlyphAddress_ = address + hd44780::kGlyphRows;
}

ControllerType ControllerFor(int32_t columns, int32_t lines, OneLineWiring oneLine) {
    switch (WiringFor(columns, lines, oneLine)) {
        case LcdWiring::SplitLine:
            return ControllerType::Split;
        case LcdWiring::TwoControllers:
            return ControllerType::Dual;
        case LcdWiring::OneController:
            break;
    }
    return ControllerType::Rows;
}

std::unique_ptr<LcdController> MakeController(ControllerType type, int32_t columns) {
    // The nothrow allocation yields null when memory runs out, so the result has to be checked.
    switch (type) {
        case ControllerType::Rows:
            return std::unique_ptr<LcdController>(new (std::nothrow) LcdRowsController(columns));
        case ControllerType::Split:
            return std::unique_ptr<LcdController>(new (std::nothrow) LcdSplitController);
        case ControllerType::Dual:
            return std::unique_ptr<LcdController>(new (std::nothrow) LcdDualController);
    }
    return nullptr;
}

}  // namespace dotmq
