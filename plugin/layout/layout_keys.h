// The sections of vis_Dotmq.ini that the layout reads, and the limits of their lists.
#pragma once

#include <cstdint>

namespace dotmq::layout::keys {

constexpr const char* kPlayTextItems = "PlayTextItems";      // the user's texts, "item%d"
constexpr const char* kPlayStringItems = "PlayStringItems";  // composites, "string%ditem%d"
constexpr const char* kPlayItems = "PlayItems";              // field items, marquees, icons
constexpr const char* kPlayStaticItems = "PlayStaticItems";  // labels, "item%dtext"

// Lists are numbered from 1 without gaps; the first missing key ends a list.
constexpr int32_t kMaxListEntries = 50;
// Text values are read into buffers of this size, so at most 499 characters.
constexpr uint32_t kTextBufferSize = 500;

}  // namespace dotmq::layout::keys
