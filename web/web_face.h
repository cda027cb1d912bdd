#pragma once
// The page's face of the session: it binds the page's controls to one Session and shows its
// frames. The page hands in what the user did (each call one of the session's events); the
// face draws the pass's record into its kept frame and hands out the changed pixels as RGBA,
// ready for the canvas. What the frame shows is the session's (Shown(), Facts()).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "draw/baked_letters.h"
#include "draw/paint_pass.h"
#include "layout/strip_plan.h"
#include "session/outcome.h"
#include "session/scene_description.h"
#include "session/session.h"

namespace kurvolant {

class WebFace : public SessionView {
public:
    explicit WebFace(const FrameValues& start);
    // The session draws through this face.
    WebFace(const WebFace&) = delete;
    WebFace& operator=(const WebFace&) = delete;

    // The drawing area in logical pixels (the page keeps the scene's, kSceneWidth x kSceneHeight)
    // and its device pixels per logical pixel; the next pass draws at them.
    void SetSize(const PassSize& size) { size_ = size; }
    // The window's creation, once the drawing area has its size: the trace store sized from its
    // width. No pass runs yet.
    void FormCreate() { session_.Create(size_.width); }

    // Runs one of the user's events: event is handed the session and returns its outcome. A
    // pass that could not get its frame gives failed (ErrorText() says why); nothing has changed
    // then.
    template <typename Event>
    Outcome Run(Event event) {
        try {
            last_ = event(session_);
        } catch (const FrameError& e) {
            last_ = Failed(e);
        }
        return last_;
    }
    // The outcome of the event run last, for the number its sentence may carry.
    const Outcome& Last() const { return last_; }
    // The ticks due by now, run; a failed one stops the roll, as a refused timer does.
    Outcome RunDueTicks(std::int64_t now_ns);
    // Goes on after a time hidden, nothing caught up (no pass).
    void Resume(std::int64_t now_ns) { session_.Resume(now_ns); }

    const Session& Model() const { return session_; }
    // Whether the state is the start pose with no curve drawn (every trace point the first):
    // the frame a link without ticks opens, whatever passes ran since.

    // SessionView: the page's size; the frame drawn as the record says.
    PassSize NextPassSize() const override { return size_; }
    void PrepareFrame(const PassSize& size) override { renderer_.Prepare(size); }
    void ShowFrame(const FrameRecord& record) override;

    // The device pixels changed since the pixels were last taken (empty: none).
    const Rect& Damage() const { return pending_; }
    // Those pixels' RGBA bytes, rows one after the other (null when none), valid until the next
    // call; the damage is empty after.
    const std::uint8_t* TakeDamage();
    // The whole frame as RGBA (null before the first pass).
    const std::uint8_t* WholeFrame();
    const PixelImage& Frame() const { return renderer_.Frame(); }

    // The shown frame as an SVG document (UTF-8), valid until the next call.
    const std::string& Svg();
    // The shown frame in words (DescribeScene of the session's facts, in the sentences set last,
    // German at first): the canvas's accessible description. Valid until the next call.
    const std::string& Description();
    // Replaces one sentence of the description by its translation (UTF-8).
    void SetSceneWord(std::size_t index, std::string_view text);
    // The curve of the frame shown in words (DescribeCurve, in the curve's sentences set last,
    // German at first), and the explored point's (empty while none is explored). Valid until
    // the next call.
    const std::string& CurveDescription();
    const std::string& ExploredDescription();
    // Replaces one of the curve's sentences by its translation (UTF-8).
    void SetCurveWord(std::size_t index, std::string_view text);
    // The explored point and the tone: no pass, so straight to the session.
    std::optional<int> Explore(int steps) { return session_.Explore(steps); }
    void SetTone(bool on) { session_.SetTone(on); }
    // The field's text (after a spin, the spinner's number), valid until the next call.
    const std::string& Text(Field field);
    // The field's value for the ear while its text is not the value in use ("200, verwendet
    // 160": FieldValueWords in the sentences set last); empty while it is. Valid until the next
    // call.
    const std::string& InUse(Field field);
    // The name a saved picture of the shown frame is offered under, for the suffix (png, svg),
    // valid until the next call.
    const std::string& SuggestedName(std::string_view suffix);

    // Why the last failed pass failed, as the user reads it (ErrorReportText).
    const std::string& ErrorText() const { return error_; }
    std::uint32_t Passes() const { return passes_; }

    // The strip laid out for a width, the texts' needs and the pointer (PlanStripWholeTexts);
    // Strip() is that plan until the next layout.
    void LayOutStrip(int width, const StripNeeds& needs, Pointer pointer) {
        strip_ = PlanStripWholeTexts(width, needs, pointer);
    }
    const StripPlan& Strip() const { return strip_; }

private:
    Outcome Failed(const FrameError& e);
    void ToRgba(const Rect& r);

    BakedLetters letters_;
    FrameRenderer renderer_{letters_};
    Session session_;
    PassSize size_;

    Rect pending_;  // changed since the page last took the pixels
    std::vector<std::uint32_t> rgba_;
    std::string svg_;
    std::string description_;
    std::string text_;
    std::string name_;
    SceneWords scene_words_ = GermanSceneWords();
    CurveWords curve_words_ = GermanCurveWords();
    std::string curve_text_;
    std::string error_;
    std::uint32_t passes_ = 0;
    StripPlan strip_;
    Outcome last_;
};

}  // namespace kurvolant
