#pragma once
// The command line of a headless export: `--export FILE` and the options that set the scene.
// Pure parsing; every error is one English line naming the option and what it accepts.

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace kurvolant {

enum class PictureFormat { Png, Svg };

// The file name that stands for the standard output.
inline constexpr std::string_view kStandardOutputName = "-";

struct ExportOptions {
    std::string file;  // kStandardOutputName: the standard output
    PictureFormat format = PictureFormat::Png;
    int a = 100;  // the window's start values
    int b = 70;
    int d = 50;
    int ticks = 0;  // timer ticks after the first paint
    int width = 1006;
    int height = 497;
    double scale = 1.0;  // device pixels per logical pixel of the PNG
    bool draw_curve = true;
    bool draw_ellipse = true;
};

// Accepted ranges, inclusive.
inline constexpr int kAxisLo = 25, kAxisHi = 160;
inline constexpr int kOffsetLo = 0, kOffsetHi = 160;
inline constexpr int kTicksLo = 0, kTicksHi = 10000;
inline constexpr int kSizeLo = 100, kSizeHi = 4096;
inline constexpr double kScaleLo = 1.0, kScaleHi = 4.0;

// One line of --help per option, in the order they are best read.
struct OptionHelp {
    std::string_view option;  // as typed, with its value's placeholder
    std::string_view meaning;
};
inline constexpr OptionHelp kExportHelp[] = {
    {"--export FILE", "write the frame as PNG or SVG (by FILE's extension) without a display"},
    {"--format F", "png or svg; needed when FILE is - (standard output) or has neither extension"},
    {"--a A", "semi-axis a, 25 to 160 (default 100)"},
    {"--b B", "semi-axis b, 25 to 160 (default 70)"},
    {"--d D", "offset d of the tracing point, 0 to 160 (default 50)"},
    {"--ticks N", "timer ticks after the first frame, 0 to 10000 (default 0)"},
    {"--size WxH", "drawing area in logical pixels, 100 to 4096 each (default 1006x497)"},
    {"--scale S", "device pixels per logical pixel of the PNG, 1 to 4 (default 1)"},
    {"--no-curve", "leave out the trace"},
    {"--no-ellipse", "leave out the ellipse, its spoke and markers"},
};

// Whether the command line (argv of main) asks for an export: an argument --export or
// --export=FILE.
bool WantsExport(int argc, const char* const* argv);

// The options, or the error line. args: the arguments after the program name. Options take their
// value as the next argument or after '='; a repeated option keeps its last value. --format must
// agree with a file name ending in .png or .svg; any other name, and -, needs it.
std::variant<ExportOptions, std::string> ParseExportOptions(std::span<const std::string_view> args);

}  // namespace kurvolant
