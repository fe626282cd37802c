#include "tools/lint/checkers.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "plugin/player/calendar_format.h"
#include "plugin/shell/settings.h"
#include "plugin/text/utf8.h"
#include "tools/lint/lint_names.h"

namespace dotmq::tools {

// A directive of [Panel] TimeFormat or DateFormat that the clock and date do not know: it shows
// as written.
void CheckFormats(const LintInput& input, std::vector<KeyFinding>* findings) {
    const PluginReading& reading = input.reading;
    const std::string* formats[] = {&reading.panel.calendar.time, &reading.panel.calendar.date};
    const char* keys[] = {settings::kTimeFormat.name, settings::kDateFormat.name};
    for (size_t index = 0; index < 2; ++index) {
        const SettingsRead* read = FoundRead(reading.reads, settings::kPanel, keys[index]);
        // The format as the plug-in holds it, in UTF-8, so no character is cut in two.
        const std::string& format = *formats[index];
        const int32_t at = player::FirstUnknownDirective(format.c_str());
        if (read == nullptr || at == player::kAllDirectivesKnown) {
            continue;
        }
        const char* letter = format.c_str() + at + 1;
        const char* next = letter;
        if (*next != '\0') {
            text::DecodeNext(next);
        }
        const std::string directive(format.c_str() + at, next);
        // A letter of the wrong case: the directive of the other case, when there is one.
        std::string meant;
        if (next == letter + 1 && std::isalpha(static_cast<unsigned char>(*letter))) {
            const char other = static_cast<char>(std::islower(static_cast<unsigned char>(*letter))
                                                     ? std::toupper(*letter)
                                                     : std::tolower(*letter));
            const std::string swapped = std::string("%") + other;
            if (player::FirstUnknownDirective(swapped.c_str()) == player::kAllDirectivesKnown) {
                meant = " (did you mean \"" + swapped + "\"?)";
            }
        }
        findings->push_back(
            {settings::kPanel, read->key,
             "\"" + directive + "\" is no directive and shows as written" + meant +
                 "; the directives are %H %I %M %S %p %d %e %m %Y %y %a %A %b %B, and %% for a "
                 "percent sign"});
    }
}

}  // namespace dotmq::tools
