#pragma once
// Frames handed from the renderer's thread to the encoder's through a few slots, so that both
// run at once while memory stays bounded. Each slot keeps a whole frame and is brought up to
// date by copying only the pixels that changed since it last held one.

#include <QImage>
#include <QRect>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace kurvolant {

class FrameQueue {
public:
    explicit FrameQueue(int count);  // count >= 1 slots

    // Producer: copies frame (the changed rectangle, or whole the first time a slot is used)
    // into the next slot, waiting while all are taken. changed covers every pixel that differs
    // from the previous pushed frame. False, with nothing queued, once the queue is closed.
    // Throws std::bad_alloc, with nothing queued, when a slot's memory cannot be had.
    bool Push(const QImage& frame, const QRect& changed);
    // Producer: no more frames will come.
    void End();

    struct Item {
        const QImage* frame = nullptr;  // valid until Release(); null: the end
        QRect changed;                  // as pushed with it
    };
    // Consumer: the oldest frame not yet taken, waiting for one; a null frame after End() or
    // Close() once nothing is left.
    Item Take();
    // Consumer: the frame from the last Take() is done with; its slot may be filled again.
    void Release();

    // Either side: the other stops waiting; later pushes are refused, queued frames dropped.
    void Close();

private:
    std::vector<QImage> slots_;
    std::vector<QRect> stale_;  // per slot: where it may differ from the newest pushed frame
    std::vector<QRect> changed_;
    std::size_t next_in_ = 0, next_out_ = 0;
    int queued_ = 0;  // pushed and not yet released
    int taken_ = 0;   // taken and not yet released: 0 or 1
    bool ended_ = false, closed_ = false;
    std::mutex mutex_;
    std::condition_variable room_, frames_;
};

}  // namespace kurvolant
