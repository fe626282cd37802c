// The settings service of the tools: reads one given settings file, whatever path the plug-in
// asks for (the plug-in looks beside its library; the tools read the file the user names), with
// the real profile reader, and keeps a record of every read in order.
//
// Threads: reads may come from the plug-in's threads; the record is guarded by a mutex and read
// by the tool's thread once they have stopped.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plugin/platform/profile_reader.h"
#include "plugin/platform/settings.h"

namespace dotmq::tools {

struct SettingsRead {
    std::string section;  // as the plug-in spelt it
    std::string key;
    bool text = false;   // a text read; else an integer read
    bool found = false;  // the file has the key (its value may be empty)
    std::string raw;     // the key's value in the file, whole
    int32_t number = 0;  // what an integer read gave
    std::string value;   // what a text read gave (cut as the buffer cut it)
};

class RecordingSettings final : public platform::Settings {
  public:
    // Every read reads the file at `path` again, as the plug-in's reads do; `path` empty: no
    // file, every key takes its default.
    explicit RecordingSettings(std::string path) : path_(std::move(path)) {}
    // Every read answered from `file`, the file as it was read once, in time independent of its
    // size.
    explicit RecordingSettings(std::shared_ptr<const platform::ProfileSnapshot> file)
        : snapshot_(std::move(file)) {}

    int32_t ReadInt(const char* section, const char* key, int32_t fallback,
                    const char* path) override;
    uint32_t ReadText(const char* section, const char* key, const char* fallback, char* out,
                      uint32_t size, const char* path) override;

    // Every read so far, in order.
    std::vector<SettingsRead> Reads();

  private:
    // The read of `section` and `key` so far: what the file holds for them.
    SettingsRead Look(const char* section, const char* key);

    std::string path_;
    std::shared_ptr<const platform::ProfileSnapshot> snapshot_;  // null: read afresh
    std::mutex mutex_;
    std::vector<SettingsRead> reads_;
};

}  // namespace dotmq::tools
