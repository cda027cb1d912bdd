#pragma once
// What a headless export draws and where it writes it; the command line (app/) fills it in.

#include <optional>
#include <string>

#include "draw/frame_style.h"
#include "export/frame_encoder.h"
#include "session/pace.h"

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
    // An animation (by FILE's extension) instead of a picture: the whole roll, or ticks ticks
    // when ticks_given; fps frames per second (100 only for a video).
    std::optional<AnimationFormat> animation;
    bool ticks_given = false;
    int fps = 50;
    // An animation's pace: the frames of the normal pace, each shown 1/p times as long.
    Pace speed = Pace::kFull;
    int width = 1006;
    int height = 497;
    double scale = 1.0;  // device pixels per logical pixel of the PNG
    bool draw_curve = FrameValues{}.draw_curve;
    bool draw_ellipse = FrameValues{}.draw_ellipse;
};

// Accepted ranges of the export's own settings, inclusive.
inline constexpr int kTicksLo = 0, kTicksHi = 10000;
inline constexpr int kSizeLo = 100, kSizeHi = 4096;
inline constexpr double kScaleLo = 0.25, kScaleHi = 4.0;
inline constexpr int kFpsLo = 50, kFpsHi = 100;  // nothing between

}  // namespace kurvolant
