// The display that dotmq lint runs the plug-in's set-up code against: the cell size and custom
// characters of the chosen module's device, asked of the device itself, and a record of which
// custom characters were defined, by whom.
//
// Threads: the lint's thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/display/char_display.h"

namespace dotmq::tools {

// DeviceShape::device of the LCD module's panel, whose [LCD] timings lint weighs.
constexpr const char* kLcdDevice = "LCD";

// What a module's device offers the layout and the visualizations.
struct DeviceShape {
    std::string device;  // as the user knows it: "LCD", "VFD", "window"
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t customChars = 0;
};

// The shape of the device of the module called `module` (opened with the settings file at
// `path` where the device needs them); false when no module has that name.
bool ShapeOf(const std::string& module, const std::string& path, DeviceShape* shape);

class LintDisplay final : public CharDisplay {
  public:
    explicit LintDisplay(const DeviceShape& shape);

    // Who the definitions from now on come from ("the spectrum analyser", "the play icon").
    void SetDefiner(const std::string& definer) { definer_ = definer; }

    struct Definition {
        int32_t index;
        std::string definer;
    };
    // Every glyph the device was given, in order (an index the device has not, and the rows a
    // glyph already had, give none).
    const std::vector<Definition>& Definitions() const { return definitions_; }

    struct Cell {
        int32_t column;
        int32_t line;
    };
    // From now on every cell written is recorded, whatever it showed before (what the display
    // shows is forgotten, so that nothing is passed over as already shown).
    void RecordCells() {
        ForgetShown();
        cells_.clear();
        recording_ = true;
    }
    // The cells written since RecordCells, in order, each as often as it was written.
    const std::vector<Cell>& Cells() const { return cells_; }

  protected:
    void DeviceWriteChar(uint8_t) override;
    void DeviceClear() override {}
    void DeviceSetCursor(int32_t, int32_t) override {}
    void DeviceDefineChar(int32_t index, const uint8_t* rows) override;

  private:
    std::string definer_;
    std::vector<Definition> definitions_;
    bool recording_ = false;
    std::vector<Cell> cells_;
};

}  // namespace dotmq::tools
