// Loading the layout from the settings file.
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "plugin/layout/layout.h"
#include "plugin/platform/service.h"
#include "plugin/platform/settings.h"
#include "plugin/text/system_text.h"
#include "plugin/text/tidy.h"
#include "plugin/text/utf8.h"

namespace dotmq::layout {

// "item%dx", "item%dy" (default 0 each) and "item%dlength" (default 0: a field item or a label;
// above 0 a marquee's width; below 0 a right-aligned field item).
struct Placement {
    int32_t x;
    int32_t y;
    int32_t length;
};

namespace {

using player::Field;

// Fields whose texts change from poll to poll: redrawn at every tick.
constexpr Field kTickFields[] = {
    Field::ElapsedTime,   Field::ElapsedTimeFine,
    Field::RemainingTime, Field::BitRate,
    Field::Clock,         Field::Day,
    Field::Month,         Field::Year,
    Field::Date,          Field::WeekdayName,
    Field::MonthName,     Field::PlaylistLength,
};
// Fields that change only with a new track: redrawn at the first draw and after a new track.
// TotalTime is here, so an item showing it keeps the length known when the track began.
constexpr Field kTrackFields[] = {
    Field::TagTitle,     Field::TagArtist,     Field::TagAlbum,         Field::TagYear,
    Field::TagComment,   Field::TotalTime,     Field::PlaylistPosition, Field::SampleRate,
    Field::ChannelCount, Field::PlaylistTitle, Field::FilePath,         Field::Title,
    Field::Artist,       Field::Genre,
};

// Doubles as the fallback for a missing key, so an entry that spells out -1 ends the list just as
// a missing one does.
constexpr int32_t kEndOfItems = -1;          // "item%d" of "PlayItems" when missing
constexpr int32_t kDefaultScrollDelay = 10;  // ticks between two steps of a marquee
constexpr int32_t kDefaultEndDelay = 10;     // extra ticks of rest
constexpr int32_t kSwitchOn = 1;             // the value that turns on a marquee's switch
constexpr char kTrailingQuote = '"';

// The enum is cast to a number rather than the number to the enum, so a value from the file that
// names no field simply matches nothing.
template <size_t N>
bool Listed(const Field (&fields)[N], int32_t number) {
    for (Field field : fields) {
        if (static_cast<int32_t>(field) == number) {
            return true;
        }
    }
    return false;
}

// Key names: "item3", "item3x", "string2item7".
struct Key {
    char name[48];
    // Goes through "%s" so that a plain name is copied as it stands and never read as a format.
    explicit Key(const char* plain) { std::snprintf(name, sizeof name, "%s", plain); }
    Key(const char* format, int32_t n) {
        std::snprintf(name, sizeof name, format, static_cast<int>(n));
    }
    Key(const char* format, int32_t s, int32_t i) {
        std::snprintf(name, sizeof name, format, static_cast<int>(s), static_cast<int>(i));
    }
};

// Keeps a bare pointer into the string it is given, so a Reader must not outlive that string or be
// used after the string changes. The loading methods each make a local one over settingsPath_,
// which Load sets before calling them.
class Reader {
  public:
    explicit Reader(const std::string& path) : path_(path.c_str()) {}
    int32_t Int(const char* section, const Key& key, int32_t fallback) const {
        return Settings().ReadInt(section, key.name, fallback, path_);
    }
    // The text, at most 499 characters; its length.
    uint32_t Text(const char* section, const Key& key, char (&out)[keys::kTextBufferSize]) const {
        // `out` is a reference to the array, so sizeof gives its full 500 bytes, not the size of a
        // pointer.
        return Settings().ReadText(section, key.name, "", out, sizeof out, path_);
    }

  private:
    static platform::Settings& Settings() { return platform::Service<platform::Settings>(); }
    const char* path_;
};

// Where entry n of a section goes.
Placement ReadPlacement(const Reader& read, const char* section, int32_t n) {
    return {read.Int(section, Key(keys::kItemXKey, n), 0),
            read.Int(section, Key(keys::kItemYKey, n), 0),
            read.Int(section, Key(keys::kItemLengthKey, n), 0)};
}

// A text of the file as the layout keeps it: UTF-8 (from the code page when it is not that
// already), one cell a character and without control codes, as every text from outside.
std::string OwnText(const char* text) {
    return text::Tidy(text::FromSystemText(text));
}

// The settings integer cut to its low 16 bits, as the scroll delays are kept.
int16_t Low16(int32_t value) {
    // Values outside the 16-bit range wrap instead of being clamped: 70000 becomes 4464 and 40000
    // becomes -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

}  // namespace

// Both arguments are kept as references, so the player state and the buffer source must outlive
// the layout.
Layout::Layout(player::PlayerState& player, BufferSource& buffers)
    : player_(player), buffers_(buffers) {}

const char* Layout::FieldText(Screen screen, int32_t number) const {
    return SetFieldText(Set(screen), number);
}

const char* Layout::SetFieldText(const ItemSet& set, int32_t number) const {
    // The ranges cannot overlap: a list holds at most 50 entries, so text items end at 150 and
    // composites at 250. Number 26, the progress bar, falls through them all to the empty text.
    if (number >= 0 && number < player::kPlayerFieldCount) {
        return player_.FieldText(number);
    }
    if (number >= kFirstTextItem && number < kFirstTextItem + set.counts.textItems) {
        return set.textItems[number - kFirstTextItem].c_str();
    }
    const int32_t composite = CompositeIndex(set, number);
    if (composite != kNoComposite) {
        return set.composites[composite].Text();
    }
    return player::EmptyFieldText();
}

int32_t Layout::CompositeIndex(const ItemSet& set, int32_t number) {
    // Goes by the count loaded so far: with three composites, 201 to 203 give 0 to 2 and 204 gives
    // kNoComposite. A number looked up before its string is loaded therefore names nothing.
    if (number >= kFirstComposite && number < kFirstComposite + set.counts.composites) {
        return number - kFirstComposite;
    }
    return kNoComposite;
}

// Only entries that took a place in a list count. Sections whose entries were all accounted as
// Unshown leave the state without a screen of its own, and it shows the Play screen.
bool Layout::HasScreen(Screen screen) const {
    const Counts& c = Set(screen).counts;
    return screen == Screen::Play || c.textItems + c.composites + c.tickItems + c.trackItems +
                                             c.scrollItems + c.staticItems + c.progressBars >
                                         0;
}

// The tick, track and progress bar lists keep their old contents: with the counts at zero no loop
// reaches them, and LoadItems writes a place again when it takes it. The other lists are emptied
// here because they own strings or buffers.
void Layout::Forget(ItemSet& set) {
    set.counts = Counts{};
    for (std::string& text : set.textItems) {
        text = std::string();
    }
    for (CompositeString& composite : set.composites) {
        composite.Release();
    }
    for (ScrollItem& item : set.scrollItems) {
        item = ScrollItem{};
    }
    for (StaticItem& item : set.staticItems) {
        item = StaticItem{};
    }
}

// `section` is stored as a pointer, not copied; the names Load passes are constants, so they stay
// valid. A negative length marks only a field item as right-aligned; a label with one is still
// recorded as starting at its column.
void Layout::Account(Screen screen, const char* section, int32_t n, PlacedEntry::Kind kind,
                     int32_t field, const Placement& at, int32_t window, std::string label) {
    PlacedEntry entry;
    entry.screen = screen;
    entry.section = section;
    entry.entry = n;
    entry.kind = kind;
    entry.field = field;
    entry.label = std::move(label);
    entry.column = at.x;
    entry.line = at.y;
    entry.window = window;
    entry.rightAligned = kind == PlacedEntry::Kind::Field && at.length < 0;
    placed_.push_back(std::move(entry));
}

void Layout::Load(const char* settingsPath, int32_t columns) {
    // A copy is kept because the path is needed again after Load: Start passes it on when it
    // defines the icon characters.
    settingsPath_ = settingsPath != nullptr ? settingsPath : "";
    columns_ = columns;
    icons_.Load(settingsPath_.c_str());
    progressBarChar_ =
        Reader(settingsPath_)
            .Int(keys::kPlayItems, Key(keys::kProgressBarCharKey), kDefaultProgressBarChar);
    placed_.clear();
    for (int32_t index = 0; index < kScreenCount; ++index) {
        const auto screen = static_cast<Screen>(index);
        ItemSet& set = Set(screen);
        const keys::ScreenSections& sections = keys::kScreenSections[index];
        // The counts double as the next free index of each list, so they must be zero before any
        // section is read. Text items and composites come before the items because LoadItems turns
        // field numbers into text pointers at once: an item naming 101 read too early would be
        // bound to the empty text.
        Forget(set);
        LoadTextItems(set, sections.textItems);
        LoadComposites(set, sections.stringItems);
        LoadItems(screen, sections.items);
        LoadStaticItems(screen, sections.staticItems);
    }
    shown_ = Screen::Play;
}

void Layout::LoadTextItems(ItemSet& set, const char* section) {
    const Reader read(settingsPath_);
    for (int32_t n = 1; n <= keys::kMaxListEntries; ++n) {
        char text[keys::kTextBufferSize];
        uint32_t length = read.Text(section, Key(keys::kItemKey, n), text);
        if (length == 0) {
            return;
        }
        // One closing quote is dropped, so abc" is kept as abc. The list's end was tested before
        // this, so a value that is a lone quote still takes its number, with an empty text, and
        // reading goes on.
        if (text[length - 1] == kTrailingQuote) {
            text[--length] = '\0';
        }
        // Entry n lands at index n - 1, since the list has no gaps, so "item3" is field number
        // 103.
        set.textItems[set.counts.textItems++] = OwnText(text);
    }
}

void Layout::LoadComposites(ItemSet& set, const char* section) {
    const Reader read(settingsPath_);
    for (int32_t s = 1; s <= keys::kMaxListEntries; ++s) {
        CompositeString& composite = set.composites[set.counts.composites];
        composite.Reset(buffers_);
        for (int32_t i = 1; i <= kMaxCompositeFields; ++i) {
            // Any value but NOT_SET is a field, 0 included. The number is stored unresolved and
            // looked up at each rebuild, so a string may name one that is loaded after it.
            const int32_t number =
                read.Int(section, Key(keys::kStringItemKey, s, i), platform::NOT_SET);
            if (number == platform::NOT_SET) {
                break;
            }
            composite.AddField(number);
        }
        // A string without its first field counts as missing, even if later fields are given. It
        // ends the list, and the place prepared for it is released uncounted.
        if (composite.FieldCount() == 0) {
            composite.Release();
            return;
        }
        composite.SetSkipEmpty(read.Int(section, Key(keys::kStringSkipEmptyKey, s), 0) == 1);
        ++set.counts.composites;
    }
}

// Fills in everything but the text. The caller must set that and then call ResetScroll before
// reading `length`, which until then is the width as the file gives it.
ScrollItem* Layout::AddScrollItem(ItemSet& set, const char* section, int32_t n,
                                  const Placement& at) {
    // Past the fiftieth marquee of the two sections together, items are dropped.
    if (set.counts.scrollItems >= keys::kMaxListEntries) {
        return nullptr;
    }
    const Reader read(settingsPath_);
    ScrollItem& item = set.scrollItems[set.counts.scrollItems++];
    item.x = at.x;
    item.y = at.y;
    item.length = at.length;
    item.scrollDelay = Low16(read.Int(section, Key(keys::kScrollDelayKey, n), kDefaultScrollDelay));
    item.endDelay = Low16(read.Int(section, Key(keys::kScrollEndDelayKey, n), kDefaultEndDelay));
    item.scrollType = read.Int(section, Key(keys::kScrollTypeKey, n), kBouncing);
    const int32_t pause = read.Int(section, Key(keys::kScrollPauseKey, n), 0);
    // Clamped at both ends: -3 becomes 0, and anything above kMostScrollPause becomes
    // kMostScrollPause.
    item.pause = pause < 0 ? 0 : pause > kMostScrollPause ? kMostScrollPause : pause;
    item.once = read.Int(section, Key(keys::kScrollOnceKey, n), 0) == kSwitchOn;
    item.restart = read.Int(section, Key(keys::kScrollRestartKey, n), 0) == kSwitchOn;
    char separator[keys::kTextBufferSize];
    read.Text(section, Key(keys::kScrollSepTextKey, n), separator);
    item.separator = OwnText(separator);
    // A separator without room for its codes is dropped: the item loops without one.
    const size_t length = text::CharCount(item.separator.c_str());
    // One byte per character, not per UTF-8 byte: a separator of three two-byte characters gets
    // three codes. The array's contents are not set here, and the length follows the pointer, so
    // it is 0 whenever there is no array.
    item.separatorCodes.reset(length > 0 ? new (std::nothrow) uint8_t[length] : nullptr);
    item.separatorLength = item.separatorCodes != nullptr ? static_cast<int32_t>(length) : 0;
    return &item;
}

void Layout::LoadItems(Screen screen, const char* section) {
    using Kind = PlacedEntry::Kind;
    ItemSet& set = Set(screen);
    const Reader read(settingsPath_);
    for (int32_t n = 1; n <= keys::kMaxListEntries; ++n) {
        const int32_t number = read.Int(section, Key(keys::kItemKey, n), kEndOfItems);
        if (number == kEndOfItems) {
            return;
        }
        const Placement at = ReadPlacement(read, section, n);
        // Tested before the marquee case, as both have a positive length; otherwise a bar would
        // become a marquee of the empty text.
        if (number == kProgressBarField) {
            if (at.length > 0) {
                // Needs no bound check: each of the 50 entries takes at most one place. Only the
                // marquee list, fed by two sections, can run full.
                ProgressBar& bar = set.progressBars[set.counts.progressBars++];
                bar.x = at.x;
                bar.y = at.y;
                bar.length = CutToPanel(at.x, at.length, columns_);
                Account(screen, section, n, Kind::ProgressBar, number, at, bar.length);
            } else {
                Account(screen, section, n, Kind::Unshown, number, at, 0);
            }
            continue;
        }
        if (at.length > 0) {
            ScrollItem* item = AddScrollItem(set, section, n, at);
            if (item != nullptr) {
                item->text = SetFieldText(set, number);
                // The index is kept beside the pointer because a composite's text moves when its
                // buffer grows; RebuildComposites uses it to fetch the new address.
                item->composite = CompositeIndex(set, number);
                ResetScroll(*item, columns_);
            }
            Account(screen, section, n, item != nullptr ? Kind::Marquee : Kind::Unshown, number, at,
                    item != nullptr ? item->length : 0);
            continue;
        }
        List<FieldItem>* list = nullptr;
        int32_t* count = nullptr;
        // Composites are rebuilt at every tick, so they join the tick list. The user's text items
        // are in neither list: 101 with length 0 is accounted as Unshown, while with length 10 it
        // was already taken as a marquee above.
        if (Listed(kTickFields, number) || CompositeIndex(set, number) != kNoComposite) {
            list = &set.tickItems;
            count = &set.counts.tickItems;
        } else if (Listed(kTrackFields, number)) {
            list = &set.trackItems;
            count = &set.counts.trackItems;
        } else {
            Account(screen, section, n, Kind::Unshown, number, at, 0);
            continue;
        }
        FieldItem& item = (*list)[(*count)++];
        // Forget leaves this list alone, so a whole fresh item is assigned to drop what an earlier
        // Load or run left, such as lastLength.
        item = FieldItem{};
        item.x = at.x;
        item.y = at.y;
        item.rightAligned = at.length < 0;
        item.text = SetFieldText(set, number);
        item.composite = CompositeIndex(set, number);
        Account(screen, section, n, Kind::Field, number, at, 0);
    }
}

void Layout::LoadStaticItems(Screen screen, const char* section) {
    using Kind = PlacedEntry::Kind;
    ItemSet& set = Set(screen);
    const Reader read(settingsPath_);
    for (int32_t n = 1; n <= keys::kMaxListEntries; ++n) {
        char text[keys::kTextBufferSize];
        if (read.Text(section, Key(keys::kItemTextKey, n), text) == 0) {
            return;
        }
        const Placement at = ReadPlacement(read, section, n);
        if (at.length > 0) {
            ScrollItem* item = AddScrollItem(set, section, n, at);
            if (item != nullptr) {
                // The string is stored first and the pointer taken from the stored copy. It stays
                // valid because the item keeps its place in the array until the next Load; moving
                // the item could leave `text` dangling.
                item->ownText = OwnText(text);
                item->text = item->ownText.c_str();
                ResetScroll(*item, columns_);
            }
            Account(screen, section, n, item != nullptr ? Kind::Marquee : Kind::Unshown, -1, at,
                    item != nullptr ? item->length : 0, OwnText(text));
            continue;
        }
        // A label's negative length has no effect: its text is written from x all the same.
        StaticItem& item = set.staticItems[set.counts.staticItems++];
        item.x = at.x;
        item.y = at.y;
        item.text = OwnText(text);
        Account(screen, section, n, Kind::Label, -1, at, 0, item.text);
    }
}

}  // namespace dotmq::layout
