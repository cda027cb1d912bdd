// The functions the page calls (exported from the WebAssembly module), each by name with plain
// arguments and results. The page owns one WebFace through the handle kv_create returns; every
// call on it takes it first. Strings go both ways as UTF-8 (the page passes them with cwrap's
// 'string'). An event returns its outcome as a number the page only hands back to kv_failed and
// kv_announcement; 0 is an event that did nothing. A sentence that names a moment has it as %1,
// kv_announced_number the event's.

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "layout/scene_fit.h"
#include "session/announcements.h"
#include "session/spinner.h"
#include "web/web_face.h"
#include "web/web_recording.h"

using kurvolant::Box;
using kurvolant::Field;
using kurvolant::kSceneWordCount;
using kurvolant::Outcome;
using kurvolant::Pace;
using kurvolant::Saying;
using kurvolant::Session;
using kurvolant::StripBox;
using kurvolant::StripPlan;
using kurvolant::WebFace;
using kurvolant::WebRecording;

namespace {

// The page's fields are 0 (a), 1 (b), 2 (d); its boxes 0 ("Kurve zeichnen"), 1 ("Ellipse
// zeichnen"). Anything else is the last one.
Field FieldOf(int field) {
    return field <= 0 ? Field::kA : field == 1 ? Field::kB : Field::kD;
}
Box BoxOf(int box) {
    return box <= 0 ? Box::kCurve : Box::kEllipse;
}

// The page's clock (performance.now(), milliseconds) on the session's (nanoseconds).
std::int64_t Ns(double ms) {
    return static_cast<std::int64_t>(std::llround(ms * 1e6));
}

// An outcome as a number for the page, and back.
enum Bit : int {
    kPassed = 1,
    kCleared = 2,
    kRestarted = 4,
    kReset = 8,
    kStarted = 16,
    kStopped = 32,
    kFailed = 64,
    kStepped = 128,
    kSteppedBack = 256,
    kReached = 512,
    kPaced = 1024,
    kPaceShift = 11  // two bits: the pace chosen, as PaceOf numbers it
};

// The page's paces are 0 (1x), 1 (0.5x), 2 (0.25x); anything else is the nearest.
Pace PaceOf(int pace) {
    return pace <= 0 ? Pace::kFull : pace == 1 ? Pace::kHalf : Pace::kQuarter;
}
int PaceNumber(Pace pace) {
    return pace == Pace::kFull ? 0 : pace == Pace::kHalf ? 1 : 2;
}

int Code(const Outcome& o) {
    return (o.passed ? kPassed : 0) | (o.curve_cleared ? kCleared : 0) |
           (o.restarted ? kRestarted : 0) | (o.reset ? kReset : 0) | (o.started ? kStarted : 0) |
           (o.stopped ? kStopped : 0) | (o.failed ? kFailed : 0) | (o.stepped ? kStepped : 0) |
           (o.stepped_back ? kSteppedBack : 0) | (o.reached ? kReached : 0) |
           (o.paced ? kPaced | (PaceNumber(o.pace) << kPaceShift) : 0);
}
Outcome FromCode(int code) {
    Outcome o;
    o.passed = (code & kPassed) != 0;
    o.curve_cleared = (code & kCleared) != 0;
    o.restarted = (code & kRestarted) != 0;
    o.reset = (code & kReset) != 0;
    o.started = (code & kStarted) != 0;
    o.stopped = (code & kStopped) != 0;
    o.failed = (code & kFailed) != 0;
    o.stepped = (code & kStepped) != 0;
    o.stepped_back = (code & kSteppedBack) != 0;
    o.reached = (code & kReached) != 0;
    o.paced = (code & kPaced) != 0;
    o.pace = PaceOf((code >> kPaceShift) & 3);
    return o;
}

// The strip's controls by their ids on the page (and the window's names).
const StripBox* StripBoxOf(const StripPlan& p, const char* control) {
    static const char* const kLabels[] = {"Label1", "Label2", "Label3"};
    static const char* const kEdits[] = {"Edit1", "Edit2", "Edit3"};
    static const char* const kUpDowns[] = {"UpDown1", "UpDown2", "UpDown3"};
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::strcmp(control, kLabels[i]) == 0) return &p.labels[i];
        if (std::strcmp(control, kEdits[i]) == 0) return &p.edits[i];
        if (std::strcmp(control, kUpDowns[i]) == 0) return &p.updowns[i];
    }
    if (std::strcmp(control, "CheckBox1") == 0) return &p.check_box1;
    if (std::strcmp(control, "CheckBox3") == 0) return &p.check_box3;
    if (std::strcmp(control, "Button1") == 0) return &p.buttons[0];
    if (std::strcmp(control, "Button2") == 0) return &p.buttons[1];
    return nullptr;
}

// The page's own sentences by name.
const char* SayingSource(const char* name) {
    static const struct {
        const char* name;
        Saying saying;
    } kSayings[] = {{"saved", Saying::kSaved},
                    {"notSaved", Saying::kNotSaved},
                    {"animationSaved", Saying::kAnimationSaved},
                    {"animationNotSaved", Saying::kAnimationNotSaved},
                    {"imageCopied", Saying::kImageCopied},
                    {"imageNotCopied", Saying::kImageNotCopied},
                    {"noImageCopy", Saying::kNoImageCopy},
                    {"linkCopied", Saying::kLinkCopied},
                    {"linkShown", Saying::kLinkShown},
                    {"linkWithoutMoment", Saying::kLinkWithoutMoment}};
    for (const auto& s : kSayings)
        if (std::strcmp(name, s.name) == 0) return kurvolant::SentenceFor(s.saying);
    return "";
}

}  // namespace

extern "C" {

// The face for the start values (from the address; each in its field's range).
EMSCRIPTEN_KEEPALIVE WebFace* kv_create(int a, int b, int d, int curve, int ellipse) {
    return new WebFace(kurvolant::FrameValues{a, b, d, curve != 0, ellipse != 0});
}

// The range a field's value is held to.
EMSCRIPTEN_KEEPALIVE int kv_field_min(int field) {
    return kurvolant::RangeOf(FieldOf(field)).lo;
}
EMSCRIPTEN_KEEPALIVE int kv_field_max(int field) {
    return kurvolant::RangeOf(FieldOf(field)).hi;
}

// The drawing area in logical pixels and the device pixels per logical pixel.
EMSCRIPTEN_KEEPALIVE void kv_set_size(WebFace* face, int width, int height, double scale) {
    face->SetSize({width, height, scale});
}

// Once the drawing area has its first size: the trace store is sized from it.
EMSCRIPTEN_KEEPALIVE void kv_form_create(WebFace* face) {
    face->FormCreate();
}

// The scene the page always shows, in logical pixels.
EMSCRIPTEN_KEEPALIVE int kv_scene_width() {
    return kurvolant::kSceneWidth;
}
EMSCRIPTEN_KEEPALIVE int kv_scene_height() {
    return kurvolant::kSceneHeight;
}

// The scene's device scale in a box of box_width x box_height CSS pixels at that device pixel
// ratio: the same rule as the desktop's full-screen view, so the frame is the export's at it.
EMSCRIPTEN_KEEPALIVE double kv_scene_scale(double box_width, double box_height, double ratio) {
    return kurvolant::FitSceneScale(box_width, box_height, ratio, kurvolant::kSceneWidth,
                                    kurvolant::kSceneHeight);
}

// ---- the user's events; each returns its outcome ----

// A field's whole text (UTF-8) as typed.
EMSCRIPTEN_KEEPALIVE int kv_edit(WebFace* face, int field, const char* text) {
    return Code(face->Run([&](Session& s) { return s.Edit(FieldOf(field), text); }));
}
// The field's spinner, steps up (+) or down (-); the field's text is then kv_text.
EMSCRIPTEN_KEEPALIVE int kv_spin(WebFace* face, int field, int steps) {
    return Code(face->Run([&](Session& s) { return s.Spin(FieldOf(field), steps); }));
}
EMSCRIPTEN_KEEPALIVE int kv_toggle(WebFace* face, int box, int on) {
    return Code(face->Run([&](Session& s) { return s.Toggle(BoxOf(box), on != 0); }));
}
EMSCRIPTEN_KEEPALIVE int kv_repaint(WebFace* face) {
    return Code(face->Run([](Session& s) { return s.Repaint(); }));
}
EMSCRIPTEN_KEEPALIVE int kv_reset(WebFace* face) {
    return Code(face->Run([](Session& s) { return s.Reset(); }));
}
// "Simulation" / "Abbruch" at now_ms on the page's clock.
EMSCRIPTEN_KEEPALIVE int kv_set_running(WebFace* face, int running, double now_ms) {
    return Code(face->Run([&](Session& s) { return s.SetRunning(running != 0, Ns(now_ms)); }));
}
// The ticks due at now_ms, run; a failed one stops the roll.
EMSCRIPTEN_KEEPALIVE int kv_run_due(WebFace* face, double now_ms) {
    return Code(face->RunDueTicks(Ns(now_ms)));
}
// Shown again at now_ms after a time hidden: nothing is caught up.
EMSCRIPTEN_KEEPALIVE void kv_resume(WebFace* face, double now_ms) {
    face->Resume(Ns(now_ms));
}
// One tick without the clock (the ticks= start of a link or a test, scripts' ticks by hand).
EMSCRIPTEN_KEEPALIVE int kv_tick(WebFace* face) {
    return Code(face->Run([](Session& s) { return s.Tick(); }));
}

// ---- time in the user's hands; each only while stopped ----

// "Schritt vor" (Right, Page Down): exactly one tick, the run-off rule included.
EMSCRIPTEN_KEEPALIVE int kv_step_forward(WebFace* face) {
    return Code(face->Run([](Session& s) { return s.StepForward(); }));
}
// "Schritt zurück" (Left, Page Up): the moment before, exactly, down to moment 0.
EMSCRIPTEN_KEEPALIVE int kv_step_back(WebFace* face) {
    return Code(face->Run([](Session& s) { return s.StepBack(); }));
}
// Moment k of the current roll (Home: 0; "Zu Moment …"; the poses on an axis's end).
EMSCRIPTEN_KEEPALIVE int kv_go_to_moment(WebFace* face, int k) {
    return Code(face->Run([&](Session& s) { return s.GoToMoment(k); }));
}
// "Tempo" at now_ms on the page's clock: pace 0 (1x), 1 (0.5x), 2 (0.25x).
EMSCRIPTEN_KEEPALIVE int kv_set_pace(WebFace* face, int pace, double now_ms) {
    return Code(face->Run([&](Session& s) { return s.SetPace(PaceOf(pace), Ns(now_ms)); }));
}

// ---- what an outcome means for the page ----

EMSCRIPTEN_KEEPALIVE int kv_failed(int outcome) {
    return FromCode(outcome).failed;
}
EMSCRIPTEN_KEEPALIVE int kv_stopped(int outcome) {
    return FromCode(outcome).stopped;
}
// What to say for it: the German source, to look up under "Announce"; empty for nothing.
EMSCRIPTEN_KEEPALIVE const char* kv_announcement(int outcome) {
    const char* sentence = kurvolant::AnnouncementFor(FromCode(outcome));
    return sentence ? sentence : "";
}
// The page's own sentences (German sources under "Announce"): saved, notSaved, animationSaved,
// animationNotSaved, imageCopied,
// imageNotCopied, noImageCopy, linkCopied, linkShown, linkWithoutMoment; %1 is a file's name.
EMSCRIPTEN_KEEPALIVE const char* kv_sentence(const char* name) {
    return SayingSource(name);
}
// The number a sentence of the event run last names (%1: the moment it reached).
EMSCRIPTEN_KEEPALIVE int kv_announced_number(WebFace* face) {
    return kurvolant::AnnouncementOf(face->Last()).number;
}
// Why the last failed event failed, as the user reads it.
EMSCRIPTEN_KEEPALIVE const char* kv_error_text(WebFace* face) {
    return face->ErrorText().c_str();
}

// ---- what the session is ----

EMSCRIPTEN_KEEPALIVE int kv_running(WebFace* face) {
    return face->Model().Running();
}
// The pace as kv_set_pace numbers it.
EMSCRIPTEN_KEEPALIVE int kv_pace(WebFace* face) {
    return PaceNumber(face->Model().CurrentPace());
}
// The moment of the current roll the state is at; -1 when a pass ran between (none).
EMSCRIPTEN_KEEPALIVE int kv_moment(WebFace* face) {
    return face->Model().Moment().value_or(-1);
}
// The ticks= a link to the frame shown carries; -1 for none (running, or a frame ticks= cannot
// reach).
EMSCRIPTEN_KEEPALIVE int kv_link_ticks(WebFace* face) {
    return face->Model().LinkTicks().value_or(-1);
}
// Whether a link to the setting would open another frame than the one shown.
EMSCRIPTEN_KEEPALIVE int kv_link_loses_frame(WebFace* face) {
    return face->Model().LinkLosesFrame();
}
// How many moments the current roll has (up to its run-off, at most the ticks a link takes).
EMSCRIPTEN_KEEPALIVE int kv_roll_moments(WebFace* face) {
    return face->Model().RollMoments();
}
// The next and previous moment where the ellipse stands on an end of an axis; -1 for none.
EMSCRIPTEN_KEEPALIVE int kv_next_axis_end(WebFace* face) {
    return face->Model().NextAxisEnd().value_or(-1);
}
EMSCRIPTEN_KEEPALIVE int kv_previous_axis_end(WebFace* face) {
    return face->Model().PreviousAxisEnd().value_or(-1);
}
// The most ticks an address's ticks= runs, and so the last moment a link keeps.
EMSCRIPTEN_KEEPALIVE int kv_link_moment_limit() {
    return kurvolant::kMomentsAhead;
}
// The field's text (after a spin, the spinner's number).
EMSCRIPTEN_KEEPALIVE const char* kv_text(WebFace* face, int field) {
    return face->Text(FieldOf(field)).c_str();
}
// The field's text with the value in use, for the ear, while they differ; empty while not.
EMSCRIPTEN_KEEPALIVE const char* kv_in_use(WebFace* face, int field) {
    return face->InUse(FieldOf(field)).c_str();
}
// The value the shown frame was drawn with.
EMSCRIPTEN_KEEPALIVE int kv_shown_value(WebFace* face, int field) {
    const kurvolant::SceneFacts facts = face->Model().Facts();
    const Field f = FieldOf(field);
    return f == Field::kA ? facts.a : f == Field::kB ? facts.b : facts.d;
}
// The name a saved picture of the shown frame is offered under, for the suffix (png, svg).
EMSCRIPTEN_KEEPALIVE const char* kv_suggested_name(WebFace* face, const char* suffix) {
    return face->SuggestedName(suffix).c_str();
}
// A held spinner arrow: the delay before it repeats, and the interval of its steps.
EMSCRIPTEN_KEEPALIVE int kv_spin_repeat_delay_ms() {
    return kurvolant::kSpinRepeatDelayMs;
}
EMSCRIPTEN_KEEPALIVE int kv_spin_repeat_interval_ms() {
    return kurvolant::kSpinRepeatIntervalMs;
}

// ---- the frame ----

// The device pixels changed since they were last taken: x, y, width, height (width 0: none).
EMSCRIPTEN_KEEPALIVE int kv_damage_x(WebFace* face) {
    return face->Damage().x;
}
EMSCRIPTEN_KEEPALIVE int kv_damage_y(WebFace* face) {
    return face->Damage().y;
}
EMSCRIPTEN_KEEPALIVE int kv_damage_width(WebFace* face) {
    return face->Damage().width;
}
EMSCRIPTEN_KEEPALIVE int kv_damage_height(WebFace* face) {
    return face->Damage().height;
}
// Their RGBA, rows one after the other, or null; the damage is empty after.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* kv_take_damage(WebFace* face) {
    return face->TakeDamage();
}

// RGBA of the whole frame; its size: kv_frame_width, kv_frame_height.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* kv_whole_frame(WebFace* face) {
    return face->WholeFrame();
}
EMSCRIPTEN_KEEPALIVE int kv_frame_width(WebFace* face) {
    return face->Frame().Width();
}
EMSCRIPTEN_KEEPALIVE int kv_frame_height(WebFace* face) {
    return face->Frame().Height();
}

// The shown frame as SVG (UTF-8, zero-terminated).
EMSCRIPTEN_KEEPALIVE const char* kv_svg(WebFace* face) {
    return face->Svg().c_str();
}

// The shown frame in words for the canvas's description (UTF-8).
EMSCRIPTEN_KEEPALIVE const char* kv_description(WebFace* face) {
    return face->Description().c_str();
}

// The description's sentences: how many, the German source of each (to look up in the
// catalogue under kSceneWordContext), and setting one to its translation.
EMSCRIPTEN_KEEPALIVE std::uint32_t kv_scene_word_count() {
    return static_cast<std::uint32_t>(kSceneWordCount);
}
EMSCRIPTEN_KEEPALIVE const char* kv_scene_word_source(std::uint32_t index) {
    return index < kSceneWordCount ? kurvolant::SceneWordSources()[index] : "";
}
EMSCRIPTEN_KEEPALIVE void kv_set_scene_word(WebFace* face, std::uint32_t index, const char* text) {
    face->SetSceneWord(index, text);
}

// ---- the curve for the ear ----

// The curve of the frame shown in words, in the curve's sentences set last (UTF-8).
EMSCRIPTEN_KEEPALIVE const char* kv_describe_curve(WebFace* face) {
    return face->CurveDescription().c_str();
}
// The curve's sentences: how many, the German source of each (to look up in the catalogue under
// kCurveWordContext), and setting one to its translation.
EMSCRIPTEN_KEEPALIVE std::uint32_t kv_curve_word_count() {
    return static_cast<std::uint32_t>(kurvolant::kCurveWordCount);
}
EMSCRIPTEN_KEEPALIVE const char* kv_curve_word_source(std::uint32_t index) {
    return index < kurvolant::kCurveWordCount ? kurvolant::CurveWordSources()[index] : "";
}
EMSCRIPTEN_KEEPALIVE void kv_set_curve_word(WebFace* face, std::uint32_t index, const char* text) {
    face->SetCurveWord(index, text);
}
// Moves the explored point steps drawn points along the curve; its index, or -1 for none.
EMSCRIPTEN_KEEPALIVE int kv_explore(WebFace* face, int steps) {
    return face->Explore(steps).value_or(-1);
}
// The explored point's index (-1: none) and the point in words (empty: none).
EMSCRIPTEN_KEEPALIVE int kv_explored(WebFace* face) {
    return face->Model().Explored().value_or(-1);
}
EMSCRIPTEN_KEEPALIVE const char* kv_explored_words(WebFace* face) {
    return face->ExploredDescription().c_str();
}
// The explored point in the frame's logical pixels, for the face's ring (only while explored).
EMSCRIPTEN_KEEPALIVE double kv_explored_x(WebFace* face) {
    const auto point = face->Model().ExploredPoint();
    return point ? point->x : 0.0;
}
EMSCRIPTEN_KEEPALIVE double kv_explored_y(WebFace* face) {
    const auto point = face->Model().ExploredPoint();
    return point ? point->y : 0.0;
}
// The tone that follows P's height: on or off, and its pitch now (0 when there is none).
EMSCRIPTEN_KEEPALIVE void kv_set_tone(WebFace* face, int on) {
    face->SetTone(on != 0);
}
EMSCRIPTEN_KEEPALIVE int kv_tone(WebFace* face) {
    return face->Model().Tone() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double kv_tone_hertz(WebFace* face) {
    return face->Model().ToneNow().value_or(0.0);
}

// For the tests and the benchmark: passes run, trace points in use.
EMSCRIPTEN_KEEPALIVE std::uint32_t kv_passes(WebFace* face) {
    return face->Passes();
}
EMSCRIPTEN_KEEPALIVE int kv_trace_count(WebFace* face) {
    return face->Model().Roll().TraceCount();
}

// ---- the strip ----

// The strip laid out for its width, the controls' text widths and the pointer (0: fine, 1:
// coarse); the boxes below are that layout's.
EMSCRIPTEN_KEEPALIVE void kv_lay_out_strip(WebFace* face, int width, int label_a, int label_b,
                                           int label_d, int check_box, int button1, int button2,
                                           int coarse) {
    const kurvolant::StripNeeds needs{{label_a, label_b, label_d}, check_box, {button1, button2}};
    face->LayOutStrip(width, needs,
                      coarse ? kurvolant::Pointer::kCoarse : kurvolant::Pointer::kFine);
}
// A control's box in the strip by its id (Label1, Edit2, UpDown3, CheckBox1, Button2, ...);
// -1 for an id the strip does not have.
EMSCRIPTEN_KEEPALIVE int kv_strip_x(WebFace* face, const char* control) {
    const StripBox* b = StripBoxOf(face->Strip(), control);
    return b ? b->x : -1;
}
EMSCRIPTEN_KEEPALIVE int kv_strip_y(WebFace* face, const char* control) {
    const StripBox* b = StripBoxOf(face->Strip(), control);
    return b ? b->y : -1;
}
EMSCRIPTEN_KEEPALIVE int kv_strip_width(WebFace* face, const char* control) {
    const StripBox* b = StripBoxOf(face->Strip(), control);
    return b ? b->width : -1;
}
EMSCRIPTEN_KEEPALIVE int kv_strip_height(WebFace* face, const char* control) {
    const StripBox* b = StripBoxOf(face->Strip(), control);
    return b ? b->height : -1;
}
// The strip's own height, and its rows (1: the designed band).
EMSCRIPTEN_KEEPALIVE int kv_strip_own_height(WebFace* face) {
    return face->Strip().height;
}
EMSCRIPTEN_KEEPALIVE int kv_strip_rows(WebFace* face) {
    return face->Strip().rows;
}

// ---- "Animation speichern": the roll recorded apart from the shown one ----

// The whole roll of the values the face shows now, at its size and pace (null when the memory
// cannot be had); the page takes its frames one by one and closes it.
EMSCRIPTEN_KEEPALIVE WebRecording* kv_record_open(WebFace* face) {
    const Session& s = face->Model();
    // The values of the frame shown, which the file's suggested name carries too.
    const kurvolant::FrameRecord& shown = s.Shown();
    try {
        return new WebRecording(shown.valid ? shown.values : s.Values(), face->NextPassSize(),
                                s.CurrentPace());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
EMSCRIPTEN_KEEPALIVE int kv_record_frames(WebRecording* r) {
    return r->Frames();
}
EMSCRIPTEN_KEEPALIVE int kv_record_delay(WebRecording* r) {
    return r->Delay();
}
// The next frame drawn: 1, its changed pixels then kv_record_x..height and their RGBA at
// kv_record_pixels; 0 when all are taken; -1 when a frame could not be had.
EMSCRIPTEN_KEEPALIVE int kv_record_next(WebRecording* r) {
    try {
        return r->Next() ? 1 : 0;
    } catch (const kurvolant::FrameError&) {
        return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}
EMSCRIPTEN_KEEPALIVE int kv_record_x(WebRecording* r) {
    return r->Changed().x;
}
EMSCRIPTEN_KEEPALIVE int kv_record_y(WebRecording* r) {
    return r->Changed().y;
}
EMSCRIPTEN_KEEPALIVE int kv_record_width(WebRecording* r) {
    return r->Changed().width;
}
EMSCRIPTEN_KEEPALIVE int kv_record_height(WebRecording* r) {
    return r->Changed().height;
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* kv_record_pixels(WebRecording* r) {
    return r->Pixels();
}
EMSCRIPTEN_KEEPALIVE int kv_record_frame_width(WebRecording* r) {
    return r->FrameWidth();
}
EMSCRIPTEN_KEEPALIVE int kv_record_frame_height(WebRecording* r) {
    return r->FrameHeight();
}
EMSCRIPTEN_KEEPALIVE void kv_record_close(WebRecording* r) {
    delete r;
}

}  // extern "C"
