#include "export/export_run.h"

#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "export/animation_file.h"
#include "export/picture_file.h"
#include "export/safe_writer.h"
#include "export/shown_name.h"
#include "export/stop_signals.h"
#include "render/qt_frame.h"
#include "render/svg_document.h"
#include "session/session.h"

namespace kurvolant {

namespace {

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "kurvolant: %s\n", message.c_str());
    return code;
}

// A stop signal has cut the export short; the program's end says so.
int StoppedBySignal() {
    NoteInterrupted();
    return 128 + StopSignal();
}

QtMessageHandler g_qt_default_handler = nullptr;

// Without XDG_RUNTIME_DIR (root, ssh, cron) Qt notes at start-up that it makes up a runtime
// folder; the export uses none, and a successful export says nothing.
void QuietAboutRuntimeFolder(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: "))) return;
    g_qt_default_handler(type, context, message);
}

// The roll as an animation. On a terminal the frames done show on stderr, rewritten in place. A
// stop signal cancels it between two frames.
int RunAnimationExport(const ExportOptions& o) {
    AnimationSettings settings;
    settings.a = o.a;
    settings.b = o.b;
    settings.d = o.d;
    settings.draw_curve = o.draw_curve;
    settings.draw_ellipse = o.draw_ellipse;
    settings.width = o.width;
    settings.height = o.height;
    settings.scale = o.scale;
    if (o.ticks_given) settings.ticks = o.ticks;
    settings.fps = o.fps;
    settings.pace = o.speed;

    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    const AnimationProgress progress = [terminal, last = -1](int done, int total) mutable {
        if (StopSignal() != 0) return false;
        const int percent = total > 0 ? done * 100 / total : 100;
        if (terminal && (percent != last || done == total)) {
            std::fprintf(stderr, "\rkurvolant: frame %d of %d (%d%%)", done, total, percent);
            std::fflush(stderr);
            last = percent;
        }
        return true;
    };
    const AnimationFileResult result = SaveAnimationFile(settings, *o.animation, o.file, progress);
    if (terminal) std::fputc('\n', stderr);
    switch (result.status) {
        case AnimationFileResult::Status::kDone:
            return 0;
        case AnimationFileResult::Status::kCancelled:
            return StoppedBySignal();
        case AnimationFileResult::Status::kNoFrame:
            return Fail(1, "no image of " + std::to_string(o.width) + "x" +
                               std::to_string(o.height) + " pixels at scale " +
                               QString::number(o.scale).toStdString() + " could be made");
        case AnimationFileResult::Status::kNoMemory:
            return Fail(1, "not enough memory to record " + std::to_string(o.width) + "x" +
                               std::to_string(o.height) + " pixels at scale " +
                               QString::number(o.scale).toStdString());
        case AnimationFileResult::Status::kEncodeFailed:
            return Fail(1, "could not encode the animation: " + result.text);
        case AnimationFileResult::Status::kWriteFailed:
        case AnimationFileResult::Status::kNotSeekable:
            break;
    }
    return Fail(1, "cannot write " + ShownName(o.file) + ": " + result.text);
}

}  // namespace

ExportedFrame RenderExport(const ExportOptions& o) {
    Session session({o.a, o.b, o.d, o.draw_curve, o.draw_ellipse});
    session.Create(o.width);
    session.SetSize({o.width, o.height, o.scale});
    // As the window: its first paint while stopped, then each tick with the timer running, all
    // into one kept frame. A drawing needs the passes' trace, not their pixels.
    const bool pixels = o.format == PictureFormat::Png;
    QtFrameRenderer renderer;
    const auto pass = [&](bool first) {
        if (first) {
            session.Repaint();
        } else {
            session.Tick();
        }
        if (pixels) renderer.Paint(session.Shown());
    };
    int done = 0;
    for (; done < o.ticks && StopSignal() == 0; ++done) {
        pass(done == 0);
        if (done == 0) session.SetRunning(true, 0);
    }
    // The last pass is the frame: a pass never painted on its own.
    if (done == 0) {
        session.Repaint();
    } else {
        session.Tick();
    }
    ExportedFrame out;
    out.scene = BuildScene(session.Shown());
    if (pixels) {
        renderer.Paint(session.Shown());
        out.image = renderer.TakeFrame();
    }
    return out;
}

void PrepareHeadlessQt() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_qt_default_handler = qInstallMessageHandler(QuietAboutRuntimeFolder);
}

int RunExport(const ExportOptions& options, char* program) {
    WatchStopSignals();
    const StopGuard working;
    // Taken before Qt starts: a closed standard output must fail here, not hand its number to
    // whatever Qt opens first; and a picture's file is begun before anything is rendered, so
    // that a missing folder or a refused target fails at once. (An animation begins its file
    // before its first frame by itself.)
    const bool to_stdout = options.file == kStandardOutputName;
    std::optional<SafeWriter> out;
    if (to_stdout) {
        out.emplace(SafeWriter::StandardOutput());
        if (const WriteError& error = out->Error()) {
            return Fail(1, "cannot write the standard output: " + error.Text());
        }
    } else if (!options.animation) {
        out.emplace(options.file);
        if (const WriteError& error = out->Error()) {
            return Fail(1, "cannot write " + ShownName(options.file) + ": " + error.Text());
        }
    }

    // Qt's own options are not taken from this command line.
    PrepareHeadlessQt();
    int qt_argc = 1;
    char* qt_argv[] = {program, nullptr};
    QGuiApplication app(qt_argc, qt_argv);
    if (options.animation) return RunAnimationExport(options);

    QByteArray bytes;
    try {
        const ExportedFrame frame = RenderExport(options);
        if (StopSignal() != 0) return StoppedBySignal();
        bytes =
            options.format == PictureFormat::Svg ? WriteSvg(frame.scene) : EncodePng(frame.image);
    } catch (const FrameError&) {
        return Fail(1, "no image of " + std::to_string(options.width) + "x" +
                           std::to_string(options.height) + " pixels at scale " +
                           QString::number(options.scale).toStdString() + " could be made");
    }
    if (bytes.isEmpty()) return Fail(1, "could not encode the picture");
    if (StopSignal() != 0) return StoppedBySignal();
    out->Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // Up to here a stop signal keeps the old file; once it is whole, it is put in place.
    if (StopSignal() != 0) return StoppedBySignal();
    if (const WriteError error = out->Commit()) {
        return Fail(1, "cannot write " +
                           (to_stdout ? "the standard output" : ShownName(options.file)) + ": " +
                           error.Text());
    }
    return 0;
}

}  // namespace kurvolant
