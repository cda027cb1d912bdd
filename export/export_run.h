#pragma once
// `kurvolant --export FILE ...`: the frame after N ticks of an animated run from the start,
// rendered without a display and written as PNG or SVG; or the roll as GIF, MP4 or WebM.

#include <QImage>

#include "draw/scene.h"
#include "export/export_options.h"

namespace kurvolant {

// The last frame of the window's passes for these options: the first paint, then one pass per
// tick with the timer on. Its scene, and for a PNG its pixels (at the options' scale); a drawing
// runs the passes without pixels (the image stays null).
struct ExportedFrame {
    QImage image;
    Scene scene;
};
// Needs a QGuiApplication. Throws FrameError when the image cannot be had. A stop signal (see
// export/stop_signals.h) ends the passes early: the frame is then of no use.
ExportedFrame RenderExport(const ExportOptions& options);

// What a headless export sets before its QGuiApplication exists: the offscreen platform (no
// display is needed or used), and Qt's note about a runtime folder it makes up kept quiet.
void PrepareHeadlessQt();

// The whole command: renders on the offscreen platform and writes the file; program is argv[0].
// Returns the exit code: 0 done (nothing printed, but an animation's progress on a terminal),
// 1 the picture could not be made or written (one line on stderr), 128 + the signal when
// SIGINT, SIGTERM, SIGHUP or SIGQUIT cut it short: the old file kept, no temporary file left,
// nothing printed yet (NoteInterrupted(): the caller ends with EndBySignal()).
int RunExport(const ExportOptions& options, char* program);

}  // namespace kurvolant
