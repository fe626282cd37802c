// Loading the layout from the settings file.
#include <cstdio>
#include <cstring>

#include "layout/layout.h"
#include "platform/service.h"
#include "platform/settings.h"
#include "text/system_text.h"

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

constexpr int32_t kEndOfItems = -1;          // "item%d" of "PlayItems" when missing
constexpr int32_t kDefaultScrollDelay = 10;  // ticks between two steps of a marquee
constexpr int32_t kDefaultEndDelay = 10;     // extra ticks of rest
constexpr char kTrailingQuote = '"';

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
    Key(const char* format, int32_t n) {
        std::snprintf(name, sizeof name, format, static_cast<int>(n));
    }
    Key(const char* format, int32_t s, int32_t i) {
        std::snprintf(name, sizeof name, format, static_cast<int>(s), static_cast<int>(i));
    }
};

class Reader {
  public:
    explicit Reader(const std::string& path) : path_(path.c_str()) {}
    int32_t Int(const char* section, const Key& key, int32_t fallback) const {
        return Settings().ReadInt(section, key.name, fallback, path_);
    }
    // The text, at most 499 characters; its length.
    uint32_t Text(const char* section, const Key& key, char (&out)[keys::kTextBufferSize]) const {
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

// The settings integer cut to its low 16 bits, as the scroll delays are kept.
int16_t Low16(int32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

}  // namespace

Layout::Layout(player::PlayerState& player, BufferSource& buffers)
    : player_(player), buffers_(buffers) {}

const char* Layout::FieldText(int32_t number) const {
    if (number >= 0 && number < player::kPlayerFieldCount) {
        return player_.FieldText(number);
    }
    if (number >= kFirstTextItem && number < kFirstTextItem + counts_.textItems) {
        return textItems_[number - kFirstTextItem].c_str();
    }
    const int32_t composite = CompositeIndex(number);
    if (composite != kNoComposite) {
        return composites_[composite].Text();
    }
    return player::EmptyFieldText();
}

int32_t Layout::CompositeIndex(int32_t number) const {
    if (number >= kFirstComposite && number < kFirstComposite + counts_.composites) {
        return number - kFirstComposite;
    }
    return kNoComposite;
}

void Layout::Load(const char* settingsPath, int32_t columns) {
    settingsPath_ = settingsPath != nullptr ? settingsPath : "";
    columns_ = columns;
    counts_ = Counts{};
    for (std::string& text : textItems_) {
        text = std::string();
    }
    for (CompositeString& composite : composites_) {
        composite.Release();
    }
    for (ScrollItem& item : scrollItems_) {
        item = ScrollItem{};
    }
    for (StaticItem& item : staticItems_) {
        item = StaticItem{};
    }
    LoadTextItems();
    LoadComposites();
    icons_.Load(settingsPath_.c_str());
    LoadPlayItems();
    LoadStaticItems();
}

void Layout::LoadTextItems() {
    const Reader read(settingsPath_);
    for (int32_t n = 1; n <= keys::kMaxListEntries; ++n) {
        char text[keys::kTextBufferSize];
        uint32_t length = read.Text(keys::kPlayTextItems, Key(keys::kItemKey, n), text);
        if (length == 0) {
            return;
        }
        if (text[length - 1] == kTrailingQuote) {
            text[--length] = '\0';
        }
        textItems_[counts_.textItems++] = text::FromSystemText(text);
    }
}

void Layout::LoadComposites() {
    const Reader read(settingsPath_);
    for (int32_t s = 1; s <= keys::kMaxListEntries; ++s) {
        CompositeString& composite = composites_[counts_.composites];
        composite.Reset(buffers_);
        for (int32_t i = 1; i <= kMaxCompositeFields; ++i) {
            const int32_t number = read.Int(keys::kPlayStringItems, Key(keys::kStringItemKey, s, i),
                                            platform::NOT_SET);
            if (number == platform::NOT_SET) {
                break;
            }
            composite.AddField(number);
        }
        if (composite.FieldCount() == 0) {
            composite.Release();
            return;
        }
        ++counts_.composites;
    }
}

ScrollItem* Layout::AddScrollItem(const char* section, int32_t n, const Placement& at) {
    // Past the fiftieth marquee of the two sections together, items are dropped.
    if (counts_.scrollItems >= keys::kMaxListEntries) {
        return nullptr;
    }
    const Reader read(settingsPath_);
    ScrollItem& item = scrollItems_[counts_.scrollItems++];
    item.x = at.x;
    item.y = at.y;
    item.length = at.length;
    item.scrollDelay = Low16(read.Int(section, Key(keys::kScrollDelayKey, n), kDefaultScrollDelay));
    item.endDelay = Low16(read.Int(section, Key(keys::kScrollEndDelayKey, n), kDefaultEndDelay));
    item.scrollType = read.Int(section, Key(keys::kScrollTypeKey, n), kBouncing);
    char separator[keys::kTextBufferSize];
    read.Text(section, Key(keys::kScrollSepTextKey, n), separator);
    item.separator = separator;
    return &item;
}

void Layout::LoadPlayItems() {
    const Reader read(settingsPath_);
    for (int32_t n = 1; n <= keys::kMaxListEntries; ++n) {
        const int32_t number = read.Int(keys::kPlayItems, Key(keys::kItemKey, n), kEndOfItems);
        if (number == kEndOfItems) {
            return;
        }
        const Placement at = ReadPlacement(read, keys::kPlayItems, n);
        if (at.length > 0) {
            ScrollItem* item = AddScrollItem(keys::kPlayItems, n, at);
            if (item != nullptr) {
                item->text = FieldText(number);
                item->composite = CompositeIndex(number);
                ResetScroll(*item, columns_);
            }
            continue;
        }
        List<FieldItem>* list = nullptr;
        int32_t* count = nullptr;
        if (Listed(kTickFields, number) || CompositeIndex(number) != kNoComposite) {
            list = &tickItems_;
            count = &counts_.tickItems;
        } else if (Listed(kTrackFields, number)) {
            list = &trackItems_;
            count = &counts_.trackItems;
        } else {
            continue;
        }
        FieldItem& item = (*list)[(*count)++];
        item = FieldItem{};
        item.x = at.x;
        item.y = at.y;
        item.rightAligned = at.length < 0;
        item.text = FieldText(number);
        item.composite = CompositeIndex(number);
    }
}

void Layout::LoadStaticItems() {
    const Reader read(settingsPath_);
    for (int32_t n = 1; n <= keys::kMaxListEntries; ++n) {
        char text[keys::kTextBufferSize];
        if (read.Text(keys::kPlayStaticItems, Key(keys::kItemTextKey, n), text) == 0) {
            return;
        }
        const Placement at = ReadPlacement(read, keys::kPlayStaticItems, n);
        if (at.length > 0) {
            ScrollItem* item = AddScrollItem(keys::kPlayStaticItems, n, at);
            if (item != nullptr) {
                item->ownText = text::FromSystemText(text);
                item->text = item->ownText.c_str();
                ResetScroll(*item, columns_);
            }
            continue;
        }
        StaticItem& item = staticItems_[counts_.staticItems++];
        item.x = at.x;
        item.y = at.y;
        item.text = text::FromSystemText(text);
    }
}

}  // namespace dotmq::layout
