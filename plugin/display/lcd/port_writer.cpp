/*
 * Sends the bytes and control values of a strobe through the port I/O service, to the two register
 * addresses that SetPorts stores and that must be set before the first byte.
 */
#include "plugin/display/lcd/port_writer.h"

#include "plugin/display/parport/parallel_port.h"
#include "plugin/platform/port_io.h"
#include "plugin/platform/service.h"

namespace dotmq {

void PortWriter::SetPorts(uint16_t base) {
    dataPort_ = base;
    controlPort_ = static_cast<uint16_t>(base + ParallelPort::kControlOffset);
}

void PortWriter::Control(uint8_t value) {
    platform::Service<platform::PortIo>().Out(controlPort_, value);
}

void PortWriter::Data(uint8_t byte) {
    platform::Service<platform::PortIo>().Out(dataPort_, byte);
}

uint8_t PortWriter::ReadData() {
    return platform::Service<platform::PortIo>().In(dataPort_);
}

void PortWriter::EnableFirst(const lcd_lines::ByteLines& lines, uint8_t byte) {
    Control(lines.on);
    Data(byte);
    Control(lines.off);
}

void PortWriter::DataFirst(const lcd_lines::ByteLines& lines, uint8_t byte) {
    Control(lines.off);
    Data(byte);
    // For kData1 control runs 0x0F, 0x0E, 0x0F, 0x0D around the byte: E1 pulses only once the data
    // stands.
    Control(lines.on);
    Control(lines.off);
    Control(lines.idle);
}

}  // namespace dotmq
