// The tag reading on any file: the input's last byte picks the kind of file (its name's
// extension), the one before it the file's shape: the rest of the input as it is, or wrapped
// many times over in MP4 container atoms or ID3v2 chapter frames (a scale, a depth and, for
// atoms, a name from the input), so that a small input reaches the nestings that once overflowed
// the stack. After each reading:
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

enum Shape { kAsGiven, kAsGivenToo, kNestedAtoms, kNestedChapters, kLastShape = kNestedChapters };
// Depths up to 2 to the power of this, past every bound of the structure walk; drawn on a scale
// of powers of two, so that most inputs stay small and near the bounds.
constexpr int kMostNestingScale = 15;

void PutBigEndian(uint32_t value, int bytes, std::vector<uint8_t>* out) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out->push_back(static_cast<uint8_t>(value >> shift));
    }
}
void PutSyncsafe(uint32_t value, std::vector<uint8_t>* out) {
    for (int shift = 21; shift >= 0; shift -= 7) {
        out->push_back(static_cast<uint8_t>((value >> shift) & 0x7F));
    }
}

// `inner` wrapped `depth` times in atoms of the four-letter `name`, the outermost first.
std::vector<uint8_t> NestedAtoms(const std::vector<uint8_t>& inner, std::string name, int depth) {
    constexpr uint32_t kHeader = 8;
    name.resize(4, ' ');
    std::vector<uint8_t> file;
    for (int level = 0; level < depth; ++level) {
        PutBigEndian(static_cast<uint32_t>(kHeader * (depth - level) + inner.size()), 4, &file);
        file.insert(file.end(), name.begin(), name.end());
    }
    file.insert(file.end(), inner.begin(), inner.end());
    return file;
}

// `inner` wrapped `depth` times in ID3v2.4 chapter frames (an element ID and four times), in a
// tag.
std::vector<uint8_t> NestedChapters(const std::vector<uint8_t>& inner, int depth) {
    const uint8_t fields[] = {'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    constexpr uint32_t kHeader = 10;
    const auto level = static_cast<uint32_t>(kHeader + sizeof fields);
    std::vector<uint8_t> file = {'I', 'D', '3', 4, 0, 0};
    PutSyncsafe(static_cast<uint32_t>(level * depth + inner.size()), &file);
    for (int i = 0; i < depth; ++i) {
        file.insert(file.end(), {'C', 'H', 'A', 'P'});
        PutSyncsafe(static_cast<uint32_t>(level * (depth - i) - kHeader + inner.size()), &file);
        file.insert(file.end(), {0, 0});
        file.insert(file.end(), std::begin(fields), std::end(fields));
    }
    file.insert(file.end(), inner.begin(), inner.end());
    return file;
}

void CheckText(const char* text, size_t capacity) {
    Check(dotmq::text::IsValidUtf8(text), "a text is not UTF-8");
    Check(dotmq::text::CharCount(text) <= capacity, "a text holds past its capacity");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const char* name = kNames[input.ConsumeIntegralInRange<size_t>(0, std::size(kNames) - 1)];
    const auto shape = static_cast<Shape>(input.ConsumeIntegralInRange<int>(0, kLastShape));
    GivenFiles files;
    const int scale = shape == kNestedAtoms || shape == kNestedChapters
                          ? input.ConsumeIntegralInRange<int>(0, kMostNestingScale)
                          : 0;
    if (shape == kNestedAtoms) {
        const int depth = input.ConsumeIntegralInRange<int>(1, 1 << scale);
        const std::string atom = input.ConsumeBytesAsString(4);
        files.bytes = NestedAtoms(input.ConsumeRemainingBytes<uint8_t>(), atom, depth);
    } else if (shape == kNestedChapters) {
        const int depth = input.ConsumeIntegralInRange<int>(1, 1 << scale);
        files.bytes = NestedChapters(input.ConsumeRemainingBytes<uint8_t>(), depth);
    } else {
        files.bytes = input.ConsumeRemainingBytes<uint8_t>();
    }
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
