/*
 * Checks how export command lines turn into options or into an error text. Argument lists written
 * as literals go through Parse, which hands them to ParseExportOptions. The variant that comes
 * back holds either the filled options, whose fields are compared, or one message, which is
 * compared word for word. Another test walks kExportHelp and parses each entry, so help and parser
 * can't drift apart unnoticed. WantsExport is tested apart, on raw argv arrays, because it answers
 * only whether an export was asked for.
 */
#include "export/export_options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kurvolant {
namespace {

// Taking the vector by value lets a test pass a braced list. The vector lives until the call
// returns, and the views in it point at string literals that outlast it.
std::variant<ExportOptions, std::string> Parse(std::vector<std::string_view> args) {
    return ParseExportOptions(args);
}

TEST(ExportOptionsTest, DefaultsAreTheWindowsStart) {
    const auto parsed = Parse({"--export", "out.png"});
    // The message after << is evaluated only when the assertion fails, which is when the variant
    // holds the string, so std::get doesn't throw on a pass.
    ASSERT_TRUE(std::holds_alternative<ExportOptions>(parsed)) << std::get<std::string>(parsed);
    const auto& o = std::get<ExportOptions>(parsed);
    EXPECT_EQ(o.file, "out.png");
    EXPECT_EQ(o.format, PictureFormat::Png);
    // Comparing six fields as one tuple makes the order matter: a, b, d, ticks, width, height on
    // both sides.
    EXPECT_EQ(std::tie(o.a, o.b, o.d, o.ticks, o.width, o.height),
              std::tuple(100, 70, 50, 0, 1006, 497));
    EXPECT_EQ(o.scale, 1.0);
    EXPECT_TRUE(o.draw_curve);
    EXPECT_TRUE(o.draw_ellipse);
}

TEST(ExportOptionsTest, AcceptsEveryOptionAtItsLimits) {
    // Lower and upper limits are mixed: a at 25, b at 160, d at 0, ticks at 10000, and 4096x100
    // puts both ends of the size range in one value. The joined form --b=160 and the separate form
    // --a 25 stand side by side, and the upper-case .SVG must still select the format.
    const auto parsed =
        Parse({"--a", "25", "--b=160", "--d", "0", "--ticks", "10000", "--size", "4096x100",
               "--scale", "1.5", "--no-curve", "--no-ellipse", "--export=Bild.SVG"});
    ASSERT_TRUE(std::holds_alternative<ExportOptions>(parsed)) << std::get<std::string>(parsed);
    const auto& o = std::get<ExportOptions>(parsed);
    EXPECT_EQ(o.file, "Bild.SVG");
    EXPECT_EQ(o.format, PictureFormat::Svg);
    EXPECT_EQ(std::tie(o.a, o.b, o.d, o.ticks, o.width, o.height),
              std::tuple(25, 160, 0, 10000, 4096, 100));
    // 1.5 is exact in binary, as 1 and 4 are, so equality needs no tolerance.
    EXPECT_EQ(o.scale, 1.5);
    EXPECT_FALSE(o.draw_curve);
    EXPECT_FALSE(o.draw_ellipse);

    // The last of a repeated option counts.
    const auto again = Parse({"--export", "x.png", "--d", "7", "--d", "160", "--scale", "4"});
    ASSERT_TRUE(std::holds_alternative<ExportOptions>(again));
    // The 7 given first is in range too, so only the order decides that 160 stays.
    EXPECT_EQ(std::get<ExportOptions>(again).d, 160);
    EXPECT_EQ(std::get<ExportOptions>(again).scale, 4.0);
}

TEST(ExportOptionsTest, RejectsWithOneLineNamingTheOptionAndRange) {
    const std::string axis_a = "--a must be an integer from 25 to 160";
    const std::string offset = "--d must be an integer from 0 to 160";
    const std::string ticks = "--ticks must be an integer from 0 to 10000";
    const std::string size = "--size must be WIDTHxHEIGHT, each an integer from 100 to 4096";
    const std::string scale = "--scale must be a number from 1 to 4";
    const std::string file = "--export needs a file name ending in .png or .svg";
    // Most rows keep a valid --export x.png, so the one bad argument alone decides the message.
    // The twenty-digit value is too big for 64 bits and must give the range message, not a wrapped
    // number. For nan both value < 1 and value > 4 are false, so a range check built from those
    // two alone would accept it.
    const struct {
        std::vector<std::string_view> args;
        std::string error;
    } cases[] = {
        {{"--export", "x.png", "--a", "24"}, axis_a},
        {{"--export", "x.png", "--a", "161"}, axis_a},
        {{"--export", "x.png", "--a", "100.5"}, axis_a},
        {{"--export", "x.png", "--a", "1e2"}, axis_a},
        {{"--export", "x.png", "--a", " 100"}, axis_a},
        {{"--export", "x.png", "--a", "99999999999999999999"}, axis_a},
        {{"--export", "x.png", "--a="}, axis_a},
        {{"--export", "x.png", "--b", "abc"}, "--b must be an integer from 25 to 160"},
        {{"--export", "x.png", "--d", "-1"}, offset},
        {{"--export", "x.png", "--ticks", "10001"}, ticks},
        {{"--export", "x.png", "--ticks", "-3"}, ticks},
        {{"--export", "x.png", "--size", "1006"}, size},
        {{"--export", "x.png", "--size", "99x497"}, size},
        {{"--export", "x.png", "--size", "1006x4097"}, size},
        {{"--export", "x.png", "--size", "1006X497"}, size},
        {{"--export", "x.png", "--scale", "0.5"}, scale},
        {{"--export", "x.png", "--scale", "4.01"}, scale},
        {{"--export", "x.png", "--scale", "nan"}, scale},
        {{"--export", "x.png", "--scale", "-2"}, scale},
        {{"--export", "x.png", "--a"}, "--a needs a value"},
        {{"--export", "x.png", "--no-curve=yes"}, "--no-curve takes no value"},
        {{"--export", "x.png", "--colour", "red"}, "unknown option: --colour"},
        {{"--export", "x.png", "extra"}, "unknown option: extra"},
        {{"--export", "bild.jpg"}, file},
        {{"--export", "png"}, file},
        {{"--export"}, "--export needs a value"},
        {{"--a", "100"}, file},
        {{"--export", "/dev/null"}, file},
        {{"--export", "-"}, "--export - (standard output) needs --format png or --format svg"},
        {{"--export", "x.png", "--format", "jpg"}, "--format must be png or svg"},
        {{"--export", "x.png", "--format", "PNG"}, "--format must be png or svg"},
        {{"--format", "svg", "--export", "x.png"},
         "--format svg does not match the file name x.png"},
    };
    for (const auto& c : cases) {
        std::string line;
        // Joins the arguments for the trace, such as "--export x.png --a 24 ", so a failure shows
        // which row it came from.
        for (auto a : c.args) line += std::string(a) + " ";
        SCOPED_TRACE(line);
        const auto parsed = Parse(c.args);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_EQ(std::get<std::string>(parsed), c.error);
    }
}

// Every option --help names is one the parser takes, with a value where the help shows one.
TEST(ExportOptionsTest, HelpNamesTheOptionsTheParserTakes) {
    for (const OptionHelp& h : kExportHelp) {
        // Cuts the help text at its first space. Without a space, find gives npos and substr keeps
        // the whole text, so takes_value below is false.
        const std::string_view option = h.option.substr(0, h.option.find(' '));
        const bool takes_value = option.size() < h.option.size();
        std::vector<std::string_view> args = {"--export", "x.png", option};
        const auto without_value = Parse(args);
        // A flag must parse as it stands, while an option with a value must fail when it comes
        // last with nothing after it. That holds for --export too, although a file was already
        // given.
        EXPECT_EQ(std::holds_alternative<std::string>(without_value), takes_value) << option;
        if (!takes_value) continue;
        // The fallback 100 lies in the ranges of --a, --b, --d and --ticks alike. A new option
        // with a value that rejects 100 needs its own branch here.
        const std::string_view value = option == "--export"   ? "y.png"
                                       : option == "--size"   ? "1006x497"
                                       : option == "--scale"  ? "2"
                                       : option == "--format" ? "svg"
                                                              : "100";
        // The base file is x.svg here because --format svg has to match the name. For --export
        // itself, the later y.png takes its place.
        const auto with_value = Parse({"--export", "x.svg", option, value});
        EXPECT_TRUE(std::holds_alternative<ExportOptions>(with_value)) << option;
    }
}

// --format names the format where the file name cannot: the standard output, a device, a FIFO.
TEST(ExportOptionsTest, FormatOptionSetsTheFormatWhereTheNameCannot) {
    // The last row passes through png, which doesn't fit x.svg, before svg does. It is accepted,
    // so name and format must be compared after the whole line is read, not at each option.
    const struct {
        std::vector<std::string_view> args;
        std::string file;
        PictureFormat format;
    } cases[] = {
        {{"--export", "-", "--format", "svg"}, "-", PictureFormat::Svg},
        {{"--format=png", "--export=-"}, "-", PictureFormat::Png},
        {{"--export", "/dev/null", "--format", "svg"}, "/dev/null", PictureFormat::Svg},
        {{"--export", "Bild.SVG", "--format", "svg"}, "Bild.SVG", PictureFormat::Svg},
        {{"--export", "x.svg", "--format", "png", "--format", "svg"}, "x.svg", PictureFormat::Svg},
    };
    for (const auto& c : cases) {
        const auto parsed = Parse(c.args);
        ASSERT_TRUE(std::holds_alternative<ExportOptions>(parsed)) << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<ExportOptions>(parsed).file, c.file);
        EXPECT_EQ(std::get<ExportOptions>(parsed).format, c.format) << c.file;
    }
}

TEST(ExportOptionsTest, ExportIsRecognisedOnlyAsAWholeOption) {
    const struct {
        // No null pointer ends these arrays, unlike the argv of main, so WantsExport must stop at
        // the count it is given.
        std::vector<const char*> argv;
        bool wanted;
    } cases[] = {
        {{"kurvolant"}, false},
        {{"kurvolant", "--export", "x.png"}, true},
        {{"kurvolant", "--a", "30", "--export=x.svg"}, true},
        {{"kurvolant", "--exporter"}, false},
        {{"kurvolant", "--help"}, false},
        {{"--export"}, false},  // the program's own name
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WantsExport(static_cast<int>(c.argv.size()), c.argv.data()), c.wanted)
            << c.argv.back();
    }
}

}  // namespace
}  // namespace kurvolant
