#include "plugin/display/lcd/lcd_display.h"

#include "plugin/display/lcd/hd44780_instructions.h"
#include "plugin/display/lcd/port_open.h"
#include "plugin/platform/port_io.h"
#include "plugin/platform/settings.h"

namespace dotmq {

namespace {

constexpr int32_t kCellWidth = 5;
constexpr int32_t kCellHeight = 8;

// A delay as the settings give it: absent, or as read (a negative one arrives as a huge one).
std::optional<uint32_t> GivenDelay(int32_t setting) {
    if (setting == platform::NOT_SET) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(setting);
}

}  // namespace

LcdDisplay::LcdDisplay() {
    cellWidth_ = kCellWidth;
    cellHeight_ = kCellHeight;
    customCharCount_ = hd44780::kCustomChars;
    ApplyA00Translation(translation_);
}

LcdDisplay::~LcdDisplay() {
    controller_.reset();
    writer_.reset();
    port_.Restore();
}

void LcdDisplay::DeviceDefineChar(int32_t index, const uint8_t* rows) {
    if (index >= hd44780::kCustomChars || !CanDraw()) {
        return;
    }
    controller_->LoadGlyph(index, rows);
    LoseWritePosition();  // the address counter now stands in CGRAM
    CheckConfirmed();
}

void LcdDisplay::DeviceWriteChar(uint8_t code) {
    if (CanDraw()) {
        controller_->WriteChar(cursorLine_, code);
        CheckConfirmed();
    }
}

void LcdDisplay::DeviceClear() {
    if (CanDraw()) {
        controller_->ClearPanel();
        CheckConfirmed();
    }
}

void LcdDisplay::DeviceSetCursor(int32_t column, int32_t line) {
    if (CanDraw()) {
        controller_->Goto(column, line);
        CheckConfirmed();
    }
}

bool LcdDisplay::DeviceRunsOn(int32_t column, int32_t) const {
    // The panel's counter runs on through DDRAM, which is not the next line of the glass (nor
    // on a split panel the second half of the line): there the cell is addressed.
    return controller_ == nullptr || controller_->AddressRunsOn(column);
}

void LcdDisplay::DeviceResize(int32_t newColumns, int32_t newLines) {
    if (writer_ == nullptr) {
        return;
    }
    controller_.reset();
    controller_ = MakeController(ControllerFor(newColumns, newLines, oneLine_), newColumns);
    if (controller_ == nullptr) {
        return;
    }
    controller_->SetWriter(writer_.get());
    controller_->Initialize();
    writer_->TakeUnanswered();  // the initialisation shows nothing: the base forgets it all
}

void LcdDisplay::CheckConfirmed() {
    if (writer_->TakeUnanswered()) {
        DoubtSent();
    }
}

Result LcdDisplay::OpenPort(int32_t base, int32_t openMode, int32_t compatibility,
                            int32_t* capabilityOut) {
    return OpenPanel(base, openMode, compatibility, capabilityOut, columns_, lines_);
}

Result LcdDisplay::OpenPanel(int32_t base, int32_t openMode, int32_t compatibility,
                             int32_t* capabilityOut, int32_t panelColumns, int32_t panelLines) {
    // The port's back end is chosen afresh at each open, before the probe touches the port.
    platform::OpenPortIo(static_cast<uint16_t>(base));
    bool replaced = false;
    const Result result = OpenLcdPort(port_, static_cast<uint16_t>(base), openMode, compatibility,
                                      capabilityOut, panelColumns, panelLines, writer_, &replaced);
    if (replaced && controller_ != nullptr) {
        controller_->SetWriter(writer_.get());
        if (writer_ != nullptr) {
            controller_->Initialize();
            writer_->TakeUnanswered();
            cursorColumn_ = 0;
            cursorLine_ = 0;
        }
    }
    if (replaced) {
        ForgetShown();  // a new writer, perhaps a panel just switched on: nothing is known
    }
    return result;
}

Result LcdDisplay::Open(const LcdSettings& settings, int32_t panelColumns, int32_t panelLines,
                        int32_t* capabilityOut) {
    oneLine_ = settings.oneLine;
    const Result opened = OpenPanel(settings.port, settings.openMode, settings.compatibility,
                                    capabilityOut, panelColumns, panelLines);
    SetDelays(GivenDelay(settings.controlDelay), GivenDelay(settings.dataDelay));
    return opened;
}

void LcdDisplay::SetDelays(std::optional<uint32_t> controlDelay,
                           std::optional<uint32_t> dataDelay) {
    if (writer_ != nullptr) {
        writer_->SetDelays(controlDelay, dataDelay);
    }
}

}  // namespace dotmq
