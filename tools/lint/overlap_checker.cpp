#include "tools/lint/checkers.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "plugin/layout/layout.h"
#include "plugin/layout/layout_keys.h"
#include "plugin/player/calendar_format.h"
#include "plugin/player/display_fields.h"
#include "plugin/text/utf8.h"
#include "tools/lint/lint_names.h"

namespace dotmq::tools {

namespace {

// What a player field shows for certain once a track plays, by field number: its fewest
// characters (a tag may be empty; a time is never shorter than "00:00"), and its name.
struct FieldShape {
    int32_t width;
    const char* name;
};
constexpr FieldShape kPlayerFields[player::kPlayerFieldCount] = {
    {0, "the tag title"},
    {0, "the tag artist"},
    {0, "the tag album"},
    {0, "the tag year"},
    {0, "the tag comment"},
    {5, "the elapsed time"},                  // "00:00"
    {8, "the elapsed time with hundredths"},  // "00:00.00"
    {5, "the remaining time"},
    {5, "the total time"},
    {1, "the playlist position"},
    {1, "the sample rate"},
    {1, "the bit rate"},
    {1, "the channel count"},
    {0, "the playlist title"},
    {0, "the file name"},
    {10, "the clock"},  // "12:00:00am"
    {0, "the title"},
    {0, "the artist"},
    {2, "the day"},
    {2, "the month"},
    {4, "the year"},
    {10, "the date"},         // "12/31/1999"
    {6, "the weekday"},       // "Monday"
    {3, "the month's name"},  // "May"
    {0, "the genre"},
    {1, "the playlist length"},
};

// The fewest characters of the clock or the date in `format`: on a Monday in May, the shortest
// names.
int64_t FormattedWidth(const std::string& format) {
    platform::LocalTime monday;
    monday.year = 2026;
    monday.month = 5;
    monday.day = 4;
    monday.dayOfWeek = 1;
    char text[text::BytesFor(player::kClockCapacity)];
    player::FormatCalendar(format.c_str(), monday, text, sizeof text);
    return CharacterCount(text);
}

// What field number `number` names in this file: its name, and its fewest characters.
// False when it names nothing.
bool NamedField(const PluginReading& reading, int32_t screen, int32_t number, std::string* name,
                int64_t* width, int32_t depth = 0) {
    if (number >= 0 && number < player::kPlayerFieldCount) {
        *name = kPlayerFields[number].name;
        *width = kPlayerFields[number].width;
        const auto field = static_cast<player::Field>(number);
        if (field == player::Field::Clock || field == player::Field::Date) {
            *width = FormattedWidth(field == player::Field::Clock ? reading.panel.calendar.time
                                                                  : reading.panel.calendar.date);
        }
        return true;
    }
    if (number == layout::kProgressBarField) {
        *name = "the progress bar";
        *width = 0;  // as wide as its item's length; nothing in a joined string
        return true;
    }
    const std::vector<std::string>& texts = reading.textItems[screen];
    const std::vector<std::vector<int32_t>>& composites = reading.composites[screen];
    const int64_t text = static_cast<int64_t>(number) - layout::kFirstTextItem;
    if (text >= 0 && text < static_cast<int64_t>(texts.size())) {
        *name = "your text " + Number(text + 1);
        *width = CharacterCount(texts[static_cast<size_t>(text)]);
        return true;
    }
    const int64_t joined = static_cast<int64_t>(number) - layout::kFirstComposite;
    if (joined >= 0 && joined < static_cast<int64_t>(composites.size())) {
        *name = "joined string " + Number(joined + 1);
        *width = 0;
        // A joined string in a joined string counts once, never round in a circle.
        for (const int32_t part : composites[static_cast<size_t>(joined)]) {
            std::string partName;
            int64_t partWidth = 0;
            if (depth < 1 && NamedField(reading, screen, part, &partName, &partWidth, depth + 1)) {
                *width += partWidth;
            }
        }
        return true;
    }
    return false;
}

// An item of the layout where it is drawn: the columns it covers for certain on its line.
struct PlacedItem {
    int32_t screen;  // items of two screens are never shown together
    std::string section;
    std::string key;    // where a finding about its place stands
    std::string what;   // "item3 (the clock)"
    std::string moves;  // the keys that move it
    int64_t column;     // first column covered
    int64_t line;
    int64_t width;  // columns covered for certain
};

std::string Columns(int64_t first, int64_t width) {
    return width == 1 ? "column " + Number(first)
                      : "columns " + Number(first) + " to " + Number(first + width - 1);
}

// Why a field item that the layout loaded as nothing shows nothing.
std::string UnshownFinding(const PluginReading& reading, const layout::PlacedEntry& entry,
                           const std::string& name) {
    const int32_t screen = static_cast<int32_t>(entry.screen);
    const layout::keys::ScreenSections& sections = layout::keys::kScreenSections[screen];
    const std::string lengthKey = KeyOf(layout::keys::kItemLengthKey, entry.entry);
    if (name.empty()) {
        const auto range = [](int64_t first, size_t count, const char* what,
                              const std::string& where) {
            return count == 0 ? where + " has none"
                              : std::string(what) + " " + Number(first) + " to " +
                                    Number(first + static_cast<int64_t>(count) - 1);
        };
        return Number(entry.field) + " names no field (the player's are 0 to " +
               Number(layout::kProgressBarField) + ", " + Number(layout::kProgressBarField) +
               " the progress bar; " +
               range(layout::kFirstTextItem, reading.textItems[screen].size(), "your texts",
                     "[" + std::string(sections.textItems) + "]") +
               "; " +
               range(layout::kFirstComposite, reading.composites[screen].size(),
                     "your joined strings", "[" + std::string(sections.stringItems) + "]") +
               "): it shows nothing; write the number of what it should show";
    }
    if (entry.field == layout::kProgressBarField) {
        return "26 is the progress bar, which needs a width: give " + lengthKey +
               " the bar's width in cells";
    }
    if (entry.field >= layout::kFirstTextItem && entry.field < layout::kFirstComposite) {
        return Number(entry.field) + " is " + name + ", which a field item never shows: give " +
               lengthKey + " a window's width to show it there, or write the text as a label in [" +
               sections.staticItems + "]";
    }
    return "past the " + Number(layout::keys::kMaxListEntries) +
           " marquees a screen has: the plug-in drops it; make it a field item or drop one";
}

// Where the layout put `entry`, its fewest columns; false when it shows nothing or stands
// outside the panel (told where its place is read).
bool PlaceOf(const PluginReading& reading, const layout::PlacedEntry& entry, PlacedItem* at,
             std::vector<KeyFinding>* findings) {
    const int64_t columns = reading.columns;
    const int64_t lines = reading.lines;
    const int32_t screen = static_cast<int32_t>(entry.screen);
    const bool label = entry.field < 0;
    const std::string itemKey =
        KeyOf(label ? layout::keys::kItemTextKey : layout::keys::kItemKey, entry.entry);
    const std::string xKey = KeyOf(layout::keys::kItemXKey, entry.entry);
    const std::string lengthKey = KeyOf(layout::keys::kItemLengthKey, entry.entry);
    std::string name;
    int64_t width = 0;
    if (!label && !NamedField(reading, screen, entry.field, &name, &width)) {
        name.clear();
    }
    if (entry.kind == layout::PlacedEntry::Kind::Unshown) {
        findings->push_back({entry.section, itemKey, UnshownFinding(reading, entry, name)});
        return false;
    }
    *at = PlacedItem{
        screen,
        entry.section,
        FoundRead(reading.reads, entry.section, xKey) != nullptr ? xKey : itemKey,
        (label ? "label " + itemKey : KeyOf("item%d", entry.entry)) +
            // Another screen's entries name their section.
            (entry.screen != layout::Screen::Play ? " of [" + std::string(entry.section) + "]"
                                                  : std::string()) +
            (label ? " (\"" + entry.label + "\")" : " (" + name + ")"),
        xKey + "/" + KeyOf("item%dy", entry.entry),
        0,
        entry.line,
        0};
    if (entry.column < 0 || entry.column >= columns || entry.line < 0 || entry.line >= lines) {
        return false;
    }
    const layout::Span span = layout::SpanOf(entry, label ? CharacterCount(entry.label) : width);
    at->column = span.first;
    at->width = span.width;
    if (span.first < 0) {
        findings->push_back(
            {entry.section, at->key,
             at->what + ", " + Number(span.width) + " characters ending at column " +
                 Number(entry.column) + ", starts left of column 0 and wraps onto " +
                 "another line: move it to column " + Number(span.width - 1) + " or more"});
        at->width += at->column;
        at->column = 0;
    } else if (span.first + span.width > columns) {
        const std::string next =
            entry.line + 1 < lines ? "line " + Number(entry.line + 1) : "line 0, the top line";
        findings->push_back(
            {entry.section, at->key,
             span.width > columns
                 ? at->what + " is " + Number(span.width) + " characters, more than the " +
                       Number(columns) + " columns of the panel, and runs on onto " + next +
                       ": give it a window to scroll in with " + lengthKey
                 : at->what + ", " + Number(span.width) + " characters from column " +
                       Number(span.first) + ", runs past the right edge of the " + Number(columns) +
                       "-column panel onto " + next + ": move it to column " +
                       Number(columns - span.width) + " or less"});
        at->width = columns - span.first;
    }
    return true;
}

// The items of [PlayItems] and [PlayStaticItems] (and of the Stop and Pause screens) where the
// layout placed them, with what their numbers and places do not show as meant: a number that
// names nothing, a text of [PlayTextItems] as a field item, a text that runs past an edge of
// the panel onto another line.
std::vector<PlacedItem> PlacedItems(const PluginReading& reading,
                                    std::vector<KeyFinding>* findings) {
    std::vector<PlacedItem> placed;
    for (const layout::PlacedEntry& entry : reading.placed) {
        PlacedItem at;
        if (PlaceOf(reading, entry, &at, findings)) {
            placed.push_back(at);
        }
    }
    return placed;
}

// The cells the visualization's tick draws, on every screen.
class VisCells {
  public:
    explicit VisCells(const PluginReading& reading) : reading_(reading) {
        for (const LintDisplay::Cell& cell : reading.visCells) {
            cells_.insert(Slot(cell.column, cell.line));
        }
    }
    // The first column from `column` on, `width` columns of `line`, that the visualization
    // draws; -1 when none.
    int64_t FirstIn(int64_t line, int64_t column, int64_t width) const {
        for (int64_t at = column; at < column + width && !cells_.empty(); ++at) {
            if (cells_.count(Slot(at, line)) != 0) {
                return at;
            }
        }
        return -1;
    }
    const char* Name() const {
        const vis::VisChoice& chosen = reading_.chosen;
        return chosen.spectrumX >= 0        ? "spectrum analyser"
               : chosen.oscilloscopeX >= 0  ? "oscilloscope"
               : chosen.spectrumHeight == 1 ? "mini spectrum"
                                            : "mini oscilloscope";
    }

  private:
    static int64_t Slot(int64_t column, int64_t line) { return line * (int64_t{1} << 32) + column; }

    const PluginReading& reading_;
    std::unordered_set<int64_t> cells_;
};

}  // namespace

// Items drawn over one another, and icons drawn inside an item or over another icon: told at
// the later of the two in the file, with the keys that move it.
void CheckOverlaps(const LintInput& input, std::vector<KeyFinding>* findings) {
    const PluginReading& reading = input.reading;
    const std::vector<PlacedItem> items = PlacedItems(reading, findings);
    for (size_t later = 0; later < items.size(); ++later) {
        const PlacedItem& b = items[later];
        for (size_t earlier = 0; earlier < later && b.width > 0; ++earlier) {
            const PlacedItem& a = items[earlier];
            if (a.screen != b.screen || a.line != b.line || a.width <= 0 ||
                a.column + a.width <= b.column || b.column + b.width <= a.column) {
                continue;
            }
            findings->push_back({b.section, b.key,
                                 b.what + " on " + Columns(b.column, b.width) + " of line " +
                                     Number(b.line) + " is written over " + a.what + " on " +
                                     Columns(a.column, a.width) +
                                     ": the two take turns in those cells; move one of them (" +
                                     b.moves + " moves this one)"});
            break;
        }
    }
    const VisCells vis(reading);
    for (const PlacedItem& item : items) {
        const int64_t cell = vis.FirstIn(item.line, item.column, item.width);
        if (cell >= 0) {
            findings->push_back({item.section, item.key,
                                 item.what + " on " + Columns(item.column, item.width) +
                                     " of line " + Number(item.line) + " is drawn where the " +
                                     vis.Name() + " draws (from column " + Number(cell) +
                                     "): the two take turns in those cells; move the item (" +
                                     item.moves + ") or the " + vis.Name()});
        }
    }
    struct Icon {
        layout::IconKeys keys;
        const char* name;
    };
    const Icon icons[] = {
        {layout::kPlayStatusIconKeys, "play-status"},
        {layout::kChannelIconKeys, "channel"},
        {layout::kShuffleIconKeys, "shuffle"},
        {layout::kRepeatIconKeys, "repeat"},
    };
    const char* section = layout::keys::kPlayItems;
    std::vector<const Icon*> drawn;
    for (const Icon& icon : icons) {
        const SettingsRead* column = FoundRead(reading.reads, section, icon.keys.column);
        const SettingsRead* line = FoundRead(reading.reads, section, icon.keys.line);
        if (column == nullptr || line == nullptr || column->number < 0 || line->number < 0 ||
            column->number >= reading.columns || line->number >= reading.lines) {
            continue;  // not drawn, or told as outside the panel
        }
        const std::string moves = std::string(icon.keys.column) + "/" + icon.keys.line;
        const std::string at = std::string("the ") + icon.name + " icon at column " +
                               Number(column->number) + " of line " + Number(line->number);
        for (const PlacedItem& item : items) {
            if (item.line == line->number && column->number >= item.column &&
                column->number < item.column + item.width) {
                findings->push_back({section, column->key,
                                     at + " is drawn inside " + item.what + " on " +
                                         Columns(item.column, item.width) +
                                         ": move the icon with " + moves + ", or move the item"});
                break;
            }
        }
        if (vis.FirstIn(line->number, column->number, 1) >= 0) {
            findings->push_back({section, column->key,
                                 at + " is drawn where the " + vis.Name() +
                                     " draws: move the icon with " + moves + ", or move the " +
                                     vis.Name()});
        }
        for (const Icon* other : drawn) {
            if (FoundRead(reading.reads, section, other->keys.column)->number == column->number &&
                FoundRead(reading.reads, section, other->keys.line)->number == line->number) {
                findings->push_back({section, column->key,
                                     at + " is drawn over the " + other->name +
                                         " icon: move one of them (" + moves + " moves this one)"});
                break;
            }
        }
        drawn.push_back(&icon);
    }
}

}  // namespace dotmq::tools
