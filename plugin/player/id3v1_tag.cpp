#include "plugin/player/id3v1_tag.h"

#include <cstddef>
#include <cstring>

#include "plugin/platform/file_tail.h"
#include "plugin/platform/service.h"
#include "plugin/player/display_fields.h"
#include "plugin/player/genres.h"
#include "plugin/text/utf8.h"

namespace dotmq::player {

namespace {

constexpr uint8_t kTagMark[3] = {'T', 'A', 'G'};  // the first three of the tag's 128 bytes

// Where the text slots lie in the tag block (behind "TAG").
constexpr size_t kTitleOffset = 0;     // bytes 3 to 32 of the tag
constexpr size_t kArtistOffset = 30;   // 33 to 62
constexpr size_t kAlbumOffset = 60;    // 63 to 92
constexpr size_t kYearOffset = 90;     // 93 to 96
constexpr size_t kCommentOffset = 94;  // 97 to 126; ID3v1.1 keeps a zero and the track last
constexpr size_t kGenreOffset = 124;   // byte 127 of the tag

}  // namespace

bool ReadId3v1Tag(const char* path, TrackTags* out) {
    out->Clear();
    uint8_t tail[kTagSize];
    if (!platform::Service<platform::FileTail>().ReadTail(path, tail, kTagSize) ||
        std::memcmp(tail, kTagMark, sizeof kTagMark) != 0) {
        return false;
    }
    const uint8_t* block = tail + sizeof kTagMark;
    struct Slot {
        size_t offset, size;
        char* text;
        size_t textSize;
    };
    const Slot slots[] = {
        {kTitleOffset, kTagSlotCapacity, out->title, sizeof out->title},
        {kArtistOffset, kTagSlotCapacity, out->artist, sizeof out->artist},
        {kAlbumOffset, kTagSlotCapacity, out->album, sizeof out->album},
        {kYearOffset, kTagYearCapacity, out->year, sizeof out->year},
        {kCommentOffset, kTagSlotCapacity, out->comment, sizeof out->comment},
    };
    for (const Slot& slot : slots) {
        char trimmed[kTagSlotCapacity + 1];
        TrimTagSlot(block + slot.offset, slot.size, trimmed);
        text::Latin1ToUtf8(reinterpret_cast<const uint8_t*>(trimmed), slot.size, slot.text,
                           slot.textSize);
    }
    const char* genre = GenreName(block[kGenreOffset]);
    text::CopyChars(genre != nullptr ? genre : "", kGenreCapacity, out->genre, sizeof out->genre);
    return true;
}

}  // namespace dotmq::player
