/*
 * Turns the session's passes into pixels, SVG and text for the page. A pass reaches ShowFrame,
 * which paints the record and adds the changed area to pending_, where it gathers until TakeDamage
 * converts it to RGBA and empties it. Text results are kept in member strings, so that the
 * pointers the exports hand out outlive the call.
 */
#include "web/web_face.h"

#include <algorithm>

#include "draw/baked_letter_table.h"
#include "draw/scene.h"
#include "draw/svg_writer.h"
#include "geometry/angles.h"
#include "session/error_text.h"
#include "session/suggested_name.h"

namespace kurvolant {

namespace {

// 0xFFRRGGBB to the bytes R, G, B, A as one little-endian word.
std::uint32_t Rgba(std::uint32_t p) {
    // Alpha and green stay in place while red and blue swap: 0xFF112233 becomes 0xFF332211, which
    // lies in memory as 11 22 33 FF.
    return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

}  // namespace

WebFace::WebFace(const FrameValues& start) : session_(start) {
    session_.SetView(this);
}

Outcome WebFace::Failed(const FrameError& e) {
    // The text stays until the next failure; a later success does not clear it.
    error_ = ErrorReportText(e.what());
    Outcome out;
    out.failed = true;
    return out;
}

Outcome WebFace::RunDueTicks(std::int64_t now_ns) {
    Outcome out = Run([&](Session& s) { return s.RunDueTicks(now_ns); });
    // As a refused timer in the window: the roll stops, the error is shown.
    if (out.failed) out |= session_.SetRunning(false, now_ns);
    // Run has already stored its outcome, but without what stopping the roll added.
    last_ = out;
    return out;
}

void WebFace::ShowFrame(const FrameRecord& record) {
    renderer_.Paint(record);
    ++passes_;
    const PixelImage& frame = renderer_.Frame();
    const Rect whole{0, 0, frame.Width(), frame.Height()};
    // Several passes may run before the page takes the pixels, hence the union. Clipping to the
    // current frame keeps ToRgba inside its rows if the frame has shrunk since.
    pending_ = pending_.United(renderer_.Damage()).Intersected(whole);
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

const std::uint8_t* WebFace::TakeDamage() {
    const Rect damage = pending_;
    pending_ = Rect{};
    if (damage.IsEmpty()) return nullptr;
    ToRgba(damage);
    return reinterpret_cast<const std::uint8_t*>(rgba_.data());
}

// Shares rgba_ with TakeDamage, so either call overwrites the other's pixels; the pending damage
// stays as it is.
const std::uint8_t* WebFace::WholeFrame() {
    const PixelImage& frame = renderer_.Frame();
    if (frame.IsNull()) return nullptr;
    ToRgba({0, 0, frame.Width(), frame.Height()});
    return reinterpret_cast<const std::uint8_t*>(rgba_.data());
}

const std::string& WebFace::Svg() {
    svg_ = WriteSvg(BuildScene(session_.Shown()), kBakedLetterAscent);
    return svg_;
}

const std::string& WebFace::Description() {
    description_ = DescribeScene(session_.Facts(), scene_words_, curve_words_);
    return description_;
}

const std::string& WebFace::Text(Field field) {
    text_ = session_.Text(field);
    return text_;
}

const std::string& WebFace::InUse(Field field) {
    const std::string_view text = session_.Text(field);
    // Shares text_ with Text(), so a pointer from there does not outlive this call. Words equal to
    // the bare text mean there is nothing to add, and the result is emptied.
    text_ = FieldValueWords(text, session_.Value(field), scene_words_);
    if (text_ == text) text_.clear();
    return text_;
}

const std::string& WebFace::SuggestedName(std::string_view suffix) {
    const FrameRecord& shown = session_.Shown();
    name_ = SuggestedFileName(shown.valid ? shown.values : session_.Values(), suffix);
    return name_;
}

void WebFace::SetSceneWord(std::size_t index, std::string_view text) {
    if (index < scene_words_.size()) scene_words_[index] = std::string(text);
}

const std::string& WebFace::CurveDescription() {
    // Before the first pass there is no frame to speak of.
    curve_text_ =
        session_.Shown().valid ? DescribeCurve(session_.Curve(), curve_words_) : std::string();
    return curve_text_;
}

const std::string& WebFace::ExploredDescription() {
    const auto point = session_.ExploredPoint();
    // Also overwrites what CurveDescription returned.
    curve_text_ = point ? DescribePoint(*point, curve_words_) : std::string();
    return curve_text_;
}

void WebFace::SetCurveWord(std::size_t index, std::string_view text) {
    if (index < curve_words_.size()) curve_words_[index] = std::string(text);
}

}  // namespace kurvolant
