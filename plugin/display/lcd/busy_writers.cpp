/*
 * Each write call picks the line values of its register and controller and hands them to the
 * subclass's Send, which waits on the busy flag and then strobes the byte out. How one wait ends,
 * kept in answering_, sets the bound of the next, whichever controller that one is for.
 */
#include "plugin/display/lcd/busy_writers.h"

#include "plugin/platform/clock.h"
#include "plugin/platform/service.h"

namespace dotmq {

void BusyWriter::WriteCommand(uint8_t byte) {
    Send(lcd_lines::kCommand1, byte);
}

void BusyWriter::WriteData(uint8_t byte) {
    Send(lcd_lines::kData1, byte);
}

void BusyWriter::WriteCommand2(uint8_t byte) {
    Send(lcd_lines::kCommand2, byte);
}

void BusyWriter::WriteData2(uint8_t byte) {
    Send(lcd_lines::kData2, byte);
}

void BusyWriter::WaitWhileBusy(const lcd_lines::ByteLines& lines) {
    Control(lines.poll);
    platform::Clock& clock = platform::Service<platform::Clock>();
    const uint64_t start = clock.NowMicros();
    const uint64_t bound = answering_ ? kBusyWaitMicros : kUnansweredWaitMicros;
    // The flag is read before the clock is checked, so a panel that is ready at the first read
    // ends the wait at once.
    while ((ReadData() & lcd_lines::kBusyFlag) != 0) {
        if (clock.NowMicros() - start >= bound) {
            answering_ = false;
            MarkUnanswered();
            return;
        }
    }
    answering_ = true;
}

void EnableFirstBusyWriter::Send(const lcd_lines::ByteLines& lines, uint8_t byte) {
    WaitWhileBusy(lines);
    EnableFirst(lines, byte);
}

void DataFirstBusyWriter::Send(const lcd_lines::ByteLines& lines, uint8_t byte) {
    WaitWhileBusy(lines);
    Control(lines.on);
    Data(byte);
    Control(lines.on);
    Control(lines.off);
    Control(lines.idle);
}

}  // namespace dotmq
