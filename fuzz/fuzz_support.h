// What the fuzz targets share: the end of a run on a broken invariant, a settings file of the
// fuzzer's bytes, and the VFD display on the emulated module.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "emu/parallel_port.h"
#include "emu/vfd_module.h"
#include "emu/virtual_clock.h"
#include "plugin/display/vfd/vfd_display.h"
#include "plugin/platform/service.h"

namespace dotmq::fuzzing {

// Ends the run, so that libFuzzer keeps the input as a reproducer, when `holds` is false.
inline void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// A settings file of this process's own in /tmp, rewritten for each input.
class ScratchFile {
  public:
    // Makes the file; call once, from LLVMFuzzerInitialize.
    void Make() {
        char pattern[] = "/tmp/dotmq-fuzz-XXXXXX";
        const int file = mkstemp(pattern);
        Check(file >= 0, "cannot make the scratch file");
        close(file);
        path_ = pattern;
    }
    void Write(const std::string& bytes) const {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        Check(file != nullptr, "cannot write the scratch file");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    const char* Path() const { return path_.c_str(); }

  private:
    std::string path_;
};

// The VFD display opened on the emulated module at 0x378, with the virtual clock and the
// emulated bus in force for the object's life.
struct EmulatedVfd {
    static constexpr uint16_t kBase = 0x378;
    EmulatedVfd() {
        port.Attach(&module);
        display.OpenPort(kBase);
    }
    ~EmulatedVfd() { port.Attach(nullptr); }
    EmulatedVfd(const EmulatedVfd&) = delete;
    EmulatedVfd& operator=(const EmulatedVfd&) = delete;

    emu::VirtualClock clock;
    platform::ScopedService<platform::Clock> useClock{clock};
    emu::EmulatedParallelPort port{clock, kBase, emu::PortKind::Bidirectional};
    platform::ScopedService<platform::PortIo> useBus{port};
    emu::EmulatedVfdModule module;
    VfdDisplay display;  // last: it restores the port while the bus is still there
};

}  // namespace dotmq::fuzzing
