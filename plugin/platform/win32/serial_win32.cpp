// Serial ports on Win32: CreateFileA on the port's device name, its line set with SetCommState
// and its waits bounded with SetCommTimeouts.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "plugin/platform/serial_port.h"
#include "plugin/platform/service.h"

namespace dotmq::platform {

namespace {

// The longest a WriteFile may wait for the port to take bytes. A port driver that completes a
// write only once its bytes are on the line stops at this bound with what it got out; the
// caller keeps the rest for its next write, so the worker never waits on the link for long.
constexpr DWORD kWriteBoundMs = 5;
// Names of the device namespace: "COM10" and above are found only under this prefix, and the
// ports below 10 answer to it too.
constexpr const char* kDevicePrefix = "\\\\.\\";

// The system's words for `error`, without the line end it puts after them.
void Reason(DWORD error, char* out, uint32_t size) {
    if (out == nullptr || size == 0) {
        return;
    }
    out[0] = '\0';
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, out, size, nullptr);
    if (length == 0) {
        std::snprintf(out, size, "system error %lu", static_cast<unsigned long>(error));
    }
    for (size_t end = std::strlen(out);
         end > 0 && (out[end - 1] == '\n' || out[end - 1] == '\r' || out[end - 1] == ' '); --end) {
        out[end - 1] = '\0';
    }
}

class Win32SerialPorts final : public SerialPorts {
  public:
    SerialHandle Open(const char* name, uint32_t baud, char* reason, uint32_t reasonSize) override {
        char path[MAX_PATH];
        const bool prefixed = std::strncmp(name, kDevicePrefix, std::strlen(kDevicePrefix)) == 0;
        std::snprintf(path, sizeof path, "%s%s", prefixed ? "" : kDevicePrefix, name);
        HANDLE port =
            CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (port == INVALID_HANDLE_VALUE) {
            Reason(GetLastError(), reason, reasonSize);
            return nullptr;
        }
        DCB line{};
        line.DCBlength = sizeof line;
        // A file or a device that is no serial port has no line state to read.
        if (!GetCommState(port, &line)) {
            const DWORD error = GetLastError();
            CloseHandle(port);
            Reason(error, reason, reasonSize);
            return nullptr;
        }
        line.BaudRate = baud;
        line.ByteSize = 8;
        line.Parity = NOPARITY;
        line.StopBits = ONESTOPBIT;
        line.fBinary = TRUE;
        line.fParity = FALSE;
        line.fOutxCtsFlow = FALSE;
        line.fOutxDsrFlow = FALSE;
        line.fDsrSensitivity = FALSE;
        line.fOutX = FALSE;
        line.fInX = FALSE;
        // DTR and RTS held up, as a terminal holds them: some boards wait for DTR.
        line.fDtrControl = DTR_CONTROL_ENABLE;
        line.fRtsControl = RTS_CONTROL_ENABLE;
        COMMTIMEOUTS timeouts{};
        timeouts.ReadIntervalTimeout = MAXDWORD;  // a read returns at once with what is there
        timeouts.WriteTotalTimeoutConstant = kWriteBoundMs;
        if (!SetCommState(port, &line) || !SetCommTimeouts(port, &timeouts)) {
            const DWORD error = GetLastError();
            CloseHandle(port);
            Reason(error, reason, reasonSize);
            return nullptr;
        }
        return port;
    }

    int32_t Write(SerialHandle port, const uint8_t* bytes, int32_t count) override {
        if (count <= 0) {
            return 0;
        }
        DWORD written = 0;
        if (WriteFile(static_cast<HANDLE>(port), bytes, static_cast<DWORD>(count), &written,
                      nullptr)) {
            return static_cast<int32_t>(written);
        }
        // A write the bound cut short is no fault: the port took what it reports.
        const DWORD error = GetLastError();
        if (error == ERROR_TIMEOUT || error == ERROR_SEM_TIMEOUT) {
            return static_cast<int32_t>(written);
        }
        return -1;
    }

    void Close(SerialHandle port) override {
        if (port != nullptr) {
            CloseHandle(static_cast<HANDLE>(port));
        }
    }
};

}  // namespace

const char* const kDefaultSerialPort = "COM1";

template <>
SerialPorts& SystemService<SerialPorts>() {
    static Win32SerialPorts service;
    return service;
}

}  // namespace dotmq::platform
