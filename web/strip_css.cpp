// Prints the page's style rules for its layout, from the shared rules (layout/strip_plan.h,
// layout/scene_fit.h): where every strip control stands for each range of the form's width, for a
// fine and a coarse pointer, with the room the designed texts take; the strip's height; the scene
// box's size. The page carries them inline, so its layout stands before the module has loaded.
// Where the band's positions change with every pixel, a rule is floor(a + b * width), which CSS
// states exactly with round(down, ...); the program checks every printed rule against PlanStrip at
// every width and exits 1 if one misses by a pixel.

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "layout/scene_fit.h"
#include "layout/strip_plan.h"

namespace kurvolant {
namespace {

// The texts' room the page's style is made for: the designed label slot (less the label's gap to
// its field), check box and button widths. Texts that need more (another font, user text spacing)
// make the page plan the strip itself.
constexpr StripNeeds kFineNeeds{{92, 92, 92}, 129, {113, 113}};
// For touch the check box's box is larger; its row still takes the designed width.
constexpr StripNeeds kCoarseNeeds{{92, 92, 92}, 137, {113, 113}};

// The widest form the coarse rows are planned for; wider, everything is in one row anyway.
constexpr int kWidestCoarse = 2048;

struct Control {
    const char* id;
    bool sized;  // labels size themselves to their text
};

constexpr Control kControls[] = {{"Label1", false},   {"Label2", false},   {"Label3", false},
                                 {"Edit1", true},     {"Edit2", true},     {"Edit3", true},
                                 {"UpDown1", true},   {"UpDown2", true},   {"UpDown3", true},
                                 {"CheckBox1", true}, {"CheckBox3", true}, {"Button1", true},
                                 {"Button2", true}};

std::vector<StripBox> Boxes(const StripPlan& p) {
    std::vector<StripBox> b(p.labels.begin(), p.labels.end());
    b.insert(b.end(), p.edits.begin(), p.edits.end());
    b.insert(b.end(), p.updowns.begin(), p.updowns.end());
    b.push_back(p.check_box1);
    b.push_back(p.check_box3);
    b.insert(b.end(), p.buttons.begin(), p.buttons.end());
    return b;
}

// One style property of one element over a range of strip widths: floor(a + b * width).
// Horizontal ones (left, width) may follow the strip's width; the others stay constant.
struct Property {
    std::string selector, name;
    bool horizontal;
};

// The values of every property for a strip width, in a fixed order.
struct Sample {
    int strip_width;
    std::vector<int> values;
};

std::vector<Property> Properties() {
    std::vector<Property> p;
    for (const Control& c : kControls) {
        const std::string s = std::string("#") + c.id;
        p.push_back({s, "left", true});
        p.push_back({s, "top", false});
        if (!c.sized) continue;
        p.push_back({s, "width", true});
        p.push_back({s, "height", false});
    }
    p.push_back({"#Panel1", "height", false});
    // A spinner wider than tall has its buttons side by side: down on the left, up on the right.
    for (const char* id : {"#UpDown1", "#UpDown2", "#UpDown3"})
        p.push_back({id, "flex-direction", false});
    return p;
}

Sample SampleAt(int strip_width, const StripNeeds& needs, Pointer pointer) {
    const StripPlan plan = PlanStripWholeTexts(strip_width, needs, pointer);
    Sample s{strip_width, {}};
    const std::vector<StripBox> boxes = Boxes(plan);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        s.values.push_back(boxes[i].x);
        s.values.push_back(boxes[i].y);
        if (!kControls[i].sized) continue;
        s.values.push_back(boxes[i].width);
        s.values.push_back(boxes[i].height);
    }
    s.values.push_back(plan.height);
    for (const StripBox& b : plan.updowns) s.values.push_back(b.width > b.height ? 1 : 0);
    return s;
}

// The slopes b for which some a gives floor(a + b * w) == value at every sample: an open
// interval, from the samples taken in pairs.
struct Slopes {
    double low = -1e9, high = 1e9;
    bool Empty() const { return !(low < high); }
};

void Narrow(Slopes& s, const Sample& a, const Sample& b, std::size_t k) {
    const double dw = b.strip_width - a.strip_width;
    const double dv = b.values[k] - a.values[k];
    if (dw > 0) {
        s.low = std::max(s.low, (dv - 1) / dw);
        s.high = std::min(s.high, (dv + 1) / dw);
    } else {
        s.low = std::max(s.low, (dv + 1) / dw);
        s.high = std::min(s.high, (dv - 1) / dw);
    }
}

// Printed as CSS: a constant, or round(down, calc(a + b%), 1px) of the strip's width (the
// containing block's, 100%), with a plain calc() before it for browsers without round().
struct Rule {
    std::string text;
    double a = 0, b = 0;  // as printed
    bool linear = false;
};

std::string Number(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

Rule RuleFor(const Property& p, const std::vector<Sample>& samples, std::size_t k) {
    Rule r;
    bool constant = true;
    for (const Sample& s : samples) constant = constant && s.values[k] == samples[0].values[k];
    if (constant) {
        const int v = samples[0].values[k];
        if (p.name == "flex-direction")
            r.text = v ? "row-reverse" : "column";
        else
            r.text = std::to_string(v) + "px";
        r.a = v;
        return r;
    }
    Slopes slopes;
    for (std::size_t i = 0; i < samples.size(); ++i)
        for (std::size_t j = i + 1; j < samples.size(); ++j)
            Narrow(slopes, samples[i], samples[j], k);
    const double b = std::stod(Number((slopes.low + slopes.high) / 2 * 100, 6)) / 100;
    double lo = -1e9, hi = 1e9;  // a's open interval for that slope
    for (const Sample& s : samples) {
        lo = std::max(lo, s.values[k] - b * s.strip_width);
        hi = std::min(hi, s.values[k] + 1 - b * s.strip_width);
    }
    r.linear = true;
    r.a = std::stod(Number((lo + hi) / 2, 4));
    r.b = b;
    const std::string calc = "calc(" + Number(r.a, 4) + "px + " + Number(b * 100, 6) + "%)";
    const std::string rough = "calc(" + Number(r.a - 0.5, 4) + "px + " + Number(b * 100, 6) + "%)";
    r.text = rough + ";" + p.name + ":round(down," + calc + ",1px)";
    return r;
}

// The value a printed rule gives at a width, as a browser working in single precision would.
bool Holds(const Rule& r, const Sample& s, std::size_t k) {
    if (!r.linear) return static_cast<int>(r.a) == s.values[k];
    const float v = static_cast<float>(r.a) + static_cast<float>(r.b) * s.strip_width;
    const double margin = 2e-3;
    return std::floor(v - margin) == s.values[k] && std::floor(v + margin) == s.values[k];
}

// A range of form widths [from, to) (to 0: no upper end; from 0: no lower end) and its rules.
struct Range {
    int from, to;
    std::vector<Rule> rules;
};

bool Fits(const std::vector<Property>& props, const std::vector<Sample>& samples) {
    for (std::size_t k = 0; k < props.size(); ++k) {
        bool constant = true;
        for (const Sample& s : samples) constant = constant && s.values[k] == samples[0].values[k];
        if (constant) continue;
        if (!props[k].horizontal) return false;
        Slopes slopes;
        for (std::size_t i = 0; i < samples.size(); ++i)
            for (std::size_t j = i + 1; j < samples.size(); ++j)
                Narrow(slopes, samples[i], samples[j], k);
        if (slopes.Empty()) return false;
        const Rule r = RuleFor(props[k], samples, k);
        for (const Sample& s : samples)
            if (!Holds(r, s, k)) return false;
    }
    return true;
}

// The form's widths from the widest down, cut into the fewest ranges each of whose properties
// one rule gives; the widest width and wider in a range of their own when widest_alone (the
// design, in plain pixels). strip(form width) is the strip's width for that form.
template <typename StripOf>
std::vector<Range> Ranges(const std::vector<Property>& props, int widest, int narrowest,
                          bool widest_alone, const StripNeeds& needs, Pointer pointer,
                          StripOf strip) {
    std::vector<Range> ranges;
    std::vector<Sample> samples{SampleAt(strip(widest), needs, pointer)};
    int top = widest;
    const auto close = [&](int from) {
        Range r{from, top == widest ? 0 : top + 1, {}};
        for (std::size_t k = 0; k < props.size(); ++k)
            r.rules.push_back(RuleFor(props[k], samples, k));
        ranges.push_back(r);
    };
    for (int w = widest - 1; w >= narrowest; --w) {
        samples.push_back(SampleAt(strip(w), needs, pointer));
        if (!(widest_alone && top == widest) && Fits(props, samples)) continue;
        samples.pop_back();
        close(w + 1);
        top = w;
        samples = {SampleAt(strip(w), needs, pointer)};
    }
    close(0);
    return ranges;
}

std::string Block(const std::vector<Property>& props, const std::vector<Rule>& rules,
                  const std::vector<Rule>* base) {
    std::map<std::string, std::string> by_selector;
    std::vector<std::string> order;
    for (std::size_t k = 0; k < props.size(); ++k) {
        if (base && (*base)[k].text == rules[k].text) continue;
        const std::string& sel = props[k].selector;
        if (!by_selector.count(sel)) order.push_back(sel);
        by_selector[sel] += props[k].name + ":" + rules[k].text + ";";
        if (sel == "#Panel1" && props[k].name == "height") {
            // The scene box takes the height the strip leaves.
            order.push_back("#Scene");
            by_selector["#Scene"] += "--strip-h:" + rules[k].text + ";";
        }
    }
    std::string out;
    for (const std::string& sel : order) {
        std::string body = by_selector[sel];
        body.pop_back();
        out += sel + "{" + body + "}\n";
    }
    return out;
}

std::string Condition(const Range& r) {
    if (r.from && r.to)
        return "(" + std::to_string(r.from) + "px<=width<" + std::to_string(r.to) + "px)";
    if (r.to) return "(width<" + std::to_string(r.to) + "px)";
    return "(width>=" + std::to_string(r.from) + "px)";
}

std::string Needs(const StripNeeds& n) {
    return std::to_string(n.labels[0]) + " " + std::to_string(n.labels[1]) + " " +
           std::to_string(n.labels[2]) + " " + std::to_string(n.check_box) + " " +
           std::to_string(n.buttons[0]) + " " + std::to_string(n.buttons[1]);
}

// Every width again, through the printed rules: PlanStrip's pixels or a failure.
bool Verify(const std::vector<Property>& props, const std::vector<Range>& ranges, int widest,
            int narrowest, const StripNeeds& needs, Pointer pointer, int (*strip)(int)) {
    for (int w = narrowest; w <= widest + 200; ++w) {
        const Sample s = SampleAt(strip(w), needs, pointer);
        const Range* in = nullptr;
        for (const Range& r : ranges)
            if ((!r.from || w >= r.from) && (!r.to || w < r.to)) in = &r;
        for (std::size_t k = 0; k < props.size(); ++k) {
            if (!in || !Holds(in->rules[k], s, k)) {
                std::fprintf(stderr, "strip_css: %s %s misses at form width %d\n",
                             props[k].selector.c_str(), props[k].name.c_str(), w);
                return false;
            }
        }
    }
    return true;
}

int FineStrip(int form) {
    return std::min(form, kStripDesignWidth);
}
int CoarseStrip(int form) {
    return form;
}

int Main() {
    const std::vector<Property> props = Properties();
    const int fine_narrowest = NarrowestStripWidth(kFineNeeds, Pointer::kFine);
    const int coarse_narrowest = NarrowestStripWidth(kCoarseNeeds, Pointer::kCoarse);
    const std::vector<Range> fine = Ranges(props, kStripDesignWidth, fine_narrowest, true,
                                           kFineNeeds, Pointer::kFine, FineStrip);
    const std::vector<Range> coarse = Ranges(props, kWidestCoarse, coarse_narrowest, false,
                                             kCoarseNeeds, Pointer::kCoarse, CoarseStrip);
    if (!Verify(props, fine, kStripDesignWidth, fine_narrowest, kFineNeeds, Pointer::kFine,
                FineStrip) ||
        !Verify(props, coarse, kWidestCoarse, coarse_narrowest, kCoarseNeeds, Pointer::kCoarse,
                CoarseStrip))
        return 1;

    std::string css = "/* Made by web/strip_css.cpp from layout/strip_plan.h and scene_fit.h. */\n";
    // The largest box of the scene's proportions in the form's width and the height the strip
    // leaves; never below the least scale (the page scrolls then).
    const std::string sw = std::to_string(kSceneWidth), sh = std::to_string(kSceneHeight);
    const std::string least = Number(kSceneWidth * kMinSceneScale, 4) + "px";
    css += "#Scene{aspect-ratio:" + sw + "/" + sh + "}\n";
    for (const char* vh : {"100vh", "100svh"})
        css += std::string("#Scene{width:min(100%,max(") + least + ",calc((" + vh +
               " - var(--strip-h)) * " + sw + " / " + sh + ")))}\n";
    css += "#Panel1{width:min(100%," + std::to_string(kStripDesignWidth) + "px)}\n";
    css += ":root{--kv-needs:" + Needs(kFineNeeds) + "}\n";
    css += Block(props, fine[0].rules, nullptr);
    css += "@media not all and (pointer:coarse){\n";
    for (std::size_t i = 1; i < fine.size(); ++i)
        css += "@container form " + Condition(fine[i]) + "{\n" +
               Block(props, fine[i].rules, &fine[0].rules) + "}\n";
    css += "}\n@media (pointer:coarse){\n#Panel1{width:100%}\n:root{--kv-needs:" +
           Needs(kCoarseNeeds) + "}\n";
    css += Block(props, coarse[0].rules, &fine[0].rules);
    for (std::size_t i = 1; i < coarse.size(); ++i)
        css += "@container form " + Condition(coarse[i]) + "{\n" +
               Block(props, coarse[i].rules, &coarse[0].rules) + "}\n";
    css += "}\n";
    std::fputs(css.c_str(), stdout);
    return 0;
}

}  // namespace
}  // namespace kurvolant

int main() {
    return kurvolant::Main();
}
