#pragma once
// RGB32 frames into 4:2:0 planes (BT.709, limited range), made for flat colours and one-pixel
// lines. Plain subsampling turns a thin blue line on white into a grey one with a blue fringe;
// here each 2x2 block takes the chroma, among its pixels' own and their mean, that lets every
// pixel come closest to its colour once each pixel's luma is chosen for it, counting the
// clipping a player does (white beside blue gets a luma above nominal white). Judged with each
// pixel seeing its block's chroma, as FFmpeg's own conversion shows it.

#include <QImage>
#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>
#include <unordered_map>

namespace kurvolant {

struct Yuv420Planes {
    std::uint8_t* data[3];  // Y, Cb, Cr
    int pitch[3];
    QSize size;  // luma size, even; beyond the frame the edge pixels repeat
};

class Yuv420Converter {
public:
    // Updates the planes where rect lies (grown to whole 2x2 blocks) from frame (Format_RGB32).
    void Convert(const QImage& frame, const QRect& rect, const Yuv420Planes& planes);

private:
    using Block = std::array<std::uint32_t, 4>;  // pixels left to right, top to bottom
    struct Codes {
        std::uint8_t y[4], cb, cr;
    };
    struct BlockHash {
        std::size_t operator()(const Block& b) const;
    };
    static Codes Solve(const Block& block);

    // The few colours of a frame make few distinct blocks: each is solved once.
    std::unordered_map<Block, Codes, BlockHash> solved_;
};

}  // namespace kurvolant
