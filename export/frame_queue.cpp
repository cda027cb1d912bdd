#include "export/frame_queue.h"

#include <cstring>
#include <new>

namespace kurvolant {

namespace {

// Copies rect of from into to (same size and format).
void CopyRect(const QImage& from, QImage& to, const QRect& rect) {
    const int bytes_per_pixel = from.depth() / 8;
    const std::size_t row_bytes = static_cast<std::size_t>(rect.width()) * bytes_per_pixel;
    const std::size_t offset = static_cast<std::size_t>(rect.x()) * bytes_per_pixel;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        std::memcpy(to.scanLine(y) + offset, from.constScanLine(y) + offset, row_bytes);
    }
}

}  // namespace

FrameQueue::FrameQueue(int count) : slots_(count), stale_(count), changed_(count) {}

bool FrameQueue::Push(const QImage& frame, const QRect& changed) {
    const std::size_t slot = next_in_;
    {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [this] { return closed_ || queued_ < int(slots_.size()); });
        if (closed_) return false;
    }
    // The slot is free: the consumer does not look at it until it is queued below.
    for (QRect& stale : stale_) stale |= changed;
    QImage& image = slots_[slot];
    if (image.size() != frame.size() || image.format() != frame.format()) {
        image = QImage();  // the old buffer goes before the new one comes
        image = QImage(frame.size(), frame.format());
        // QImage's copy() would warn on stderr; the caller tells the user instead.
        if (image.isNull()) throw std::bad_alloc();
        stale_[slot] = frame.rect();
    }
    CopyRect(frame, image, stale_[slot] & frame.rect());
    stale_[slot] = QRect();
    changed_[slot] = changed;
    next_in_ = (slot + 1) % slots_.size();
    {
        std::lock_guard lock(mutex_);
        ++queued_;
    }
    frames_.notify_one();
    return true;
}

void FrameQueue::End() {
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    frames_.notify_one();
}

FrameQueue::Item FrameQueue::Take() {
    std::unique_lock lock(mutex_);
    // Frames taken but not released are still counted in queued_: wait for one beyond them.
    frames_.wait(lock, [this] { return closed_ || ended_ || queued_ > taken_; });
    if (closed_ || queued_ == taken_) return {};
    const std::size_t slot = next_out_;
    next_out_ = (slot + 1) % slots_.size();
    ++taken_;
    return {&slots_[slot], changed_[slot]};
}

void FrameQueue::Release() {
    {
        std::lock_guard lock(mutex_);
        --queued_;
        --taken_;
    }
    room_.notify_one();
}

void FrameQueue::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    room_.notify_all();
    frames_.notify_all();
}

}  // namespace kurvolant
