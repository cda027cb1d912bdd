#pragma once
// The drawing area's context menu: save the frame as PNG, the scene as SVG, copy the frame, save
// the roll as an animation (GIF, MP4, WebM), time in the user's hands (a step forward or back, a
// moment of the roll, the next or previous axis-end pose, the pace), full screen on and off, the
// about box and quitting. It
// opens on a right click into the area and on the Menu key or Shift+F10 in its window, except in a
// field, where those keys open the field's own menu; its entries' shortcuts work anywhere in the
// window, except that a field keeps Ctrl+C for its own text. The steps' keys (Right, Page Down;
// Left, Page Up) are the drawing area's only: elsewhere they move in a field or between controls.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "draw/scene.h"
#include "session/pace.h"
#include "window/animation_saving.h"

class QAction;
class QMenu;

namespace kurvolant {

class PaintBox;
class Session;

class FrameMenu : public QObject {
public:
    // area must already sit in its window; the menu lives as long as the area. What the frame
    // shows it reads from the session's record of the last pass; the session outlives the menu.
    FrameMenu(PaintBox* area, const Session& session);

    // Asks where to save: (caption, suggested path, name filter, suffix) -> chosen path, empty
    // when cancelled. The standard save dialog unless a test replaces it.
    using AskFileName = std::function<QString(const QString& caption, const QString& suggested,
                                              const QString& filter, const QString& suffix)>;
    AskFileName ask_file_name;
    // Handed to each animation being saved (see AnimationSaving): lets a test hold the recording.
    AnimationSaving::AfterFrame recording_after_frame;

    QMenu* Menu() const { return menu_; }
    QAction* SaveImageAction() const { return save_image_; }
    QAction* SaveSvgAction() const { return save_svg_; }
    QAction* CopyImageAction() const { return copy_image_; }
    QAction* SaveAnimationAction() const { return save_animation_; }
    // Time in the user's hands; the window binds them to the session. Enabled only where they
    // would do something (stopped; back only from a moment past 0), as UpdateTimeEntries says.
    QAction* StepAction() const { return step_; }
    QAction* BackAction() const { return back_; }
    QAction* GoToAction() const { return go_to_; }  // asks for the moment in a small dialog
    QAction* NextAxisEndAction() const { return next_axis_end_; }
    QAction* PreviousAxisEndAction() const { return previous_axis_end_; }
    // "Kurve beschreiben" (D on the drawing): the curve in words; "Ton" (T), checkable: the tone
    // that follows P's height. The window binds them to the session and keeps the check.
    QAction* DescribeAction() const { return describe_; }
    QAction* ToneAction() const { return tone_; }
    // "Tempo": the three paces, the current one checked.
    QMenu* PaceMenu() const { return pace_menu_; }
    QAction* PaceAction(Pace pace) const;
    // After an event: the time entries' enabled states and the pace's check, from the session.
    // The axis-end entries are worked out when the menu opens (they may look far ahead).
    void UpdateTimeEntries();
    // The animation being saved; null when none is.
    AnimationSaving* Saving() const { return saving_; }
    // Cancels the animation being saved, if any, and waits for it: the old file stays as it was
    // and no temporary one is left. No result is shown and saving_ended is not called.
    void CancelSaving();
    // Called once an animation save has ended by itself (done, failed or cancelled in its
    // dialog) and a failure has been shown.
    std::function<void()> saving_ended;
    // Checkable; toggled by its entry and by the full-screen key (F11). The window does the
    // toggling and keeps the check in step with its state.
    QAction* FullScreenAction() const { return full_screen_; }
    // "Sprache / Language": Deutsch and English, the current one checked; choosing one sets it.
    QMenu* LanguageMenu() const { return language_menu_; }
    QAction* AboutAction() const { return about_; }
    QAction* QuitAction() const { return quit_; }

    // The entries' texts in the current language (the window calls it on a language change).
    void Retranslate();

    // Shows the menu at a global position.
    void Popup(QPoint global);

    // The scene of the frame shown (the session's last pass).
    Scene ShownScene() const;

    // Says a finished or failed save to screen readers; unset, nothing is said.
    std::function<void(const QString&)> announce;

    // e.g. <folder>/kurvolant-a100-b70-d50.png for the frame shown, the folder the first usable
    // of: the one last saved to during this run, the pictures folder, the home folder, the
    // working folder.
    QString SuggestedPath(const QString& suffix) const;

    // The first folder that exists and is writable, else the first that exists, else the root.
    static QString UsableFolder(const QStringList& folders);

private:
    void SaveImage();
    void SaveSvg();
    void CopyImage();
    void SaveAnimation();
    void ShowAbout();
    // Asks for a name and writes bytes there; a failure is shown in a message box.
    void Save(const QString& caption, const QString& filter, const QString& suffix,
              const QString& rule, const QString& suggested,
              const std::function<QByteArray()>& bytes);
    // Asks for a name ending in one of suffixes (any case); empty when cancelled. A name with
    // another ending is refused in a box saying rule, and the dialog opens again with the name
    // ending in the first suffix, so that the dialog's own overwrite question sees the real name.
    QString AskTypedName(const QString& caption, QString suggested, const QString& filter,
                         const QStringList& suffixes, const QString& rule);
    void PopupFromKeyboard();
    void AddLanguageMenu();
    void AddTimeEntries();
    void Announce(const QString& text) const;

    PaintBox* area_;
    const Session& session_;
    QMenu* menu_;
    QAction* save_image_;
    QAction* save_svg_;
    QAction* copy_image_;
    QAction* save_animation_;
    QPointer<AnimationSaving> saving_;
    QAction* step_;
    QAction* back_;
    QAction* go_to_;
    QAction* next_axis_end_;
    QAction* previous_axis_end_;
    QAction* describe_;
    QAction* tone_;
    QMenu* pace_menu_;
    QList<QAction*> pace_choices_;  // in the order of kPaces
    QAction* full_screen_;
    QMenu* language_menu_;
    QList<QAction*> language_choices_;
    QAction* about_;
    QAction* quit_;
    QString last_folder_;  // of the last file saved, empty before
};

}  // namespace kurvolant
