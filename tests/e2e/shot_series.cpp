// Screenshots at a steady pace for the end-to-end tests, quicker than a screenshot tool can start:
// COUNT images of a window's client area, one every GAP_MS, written as PREFIX0.ppm, PREFIX1.ppm,
// ... For each it prints "INDEX MILLISECONDS", the middle of its capture on a monotonic clock.
// Usage: shot_series WINDOW_ID COUNT GAP_MS PREFIX

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

// A 24- or 32-bit image in the server's usual little-endian order (blue, green, red, pad) as PPM.
bool WritePpm(const std::string& path, const uint8_t* data, int width, int height, int stride) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    std::vector<uint8_t> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = p[4 * x + 2];
            row[3 * x + 1] = p[4 * x + 1];
            row[3 * x + 2] = p[4 * x];
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s WINDOW_ID COUNT GAP_MS PREFIX\n", argv[0]);
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const int count = std::atoi(argv[2]);
    const int gap_ms = std::atoi(argv[3]);
    const std::string prefix = argv[4];

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "shot_series: no X display\n");
        return 1;
    }
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!g) {
        std::fprintf(stderr, "shot_series: no window %s\n", argv[1]);
        return 1;
    }
    const int width = g->width, height = g->height;
    std::free(g);

    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(i * gap_ms));
        const Clock::time_point before = Clock::now();
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height), ~0u),
            nullptr);
        const Clock::time_point after = Clock::now();
        if (!image || xcb_get_image_data_length(image) < width * height * 4) {
            std::fprintf(stderr, "shot_series: no 32-bit image of the window\n");
            return 1;
        }
        const bool written = WritePpm(prefix + std::to_string(i) + ".ppm",
                                      xcb_get_image_data(image), width, height, width * 4);
        std::free(image);
        if (!written) {
            std::fprintf(stderr, "shot_series: cannot write %s%d.ppm\n", prefix.c_str(), i);
            return 1;
        }
        std::printf("%d %.1f\n", i, (Ms(before) + Ms(after)) / 2);
    }
    xcb_disconnect(c);
    return 0;
}
