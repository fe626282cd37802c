/*
 * Turns one reading of a settings file into a sorted list of findings and prints it. RunLint
 * checks the file and the module first, then has the file read once, and either lists the keys or
 * hands the reading to Lint. Lint gathers findings from two sources: CheckKeyLines, whose findings
 * already carry line numbers, and the table of checkers, whose findings name a key and are
 * located, ordered and stripped of repeats here.
 */
#include "tools/lint.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "plugin/platform/service.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_schema.h"
#include "tools/lint/checkers.h"
#include "tools/preview.h"
#include "tools/settings_file.h"

namespace dotmq::tools {

namespace {

// Every checker but the file's own lines, in the order their findings stand on one line.
constexpr Checker kCheckers[] = {
    CheckVisualization, CheckPlacement, CheckIcons,    CheckProgressBar,
    CheckFormats,       CheckTiming,    CheckOverlaps,
};

}  // namespace

std::vector<Finding> Lint(const std::string& path, const PluginReading& reading,
                          const DeviceShape& shape) {
    const std::shared_ptr<const platform::ProfileSnapshot>& file = reading.file;
    std::vector<Finding> findings;
    CheckKeyLines(reading, &findings);
    LcdSettings lcd;
    {
        // A recorder of its own, in force only for this block, so these reads do not join
        // reading.reads.
        RecordingSettings settings(file);
        platform::ScopedService<platform::Settings> use(settings);
        lcd = ReadLcdSettings(path.c_str());
    }
    // Holds references, so reading, shape and lcd must outlive the checkers' loop.
    const LintInput input{reading, shape, lcd};
    std::vector<KeyFinding> keyFindings;
    for (const Checker check : kCheckers) {
        check(input, &keyFindings);
    }
    // One line for one thing wrong: the same finding on the same line once, and a finding that
    // several keys tell (KeyFinding::about) at the first of them.
    struct Located {
        Finding finding;
        // Findings with equal identity are told once.
        std::string identity;
    };
    std::vector<Located> located;
    for (const KeyFinding& finding : keyFindings) {
        // What is said of a section as a whole stands on the section's line.
        const platform::ProfileLine* line =
            finding.key.empty() ? nullptr : file->Counting(finding.section, finding.key);
        // Number 0 means no line to point at, and such a finding is dropped below. Line numbers
        // start at 1, hence the - 1 when indexing.
        const int32_t number = finding.key.empty() ? file->FirstSection(finding.section)
                               : line != nullptr   ? line->number
                                                   : 0;
        if (number != 0) {
            const platform::ProfileLine& at = file->Lines()[static_cast<size_t>(number - 1)];
            // A finding of its own is known by line and message, one with an about by that text
            // alone, so keys on different lines with different messages can still merge.
            located.push_back({{number, at.section, at.key, finding.message},
                               finding.about.empty() ? Number(number) + "\n" + finding.message
                                                     : "about\n" + finding.about});
        }
    }
    const auto byLine = [](const Finding& a, const Finding& b) { return a.line < b.line; };
    // Sorting comes before the removal of repeats, so the one kept is the topmost in the file and
    // not the first checker's. Being stable, it keeps the checkers' table order within a line.
    std::stable_sort(located.begin(), located.end(), [&](const Located& a, const Located& b) {
        return byLine(a.finding, b.finding);
    });
    std::unordered_set<std::string> told;
    // Seeds the set with the key-line findings, so a checker repeating one of them on the same
    // line adds nothing.
    for (const Finding& finding : findings) {
        told.insert(Number(finding.line) + "\n" + finding.message);
    }
    for (const Located& finding : located) {
        if (told.insert(finding.identity).second) {
            findings.push_back(finding.finding);
        }
    }
    if (!std::is_sorted(findings.begin(), findings.end(), byLine)) {
        std::stable_sort(findings.begin(), findings.end(), byLine);
    }
    return findings;
}

int RunLint(const std::string& path, bool listKeys, const std::string& module, std::FILE* out) {
    std::string problem;
    if (!CheckSettingsFile(path, &problem)) {
        std::fprintf(stderr, "dotmq: %s\n", problem.c_str());
        return kExitError;
    }
    DeviceShape shape;
    if (!ShapeOf(module, path, &shape)) {
        std::fprintf(stderr, "dotmq: --module %s: no such module\n", module.c_str());
        return kExitError;
    }
    const PluginReading reading = ReadAsThePluginDoes(path, shape);
    // Listing skips the checkers and returns kExitClean whatever the file holds.
    if (listKeys) {
        // The schema's keys, then those of the sections the layout reads, as it read them.
        std::unordered_set<std::string> listed;
        for (const settings::Key* key : settings::kSchema) {
            const std::string line = std::string(key->section) + "\t" + key->name;
            listed.insert(line);
            std::fprintf(out, "%s\n", line.c_str());
        }
        for (const SettingsRead& read : reading.reads) {
            const std::string line = read.section + "\t" + read.key;
            // Prints only what neither the schema nor an earlier read has listed.
            if (listed.insert(line).second) {
                std::fprintf(out, "%s\n", line.c_str());
            }
        }
        return kExitClean;
    }
    const std::vector<Finding> findings = Lint(path, reading, shape);
    for (const Finding& finding : findings) {
        // A key above every section belongs to none.
        const std::string section = finding.section.empty() ? "" : "[" + finding.section + "]";
        // The space appears only between a section and a key, giving "[Panel] Lines", "[Panel]" or
        // "Lines".
        std::fprintf(out, "%s:%d: %s%s%s: %s\n", path.c_str(), finding.line, section.c_str(),
                     !section.empty() && !finding.key.empty() ? " " : "", finding.key.c_str(),
                     finding.message.c_str());
    }
    if (findings.empty()) {
        std::fprintf(out, "%s: clean: the plug-in reads every key as written\n", path.c_str());
        return kExitClean;
    }
    return kExitFindings;
}

}  // namespace dotmq::tools
