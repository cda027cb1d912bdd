/*
 * Checks how the program's arguments become a CommandLine: a mode (window, export, help, version
 * or error) with the values, file, pace, language, Qt arguments or error text belonging to it.
 * Nearly all tests walk a table of argument lists, parse each one and compare the fields that its
 * mode fills. They look at the mode first, since the other fields have a meaning only under the
 * right one. The error and help texts are compared as literal wording, so a change to the option
 * table or a message has to be made here too. Nothing is opened, written or drawn.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "export/shown_name.h"

namespace kurvolant {
namespace {

// The list holds the arguments alone, without the program's name in front: the first element is
// already parsed as an option.
CommandLine Parse(const std::vector<std::string>& args) {
    return ParseCommandLine(args);
}

// Brackets keep empty words and blanks visible in a failure message: {"--a", " 100"} becomes
// "[--a] [ 100] ", and {""} becomes "[] ", where an empty list gives nothing.
std::string Joined(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& a : args) line += "[" + a + "] ";
    return line;
}

TEST(CommandLine, WindowTakesThePictureValuesAndQtsOwnOptions) {
    // The values stand in the order a, b, d, draw_curve, draw_ellipse. An empty {} means a
    // FrameValues as its own initialisers leave it, so the -platform case also ties the parser's
    // defaults to those of the struct.
    struct Case {
        std::vector<std::string> args;
        FrameValues values;
        std::vector<std::string> qt_args;
    };
    // The limits are included: 25 and 160 for a and b, 0 and 160 for d, and a leading plus sign is
    // allowed. One dash does for the program's own options as well, as in -d 0. In the last case
    // the parser picks --a 60 out from between Qt's options and splits "-platform=xcb" at the '=',
    // which leaves six words for Qt.
    const Case cases[] = {
        {{}, {100, 70, 50, true, true}, {}},
        {{"--a", "120", "--b=40", "-d", "0", "--no-curve", "--no-ellipse"},
         {120, 40, 0, false, false},
         {}},
        {{"--a", "+25", "--b", "160", "--d", "160"}, {25, 160, 160, true, true}, {}},
        // A switch given twice means what it means once.
        {{"--no-ellipse", "--a=31", "--no-ellipse"}, {31, 70, 50, true, false}, {}},
        // Qt's options, single-dash words with or without '=', in the form Qt takes them.
        {{"-platform", "offscreen"}, {}, {"-platform", "offscreen"}},
        {{"-platform=xcb", "--a", "60", "-display=:5", "-style", "Fusion"},
         {60, 70, 50, true, true},
         {"-platform", "xcb", "-display", ":5", "-style", "Fusion"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const CommandLine line = Parse(c.args);
        // ASSERT leaves the whole test at the first wrong mode, because the values of a line that
        // did not parse are not worth comparing; the parser's own message says why.
        ASSERT_EQ(line.mode, Mode::kWindow) << line.error;
        // Tuples of references compare field by field, so FrameValues needs no operator==. A field
        // added to it goes unchecked until it is named on both sides here.
        EXPECT_EQ(std::tie(line.values.a, line.values.b, line.values.d, line.values.draw_curve,
                           line.values.draw_ellipse),
                  std::tie(c.values.a, c.values.b, c.values.d, c.values.draw_curve,
                           c.values.draw_ellipse));
        // The order counts too: an option's value has to follow directly after its name.
        EXPECT_EQ(line.qt_args, c.qt_args);
    }
}

// German unless asked; the pseudo-language of the layout tests is taken too. None reaches Qt.
TEST(CommandLine, WindowTakesItsLanguage) {
    // "qps" is accepted although the error for a wrong language offers only de and en. The case
    // "-lang" has the single dash of Qt's options and must still be taken as the program's own.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "de"},
        {{"--lang", "en"}, "en"},
        {{"--lang=de", "--a", "30"}, "de"},
        {{"-lang", "qps"}, "qps"},
    };
    for (const auto& [args, language] : cases) {
        SCOPED_TRACE(Joined(args));
        const CommandLine line = Parse(args);
        ASSERT_EQ(line.mode, Mode::kWindow) << line.error;
        EXPECT_EQ(line.language, language);
        EXPECT_TRUE(line.qt_args.empty());
    }
}

// The pace by its three words: the window's start and an animation's; a picture has none.
TEST(CommandLine, SpeedForTheWindowAndAnimations) {
    // Without --speed the pace is kFull, for the window as for an animation. The values are words,
    // not numbers, so "0.5" maps straight to kHalf.
    const struct {
        std::vector<std::string> args;
        Mode mode;
        Pace pace;
    } cases[] = {
        {{}, Mode::kWindow, Pace::kFull},
        {{"--speed", "0.5"}, Mode::kWindow, Pace::kHalf},
        {{"--speed=0.25", "--a", "30"}, Mode::kWindow, Pace::kQuarter},
        {{"--export", "roll.gif", "--speed", "0.25"}, Mode::kExport, Pace::kQuarter},
        {{"--export", "roll.webm", "--speed", "1", "--fps", "100"}, Mode::kExport, Pace::kFull},
        {{"--export", "roll.mp4", "--speed", "0.5"}, Mode::kExport, Pace::kHalf},
        {{"--export", "roll.gif"}, Mode::kExport, Pace::kFull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const CommandLine line = Parse(c.args);
        ASSERT_EQ(line.mode, c.mode) << line.error;
        // The pace is kept in two places: the window reads it from the line itself, an export from
        // its picture settings. Only the one belonging to the mode is compared.
        EXPECT_EQ(c.mode == Mode::kWindow ? line.pace : line.picture.speed, c.pace);
    }
}

TEST(CommandLine, ExportTakesEverySettingAtItsLimits) {
    // With nothing but a file name, the picture gets the window's default values and a size of
    // 1006 by 497.
    const CommandLine defaults = Parse({"--export", "out.png"});
    ASSERT_EQ(defaults.mode, Mode::kExport) << defaults.error;
    const ExportOptions& d = defaults.picture;
    EXPECT_EQ(d.file, "out.png");
    EXPECT_EQ(d.format, PictureFormat::Png);
    // std::tie refers to the fields and std::tuple holds plain ints; the two compare position by
    // position, so both lists must keep the same order.
    EXPECT_EQ(std::tie(d.a, d.b, d.d, d.ticks, d.width, d.height),
              std::tuple(100, 70, 50, 0, 1006, 497));
    EXPECT_EQ(d.scale, 1.0);
    EXPECT_TRUE(d.draw_curve && d.draw_ellipse);

    // Lower and upper limits are mixed in one line: a at 25, b at 160, ticks at 10000, width at
    // 4096 and height at 100. --export comes last on purpose: whether --ticks or --size is allowed
    // can be decided only after the whole line has been read. The ending counts in capitals too,
    // while the name keeps its spelling.
    const CommandLine all =
        Parse({"--a", "25", "--b=160", "--d", "0", "--ticks", "10000", "--size", "4096x100",
               "--scale", "1.5", "--no-curve", "--no-ellipse", "--export=Bild.PNG"});
    ASSERT_EQ(all.mode, Mode::kExport) << all.error;
    const ExportOptions& o = all.picture;
    EXPECT_EQ(o.file, "Bild.PNG");
    EXPECT_EQ(o.format, PictureFormat::Png);
    EXPECT_EQ(std::tie(o.a, o.b, o.d, o.ticks, o.width, o.height),
              std::tuple(25, 160, 0, 10000, 4096, 100));
    EXPECT_EQ(o.scale, 1.5);
    EXPECT_FALSE(o.draw_curve || o.draw_ellipse);
    EXPECT_TRUE(all.qt_args.empty());  // the export opens no display

    // The scale at its limits and between them, as a device pixel ratio: multiples of 1/64.
    for (const auto& [text, scale] : {std::pair{"0.25", 0.25}, std::pair{"0.359375", 0.359375},
                                      std::pair{"0.5", 0.5}, std::pair{"4", 4.0}}) {
        const CommandLine line = Parse({"--export", "out.png", "--scale", text});
        ASSERT_EQ(line.mode, Mode::kExport) << line.error;
        // Exact comparison of doubles works here because these scales are exact in binary:
        // 0.359375 is 23/64, for example.
        EXPECT_EQ(line.picture.scale, scale) << text;
    }

    // An SVG takes every setting but the scale.
    const CommandLine svg = Parse({"--export", "Bild.SVG", "--size", "300x200", "--ticks", "7"});
    ASSERT_EQ(svg.mode, Mode::kExport) << svg.error;
    EXPECT_EQ(svg.picture.format, PictureFormat::Svg);
    EXPECT_EQ(std::tie(svg.picture.width, svg.picture.height, svg.picture.ticks),
              std::tuple(300, 200, 7));

    // --format wins over the name's extension, and makes "-" (standard output) possible.
    const struct {
        // Only the end of the name decides the format: "a.svg/bild.png" is a PNG in spite of its
        // folder. A name without an ending, such as "bild", is accepted once --format is given.
        std::vector<std::string> args;
        std::string file;
        PictureFormat format;
    } formats[] = {
        {{"--export", "-", "--format", "svg"}, "-", PictureFormat::Svg},
        {{"--format=PNG", "--export", "-"}, "-", PictureFormat::Png},
        {{"--export", "bild.png", "--format", "svg"}, "bild.png", PictureFormat::Svg},
        {{"--export", "bild", "--format", "png"}, "bild", PictureFormat::Png},
        {{"--export", "a.svg/bild.png"}, "a.svg/bild.png", PictureFormat::Png},
        // A file name is taken byte for byte, UTF-8 or not.
        {{"--export", "B\xC3\xA4r.png"}, "B\xC3\xA4r.png", PictureFormat::Png},
        {{"--export=\xFF\xFE.svg"}, "\xFF\xFE.svg", PictureFormat::Svg},
    };
    for (const auto& c : formats) {
        SCOPED_TRACE(Joined(c.args));
        const CommandLine line = Parse(c.args);
        ASSERT_EQ(line.mode, Mode::kExport) << line.error;
        EXPECT_EQ(line.picture.file, c.file);
        EXPECT_EQ(line.picture.format, c.format);
        // A still picture leaves the animation empty; that is how it is told from an animation, as
        // format holds picture formats only.
        EXPECT_FALSE(line.picture.animation);
    }
}

// An animation by the file's extension: the whole roll unless --ticks, 50 frames per second
// unless a video asks for 100.
TEST(CommandLine, AnimationsByTheirExtension) {
    // ticks is 0 both without --ticks and with "--ticks 0", so ticks_given has to tell them apart:
    // the first means the whole roll, the second a given value of 0.
    const struct {
        std::vector<std::string> args;
        AnimationFormat format;
        bool ticks_given;
        int ticks;
        int fps;
    } cases[] = {
        {{"--export", "roll.gif"}, AnimationFormat::Gif, false, 0, 50},
        {{"--export", "ROLL.GIF", "--fps", "50", "--ticks", "0"},
         AnimationFormat::Gif,
         true,
         0,
         50},
        {{"--export", "roll.mp4", "--fps=100", "--ticks", "400"},
         AnimationFormat::Mp4,
         true,
         400,
         100},
        {{"--export", "roll.webm", "--a", "40", "--scale", "2"},
         AnimationFormat::WebM,
         false,
         0,
         50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const CommandLine line = Parse(c.args);
        ASSERT_EQ(line.mode, Mode::kExport) << line.error;
        // Must hold before the next line dereferences the animation.
        ASSERT_TRUE(line.picture.animation);
        EXPECT_EQ(*line.picture.animation, c.format);
        EXPECT_EQ(line.picture.ticks_given, c.ticks_given);
        EXPECT_EQ(line.picture.ticks, c.ticks);
        EXPECT_EQ(line.picture.fps, c.fps);
    }
    // --format names a picture, whatever the extension.
    const CommandLine png = Parse({"--export", "roll.gif", "--format", "png"});
    ASSERT_EQ(png.mode, Mode::kExport) << png.error;
    // The name still ends in .gif, but the format given leaves the animation empty.
    EXPECT_FALSE(png.picture.animation);
}

// Help beats version, and both beat faults elsewhere on the line: "--a 999 --version" prints the
// version although 999 is out of range. The exception is a word that an option takes as its value.
TEST(CommandLine, HelpWinsWhereverItIsThenVersion) {
    const struct {
        std::vector<std::string> args;
        Mode mode;
    } cases[] = {
        {{"-h"}, Mode::kHelp},
        {{"--help"}, Mode::kHelp},
        {{"--export", "x.png", "--help"}, Mode::kHelp},
        {{"--bogus", "-h"}, Mode::kHelp},
        {{"--version", "--help"}, Mode::kHelp},
        {{"-v"}, Mode::kVersion},
        {{"--a", "999", "--version"}, Mode::kVersion},
        // Taken as --a's value, which it is not.
        {{"--a", "--help"}, Mode::kError},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.args).mode, c.mode) << Joined(c.args);
    }
}

TEST(CommandLine, EachFaultIsOneLineNamingTheOptionAndWhatItAccepts) {
    const std::string a = "--a must be an integer from 25 to 160";
    const std::string ticks = "--ticks must be an integer from 0 to 10000";
    const std::string size = "--size must be WIDTHxHEIGHT, each an integer from 100 to 4096";
    const std::string speed =
        "--speed is only taken for the window or an animation (.gif, .mp4, .webm), not for a "
        "picture";
    const std::string scale = "--scale must be a number from 0.25 to 4";
    // The case of --export without a value reuses this text from its 16th character on: substr(15)
    // cuts off "--export needs " and leaves "a file name ending in ...". A new beginning needs a
    // new number there.
    const std::string file =
        "--export needs a file name ending in .png, .svg, .gif, .mp4 or .webm, or --format png|svg";
    const struct {
        // A missing value and a bad one differ: "--a" as the last word needs a value, while "--a="
        // has an empty one and gets the range message. The word after an option is its value even
        // with a dash in front, so "--d -1" is out of range and not an unknown option. After "--"
        // everything is an argument. Short options cannot be joined, hence "-hv" is unknown.
        std::vector<std::string> args;
        // Messages name an option in its usual form, whatever was typed: "--platform=wayland" as
        // the second one is reported as -platform, and "-bogus=1" without its value. A number too
        // long for an integer gets the same range message as 161. A scale of 0.249999 is refused,
        // not rounded up to the limit.
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        // What the user typed is shown on one line, its control characters escaped.
        {{"--bo\ngus"}, "unknown option '--bo\\ngus'"},
        {{"--export", "x.png", "\x1b[2Jrm\n"}, "unexpected argument '\\x1b[2Jrm\\n'"},
        {{"-bogus=1"}, "unknown option '-bogus'"},
        {{"-hv"}, "unknown option '-hv'"},
        {{"-reverse"}, "unknown option '-reverse'"},
        {{"picture.png"}, "unexpected argument 'picture.png'"},
        {{"--", "--a"}, "unexpected argument '--a'"},
        {{""}, "unexpected argument ''"},
        {{"--a", "100", "--a"}, "--a needs a value: an integer from 25 to 160"},
        {{"-platform"}, "-platform needs a value: NAME"},
        {{"--no-curve=yes"}, "--no-curve takes no value"},
        {{"--a", "24"}, a},
        {{"--a", "161"}, a},
        {{"--a", "100.5"}, a},
        {{"--a", "1e2"}, a},
        {{"--a", " 100"}, a},
        {{"--a", "99999999999999999999"}, a},
        {{"--a="}, a},
        {{"--a", "--help"}, a},
        {{"--b", "abc"}, "--b must be an integer from 25 to 160"},
        {{"--d", "-1"}, "--d must be an integer from 0 to 160"},
        {{"--export", "x.png", "--ticks", "10001"}, ticks},
        {{"--export", "x.png", "--ticks", "-3"}, ticks},
        {{"--export", "x.png", "--size", "1006"}, size},
        {{"--export", "x.png", "--size", "99x497"}, size},
        {{"--export", "x.png", "--size", "1006x4097"}, size},
        {{"--export", "x.png", "--size", "1006X497"}, size},
        {{"--export", "x.png", "--scale", "0.24"}, scale},
        {{"--export", "x.png", "--scale", "0.249999"}, scale},
        {{"--export", "x.png", "--scale", "0"}, scale},
        {{"--export", "x.png", "--scale", "4.01"}, scale},
        {{"--export", "x.png", "--scale", "nan"}, scale},
        {{"--export", "x.png", "--scale", "-2"}, scale},
        {{"--export", "x.png", "--format", "jpg"}, "--format must be png or svg"},
        {{"--export", "bild.jpg"}, file},
        {{"--export", "png"}, file},
        {{"--export", "-"}, "--export - writes to standard output and needs --format png|svg"},
        {{"--export", ""}, "--export needs a file name, or -"},
        {{"--export"}, "--export needs a value: " + file.substr(15)},
        // The export's own settings mean nothing to the window.
        {{"--ticks", "5"}, "--ticks is only taken together with --export FILE"},
        {{"--a", "30", "--format", "svg"}, "--format is only taken together with --export FILE"},
        {{"--fps", "50"}, "--fps is only taken together with --export FILE"},
        // One value per option: a second one would be dropped.
        {{"--export", "x.png", "--export", "y.png"}, "--export is given more than once"},
        {{"--a", "30", "--a=31"}, "--a is given more than once"},
        {{"--export=x.png", "--scale", "2", "--scale", "2"}, "--scale is given more than once"},
        {{"-platform", "xcb", "--platform=wayland"}, "-platform is given more than once"},
        // Each option applies to what is made: Qt's only to the window, --scale not to an SVG.
        {{"--export", "x.png", "-platform", "xcb"},
         "-platform is only taken for the window, not with --export"},
        {{"-style", "Fusion", "--export", "x.gif"},
         "-style is only taken for the window, not with --export"},
        {{"--lang", "en", "--export", "x.png"},
         "--lang is only taken for the window, not with --export"},
        // Languages by their ids only; the error names those offered.
        {{"--lang", "fr"}, "--lang must be de or en"},
        {{"--lang", "EN"}, "--lang must be de or en"},
        {{"--lang="}, "--lang must be de or en"},
        {{"--lang", "de", "--lang", "en"}, "--lang is given more than once"},
        {{"--export", "x.svg", "--scale", "2"},
         "--scale is only taken for a PNG or an animation, not for an SVG"},
        {{"--export", "x.png", "--format", "svg", "--scale", "1"},
         "--scale is only taken for a PNG or an animation, not for an SVG"},
        {{"--export", "-", "--format", "svg", "--scale", "2"},
         "--scale is only taken for a PNG or an animation, not for an SVG"},
        // Frames per second: 50, or 100 for a video; nothing for a picture.
        {{"--export", "x.mp4", "--fps", "75"}, "--fps must be 50 or 100"},
        {{"--export", "x.mp4", "--fps", "25"}, "--fps must be 50 or 100"},
        {{"--export", "x.gif", "--fps", "100"},
         "--fps 100 needs a video (.mp4 or .webm); a GIF plays at 50"},
        {{"--export", "x.png", "--fps", "50"},
         "--fps is only taken for an animation (.gif, .mp4, .webm)"},
        {{"--export", "x.gif", "--format", "svg", "--fps", "50"},
         "--fps is only taken for an animation (.gif, .mp4, .webm)"},
        // The pace: its three words only, and no picture has one.
        {{"--speed", "2"}, "--speed must be 1, 0.5 or 0.25"},
        {{"--speed", ".5"}, "--speed must be 1, 0.5 or 0.25"},
        {{"--speed", "0.50"}, "--speed must be 1, 0.5 or 0.25"},
        {{"--speed="}, "--speed must be 1, 0.5 or 0.25"},
        {{"--export", "x.gif", "--speed", "0"}, "--speed must be 1, 0.5 or 0.25"},
        {{"--speed", "0.5", "--speed", "0.5"}, "--speed is given more than once"},
        {{"--export", "x.png", "--speed", "0.5"}, speed},
        {{"--export", "x.gif", "--format", "svg", "--speed", "1"}, speed},
        {{"--export", "-", "--format", "png", "--speed", "0.25"}, speed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const CommandLine line = Parse(c.args);
        // EXPECT, unlike ASSERT, goes on after a failure, so one run shows all the messages that
        // have changed.
        EXPECT_EQ(line.mode, Mode::kError);
        EXPECT_EQ(line.error, c.error);
    }
    // The parser's error is the bare sentence; ErrorText puts the program's name before it and the
    // hint to --help on a second line.
    EXPECT_EQ(ErrorText("--d must be an integer from 0 to 160"),
              "kurvolant: --d must be an integer from 0 to 160\n"
              "Try 'kurvolant --help' for more information.\n");
}

// The help is made from the table: every option the parser takes, with the ranges it checks.
TEST(CommandLine, HelpListsEveryOptionWithItsRangeAndDefault) {
    const std::string help = HelpText();
    EXPECT_TRUE(help.starts_with("Usage: kurvolant [OPTION]...\n")) << help;
    // Builds the start of the entry as the help prints it, in the form "-s, --name VALUE" with the
    // parts that the option has. An option added to the table is therefore checked without a
    // change here.
    for (const OptionSpec& o : kOptions) {
        const std::string dashes = o.group == OptionGroup::kQt ? "-" : "--";
        std::string head = dashes + std::string(o.name);
        if (!o.value_name.empty()) head += " " + std::string(o.value_name);
        if (!o.short_name.empty()) head = "-" + std::string(o.short_name) + ", " + head;
        // The newline and two blanks tie the match to the start of an entry, so a mention inside a
        // description does not count. The blank at the end stops a longer name from matching, and
        // requires the description to begin on the same line.
        EXPECT_NE(help.find("\n  " + head + " "), std::string::npos) << head << "\n" << help;
    }
    // Each field by the window's label; what a tick is; what --scale scales.
    for (const char* line :
         {"  --a A             Halbachse a, the first semi-axis, 25 to 160 (default 100)\n",
          "  --d D             Verschiebung d, the tracing point's distance from the\n"
          "                    centre, 0 to 160 (default 50)\n",
          " 10 ms of the animation each", "of a PNG or an animation,\n",
          "                    0.25 to 4 (default 1)\n",
          "(default 0; an animation: the whole roll)",
          "\nThe window (not with --export):\n"
          "  --lang LANG       the window's language: de (German) or en (English); its\n"}) {
        // These pieces include the column padding and the line breaks, so rewording or rewrapping
        // a description shows up here.
        EXPECT_NE(help.find(line), std::string::npos) << line;
    }
    // It fits a terminal of 80 columns.
    for (std::size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos;
         start = end + 1) {
        // The length is counted without the newline and in bytes, at most 79. A letter outside
        // ASCII counts as two or more, which makes the check stricter than the columns on screen,
        // never looser.
        EXPECT_LT(end - start, 80u) << help.substr(start, end - start);
    }
}

TEST(CommandLine, ShownNamesEscapeControlCharacters) {
    // Control characters become \n, \t, \r or \x with two lower-case hex digits. As a backslash
    // stays as it is, a shown name is for reading and cannot be turned back for certain. When
    // adding cases, mind that a hex escape in a C++ literal swallows all hex digits after it:
    // "\xA4r" ends before the r, but an a to f there would be taken in.
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"plain Bild.png", "plain Bild.png"},
        {"B\xC3\xA4r\\x.png", "B\xC3\xA4r\\x.png"},  // UTF-8 and a backslash unchanged
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"\x1b[31m\x7f\x01z", "\\x1b[31m\\x7f\\x01z"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownName(c.name), c.shown) << c.shown;
}

}  // namespace
}  // namespace kurvolant
