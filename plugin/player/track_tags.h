// The tag fields of one track, as the panel shows them, and where they come from.
//
// TrackTagReader gathers them at a track change, on the thread that polls the player, from the
// first of these that gives any: the player (extended file information, which it answers for
// every format its input plug-ins read), the file's tags other than ID3v1 through the tag
// library (TagFileReader), and the file's ID3v1 tag (id3v1_tag.h). The player state only builds
// its fields from what the reader returns.
//
// Texts are UTF-8, each at most its field's capacity in characters.
//
// Threads: one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugin/platform/handles.h"
#include "plugin/player/display_fields.h"
#include "plugin/text/utf8.h"

namespace dotmq::player {

// Each text holds at most its field's capacity in characters.
struct TrackTags {
    char title[text::BytesFor(kTagTextCapacity)] = {};
    char artist[text::BytesFor(kTagTextCapacity)] = {};
    char album[text::BytesFor(kTagTextCapacity)] = {};
    char year[text::BytesFor(kTagYearCapacity)] = {};
    char comment[text::BytesFor(kTagTextCapacity)] = {};
    char genre[text::BytesFor(kGenreCapacity)] = {};

    // True when any of the texts is not empty.
    bool Any() const;
    void Clear();
};

class TrackTagReader {
  public:
    // The tags of the file at `path` (as the player names it) into *out, from the first source
    // that gives any (above); *out is empty when none does. `player` is the player's main window
    // and `version` its answer to the version query (0: it did not say, and is asked nothing).
    // Each query waits at most its time-out, and a player that answers one with 0 (or not in
    // time) is asked nothing more for this track: a hung player holds up a track change by at
    // most one query.
    void Read(platform::WindowHandle player, intptr_t version, const char* path, TrackTags* out);

  private:
    bool AskPlayer(platform::WindowHandle player, intptr_t version, const char* path,
                   TrackTags* out);
};

}  // namespace dotmq::player
