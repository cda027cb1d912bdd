#pragma once
// What a headless export draws and where it writes it; the command line (app/) fills it in.

#include <string>

#include "render/frame_style.h"

namespace kurvolant {

enum class PictureFormat { Png, Svg };

// The file name that stands for the standard output.
inline constexpr std::string_view kStandardOutputName = "-";

struct ExportOptions {
    std::string file;  // kStandardOutputName: the standard output
    PictureFormat format = PictureFormat::Png;
    int a = FrameValues{}.a;  // the window's start values
    int b = FrameValues{}.b;
    int d = FrameValues{}.d;
    int ticks = 0;  // timer ticks after the first paint
    int width = 1006;
    int height = 497;
    double scale = 1.0;  // device pixels per logical pixel of the PNG
    bool draw_curve = FrameValues{}.draw_curve;
    bool draw_ellipse = FrameValues{}.draw_ellipse;
};

// Accepted ranges of the export's own settings, inclusive.
inline constexpr int kTicksLo = 0, kTicksHi = 10000;
inline constexpr int kSizeLo = 100, kSizeHi = 4096;
inline constexpr double kScaleLo = 1.0, kScaleHi = 4.0;

}  // namespace kurvolant
