#include "display/lcd/lcd_display.h"

#include "display/lcd/hd44780_instructions.h"
#include "display/lcd/rom_translation.h"
#include "display/parport/port_open.h"
#include "platform/port_io.h"

namespace dotmq {

namespace {

constexpr int32_t kCellWidth = 5;
constexpr int32_t kCellHeight = 8;

}  // namespace

LcdDisplay::LcdDisplay() {
    cellWidth = kCellWidth;
    cellHeight = kCellHeight;
    customCharCount = hd44780::kCustomChars;
    ApplyRomTranslation(translation);
}

LcdDisplay::~LcdDisplay() {
    controller.reset();
    writer.reset();
    port.Restore();
}

Result LcdDisplay::DefineChar(int32_t index, const uint8_t* rows) {
    if (index < 0 || index >= hd44780::kCustomChars || !CanDraw()) {
        return S_OK;
    }
    controller->LoadGlyph(index, rows);
    controller->Goto(cursorColumn, cursorLine);
    return S_OK;
}

Result LcdDisplay::DeviceWriteChar(uint8_t code) {
    if (!CanDraw()) {
        return S_OK;
    }
    controller->WriteChar(cursorLine, code);
    AdvanceCursor();
    // The panel's counter runs on through DDRAM, which is not the next line of the glass (nor
    // on a split panel the second half of the line): there the cursor's cell is addressed, so
    // that a text running over a line end lands where the cursor says.
    if (!controller->AddressRunsOn(cursorColumn)) {
        controller->Goto(cursorColumn, cursorLine);
    }
    return S_OK;
}

Result LcdDisplay::DeviceClear() {
    if (CanDraw()) {
        controller->ClearPanel();
    }
    return S_OK;
}

Result LcdDisplay::DeviceSetCursor(int32_t column, int32_t line) {
    if (CanDraw()) {
        controller->Goto(column, line);
    }
    return S_OK;
}

Result LcdDisplay::DeviceResize(int32_t newColumns, int32_t newLines) {
    if (writer == nullptr) {
        return E_OUTOFMEMORY;
    }
    controller.reset();
    controller = MakeController(ControllerFor(newColumns, newLines));
    if (controller == nullptr) {
        return E_OUTOFMEMORY;
    }
    controller->SetWriter(writer.get());
    controller->Initialize();
    return S_OK;
}

Result LcdDisplay::OpenPort(int32_t base, int32_t openMode, int32_t compatibility,
                            int32_t* capabilityOut) {
    return OpenPanel(base, openMode, compatibility, capabilityOut, columns, lines);
}

Result LcdDisplay::OpenPanel(int32_t base, int32_t openMode, int32_t compatibility,
                             int32_t* capabilityOut, int32_t panelColumns, int32_t panelLines) {
    // The port's back end is chosen afresh at each open, before the probe touches the port.
    platform::OpenPortIo(static_cast<uint16_t>(base));
    bool replaced = false;
    const Result result = OpenLcdPort(port, static_cast<uint16_t>(base), openMode, compatibility,
                                      capabilityOut, panelColumns, panelLines, writer, &replaced);
    if (replaced && controller != nullptr) {
        controller->SetWriter(writer.get());
        if (writer != nullptr) {
            controller->Initialize();
            cursorColumn = 0;
            cursorLine = 0;
        }
    }
    return result;
}

Result LcdDisplay::Open(const LcdSettings& settings, int32_t panelColumns, int32_t panelLines,
                        int32_t* capabilityOut) {
    const Result opened = OpenPanel(settings.port, settings.openMode, settings.compatibility,
                                    capabilityOut, panelColumns, panelLines);
    SetDelays(static_cast<uint32_t>(settings.controlDelay),
              static_cast<uint32_t>(settings.dataDelay));
    return opened;
}

Result LcdDisplay::SetDelays(uint32_t controlDelay, uint32_t dataDelay) {
    if (writer != nullptr) {
        writer->SetDelays(controlDelay, dataDelay);
    }
    return S_OK;
}

}  // namespace dotmq
