// The worked examples of docs/ini-guide.md are the files of examples/: each file has its
// section, headed "### Example: `name.ini`", which shows the whole file in an ini block.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace dotmq {
namespace {

constexpr const char* kExampleHeading = "### Example: `";
constexpr const char* kIniBlock = "```ini";
constexpr const char* kBlockEnd = "```";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each example section of the guide: the file it names and the text of its first ini block.
std::map<std::string, std::string> GuideExamples() {
    std::map<std::string, std::string> examples;
    std::istringstream guide(ReadFile(DOTMQ_GUIDE));
    std::string line;
    std::string name;
    while (std::getline(guide, line)) {
        if (line.rfind(kExampleHeading, 0) == 0) {
            name = line.substr(std::string(kExampleHeading).size());
            name = name.substr(0, name.find('`'));
            examples[name];
        } else if (!name.empty() && line == kIniBlock) {
            std::string& text = examples[name];
            while (std::getline(guide, line) && line != kBlockEnd) {
                text += line + "\n";
            }
            name.clear();
        }
    }
    return examples;
}

TEST(GuideExamples, EachExampleFileIsShownWholeInTheGuide) {
    const std::map<std::string, std::string> shown = GuideExamples();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DOTMQ_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".ini") {
            continue;
        }
        ++files;
        const std::string name = entry.path().filename().string();
        const auto section = shown.find(name);
        if (section == shown.end()) {
            ADD_FAILURE() << name << " has no example section in the guide";
            continue;
        }
        EXPECT_EQ(section->second, ReadFile(entry.path()))
            << "the guide's copy of " << name << " differs from the file";
    }
    EXPECT_EQ(static_cast<size_t>(files), shown.size())
        << "the guide shows examples that are not files of examples/";
}

}  // namespace
}  // namespace dotmq
