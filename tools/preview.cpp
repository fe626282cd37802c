#include "tools/preview.h"

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "emu/paced_clock.h"
#include "emu/stepped_threads.h"
#include "host/audio/audio_source.h"
#include "host/core/audio_frame.h"
#include "host/core/panel_picture.h"
#include "host/core/player_model.h"
#include "host/core/playlist.h"
#include "host/core/png_file.h"
#include "host/native/in_process_player_link.h"
#include "plugin/display/window/window_host.h"
#include "plugin/platform/service.h"
#include "plugin/shell/plugin_entry.h"
#include "plugin/shell/settings.h"
#include "plugin/text/utf8.h"
#include "tools/console.h"
#include "tools/modules.h"
#include "tools/panel_view.h"
#include "tools/recording_settings.h"
#include "tools/settings_file.h"
#include "tools/terminal_view.h"

namespace dotmq::tools {

namespace {

constexpr int32_t kStatusLines = 2;
constexpr int32_t kMsPerSecond = 1000;
constexpr int64_t kBitsPerByte = 8;  // bits per ms are kbit/s
constexpr int32_t kHzPerKhz = 1000;  // players report the rate in whole kHz: 44100 reads 44
constexpr uint64_t kMicrosPerMs = 1000;
constexpr int32_t kRedrawMs = 20;  // at most 50 drawings a second
constexpr auto kRedrawInterval = std::chrono::milliseconds(kRedrawMs);

std::string TimeText(int32_t ms) {
    const int32_t seconds = ms < 0 ? 0 : ms / kMsPerSecond;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

// The playlist title a player makes of a file without a tag: its name without the folder and
// the extension.
std::string TitleOf(const std::string& path) {
    const size_t slash = path.find_last_of(kPathSeparators);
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
    // Cut to `width` characters, never inside one: a title may be in any script.
    if (width >= 0 && text::CharCount(first.c_str()) > static_cast<size_t>(width)) {
        std::string cut(first.size() + 1, '\0');
        cut.resize(
            text::CopyChars(first.c_str(), static_cast<size_t>(width), cut.data(), cut.size()));
        first = cut;
    }
    return {first, second};
}

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// What a player tells of a file it plays: its length in whole seconds (rounded up, so the
// end is heard; the track ends when its audio does), its format, and the average bit rate of the
// file as it lies on disk (what players show for a compressed file; for PCM the rate times the
// sample size).
host::Track TrackOf(const std::string& path, const host::AudioSource& song) {
    host::Track track;
    const int64_t lengthMs = song.LengthMs();
    track.lengthSeconds = static_cast<int32_t>((lengthMs + kMsPerSecond - 1) / kMsPerSecond);
    track.audioMs = lengthMs;
    track.sampleRateKhz = song.SampleRate() / kHzPerKhz;
    track.channels = song.Channels();
    int64_t bytes = 0;
    if (lengthMs > 0 && FileSize(path, &bytes)) {
        track.bitRateKbps = static_cast<int32_t>(bytes * kBitsPerByte / lengthMs);
    }
    // The player holds its entries as text, which the plug-in keeps in UTF-8.
    track.file = PathAsText(path);
    track.title = TitleOf(track.file);
    return track;
}

// The settings file as the plug-in reads it, but for [Serial] Port when --port names a device:
// the plug-in opens, and its ShowInit report names, the port the preview drives.
class PortGiven final : public platform::Settings {
  public:
    PortGiven(platform::Settings& file, std::optional<std::string> port)
        : file_(file), port_(std::move(port)) {}
    int32_t ReadInt(const char* section, const char* key, int32_t fallback,
                    const char* path) override {
        return file_.ReadInt(section, key, fallback, path);
    }
    uint32_t ReadText(const char* section, const char* key, const char* fallback, char* out,
                      uint32_t size, const char* path) override {
        const uint32_t length = file_.ReadText(section, key, fallback, out, size, path);
        if (!port_.has_value() || strcasecmp(section, settings::kSerialPort.section) != 0 ||
            strcasecmp(key, settings::kSerialPort.name) != 0 || size == 0) {
            return length;
        }
        std::snprintf(out, size, "%s", port_->c_str());
        return static_cast<uint32_t>(std::strlen(out));
    }

  private:
    platform::Settings& file_;
    std::optional<std::string> port_;
};

int Fail(const std::string& line) {
    std::fprintf(stderr, "dotmq: %s\n", line.c_str());
    return kExitError;
}

// One preview, in three parts: the set-up refuses what cannot be done before anything is shown;
// each step of the player then hands the plug-in its frame; the output shows and pictures the
// panel as the steps go.
class Preview {
  public:
    explicit Preview(const PreviewOptions& options)
        : options_(options),
          settings_(options.ini),
          portGiven_(settings_, options.port),
          useSettings_(portGiven_) {}
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;

    // Everything the options ask for, checked and made: the module's device, the songs
    // decoded, the terminal measured. Empty, or the one line that says why not.
    std::string SetUp();
    // The player plays and the plug-in's Init runs (the banner shown meanwhile). Empty, or why
    // the run did not start.
    std::string Start();
    // One step of the player: the position follows the clock, the panel is shown, the plug-in
    // renders the frame. False when the preview is over.
    bool Step();
    // Quits the plug-in and puts back what the run changed; the run's exit status, with the
    // one line that says why when it failed.
    int Finish();

  private:
    // The panel shown and pictured at `played` seconds of the preview.
    void Output(double played, const std::vector<std::string>& statusLines);
    // The virtual time since the preview started.
    double PlayedSeconds() const {
        return static_cast<double>(clock_->NowMicros() - startMicros_) /
               (kMicrosPerMs * kMsPerSecond);
    }
    void TakePicture(const std::string& name);
    // Refuses pictures larger than a window can be; empty when they fit.
    std::string CheckPictureSize() const;
    // Refuses pictures the run cannot reach and a run that would never end; empty when neither.
    std::string CheckTheEnd() const;
    std::vector<std::string> Status();
    // The panel and `statusLines` in the terminal, as dots or as text, whichever fits.
    void Draw(const std::vector<std::string>& statusLines);

    const PreviewOptions& options_;
    RecordingSettings settings_;
    PortGiven portGiven_;
    platform::ScopedService<platform::Settings> useSettings_;
    const ToolModule* module_ = nullptr;
    std::vector<std::unique_ptr<host::AudioSource>> songs_;
    host::Playlist playlist_;
    int32_t zoom_ = 1;  // of the pictures

    // Both outlive the run when a thread that Quit had to let go is still inside the threads.
    std::unique_ptr<emu::PacedClock> clock_;
    std::unique_ptr<emu::SteppedThreads> threads_;
    ModuleView device_;
    bool live_ = false;      // the panel drawn in the terminal
    bool liveText_ = false;  // as its text: the dots do not fit the terminal
    int32_t statusWidth_ = 0;

    host::PlayerModel player_;
    host::InProcessPlayerLink link_{player_};
    uint64_t startMicros_ = 0;
    std::optional<platform::ScopedService<platform::Clock>> useClock_;
    std::optional<platform::ScopedService<platform::Threads>> useThreads_;
    std::optional<platform::ScopedService<platform::PlayerLink>> usePlayer_;
    std::optional<platform::ScopedService<platform::PortIo>> useBus_;
    std::optional<platform::ScopedService<platform::WindowSystem>> useWindows_;
    std::optional<platform::ScopedService<platform::SerialPorts>> useSerial_;
    std::unique_ptr<TerminalView> terminal_;
    VisModule* record_ = nullptr;

    // The button presses of --stop-at and --pause-at, by time, and the next to come.
    struct Press {
        double at;
        bool stop;  // Stop, or Play when stopped; else Pause
    };
    std::vector<Press> presses_;
    size_t nextPress_ = 0;
    bool stoppedByButton_ = false;  // stopped at a press, not at the playlist's end
    bool silenceRendered_ = false;  // the one frame of silence after a stop has gone
    // Presses the buttons whose time has come; the link's lock is held.
    void PressButtons(double played);
    // The state the presses leave the player in, its playlist aside.
    host::PlayStatus StatusAfterPresses() const;

    // The steps: every delayMs from the start, the first after Init has returned.
    uint64_t stepMicros_ = 0;
    uint64_t stepAt_ = 0;
    double endSeconds_ = HUGE_VAL;
    // The frame the next step will most likely hand over (the song plays on), made while the
    // plug-in's worker ticks.
    host::AudioFrame ahead_{};
    int32_t aheadSong_ = -1;
    int64_t aheadMs_ = 0;

    std::vector<std::string> pictureNames_;  // one a time of options_.at, in its order
    size_t nextPicture_ = 0;
    std::string error_;  // what ended the run before its time
    int32_t nextTextSecond_ = 0;
    std::chrono::steady_clock::time_point lastDraw_ =
        std::chrono::steady_clock::now() - kRedrawInterval;
};

std::string Preview::SetUp() {
    module_ = FindModule(options_.module);
    if (module_ == nullptr) {
        return "no module \"" + options_.module + "\" (" + ModuleNameList() + ")";
    }
    std::string problem;
    if (!options_.ini.empty() && !CheckSettingsFile(options_.ini, &problem)) {
        return problem;
    }
    if (options_.audio.empty()) {
        return "no audio file to play";
    }

    // Every file must decode before anything is shown.
    for (const std::string& path : options_.audio) {
        auto song = std::make_unique<host::AudioSource>();
        std::string error;
        if (!song->Open(path, &error)) {
            return error;
        }
        playlist_.Add(TrackOf(path, *song));
        songs_.push_back(std::move(song));
    }

    clock_ = std::make_unique<emu::PacedClock>(options_.speed);
    // As fast as possible, the plug-in's worker and poller take their turns as fibres on the
    // player's thread: a hand-over is then a switch of stacks, where between threads it costs
    // more than most ticks. At a pace the clock's sleeps need the player's thread to itself.
    threads_ = std::make_unique<emu::SteppedThreads>(
        clock_->Virtual(), clock_.get(), platform::SystemService<platform::Threads>(),
        options_.speed <= 0 ? emu::Turns::OneThread : emu::Turns::OwnThreads);
    if (options_.port.has_value() && module_->module != Module::Serial) {
        return "--port drives a serial panel: it goes with --module serial";
    }
    ViewRequest request{clock_->Virtual(), options_.ini, options_.port};
    if (!options_.portKind.empty() && !PortKindNamed(options_.portKind, &request.portKind)) {
        return "--port-kind takes " + options_.portKind + " for no kind of port";
    }
    device_ = module_->view(request);
    if (device_.view == nullptr) {
        return device_.error;
    }
    if (!options_.portKind.empty() && device_.bus == nullptr) {
        return "--port-kind is the parallel port's: it goes with --module lcd or vfd";
    }
    // The pictures are the window's, pixel for pixel: at the zoom the window takes for the grid.
    zoom_ = options_.zoom > 0 ? options_.zoom
                              : FittingZoom(ReadWindowSettings(options_.ini.c_str()).zoom,
                                            device_.view->Columns(), device_.view->Lines());

    const std::string size = CheckPictureSize();
    if (!size.empty()) {
        return size;
    }
    for (const double at : options_.at) {
        pictureNames_.push_back(PictureName(options_.png, at));
    }
    for (const double at : options_.stopAt) {
        presses_.push_back({at, true});
    }
    for (const double at : options_.pauseAt) {
        presses_.push_back({at, false});
    }
    std::stable_sort(presses_.begin(), presses_.end(),
                     [](const Press& a, const Press& b) { return a.at < b.at; });
    const std::string end = CheckTheEnd();
    if (!end.empty()) {
        return end;
    }

    // The terminal must hold the panel and its status before anything is drawn: its dots, or
    // else its text.
    const host::PanelPicture blank = device_.view->Picture(1);
    int32_t terminalColumns = 0;
    int32_t terminalRows = 0;
    live_ = !options_.text && TerminalSize(&terminalColumns, &terminalRows);
    const int32_t dotColumns = TerminalView::ColumnsFor(blank);
    const int32_t dotRows = TerminalView::RowsFor(blank, kStatusLines);
    const int32_t textColumns = TerminalView::TextColumnsFor(device_.view->Columns());
    const int32_t textRows = TerminalView::TextRowsFor(device_.view->Lines(), kStatusLines);
    const bool dotsFit = terminalColumns >= dotColumns && terminalRows >= dotRows;
    const bool textFits = terminalColumns >= textColumns && terminalRows >= textRows;
    if (live_ && !dotsFit && !textFits) {
        return "the terminal is " + std::to_string(terminalColumns) + " x " +
               std::to_string(terminalRows) + "; this panel needs " + std::to_string(dotColumns) +
               " x " + std::to_string(dotRows) + ", or " + std::to_string(textColumns) + " x " +
               std::to_string(textRows) + " for its text (--text prints the text line by line)";
    }
    liveText_ = live_ && !dotsFit;
    statusWidth_ = live_ && dotsFit ? dotColumns : textColumns;
    return "";
}

std::string Preview::CheckPictureSize() const {
    const int32_t columns = device_.view->Columns();
    const int32_t lines = device_.view->Lines();
    const host::PictureSize picture = host::PanelPictureSize(columns, lines, zoom_);
    if (options_.png.empty() || picture.Fits()) {
        return "";
    }
    const int32_t mostZoom = FittingZoom(zoom_, columns, lines);
    return "zoom " + std::to_string(zoom_) + ": a picture of this " + std::to_string(columns) +
           " x " + std::to_string(lines) + " panel would be " + std::to_string(picture.width) +
           " x " + std::to_string(picture.height) + " pixels, more than " +
           std::to_string(host::kMostPictureSide) + " a side (--zoom " + std::to_string(mostZoom) +
           " at most)";
}

host::PlayStatus Preview::StatusAfterPresses() const {
    host::PlayStatus status = host::PlayStatus::Playing;
    for (const Press& press : presses_) {
        if (press.stop) {
            status = status == host::PlayStatus::Stopped ? host::PlayStatus::Playing
                                                         : host::PlayStatus::Stopped;
        } else if (status != host::PlayStatus::Stopped) {
            status = status == host::PlayStatus::Paused ? host::PlayStatus::Playing
                                                        : host::PlayStatus::Paused;
        }
    }
    return status;
}

void Preview::PressButtons(double played) {
    while (nextPress_ < presses_.size() && presses_[nextPress_].at <= played) {
        const Press& press = presses_[nextPress_++];
        uintptr_t button = host::kPauseCommand;
        if (press.stop) {
            stoppedByButton_ = player_.status != host::PlayStatus::Stopped;
            button = stoppedByButton_ ? host::kStopCommand : host::kPlayCommand;
        }
        intptr_t answer = 0;
        player_.Answer(host::kWmCommand, button, 0, &answer);
        playlist_.Follow(player_);
    }
}

std::string Preview::CheckTheEnd() const {
    int64_t playlistMs = 0;
    for (const host::Track& track : playlist_.tracks()) {
        playlistMs += track.audioMs;
    }
    // Over tracks that all have no audio the player stops at once, repeat or not.
    const bool forEver =
        playlistMs > 0 && (options_.repeat || (options_.shuffle && songs_.size() > 1));
    if (forEver && options_.seconds < 0 && options_.at.empty() &&
        (options_.text || !OutputIsTerminal())) {
        return std::string(options_.repeat ? "--repeat" : "--shuffle") +
               " plays the playlist for ever: give --seconds or --at, or watch it in a terminal";
    }
    const bool endless = options_.seconds < 0 && options_.at.empty();
    if (endless && StatusAfterPresses() == host::PlayStatus::Paused &&
        (options_.text || !OutputIsTerminal())) {
        return "--pause-at leaves the player paused for ever: give --seconds or --at, or "
               "--pause-at again to play on";
    }
    const double playlistSeconds = static_cast<double>(playlistMs) / kMsPerSecond;
    for (const double at : options_.at) {
        // A stop or a pause holds the playlist up: how long for is the run's to find out.
        if (!forEver && presses_.empty() && at > playlistSeconds) {
            return "--at " + SecondsText(at) + ": past the end of the playlist, at " +
                   SecondsText(playlistSeconds) + " s";
        }
        if (options_.seconds >= 0 && at > options_.seconds) {
            return "--at " + SecondsText(at) + ": past --seconds " + SecondsText(options_.seconds);
        }
    }
    return "";
}

void Preview::Draw(const std::vector<std::string>& statusLines) {
    if (liveText_) {
        terminal_->DrawText(device_.view->Text(), statusLines);
    } else {
        terminal_->Draw(device_.view->Picture(1), statusLines);
    }
}

std::vector<std::string> Preview::Status() {
    auto hold = link_.Locked();
    return StatusLines(player_, statusWidth_);
}

std::string Preview::Start() {
    // The player plays from the start of the preview on, the start-up banner's time included,
    // its position following the virtual clock.
    emu::PacedClock& time = *clock_;
    playlist_.SetClock([clock = clock_.get()] { return clock->NowMicros() / kMicrosPerMs; });
    startMicros_ = time.NowMicros();
    {
        auto hold = link_.Locked();
        player_.shuffle = options_.shuffle;
        player_.repeat = options_.repeat;
        // A player of today: titles and file names in wide characters, so a song in a folder
        // named in any script shows its tags as it would in the player.
        player_.version = host::kWideEntryTextVersion;
        playlist_.Play(player_);
    }
    useClock_.emplace(time);
    useThreads_.emplace(*threads_);
    usePlayer_.emplace(link_);
    if (device_.bus != nullptr) {
        useBus_.emplace(*device_.bus);
    }
    if (device_.windows != nullptr) {
        useWindows_.emplace(*device_.windows);
    }
    if (device_.serialPorts != nullptr) {
        useSerial_.emplace(*device_.serialPorts);
    }

    CatchInterrupt();

    // The start-up banner holds up Init for about two seconds: the terminal shows it meanwhile.
    if (live_) {
        terminal_ = std::make_unique<TerminalView>(stdout, TerminalHasColour());
        time.WhileThePlayerSleeps(kRedrawMs, [this] { Draw(Status()); });
    }
    record_ = ModuleRecord(module_->module);
    record_->parentWindow = link_.Window();
    record_->moduleInstance = reinterpret_cast<platform::ModuleHandle>(&RunPreview);
    record_->audioRate = songs_[0]->SampleRate();
    record_->audioChannels = songs_[0]->Channels();
    if (record_->Init(record_) != 0) {
        record_ = nullptr;
        return "the plug-in's Init returned 1: the display run did not start";
    }

    // Without --seconds the preview ends after its last picture, or with the playlist.
    endSeconds_ = options_.seconds >= 0  ? options_.seconds
                  : !options_.at.empty() ? options_.at.back()
                                         : HUGE_VAL;
    const int32_t stepMs = record_->delayMs > 0 ? record_->delayMs : 1;
    stepMicros_ = static_cast<uint64_t>(stepMs) * kMicrosPerMs;
    stepAt_ = startMicros_ + (time.NowMicros() - startMicros_) / stepMicros_ * stepMicros_;
    return "";
}

bool Preview::Step() {
    threads_->RunUntil(stepAt_, [&] {
        if (aheadSong_ >= 0) {
            songs_[static_cast<size_t>(aheadSong_)]->FrameAt(aheadMs_ + record_->latencyMs,
                                                             record_->spectrumChannels,
                                                             record_->waveformChannels, &ahead_);
        }
    });
    bool playing = false;
    bool stopped = false;
    int32_t current = 0;
    int32_t positionMs = 0;
    std::vector<std::string> statusLines;
    {
        auto hold = link_.Locked();
        playlist_.Follow(player_);
        PressButtons(PlayedSeconds());
        playing = player_.status == host::PlayStatus::Playing;
        stopped = player_.status == host::PlayStatus::Stopped;
        current = player_.current;
        positionMs = player_.positionMs;
        statusLines = StatusLines(player_, statusWidth_);
    }
    const uint64_t now = clock_->NowMicros();
    const double played = PlayedSeconds();
    Output(played, statusLines);

    // While it plays the plug-in gets the frame that is heard latencyMs from now; on stop one
    // frame of silence, and then none: the preview ends, unless a button stopped the player and
    // a later press or --seconds or --at keeps it going. While paused, no frame.
    host::AudioFrame frame{};
    if (playing && current == aheadSong_ && positionMs == aheadMs_) {
        frame = ahead_;
    } else if (playing) {
        songs_[static_cast<size_t>(current)]->FrameAt(positionMs + record_->latencyMs,
                                                      record_->spectrumChannels,
                                                      record_->waveformChannels, &frame);
    }
    if (playing || (stopped && !silenceRendered_)) {
        std::memcpy(record_->spectrumData, frame.spectrum, sizeof frame.spectrum);
        std::memcpy(record_->waveformData, frame.waveform, sizeof frame.waveform);
        record_->Render(record_);
    }
    silenceRendered_ = stopped;
    const bool goesOn =
        stoppedByButton_ && (nextPress_ < presses_.size() || endSeconds_ != HUGE_VAL);
    if (Interrupted() || played >= endSeconds_ || (stopped && !goesOn) || !error_.empty()) {
        return false;
    }
    const int64_t lengthMs = playlist_.tracks()[static_cast<size_t>(current)].audioMs;
    const int64_t stepMs = static_cast<int64_t>(stepMicros_ / kMicrosPerMs);
    aheadSong_ = -1;
    if (playing && positionMs + stepMs < lengthMs) {
        aheadSong_ = current;
        // The position follows the clock in whole milliseconds, as Follow counts them.
        aheadMs_ = positionMs + static_cast<int64_t>((stepAt_ + stepMicros_) / kMicrosPerMs) -
                   static_cast<int64_t>(now / kMicrosPerMs);
    }
    stepAt_ += stepMicros_;
    return true;
}

void Preview::TakePicture(const std::string& name) {
    std::string error;
    if (error_.empty() && !host::WritePng(name, device_.view->Picture(zoom_), &error)) {
        error_ = error;
    }
}

void Preview::Output(double played, const std::vector<std::string>& statusLines) {
    const std::vector<double>& pictures = options_.at;
    while (nextPicture_ < pictures.size() && pictures[nextPicture_] <= played) {
        TakePicture(pictureNames_[nextPicture_]);
        ++nextPicture_;
    }
    if (terminal_ != nullptr) {
        const auto real = std::chrono::steady_clock::now();
        if (real - lastDraw_ >= kRedrawInterval) {
            Draw(statusLines);
            lastDraw_ = real;
        }
    } else if (played >= nextTextSecond_) {
        std::string text = statusLines[1] + "  " + statusLines[0] + "\n";
        for (const std::string& line : device_.view->Text()) {
            text += "|" + line + "|\n";
        }
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
        nextTextSecond_ = static_cast<int32_t>(played) + 1;
    }
}

int Preview::Finish() {
    if (record_ != nullptr) {
        if (!options_.png.empty() && options_.at.empty()) {
            TakePicture(options_.png);
        }
        record_->Quit(record_);
        if (error_.empty() && nextPicture_ < pictureNames_.size()) {
            const double endedMs = std::round(PlayedSeconds() * kMsPerSecond);
            error_ = "the preview ended at " + SecondsText(endedMs / kMsPerSecond) +
                     " s before these pictures: ";
            for (size_t at = nextPicture_; at < pictureNames_.size(); ++at) {
                error_ += (at == nextPicture_ ? "" : ", ") + pictureNames_[at];
            }
        }
    }
    if (threads_ != nullptr && threads_->AnyThreadInside()) {
        static_cast<void>(threads_.release());
        static_cast<void>(clock_.release());
    }
    if (useClock_.has_value()) {
        ReleaseInterrupt();
    }
    terminal_.reset();
    return error_.empty() ? kExitClean : Fail(error_);
}

}  // namespace

std::string PictureName(const std::string& file, double seconds) {
    const size_t dot = file.find_last_of('.');
    const size_t slash = file.find_last_of(kPathSeparators);
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = extension ? file.substr(0, dot) : file;
    return stem + "-" + SecondsText(seconds) + "s" + (extension ? file.substr(dot) : "");
}

int RunPreview(const PreviewOptions& options) {
    Preview preview(options);
    std::string error = preview.SetUp();
    if (error.empty()) {
        error = preview.Start();
        while (error.empty() && preview.Step()) {
        }
    }
    const int status = preview.Finish();
    return error.empty() ? status : Fail(error);
}

}  // namespace dotmq::tools
