#include "window/animation_saving.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QMetaObject>
#include <QProgressBar>
#include <QProgressDialog>
#include <QWidget>

#include "export/stop_signals.h"
#include "i18n/language.h"
#include "window/save_error_text.h"

namespace kurvolant {

namespace {

// The recording runs at a lower priority (a higher nice value) than the window.
constexpr int kRecordingNice = 10;

// Numbers are written as the window's language writes them, whatever the session's: "1.234",
// "52 %" in German.
QString ProgressText(int done, int total) {
    const QLocale locale = LanguageLocale();
    return QCoreApplication::translate("AnimationSaving",
                                       "Animation wird gespeichert …\nBild %1 von %2")
        .arg(locale.toString(done), locale.toString(total));
}

// At least as wide as the title the window manager draws: "Animation speichern — Kurvolant", in
// a bold font a fifth larger than the dialog's (as common themes draw titles), beside the frame's
// icon and buttons. Narrower, the title is cut in its middle.
int TitleRoom(const QWidget& dialog) {
    QFont font = dialog.font();
    font.setBold(true);
    if (font.pixelSize() > 0) {
        font.setPixelSize(font.pixelSize() * 6 / 5);
    } else {
        font.setPointSizeF(font.pointSizeF() * 1.2);
    }
    QString title = dialog.windowTitle();
    const QString app = QGuiApplication::applicationDisplayName();
    if (!app.isEmpty() && !title.contains(app)) title += QStringLiteral(" — ") + app;
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 8 * metrics.height();
}

}  // namespace

AnimationSaving::AnimationSaving(QWidget* window, const AnimationSettings& settings,
                                 AnimationFormat format, const QString& path,
                                 AfterFrame after_frame)
    : QObject(window), dialog_(new QProgressDialog(window)), path_(path) {
    const int total = PlanAnimation(settings).Frames();
    dialog_->setObjectName(QStringLiteral("AnimationProgress"));
    dialog_->setWindowTitle(QCoreApplication::translate("AnimationSaving", "Animation speichern"));
    dialog_->setLocale(LanguageLocale());
    auto* bar = new QProgressBar(dialog_);
    bar->setLocale(LanguageLocale());
    // A space between number and percent sign as German writes it, one that never breaks; the
    // plain no-break space every font has rather than the narrow one many lack. English writes
    // none.
    bar->setFormat(QCoreApplication::translate("AnimationSaving", "%p\u00A0%"));
    dialog_->setBar(bar);
    dialog_->setLabelText(ProgressText(0, total));
    dialog_->setCancelButtonText(QCoreApplication::translate("AnimationSaving", "Abbrechen"));
    dialog_->setRange(0, total);
    dialog_->setMinimumWidth(TitleRoom(*dialog_));
    // Not modal: a modal progress dialog runs the event loop inside setValue(), where the end of
    // the recording could delete it. The window's menu offers no second recording meanwhile.
    dialog_->setWindowModality(Qt::NonModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    connect(dialog_, &QProgressDialog::canceled, this, [this] { cancel_ = true; });
    dialog_->setValue(0);
    dialog_->show();

    const std::string file = path.toStdString();
    thread_ = std::thread([this, settings, format, file, after_frame = std::move(after_frame)] {
        // Below the window's own thread, as are the threads started from here (the encoder's
        // and its library's): the window keeps its pace while the cores are busy recording.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kRecordingNice);
        const AnimationFileResult result =
            SaveAnimationFile(settings, format, file, [this, &after_frame](int done, int total) {
                // A stop signal cancels at once, without waiting for the window to close.
                if (cancel_ || StopSignal() != 0) return false;
                QMetaObject::invokeMethod(
                    this, [this, done, total] { Progress(done, total); }, Qt::QueuedConnection);
                if (after_frame) after_frame(done, total);
                return true;
            });
        if (result.status == AnimationFileResult::Status::kCancelled && StopSignal() != 0)
            NoteInterrupted();
        QMetaObject::invokeMethod(
            this, [this, result] { Ended(result); }, Qt::QueuedConnection);
    });
}

AnimationSaving::~AnimationSaving() {
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
    delete dialog_;
}

void AnimationSaving::Progress(int done, int total) {
    if (cancel_ || !dialog_) return;
    dialog_->setLabelText(ProgressText(done, total));
    dialog_->setValue(done);
}

void AnimationSaving::Ended(const AnimationFileResult& result) {
    thread_.join();
    if (dialog_) dialog_->hide();
    if (finished) finished(path_, result);
}

QString AnimationFailureText(const AnimationFileResult& result) {
    using Status = AnimationFileResult::Status;
    switch (result.status) {
        case Status::kWriteFailed:
            return SaveErrorText(result.write_error);
        case Status::kNotSeekable:
            return QCoreApplication::translate(
                "AnimationSaving",
                "Eine Animation lässt sich nur in eine Datei speichern, nicht in eine Pipe.");
        case Status::kNoFrame:
            return QCoreApplication::translate("AnimationSaving",
                                               "Das Bild ließ sich nicht erzeugen.");
        case Status::kNoMemory:
            return QCoreApplication::translate(
                "AnimationSaving",
                "Für eine Animation dieser Größe reicht der Arbeitsspeicher nicht.");
        case Status::kEncodeFailed:
            return QCoreApplication::translate("AnimationSaving",
                                               "Die Animation ließ sich nicht kodieren (%1).")
                .arg(QString::fromStdString(result.text));
        case Status::kDone:
        case Status::kCancelled:
            break;
    }
    return {};
}

}  // namespace kurvolant
