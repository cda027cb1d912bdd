#pragma once
// The page's window behind its controls: one roll state and one kept frame, the fields' texts,
// check boxes and timer flag, and the passes the window's events run. The page hands in what the
// user did; it takes out the changed pixels as RGBA, ready for the canvas.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "draw/baked_letters.h"
#include "draw/paint_pass.h"
#include "session/scene_description.h"
#include "layout/strip_plan.h"
#include "sim/roll_state.h"

namespace kurvolant {

class WebFace {
public:
    // The window's creation, once its drawing area has its size: the trace store is sized from
    // its width. No pass runs yet.
    void FormCreate();

    // The field's text (0: a, 1: b, 2: d), UTF-8, to be overwritten in place by the page.
    std::string& Text(int field) { return texts_.at(static_cast<std::size_t>(field)); }
    // 0: "Kurve zeichnen", 1: "Ellipse zeichnen".
    void SetChecked(int box, bool checked) { checked_.at(static_cast<std::size_t>(box)) = checked; }
    // The timer's enabled flag: the run-off rule applies while it is set.
    void SetRunning(bool running) { running_ = running; }
    // The drawing area in logical pixels (the page keeps the scene's, kSceneWidth x kSceneHeight)
    // and its device pixels per logical pixel; the next pass draws at them.
    void SetSize(int width, int height, double scale);

    // The events that end in a pass, as the window's handlers. False when the pass could not get
    // its image (Error() says why); nothing has changed then.
    bool Paint();       // a repaint, a check box
    bool EditChange();  // a field's text changed: the trace is cleared first
    bool Reset();       // "Zurücksetzen": the start pose, an empty trace
    bool Tick();        // one timer tick

    // The device pixels changed since the last call (empty: none) and their RGBA bytes, rows one
    // after the other, valid until the next call.
    const std::uint8_t* TakeDamage(Rect& damage);
    // The whole frame as RGBA (null before the first pass).
    const std::uint8_t* WholeFrame();
    const PixelImage& Frame() const { return renderer_.Frame(); }
    // The shown frame as an SVG document (UTF-8).
    const std::string& Svg();
    // a, b and d as the shown frame read them from its fields' texts.
    std::array<int, 3> ShownValues() const;
    // The shown frame in words (DescribeScene, in the sentences set last, German at first),
    // running or not as the timer is now: the canvas's accessible description.
    const std::string& Description();
    // Replaces one sentence of the description by its translation (UTF-8).
    void SetSceneWord(std::size_t index, std::string_view text);
    // How often a tick found the ellipse rolled off and began again (the page announces it).
    std::uint32_t Restarts() const { return restarts_; }

    // Four numbers a call hands back to the page beside its pointer.
    std::array<int, 4>& Numbers() { return numbers_; }

    const std::string& Error() const { return error_; }
    std::uint32_t Passes() const { return passes_; }
    const RollState& State() const { return state_; }

    // The strip's layout for a width, texts kept whole (PlanStripWholeTexts), as 4 ints (x, y,
    // width, height) per control: labels, edits, spinners (3 each), the two check boxes, the two
    // buttons; then the strip's height and rows.
    const std::array<int, 54>& PlanStrip(int width, const StripNeeds& needs, Pointer pointer);

private:
    bool Pass();
    void ToRgba(const Rect& r);

    RollState state_;
    BakedLetters letters_;
    FrameRenderer renderer_{letters_};
    std::array<std::string, 3> texts_{"100", "70", "50"};
    std::array<bool, 2> checked_{true, true};
    bool running_ = false;
    int width_ = 0, height_ = 0;
    double scale_ = 1.0;

    // What the shown frame was made from, for its SVG: the pass's inputs and roll parameter.
    std::array<std::string, 3> shown_texts_;
    PassInputs shown_in_;
    double shown_t_ = 0.0;

    Rect pending_;  // changed since the page last took the pixels
    std::vector<std::uint32_t> rgba_;
    std::string svg_;
    std::string description_;
    SceneWords scene_words_ = GermanSceneWords();
    std::uint32_t restarts_ = 0;
    std::string error_;
    std::uint32_t passes_ = 0;
    std::array<int, 54> strip_{};
    std::array<int, 4> numbers_{};
};

}  // namespace kurvolant
