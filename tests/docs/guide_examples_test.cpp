// The worked examples of docs/ini-guide.md are the files of examples/: each file has its
// section, headed "### Example: `name.ini`", which shows its picture, docs/images/name.png, and
// the whole file in an ini block.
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

struct ExampleSection {
    std::string text;     // of its first ini block
    std::string picture;  // the first picture it shows, as the guide names it
};

// Each example section of the guide, by the file it names.
std::map<std::string, ExampleSection> GuideExamples() {
    std::map<std::string, ExampleSection> examples;
    std::istringstream guide(ReadFile(DOTMQ_GUIDE));
    std::string line;
    std::string name;
    while (std::getline(guide, line)) {
        if (line.rfind(kExampleHeading, 0) == 0) {
            name = line.substr(std::string(kExampleHeading).size());
            name = name.substr(0, name.find('`'));
            examples[name];
        } else if (!name.empty() && line.rfind("![", 0) == 0 && examples[name].picture.empty()) {
            const size_t open = line.find("](");
            examples[name].picture = line.substr(open + 2, line.find(')', open) - open - 2);
        } else if (!name.empty() && line == kIniBlock) {
            std::string& text = examples[name].text;
            while (std::getline(guide, line) && line != kBlockEnd) {
                text += line + "\n";
            }
            name.clear();
        }
    }
    return examples;
}

TEST(GuideExamples, EachExampleFileIsShownWholeInTheGuide) {
    const std::map<std::string, ExampleSection> shown = GuideExamples();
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
        EXPECT_EQ(section->second.text, ReadFile(entry.path()))
            << "the guide's copy of " << name << " differs from the file";
        const std::string picture = "images/" + entry.path().stem().string() + ".png";
        EXPECT_EQ(section->second.picture, picture) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(
            std::filesystem::path(DOTMQ_GUIDE).parent_path() / picture))
            << picture << " is missing";
    }
    EXPECT_EQ(static_cast<size_t>(files), shown.size())
        << "the guide shows examples that are not files of examples/";
}

}  // namespace
}  // namespace dotmq
