// A character display that keeps what it shows in memory, for tests of everything that draws:
// the visible characters, the glyphs of its custom characters and a log of the device calls.
//
// Its translation table sends every code as it is but one: kTranslatedCode goes out as
// kTranslatedTo, so a test sees whether a text went through the table. A test may change more
// entries with SetTranslation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/display/cell_buffer.h"
#include "plugin/display/char_display.h"

namespace dotmq::fakes {

class ScreenDisplay final : public CharDisplay {
  public:
    static constexpr uint8_t kTranslatedCode = 0x7F;  // DEL, never a character of a text
    static constexpr uint8_t kTranslatedTo = '#';

    ScreenDisplay();

    // Line `line` as text; custom characters appear as their codes.
    std::string Line(int32_t line) const;
    uint8_t Cell(int32_t column, int32_t line) const;
    const std::vector<uint8_t>& Glyph(int32_t index) const { return glyphs_[index]; }
    // Makes the display send `deviceCode` for character `code` when asked to translate, as a
    // panel with its own character set does.
    void SetTranslation(uint8_t code, uint8_t deviceCode) { translation_[code] = deviceCode; }

    // What the device was asked to do, one entry per call: "write 41", "clear", "cursor 3,1",
    // "resize 20x2 from 40x4", "define 1".
    std::vector<std::string> log;
    // Codes the device does not take.
    std::vector<uint8_t> refusedCodes;

  private:
    bool DeviceTakes(uint8_t code) const override;
    void DeviceWriteChar(uint8_t code) override;
    void DeviceClear() override;
    void DeviceSetCursor(int32_t column, int32_t line) override;
    // Keeps the glyph of a custom character.
    void DeviceDefineChar(int32_t index, const uint8_t* rows) override;
    void DeviceResize(int32_t newColumns, int32_t newLines) override;

    CellBuffer cells_{' '};
    std::vector<std::vector<uint8_t>> glyphs_;
};

}  // namespace dotmq::fakes
