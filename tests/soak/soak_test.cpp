// Long seeded runs of the window's events straight through the drawing pass, with the state's
// guarantees checked after every single pass.
//
// How many passes: KURVOLANT_SOAK_PASSES, set by tests/soak/CMakeLists.txt to 200,000 in the
// optimised builds and to 20,000 when built with sanitizers (Debug and about ten times slower),
// shared by the parts: runs of seeds of their own, one CTest test each, so that they run side
// by side. The environment variables KURVOLANT_SOAK_PASSES and KURVOLANT_SOAK_SEED override
// count and seed for one longer or different run; the seed in use is printed, so any run (and
// any part) can be repeated.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "session/read_param.h"
#include "geometry/angles.h"
#include "geometry/extended_sum.h"
#include "geometry/roll_pose.h"
#include "render/qt_frame.h"
#include "tests/support/pass_inputs.h"

namespace kurvolant {
namespace {

// AddressSanitizer keeps freed memory in quarantine and pools its own, so there the resident
// size says nothing about our leaks (it moves by megabytes either way); LeakSanitizer reports
// those at exit instead. GCC names it with a macro, clang (the asan preset) as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define KURVOLANT_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KURVOLANT_SOAK_ASAN 1
#endif
#endif
#if defined(KURVOLANT_SOAK_ASAN)
constexpr bool kCompareRss = false;
#else
constexpr bool kCompareRss = true;
#endif

constexpr int kStartW = 1006;
constexpr int kStartH = 497;
constexpr int kMaxW = 1920;  // a maximised window on a full-HD screen
constexpr int kMaxH = 1080;
constexpr int kRssBaselinePass = 1000;
// The opening stretch: the smallest circle at t = pi/2 wraps its trace after 1,597 passes and
// runs off this area's right edge after about 1,900 ticks (25 t > 1200 + 25).
constexpr int kOpening = 2000;
constexpr int kOpeningW = 1200;
constexpr int kOpeningH = 140;

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

long EnvOr(const char* name, long fallback) {
    return EnvSet(name) ? std::strtol(std::getenv(name), nullptr, 0) : fallback;
}

// Resident set size of this process, or -1 when it cannot be read. Free memory the allocator
// keeps for reuse is handed back first (a maximised frame leaves megabytes of it), so that the
// size reflects what is still in use.
long RssKiB() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

enum Event { kTick, kRepaint, kToggle, kField, kReset, kResize, kEventKinds };
constexpr const char* kEventNames[kEventKinds] = {"tick",  "repaint", "toggle",
                                                  "field", "reset",   "resize"};

int Uniform(std::mt19937& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// Field texts a user (or a paste) can produce: valid; out of range or wrapping; malformed;
// non-ASCII ("ä5", fullwidth "１２", "5€", an emoji).
constexpr const char* kTexts[] = {
    "0",
    "25",
    "100",
    "70",
    "50",
    "160",
    "012",
    "  80",
    "$A0",
    "0x1F",
    "-1",
    "161",
    "-30 ",
    "99999999999",
    "2147483648",
    "-2147483649",
    "x7fffffff",
    "$FFFFFFFF",
    "",
    "0x",
    "12a",
    "\t5",
    "- 5",
    "+",
    "-",
    "$",
    "\303\2445",  // "ä5": octal escapes end after three digits, hex ones run on
    "\xef\xbc\x91\xef\xbc\x92",
    "5\xe2\x82\xac",
    "\xf0\x9f\x8c\x80",
};

std::string RandomText(std::mt19937& rng) {
    switch (Uniform(rng, 0, 3)) {
        case 0:  // in range, decimal
            return std::to_string(Uniform(rng, 0, 160));
        case 1: {  // random bytes, NUL and invalid UTF-8 included
            std::string s(static_cast<std::size_t>(Uniform(rng, 0, 12)), '\0');
            for (char& c : s) c = static_cast<char>(Uniform(rng, 0, 255));
            return s;
        }
        default:
            return kTexts[Uniform(rng, 0, static_cast<int>(std::size(kTexts)) - 1)];
    }
}

// A resize in a busy stretch: anything from tiny (ground row above the image) to maximised,
// mostly modest sizes, which keep the passes cheap.
QSize BusyArea(std::mt19937& rng) {
    const int kind = Uniform(rng, 0, 19);
    if (kind == 0) return {Uniform(rng, 1, 120), Uniform(rng, 1, 120)};
    if (kind == 1) return {kMaxW, kMaxH};
    if (kind <= 3) return {Uniform(rng, kStartW + 1, kMaxW), Uniform(rng, kStartH + 1, kMaxH)};
    if (kind <= 7) return {kStartW, kStartH};
    return {Uniform(rng, 160, kStartW), Uniform(rng, 120, kStartH)};
}

// The area of a calm stretch, which lasts thousands of passes: small, the start size, or wider
// than the start but low. Wide lets a roll outlast the trace while the run-off rule applies; low
// keeps such long stretches cheap, as the sanitizer build pays for every pixel.
QSize CalmArea(std::mt19937& rng) {
    const int kind = Uniform(rng, 0, 19);
    if (kind <= 4) return {Uniform(rng, kStartW + 1, kMaxW), Uniform(rng, 60, 200)};
    if (kind <= 7) return {kStartW, kStartH};
    return {Uniform(rng, 160, 640), Uniform(rng, 120, 360)};
}

class SoakRun {
public:
    explicit SoakRun(std::uint32_t seed) : rng_(seed), seed_(seed) {
        state_.StartRoll(kStartW);
        storage_ = state_.TracePoints().data();
        slots_ = state_.TracePoints().size();
        limit_ = state_.TraceLimit();
        t_ = state_.RollParam();
        // The run opens with the smallest circle rolling across a wide area while the timer runs,
        // long enough to wrap the trace and then run off: random stretches seldom roll that far
        // with the run-off rule in force. Then it stops there until the trace wraps with the
        // timer off, and is maximised for a pass: rare in random stretches too, so that every
        // part, however short, meets every rule.
        texts_ = {"25", "25", "10"};
        size_ = {kOpeningW, kOpeningH};
        timer_ = true;
        calm_ = true;
        phase_left_ = kOpening + 1;
    }

    // One event of the window and the pass that ends it; false when a check failed (the
    // failure then says which pass, so the run can be repeated up to it).
    bool Step(long pass) {
        const Event e = NextEvent();
        switch (e) {
            case kTick:
                state_.TickRoll();
                t_ = AddExtended(kExtended0025, t_);  // the sum itself is tested on its own
                break;
            case kRepaint:
                break;
            case kToggle:
                if (Coin(0.5)) {
                    draw_curve_ = !draw_curve_;
                } else {
                    draw_ellipse_ = !draw_ellipse_;
                }
                break;
            case kField:
                texts_[static_cast<std::size_t>(In(0, 2))] = RandomText(rng_);
                state_.ClearTrace();
                kept_.clear();
                break;
            case kReset:
                state_.ResetRoll();
                t_ = kHalfPi;
                kept_.clear();
                break;
            case kResize:
                size_ = maximise_due_      ? QSize(kMaxW, kMaxH)
                        : calm_resize_due_ ? CalmArea(rng_)
                                           : BusyArea(rng_);
                calm_resize_due_ = false;
                maximise_due_ = false;
                break;
            case kEventKinds:
                break;
        }
        ++events_[e];
        if (size_.width() > kStartW || size_.height() > kStartH) ++beyond_start_passes_;
        if (size_ == QSize(kMaxW, kMaxH)) ++maximised_passes_;

        const PassInputs in{texts_[0],     texts_[1], texts_[2],     draw_curve_,
                            draw_ellipse_, timer_,    size_.width(), size_.height()};
        const testing::AssertionResult ok = PassAndCheck(in);
        if (!ok) {
            testing::Message m;
            m << "pass " << pass << " (seed " << seed_ << "), after a " << kEventNames[e] << ", "
              << in.width << "x" << in.height << (in.timer_enabled ? ", timer on" : ", timer off")
              << ": " << ok.message();
            failure_ = m.GetString();
        }
        return ok;
    }

    const std::string& failure() const { return failure_; }

    // What the run went through, so a change that stops covering something shows.
    void ExpectEverythingHappened() const {
        for (int e = 0; e < kEventKinds; ++e) EXPECT_GT(events_[e], 0) << kEventNames[e];
        EXPECT_GT(wraps_timer_on_, 0);
        EXPECT_GT(wraps_timer_off_, 0);
        EXPECT_GT(run_offs_, 0);
        EXPECT_GT(beyond_start_passes_, 0);
        EXPECT_GT(maximised_passes_, 0);
        std::printf("events:");
        for (int e = 0; e < kEventKinds; ++e) std::printf(" %s %ld", kEventNames[e], events_[e]);
        std::printf(
            "\nwraps %ld (timer on) + %ld (off), run-offs %ld, passes beyond the start "
            "size %ld, maximised %ld\n",
            wraps_timer_on_, wraps_timer_off_, run_offs_, beyond_start_passes_, maximised_passes_);
    }

private:
    // Calm stretches let the trace fill up and wrap or the roll run off; busy ones mix all the
    // events. The animation runs or not for a whole stretch, or is switched in a busy one (the
    // start/stop button, which has no pass of its own).
    Event NextEvent() {
        for (;;) {
            if (--phase_left_ <= 0 && opening_ == Opening::kRolling) {
                opening_ = Opening::kStopped;
                timer_ = false;
                phase_left_ = limit_ + 1;  // a wrap, whatever the run-off left in the trace
            } else if (phase_left_ <= 0 && opening_ == Opening::kStopped) {
                opening_ = Opening::kDone;
                maximise_due_ = true;
                phase_left_ = 1;
                return kResize;
            } else if (phase_left_ <= 0) {
                calm_ = Coin(0.5);
                phase_left_ = calm_ ? In(800, 3000) : In(20, 300);
                timer_ = Coin(0.6);
                calm_resize_due_ = calm_;
                if (calm_) return kResize;
            }
            const int roll = In(0, 999);
            if (calm_) return roll < 990 ? kTick : roll < 995 ? kRepaint : kToggle;
            if (roll < 50) {
                timer_ = !timer_;
                continue;
            }
            return roll < 600   ? kTick
                   : roll < 680 ? kRepaint
                   : roll < 760 ? kToggle
                   : roll < 880 ? kField
                   : roll < 920 ? kReset
                                : kResize;
        }
    }

    bool Coin(double p) { return std::bernoulli_distribution(p)(rng_); }
    int In(int lo, int hi) { return Uniform(rng_, lo, hi); }

    testing::AssertionResult PassAndCheck(const PassInputs& in) {
        // The pass works from the state as the event left it.
        const double t_before = state_.RollParam();
        const QImage image = PaintFrameImage(kurvolant::Step(state_, in));

        const int a = ReadParam(in.text_a, 25, 160);
        const int b = ReadParam(in.text_b, 25, 160);
        const int d = ReadParam(in.text_d, 0, 160);
        const FramePoints f = ComputeFramePoints(a, b, d, t_before, in.height);

        // What the trace must now hold: every point since its last restart, this one the newest.
        kept_.push_back(f.tracer);
        if (static_cast<std::int32_t>(kept_.size()) > limit_) {
            kept_.clear();
            ++(in.timer_enabled ? wraps_timer_on_ : wraps_timer_off_);
        }
        if (in.timer_enabled && std::max(a, b) + in.width < f.pose.L) {
            kept_.clear();
            t_ = 0.0;
            ++run_offs_;
        }

        if (image.size() != QSize(in.width, in.height))
            return testing::AssertionFailure()
                   << "image of " << image.width() << "x" << image.height();
        const std::int32_t count = state_.TraceCount();
        if (count < 0 || count > state_.TraceLimit() + 1 || state_.TraceLimit() != limit_)
            return testing::AssertionFailure()
                   << "count " << count << ", limit " << state_.TraceLimit();
        if (state_.TracePoints().size() != slots_ || state_.TracePoints().data() != storage_)
            return testing::AssertionFailure()
                   << "storage moved or resized to " << state_.TracePoints().size();
        const double t = state_.RollParam();
        if (!std::isfinite(t) || t < 0.0 || t != t_)
            return testing::AssertionFailure() << "t = " << t << ", expected " << t_;
        const auto trace = state_.Trace();
        if (!std::equal(trace.begin(), trace.end(), kept_.begin(), kept_.end()))
            return testing::AssertionFailure() << "trace of " << trace.size() << " points, "
                                               << kept_.size() << " kept expected";
        return CheckGeometry(f, a, b, in.height);
    }

    // The pose numbers are finite and the outline lies where a rigid ellipse can: every vertex
    // within max(a, b) of the centre, the centre within max(a, b) of the contact point.
    static testing::AssertionResult CheckGeometry(const FramePoints& f, int a, int b, int H) {
        const RollPose& p = f.pose;
        for (double v : {p.phi, p.psi, p.spsi, p.cpsi, p.xc, p.yc, p.L, f.tracer.X, f.tracer.Y}) {
            if (!std::isfinite(v)) return testing::AssertionFailure() << "pose value " << v;
        }
        if (p.y0 != H - 80) return testing::AssertionFailure() << "ground row " << p.y0;
        const double reach = std::max(a, b) + 1.0;  // rounding moves each coordinate by <= 0.5
        const TPoint m = f.markers[kMarkerM];
        if (std::abs(m.X - p.L) > reach || std::abs(m.Y - p.y0) > reach)
            return testing::AssertionFailure()
                   << "centre (" << m.X << ", " << m.Y << ") far from the contact point at " << p.L;
        for (const TPoint& v : f.outline) {
            if (std::abs(v.X - m.X) > reach || std::abs(v.Y - m.Y) > reach)
                return testing::AssertionFailure()
                       << "outline vertex (" << v.X << ", " << v.Y << ") far from the centre";
        }
        return testing::AssertionSuccess();
    }

    std::mt19937 rng_;
    std::uint32_t seed_ = 0;
    RollState state_;
    const TracePoint* storage_ = nullptr;
    std::size_t slots_ = 0;
    std::int32_t limit_ = 0;
    double t_ = 0.0;                // t as the events and run-offs must have left it
    std::vector<TracePoint> kept_;  // the trace as it must be
    std::array<std::string, 3> texts_;
    bool draw_curve_ = true;
    bool draw_ellipse_ = true;
    bool timer_;
    QSize size_;
    bool calm_;
    int phase_left_;
    bool calm_resize_due_ = false;  // a calm stretch opens with a resize to its own area
    enum class Opening { kRolling, kStopped, kDone } opening_ = Opening::kRolling;
    bool maximise_due_ = false;  // the opening ends maximised
    std::string failure_;

    std::array<long, kEventKinds> events_{};
    long wraps_timer_on_ = 0;
    long wraps_timer_off_ = 0;
    long run_offs_ = 0;
    long beyond_start_passes_ = 0;
    long maximised_passes_ = 0;
};

// The parts of the soak, a seed each, run side by side by CTest: KURVOLANT_SOAK_PARTS of them
// (tests/soak/CMakeLists.txt), each checking on its own all that the run went through.
constexpr std::uint32_t kPartSeeds[] = {0x6b75727, 0x2c1f0b3d, 0x5e3a9d41, 0x71d08c26};
static_assert(KURVOLANT_SOAK_PARTS >= 1 && KURVOLANT_SOAK_PARTS <= std::size(kPartSeeds));
static_assert(KURVOLANT_SOAK_PASSES % KURVOLANT_SOAK_PARTS == 0, "the parts share the passes");
constexpr long kPartPasses = KURVOLANT_SOAK_PASSES / KURVOLANT_SOAK_PARTS;

// The resident size may grow by this much after the baseline: a leak of more than
// kRssLeakBytesPerPass a pass shows, in a part as in one long run; pages are whole and a few
// caches fill once, which kRssFloorKiB allows in short runs.
constexpr long kRssLeakBytesPerPass = 5;
constexpr long kRssFloorKiB = 64;
long RssSlackKiB(long passes) {
    return std::max(kRssFloorKiB, kRssLeakBytesPerPass * (passes - kRssBaselinePass) / 1024);
}

// One run of passes passes from seed, every pass checked, then what it went through and its
// resident size.
void PlaySoak(long passes, std::uint32_t seed) {
    std::printf("soak: %ld passes, seed %u\n", passes, seed);
    ASSERT_GT(passes, kRssBaselinePass);

    SoakRun soak(seed);
    long rss_baseline = -1;
    for (long pass = 1; pass <= passes; ++pass) {
        ASSERT_TRUE(soak.Step(pass)) << soak.failure();
        if (kCompareRss && pass == kRssBaselinePass) rss_baseline = RssKiB();
    }
    soak.ExpectEverythingHappened();

    if (kCompareRss) {
        const long rss_end = RssKiB();
        std::printf("resident KiB after %d passes %ld, at the end %ld\n", kRssBaselinePass,
                    rss_baseline, rss_end);
        ASSERT_GT(rss_baseline, 0);
        EXPECT_LE(rss_end - rss_baseline, RssSlackKiB(passes));
    } else {
        std::printf("resident size not compared: sanitizer build\n");
    }
}

class Soak : public testing::TestWithParam<std::uint32_t> {};

// KURVOLANT_SOAK_PASSES or KURVOLANT_SOAK_SEED ask for one run instead of the parts: the first
// part plays it (all the parts' passes, its seed, unless given), the others are skipped. A part
// that fails is repeated alone with its own seed and length.
TEST_P(Soak, RandomEventsKeepTheStateSoundPassAfterPass) {
    const bool one_run = EnvSet("KURVOLANT_SOAK_PASSES") || EnvSet("KURVOLANT_SOAK_SEED");
    if (!one_run) {
        PlaySoak(kPartPasses, GetParam());
    } else if (GetParam() == kPartSeeds[0]) {
        PlaySoak(EnvOr("KURVOLANT_SOAK_PASSES", KURVOLANT_SOAK_PASSES),
                 static_cast<std::uint32_t>(EnvOr("KURVOLANT_SOAK_SEED", kPartSeeds[0])));
    } else {
        GTEST_SKIP() << "one run asked for by KURVOLANT_SOAK_PASSES or KURVOLANT_SOAK_SEED";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak,
                         testing::ValuesIn(kPartSeeds, kPartSeeds + KURVOLANT_SOAK_PARTS),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "seed%x", info.param);
                             return std::string(name);
                         });

}  // namespace
}  // namespace kurvolant
