// The functions the page calls (exported from the WebAssembly module). The page owns one
// WebFace through the handle kv_create returns; every call takes it first.

#include <emscripten/emscripten.h>

#include <cstdint>

#include "layout/scene_fit.h"
#include "web/web_face.h"

using kurvolant::kSceneWordCount;
using kurvolant::Rect;
using kurvolant::SceneWordSources;
using kurvolant::StripNeeds;
using kurvolant::WebFace;

extern "C" {

EMSCRIPTEN_KEEPALIVE WebFace* kv_create() {
    return new WebFace;
}

// Once the drawing area has its first size: the trace store is sized from it.
EMSCRIPTEN_KEEPALIVE void kv_form_create(WebFace* face) {
    face->FormCreate();
}

// Room for a field's new text of `bytes` UTF-8 bytes; the page writes them there.
EMSCRIPTEN_KEEPALIVE char* kv_text_buffer(WebFace* face, int field, int bytes) {
    std::string& text = face->Text(field);
    text.assign(static_cast<std::size_t>(bytes), '\0');
    return text.data();
}

EMSCRIPTEN_KEEPALIVE void kv_set_checked(WebFace* face, int box, int checked) {
    face->SetChecked(box, checked != 0);
}

EMSCRIPTEN_KEEPALIVE void kv_set_running(WebFace* face, int running) {
    face->SetRunning(running != 0);
}

// The drawing area in logical pixels and the device pixels per logical pixel.
EMSCRIPTEN_KEEPALIVE void kv_set_size(WebFace* face, int width, int height, double scale) {
    face->SetSize(width, height, scale);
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

// The passes; each returns 1, or 0 when it failed (kv_error says why).
EMSCRIPTEN_KEEPALIVE int kv_paint(WebFace* face) {
    return face->Paint();
}
EMSCRIPTEN_KEEPALIVE int kv_edit_change(WebFace* face) {
    return face->EditChange();
}
EMSCRIPTEN_KEEPALIVE int kv_reset(WebFace* face) {
    return face->Reset();
}
EMSCRIPTEN_KEEPALIVE int kv_tick(WebFace* face) {
    return face->Tick();
}

EMSCRIPTEN_KEEPALIVE const char* kv_error(WebFace* face) {
    return face->Error().c_str();
}

// RGBA of the pixels changed since the last call, or null; where they go: kv_numbers' x, y,
// width, height.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* kv_take_damage(WebFace* face) {
    Rect r;
    const std::uint8_t* pixels = face->TakeDamage(r);
    face->Numbers() = {r.x, r.y, r.width, r.height};
    return pixels;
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

// The shown frame as SVG (UTF-8); kv_numbers: its length in bytes.
EMSCRIPTEN_KEEPALIVE const char* kv_svg(WebFace* face) {
    const std::string& svg = face->Svg();
    face->Numbers() = {static_cast<int>(svg.size()), 0, 0, 0};
    return svg.c_str();
}

// a, b and d of the shown frame into kv_numbers.
EMSCRIPTEN_KEEPALIVE void kv_shown_values(WebFace* face) {
    const auto v = face->ShownValues();
    face->Numbers() = {v[0], v[1], v[2], 0};
}

// The shown frame in German words for the canvas's description (UTF-8, zero-terminated).
EMSCRIPTEN_KEEPALIVE const char* kv_description(WebFace* face) {
    return face->Description().c_str();
}

// The description's sentences: how many, the German source of each (to look up in the
// catalogue under kSceneWordContext), and setting one to its translation.
EMSCRIPTEN_KEEPALIVE std::uint32_t kv_scene_word_count() {
    return static_cast<std::uint32_t>(kSceneWordCount);
}
EMSCRIPTEN_KEEPALIVE const char* kv_scene_word_source(std::uint32_t index) {
    return index < kSceneWordCount ? SceneWordSources()[index] : "";
}
EMSCRIPTEN_KEEPALIVE void kv_set_scene_word(WebFace* face, std::uint32_t index, const char* text) {
    face->SetSceneWord(index, text);
}

// How many times the roll has begun again after running off (to announce it).
EMSCRIPTEN_KEEPALIVE std::uint32_t kv_restarts(WebFace* face) {
    return face->Restarts();
}

// The four numbers the last call handed back.
EMSCRIPTEN_KEEPALIVE const int* kv_numbers(WebFace* face) {
    return face->Numbers().data();
}

// For the tests and the benchmark: passes run, trace points in use.
EMSCRIPTEN_KEEPALIVE std::uint32_t kv_passes(WebFace* face) {
    return face->Passes();
}
EMSCRIPTEN_KEEPALIVE int kv_trace_count(WebFace* face) {
    return face->State().TraceCount();
}

// The strip's layout (54 ints, see WebFace::PlanStrip) for the controls' text widths given and
// the pointer (0: fine, 1: coarse).
EMSCRIPTEN_KEEPALIVE const int* kv_plan_strip(WebFace* face, int width, int label_a, int label_b,
                                              int label_d, int check_box, int button1, int button2,
                                              int coarse) {
    const StripNeeds needs{{label_a, label_b, label_d}, check_box, {button1, button2}};
    return face
        ->PlanStrip(width, needs, coarse ? kurvolant::Pointer::kCoarse : kurvolant::Pointer::kFine)
        .data();
}

}  // extern "C"
