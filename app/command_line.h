#pragma once
// The program's command line: one table of options for the window and the export, parsed by
// QCommandLineParser before any application object exists, and the texts it prints.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "draw/frame_style.h"
#include "export/export_options.h"

namespace kurvolant {

// What the program does after parsing.
enum class Mode {
    kWindow,   // open the window with the values given
    kExport,   // write a picture without a display
    kHelp,     // print HelpText() to stdout, exit 0
    kVersion,  // print VersionText() to stdout, exit 0
    kError,    // print ErrorText(error) to stderr, exit 2
};

// Which part of the program an option sets; --help lists them in these groups.
enum class OptionGroup {
    kPicture,  // the frame's values, for the window and the export alike
    kExport,   // only together with --export
    kWindow,   // the window's own; not with --export
    kQt,       // Qt's own, handed to the window's application object; not with --export
    kProgram,  // help and version
};

// How an option's value is read; lo and hi bound kInteger, kSize (each side) and kNumber.
enum class ValueKind { kNone, kInteger, kSize, kNumber, kFile, kFormat, kText, kLanguage, kPace };

struct OptionSpec {
    std::string_view name;        // without dashes; written "--name", Qt's own "-name"
    std::string_view short_name;  // "-x" as well, or empty
    std::string_view value_name;  // empty for a switch
    std::string_view meaning;     // for --help, which wraps it
    OptionGroup group;
    ValueKind kind = ValueKind::kNone;
    double lo = 0;
    double hi = 0;
};

// Every option of the program, in the order --help lists them within their groups. The help
// wraps the meanings; for a picture's fields they start with the window's label. The command
// line speaks English; the German labels it quotes are the window's own words.
inline constexpr OptionSpec kOptions[] = {
    // untranslated: the window's German label, quoted
    {"a", "", "A", "Halbachse a, the first semi-axis", OptionGroup::kPicture, ValueKind::kInteger,
     kAxisMin, kParamMax},
    // untranslated: the window's German label, quoted
    {"b", "", "B", "Halbachse b, the second semi-axis", OptionGroup::kPicture, ValueKind::kInteger,
     kAxisMin, kParamMax},
    // untranslated: the window's German label, quoted
    {"d", "", "D", "Verschiebung d, the tracing point's distance from the centre",
     OptionGroup::kPicture, ValueKind::kInteger, kOffsetMin, kParamMax},
    // untranslated: the window's German label, quoted
    {"no-curve", "", "", "leave out the trace (\"Kurve zeichnen\" unchecked)",
     OptionGroup::kPicture},
    {"no-ellipse", "", "",
     // untranslated: the window's German label, quoted
     "leave out the ellipse, its spoke and markers (\"Ellipse zeichnen\" unchecked)",
     OptionGroup::kPicture},
    {"speed", "", "P",
     // untranslated: the window's German menu entry, quoted
     "the animation's pace, P times the normal one (\"Tempo\"): the window starts at it, an "
     "animation shows each frame 1/P times as long; not for a picture",
     OptionGroup::kPicture, ValueKind::kPace},
    {"export", "", "FILE",
     "write FILE without a display: by its extension (or --format) a picture (.png, .svg) of "
     "the frame after "
     "--ticks ticks, or the roll as an animation (.gif, .mp4, .webm); FILE - writes a picture "
     "to standard output",
     OptionGroup::kExport, ValueKind::kFile},
    {"format", "", "FORMAT", "a picture in this format, png or svg, whatever FILE's extension",
     OptionGroup::kExport, ValueKind::kFormat},
    {"ticks", "", "N",
     "the roll's timer ticks, 10 ms of the animation each: a picture shows the frame after N, "
     "an animation lasts N",
     OptionGroup::kExport, ValueKind::kInteger, kTicksLo, kTicksHi},
    {"fps", "", "F", "an animation's frames per second: 50, or 100 for an MP4 or WebM video",
     OptionGroup::kExport, ValueKind::kInteger, kFpsLo, kFpsHi},
    {"size", "", "WxH", "drawing area of every format in logical pixels", OptionGroup::kExport,
     ValueKind::kSize, kSizeLo, kSizeHi},
    {"scale", "", "S", "device pixels per logical pixel, of a PNG or an animation",
     OptionGroup::kExport, ValueKind::kNumber, kScaleLo, kScaleHi},
    {"lang", "", "LANG",
     "the window's language: de (German) or en (English); its error messages too, not those "
     "of the command line",
     OptionGroup::kWindow, ValueKind::kLanguage},
    {"platform", "", "NAME", "the display system: xcb, wayland, offscreen, ...", OptionGroup::kQt,
     ValueKind::kText},
    {"display", "", "DISPLAY", "the X display to open the window on", OptionGroup::kQt,
     ValueKind::kText},
    {"style", "", "STYLE", "the widget style, for example Fusion", OptionGroup::kQt,
     ValueKind::kText},
    {"help", "h", "", "print this help and exit", OptionGroup::kProgram},
    {"version", "v", "", "print the version and exit", OptionGroup::kProgram},
};

struct CommandLine {
    Mode mode = Mode::kWindow;
    std::string error;            // kError: one line naming the option and what it accepts
    FrameValues values;           // kWindow: the fields' and check boxes' start
    std::string language = "de";  // kWindow: the window's language, an id of i18n/language.h
    Pace pace = Pace::kFull;      // kWindow: the pace the window starts at (--speed)
    ExportOptions picture;        // kExport: the whole export, values included
    // kWindow: Qt's options as its application object takes them ("-platform", "xcb", ...).
    std::vector<std::string> qt_args;
};

// Parses the arguments after the program name. Options take their value as the next argument
// or after '='; one or two leading dashes are the same. An option with a value is taken once (a
// second value would be lost); a switch given twice means what it means once. An option must
// apply to what is made: the export's own only with --export (--scale not for an SVG, --fps only
// for an animation), Qt's only for the window. -h/--help anywhere wins, then -v/--version; then
// the first fault found is the error.
CommandLine ParseCommandLine(std::span<const std::string> args,
                             std::span<const OptionSpec> options = kOptions);

// The usage: synopsis, what the program does, and every option with its range and default.
std::string HelpText(std::span<const OptionSpec> options = kOptions);

// "kurvolant VERSION" and the copyright, one line each.
std::string VersionText();

// What an error prints: "kurvolant: ERROR" and a line pointing to --help.
std::string ErrorText(const std::string& error);

}  // namespace kurvolant
