// The long check of the arc length's paths (scripts/arc_paths_check.sh): random shapes and roll
// parameters FIRST .. FIRST + COUNT - 1 of arc_samples.h on every wider path this CPU has, each
// against the baseline to the bit. Prints one line per path, "PATH checked N differing D", and the
// first few differences; exits 1 if any differ.
//   kurvolant_arc_paths_check COUNT [FIRST]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "geometry/arc_length.h"
#include "geometry/arc_paths.h"
#include "geometry/bit_cast.h"
#include "tests/geometry/arc_samples.h"

namespace {

// The seed of the normal test's 10^4 (arc_paths_test.cpp), so that those are the first of these.
constexpr std::uint64_t kSeed = 41;

bool ParseCount(const char* text, std::uint64_t& out) {
    char* end = nullptr;
    out = std::strtoull(text, &end, 10);
    return *text != '\0' && *end == '\0' && text[0] != '-';
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kurvolant;
    std::uint64_t count = 0, first = 0;
    if (argc < 2 || argc > 3 || !ParseCount(argv[1], count) ||
        (argc == 3 && !ParseCount(argv[2], first))) {
        std::fprintf(stderr, "usage: %s COUNT [FIRST]\n", argv[0]);
        return 2;
    }
    const auto paths = AvailableArcPaths();
    if (paths.size() == 1) std::printf("baseline only: nothing to compare\n");
    std::uint64_t differing[3] = {};
    for (std::uint64_t i = first; i < first + count; ++i) {
        const ArcSample s = ArcSampleAt(kSeed, i);
        const double base = ArcLength(ArcPath::kBaseline, s.a, s.b, s.t);
        for (std::size_t k = 1; k < paths.size(); ++k) {
            const double wide = ArcLength(paths[k], s.a, s.b, s.t);
            if (BitCast<std::uint64_t>(wide) == BitCast<std::uint64_t>(base)) continue;
            if (++differing[k] <= 5) {
                std::printf("differs: %s sample %llu a=%d b=%d t=%a: %a against %a\n",
                            ArcPathName(paths[k]), static_cast<unsigned long long>(i), s.a, s.b,
                            s.t, wide, base);
            }
        }
    }
    bool all_same = true;
    for (std::size_t k = 1; k < paths.size(); ++k) {
        std::printf("%s checked %llu differing %llu\n", ArcPathName(paths[k]),
                    static_cast<unsigned long long>(count),
                    static_cast<unsigned long long>(differing[k]));
        all_same = all_same && differing[k] == 0;
    }
    return std::fflush(stdout) == 0 && all_same ? 0 : 1;
}
