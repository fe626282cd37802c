// The sections of vis_Dotmq.ini that the layout reads, and the limits of their lists.
#pragma once

#include <cstdint>

namespace dotmq::layout::keys {

constexpr const char* kPlayTextItems = "PlayTextItems";      // the user's texts, "item%d"
constexpr const char* kPlayStringItems = "PlayStringItems";  // composites, "string%ditem%d"
constexpr const char* kPlayItems = "PlayItems";              // field items, marquees, icons
constexpr const char* kPlayStaticItems = "PlayStaticItems";  // labels, "item%dtext"

// The four sections of one screen, in the order above.
struct ScreenSections {
    const char* textItems;
    const char* stringItems;
    const char* items;
    const char* staticItems;
};
// By screen: Play, Stop, Pause (the order of layout::Screen).
constexpr ScreenSections kScreenSections[] = {
    {kPlayTextItems, kPlayStringItems, kPlayItems, kPlayStaticItems},
    {"StopTextItems", "StopStringItems", "StopItems", "StopStaticItems"},
    {"PauseTextItems", "PauseStringItems", "PauseItems", "PauseStaticItems"},
};

// The keys of an entry n (and of composite string s's field i), for snprintf.
constexpr const char* kItemKey = "item%d";                // a text item's text, a field number
constexpr const char* kItemTextKey = "item%dtext";        // a label's text
constexpr const char* kItemXKey = "item%dx";              // column of the entry
constexpr const char* kItemYKey = "item%dy";              // line of the entry
constexpr const char* kItemLengthKey = "item%dlength";    // >0 a marquee's width, <0 right-aligned
constexpr const char* kStringItemKey = "string%ditem%d";  // field i of composite string s
// 1: a text item of string s is left out when the field before it in the string is empty.
constexpr const char* kStringSkipEmptyKey = "string%dskipempty";
// In "PlayItems" only, for every screen: the custom character of a progress bar's partial cell.
constexpr const char* kProgressBarCharKey = "ProgressBarChar";
// A marquee's keys, beside its item%dlength.
constexpr const char* kScrollDelayKey = "item%dScrollDelay";        // ticks between two steps
constexpr const char* kScrollEndDelayKey = "item%dScrollEndDelay";  // ticks held at each end
constexpr const char* kScrollTypeKey = "item%dScrollType";          // bouncing or looping
constexpr const char* kScrollSepTextKey = "item%dScrollSepText";    // a loop's separator
constexpr const char* kScrollPauseKey = "item%dScrollPause";        // ticks resting at an end
constexpr const char* kScrollOnceKey = "item%dScrollOnce";          // 1: once per new text
constexpr const char* kScrollRestartKey = "item%dScrollRestart";    // 1: a new text starts over

// Lists are numbered from 1 without gaps; the first missing key ends a list.
constexpr int32_t kMaxListEntries = 50;
// Text values are read into buffers of this size, so at most 499 characters.
constexpr uint32_t kTextBufferSize = 500;

}  // namespace dotmq::layout::keys
