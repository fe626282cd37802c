// The genre names of the ID3v1 tag's genre byte, with the common extensions: numbers 0 to 147.
#pragma once

#include <cstdint>

namespace dotmq::player {

constexpr int32_t kGenreCount = 148;
constexpr int32_t kLongestGenreName = 22;  // "Contemporary Christian"

// The name of genre `number`; null for a number that names no genre (below 0, above 147).
const char* GenreName(int32_t number);

}  // namespace dotmq::player
