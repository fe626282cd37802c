#include "preview.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "audio/audio_source.h"
#include "core/audio_frame.h"
#include "core/player_model.h"
#include "core/playlist.h"
#include "native/in_process_player_link.h"
#include "native/stepped_time.h"
#include "panel_view.h"
#include "platform/posix/memory_windows.h"
#include "platform/service.h"
#include "png_writer.h"
#include "recording_settings.h"
#include "resources/font_a00.h"
#include "shell/plugin_entry.h"
#include "shell/settings.h"
#include "terminal_view.h"

namespace dotmq::tools {

namespace {

constexpr int32_t kWindowModule = 0;
constexpr int32_t kLcdModule = 1;
constexpr int32_t kVfdModule = 2;
struct ModuleName {
    const char* name;
    int32_t index;  // GetModule's index
};
constexpr ModuleName kModules[] = {
    {"window", kWindowModule},
    {"lcd", kLcdModule},
    {"vfd", kVfdModule},
};

constexpr int32_t kLcdMostColumns = 40;  // what the emulated HD44780 panels model
constexpr int32_t kLcdMostLines = 4;
constexpr int32_t kStatusLines = 2;
constexpr int32_t kMsPerSecond = 1000;
constexpr int64_t kBitsPerByte = 8;  // bits per ms are kbit/s
constexpr int32_t kHzPerKhz = 1000;  // players report the rate in whole kHz: 44100 reads 44
constexpr uint64_t kMicrosPerMs = 1000;
constexpr int32_t kRedrawMs = 20;  // at most 50 drawings a second
constexpr auto kRedrawInterval = std::chrono::milliseconds(kRedrawMs);

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) {
    interrupted = true;
}

std::string TimeText(int32_t ms) {
    const int32_t seconds = ms < 0 ? 0 : ms / kMsPerSecond;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

// The playlist title a player makes of a file without a tag: its name without the folder and
// the extension.
std::string TitleOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The track and the time beneath the panel, `width` characters at most.
std::vector<std::string> StatusLines(const host::PlayerModel& player, int32_t width) {
    const std::string& title =
        player.playlist.empty() ? std::string() : player.playlist[player.current].title;
    std::string first = "[" + std::to_string(player.current + 1) + "/" +
                        std::to_string(player.playlist.size()) + "] " + title;
    const int32_t position = player.status == host::PlayStatus::Stopped ? 0 : player.positionMs;
    const int32_t length = player.lengthSeconds * kMsPerSecond;
    std::string second = TimeText(position) + " / " + TimeText(length) + " ";
    const int32_t barWidth = width - static_cast<int32_t>(second.size()) - 2;
    if (barWidth > 0) {
        // A track plays on for a part of a second past its length in whole seconds.
        const int64_t shown = position < length ? position : length;
        const int32_t filled = length > 0 ? static_cast<int32_t>(shown * barWidth / length) : 0;
        second += "[" + std::string(static_cast<size_t>(filled), '#') +
                  std::string(static_cast<size_t>(barWidth - filled), '.') + "]";
    }
    if (static_cast<int32_t>(first.size()) > width) {
        first.resize(static_cast<size_t>(width));
    }
    return {first, second};
}

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// What a player tells of a file it plays: its length in whole seconds (rounded up, so the
// end is heard), its format, and the average bit rate of the file as it lies on disk (what
// players show for a compressed file; for PCM the rate times the sample size).
host::Track TrackOf(const std::string& path, const host::AudioSource& song) {
    host::Track track;
    const int64_t lengthMs = song.LengthMs();
    track.lengthSeconds = static_cast<int32_t>((lengthMs + kMsPerSecond - 1) / kMsPerSecond);
    track.sampleRateKhz = song.SampleRate() / kHzPerKhz;
    track.channels = song.Channels();
    struct stat status {};
    if (lengthMs > 0 && stat(path.c_str(), &status) == 0) {
        track.bitRateKbps =
            static_cast<int32_t>(static_cast<int64_t>(status.st_size) * kBitsPerByte / lengthMs);
    }
    track.file = path;
    track.title = TitleOf(path);
    return track;
}

int Fail(const std::string& line) {
    std::fprintf(stderr, "dotmq: %s\n", line.c_str());
    return kExitError;
}

}  // namespace

std::string PictureName(const std::string& file, double seconds) {
    const size_t dot = file.find_last_of('.');
    const size_t slash = file.find_last_of('/');
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = extension ? file.substr(0, dot) : file;
    return stem + "-" + SecondsText(seconds) + "s" + (extension ? file.substr(dot) : "");
}

int RunPreview(const PreviewOptions& options) {
    const ModuleName* module = nullptr;
    for (const ModuleName& candidate : kModules) {
        module = options.module == candidate.name ? &candidate : module;
    }
    if (module == nullptr) {
        return Fail("no module \"" + options.module + "\" (window, lcd or vfd)");
    }
    if (!options.ini.empty() && access(options.ini.c_str(), R_OK) != 0) {
        return Fail(options.ini + ": the settings file cannot be read (" + std::strerror(errno) +
                    ")");
    }
    if (options.audio.empty()) {
        return Fail("no audio file to play");
    }

    // Every file must decode before anything is shown.
    std::vector<std::unique_ptr<host::AudioSource>> songs;
    host::Playlist playlist;
    for (const std::string& path : options.audio) {
        auto song = std::make_unique<host::AudioSource>();
        std::string error;
        if (!song->Open(path, &error)) {
            return Fail(error);
        }
        playlist.Add(TrackOf(path, *song));
        songs.push_back(std::move(song));
    }

    RecordingSettings settings(options.ini);
    platform::ScopedService<platform::Settings> useSettings(settings);
    const PanelSettings panel = ReadPanelSettings(options.ini.c_str());
    const int32_t windowZoom = ReadWindowSettings(options.ini.c_str()).zoom;
    const int32_t zoom = options.zoom > 0 ? options.zoom : windowZoom;
    if (panel.columns < 1 || panel.lines < 1 ||
        (module->index == kLcdModule &&
         (panel.columns > kLcdMostColumns || panel.lines > kLcdMostLines))) {
        return Fail((options.ini.empty() ? std::string("the panel") : options.ini) + ": a " +
                    std::to_string(panel.columns) + " x " + std::to_string(panel.lines) +
                    " panel cannot be emulated (1 x 1 to 40 x 4)");
    }

    // Outlives the run when a thread that Quit had to let go still waits in it.
    auto timeOwner = std::make_unique<host::SteppedTime>(options.speed);
    host::SteppedTime& time = *timeOwner;
    const auto keepTimeForThreadsLetGo = [&] {
        if (time.AnyThreadInside()) {
            static_cast<void>(timeOwner.release());
        }
    };
    std::unique_ptr<PanelView> view;
    platform::PortIo* bus = nullptr;
    platform::MemoryWindows* windows = nullptr;
    if (module->index == kLcdModule) {
        auto lcd = std::make_unique<LcdView>(
            time.Virtual(), static_cast<uint16_t>(ReadLcdSettings(options.ini.c_str()).port),
            panel.columns, panel.lines);
        bus = &lcd->Bus();
        view = std::move(lcd);
    } else if (module->index == kVfdModule) {
        auto vfd = std::make_unique<VfdView>(
            time.Virtual(), static_cast<uint16_t>(ReadVfdSettings(options.ini.c_str()).port),
            panel.columns, panel.lines);
        bus = &vfd->Bus();
        view = std::move(vfd);
    } else {
        // Never destroyed: a UI thread that Quit had to let go may still wait on its queue.
        static auto* memory = new platform::MemoryWindows;
        memory->AddBitmapResource(resources::kFontResourceId, resources::kFontResource,
                                  resources::kFontResourceSize);
        windows = memory;
        view = std::make_unique<WindowView>(*windows, panel.columns, panel.lines, windowZoom);
    }

    // The terminal must hold the panel and its status before anything is drawn.
    const host::PanelPicture blank = view->Picture(1);
    int32_t terminalColumns = 0;
    int32_t terminalRows = 0;
    const bool live = !options.text && TerminalSize(&terminalColumns, &terminalRows);
    const int32_t needColumns = TerminalView::ColumnsFor(blank);
    const int32_t needRows = TerminalView::RowsFor(blank, kStatusLines);
    if (live && (terminalColumns < needColumns || terminalRows < needRows)) {
        return Fail("the terminal is " + std::to_string(terminalColumns) + " x " +
                    std::to_string(terminalRows) + "; this panel needs " +
                    std::to_string(needColumns) + " x " + std::to_string(needRows));
    }

    // The player plays from the start of the preview on, the start-up banner's time included,
    // its position following the virtual clock.
    host::PlayerModel player;
    host::InProcessPlayerLink link(player);
    playlist.SetClock([&time] { return time.NowMicros() / kMicrosPerMs; });
    const uint64_t startMicros = time.NowMicros();
    {
        auto hold = link.Locked();
        player.shuffle = options.shuffle;
        player.repeat = options.repeat;
        playlist.Play(player);
    }
    platform::ScopedService<platform::Clock> useClock(time);
    platform::ScopedService<platform::Threads> useThreads(time);
    platform::ScopedService<platform::PlayerLink> usePlayer(link);
    std::optional<platform::ScopedService<platform::PortIo>> useBus;
    std::optional<platform::ScopedService<platform::WindowSystem>> useWindows;
    if (bus != nullptr) {
        useBus.emplace(*bus);
    }
    if (windows != nullptr) {
        useWindows.emplace(*windows);
    }

    interrupted = false;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    struct sigaction previous {};
    sigaction(SIGINT, &action, &previous);

    std::unique_ptr<TerminalView> terminal;
    if (live) {
        terminal = std::make_unique<TerminalView>(stdout, TerminalHasColour());
    }

    // The start-up banner holds up Init for about two seconds: the terminal shows it meanwhile.
    if (terminal != nullptr) {
        time.WhileThePlayerSleeps(kRedrawMs, [&] {
            std::vector<std::string> statusLines;
            {
                auto hold = link.Locked();
                statusLines = StatusLines(player, needColumns);
            }
            terminal->Draw(view->Picture(1), statusLines);
        });
    }
    VisModule* record = GetModule(module->index);
    record->parentWindow = link.Window();
    record->moduleInstance = reinterpret_cast<platform::ModuleHandle>(&RunPreview);
    record->audioRate = songs[0]->SampleRate();
    record->audioChannels = songs[0]->Channels();
    if (record->Init(record) != 0) {
        keepTimeForThreadsLetGo();
        sigaction(SIGINT, &previous, nullptr);
        terminal.reset();
        return Fail("the plug-in's Init returned 1: the display run did not start");
    }

    const double endSeconds = options.seconds >= 0 ? options.seconds : HUGE_VAL;
    const int32_t stepMs = record->delayMs > 0 ? record->delayMs : 1;
    std::vector<double> pictures = options.at;
    size_t nextPicture = 0;
    int32_t nextTextSecond = 0;
    auto lastDraw = std::chrono::steady_clock::now() - kRedrawInterval;
    int status = kExitClean;
    host::AudioFrame frame{};
    host::AudioFrame ahead{};

    const auto takePicture = [&](const std::string& name) {
        std::string error;
        if (!WritePng(name, view->Picture(zoom), &error)) {
            std::fprintf(stderr, "dotmq: %s\n", error.c_str());
            status = kExitError;
        }
    };

    // The player's steps, every delayMs from the start, the first after Init has returned.
    const uint64_t stepMicros = static_cast<uint64_t>(stepMs) * kMicrosPerMs;
    uint64_t stepAt = startMicros + (time.NowMicros() - startMicros) / stepMicros * stepMicros;
    int32_t aheadSong = -1;
    int64_t aheadMs = 0;
    for (bool first = true;; first = false, stepAt += stepMicros) {
        // The frame the step will most likely hand over (the song plays on) is made while the
        // plug-in's worker ticks.
        time.RunUntil(stepAt, first, [&] {
            if (aheadSong >= 0) {
                songs[static_cast<size_t>(aheadSong)]->FrameAt(aheadMs + record->latencyMs,
                                                               record->spectrumChannels,
                                                               record->waveformChannels, &ahead);
            }
        });
        bool playing = false;
        bool stopped = false;
        int32_t current = 0;
        int32_t positionMs = 0;
        std::vector<std::string> statusLines;
        {
            auto hold = link.Locked();
            playlist.Follow(player);
            playing = player.status == host::PlayStatus::Playing;
            stopped = player.status == host::PlayStatus::Stopped;
            current = player.current;
            positionMs = player.positionMs;
            statusLines =
                StatusLines(player, terminal != nullptr ? needColumns : view->Columns() + 2);
        }
        const uint64_t now = time.NowMicros();
        const double played =
            static_cast<double>(now - startMicros) / (kMicrosPerMs * kMsPerSecond);
        while (!options.png.empty() && nextPicture < pictures.size() &&
               pictures[nextPicture] <= played) {
            takePicture(pictures.size() > 1 ? PictureName(options.png, pictures[nextPicture])
                                            : options.png);
            ++nextPicture;
        }
        if (terminal != nullptr) {
            const auto real = std::chrono::steady_clock::now();
            if (real - lastDraw >= kRedrawInterval) {
                terminal->Draw(view->Picture(1), statusLines);
                lastDraw = real;
            }
        } else if (played >= nextTextSecond) {
            std::string text = statusLines[1] + "  " + statusLines[0] + "\n";
            for (const std::string& line : view->Text()) {
                text += "|" + line + "|\n";
            }
            std::fputs(text.c_str(), stdout);
            std::fflush(stdout);
            nextTextSecond = static_cast<int32_t>(played) + 1;
        }

        // While it plays the plug-in gets the frame that is heard latencyMs from now; on stop
        // one frame of silence, and then none: the preview ends.
        if (playing && current == aheadSong && positionMs == aheadMs) {
            frame = ahead;
        } else if (playing) {
            songs[static_cast<size_t>(current)]->FrameAt(positionMs + record->latencyMs,
                                                         record->spectrumChannels,
                                                         record->waveformChannels, &frame);
        } else {
            frame = host::AudioFrame{};
        }
        if (playing || stopped) {
            std::memcpy(record->spectrumData, frame.spectrum, sizeof frame.spectrum);
            std::memcpy(record->waveformData, frame.waveform, sizeof frame.waveform);
            record->Render(record);
        }
        if (interrupted || played >= endSeconds || stopped) {
            break;
        }
        const int64_t lengthMs =
            static_cast<int64_t>(playlist.tracks()[static_cast<size_t>(current)].lengthSeconds) *
            kMsPerSecond;
        aheadSong = -1;
        if (playing && positionMs + stepMs < lengthMs) {
            aheadSong = current;
            // The position follows the clock in whole milliseconds, as Follow counts them.
            aheadMs = positionMs + static_cast<int64_t>((stepAt + stepMicros) / kMicrosPerMs) -
                      static_cast<int64_t>(now / kMicrosPerMs);
        }
    }

    if (!options.png.empty() && pictures.empty()) {
        takePicture(options.png);
    }
    record->Quit(record);
    keepTimeForThreadsLetGo();
    sigaction(SIGINT, &previous, nullptr);
    terminal.reset();
    return status;
}

}  // namespace dotmq::tools
