// Serial ports natively: a tty opened without blocking and set raw with termios.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "plugin/platform/serial_port.h"
#include "plugin/platform/service.h"

namespace dotmq::platform {

namespace {

struct Speed {
    uint32_t baud;
    speed_t code;
};
// The rates termios names; 28800, which Windows' ports take, has no name here.
constexpr Speed kSpeeds[] = {
    {1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

void Reason(int error, char* out, uint32_t size) {
    if (out != nullptr && size > 0) {
        std::snprintf(out, size, "%s", std::strerror(error));
    }
}

// The handle carries the file descriptor, kept away from null (descriptor 0 is a good one).
SerialHandle HandleOf(int file) {
    return reinterpret_cast<SerialHandle>(static_cast<intptr_t>(file) + 1);
}
int FileOf(SerialHandle port) {
    return static_cast<int>(reinterpret_cast<intptr_t>(port) - 1);
}

class PosixSerialPorts final : public SerialPorts {
  public:
    SerialHandle Open(const char* name, uint32_t baud, char* reason, uint32_t reasonSize) override {
        const Speed* speed = nullptr;
        for (const Speed& entry : kSpeeds) {
            speed = entry.baud == baud ? &entry : speed;
        }
        if (speed == nullptr) {
            if (reason != nullptr && reasonSize > 0) {
                std::snprintf(reason, reasonSize, "%u baud is not a rate of this system's ports",
                              static_cast<unsigned>(baud));
            }
            return nullptr;
        }
        // Without blocking: a modem line that waits for its carrier must not hold the open.
        const int file = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (file < 0) {
            Reason(errno, reason, reasonSize);
            return nullptr;
        }
        termios line{};
        if (tcgetattr(file, &line) != 0) {
            const int error = errno;
            close(file);
            // ENOTTY: a file, a FIFO or another device; the system's words alone ("Inappropriate
            // ioctl for device") would not tell a user what is wrong.
            if (error == ENOTTY && reason != nullptr && reasonSize > 0) {
                std::snprintf(reason, reasonSize, "not a serial port (%s)", std::strerror(error));
            } else {
                Reason(error, reason, reasonSize);
            }
            return nullptr;
        }
        cfmakeraw(&line);
        line.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
        line.c_cflag |= CS8 | CLOCAL | CREAD;
        line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
        cfsetispeed(&line, speed->code);
        cfsetospeed(&line, speed->code);
        if (tcsetattr(file, TCSANOW, &line) != 0) {
            const int error = errno;
            close(file);
            Reason(error, reason, reasonSize);
            return nullptr;
        }
        return HandleOf(file);
    }

    int32_t Write(SerialHandle port, const uint8_t* bytes, int32_t count) override {
        if (count <= 0) {
            return 0;
        }
        for (;;) {
            const ssize_t written = write(FileOf(port), bytes, static_cast<size_t>(count));
            if (written >= 0) {
                return static_cast<int32_t>(written);
            }
            if (errno == EINTR) {
                continue;
            }
            // A full buffer takes nothing for now; anything else (EIO when the adapter or the
            // far end of a pseudo-terminal went away) is the end of this port.
            return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
        }
    }

    void Close(SerialHandle port) override {
        if (port != nullptr) {
            close(FileOf(port));
        }
    }
};

}  // namespace

const char* const kDefaultSerialPort = "/dev/ttyUSB0";

template <>
SerialPorts& SystemService<SerialPorts>() {
    static PosixSerialPorts service;
    return service;
}

}  // namespace dotmq::platform
