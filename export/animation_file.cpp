#include "export/animation_file.h"

#include <unistd.h>

#include <cerrno>
#include <new>
#include <system_error>

#include "draw/paint_pass.h"

namespace kurvolant {

AnimationFileResult SaveAnimationFile(const AnimationSettings& settings, AnimationFormat format,
                                      const std::string& path, const AnimationProgress& progress) {
    using Status = AnimationFileResult::Status;
    const auto write_failed = [](const WriteError& error) {
        return AnimationFileResult{Status::kWriteFailed, error, error.Text()};
    };
    SafeWriter out(path);
    if (out.Error()) return write_failed(out.Error());
    // A device or FIFO is written directly; the containers are finished by seeking back.
    if (::lseek(out.Descriptor(), 0, SEEK_CUR) < 0) {
        return {Status::kNotSeekable, WriteError{FailureOf(errno), errno},
                "an animation needs a file it can seek in, not a pipe"};
    }
    try {
        if (RecordAnimation(settings, format, out.Descriptor(), progress) ==
            RecordOutcome::Cancelled) {
            out.Discard();
            return {Status::kCancelled, {}, {}};
        }
    } catch (const EncodeError& e) {
        out.Discard();
        if (e.ErrorNumber() != 0) {
            return write_failed(WriteError{FailureOf(e.ErrorNumber()), e.ErrorNumber()});
        }
        return {Status::kEncodeFailed, {}, e.what()};
    } catch (const FrameError&) {
        out.Discard();
        return {Status::kNoFrame, {}, "no image of the frame's size could be made"};
    } catch (const std::bad_alloc&) {
        // The frame slots, the encoder's buffers or its tables: what was made is freed by now.
        out.Discard();
        return {Status::kNoMemory, {}, "not enough memory"};
    } catch (const std::system_error& e) {
        // No thread for the encoder.
        out.Discard();
        return {Status::kEncodeFailed, {}, e.what()};
    }
    if (const WriteError error = out.Commit()) return write_failed(error);
    return {Status::kDone, {}, {}};
}

}  // namespace kurvolant
