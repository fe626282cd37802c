/*
 * Looks up each setting in a snapshot or a file on disk, lets the platform's own conversion turn
 * the raw value or the fallback into the result, and logs it. Lookup and conversion run outside
 * the mutex, so concurrent reads are logged in the order they take the lock.
 */
#include "tools/recording_settings.h"

namespace dotmq::tools {

SettingsRead RecordingSettings::Look(const char* section, const char* key) {
    SettingsRead read;
    read.section = section;
    read.key = key;
    // A null snapshot with an empty path finds nothing, so every key falls to its default.
    if (snapshot_ != nullptr) {
        read.found = snapshot_->Find(section, key, &read.raw);
    } else {
        read.found =
            !path_.empty() && platform::FindProfileValue(path_.c_str(), section, key, &read.raw);
    }
    return read;
}

int32_t RecordingSettings::ReadInt(const char* section, const char* key, int32_t fallback,
                                   const char*) {
    SettingsRead read = Look(section, key);
    // Null marks a missing key; a key present but empty still passes its empty string.
    read.number = platform::ProfileIntOf(read.found ? &read.raw : nullptr, fallback);
    std::lock_guard<std::mutex> hold(mutex_);
    reads_.push_back(read);
    return read.number;
}

uint32_t RecordingSettings::ReadText(const char* section, const char* key, const char* fallback,
                                     char* out, uint32_t size, const char*) {
    SettingsRead read = Look(section, key);
    read.text = true;
    // With no file the reader still gives the default, cut and trimmed as the system does.
    const uint32_t stored =
        platform::ProfileTextOf(read.found ? &read.raw : nullptr, fallback, out, size);
    read.value.assign(out, stored);
    std::lock_guard<std::mutex> hold(mutex_);
    reads_.push_back(read);
    return stored;
}

std::vector<SettingsRead> RecordingSettings::Reads() {
    std::lock_guard<std::mutex> hold(mutex_);
    return reads_;
}

}  // namespace dotmq::tools
