// The port I/O back ends of the native (Linux) build: a ppdev device, the processor's in and
// out instructions after ioperm (x86 only), or none.
//
// The back-end objects are constant-initialised and never destroyed: the panels restore their
// port registers from the destructors of the process-wide objects, which may run after any
// static of this file would have gone.
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#if defined(__i386__) || defined(__x86_64__)
#include <sys/io.h>
#define DOTMQ_HAS_PORT_INSTRUCTIONS 1
#endif

#include <cstdlib>
#include <cstring>

#include "plugin/platform/no_port_io.h"
#include "plugin/platform/port_io.h"
#include "plugin/platform/service.h"

namespace dotmq::platform {

namespace {

constexpr const char* kChoiceVariable = "DOTMQ_PARPORT";  // names the back end, see port_io.h
constexpr const char* kDefaultDevice = "/dev/parport0";
constexpr const char* kChooseInstructions = "ioperm";
constexpr const char* kChooseNone = "none";

// Register offsets from the port's base address.
constexpr uint16_t kDataOffset = 0;
constexpr uint16_t kStatusOffset = 1;
constexpr uint16_t kControlOffset = 2;
constexpr uint16_t kEcrOffset = 0x402;
constexpr uint16_t kRegisterCount = 3;  // data, status, control

constexpr uint8_t kUnreachable = 0xFF;  // what a register that cannot be reached reads

// Control register bits that ppdev keeps apart: it drives only the four line bits with
// PPWCONTROL and sets the data direction with PPDATADIR.
constexpr uint8_t kControlLines = 0x0F;      // pins 1, 14, 16 and 17
constexpr uint8_t kControlDirection = 0x20;  // 1 = the port reads the data lines

// A parallel port claimed through the Linux ppdev driver. Registers are reached by ioctls; the
// direction bit is remembered here, since the driver reports only the line bits.
class PpdevPortIo final : public PortIo {
  public:
    constexpr PpdevPortIo() = default;

    // Opens and claims `device` for the port at `base`; false (with nothing held) when it cannot.
    bool Open(const char* device, uint16_t base) {
        Close();
        const int fd = ::open(device, O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        if (ioctl(fd, PPCLAIM) != 0) {
            ::close(fd);
            return false;
        }
        fd_ = fd;
        base_ = base;
        reverse_ = false;
        int forward = 0;
        ioctl(fd_, PPDATADIR, &forward);
        return true;
    }

    void Close() {
        if (fd_ >= 0) {
            ioctl(fd_, PPRELEASE);
            ::close(fd_);
            fd_ = -1;
        }
    }

    uint8_t In(uint16_t address) override {
        unsigned char value = kUnreachable;
        if (address == base_ + kDataOffset) {
            ioctl(fd_, PPRDATA, &value);
        } else if (address == base_ + kStatusOffset) {
            ioctl(fd_, PPRSTATUS, &value);
        } else if (address == base_ + kControlOffset) {
            ioctl(fd_, PPRCONTROL, &value);
            value = static_cast<unsigned char>((value & kControlLines) |
                                               (reverse_ ? kControlDirection : 0));
        }
        return value;
    }

    void Out(uint16_t address, uint8_t value) override {
        unsigned char byte = value;
        if (address == base_ + kDataOffset) {
            ioctl(fd_, PPWDATA, &byte);
        } else if (address == base_ + kControlOffset) {
            const bool reverse = (value & kControlDirection) != 0;
            if (reverse != reverse_) {
                int direction = reverse ? 1 : 0;
                ioctl(fd_, PPDATADIR, &direction);
                reverse_ = reverse;
            }
            byte = static_cast<unsigned char>(value & kControlLines);
            ioctl(fd_, PPWCONTROL, &byte);
        }
    }

  private:
    int fd_ = -1;
    uint16_t base_ = 0;
    bool reverse_ = false;
};

#ifdef DOTMQ_HAS_PORT_INSTRUCTIONS
// The processor's in and out instructions on the three registers and the ECR, after ioperm
// has granted them. An address outside what was granted would fault, so it is never touched:
// it reads 0xFF and takes no writes.
class InstructionPortIo final : public PortIo {
  public:
    constexpr InstructionPortIo() = default;

    bool Open(uint16_t base) {
        Close();
        if (ioperm(base, kRegisterCount, 1) != 0) {
            return false;
        }
        base_ = base;
        registers_ = true;
        ecr_ = ioperm(static_cast<uint16_t>(base + kEcrOffset), 1, 1) == 0;
        return true;
    }

    void Close() {
        if (registers_) {
            ioperm(base_, kRegisterCount, 0);
        }
        if (ecr_) {
            ioperm(static_cast<uint16_t>(base_ + kEcrOffset), 1, 0);
        }
        registers_ = false;
        ecr_ = false;
    }

    uint8_t In(uint16_t address) override { return Granted(address) ? inb(address) : kUnreachable; }
    void Out(uint16_t address, uint8_t value) override {
        if (Granted(address)) {
            outb(value, address);
        }
    }

  private:
    bool Granted(uint16_t address) const {
        return (registers_ && address >= base_ && address < base_ + kRegisterCount) ||
               (ecr_ && address == base_ + kEcrOffset);
    }

    uint16_t base_ = 0;
    bool registers_ = false;
    bool ecr_ = false;
};
#endif

PpdevPortIo ppdev;
#ifdef DOTMQ_HAS_PORT_INSTRUCTIONS
InstructionPortIo instructions;
#endif
NoPortIo noPort;
PortIo* chosen = &noPort;

void LetGo() {
    ppdev.Close();
#ifdef DOTMQ_HAS_PORT_INSTRUCTIONS
    instructions.Close();
#endif
    chosen = &noPort;
}

PortIoBackEnd TryPpdev(const char* device, uint16_t base) {
    if (!ppdev.Open(device, base)) {
        return PortIoBackEnd::None;
    }
    chosen = &ppdev;
    return PortIoBackEnd::Ppdev;
}

PortIoBackEnd TryInstructions([[maybe_unused]] uint16_t base) {
#ifdef DOTMQ_HAS_PORT_INSTRUCTIONS
    if (instructions.Open(base)) {
        chosen = &instructions;
        return PortIoBackEnd::Instructions;
    }
#endif
    return PortIoBackEnd::None;
}

}  // namespace

PortIoBackEnd OpenPortIo(uint16_t base) {
    if (detail::OverrideSlot<PortIo>() != nullptr) {
        return PortIoBackEnd::Emulated;
    }
    LetGo();
    const char* choice = std::getenv(kChoiceVariable);
    if (choice == nullptr || choice[0] == '\0') {
        return TryPpdev(kDefaultDevice, base);
    }
    if (std::strcmp(choice, kChooseNone) == 0) {
        return PortIoBackEnd::None;
    }
    if (std::strcmp(choice, kChooseInstructions) == 0) {
        return TryInstructions(base);
    }
    return TryPpdev(choice, base);
}

template <>
PortIo& SystemService<PortIo>() {
    return *chosen;
}

}  // namespace dotmq::platform
