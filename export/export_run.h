#pragma once
// `kurvolant --export FILE ...`: the frame after N ticks of an animated run from the start,
// rendered without a display and written as PNG or SVG.

#include <QImage>

#include "export/export_options.h"
#include "render/scene.h"

namespace kurvolant {

// The last frame of the window's passes for these options: the first paint, then one pass per
// tick with the timer on. Its scene, and for a PNG its pixels (at the options' scale); a drawing
// runs the passes without pixels (the image stays null).
struct ExportedFrame {
    QImage image;
    Scene scene;
};
// Needs a QGuiApplication. Throws FrameError when the image cannot be had.
ExportedFrame RenderExport(const ExportOptions& options);

// The whole command: parses argv, renders on the offscreen platform, writes the file. Returns
// the exit code: 0 done, 1 the picture could not be made or written, 2 a bad command line; each
// failure prints one line to stderr.
int RunExport(int argc, char** argv);

}  // namespace kurvolant
