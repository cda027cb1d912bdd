#pragma once
// How the one scene, the designed drawing area, is scaled into the space a face gives it: the
// same rule for the page and for the desktop's full-screen view, so that a frame at the chosen
// scale is what `kurvolant --export --scale S` writes.

namespace kurvolant {

// The designed drawing area, logical pixels: the scene every frame shows.
inline constexpr int kSceneWidth = 1006;
inline constexpr int kSceneHeight = 497;

// Device scales are multiples of this, so that they are exact in binary and short in decimal.
inline constexpr double kSceneScaleStep = 1.0 / 64;
inline constexpr double kMinSceneScale = 0.25;
inline constexpr double kMaxSceneScale = 4.0;

// The device pixels per logical pixel of the scene (scene_width x scene_height logical pixels)
// in a space of space_width x space_height logical pixels at device pixel ratio ratio: the
// largest multiple of kSceneScaleStep at which the scene's device pixels fit the space's,
// clamped to [kMinSceneScale, kMaxSceneScale]. Non-finite or non-positive inputs give the least.
double FitSceneScale(double space_width, double space_height, double ratio, int scene_width,
                     int scene_height);

// ceil(logical * scale): the device pixels a logical extent takes at that scale, as the drawing
// pass sizes its frame.
int DeviceExtent(int logical, double scale);

}  // namespace kurvolant
