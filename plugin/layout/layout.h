// The layout: what the user wants on the panel and where, read from the sections
// "PlayTextItems", "PlayStringItems", "PlayItems" and "PlayStaticItems" of vis_Dotmq.ini, and
// the refresh cycle that keeps it current.
//
// Field numbers name texts: 0 to 25 the player's fields, 101 and up the user's text items, 201
// and up the composite strings, anything else the empty text. Items keep pointers to those
// texts and read them again at every draw.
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

#include "display/char_display.h"
#include "layout/composite_string.h"
#include "layout/icons.h"
#include "layout/items.h"
#include "layout/layout_keys.h"
#include "player/player_state.h"

namespace dotmq::layout {

struct Placement;  // where an entry of a section goes, as its keys say

constexpr int32_t kFirstTextItem = 101;   // field number of the first "PlayTextItems" entry
constexpr int32_t kFirstComposite = 201;  // field number of the first composite string

class Layout {
  public:
    explicit Layout(player::PlayerState& player, BufferSource& buffers = HeapBuffers());
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    // Forgets what a previous Load read and reads the four sections from the settings file at
    // `settingsPath` for a panel of `columns` columns. Numbering starts again at 101 and 201.
    void Load(const char* settingsPath, int32_t columns);

    // The current text of a field number; the shared empty text for a number that names
    // nothing. Player fields and text items stay at their address; a composite string's text
    // moves when its buffer grows.
    const char* FieldText(int32_t number) const;

    // Clears `display`, defines the icon characters on it and makes the first draw.
    void Start(CharDisplay& display);
    // The static items, a poll (with TrackRedraw on a new track), the track-list items and
    // the channel icon.
    void FirstDraw();
    // A poll (with TrackRedraw on a new track), the composite strings rebuilt in number order,
    // a step of every marquee, the tick-list items and the play-status, shuffle and repeat
    // icons.
    void Tick();
    // Every marquee's window blanked, the track-list items and the channel icon redrawn, and
    // every marquee put back to its start.
    void TrackRedraw();

    // What the last Load found, list by list.
    struct Counts {
        int32_t textItems = 0;
        int32_t composites = 0;
        int32_t tickItems = 0;
        int32_t trackItems = 0;
        int32_t scrollItems = 0;
        int32_t staticItems = 0;
    };
    Counts Loaded() const { return counts_; }
    const Icons& GetIcons() const { return icons_; }
    const CompositeString& Composite(int32_t index) const { return composites_[index]; }

  private:
    template <class T>
    using List = std::array<T, keys::kMaxListEntries>;

    void LoadTextItems();
    void LoadComposites();
    void LoadPlayItems();
    void LoadStaticItems();
    // A new marquee at `at` with the scroll keys of entry n of `section`; null when all fifty
    // places are taken.
    ScrollItem* AddScrollItem(const char* section, int32_t n, const Placement& at);
    // The index of the composite string that a field number names, or kNoComposite.
    int32_t CompositeIndex(int32_t number) const;

    void RebuildComposites();

    player::PlayerState& player_;
    BufferSource& buffers_;
    CharDisplay* display_ = nullptr;
    std::string settingsPath_;
    int32_t columns_ = 0;
    Counts counts_;

    List<std::string> textItems_;
    List<CompositeString> composites_;
    List<FieldItem> tickItems_;
    List<FieldItem> trackItems_;
    List<ScrollItem> scrollItems_;
    List<StaticItem> staticItems_;
    Icons icons_;
};

}  // namespace dotmq::layout
