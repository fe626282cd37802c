// The tag reading on any file: the input's first byte picks the kind of file (its name's
// extension), the rest is the file. After each reading:
//  - every text is UTF-8 within its field's capacity in characters;
//  - no more than kMostTagBytes of the file were read by the walk and as many by the library,
//    however large a size its tags claim;
//  - a reading that found nothing leaves every text empty.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "plugin/platform/file_reader.h"
#include "plugin/platform/service.h"
#include "plugin/player/tag_file_reader.h"
#include "plugin/player/track_tags.h"
#include "plugin/text/utf8.h"

namespace {

namespace platform = dotmq::platform;
using dotmq::fuzzing::Check;
using namespace dotmq::player;

const char* const kNames[] = {"song.mp3", "song.flac", "song.ogg", "song.opus",
                              "song.m4a", "song.ape",  "song.wav"};

// The file as the input gives it, counting what is read of it.
class GivenFile final : public platform::OpenFile {
  public:
    GivenFile(const std::vector<uint8_t>& bytes, uint64_t* read) : bytes_(bytes), read_(read) {}
    int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }
    uint32_t ReadAt(int64_t offset, uint8_t* out, uint32_t count) override {
        if (count == 0 || offset < 0 || static_cast<uint64_t>(offset) >= bytes_.size()) {
            return 0;
        }
        const size_t got = std::min<size_t>(count, bytes_.size() - static_cast<size_t>(offset));
        std::memcpy(out, bytes_.data() + offset, got);
        *read_ += got;
        return static_cast<uint32_t>(got);
    }

  private:
    const std::vector<uint8_t>& bytes_;
    uint64_t* read_;
};

class GivenFiles final : public platform::FileReader {
  public:
    std::unique_ptr<platform::OpenFile> Open(const char*) override {
        return std::make_unique<GivenFile>(bytes, &read);
    }
    std::vector<uint8_t> bytes;
    uint64_t read = 0;
};

void CheckText(const char* text, size_t capacity) {
    Check(dotmq::text::IsValidUtf8(text), "a text is not UTF-8");
    Check(dotmq::text::CharCount(text) <= capacity, "a text holds past its capacity");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const char* name = kNames[input.ConsumeIntegralInRange<size_t>(0, std::size(kNames) - 1)];
    GivenFiles files;
    files.bytes = input.ConsumeRemainingBytes<uint8_t>();
    platform::ScopedService<platform::FileReader> useFiles(files);

    TrackTags tags;
    const bool found = TagFileReader().Read(name, &tags);
    Check(files.read <= 2 * kMostTagBytes, "more of the file was read than the bound");
    CheckText(tags.title, kTagTextCapacity);
    CheckText(tags.artist, kTagTextCapacity);
    CheckText(tags.album, kTagTextCapacity);
    CheckText(tags.comment, kTagTextCapacity);
    CheckText(tags.year, kTagYearCapacity);
    CheckText(tags.genre, kGenreCapacity);
    Check(found == tags.Any(), "a tag found without a text, or texts without a tag");
    return 0;
}
