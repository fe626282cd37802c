// The extended file-information queries, as the tag reader asks them: a request in the
// player's layout (platform::FileInfoRequest, or WideFileInfoRequest) sent with the player
// link's Query, and the player's answer turned into UTF-8.
//
// The requests and their buffers live for the whole process, so a player that answers after the
// time-out writes into memory that is still there. One thread at a time (the worker's).
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugin/platform/handles.h"

namespace dotmq::player {

// Asks the player, with query number `query` and a request of the narrow kind or, when `wide`,
// the wide one, for the metadata `name` ("title", "artist", ...) of the file `path` (the
// player's own name for it, in UTF-8; the narrow request has it in the code page, and a name
// the code page cannot hold is not asked about). True when the player answered 1; its answer is
// then in `out` (outSize bytes, at least 1) as UTF-8, cut to at most `mostChars` whole
// characters that fit.
bool AskFileInfo(platform::WindowHandle player, intptr_t query, bool wide, const char* path,
                 const char* name, uint32_t timeoutMs, char* out, size_t mostChars, size_t outSize);

}  // namespace dotmq::player
