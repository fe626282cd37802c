// The platform services of the native build.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "plugin/platform/clock.h"
#include "plugin/platform/code_page.h"
#include "plugin/platform/file_reader.h"
#include "plugin/platform/file_tail.h"
#include "plugin/platform/message_box.h"
#include "plugin/platform/module_file.h"
#include "plugin/platform/player_link.h"
#include "plugin/platform/posix/local_time.h"
#include "plugin/platform/posix/regular_descriptor.h"
#include "plugin/platform/profile_reader.h"
#include "plugin/platform/service.h"
#include "plugin/platform/settings.h"
#include "plugin/platform/spin.h"

namespace dotmq::platform {

namespace {

class PosixSettings final : public Settings {
  public:
    int32_t ReadInt(const char* section, const char* key, int32_t fallback,
                    const char* path) override {
        return ReadProfileInt(section, key, fallback, path);
    }
    uint32_t ReadText(const char* section, const char* key, const char* fallback, char* out,
                      uint32_t size, const char* path) override {
        return ReadProfileText(section, key, fallback, out, size, path);
    }
};

class PosixClock final : public Clock {
  public:
    void Sleep(uint32_t ms) override {
        timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
    }
    void Spin(int32_t iterations) override { SpinLoop(iterations); }
    uint64_t NowMicros() override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint64_t>(now.tv_sec) * 1000000u +
               static_cast<uint64_t>(now.tv_nsec) / 1000u;
    }
    LocalTime Now() override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // The worker reads the time at every tick; the calendar moves once a second, and the
        // time zone rules are looked up only then.
        std::lock_guard<std::mutex> hold(mutex_);
        if (!converted_ || now.tv_sec != convertedSecond_) {
            convertedTime_ = LocalTimeAt(now.tv_sec, 0);
            convertedSecond_ = now.tv_sec;
            converted_ = true;
        }
        LocalTime result = convertedTime_;
        result.milliseconds = static_cast<int32_t>(now.tv_nsec / 1000000);
        return result;
    }

  private:
    std::mutex mutex_;  // guards the last conversion
    bool converted_ = false;
    time_t convertedSecond_ = 0;
    LocalTime convertedTime_;
};

class StandardErrorMessages final : public MessageBoxes {
  public:
    void Show(WindowHandle, const char* text, const char* caption) override {
        std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "",
                     text != nullptr ? text : "");
    }
};

// The native build has no module handles: a handle is taken as an address inside the module,
// whose file the dynamic linker names.
class PosixModuleFile final : public ModuleFile {
  public:
    uint32_t GetFileName(ModuleHandle module, char* out, uint32_t size) override {
        if (out == nullptr || size == 0) {
            return 0;
        }
        Dl_info info{};
        const char* name = nullptr;
        char executable[PATH_MAX];
        if (module != nullptr && dladdr(module, &info) != 0 && info.dli_fname != nullptr) {
            name = info.dli_fname;
        } else {
            const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
            executable[length > 0 ? length : 0] = '\0';
            name = executable;
        }
        const size_t length = std::strlen(name) < size - 1 ? std::strlen(name) : size - 1;
        std::memcpy(out, name, length);
        out[length] = '\0';
        return static_cast<uint32_t>(length);
    }
};

// Natively no player runs unless a simulator installs itself: every query fails.
class NoPlayer final : public PlayerLink {
  public:
    bool Query(WindowHandle, uint32_t, uintptr_t, intptr_t, uint32_t, intptr_t*) override {
        return false;
    }
    bool QueryText(WindowHandle, uint32_t, uintptr_t, intptr_t, uint32_t, char*, size_t,
                   TextCut*) override {
        return false;
    }
    intptr_t Send(WindowHandle, uint32_t, uintptr_t, intptr_t) override { return 0; }
    void Post(WindowHandle, uint32_t, uintptr_t, intptr_t) override {}
    MenuHandle GetSystemMenu(WindowHandle) override { return nullptr; }
    uint32_t GetMenuState(MenuHandle, uint32_t) override { return kNoMenuItem; }
};

// Only a regular file has a tail to read (OpenRegularDescriptor: a FIFO or a device never
// holds up the poll).
class PosixFileTail final : public FileTail {
  public:
    bool ReadTail(const char* path, uint8_t* out, uint32_t count) override {
        int64_t size = 0;
        const int file = OpenRegularDescriptor(path, &size);
        if (file < 0) {
            return false;
        }
        const bool read = size >= static_cast<int64_t>(count) &&
                          ReadAt(file, static_cast<off_t>(size - count), out, count);
        close(file);
        return read;
    }

  private:
    // All `count` bytes from `offset`, or false (a file that shrank meanwhile reads short).
    static bool ReadAt(int file, off_t offset, uint8_t* out, uint32_t count) {
        uint32_t done = 0;
        while (done < count) {
            const ssize_t got = pread(file, out + done, count - done, offset + done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return false;
            }
            done += static_cast<uint32_t>(got);
        }
        return true;
    }
};

class PosixOpenFile final : public OpenFile {
  public:
    PosixOpenFile(int file, int64_t size) : file_(file), size_(size) {}
    ~PosixOpenFile() override { close(file_); }
    int64_t Size() override { return size_; }
    uint32_t ReadAt(int64_t offset, uint8_t* out, uint32_t count) override {
        if (offset < 0) {
            return 0;
        }
        uint32_t done = 0;
        while (done < count) {
            const ssize_t got = pread(file_, out + done, count - done, offset + done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<uint32_t>(got);
        }
        return done;
    }

  private:
    int file_;
    int64_t size_;
};

// A native system has no code page of the player's kind; its stand-in is Latin-1, whose bytes
// are the first 256 characters.
// Converted here, apart from text/'s Latin1ToUtf8, as the platform uses nothing of ours.
class Latin1CodePage final : public CodePage {
  public:
    std::string ToUtf8(const char* text) override {
        std::string utf8;
        for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
            const auto byte = static_cast<unsigned char>(*p);
            if (byte < kFirstTwoByte) {
                utf8 += static_cast<char>(byte);
            } else {
                utf8 += static_cast<char>(kLatin1Lead | (byte >> kTrailBits));
                utf8 += static_cast<char>(kTrail | (byte & kTrailMask));
            }
        }
        return utf8;
    }

    bool FromUtf8(const char* text, std::string* out) override {
        out->clear();
        bool whole = true;
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        while (p != nullptr && *p != '\0') {
            if (*p < kFirstTwoByte) {
                *out += static_cast<char>(*p++);
            } else if ((*p == kFirstLatin1Lead || *p == kLastLatin1Lead) &&
                       (p[1] & ~kTrailMask) == kTrail) {
                *out +=
                    static_cast<char>(((*p & kLatin1LeadBits) << kTrailBits) | (p[1] & kTrailMask));
                p += 2;
            } else {
                // A character past Latin-1: the code page's default character in its place.
                whole = false;
                *out += kLackedCharacter;
                ++p;
                while ((*p & ~kTrailMask) == kTrail) {
                    ++p;
                }
            }
        }
        return whole;
    }

  private:
    // Latin-1's characters from 0x80 on take two bytes in UTF-8: a lead byte 0xC2 or 0xC3, whose
    // low bit holds the character's top two bits, and a trail byte 10xxxxxx with the other six.
    static constexpr unsigned kFirstTwoByte = 0x80;
    static constexpr unsigned kLatin1Lead = 0xC0;
    static constexpr unsigned kFirstLatin1Lead = 0xC2;
    static constexpr unsigned kLastLatin1Lead = 0xC3;
    static constexpr unsigned kLatin1LeadBits = 0x03;
    static constexpr unsigned kTrail = 0x80;
    static constexpr unsigned kTrailMask = 0x3F;
    static constexpr unsigned kTrailBits = 6;
    static constexpr char kLackedCharacter = '?';  // the default character of the code pages
};

// As the tail reader: only a regular file, opened without waiting.
class PosixFileReader final : public FileReader {
  public:
    std::unique_ptr<OpenFile> Open(const char* path) override {
        int64_t size = 0;
        const int file = OpenRegularDescriptor(path, &size);
        if (file < 0) {
            return nullptr;
        }
        return std::make_unique<PosixOpenFile>(file, size);
    }
};

}  // namespace

template <>
Settings& SystemService<Settings>() {
    static PosixSettings service;
    return service;
}
template <>
Clock& SystemService<Clock>() {
    static PosixClock service;
    return service;
}
template <>
MessageBoxes& SystemService<MessageBoxes>() {
    static StandardErrorMessages service;
    return service;
}
template <>
ModuleFile& SystemService<ModuleFile>() {
    static PosixModuleFile service;
    return service;
}
template <>
PlayerLink& SystemService<PlayerLink>() {
    static NoPlayer service;
    return service;
}
template <>
FileTail& SystemService<FileTail>() {
    static PosixFileTail service;
    return service;
}

template <>
FileReader& SystemService<FileReader>() {
    static PosixFileReader service;
    return service;
}

template <>
CodePage& SystemService<CodePage>() {
    static Latin1CodePage service;
    return service;
}

}  // namespace dotmq::platform
