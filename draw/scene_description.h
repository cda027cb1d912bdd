#pragma once
// What the drawing shows, in German words, for screen readers: the values the pass reads (with
// the typed text where it differs), the parts drawn, and whether the roll runs or where it
// stands. The window and the page say the same.

#include <string>
#include <string_view>

namespace kurvolant {

struct SceneFacts {
    std::string_view text_a, text_b, text_d;  // the fields' texts, UTF-8
    bool draw_curve = true;
    bool draw_ellipse = true;
    bool running = false;
    double roll_param = 0.0;  // t of the frame shown
    int width = 0;            // the drawing area's logical width
};

// One paragraph, e.g. "Ellipse mit a = 100, b = 70 und d = 50. Gezeichnet: Kurve und Ellipse
// mit M, F, P und der Speiche M–P. Angehalten; die Ellipse berührt den Boden bei x = 110 von
// 1006." While it runs the text does not depend on t, so that it does not change every tick.
std::string DescribeScene(const SceneFacts& facts);

}  // namespace kurvolant
