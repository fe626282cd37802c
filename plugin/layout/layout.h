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
    void LoadItems(ItemSet& set, const char* section);
    void LoadStaticItems(ItemSet& set, const char* section);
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
    Screen shown_ = Screen::Play;
    Icons icons_;
    int32_t progressBarChar_ = kDefaultProgressBarChar;
    // Dot columns the progress bar's character was last given; kNoGlyph before the first.
    int32_t progressGlyphColumns_ = kNoGlyph;
};

}  // namespace dotmq::layout
