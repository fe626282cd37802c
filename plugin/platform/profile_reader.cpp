#include "plugin/platform/profile_reader.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "plugin/platform/code_page.h"
#include "plugin/platform/regular_file.h"
#include "plugin/platform/service.h"

namespace dotmq::platform {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";  // the byte order mark an editor may put first

constexpr char kDosEndOfFile = '\x1a';  // the end mark that old editors leave after the text

// The byte order marks of UTF-16, as the first two bytes of a file.
constexpr unsigned char kUtf16LeMark[] = {0xFF, 0xFE};
constexpr unsigned char kUtf16BeMark[] = {0xFE, 0xFF};
// The surrogates are read here, apart from text/utf16.h, as the platform uses nothing of ours.
constexpr uint32_t kFirstHighSurrogate = 0xD800;
constexpr uint32_t kFirstLowSurrogate = 0xDC00;
constexpr uint32_t kPastLowSurrogates = 0xE000;
constexpr uint32_t kReplacement = 0xFFFD;  // what a surrogate without its pair stands for

// UTF-8 of one code point below 0x110000. The platform layer keeps this small encoder of its
// own, apart from the text library, as it uses nothing of the plug-in's.
void AppendUtf8(uint32_t c, std::string* out) {
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += static_cast<char>(0xE0 | (c >> 12));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (c >> 18));
        *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The characters that the system's reader drops around names and values.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' ||
           c == kDosEndOfFile;
}

std::string_view Trim(std::string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first])) {
        ++first;
    }
    while (last > first && IsBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

bool SameName(std::string_view a, const char* b) {
    const size_t length = std::strlen(b);
    if (a.size() != length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(x) != lower(y)) {
            return false;
        }
    }
    return true;
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string Lower(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    return lower;
}

// Where a key line is filed in a snapshot: its section's line and its name in lower case.
std::string KeySlot(int32_t sectionLine, const std::string& key) {
    std::string slot(reinterpret_cast<const char*>(&sectionLine), sizeof sectionLine);
    return slot += Lower(key);
}

}  // namespace

bool ProfileTokenizer::Fill() {
    if (next_ == end_) {
        end_ = file_ != nullptr ? std::fread(buffer_, 1, sizeof buffer_, file_) : 0;
        next_ = 0;
    }
    return next_ < end_;
}

void ProfileTokenizer::FindEncoding() {
    encoding_ = Encoding::Bytes;
    // The buffer holds the file's first bytes unless the file is shorter than two.
    if (!Fill() || end_ - next_ < 2) {
        return;
    }
    const auto* first = reinterpret_cast<const unsigned char*>(buffer_ + next_);
    if (std::memcmp(first, kUtf16LeMark, 2) == 0) {
        encoding_ = Encoding::Utf16Le;
    } else if (std::memcmp(first, kUtf16BeMark, 2) == 0) {
        encoding_ = Encoding::Utf16Be;
    } else {
        return;
    }
    next_ += 2;
}

bool ProfileTokenizer::NextUnit(uint32_t* unit) {
    unsigned char bytes[2];
    for (unsigned char& byte : bytes) {
        if (!Fill()) {
            return false;
        }
        byte = static_cast<unsigned char>(buffer_[next_++]);
    }
    *unit = encoding_ == Encoding::Utf16Be ? (uint32_t{bytes[0]} << 8) | bytes[1]
                                           : (uint32_t{bytes[1]} << 8) | bytes[0];
    return true;
}

bool ProfileTokenizer::ReadWideLine(std::string* raw) {
    wide_.clear();
    bool any = false;
    uint32_t unit = 0;
    for (;;) {
        if (hasPendingUnit_) {
            unit = pendingUnit_;
            hasPendingUnit_ = false;
        } else if (!NextUnit(&unit)) {
            break;
        }
        any = true;
        uint32_t c = unit;
        if (unit >= kFirstHighSurrogate && unit < kFirstLowSurrogate) {
            uint32_t low = 0;
            const bool more = NextUnit(&low);
            if (more && low >= kFirstLowSurrogate && low < kPastLowSurrogates) {
                c = 0x10000 + ((unit - kFirstHighSurrogate) << 10) + (low - kFirstLowSurrogate);
            } else {
                // The unit after a lone high surrogate starts a character of its own.
                c = kReplacement;
                pendingUnit_ = low;
                hasPendingUnit_ = more;
            }
        } else if (unit >= kFirstLowSurrogate && unit < kPastLowSurrogates) {
            c = kReplacement;
        }
        if (c == '\n') {
            break;
        }
        AppendUtf8(c, &wide_);
    }
    raw->clear();
    Service<CodePage>().FromUtf8(wide_.c_str(), raw);
    return any;
}

bool ProfileTokenizer::ReadRawLine(std::string* raw) {
    if (encoding_ == Encoding::Unknown) {
        FindEncoding();
    }
    if (encoding_ != Encoding::Bytes) {
        return ReadWideLine(raw);
    }
    raw->clear();
    bool any = false;
    for (;;) {
        if (!Fill()) {
            return any;
        }
        any = true;
        const char* from = buffer_ + next_;
        const void* found = std::memchr(from, '\n', end_ - next_);
        if (found != nullptr) {
            const size_t length = static_cast<size_t>(static_cast<const char*>(found) - from);
            raw->append(from, length);
            next_ += length + 1;
            return true;
        }
        raw->append(from, end_ - next_);
        next_ = end_;
    }
}

bool ProfileTokenizer::Next(ProfileLine* line) {
    if (!ReadRawLine(&raw_)) {
        return false;
    }
    std::string_view raw = raw_;
    if (++number_ == 1 && raw.substr(0, sizeof kUtf8Mark - 1) == kUtf8Mark) {
        raw.remove_prefix(sizeof kUtf8Mark - 1);
    }
    line->number = number_;
    line->opensSection = false;
    line->key.clear();
    line->hasValue = false;
    line->value.clear();
    const std::string_view text = Trim(raw);
    if (!text.empty() && text.front() == '[') {
        // The name runs to the last ']' of the line; a line without one is no section line.
        const size_t close = text.rfind(']');
        if (close != std::string_view::npos) {
            section_ = Trim(text.substr(1, close - 1));
            sectionLine_ = number_;
            line->opensSection = true;
        }
    }
    line->sectionLine = sectionLine_;
    line->section = section_;
    if (!line->opensSection) {
        const size_t equals = text.find('=');
        line->key = Trim(text.substr(0, equals));
        // A key line without '=' names the key but gives it no value: it reads as missing.
        line->hasValue = equals != std::string_view::npos;
        if (line->hasValue) {
            line->value = Unquote(Trim(text.substr(equals + 1)));
        }
    }
    return true;
}

ProfileSnapshot::ProfileSnapshot(const char* path) {
    std::FILE* file = OpenRegularFile(path);
    if (file == nullptr) {
        return;
    }
    ProfileTokenizer tokenizer(file);
    ProfileLine line;
    while (tokenizer.Next(&line)) {
        lines_.push_back(std::move(line));
    }
    std::fclose(file);
    keys_.reserve(lines_.size());
    for (size_t index = 0; index < lines_.size(); ++index) {
        const ProfileLine& at = lines_[index];
        if (at.opensSection) {
            // Only the first section of a name is read.
            sections_.emplace(Lower(at.section), at.number);
        } else if (at.sectionLine != 0) {
            keys_.emplace(KeySlot(at.sectionLine, at.key), index);
        }
    }
}

int32_t ProfileSnapshot::FirstSection(const std::string& section) const {
    const auto opened = sections_.find(Lower(section));
    return opened != sections_.end() ? opened->second : 0;
}

const ProfileLine* ProfileSnapshot::Counting(const std::string& section,
                                             const std::string& key) const {
    const int32_t opened = FirstSection(section);
    if (opened == 0) {
        return nullptr;
    }
    const auto found = keys_.find(KeySlot(opened, key));
    return found != keys_.end() ? &lines_[found->second] : nullptr;
}

bool ProfileSnapshot::Find(const char* section, const char* key, std::string* value) const {
    if (section == nullptr || key == nullptr) {
        return false;
    }
    const ProfileLine* line = Counting(section, key);
    if (line == nullptr || !line->hasValue) {
        return false;
    }
    *value = line->value;
    return true;
}

bool FindProfileValue(const char* path, const char* section, const char* key, std::string* value) {
    if (path == nullptr || section == nullptr || key == nullptr) {
        return false;
    }
    std::FILE* file = OpenRegularFile(path);
    if (file == nullptr) {
        return false;
    }
    ProfileTokenizer tokenizer(file);
    ProfileLine line;
    int32_t wanted = 0;  // the line of the first section of that name, once found
    bool found = false;
    while (tokenizer.Next(&line)) {
        if (line.opensSection) {
            if (wanted == 0 && SameName(line.section, section)) {
                wanted = line.number;
            }
            continue;
        }
        if (wanted == 0 || line.sectionLine != wanted || !SameName(line.key, key)) {
            continue;
        }
        found = line.hasValue;
        if (found) {
            *value = line.value;
        }
        break;
    }
    std::fclose(file);
    return found;
}

int32_t ParseProfileInt(const std::string& value) {
    size_t i = 0;
    // Blanks can stand first when they were inside the quotes: " 12" reads 12.
    while (i < value.size() && IsBlank(value[i])) {
        ++i;
    }
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        negative = value[i] == '-';
        ++i;
    }
    uint32_t number = 0;  // wraps like the system's reader on absurdly long numbers
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        number = number * 10u + static_cast<uint32_t>(value[i] - '0');
    }
    return static_cast<int32_t>(negative ? 0u - number : number);
}

int32_t ProfileIntOf(const std::string* value, int32_t fallback) {
    return value == nullptr || value->empty() ? fallback : ParseProfileInt(*value);
}

uint32_t ProfileTextOf(const std::string* found, const char* fallback, char* out, uint32_t size) {
    if (out == nullptr || size == 0) {
        return 0;
    }
    std::string value;
    if (found != nullptr) {
        value = *found;
    } else {
        // The fallback loses its trailing spaces but never its first character, so a fallback
        // of blanks reads as one blank, as with the system's reader.
        value = fallback != nullptr ? fallback : "";
        const size_t kept = value.find_last_not_of(' ') + 1;
        value.erase(kept > 1 ? kept : value.empty() ? 0 : 1);
    }
    const size_t length = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(out, value.data(), length);
    out[length] = '\0';
    return static_cast<uint32_t>(length);
}

int32_t ReadProfileInt(const char* section, const char* key, int32_t fallback, const char* path) {
    std::string value;
    const bool found = FindProfileValue(path, section, key, &value);
    return ProfileIntOf(found ? &value : nullptr, fallback);
}

uint32_t ReadProfileText(const char* section, const char* key, const char* fallback, char* out,
                         uint32_t size, const char* path) {
    if (out == nullptr || size == 0) {
        return 0;
    }
    std::string value;
    const bool found = FindProfileValue(path, section, key, &value);
    return ProfileTextOf(found ? &value : nullptr, fallback, out, size);
}

}  // namespace dotmq::platform
