// dotmq-serial-panel: an emulated serial LCD module at the far end of a pseudo-terminal, for
// tests of programs that open a real serial port (the DLL under Wine through a COM port of the
// prefix, the preview with --port).
//
//   dotmq-serial-panel --link PATH --log FILE [--columns C] [--lines L] [--snapshot-ms MS]
//                      [--close-after-ms MS]
//
// The terminal's other end is linked at PATH (for instance PREFIX/dosdevices/com5). What the
// program writes there is read into the module; the screen log has the panel rig's form: the
// screen before each clear under "== cleared", under "== snapshot" when it changed (with the
// line "glyphs " and the 64 bytes of the custom characters in hex) at most every MS, and the
// last one under "== at exit". With --close-after-ms the terminal is closed that long after the
// first byte came, as a pulled-out adapter goes. SIGTERM or SIGINT ends the program. --help
// tells the options.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "emu/screen_log.h"
#include "emu/serial_lcd.h"

namespace {

volatile sig_atomic_t stopping = 0;

extern "C" void OnStop(int) {
    stopping = 1;
}

constexpr int kPollMs = 10;

class ScreenLog {
  public:
    explicit ScreenLog(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {}
    ~ScreenLog() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    bool Ok() const { return file_ != nullptr; }
    void Append(const char* heading, const std::vector<std::string>& lines) {
        dotmq::emu::AppendScreen(file_, heading, lines);
        std::fflush(file_);
    }

  private:
    std::FILE* file_;
};

std::vector<std::string> Snapshot(const dotmq::emu::MatrixOrbitalLcd& lcd) {
    std::vector<std::string> lines = lcd.Screen();
    lines.push_back(dotmq::emu::GlyphsLine([&lcd](int32_t index) { return lcd.Glyph(index); }));
    return lines;
}

// The status of a command line that asks for what the program cannot do.
constexpr int kUsageError = 2;

}  // namespace

int main(int argc, char** argv) {
    std::string link;
    std::string logPath;
    int columns = 20;
    int lines = 4;
    long snapshotMs = 0;
    long closeAfterMs = -1;
    CLI::App app{
        "An emulated serial LCD of the Matrix Orbital command set at the far end of a "
        "pseudo-terminal; prints the terminal's name and logs the screens the module shows."};
    app.add_option("--link", link,
                   "Where to link the terminal's other end (a COM port of a prefix)")
        ->required();
    app.add_option("--log", logPath, "The screen log to write")->required();
    app.add_option("--columns", columns, "The module's columns")
        ->check(CLI::Range(1, 40))
        ->capture_default_str();
    app.add_option("--lines", lines, "The module's lines")
        ->check(CLI::Range(1, 4))
        ->capture_default_str();
    app.add_option(
           "--snapshot-ms", snapshotMs,
           "Log the screen when it changed, at most this often (0: only at clears and exit)")
        ->capture_default_str();
    app.add_option("--close-after-ms", closeAfterMs,
                   "Close the terminal this long after the first byte came (-1: never)")
        ->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "dotmq-serial-panel: %s\n", error.what());
        return kUsageError;
    }
    ScreenLog log(logPath);
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (!log.Ok() || master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("dotmq-serial-panel");
        return 1;
    }
    const std::string slavePath = ptsname(master);
    // Our own hold on the terminal's other end keeps it raw (no line-end translation of the
    // bytes) and keeps reads from failing while no program has it open.
    int slave = open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    termios raw{};
    if (slave < 0 || tcgetattr(slave, &raw) != 0) {
        std::perror("dotmq-serial-panel");
        return 1;
    }
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    unlink(link.c_str());
    if (symlink(slavePath.c_str(), link.c_str()) != 0) {
        std::perror("dotmq-serial-panel: link");
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::printf("%s\n", slavePath.c_str());
    std::fflush(stdout);

    dotmq::emu::MatrixOrbitalLcd lcd(columns, lines);
    using Clock = std::chrono::steady_clock;
    Clock::time_point firstByte{};
    bool seenByte = false;
    Clock::time_point lastSnapshot = Clock::now();
    std::vector<std::string> lastSnapshotScreen = Snapshot(lcd);
    while (!stopping && master >= 0) {
        pollfd wait{master, POLLIN, 0};
        if (poll(&wait, 1, kPollMs) > 0 && (wait.revents & POLLIN) != 0) {
            uint8_t bytes[512];
            const ssize_t got = read(master, bytes, sizeof bytes);
            for (ssize_t at = 0; at < got; ++at) {
                const std::vector<std::string> before = lcd.Screen();
                const int32_t clears = lcd.Clears();
                lcd.Take(bytes[at]);
                if (lcd.Clears() != clears) {
                    log.Append("cleared", before);
                }
            }
            if (got > 0 && !seenByte) {
                seenByte = true;
                firstByte = Clock::now();
            }
        }
        const Clock::time_point now = Clock::now();
        if (snapshotMs > 0 && now - lastSnapshot >= std::chrono::milliseconds(snapshotMs)) {
            const std::vector<std::string> screen = Snapshot(lcd);
            if (screen != lastSnapshotScreen) {
                log.Append("snapshot", screen);
                lastSnapshotScreen = screen;
            }
            lastSnapshot = now;
        }
        if (closeAfterMs >= 0 && seenByte &&
            now - firstByte >= std::chrono::milliseconds(closeAfterMs)) {
            // Both ends go: a program writing to the terminal now gets an error, as from an
            // adapter that was pulled out.
            close(slave);
            close(master);
            master = -1;
            slave = -1;
            log.Append("closed", lcd.Screen());
        }
    }
    log.Append("at exit", lcd.Screen());
    if (master >= 0) {
        close(slave);
        close(master);
    }
    unlink(link.c_str());
    return 0;
}
