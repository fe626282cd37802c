// dotmq: see a layout play without a player or a panel, and check a settings file before
// wiring anything.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>

#include "plugin/shell/product.h"
#include "plugin/shell/settings_schema.h"
#include "tools/code_chart.h"
#include "tools/lint.h"
#include "tools/modules.h"
#include "tools/preview.h"

namespace {

// A time or a speed: a number, 0 or more.
const CLI::Validator kSeconds(
    [](std::string& text) {
        // For CLI11 an empty string means accepted and any other text is the error shown. The
        // comparison also turns away "nan", which reads as a number but is not 0 or more.
        double value = 0;
        return CLI::detail::lexical_cast(text, value) && value >= 0
                   ? std::string()
                   : "\"" + text + "\" is not a number of 0 or more";
    },
    "NUMBER>=0");

// The preview's pace: 0 (as fast as the machine can), or a factor of real time that a clock of
// microseconds can follow. Below a hundredth a tick would take minutes of real time; above a
// thousand the machine is the limit anyway, and 0 says so plainly.
constexpr double kSlowestSpeed = 0.01;
// Both bounds are also written out in the error text, the type name and the help of --speed, which
// have to change with them.
constexpr double kFastestSpeed = 1000;
const CLI::Validator kSpeed(
    [](std::string& text) {
        double value = -1;
        const bool read = CLI::detail::lexical_cast(text, value);
        // 0 is let through by itself because it lies below the slowest speed: 0, 0.01 and 1000
        // pass, 0.005 and 1001 do not.
        return read && (value == 0 || (value >= kSlowestSpeed && value <= kFastestSpeed))
                   ? std::string()
                   : "\"" + text + "\" is not a speed: 0, or 0.01 to 1000 times real time";
    },
    "0|0.01..1000");

}  // namespace

// Declares the options of the three subcommands, parses the command line once, then hands the
// values to the one subcommand that was named. The status that its Run function returns becomes
// the exit status of the process. The options are bound to local variables by reference, so these
// are declared before their options and live until the end of main.
int main(int argc, char** argv) {
    using namespace dotmq::tools;
    CLI::App app{std::string(dotmq::kProductBanner) +
                 ": the plug-in's own code on the command line. Preview what a settings file "
                 "shows while music plays, on the emulated LCD, VFD or serial LCD (or a real "
                 "serial panel) or the simulation window, "
                 "or check the file for what will not do what you meant."};
    app.set_version_flag("--version", dotmq::kProductBanner);
    // Exactly one subcommand has to be named. The end of main relies on this when it takes lint as
    // the case that is left.
    app.require_subcommand(1);

    // The values already in this object are the defaults. capture_default_str copies the current
    // value into the help text at the moment it is called, so a default has to be set before that.
    PreviewOptions preview;
    CLI::App* previewCommand = app.add_subcommand(
        "preview",
        "Play audio files through the plug-in and show the panel in the terminal "
        "(or its text, once a second, when the output is not a terminal)");
    previewCommand->add_option("--ini", preview.ini, "The settings file (vis_Dotmq.ini)");
    // The accepted names come from the same table that FindModule searches, so a name that passes
    // here is found later, and a new module needs no change here.
    previewCommand->add_option("--module", preview.module, "The display module")
        ->check(CLI::IsMember(dotmq::tools::ModuleNames()))
        ->capture_default_str();
    // No default is captured, as the value to use without this option comes from the settings
    // file. The bounds are those of the file's own WindowZoom key.
    previewCommand
        ->add_option("--zoom", preview.zoom,
                     "Pixels per dot of the pictures (default: the file's WindowZoom)")
        ->check(CLI::Range(dotmq::settings::kWindowZoom.least, dotmq::settings::kWindowZoom.most));
    previewCommand
        ->add_option("--seconds", preview.seconds,
                     "Playing time to preview (default: the whole playlist)")
        ->check(kSeconds);
    previewCommand
        ->add_option("--speed", preview.speed,
                     "Times real time (0.01 to 1000); 0 plays as fast as the machine can")
        ->check(kSpeed)
        ->capture_default_str();
    CLI::Option* png = previewCommand->add_option(
        "--png", preview.png,
        "Write a picture of the panel, pixel for pixel as the window shows it");
    // Without --png this option is an error. Each --at takes a single value: an option that holds
    // several would otherwise go on taking the words after it, and in "--at 5 song.wav" the audio
    // file would be read as a time.
    previewCommand
        ->add_option("--at", preview.at,
                     "Playing time (seconds) of a picture, the time in the file's name; several "
                     "give one picture each, and without --seconds the preview ends after the "
                     "last")
        ->needs(png)
        ->allow_extra_args(false)
        ->check(kSeconds);
    // Kept apart from the preview's options until it is known whether --port was given at all;
    // `portOption` is asked for that after the parse.
    std::string port;
    CLI::Option* portOption =
        previewCommand->add_option("--port", port,
                                   "With --module serial: drive the real serial panel on this "
                                   "device (/dev/ttyUSB0, or COM3 on Windows) instead of the "
                                   "emulated one, whatever port the file names");
    previewCommand
        ->add_option("--port-kind", preview.portKind,
                     "With --module lcd or vfd: the kind of the emulated parallel port (default "
                     "bidirectional); on a standard one the busy flag cannot be read, and the "
                     "LCD takes timed writes")
        ->check(CLI::IsMember(dotmq::tools::PortKindNames()));
    // One value for each flag, as with --at, so that the audio files after it are not taken for
    // times.
    previewCommand
        ->add_option("--stop-at", preview.stopAt,
                     "Playing time (seconds) at which the player's Stop is pressed, or Play when "
                     "it is stopped; several give a timetable")
        ->allow_extra_args(false)
        ->check(kSeconds);
    previewCommand
        ->add_option("--pause-at", preview.pauseAt,
                     "Playing time (seconds) at which the player's Pause is pressed (again: it "
                     "plays on); several give a timetable")
        ->allow_extra_args(false)
        ->check(kSeconds);
    previewCommand->add_flag("--text", preview.text,
                             "The panel's text once a second, even on a terminal");
    previewCommand->add_flag("--shuffle", preview.shuffle, "The player's shuffle switch on");
    previewCommand->add_flag("--repeat", preview.repeat, "The player's repeat switch on");
    previewCommand->add_option("AUDIO", preview.audio, "Audio files, played in order")->required();

    std::string lintFile;
    bool listKeys = false;
    CLI::App* lintCommand = app.add_subcommand(
        "lint",
        "Read a settings file as the plug-in does and report, one line each, what will "
        "not do what it says; exit status 0 when clean, 1 with findings");
    lintCommand->add_option("FILE", lintFile, "The settings file")->required();
    // The default for lint is set here, apart from the preview's, and before capture_default_str
    // reads it for the help.
    std::string lintModule = "lcd";
    lintCommand->add_option("--module", lintModule, "The display module the file is for")
        ->check(CLI::IsMember(dotmq::tools::ModuleNames()))
        ->capture_default_str();
    lintCommand->add_flag("--list-keys", listKeys,
                          "List every key the plug-in reads, as Section<TAB>Key");

    std::string chartPng;
    int32_t chartZoom = 2;
    CLI::App* chartCommand = app.add_subcommand(
        "chart",
        "Picture the panel's 256 character codes as a panel of the character set shows them: "
        "each row labelled with its first code, each column with the number to add");
    chartCommand->add_option("--png", chartPng, "The picture to write")->required();
    std::string chartSet = "A00";
    chartCommand
        ->add_option("--character-set", chartSet,
                     "The panel's character set, as [Panel] CharacterSet names it: A00, A02, Raw "
                     "(the A00 ROM) or Latin1 (a serial board that translates Latin-1 onto A00)")
        ->check([](const std::string& name) {
            // Only whether the name can be read counts here. The set itself is dropped and read
            // again from the same text when the chart is drawn.
            dotmq::CharacterSet set = dotmq::CharacterSet::A00;
            return dotmq::ParseCharacterSet(name.c_str(), &set) ? std::string()
                                                                : name + " is no character set";
        })
        ->capture_default_str();
    chartCommand->add_option("--zoom", chartZoom, "Pixels per dot")
        ->check(CLI::Range(dotmq::settings::kWindowZoom.least, dotmq::settings::kWindowZoom.most))
        ->capture_default_str();

    try {
        // parse reports its outcome by throwing. The requests for help and version derive from
        // ParseError too, so they are caught first; in the last handler they would be printed as
        // errors and end with the error status.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        // One line, and the status of every other unmet need.
        std::fprintf(stderr, "dotmq: %s\n", error.what());
        return kExitError;
    }
    if (previewCommand->parsed()) {
        // Puts the picture times in playing order, however they were typed: "--at 30 --at 10"
        // becomes 10, 30.
        std::sort(preview.at.begin(), preview.at.end());
        // Asks whether the option was given, not what its text is, so that without --port the
        // preview's own setting stays untouched.
        if (portOption->count() > 0) {
            preview.port = port;
        }
        return RunPreview(preview);
    }
    if (chartCommand->parsed()) {
        dotmq::CharacterSet set = dotmq::CharacterSet::A00;
        // The result needs no test: a name from the command line has passed the option's check.
        // The default does not go through that check, but it is the set that `set` starts with.
        dotmq::ParseCharacterSet(chartSet.c_str(), &set);
        return RunChart(chartPng, chartZoom, set);
    }
    // Neither preview nor chart was named, so this is lint. Its findings go to standard output,
    // while errors in the command line went to standard error above.
    return RunLint(lintFile, listKeys, lintModule, stdout);
}
