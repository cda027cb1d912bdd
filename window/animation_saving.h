#pragma once
// One animation being saved from the window: the recording runs on a thread of its own while a
// German progress dialog counts its frames and offers "Abbrechen". The window's own run, state
// and trace are never touched, and its animation goes on meanwhile. A stop signal (see
// export/stop_signals.h) cancels the recording, which then notes that it was interrupted.

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

#include "export/animation_file.h"
#include "export/stop_signals.h"

namespace kurvolant {

class AnimationSaving : public QObject {
public:
    // Called on the recording thread after each frame it reports, before the next.
    using AfterFrame = std::function<void(int done, int total)>;
    // Starts recording settings into path at once and shows the dialog over window. after_frame,
    // when set, lets a test hold the recording; the program sets none.
    AnimationSaving(QWidget* window, const AnimationSettings& settings, AnimationFormat format,
                    const QString& path, AfterFrame after_frame = {});
    // Cancels a recording still running and waits for its thread: the file is then as before.
    ~AnimationSaving() override;

    // Called on the GUI thread once the recording has ended, with its result. The object may be
    // deleted from there.
    std::function<void(const QString& path, const AnimationFileResult&)> finished;

    QProgressDialog* Dialog() const { return dialog_; }

private:
    void Progress(int done, int total);
    void Ended(const AnimationFileResult& result);

    QPointer<QProgressDialog> dialog_;  // a child of the window, which may go first
    QString path_;
    std::atomic<bool> cancel_{false};
    StopGuard working_;  // a signal gives the recording a short while to end
    std::thread thread_;
};

// The sentence the window shows for a failed result (not for done or cancelled).
QString AnimationFailureText(const AnimationFileResult& result);

}  // namespace kurvolant
