#pragma once
// The main window: drawing area, control strip, the animation timer and their handlers.

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include "session/curve_words.h"
#include "session/session.h"

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QShortcut;
class QWindow;

namespace kurvolant {

// The curve's sentences in the current language.
CurveWords TranslatedCurveWords();

class Announcer;
class Tone;
class FrameMenu;
class PaintBox;
class Timer;
class UpDown;

// The window is a face of the session: its controls' events go to the session, and the drawing
// area shows the frames of the session's passes.
class TForm1 : public QWidget, private SessionView {
public:
    // Design: the designed client size (1006 x 560) whatever the screen. FitScreen: the largest
    // client size up to that which fits the screen's available area with the window's frame.
    // Either way the frame is centred in the available area when the window is first shown.
    enum class Placement { Design, FitScreen };

    // start: the fields' texts, spinners' positions and check boxes' states the window starts
    // with (in range; by default the design's).
    explicit TForm1(QWidget* parent = nullptr, Placement placement = Placement::Design,
                    const FrameValues& start = {});

    // Controls, named as the handlers and tests know them.
    QWidget* Panel1;
    PaintBox* PaintBox1;
    UpDown* UpDown1;
    QLineEdit* Edit1;
    QLabel* Label1;
    UpDown* UpDown2;
    QLineEdit* Edit2;
    QLabel* Label2;
    UpDown* UpDown3;
    QLineEdit* Edit3;
    QLabel* Label3;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox3;
    QPushButton* Button1;
    Timer* Timer1;
    QPushButton* Button2;
    FrameMenu* FrameMenu1;  // the drawing area's context menu
    Announcer* Announcer1;  // says state changes to screen readers, keeping the focus where it is

    // Handlers, each one of the session's events; the events that show a frame run exactly one
    // drawing pass.
    void PaintBox1Paint();
    void FormClose();
    void Button1Click();
    void Timer1Timer();
    void FormCreate();
    // A field's text changed (any of the three).
    void Edit3Change(Field field, const QString& text);
    void Button2Click();
    // Time in the user's hands, while stopped: a tick forward, a moment back, moment k of the
    // roll, the next or previous axis-end pose; and the pace, any time.
    void StepClick();
    void BackClick();
    void GoToMoment(int k);
    void AxisEndClick(bool next);
    void PaceChosen(Pace pace);
    // The curve for the ear, on the drawing: the explored point steps points along the drawn
    // curve (Shift+Right, Shift+Left one, Shift+Page Down, Shift+Page Up ten) and is said; the
    // curve in words (D); the tone on or off (T).
    void ExploreBy(int steps);
    void DescribeCurveClick();
    void ToneClick(bool on);
    // What says the window's sentences to screen readers; after: words said with it.
    void Say(const QString& sentence, const QString& after = {});
    Tone* Tone1;  // follows P's height while on
    // The pace the window starts at (the command line's --speed): as chosen from the menu, but
    // not announced, since nothing has changed for anyone yet.
    void StartAtPace(Pace pace);
    // "Zu Moment …": a small dialog asking for the moment's number, which GoToMoment goes to.
    // Shown without a loop of its own; null when none is open.
    void AskMoment();
    QDialog* MomentDialog() const;

    const RollState& State() const { return session_.Roll(); }
    const Session& Model() const { return session_; }

    // Full screen: the strip across the bottom of the screen and the scene (the drawing area's
    // logical size when the window was made) scaled to fit the rest, the roll and trace going on
    // as they were; off again, the window's own size and place. Also F11 and the menu's
    // "Vollbild"; Escape leaves it.
    void SetFullScreen(bool on);
    // The drawing area's logical size when the window was made: what every frame shows.
    QSize Scene() const { return scene_; }

    // The user's own close (the close button, Ctrl+Q) while an animation is saved asks first
    // whether to cancel the save and quit. This one never asks: it cancels a running save (the
    // old file stays, no temporary one is left) and closes, for closes nobody is there to
    // answer for, such as a termination signal.
    void CloseWithoutAsking();
    // The question asked on closing during a save; null when none is open.
    QMessageBox* QuitQuestion() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // SessionView: the drawing area draws the session's passes; a tick's frame may wait for
    // the next tick.
    PassSize NextPassSize() const override;
    void PrepareFrame(const PassSize& size) override;
    void ShowFrame(const FrameRecord& record) override;
    // What an event did, told: the description made anew (not for a running roll's tick, which
    // changes nothing it names), the event's sentence said.
    void Told(const Outcome& outcome, bool tick = false);
    // The drawing area's description, from the session's facts of the frame shown; spoken: the
    // change is told with its text (a language switch), else quietly.
    void Describe(bool spoken);
    // Each field's words for a typed text that is not the value in use.
    void ShowFieldsInUse();
    // The start button's caption for the roll's state.
    void CaptionStartButton();
    // The explored point's mark and the tone, after anything that may have moved them.
    void FollowCurve();
    void Toggled(Box box, bool on);
    void BuildControls(const FrameValues& start);
    // Every text of the strip in the current language.
    void Retranslate();
    // After a language change: the texts, the menu's, the strip's room and the description,
    // leaving the roll, the trace, the timer and the frame as they are.
    void Relanguage();
    // The start button's caption while the roll runs or stands.
    static QString StartStopText(bool running);
    void LayOutControls();
    void FitToScreen();
    void Centre();
    void LeftFullScreen();
    // The size the window is made with: its least, and what it has when not enlarged.
    void SetBaseSize(QSize size);
    void AskToCancelSaving();
    void DropQuitQuestion();

    Session session_;
    bool in_tick_ = false;        // the pass under way is a tick's
    QPointer<QWindow> watched_;   // the platform window whose exposures reach the drawing area
    bool built_ = false;          // the controls exist
    bool close_unasked_ = false;  // the next close cancels a save without asking
    QPointer<QMessageBox> quit_question_;
    QPointer<QDialog> moment_dialog_;
    bool shown_once_ = false;
    QMargins frame_;            // the frame the window is centred with
    bool frame_known_ = false;  // frame_ is the window manager's own, not an estimate
    QSize scene_;
    QRect normal_geometry_;  // the client area's before full screen
    bool full_screen_ = false;
    QSize base_size_;
    QShortcut* leave_full_screen_;
};

}  // namespace kurvolant
