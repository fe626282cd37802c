#include "plugin/display/lcd/timed_writers.h"

#include "plugin/platform/clock.h"
#include "plugin/platform/service.h"

namespace dotmq {

namespace {

uint32_t AtMost(uint32_t value, uint32_t bound) {
    return value < bound ? value : bound;
}

void SleepMs(uint32_t ms) {
    platform::Service<platform::Clock>().Sleep(ms);
}

// kMaxSpinTurns fits a signed count, so the bounded delay never turns negative here.
void SpinTurns(uint32_t turns) {
    platform::Service<platform::Clock>().Spin(static_cast<int32_t>(turns));
}

}  // namespace

void TimedWriter::WriteCommand(uint8_t byte) {
    Send(lcd_lines::kCommand1, byte);
    SleepAfterCommand();
}

void TimedWriter::WriteData(uint8_t byte) {
    Send(lcd_lines::kData1, byte);
    WaitAfterData();
}

void TimedWriter::WriteCommand2(uint8_t byte) {
    Send(lcd_lines::kCommand2, byte);
    SleepAfterCommand();
}

void TimedWriter::WriteData2(uint8_t byte) {
    Send(lcd_lines::kData2, byte);
    WaitAfterData();
}

void TimedWriter::SetDelays(uint32_t newControlDelay, uint32_t newDataDelay) {
    controlDelay_ = AtMost(newControlDelay, kMaxSleepMs);
    dataDelay_ = AtMost(newDataDelay, MaxDataDelay());
}

void TimedWriter::SleepAfterCommand() {
    SleepMs(controlDelay_);
}

void EnableFirstSpinWriter::Send(const lcd_lines::ByteLines& lines, uint8_t byte) {
    EnableFirst(lines, byte);
}
void EnableFirstSpinWriter::WaitAfterData() {
    SpinTurns(dataDelay_);
}

void EnableFirstSleepWriter::Send(const lcd_lines::ByteLines& lines, uint8_t byte) {
    EnableFirst(lines, byte);
}
void EnableFirstSleepWriter::WaitAfterData() {
    SleepMs(dataDelay_);
}

void DataFirstSleepWriter::Send(const lcd_lines::ByteLines& lines, uint8_t byte) {
    DataFirst(lines, byte);
}
void DataFirstSleepWriter::WaitAfterData() {
    SleepMs(dataDelay_);
}

void DataFirstSpinWriter::Send(const lcd_lines::ByteLines& lines, uint8_t byte) {
    DataFirst(lines, byte);
}
void DataFirstSpinWriter::WaitAfterData() {
    SpinTurns(dataDelay_);
}

}  // namespace dotmq
