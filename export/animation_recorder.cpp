#include "export/animation_recorder.h"

#include <QSize>
#include <algorithm>
#include <exception>
#include <string>
#include <thread>

#include "draw/frame_style.h"
#include "export/frame_queue.h"
#include "render/qt_frame.h"
#include "session/session.h"

namespace kurvolant {

namespace {

// Frames drawn ahead of the encoder: enough to ride out its uneven pace, few enough that memory
// does not grow with the roll. Large frames get fewer, down to one: each takes the encoder long
// enough for the next to be drawn meanwhile, and memory is what runs short at such sizes.
constexpr int kQueuedFrames = 3;
constexpr qsizetype kQueuedBytes = qsizetype{8} << 20;

int QueuedFrames(const QImage& frame) {
    return static_cast<int>(std::clamp<qsizetype>(
        kQueuedBytes / std::max<qsizetype>(frame.sizeInBytes(), 1), 1, kQueuedFrames));
}

}  // namespace

FramePlan PlanAnimation(const AnimationSettings& s) {
    // The pass reads the values clamped; the roll's length must see the same ones.
    const int a = std::clamp(s.a, kAxisMin, kParamMax), b = std::clamp(s.b, kAxisMin, kParamMax);
    FramePlan plan;
    plan.ticks = s.ticks ? std::max(*s.ticks, 0) : WholeRollTicks(a, b, std::max(s.width, 0));
    plan.pass_step = s.fps == 100 ? 1 : 2;
    return plan;
}

RecordOutcome RecordAnimation(const AnimationSettings& s, AnimationFormat format, int fd,
                              const AnimationProgress& progress) {
    return RecordAnimation(
        s, [&](QSize size) { return OpenEncoder(format, fd, size, s.fps, PaceStretch(s.pace)); },
        progress);
}

RecordOutcome RecordAnimation(const AnimationSettings& s, const EncoderFactory& open,
                              const AnimationProgress& progress) {
    const FramePlan plan = PlanAnimation(s);
    const int total = plan.Frames();
    if (progress && !progress(0, total)) return RecordOutcome::Cancelled;

    Session session({s.a, s.b, s.d, s.draw_curve, s.draw_ellipse});
    session.Create(s.trace_width > 0 ? s.trace_width : s.width);
    session.SetSize({s.width, s.height, s.scale});
    QtFrameRenderer renderer;

    // The first paint, as after a reset while stopped; the encoder learns the frame's size.
    session.Repaint();
    renderer.Paint(session.Shown());
    session.SetRunning(true, 0);
    const QImage& frame = renderer.Frame();
    std::unique_ptr<FrameEncoder> encoder = open(frame.size());

    // The encoder runs on a thread of its own while the next passes are drawn here. It also
    // asks about progress, between frames, so that after a cancel it writes nothing more.
    FrameQueue queue(QueuedFrames(frame));
    bool cancelled = false;
    std::exception_ptr failure;
    std::thread encoding([&] {
        try {
            for (int done = 0;;) {
                const FrameQueue::Item item = queue.Take();
                if (!item.frame) break;
                encoder->Add(*item.frame, item.changed);
                queue.Release();
                ++done;
                if (progress && !progress(done, total)) {
                    cancelled = true;
                    break;
                }
                if (done == total) {
                    encoder->Finish();
                    break;
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
        queue.Close();
    });
    // Whatever ends the drawing, the encoder's thread is stopped before anything is freed.
    struct Join {
        FrameQueue& queue;
        std::thread& thread;
        ~Join() {
            queue.Close();
            if (thread.joinable()) thread.join();
        }
    };

    {
        const Join join{queue, encoding};
        QRect changed = renderer.Damage();
        for (int pass = 0, queued = 0; queued < total; ++pass) {
            if (pass > 0) {
                session.Tick();
                renderer.Paint(session.Shown());
                changed |= renderer.Damage();
            }
            if (pass % plan.pass_step != 0) continue;
            if (!queue.Push(frame, changed)) break;  // the encoder stopped: cancel or failure
            changed = QRect();
            ++queued;
        }
        // The encoder takes what is queued, then ends.
        queue.End();
        encoding.join();
    }
    if (failure) std::rethrow_exception(failure);
    return cancelled ? RecordOutcome::Cancelled : RecordOutcome::Done;
}

}  // namespace kurvolant
