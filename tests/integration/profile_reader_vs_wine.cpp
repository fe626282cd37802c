// Our profile reader against the system's profile functions (Wine's GetPrivateProfileIntA and
// GetPrivateProfileStringA), on a corpus of awkward settings files; and our reading of
// hexadecimal keys against the C runtime's "%x" on the same value texts. The native build reads the
// settings with our reader, the DLL with the system's, so the two must agree wherever a user's
// file could tell them apart; where our stated rule and the system differ, the rule wins and the
// difference is listed in kKnownDifferences with its reason.
//
//   profile_reader_vs_wine.exe     writes the corpus beside itself, prints every disagreement,
//                                  exits 0 when each one is a known difference.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "plugin/platform/profile_reader.h"
#include "plugin/shell/settings_path.h"

namespace {

using dotmq::platform::ReadProfileInt;
using dotmq::platform::ReadProfileText;

constexpr uint32_t kTextSize = 500;      // the layout texts' buffer
// At 700 characters it exceeds kTextSize (500) and the sizes 6 and 1, so a read of this value has
// to be cut. It must stay defined above kFiles, which copies it while the file's constants are
// initialised from top to bottom.
const std::string kLongValue(700, 'x');  // longer than any buffer the plug-in reads into

// One corpus file, written byte for byte by WriteCorpus. The text is a std::string and not a plain
// C string because the UTF-16 files hold zero bytes, which would end a C string early.
struct File {
    const char* name;
    std::string text;
};

// `text` as a UTF-16 file with its byte order mark, as Notepad saves "Unicode".
std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string file = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        // Units are split into bytes with no check that surrogates come in pairs, which is how the
        // lone 0xD83D reaches the file unchanged.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        // The braces matter: they build a string of these two characters, while parentheses would
        // mean a count and a fill character. 'L' (0x004C) becomes 00 4C in big-endian order and 4C
        // 00 in little-endian.
        file += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return file;
}

// A settings file with a letter of the code page, one beyond it and a lone surrogate.
const char16_t kLoneSurrogate[] = {u'L', u'o', u'n', u'e', u'=', 0xD83D, u'x', u'\n', 0};
// The emoji is the pair D83D DE00 in UTF-16, so the "Lone" line repeats its first half without the
// second. That half comes from an array because a string literal cannot name a surrogate by
// itself; the array's closing 0 tells the concatenation where to stop. The file also mixes CR LF
// with LF and ends without a line break.
const std::u16string kWideFile = std::u16string(
                                     u"[Panel]\r\ncolumns = 24\r\n"
                                     u"Name=Caf\u00e9 \U0001F600\r\n") +
                                 kLoneSurrogate + u"[Vis]\nSpectrumX=\"5\"";

// The corpus: one file per kind of awkwardness.
const File kFiles[] = {
    {"utf16le.ini", Utf16(kWideFile, false)},
    {"utf16be.ini", Utf16(kWideFile, true)},
    {"names.ini", "[Panel]\nColumns=20\nTICKDELAY=35\n[vis]\nspectrumx=3\n"},
    {"blanks.ini",
     "  [Panel]  \n  Columns   =   16   \n\tLines\t=\t2\t\nTickDelay =\n ClearOnQuit= 0 \n"},
    {"quotes.ini",
     "[Items]\ndouble=\"text\"\nsingle='text'\nunmatched=\"text\nmixed=\"text'\nlone=\"\n"
     "empty=\"\"\ninner=a \"b\" c\nspaced=\" text \"\ntwice=\"\"text\"\"\nnumber=\"42\"\n"
     "short='ab'\n"},
    {"numbers.ini",
     "[N]\nplain=12\ntrailing=12abc\nnegative=-7\nword=abc\nempty=\nplus=+5\nhex=0x10\n"
     "octal=017\nminusword=-x\nblankafter=8 9\nhuge=99999999999\nmin=-2147483648\n"
     "spacesign=- 5\n"},
    {"structure.ini",
     "Columns=99\n[Panel]\nkey=first\nkey=second\nequals=a=b=c\nnovalue\n;comment=1\n"
     "# hash=2\n[Other]\nkey=other\n[PANEL]\nkey=third\nlater=4\n[Panel\nbroken=5\n"
     "[ Spaced ]\nkey=6\n[a]b]\nkey=7\n"},
    {"long.ini", "[L]\nlong=" + kLongValue + "\n"},
    {"crlf.ini", "[Panel]\r\nColumns=24\r\nName=abc \r\n\r\n"},
    {"bom.ini", "\xEF\xBB\xBF[Panel]\nColumns=28\n"},
    {"odd.ini",
     "[Panel] trailing words\nmy key = 1\nCol=2\nColumns=3\nComment=16 ; note\n=9\n"
     "Quoted=\" 12\"\nTabbed=\t-4\t\nDosEnd=5\x1a\n"},
    {"empty.ini", ""},
    {"hex.ini",
     "[H]\nplain=3bc\nupper=3BC\nprefix=0x278\nupperprefix=0X1F\ndecimal=888\nword=zz\n"
     "empty=\nblanks=\"  \t2bc\"\nplus=+2bc\nminus=-1\nminushex=-0x10\nprefixonly=0x\n"
     "prefixword=0xzz\nsignonly=-\nsignblank=- 5\nsigns=+-5\nafter=3bcq\ntwo=12 34\n"
     "highbit=80000000\nall=ffffffff\nminusall=-ffffffff\nnine=100000000\n"
     "ninef=fffffffff\ncut=0000000123\nlong=-100000000\nzero=0\n"},
};

// The keys of hex.ini, each read as the LCD's "Port" key is.
const char* const kHexKeys[] = {
    "plain",     "upper", "prefix", "upperprefix", "decimal",    "word",       "empty",
    "blanks",    "plus",  "minus",  "minushex",    "prefixonly", "prefixword", "signonly",
    "signblank", "signs", "after",  "two",         "highbit",    "all",        "minusall",
    "nine",      "ninef", "cut",    "long",        "zero",       "absent",
};
// Equal to decimal 888, so hex.ini's "decimal=888" tells the bases apart: read as hexadecimal it
// gives 0x888, while a decimal reading would give this fallback.
constexpr int32_t kHexFallback = 0x378;

// Chooses which pair of functions ReadCase compares.
enum class Read { Int, Text };

// One read made through both readers. An Int case uses intFallback and ignores textFallback and
// size; a Text case does the reverse, so the unused members just hold fillers.
struct Case {
    // Also the lookup key into kKnownDifferences, so renaming a case listed there means renaming
    // its entry too.
    const char* name;
    const char* file;  // a name of kFiles, or of a file that is never written
    const char* section;
    const char* key;
    Read read;
    // Best kept different from the value in the file, as with 40 against "Columns=24", so that a
    // read that misses the key shows up in the report.
    int32_t intFallback;
    const char* textFallback;
    // Counts the terminator, so 10 leaves room for 9 characters. It must be at least 1 and no more
    // than the 1024 bytes of ReadCase's buffer, since nothing checks it there.
    uint32_t size;  // text buffer size
};

// A fallback that no number in the corpus equals. A result of 9999999 therefore means the fallback
// was used, which keeps it apart from a value that was found but reads as 0.
constexpr int32_t kNoInt = 9999999;

// Every read of the corpus.
const Case kCases[] = {
    {"section and key in other case", "names.ini", "PANEL", "columns", Read::Int, 40, "", 0},
    {"key in capitals", "names.ini", "Panel", "TickDelay", Read::Int, 20, "", 0},
    {"section in lower case", "names.ini", "Vis", "SpectrumX", Read::Int, -1, "", 0},
    {"missing key", "names.ini", "Panel", "Lines", Read::Int, 4, "", 0},
    {"missing section", "names.ini", "LCD", "Port", Read::Text, 0, "378", 10},
    {"missing file int", "absent.ini", "Panel", "Columns", Read::Int, 40, "", 0},
    {"missing file text", "absent.ini", "Panel", "Name", Read::Text, 0, "dflt", 10},
    {"blanks around key and value", "blanks.ini", "Panel", "Columns", Read::Int, 40, "", 0},
    {"tabs around key and value", "blanks.ini", "Panel", "Lines", Read::Int, 4, "", 0},
    {"empty value int", "blanks.ini", "Panel", "TickDelay", Read::Int, 20, "", 0},
    {"empty value text", "blanks.ini", "Panel", "TickDelay", Read::Text, 0, "dflt", 10},
    {"blank value text", "blanks.ini", "Panel", "ClearOnQuit", Read::Text, 0, "", 10},
    {"double quotes", "quotes.ini", "Items", "double", Read::Text, 0, "", kTextSize},
    {"single quotes", "quotes.ini", "Items", "single", Read::Text, 0, "", kTextSize},
    {"unmatched quote", "quotes.ini", "Items", "unmatched", Read::Text, 0, "", kTextSize},
    {"mixed quotes", "quotes.ini", "Items", "mixed", Read::Text, 0, "", kTextSize},
    {"lone quote", "quotes.ini", "Items", "lone", Read::Text, 0, "", kTextSize},
    {"empty quotes", "quotes.ini", "Items", "empty", Read::Text, 0, "dflt", kTextSize},
    {"quotes inside", "quotes.ini", "Items", "inner", Read::Text, 0, "", kTextSize},
    {"blanks inside quotes", "quotes.ini", "Items", "spaced", Read::Text, 0, "", kTextSize},
    {"two pairs of quotes", "quotes.ini", "Items", "twice", Read::Text, 0, "", kTextSize},
    {"quoted number", "quotes.ini", "Items", "number", Read::Int, kNoInt, "", 0},
    {"quoted text cut", "quotes.ini", "Items", "double", Read::Text, 0, "", 3},
    {"quoted text cut to fit", "quotes.ini", "Items", "short", Read::Text, 0, "", 3},
    {"plain number", "numbers.ini", "N", "plain", Read::Int, kNoInt, "", 0},
    {"number and letters", "numbers.ini", "N", "trailing", Read::Int, kNoInt, "", 0},
    {"negative number", "numbers.ini", "N", "negative", Read::Int, kNoInt, "", 0},
    {"word", "numbers.ini", "N", "word", Read::Int, kNoInt, "", 0},
    {"empty number", "numbers.ini", "N", "empty", Read::Int, kNoInt, "", 0},
    {"plus sign", "numbers.ini", "N", "plus", Read::Int, kNoInt, "", 0},
    {"hexadecimal prefix", "numbers.ini", "N", "hex", Read::Int, kNoInt, "", 0},
    {"leading zero", "numbers.ini", "N", "octal", Read::Int, kNoInt, "", 0},
    {"minus and a word", "numbers.ini", "N", "minusword", Read::Int, kNoInt, "", 0},
    {"two numbers", "numbers.ini", "N", "blankafter", Read::Int, kNoInt, "", 0},
    {"number past 32 bits", "numbers.ini", "N", "huge", Read::Int, kNoInt, "", 0},
    {"smallest 32-bit number", "numbers.ini", "N", "min", Read::Int, kNoInt, "", 0},
    {"blank after the sign", "numbers.ini", "N", "spacesign", Read::Int, kNoInt, "", 0},
    {"key before any section", "structure.ini", "Panel", "Columns", Read::Int, 40, "", 0},
    {"duplicate key", "structure.ini", "Panel", "key", Read::Text, 0, "", kTextSize},
    {"first equals sign splits", "structure.ini", "Panel", "equals", Read::Text, 0, "", kTextSize},
    {"key line without equals", "structure.ini", "Panel", "novalue", Read::Text, 0, "dflt",
     kTextSize},
    {"semicolon line", "structure.ini", "Panel", ";comment", Read::Int, kNoInt, "", 0},
    {"hash line", "structure.ini", "Panel", "# hash", Read::Int, kNoInt, "", 0},
    {"other section's key", "structure.ini", "Other", "key", Read::Text, 0, "", kTextSize},
    {"key of a duplicate section", "structure.ini", "Panel", "later", Read::Int, kNoInt, "", 0},
    {"key after a broken section line", "structure.ini", "Panel", "broken", Read::Int, kNoInt, "",
     0},
    {"section name with blanks", "structure.ini", "Spaced", "key", Read::Int, kNoInt, "", 0},
    {"section name with a bracket", "structure.ini", "a]b", "key", Read::Int, kNoInt, "", 0},
    {"section name cut at bracket", "structure.ini", "a", "key", Read::Int, kNoInt, "", 0},
    {"long value in the text buffer", "long.ini", "L", "long", Read::Text, 0, "", kTextSize},
    {"long value in a small buffer", "long.ini", "L", "long", Read::Text, 0, "", 6},
    {"buffer of one byte", "long.ini", "L", "long", Read::Text, 0, "", 1},
    {"long default cut", "long.ini", "L", "absent", Read::Text, 0, "abcdefghij", 6},
    {"default with blanks after", "long.ini", "L", "absent", Read::Text, 0, "ab  ", 10},
    {"default with a tab after", "long.ini", "L", "absent", Read::Text, 0, "ab\t", 10},
    {"default of blanks", "long.ini", "L", "absent", Read::Text, 0, "   ", 10},
    {"default with blanks before", "long.ini", "L", "absent", Read::Text, 0, "  ab", 10},
    {"line breaks CR LF", "crlf.ini", "Panel", "Columns", Read::Int, 40, "", 0},
    {"blank before CR LF", "crlf.ini", "Panel", "Name", Read::Text, 0, "", 10},
    {"UTF-8 byte order mark", "bom.ini", "Panel", "Columns", Read::Int, 40, "", 0},
    {"words after the section line", "odd.ini", "Panel", "Columns", Read::Int, 40, "", 0},
    {"blanks inside a key name", "odd.ini", "Panel", "my key", Read::Int, kNoInt, "", 0},
    {"a key that begins another", "odd.ini", "Panel", "Col", Read::Int, kNoInt, "", 0},
    {"text after a number", "odd.ini", "Panel", "Comment", Read::Int, kNoInt, "", 0},
    {"semicolon inside a value", "odd.ini", "Panel", "Comment", Read::Text, 0, "", kTextSize},
    {"blank inside quotes before a number", "odd.ini", "Panel", "Quoted", Read::Int, kNoInt, "", 0},
    {"tabs around a negative number", "odd.ini", "Panel", "Tabbed", Read::Int, kNoInt, "", 0},
    {"end-of-file mark after a value", "odd.ini", "Panel", "DosEnd", Read::Text, 0, "", kTextSize},
    {"empty file", "empty.ini", "Panel", "Columns", Read::Int, 40, "", 0},
    {"UTF-16 number", "utf16le.ini", "Panel", "Columns", Read::Int, 40, "", 0},
    {"UTF-16 text", "utf16le.ini", "Panel", "Name", Read::Text, 0, "", kTextSize},
    {"UTF-16 lone surrogate", "utf16le.ini", "Panel", "Lone", Read::Text, 0, "", kTextSize},
    {"UTF-16 quoted number", "utf16le.ini", "Vis", "SpectrumX", Read::Int, -1, "", 0},
    {"UTF-16 big-endian number", "utf16be.ini", "Panel", "Columns", Read::Int, 40, "", 0},
    {"UTF-16 big-endian text", "utf16be.ini", "Panel", "Name", Read::Text, 0, "", kTextSize},
    {"UTF-16 big-endian lone surrogate", "utf16be.ini", "Panel", "Lone", Read::Text, 0, "",
     kTextSize},
    {"UTF-16 big-endian quoted number", "utf16be.ini", "Vis", "SpectrumX", Read::Int, -1, "", 0},
};

// Where our reader keeps its own rule against the system's, and why.
struct KnownDifference {
    // Must match a Case name exactly, letter case included; an entry that matches no case has no
    // effect.
    const char* name;
    const char* reason;
};
// An entry excuses a disagreement but also demands one: main fails the run when a listed case
// reads the same on both sides. Remove the entry when the two readers come to agree.
const KnownDifference kKnownDifferences[] = {
    {"hexadecimal prefix",
     "integers are decimal: 0x10 reads 0 (the system reads C-style prefixes, giving 16)"},
    {"quoted text cut to fit",
     "the quotes go, then the text is cut to the buffer: 'ab' in 3 bytes reads ab (the system "
     "drops the last character when the unquoted text just fills the buffer)"},
};

// Gives the corpus folder with its closing backslash, so callers append a file name directly. A
// program at C:\t\reader.exe gives C:\t\profile-corpus\. The folder part matters to the system's
// functions, which look for a bare file name in the Windows directory.
std::string Folder() {
    char name[MAX_PATH] = "";
    const DWORD length = GetModuleFileNameA(nullptr, name, sizeof name);
    // A length equal to the buffer size means the path was cut, and 0 means the call failed. Both
    // leave the cut or missing path out, and the result is then the relative folder
    // profile-corpus\.
    std::string path(name, length < sizeof name ? length : 0);
    // When there is no backslash, find_last_of returns npos and adding 1 wraps to 0, so the prefix
    // is empty.
    return path.substr(0, path.find_last_of('\\') + 1) + "profile-corpus\\";
}

// Has to finish before any read. It rewrites each file on every run, so edits to kFiles take
// effect at once, and it stops at the first file that cannot be opened.
bool WriteCorpus(const std::string& folder) {
    // The result is ignored because the call also fails when the folder is left from an earlier
    // run. A folder that really cannot be made shows up at the first fopen.
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const File& file : kFiles) {
        // Binary mode keeps the bytes as listed. Text mode would turn each \n into \r\n, which
        // would spoil the LF-only cases and shift the bytes of the UTF-16 files.
        std::FILE* out = std::fopen((folder + file.name).c_str(), "wb");
        if (out == nullptr) {
            std::printf("FAIL: cannot write %s%s\n", folder.c_str(), file.name);
            return false;
        }
        // Written by size, not up to a zero byte, for the sake of the UTF-16 files. For empty.ini
        // this writes nothing, but the file still exists, which sets it apart from the missing
        // absent.ini.
        std::fwrite(file.text.data(), 1, file.text.size(), out);
        std::fclose(out);
    }
    return true;
}

// A text as the report shows it: its length, then the text in quotes with control characters
// escaped, cut after 40 characters.
std::string ShowText(uint32_t length, const char* text) {
    constexpr size_t kShown = 40;
    std::string shown;
    size_t count = 0;
    for (; text[count] != '\0' && count < kShown; ++count) {
        // Where char is signed, a byte such as 0xE9 would be negative, pass the test below 0x20
        // and be escaped as if it were a control character.
        const unsigned char code = static_cast<unsigned char>(text[count]);
        if (code < 0x20) {
            // An escape such as \x1a takes four characters and a terminator.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", code);
            shown += escaped;
        } else {
            shown += text[count];
        }
    }
    // The character where the loop stopped tells whether text was left out: exactly 40 characters
    // end on the terminator and get no dots.
    return std::to_string(length) + " \"" + shown + (text[count] != '\0' ? "...\"" : "\"");
}

// The reading of `c` through our reader (ours) or the system's functions.
std::string ReadCase(const Case& c, const std::string& path, bool ours) {
    if (c.read == Read::Int) {
        // The system's function returns an unsigned number; the cast brings -7 back from
        // 4294967289 so that both sides print alike.
        const int32_t value = ours ? ReadProfileInt(c.section, c.key, c.intFallback, path.c_str())
                                   : static_cast<int32_t>(GetPrivateProfileIntA(
                                         c.section, c.key, c.intFallback, path.c_str()));
        return std::to_string(value);
    }
    char text[1024];
    // Filling with a visible character leaves no stray zero bytes, so a terminator found below
    // must have been written by the reader under test.
    std::memset(text, '#', sizeof text);
    const uint32_t length =
        ours ? ReadProfileText(c.section, c.key, c.textFallback, text, c.size, path.c_str())
             : GetPrivateProfileStringA(c.section, c.key, c.textFallback, text, c.size,
                                        path.c_str());
    // Case sizes go up to 500, so this byte lies outside the part the reader was given and cannot
    // stand in for its terminator.
    text[sizeof text - 1] = '\0';
    // A terminator beyond the buffer would be a write past its end.
    if (std::memchr(text, '\0', c.size) == nullptr) {
        return "no terminator within the buffer";
    }
    return ShowText(length, text);
}

// Returns a pointer into the constant table, or null for a case that has to agree.
const KnownDifference* FindKnown(const char* name) {
    for (const KnownDifference& known : kKnownDifferences) {
        if (std::strcmp(known.name, name) == 0) {
            return &known;
        }
    }
    return nullptr;
}

}  // namespace

// The reading of a hexadecimal key as the plug-in has always done it: the value text cut to 9
// characters, then the C runtime's "%x".
int32_t SystemHex(const char* key, const std::string& path) {
    // The fallback is handed over as the text "378", so an absent key takes the same path through
    // the cut and the parse as a key that is present.
    char formatted[16];
    std::snprintf(formatted, sizeof formatted, "%x", static_cast<unsigned>(kHexFallback));
    // Ten bytes hold the 9 characters and a terminator. "0000000123" is cut to "000000012" and
    // reads 0x12, not 0x123; "-100000000" loses its last zero.
    char value[10];
    const DWORD length =
        GetPrivateProfileStringA("H", key, formatted, value, sizeof value, path.c_str());
    unsigned parsed = 0;
    // An empty value stops at the length test. "zz" converts nothing and sscanf returns 0, so it
    // falls through to the fallback too, while "3bcq" stops at the q and reads 0x3bc.
    if (length > 0 && std::sscanf(value, "%x", &parsed) == 1) {
        // The 32 bits are kept as they are: ffffffff becomes -1.
        return static_cast<int32_t>(parsed);
    }
    return kHexFallback;
}

// Returns true when something disagreed, the opposite sense to WriteCorpus. Hexadecimal keys have
// no list of known differences, so one mismatch fails the run, though the remaining keys are still
// compared and printed.
bool CompareHex(const std::string& folder) {
    bool failed = false;
    const std::string path = folder + "hex.ini";
    for (const char* key : kHexKeys) {
        const int32_t ours = dotmq::ReadHexSetting("H", key, kHexFallback, path.c_str());
        const int32_t system = SystemHex(key, path);
        if (ours == system) {
            std::printf("agree: hex %s: %x\n", key, static_cast<unsigned>(ours));
        } else {
            std::printf("FAIL: hex %s: ours %x, system %x\n", key, static_cast<unsigned>(ours),
                        static_cast<unsigned>(system));
            failed = true;
        }
    }
    return failed;
}

int main() {
    const std::string folder = Folder();
    if (!WriteCorpus(folder)) {
        return 1;
    }
    // Starts the overall verdict; the loop below can only turn it to true, so a hexadecimal
    // failure is never lost.
    bool failed = CompareHex(folder);
    for (const Case& c : kCases) {
        const std::string path = folder + c.file;
        const std::string ours = ReadCase(c, path, true);
        const std::string system = ReadCase(c, path, false);
        // Looked up before the comparison because a listed case matters in both outcomes: it
        // excuses a difference and turns agreement into a failure.
        const KnownDifference* known = FindKnown(c.name);
        if (ours == system) {
            std::printf("agree: %s: %s\n", c.name, ours.c_str());
            if (known != nullptr) {
                std::printf("FAIL: %s: listed as a known difference, but both read the same\n",
                            c.name);
                failed = true;
            }
        } else if (known != nullptr) {
            // The one kind of disagreement that leaves the verdict alone. Both readings are still
            // printed beside the reason, so a reader of the log can check that the reason fits
            // them.
            std::printf("known difference: %s: ours %s, system %s (%s)\n", c.name, ours.c_str(),
                        system.c_str(), known->reason);
        } else {
            std::printf("FAIL: %s: ours %s, system %s\n", c.name, ours.c_str(), system.c_str());
            failed = true;
        }
    }
    std::printf("%s\n", failed ? "FAILED" : "PASSED");
    return failed ? 1 : 0;
}
