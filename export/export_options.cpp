/*
 * Turns command-line arguments into checked export settings, or into one line of text saying what
 * is wrong. The parser walks the arguments once, splits each into a name and a value, and stops at
 * the first bad one. Numbers go through strict helpers that refuse trailing characters and values
 * out of range. The picture format is settled only after the walk, because it depends on both the
 * file name and --format, which may come in either order.
 */
#include "export/export_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace kurvolant {

namespace {

constexpr std::string_view kExport = "--export";

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The size test comes first: without it the subtraction would wrap for a text shorter than tail,
// and substr would throw.
bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The whole text as a decimal integer in lo..hi.
std::optional<int> Integer(std::string_view text, int lo, int hi) {
    if (text.empty()) return std::nullopt;
    // from_chars accepts a minus but no plus, so one leading plus is dropped here. A bare "+"
    // leaves nothing to read and fails below.
    if (text.front() == '+') text.remove_prefix(1);
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end test refuses a partly read text such as "12px", and ec reports digits too many for
    // long long. The range test runs on the wide value, so the cast to int cannot cut anything
    // off.
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

// A plain decimal number (digits with at most one point) in lo..hi.
std::optional<double> Number(std::string_view text, double lo, double hi) {
    // Letting only digits and points through keeps out signs, exponents, "inf" and "nan", which
    // from_chars could otherwise read.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) {
        return std::nullopt;
    }
    double v = 0.0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    // "1.2.3" passes the character test, but reading stops at the second point, so end falls short
    // and the text is refused.
    if (ec != std::errc() || end != text.data() + text.size() || !(v >= lo && v <= hi)) {
        return std::nullopt;
    }
    return v;
}

std::string Range(int lo, int hi) {
    return std::to_string(lo) + " to " + std::to_string(hi);
}

std::string Range(double lo, double hi) {
    return Range(static_cast<int>(lo), static_cast<int>(hi));
}

}  // namespace

bool WantsExport(int argc, const char* const* argv) {
    // Skips the program name; min keeps the start within the array when argc is 0. The name must
    // end there or be followed by '=', so "--exports" does not count.
    return std::any_of(argv + std::min(argc, 1), argv + argc, [](std::string_view a) {
        return a == kExport ||
               (a.starts_with(kExport) && a.substr(kExport.size()).starts_with('='));
    });
}

std::variant<ExportOptions, std::string> ParseExportOptions(
    std::span<const std::string_view> args) {
    ExportOptions o;
    bool have_file = false;
    // Kept apart from o.format, whose default of Png could not be told from a format the user
    // asked for.
    std::optional<PictureFormat> format;  // given by --format
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        std::optional<std::string_view> inline_value;
        // The split is at the first '=', so "--export=a=b.png" names the file "a=b.png".
        if (const auto eq = name.find('='); name.starts_with("--") && eq != name.npos) {
            inline_value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        const std::string opt(name);
        if (opt == "--no-curve" || opt == "--no-ellipse") {
            if (inline_value) return opt + " takes no value";
            (opt == "--no-curve" ? o.draw_curve : o.draw_ellipse) = false;
            continue;
        }
        const bool known = opt == kExport || opt == "--format" || opt == "--a" || opt == "--b" ||
                           opt == "--d" || opt == "--ticks" || opt == "--size" || opt == "--scale";
        // Checked before a value is looked for, so a mistyped last option is reported as unknown
        // and not as lacking a value.
        if (!known) return "unknown option: " + std::string(args[i]);
        std::string_view value;
        if (inline_value) {
            value = *inline_value;
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, which lets "--export -" through;
            // advancing i keeps it from being read as an option.
            value = args[++i];
        } else {
            return opt + " needs a value";
        }

        if (opt == kExport) {
            o.file = std::string(value);
            have_file = true;
        } else if (opt == "--format") {
            if (value == "png") {
                format = PictureFormat::Png;
            } else if (value == "svg") {
                format = PictureFormat::Svg;
            } else {
                return "--format must be png or svg";
            }
        } else if (opt == "--a" || opt == "--b" || opt == "--d") {
            const bool axis = opt != "--d";
            const int lo = axis ? kAxisLo : kOffsetLo, hi = axis ? kAxisHi : kOffsetHi;
            const auto v = Integer(value, lo, hi);
            if (!v) return opt + " must be an integer from " + Range(lo, hi);
            (opt == "--a" ? o.a : opt == "--b" ? o.b : o.d) = *v;
        } else if (opt == "--ticks") {
            const auto v = Integer(value, kTicksLo, kTicksHi);
            if (!v) return "--ticks must be an integer from " + Range(kTicksLo, kTicksHi);
            o.ticks = *v;
        } else if (opt == "--size") {
            // "640x480" splits into 640 and 480. In "640x480x2" the second part is "480x2", which
            // Integer refuses.
            const auto x = value.find('x');
            const auto w =
                x == value.npos ? std::nullopt : Integer(value.substr(0, x), kSizeLo, kSizeHi);
            const auto h =
                x == value.npos ? std::nullopt : Integer(value.substr(x + 1), kSizeLo, kSizeHi);
            if (!w || !h) {
                return "--size must be WIDTHxHEIGHT, each an integer from " +
                       Range(kSizeLo, kSizeHi);
            }
            o.width = *w;
            o.height = *h;
        } else {
            const auto v = Number(value, kScaleLo, kScaleHi);
            if (!v) return "--scale must be a number from " + Range(kScaleLo, kScaleHi);
            o.scale = *v;
        }
    }
    const std::string no_file = "--export needs a file name ending in .png or .svg";
    if (!have_file) return no_file;
    // Only this copy is lowered for the comparison, so "Plot.PNG" counts as a PNG while o.file
    // keeps its spelling.
    const std::string ext = Lower(o.file);
    const std::optional<PictureFormat> by_name =
        EndsWith(ext, ".png")   ? std::optional(PictureFormat::Png)
        : EndsWith(ext, ".svg") ? std::optional(PictureFormat::Svg)
                                : std::nullopt;
    // "-" has no extension to go by; testing it before the general case gives the user the more
    // exact message.
    if (o.file == kStandardOutputName && !format) {
        return "--export - (standard output) needs --format png or --format svg";
    }
    if (!by_name && !format) return no_file;
    if (by_name && format && *by_name != *format) {
        return std::string("--format ") + (*format == PictureFormat::Png ? "png" : "svg") +
               " does not match the file name " + o.file;
    }
    // At least one of the two is set by now, and they agree if both are.
    o.format = format ? *format : *by_name;
    return o;
}

}  // namespace kurvolant
