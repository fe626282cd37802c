// The layout on any settings file, for any panel size, through its first draw and the ticks of
// two tracks, on the test display.
//
// Input: the panel size, then the settings file: either any bytes, or lines built from the
// layout's own sections and keys ("item%dx", "string%ditem%d", "iconplaychar" and so on, with
// any entry number) with values that are field numbers, numbers near the grid, any 32-bit
// number or any text; glyph sections "c%d" among them. What must hold:
//  - no list holds more than 50 entries;
//  - text item n reads back as the file's "item%d" of section PlayTextItems (at most 499
//    characters, less one closing quote the reader left), as UTF-8 and tidied, and every number
//    that names nothing reads the one empty text;
//  - the drawing never asks the display for a position off its grid, and the cursor stays on
//    it;
//  - loading the same file again finds the same lists.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_support.h"
#include "plugin/layout/layout.h"
#include "plugin/platform/profile_reader.h"
#include "plugin/text/system_text.h"
#include "plugin/text/tidy.h"
#include "tests/fakes/screen_display.h"
#include "tests/layout/layout_rig.h"

namespace {

using dotmq::fuzzing::Check;
namespace layout = dotmq::layout;

constexpr int32_t kMostLines = 80;  // lines of a built settings file
constexpr int32_t kTicksPerTrack = 12;
constexpr int32_t kListLimit = layout::keys::kMaxListEntries;

dotmq::fuzzing::ScratchFile settingsFile;

const char* const kSections[] = {
    "PlayTextItems", "PlayStringItems", "PlayItems", "PlayStaticItems", "c1", "c8"};
// Keys with %d for an entry number; "string%ditem%d" takes two.
const char* const kNumberedKeys[] = {
    "item%d",
    "item%dx",
    "item%dy",
    "item%dlength",
    "item%dtext",
    "item%dScrollDelay",
    "item%dScrollEndDelay",
    "item%dScrollType",
    "item%dScrollSepText",
    "%d",
};
const char* const kPlainKeys[] = {
    "iconx",        "icony",          "sticonx",        "sticony",       "shufflex",
    "shuffley",     "repeatx",        "repeaty",        "iconplay",      "iconplaychar",
    "iconstop",     "iconstopchar",   "iconpause",      "iconpausechar", "iconmono",
    "iconmonochar", "iconstereo",     "iconstereochar", "iconshuffle",   "iconshufflechar",
    "iconrepeat",   "iconrepeatchar",
};

std::string Value(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange<int>(0, 4)) {
        case 0: {  // a field number: a player field, a text item, a composite or none
            const int32_t bases[] = {0, 100, 200, 26};
            return std::to_string(bases[input.ConsumeIntegralInRange<int>(0, 3)] +
                                  input.ConsumeIntegralInRange<int32_t>(0, 52));
        }
        case 1:
            return std::to_string(input.ConsumeIntegralInRange<int32_t>(-3, 45));
        case 2:
            return std::to_string(input.ConsumeIntegral<int32_t>());
        case 3:
            return std::string(input.ConsumeIntegralInRange<size_t>(0, 600), 'w');
        default: {
            std::string text = input.ConsumeRandomLengthString(24);
            for (char& c : text) {
                c = c == '\n' || c == '\0' ? ' ' : c;
            }
            return text;
        }
    }
}

std::string BuiltFile(FuzzedDataProvider& input) {
    std::string file;
    for (int32_t line = 0; line < kMostLines && input.remaining_bytes() > 0; ++line) {
        const int kind = input.ConsumeIntegralInRange<int>(0, 9);
        char key[64];
        if (kind == 0) {
            file += std::string("[") +
                    kSections[input.ConsumeIntegralInRange<size_t>(0, std::size(kSections) - 1)] +
                    "]\n";
            continue;
        }
        const int32_t n = input.ConsumeIntegralInRange<int32_t>(0, kListLimit + 2);
        if (kind == 1) {
            std::snprintf(key, sizeof key, "string%ditem%d", n,
                          input.ConsumeIntegralInRange<int32_t>(0, kListLimit + 2));
        } else if (kind == 2) {
            std::snprintf(
                key, sizeof key, "%s",
                kPlainKeys[input.ConsumeIntegralInRange<size_t>(0, std::size(kPlainKeys) - 1)]);
        } else {
            std::snprintf(key, sizeof key,
                          kNumberedKeys[input.ConsumeIntegralInRange<size_t>(
                              0, std::size(kNumberedKeys) - 1)],
                          n);
        }
        file += std::string(key) + "=" + Value(input) + "\n";
    }
    return file;
}

// Every write position the display was asked for lies on its grid.
void CheckAskedPositions(dotmq::fakes::ScreenDisplay& screen) {
    for (const std::string& entry : screen.log) {
        int column = 0, line = 0;
        if (std::sscanf(entry.c_str(), "cursor %d,%d", &column, &line) == 2) {
            Check(column >= 0 && column < screen.Columns() && line >= 0 && line < screen.Lines(),
                  "the layout asked for a position off the grid");
        }
    }
    screen.log.clear();
    Check(screen.CursorColumn() >= 0 && screen.CursorColumn() < screen.Columns() &&
              screen.CursorLine() >= 0 && screen.CursorLine() < screen.Lines(),
          "the cursor is off the grid");
}

void CheckLists(const layout::Layout::Counts& counts) {
    for (int32_t count : {counts.textItems, counts.composites, counts.tickItems, counts.trackItems,
                          counts.scrollItems, counts.staticItems}) {
        Check(count >= 0 && count <= kListLimit, "a list holds more than 50 entries");
    }
}

bool SameLists(const layout::Layout::Counts& a, const layout::Layout::Counts& b) {
    return a.textItems == b.textItems && a.composites == b.composites &&
           a.tickItems == b.tickItems && a.trackItems == b.trackItems &&
           a.scrollItems == b.scrollItems && a.staticItems == b.staticItems;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    settingsFile.Make();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const int32_t columns = input.ConsumeBool() ? input.ConsumeIntegralInRange<int32_t>(-2, 60)
                                                : input.ConsumeIntegral<int32_t>();
    const int32_t lines = input.ConsumeBool() ? input.ConsumeIntegralInRange<int32_t>(-2, 6)
                                              : input.ConsumeIntegral<int32_t>();
    const bool anyBytes = input.ConsumeIntegralInRange<int>(0, 3) == 0;
    settingsFile.Write(anyBytes ? input.ConsumeRemainingBytesAsString() : BuiltFile(input));

    dotmq::testing_layout::PlayerScript player;
    player.Plays(0, 2, "C:\\Music\\Band\\one.mp3", "Band - One, a title longer than a line", 200);
    player.Shuffle(true);
    dotmq::player::PlayerState state;
    state.Attach(dotmq::testing_layout::HostWindow());
    layout::Layout under(state);
    dotmq::fakes::ScreenDisplay screen;
    screen.SetSize(columns, lines);
    // As in the display run: the layout measures against the grid the display took.
    under.Load(settingsFile.Path(), screen.Columns());
    const layout::Layout::Counts counts = under.Loaded();
    CheckLists(counts);

    // Text items read back as the file gives them; numbers that name nothing, the empty text.
    const char* empty = under.FieldText(-1);
    Check(empty != nullptr && empty[0] == '\0', "a number naming nothing has a text");
    for (int32_t n = 1; n <= counts.textItems; ++n) {
        char expected[layout::keys::kTextBufferSize];
        const std::string key = "item" + std::to_string(n);
        const uint32_t length =
            dotmq::platform::ReadProfileText(layout::keys::kPlayTextItems, key.c_str(), "",
                                             expected, sizeof expected, settingsFile.Path());
        // The loader drops one closing quote that the reader left (an unbalanced one).
        if (length > 0 && expected[length - 1] == '"') {
            expected[length - 1] = '\0';
        }
        Check(std::string(under.FieldText(layout::kFirstTextItem + n - 1)) ==
                  dotmq::text::Tidy(dotmq::text::FromSystemText(expected)),
              "a text item is not the file's text");
    }
    for (int32_t number : {26, 100, layout::kFirstTextItem + counts.textItems,
                           layout::kFirstComposite + counts.composites, INT32_MAX, INT32_MIN}) {
        Check(under.FieldText(number) == empty, "a number naming nothing has a text");
    }

    under.Start(screen);
    CheckAskedPositions(screen);
    for (int32_t track = 0; track < 2; ++track) {
        for (int32_t tick = 0; tick < kTicksPerTrack; ++tick) {
            player.At(tick * 1000 + track * 5000);
            under.Tick();
            CheckAskedPositions(screen);
        }
        player.Plays(1, 2, "\\\\server\\share\\two.mp3", "Two", 3);
        player.Status(dotmq::player::kStatusPaused);
        player.Shuffle(false);
        player.Repeat(true);
    }

    under.Load(settingsFile.Path(), screen.Columns());
    Check(SameLists(under.Loaded(), counts), "the same file loaded again finds other lists");
    return 0;
}
