#pragma once
// An animation recorded into a file through the safe writer: when done, the whole file is on disk
// under its name; after a cancel or any failure the old file (or none) is left as it was.

#include <string>

#include "export/animation_recorder.h"
#include "export/safe_writer.h"

namespace kurvolant {

struct AnimationFileResult {
    enum class Status {
        kDone,
        kCancelled,
        kWriteFailed,   // the system refused a write (write_error says why)
        kNotSeekable,   // the target is a pipe or the like: the encoders must seek
        kNoFrame,       // a frame's image could not be had
        kNoMemory,      // the memory to record at this size could not be had
        kEncodeFailed,  // the encoder failed for a reason of its own
    };
    Status status = Status::kDone;
    WriteError write_error;
    std::string text;  // why it failed, English, one line; empty when done or cancelled
};

// Records settings into path in format; progress as for RecordAnimation. Runs on any thread.
AnimationFileResult SaveAnimationFile(const AnimationSettings& settings, AnimationFormat format,
                                      const std::string& path,
                                      const AnimationProgress& progress = {});

}  // namespace kurvolant
