// The guide's table of hexadecimal values, the plug-in's reader and dotmq lint on the same
// values: each row's value, written into [LCD] as the port, reads as the row says, and lint is
// clean or warns as the row says, naming the number the plug-in uses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "plugin/shell/settings.h"
#include "tests/fakes/fakes.h"

namespace dotmq {
namespace {

struct HexRow {
    std::string line;   // as the guide writes it: "Port=0x37G"
    uint32_t reads;     // the number the guide says the plug-in reads
    bool warns;         // the guide says lint warns
    std::string where;  // for the failure messages
};

// The rows of the table whose header begins "| You write | The plug-in reads |".
std::vector<HexRow> GuideRows() {
    std::ifstream guide(DOTMQ_GUIDE);
    std::vector<HexRow> rows;
    const std::regex row(R"(^\s*\| `([^`]*)` \| ([^|]*)\| ([^|]*)\|\s*$)");
    const std::regex number("0x([0-9A-F]+)");
    bool inTable = false;
    std::string text;
    for (int32_t number_ = 1; std::getline(guide, text); ++number_) {
        if (text.find("| You write | The plug-in reads |") != std::string::npos) {
            inTable = true;
            continue;
        }
        if (!inTable || text.find("|---") != std::string::npos) {
            continue;
        }
        std::smatch cells;
        if (!std::regex_match(text, cells, row)) {
            break;
        }
        std::smatch hex;
        const std::string reads = cells[2].str();
        EXPECT_TRUE(std::regex_search(reads, hex, number)) << "line " << number_ << ": " << text;
        const std::string lint = cells[3].str();
        rows.push_back({cells[1].str(),
                        static_cast<uint32_t>(std::stoul(hex[1].str(), nullptr, 16)),
                        lint.find("warns") != std::string::npos,
                        "guide line " + std::to_string(number_) + ": " + text});
    }
    return rows;
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

TEST(GuideHex, TheGuideTheReaderAndLintAgree) {
    const std::vector<HexRow> rows = GuideRows();
    ASSERT_GE(rows.size(), 4u) << "no table of hexadecimal values in the guide";
    for (const HexRow& row : rows) {
        fakes::TempSettingsFile file("[LCD]\n" + row.line + "\n");
        EXPECT_EQ(static_cast<uint32_t>(ReadLcdSettings(file.Path()).port), row.reads) << row.where;

        const std::string command = std::string(DOTMQ_TOOL) + " lint " + file.Path() + " 2>&1";
        FILE* lint = popen(command.c_str(), "r");
        ASSERT_NE(lint, nullptr) << command;
        std::string said;
        char line[512];
        while (std::fgets(line, sizeof line, lint) != nullptr) {
            said += line;
        }
        const int status = pclose(lint);
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), row.warns ? 1 : 0) << row.where << "\n" << said;
        if (row.warns) {
            // The number whole: 0x37 is not named by a message that says 0x378.
            EXPECT_TRUE(std::regex_search(said, std::regex(Hex(row.reads) + "(?![0-9A-F])")))
                << row.where << ": lint does not name " << Hex(row.reads) << "\n"
                << said;
        }
    }
}

}  // namespace
}  // namespace dotmq
