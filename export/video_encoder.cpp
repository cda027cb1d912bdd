#include "export/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <cstring>
#include <new>
#include <numeric>
#include <string>

#include "export/fd_output.h"
#include "export/library_log.h"
#include "export/yuv420.h"

namespace kurvolant {

namespace {

constexpr int kIoBufferSize = 1 << 16;

std::string AvReason(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

int WritePacket(void* opaque, std::uint8_t* bytes, int size) {
    auto* out = static_cast<FdOutput*>(opaque);
    return out->Write(bytes, static_cast<std::size_t>(size)) ? size : AVERROR(EIO);
}

std::int64_t SeekOutput(void* opaque, std::int64_t offset, int whence) {
    auto* out = static_cast<FdOutput*>(opaque);
    whence &= ~AVSEEK_FORCE;
    const std::int64_t at =
        out->Seek(offset, whence == AVSEEK_SIZE ? FdOutput::kSizeQuery : whence);
    return at < 0 ? AVERROR(EIO) : at;
}

// Threads of each encoder, the same on every machine: the bytes of a video depend on how its
// encoder splits the work, and a recording of the same input must give the same file anywhere.
constexpr int kEncoderThreads = 2;

// How each format is made: container, encoder and the encoder's options.
struct Recipe {
    const char* container;
    const char* encoder;
    // Quality settings chosen for this picture (large flat areas and one-pixel lines), and the
    // encoder's look-ahead and threads held to what memory allows at any size: each frame an
    // encoder holds back costs at least 1.5 bytes a pixel, 48 MiB at 8192x4096, and their
    // defaults hold tens (VP9 looks 25 frames ahead, x264 keeps frames per thread and takes
    // one and a half threads per core).
    std::initializer_list<std::pair<const char*, const char*>> options;
};

const Recipe& RecipeFor(AnimationFormat format) {
    // ultrafast already looks no frame ahead and uses no B-frames; said here all the same, and
    // the look-ahead thread's own buffer of frames is turned off too.
    static const Recipe kMp4{"mp4",
                             "libx264",
                             {{"preset", "ultrafast"},
                              {"crf", "18"},
                              {"x264-params", "rc-lookahead=0:sync-lookahead=0:bframes=0"}}};
    // No look-ahead, so no alternate reference frame either; the threads share rows of tiles.
    // What stays is libvpx's own: room for three 16-byte tokens a pixel, cleared at the start
    // (1.6 GB at 8192x4096), and its reference frames.
    static const Recipe kWebM{"webm",
                              "libvpx-vp9",
                              {{"deadline", "realtime"},
                               {"cpu-used", "8"},
                               {"crf", "20"},
                               {"lag-in-frames", "0"},
                               {"auto-alt-ref", "0"},
                               {"row-mt", "1"}}};
    return format == AnimationFormat::Mp4 ? kMp4 : kWebM;
}

class VideoEncoder final : public FrameEncoder {
public:
    VideoEncoder(int fd, QSize size) : out_(fd), size_(size) {}

    // Separate from the constructor so that the destructor frees what a failure leaves.
    void Open(AnimationFormat format, int fps, int stretch) {
        const QSize size = size_;
        if (size.width() < 1 || size.height() < 1) throw EncodeError("a video needs pixels");
        const Recipe& recipe = RecipeFor(format);
        const int w = (size.width() + 1) & ~1, h = (size.height() + 1) & ~1;

        Check(avformat_alloc_output_context2(&format_, nullptr, recipe.container, nullptr),
              "container");
        errors_.Watch(format_);
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
        if (buffer) {
            io_ = avio_alloc_context(buffer, kIoBufferSize, 1, &out_, nullptr, WritePacket,
                                     SeekOutput);
        }
        if (!io_) {
            av_free(buffer);
            throw std::bad_alloc();
        }
        format_->pb = io_;
        // Bit-exact: no random segment identifiers, dates or library versions in the file.
        format_->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;

        const AVCodec* codec = avcodec_find_encoder_by_name(recipe.encoder);
        if (!codec) throw EncodeError(std::string("no encoder ") + recipe.encoder);
        stream_ = avformat_new_stream(format_, nullptr);
        codec_ = avcodec_alloc_context3(codec);
        if (!stream_ || !codec_) throw std::bad_alloc();
        errors_.Watch(codec_);
        codec_->width = w;
        codec_->height = h;
        codec_->pix_fmt = AV_PIX_FMT_YUV420P;
        // A frame lasts stretch / fps seconds; the rate is kept in lowest terms (12.5 is 25/2).
        const int common = std::gcd(fps, stretch);
        codec_->time_base = {stretch / common, fps / common};
        codec_->framerate = {fps / common, stretch / common};
        codec_->sample_aspect_ratio = {1, 1};
        codec_->thread_count = kEncoderThreads;
        codec_->flags |= AV_CODEC_FLAG_BITEXACT;
        // The conversion uses BT.709 in limited range; say so, for players that look.
        codec_->color_range = AVCOL_RANGE_MPEG;
        codec_->colorspace = AVCOL_SPC_BT709;
        codec_->color_primaries = AVCOL_PRI_BT709;
        codec_->color_trc = AVCOL_TRC_BT709;
        if (format_->oformat->flags & AVFMT_GLOBALHEADER)
            codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = nullptr;
        for (const auto& [key, value] : recipe.options) av_dict_set(&options, key, value, 0);
        const int opened = avcodec_open2(codec_, codec, &options);
        av_dict_free(&options);
        Check(opened, recipe.encoder);
        Check(avcodec_parameters_from_context(stream_->codecpar, codec_), "parameters");
        stream_->time_base = codec_->time_base;
        stream_->avg_frame_rate = codec_->framerate;

        picture_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!picture_ || !packet_) throw std::bad_alloc();
        picture_->format = AV_PIX_FMT_YUV420P;
        picture_->width = w;
        picture_->height = h;
        Check(av_frame_get_buffer(picture_, 0), "frame");
        Check(avformat_write_header(format_, nullptr), "header");
    }

    ~VideoEncoder() override {
        // Unfinished: whatever the muxer still holds must not reach the file.
        out_.Abandon();
        av_packet_free(&packet_);
        av_frame_free(&picture_);
        avcodec_free_context(&codec_);
        avformat_free_context(format_);
        if (io_) av_freep(&io_->buffer);
        avio_context_free(&io_);
    }

    void Add(const QImage& frame, const QRect& changed) override {
        // The encoder may still hold the last picture; it then gets a copy, not a changed one,
        // and the copy keeps the last picture's pixels, so only the changed blocks are redone.
        Check(av_frame_make_writable(picture_), "frame");
        const Yuv420Planes planes{
            {picture_->data[0], picture_->data[1], picture_->data[2]},
            {picture_->linesize[0], picture_->linesize[1], picture_->linesize[2]},
            QSize(picture_->width, picture_->height)};
        const QRect whole(0, 0, picture_->width, picture_->height);
        converter_.Convert(frame, frames_ == 0 ? whole : changed, planes);
        picture_->pts = frames_++;
        Send(picture_);
    }

    void Finish() override {
        Send(nullptr);
        Check(av_write_trailer(format_), "trailer");
        avio_flush(io_);
        if (!out_.Error().empty()) throw EncodeError(out_.Error(), out_.ErrorNumber());
    }

private:
    void Send(AVFrame* picture) {
        Check(avcodec_send_frame(codec_, picture), "encoding");
        for (;;) {
            const int got = avcodec_receive_packet(codec_, packet_);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
            Check(got, "encoding");
            if (packet_->duration == 0) packet_->duration = 1;
            av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            Check(av_interleaved_write_frame(format_, packet_), "writing");
        }
    }

    void Check(int result, const char* what) {
        if (result >= 0) return;
        if (!out_.Error().empty()) throw EncodeError(out_.Error(), out_.ErrorNumber());
        if (result == AVERROR(ENOMEM) || errors_.SayOutOfMemory()) throw std::bad_alloc();
        // The library's own words where it logged any: its error codes are often generic.
        const std::string logged = errors_.Text();
        throw EncodeError(std::string(what) + ": " + (logged.empty() ? AvReason(result) : logged));
    }

    LibraryErrors errors_;  // what the libraries log about this encoder
    FdOutput out_;
    QSize size_;
    Yuv420Converter converter_;
    AVFormatContext* format_ = nullptr;
    AVIOContext* io_ = nullptr;
    AVStream* stream_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* picture_ = nullptr;
    AVPacket* packet_ = nullptr;
    std::int64_t frames_ = 0;
};

}  // namespace

std::unique_ptr<FrameEncoder> OpenVideoEncoder(AnimationFormat format, int fd, QSize size, int fps,
                                               int stretch) {
    auto encoder = std::make_unique<VideoEncoder>(fd, size);
    encoder->Open(format, fps, stretch);
    return encoder;
}

}  // namespace kurvolant
