// The port I/O back ends of the DLL: the port driver library inpout32.dll on the Windows NT
// family, the processor's in and out instructions on Windows 9x, or none.
//
// On the NT family a user-mode in or out faults and would take the player down with it, so the
// instructions are used only when the system reports a 9x kernel. The driver library, once
// found, stays loaded for the life of the process: the panels restore their port registers
// from the plug-in's static destructors, and freeing a library while this one unloads is not
// safe. The back-end objects are constant-initialised and never destroyed, for the same reason.
#include <windows.h>

#include <cstring>

#include "plugin/platform/no_port_io.h"
#include "plugin/platform/port_io.h"
#include "plugin/platform/service.h"

namespace dotmq::platform {

namespace {

constexpr const char* kDriverLibrary = "inpout32.dll";
constexpr const char* kDriverRead = "Inp32";   // short __stdcall Inp32(short port)
constexpr const char* kDriverWrite = "Out32";  // void __stdcall Out32(short port, short value)
constexpr DWORD kWin9xKernel = 0x80000000u;    // GetVersion's top bit: not the NT family

using DriverRead = short(__stdcall*)(short port);
using DriverWrite = void(__stdcall*)(short port, short value);

// inpout32.dll's two entry points; the library's driver does the port access in kernel mode.
class DriverLibraryPortIo final : public PortIo {
  public:
    constexpr DriverLibraryPortIo() = default;

    // True once the library is loaded with both entry points. The system's search comes first
    // (the player's folder, the system folders); then the folder of the plug-in itself.
    bool Load() {
        if (read_ != nullptr) {
            return true;
        }
        HMODULE library = LoadLibraryA(kDriverLibrary);
        if (library == nullptr) {
            library = LoadBesideThisLibrary();
        }
        if (library == nullptr) {
            return false;
        }
        const FARPROC read = GetProcAddress(library, kDriverRead);
        const FARPROC write = GetProcAddress(library, kDriverWrite);
        if (read == nullptr || write == nullptr) {
            FreeLibrary(library);
            return false;
        }
        read_ = reinterpret_cast<DriverRead>(reinterpret_cast<void*>(read));
        write_ = reinterpret_cast<DriverWrite>(reinterpret_cast<void*>(write));
        return true;
    }

    uint8_t In(uint16_t address) override {
        return static_cast<uint8_t>(read_(static_cast<short>(address)));
    }
    void Out(uint16_t address, uint8_t value) override {
        write_(static_cast<short>(address), static_cast<short>(value));
    }

  private:
    static HMODULE LoadBesideThisLibrary() {
        // The allocation that holds this code is this library's image; its base is the
        // library's handle (a query that the 9x kernels answer too).
        MEMORY_BASIC_INFORMATION image{};
        if (VirtualQuery(reinterpret_cast<const void*>(&OpenPortIo), &image, sizeof image) == 0) {
            return nullptr;
        }
        HMODULE self = static_cast<HMODULE>(image.AllocationBase);
        char path[MAX_PATH];
        const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) {
            return nullptr;
        }
        char* slash = std::strrchr(path, '\\');
        const size_t folder = slash != nullptr ? static_cast<size_t>(slash - path) + 1 : 0;
        if (folder + std::strlen(kDriverLibrary) + 1 > MAX_PATH) {
            return nullptr;
        }
        std::strcpy(path + folder, kDriverLibrary);
        return LoadLibraryA(path);
    }

    DriverRead read_ = nullptr;
    DriverWrite write_ = nullptr;
};

// The in and out instructions, which Windows 9x lets any program execute.
class InstructionPortIo final : public PortIo {
  public:
    constexpr InstructionPortIo() = default;

    uint8_t In(uint16_t address) override {
        uint8_t value;
        asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(address));
        return value;
    }
    void Out(uint16_t address, uint8_t value) override {
        asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(address));
    }
};

DriverLibraryPortIo driverLibrary;
InstructionPortIo instructions;
NoPortIo noPort;
PortIo* chosen = &noPort;

bool IsNtFamily() {
    return (GetVersion() & kWin9xKernel) == 0;
}

}  // namespace

PortIoBackEnd OpenPortIo(uint16_t) {
    if (detail::OverrideSlot<PortIo>() != nullptr) {
        return PortIoBackEnd::Emulated;
    }
    if (IsNtFamily()) {
        if (driverLibrary.Load()) {
            chosen = &driverLibrary;
            return PortIoBackEnd::DriverLibrary;
        }
        chosen = &noPort;
        return PortIoBackEnd::None;
    }
    chosen = &instructions;
    return PortIoBackEnd::Instructions;
}

template <>
PortIo& SystemService<PortIo>() {
    return *chosen;
}

}  // namespace dotmq::platform
