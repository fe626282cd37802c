#include "display/lcd/lcd_display.h"

#include "display/lcd/hd44780_instructions.h"
#include "display/lcd/port_open.h"
#include "display/lcd/rom_translation.h"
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

void LcdDisplay::DeviceDefineChar(int32_t index, const uint8_t* rows) {
    if (index >= hd44780::kCustomChars || !CanDraw()) {
        return;
    }
    controller->LoadGlyph(index, rows);
    LoseWritePosition();  // the address counter now stands in CGRAM
    CheckConfirmed();
}

bool LcdDisplay::DeviceWriteChar(uint8_t code) {
    if (CanDraw()) {
        controller->WriteChar(cursorLine, code);
        CheckConfirmed();
    }
    return true;
}

void LcdDisplay::DeviceClear() {
    if (CanDraw()) {
        controller->ClearPanel();
        CheckConfirmed();
    }
}

void LcdDisplay::DeviceSetCursor(int32_t column, int32_t line) {
    if (CanDraw()) {
        controller->Goto(column, line);
        CheckConfirmed();
    }
}

bool LcdDisplay::DeviceRunsOn(int32_t column, int32_t) const {
    // The panel's counter runs on through DDRAM, which is not the next line of the glass (nor
    // on a split panel the second half of the line): there the cell is addressed.
    return controller == nullptr || controller->AddressRunsOn(column);
}

void LcdDisplay::DeviceResize(int32_t newColumns, int32_t newLines) {
    if (writer == nullptr) {
        return;
    }
    controller.reset();
    controller = MakeController(ControllerFor(newColumns, newLines));
    if (controller == nullptr) {
        return;
    }
    controller->SetWriter(writer.get());
    controller->Initialize();
    writer->TakeUnanswered();  // the initialisation shows nothing: the base forgets it all
}

void LcdDisplay::CheckConfirmed() {
    if (writer->TakeUnanswered()) {
        DoubtSent();
    }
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
            writer->TakeUnanswered();
            cursorColumn = 0;
            cursorLine = 0;
        }
    }
    if (replaced) {
        ForgetShown();  // a new writer, perhaps a panel just switched on: nothing is known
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

void LcdDisplay::SetDelays(uint32_t controlDelay, uint32_t dataDelay) {
    if (writer != nullptr) {
        writer->SetDelays(controlDelay, dataDelay);
    }
}

}  // namespace dotmq
