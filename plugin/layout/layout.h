// The layout: what the user wants on the panel and where, read from the sections
// "PlayTextItems", "PlayStringItems", "PlayItems" and "PlayStaticItems" of vis_Dotmq.ini (and
// their "Stop" and "Pause" counterparts), and the refresh cycle that keeps it current.
//
// Field numbers name texts: 0 to 25 the player's fields, 101 and up the user's text items, 201
// and up the composite strings, anything else the empty text. Items keep pointers to those
// texts and read them again at every draw. Field 26 is the progress bar, drawn by the items
// that show it rather than read as a text.
//
// Screens: the four Play sections make the Play screen. The four Stop sections, when they give
// at least one entry, make the screen shown while the player is stopped; the Pause sections
// likewise while it is paused; a state without a screen of its own shows the Play screen. Each
// screen numbers its own text items and composite strings from 101 and 201. The icons, their
// glyph sections and the progress bar's character are read from "PlayItems" and shared.
//
// A display run: Load and Start on the host's thread during Init (Start clears the display,
// defines the icon characters and makes the first draw), then Tick on the worker thread once
// per tick until the worker has stopped. Start binds the layout to the display it is given for
// the rest of the run; Tick and TrackRedraw draw nothing before a Start. The player state is
// the one given at construction; FirstDraw and Tick poll it.
//
// Memory: Load allocates the owned texts; after it, a Tick allocates only when a composite
// string outgrows its buffer (through the BufferSource given at construction). Buffers only
// grow; a piece that cannot be had is left out of the string for that tick.
//
// Threads: one thread at a time, as above. Nothing is locked.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plugin/display/char_display.h"
#include "plugin/layout/composite_string.h"
#include "plugin/layout/icons.h"
#include "plugin/layout/items.h"
#include "plugin/layout/layout_keys.h"
#include "plugin/player/player_state.h"

namespace dotmq::layout {

struct Placement;  // where an entry of a section goes, as its keys say

constexpr int32_t kFirstTextItem = 101;   // field number of the first "PlayTextItems" entry
constexpr int32_t kFirstComposite = 201;  // field number of the first composite string
// The progress bar: the first field number after the player's fields.
constexpr int32_t kProgressBarField = player::kPlayerFieldCount;
constexpr int32_t kDefaultProgressBarChar = 7;  // above the seven icons' characters 0 to 6

// The player's states that can have a screen of their own, in the order of their sections.
enum class Screen : int32_t { Play, Stop, Pause };
constexpr int32_t kScreenCount = 3;

// An entry of an item or label section as Load placed it: the layout's own account of where
// each entry goes, for the tools, so that they never work it out again.
struct PlacedEntry {
    enum class Kind {
        Field,        // a field item: its text written whole from its column, or ending there
        Marquee,      // a text moving through a window of `window` columns from its column
        Label,        // a label written whole from its column
        ProgressBar,  // `window` cells from its column, in the progress bar's character
        Unshown,      // loaded as nothing: a number that names no field item, a bar or a text
                      // item without a window, a marquee past the fiftieth
    };
    Screen screen = Screen::Play;
    const char* section = nullptr;  // one of keys::kScreenSections
    int32_t entry = 0;              // n of "item%d" or "item%dtext"
    Kind kind = Kind::Unshown;
    int32_t field = -1;         // the field number; -1 for a label
    std::string label;          // a label's text, UTF-8
    int32_t column = 0;         // "item%dx" as read
    int32_t line = 0;           // "item%dy" as read
    int32_t window = 0;         // a marquee's or a bar's width, cut to the panel
    bool rightAligned = false;  // a field item with a negative length: its text ends at column
};

// The columns of its line that a text of `characters` characters covers from `entry`, counted
// wide: the first (below 0 for a right-aligned text that starts left of the panel, past the
// last column for a text that runs on onto the next line) and how many. A marquee and a bar
// cover their window whatever the text.
struct Span {
    int64_t first;
    int64_t width;
};
Span SpanOf(const PlacedEntry& entry, int64_t characters);

class Layout {
  public:
    explicit Layout(player::PlayerState& player, BufferSource& buffers = HeapBuffers());
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    // Forgets what a previous Load read and reads the four sections from the settings file at
    // `settingsPath` for a panel of `columns` columns. Numbering starts again at 101 and 201.
    void Load(const char* settingsPath, int32_t columns);

    // The current text of a field number on `screen` (the Play screen when not given); the
    // shared empty text for a number that names nothing. Player fields and text items stay at
    // their address; a composite string's text moves when its buffer grows.
    const char* FieldText(int32_t number) const { return FieldText(Screen::Play, number); }
    const char* FieldText(Screen screen, int32_t number) const;

    // Clears `display`, defines the icon characters on it and makes the first draw.
    void Start(CharDisplay& display);
    // The static items of the screen for the player's state as last known, a poll (a change
    // of screen as in Tick, else TrackRedraw on a new track), the track-list items and the
    // channel icon.
    void FirstDraw();
    // A poll; when the player's state calls for another screen, that screen shown whole (see
    // ShowScreen), else TrackRedraw on a new track; then the composite strings rebuilt in
    // number order, a step of every marquee, the tick-list items, the progress bars and the
    // play-status, shuffle and repeat icons.
    void Tick();
    // Every marquee's window blanked, the track-list items and the channel icon redrawn, and
    // every marquee put back to its start.
    void TrackRedraw();
    // The screen in use: the one for the player's state as the last poll said.
    Screen Shown() const { return shown_; }

    // What the last Load found, list by list.
    struct Counts {
        int32_t textItems = 0;
        int32_t composites = 0;
        int32_t tickItems = 0;
        int32_t trackItems = 0;
        int32_t scrollItems = 0;
        int32_t staticItems = 0;
        int32_t progressBars = 0;
    };
    Counts Loaded(Screen screen = Screen::Play) const { return Set(screen).counts; }
    // Whether the screen's sections gave anything; the Play screen always counts as given.
    bool HasScreen(Screen screen) const;
    const Icons& GetIcons() const { return icons_; }
    const CompositeString& Composite(int32_t index, Screen screen = Screen::Play) const {
        return Set(screen).composites[index];
    }
    // The custom character that shows a progress bar's partly lit cell.
    int32_t ProgressBarChar() const { return progressBarChar_; }
    // Every entry of the item and label sections the last Load read, screen by screen, each
    // screen's item section first, in the order of the file's numbers.
    const std::vector<PlacedEntry>& Placed() const { return placed_; }

  private:
    template <class T>
    using List = std::array<T, keys::kMaxListEntries>;

    // What the four sections of one screen hold.
    struct ItemSet {
        Counts counts;
        List<std::string> textItems;
        List<CompositeString> composites;
        List<FieldItem> tickItems;
        List<FieldItem> trackItems;
        List<ScrollItem> scrollItems;
        List<StaticItem> staticItems;
        List<ProgressBar> progressBars;
    };

    const ItemSet& Set(Screen screen) const { return sets_[static_cast<int32_t>(screen)]; }
    ItemSet& Set(Screen screen) { return sets_[static_cast<int32_t>(screen)]; }
    ItemSet& ShownSet() { return Set(shown_); }

    void Forget(ItemSet& set);
    void LoadTextItems(ItemSet& set, const char* section);
    void LoadComposites(ItemSet& set, const char* section);
    void LoadItems(Screen screen, const char* section);
    void LoadStaticItems(Screen screen, const char* section);
    // Adds entry n of `section` to the account of what Load placed.
    void Account(Screen screen, const char* section, int32_t n, PlacedEntry::Kind kind,
                 int32_t field, const Placement& at, int32_t window, std::string label = "");
    // A new marquee at `at` with the scroll keys of entry n of `section`; null when all fifty
    // places are taken.
    ScrollItem* AddScrollItem(ItemSet& set, const char* section, int32_t n, const Placement& at);
    // The index of the composite string of `set` that a field number names, or kNoComposite.
    static int32_t CompositeIndex(const ItemSet& set, int32_t number);
    const char* SetFieldText(const ItemSet& set, int32_t number) const;

    // The screen for a play status: its own when the file gives it one, else the Play screen.
    Screen ScreenFor(int32_t playStatus) const;
    // Every line blanked, then the static items, the track-list items and the channel icon of
    // `screen`, with every marquee at its start and every item drawn afresh.
    void ShowScreen(Screen screen);
    // The labels of `set`, each written whole at its place.
    void DrawStaticItems(const ItemSet& set);
    void RebuildComposites();
    void DrawProgressBars();

    player::PlayerState& player_;
    BufferSource& buffers_;
    CharDisplay* display_ = nullptr;
    std::string settingsPath_;
    int32_t columns_ = 0;

    ItemSet sets_[kScreenCount];
    std::vector<PlacedEntry> placed_;
    Screen shown_ = Screen::Play;
    Icons icons_;
    int32_t progressBarChar_ = kDefaultProgressBarChar;
    // Dot columns the progress bar's character was last given; kNoGlyph before the first.
    int32_t progressGlyphColumns_ = kNoGlyph;
};

}  // namespace dotmq::layout
