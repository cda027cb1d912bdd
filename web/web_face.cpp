#include "web/web_face.h"

#include <algorithm>
#include <span>

#include "draw/baked_letter_table.h"
#include "draw/frame_style.h"
#include "session/read_param.h"
#include "draw/scene.h"
#include "session/scene_description.h"
#include "draw/svg_writer.h"

namespace kurvolant {

namespace {

// 0xFFRRGGBB to the bytes R, G, B, A as one little-endian word.
std::uint32_t Rgba(std::uint32_t p) {
    return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

void Put(std::array<int, 54>& out, std::size_t& i, const StripBox& b) {
    out[i++] = b.x;
    out[i++] = b.y;
    out[i++] = b.width;
    out[i++] = b.height;
}

}  // namespace

void WebFace::FormCreate() {
    state_.StartRoll(width_);
}

void WebFace::SetSize(int width, int height, double scale) {
    width_ = width;
    height_ = height;
    scale_ = scale;
}

bool WebFace::Paint() {
    return Pass();
}

bool WebFace::EditChange() {
    state_.ClearTrace();
    return Pass();
}

bool WebFace::Reset() {
    state_.ResetRoll();
    return Pass();
}

bool WebFace::Tick() {
    state_.TickRoll();
    const double before = state_.RollParam();
    if (!Pass()) return false;
    // The run-off rule sets t back to 0: the only way a tick moves it backwards.
    if (state_.RollParam() < before) ++restarts_;
    return true;
}

bool WebFace::Pass() {
    const PassInputs in{texts_[0], texts_[1], texts_[2], checked_[0], checked_[1],
                        running_,  width_,    height_,   scale_};
    const double t = state_.RollParam();
    try {
        renderer_.Paint(state_, in);
    } catch (const FrameError& e) {
        error_ = e.what();
        return false;
    }
    ++passes_;
    shown_texts_ = texts_;
    shown_in_ = in;
    shown_in_.text_a = shown_texts_[0];
    shown_in_.text_b = shown_texts_[1];
    shown_in_.text_d = shown_texts_[2];
    shown_t_ = t;
    const PixelImage& frame = renderer_.Frame();
    const Rect whole{0, 0, frame.Width(), frame.Height()};
    pending_ = pending_.United(renderer_.Damage()).Intersected(whole);
    return true;
}

void WebFace::ToRgba(const Rect& r) {
    const PixelImage& frame = renderer_.Frame();
    rgba_.resize(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
    std::uint32_t* out = rgba_.data();
    for (int y = r.y; y < r.Bottom(); ++y) {
        const std::uint32_t* row = frame.Row(y) + r.x;
        out = std::transform(row, row + r.width, out, Rgba);
    }
}

const std::uint8_t* WebFace::TakeDamage(Rect& damage) {
    damage = pending_;
    pending_ = Rect{};
    if (damage.IsEmpty()) return nullptr;
    ToRgba(damage);
    return reinterpret_cast<const std::uint8_t*>(rgba_.data());
}

const std::uint8_t* WebFace::WholeFrame() {
    const PixelImage& frame = renderer_.Frame();
    if (frame.IsNull()) return nullptr;
    ToRgba({0, 0, frame.Width(), frame.Height()});
    return reinterpret_cast<const std::uint8_t*>(rgba_.data());
}

const std::string& WebFace::Svg() {
    // The points the shown frame drew stay in the store until the next pass.
    std::span<const TracePoint> drawn = state_.TracePoints();
    drawn = drawn.first(
        std::min<std::size_t>(drawn.size(), static_cast<std::size_t>(renderer_.TraceDrawn())));
    svg_ = WriteSvg(BuildScene(shown_in_, shown_t_, drawn), kBakedLetterAscent);
    return svg_;
}

std::array<int, 3> WebFace::ShownValues() const {
    return {ReadParam(shown_texts_[0], kAxisMin, kParamMax),
            ReadParam(shown_texts_[1], kAxisMin, kParamMax),
            ReadParam(shown_texts_[2], kOffsetMin, kParamMax)};
}

const std::string& WebFace::Description() {
    description_ =
        DescribeScene({shown_texts_[0], shown_texts_[1], shown_texts_[2], shown_in_.draw_curve,
                       shown_in_.draw_ellipse, running_, shown_t_, width_},
                      scene_words_);
    return description_;
}

void WebFace::SetSceneWord(std::size_t index, std::string_view text) {
    if (index < scene_words_.size()) scene_words_[index] = std::string(text);
}

const std::array<int, 54>& WebFace::PlanStrip(int width, const StripNeeds& needs, Pointer pointer) {
    const StripPlan p = PlanStripWholeTexts(width, needs, pointer);
    std::size_t i = 0;
    for (const auto* group : {&p.labels, &p.edits, &p.updowns})
        for (const StripBox& b : *group) Put(strip_, i, b);
    Put(strip_, i, p.check_box1);
    Put(strip_, i, p.check_box3);
    for (const StripBox& b : p.buttons) Put(strip_, i, b);
    strip_[i++] = p.height;
    strip_[i] = p.rows;
    return strip_;
}

}  // namespace kurvolant
