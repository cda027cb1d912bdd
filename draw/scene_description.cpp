/*
 * Puts a frame into one German text: the parameters in effect, which shapes are drawn, and whether
 * the ellipse rolls or where it rests. The field texts are read into numbers first, and both the
 * wording and the contact position use those numbers.
 */
#include "draw/scene_description.h"

#include <algorithm>
#include <cmath>

#include "draw/frame_style.h"
#include "draw/read_param.h"
#include "geometry/arc_length.h"

namespace kurvolant {

namespace {

// "a = 100", or "a = 160 (eingegeben: 200)" when the pass reads another value than typed.
std::string Value(const char* name, std::string_view text, int value) {
    std::string s = std::string(name) + " = " + std::to_string(value);
    // Tested first because an empty text differs from every number and would otherwise be quoted
    // as an entry with nothing in it. The next test compares characters, so "0100" beside 100 is
    // quoted too.
    if (text.empty())
        s += " (Feld leer)";
    else if (text != std::to_string(value))
        s += " (eingegeben: " + std::string(text) + ")";
    return s;
}

}  // namespace

std::string DescribeScene(const SceneFacts& f) {
    const int a = ReadParam(f.text_a, kAxisMin, kParamMax);
    const int b = ReadParam(f.text_b, kAxisMin, kParamMax);
    const int d = ReadParam(f.text_d, kOffsetMin, kParamMax);
    std::string s = "Ellipse mit " + Value("a", f.text_a, a) + ", " + Value("b", f.text_b, b) +
                    " und " + Value("d", f.text_d, d) + ". Gezeichnet: ";
    const std::string ellipse = "Ellipse mit M, F, P und der Speiche M\u2013P";
    if (f.draw_curve && f.draw_ellipse)
        s += "Kurve und " + ellipse + ".";
    else if (f.draw_curve)
        s += "nur die Kurve.";
    else if (f.draw_ellipse)
        s += "nur die " + ellipse + ".";
    else
        s += "nur der Boden.";
    // Returns before the arc length is computed; a position appears only at a standstill.
    if (f.running) return s + " Die Ellipse rollt.";
    // Where the ellipse touches the ground: its rolled distance from body parameter 0.
    const long at = std::lround(ArcLength(a, b, std::max(0.0, f.roll_param)));
    return s + " Angehalten; die Ellipse berührt den Boden bei x = " + std::to_string(at) +
           " von " + std::to_string(f.width) + ".";
}

}  // namespace kurvolant
