// Animations recorded from the window's passes, decoded by FFmpeg's own tools and compared frame
// by frame with the program's PNG export of the same tick.

#include <fcntl.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "draw/paint_pass.h"
#include "export/animation_file.h"
#include "export/animation_recorder.h"
#include "geometry/roll_pose.h"
#include "sim/roll_state.h"

namespace kurvolant {
namespace {

// Runs a tool to its end; its standard output, or a failure with its standard error.
QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(300000)) << program.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << " " << args.join(' ').toStdString()
                               << "\n"
                               << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The command-line options that give these settings' picture.
QStringList PictureArgs(const AnimationSettings& s) {
    QStringList args{
        "--a",     QString::number(s.a),    "--b",    QString::number(s.b),
        "--d",     QString::number(s.d),    "--size", QString("%1x%2").arg(s.width).arg(s.height),
        "--scale", QString::number(s.scale)};
    if (!s.draw_curve) args << "--no-curve";
    if (!s.draw_ellipse) args << "--no-ellipse";
    return args;
}

QImage Rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// Peak signal-to-noise ratio over R, G and B of the reference's pixels (the video may be a row
// or column larger).
double Psnr(const QImage& reference, const QImage& decoded) {
    const QImage r = Rgb(reference), d = Rgb(decoded);
    double sum = 0;
    for (int y = 0; y < r.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(r.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(d.constScanLine(y));
        for (int x = 0; x < r.width(); ++x) {
            const double dr = qRed(a[x]) - qRed(b[x]), dg = qGreen(a[x]) - qGreen(b[x]),
                         db = qBlue(a[x]) - qBlue(b[x]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = sum / (3.0 * r.width() * r.height());
    return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

class AnimationTest : public testing::Test {
protected:
    QTemporaryDir dir;

    // Records into a new file; the outcome.
    RecordOutcome Record(const AnimationSettings& s, const QString& file,
                         const AnimationProgress& progress = {}) {
        const int fd = ::open(file.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        const RecordOutcome outcome =
            RecordAnimation(s, *AnimationFormatFor(file.toStdString()), fd, progress);
        ::close(fd);
        return outcome;
    }

    // The program's PNG export of these settings after ticks ticks.
    QImage ExportedPng(const AnimationSettings& s, int ticks) {
        const QString file = dir.filePath("tick.png");
        RunTool(KURVOLANT_PROGRAM,
                QStringList{"--export", file, "--ticks", QString::number(ticks)} + PictureArgs(s));
        QImage png(file, "PNG");
        EXPECT_FALSE(png.isNull());
        return png;
    }

    // The frames of the given numbers (from 0), as FFmpeg decodes them.
    std::map<int, QImage> Decoded(const QString& file, const std::set<int>& frames) {
        QStringList select;
        for (int k : frames) select << QString("eq(n\\,%1)").arg(k);
        const QString pattern = dir.filePath("decoded-%04d.png");
        RunTool("ffmpeg",
                {"-v", "error", "-y", "-i", file, "-vf", "select='" + select.join('+') + "'",
                 "-fps_mode", "passthrough", pattern});
        std::map<int, QImage> out;
        int i = 1;
        for (int k : frames) {
            const QString name = QString::asprintf("decoded-%04d.png", i++);
            out[k] = QImage(dir.filePath(name), "PNG");
            QFile::remove(dir.filePath(name));
        }
        return out;
    }

    // ffprobe's view of the first video stream, key by key.
    std::map<QString, QString> Probe(const QString& file) {
        const QString text = RunTool(
            "ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                        "stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_read_frames", "-of",
                        "default=noprint_wrappers=1", file});
        std::map<QString, QString> out;
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
            const auto kv = line.split('=');
            if (kv.size() == 2) out[kv[0]] = kv[1];
        }
        return out;
    }
};

// The window's rule, pass by pass: the first tick whose pass finds the ellipse beyond the edge.
int RunOffTickByPasses(int a, int b, int w) {
    RollState state;
    state.StartRoll(w);
    for (int tick = 1;; ++tick) {
        state.TickRoll();
        const double L = ComputeFramePoints(a, b, 0, state.RollParam(), 400).pose.L;
        if (state.RunOffCheck(a, b, w, L)) return tick;
    }
}

TEST(WholeRoll, EndsAtThePassThatRestartsTheRoll) {
    const struct {
        int a, b, w, ticks;
    } cases[] = {{100, 70, 1006, 457}, {25, 25, 1006, 1587}, {160, 160, 1006, 229},
                 {160, 25, 4096, -1},  {25, 160, 100, -1},   {87, 33, 640, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.w);
        const int expected = c.ticks > 0 ? c.ticks : RunOffTickByPasses(c.a, c.b, c.w);
        EXPECT_EQ(expected, RunOffTickByPasses(c.a, c.b, c.w));
        EXPECT_EQ(WholeRollTicks(c.a, c.b, c.w), expected);
    }
}

// Values beyond the fields' ranges are read as the pass reads them; no length is negative.
TEST(WholeRoll, PlanSeesTheValuesThePassSees) {
    AnimationSettings s;
    s.a = 0;
    s.b = 500;
    EXPECT_EQ(PlanAnimation(s).ticks, WholeRollTicks(25, 160, 1006));
    s.ticks = -5;
    EXPECT_EQ(PlanAnimation(s).Frames(), 1);
    s.ticks = 7;
    s.fps = 100;
    EXPECT_EQ(PlanAnimation(s).Frames(), 8);
}

// Frame k of a GIF is the PNG export after 2k ticks, pixel for pixel: at the start, after the
// first tick's pair, around the first run-off or wrap and at the end.
TEST_F(AnimationTest, GifFrameKIsThePngAfterTwoKTicks) {
    AnimationSettings whole;  // the window's start values, one whole roll
    AnimationSettings past_run_off;
    past_run_off.ticks = 600;  // the run-off is tick 457's pass
    AnimationSettings scaled;
    scaled.a = 40;
    scaled.b = 130;
    scaled.d = 160;
    scaled.scale = 1.5;
    scaled.width = 500;
    scaled.height = 333;
    scaled.draw_curve = false;
    scaled.ticks = 61;
    // Small circles wrap their trace in the second roll: run-off at 1587, wrap at tick 3184.
    AnimationSettings wrap;
    wrap.a = wrap.b = 25;
    wrap.d = 160;
    wrap.height = 220;
    wrap.ticks = 3200;
    const struct {
        const char* name;
        AnimationSettings settings;
        std::set<int> frames;
    } cases[] = {
        {"whole", whole, {0, 1, 114, 228}},
        {"past-run-off", past_run_off, {228, 229, 300}},
        {"scaled", scaled, {0, 1, 30}},
        {"wrap", wrap, {1591, 1592, 1593, 1600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString(c.name) + ".gif");
        ASSERT_EQ(Record(c.settings, file), RecordOutcome::Done);
        EXPECT_EQ(Probe(file)["nb_read_frames"],
                  QString::number(PlanAnimation(c.settings).Frames()));
        for (const auto& [k, frame] : Decoded(file, c.frames)) {
            SCOPED_TRACE(k);
            const QImage png = ExportedPng(c.settings, 2 * k);
            ASSERT_EQ(frame.size(), png.size());
            EXPECT_TRUE(Rgb(frame) == Rgb(png));
        }
    }
}

// What the file says about playing it: loops forever, 20 ms a frame, few colours, and after the
// first frame only small pieces.
TEST_F(AnimationTest, GifLoopsAtFiftyFramesAndStoresOnlyChangedRectangles) {
    const QString file = dir.filePath("roll.gif");
    ASSERT_EQ(Record(AnimationSettings{}, file), RecordOutcome::Done);
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.toLocal8Bit().constData(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 1006);
    EXPECT_EQ(gif->SHeight, 497);
    ASSERT_NE(gif->SColorMap, nullptr);
    EXPECT_LE(gif->SColorMap->ColorCount, 8);
    ASSERT_EQ(gif->ImageCount, 229);
    bool loops_forever = false;
    const ExtensionBlock* ext = gif->SavedImages[0].ExtensionBlocks;
    for (int i = 0; i + 1 < gif->SavedImages[0].ExtensionBlockCount; ++i) {
        if (ext[i].Function == APPLICATION_EXT_FUNC_CODE && ext[i].ByteCount == 11 &&
            std::equal(ext[i].Bytes, ext[i].Bytes + 11, "NETSCAPE2.0")) {
            const ExtensionBlock& loop = ext[i + 1];
            loops_forever = loop.ByteCount == 3 && loop.Bytes[0] == 1 && loop.Bytes[1] == 0 &&
                            loop.Bytes[2] == 0;
        }
    }
    EXPECT_TRUE(loops_forever);
    long pieces = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, 2);
        EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
        const GifImageDesc& d = gif->SavedImages[i].ImageDesc;
        if (i == 0) {
            EXPECT_EQ(d.Width * d.Height, 1006 * 497);
        } else {
            pieces += long{d.Width} * d.Height;
        }
    }
    // The figure and the newest curve segment: a small part of the frame each time.
    EXPECT_LT(pieces / 228, 1006 * 497 / 8);
    DGifCloseFile(gif, &error);
}

// The videos: codec, rate and frame count as ffprobe reads them, and checked frames close to
// the PNG of the same tick.
TEST_F(AnimationTest, VideosHaveTheirCodecRateFramesAndPictures) {
    AnimationSettings whole;
    AnimationSettings fast;
    fast.fps = 100;
    fast.ticks = 120;
    fast.a = 150;
    fast.b = 40;
    AnimationSettings run_off;
    run_off.fps = 100;
    run_off.ticks = 470;
    const struct {
        const char* file;
        AnimationSettings settings;
        const char* codec;
        std::set<int> frames;
    } cases[] = {
        {"whole.mp4", whole, "h264", {0, 1, 114, 228}},
        {"fast.mp4", fast, "h264", {0, 1, 120}},
        {"whole.webm", whole, "vp9", {0, 1, 228}},
        {"run-off.webm", run_off, "vp9", {456, 457, 458, 470}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = dir.filePath(c.file);
        ASSERT_EQ(Record(c.settings, file), RecordOutcome::Done);
        auto probe = Probe(file);
        EXPECT_EQ(probe["codec_name"], c.codec);
        EXPECT_EQ(probe["pix_fmt"], "yuv420p");
        EXPECT_EQ(probe["r_frame_rate"], QString("%1/1").arg(c.settings.fps));
        EXPECT_EQ(probe["nb_read_frames"], QString::number(PlanAnimation(c.settings).Frames()));
        // 4:2:0 needs an even size: the odd height gains a row.
        EXPECT_EQ(probe["width"], "1006");
        EXPECT_EQ(probe["height"], "498");
        const int step = c.settings.fps == 100 ? 1 : 2;
        for (const auto& [k, frame] : Decoded(file, c.frames)) {
            SCOPED_TRACE(k);
            const double psnr = Psnr(ExportedPng(c.settings, step * k), frame);
            EXPECT_GE(psnr, 35.0);
            RecordProperty(QString("psnr_%1_%2").arg(c.file).arg(k).toStdString(),
                           QString::number(psnr, 'f', 1).toStdString());
        }
    }
}

// A slower pace keeps the frames of the normal one and shows each longer: a GIF's frames are the
// same pixels with 2, 4 or 8 hundredths each, a video's the same count at a half or a quarter of
// the rate.
TEST_F(AnimationTest, ASlowerPaceStretchesTheSameFrames) {
    AnimationSettings s;
    s.width = 320;
    s.height = 200;
    s.ticks = 40;
    const auto slurp = [](const QString& file) {
        int error = 0;
        GifFileType* gif = DGifOpenFileName(file.toLocal8Bit().constData(), &error);
        EXPECT_NE(gif, nullptr);
        if (gif && DGifSlurp(gif) != GIF_OK) {
            ADD_FAILURE() << "unreadable " << file.toStdString();
            DGifCloseFile(gif, &error);
            gif = nullptr;
        }
        return gif;
    };
    const QString normal_file = dir.filePath("normal.gif");
    ASSERT_EQ(Record(s, normal_file), RecordOutcome::Done);
    GifFileType* normal = slurp(normal_file);
    ASSERT_NE(normal, nullptr);
    for (const Pace pace : {Pace::kHalf, Pace::kQuarter}) {
        SCOPED_TRACE(std::string(PaceWord(pace)));
        AnimationSettings slow = s;
        slow.pace = pace;
        const QString file = dir.filePath(QString("slow-%1.gif").arg(PaceStretch(pace)));
        ASSERT_EQ(Record(slow, file), RecordOutcome::Done);
        GifFileType* gif = slurp(file);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(gif->ImageCount, normal->ImageCount);
        for (int i = 0; i < gif->ImageCount; ++i) {
            GraphicsControlBlock control{};
            ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
            EXPECT_EQ(control.DelayTime, 2 * PaceStretch(pace));
            const GifImageDesc& d = gif->SavedImages[i].ImageDesc;
            const GifImageDesc& n = normal->SavedImages[i].ImageDesc;
            ASSERT_EQ(std::tie(d.Left, d.Top, d.Width, d.Height),
                      std::tie(n.Left, n.Top, n.Width, n.Height));
            const auto bytes = static_cast<std::size_t>(d.Width) * d.Height;
            EXPECT_TRUE(std::equal(gif->SavedImages[i].RasterBits,
                                   gif->SavedImages[i].RasterBits + bytes,
                                   normal->SavedImages[i].RasterBits))
                << "frame " << i;
        }
        int error = 0;
        DGifCloseFile(gif, &error);
    }
    int error = 0;
    DGifCloseFile(normal, &error);

    for (const auto& [pace, fps, rate] :
         {std::tuple{Pace::kHalf, 50, "25/1"}, std::tuple{Pace::kQuarter, 50, "25/2"},
          std::tuple{Pace::kQuarter, 100, "25/1"}}) {
        AnimationSettings slow = s;
        slow.pace = pace;
        slow.fps = fps;
        const QString file =
            dir.filePath(QString("slow-%1-%2.webm").arg(fps).arg(PaceStretch(pace)));
        SCOPED_TRACE(file.toStdString());
        ASSERT_EQ(Record(slow, file), RecordOutcome::Done);
        auto probe = Probe(file);
        EXPECT_EQ(probe["r_frame_rate"], rate);
        EXPECT_EQ(probe["nb_read_frames"], QString::number(PlanAnimation(slow).Frames()));
    }
}

// The same input gives the same file, byte for byte, in every format: no random identifiers,
// dates or library versions in the containers, and encoders that split their work the same way
// in every run.
TEST_F(AnimationTest, SameInputGivesTheSameBytes) {
    AnimationSettings s;
    s.width = 320;
    s.height = 180;
    s.ticks = 24;
    for (const char* ext : {"gif", "mp4", "webm"}) {
        SCOPED_TRACE(ext);
        QByteArray bytes[2];
        for (int run = 0; run < 2; ++run) {
            const QString file = dir.filePath(QString("same-%1.%2").arg(run).arg(ext));
            ASSERT_EQ(Record(s, file), RecordOutcome::Done);
            QFile in(file);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            bytes[run] = in.readAll();
        }
        EXPECT_FALSE(bytes[0].isEmpty());
        EXPECT_TRUE(bytes[0] == bytes[1]) << "sizes " << bytes[0].size() << ", " << bytes[1].size();
    }
}

// A cancel stops at once: the file keeps the size it had when the callback said so, and the
// callback heard every frame before it, of the right total.
TEST_F(AnimationTest, CancelWritesNothingMore) {
    for (const char* name : {"cancel.gif", "cancel.mp4", "cancel.webm"}) {
        for (const int cancel_at : {0, 1, 40}) {
            SCOPED_TRACE(testing::Message() << name << " at " << cancel_at);
            const QString file = dir.filePath(name);
            std::vector<int> heard;
            off_t size_at_cancel = -1;
            const RecordOutcome outcome =
                Record(AnimationSettings{}, file, [&](int done, int total) {
                    EXPECT_EQ(total, 229);
                    heard.push_back(done);
                    if (done != cancel_at) return true;
                    struct stat st {};
                    ::stat(file.toLocal8Bit().constData(), &st);
                    size_at_cancel = st.st_size;
                    return false;
                });
            EXPECT_EQ(outcome, RecordOutcome::Cancelled);
            std::vector<int> expected(cancel_at + 1);
            for (int i = 0; i <= cancel_at; ++i) expected[i] = i;
            EXPECT_EQ(heard, expected);
            EXPECT_EQ(QFileInfo(file).size(), size_at_cancel);
            if (cancel_at == 0) {
                EXPECT_EQ(size_at_cancel, 0);
            }
        }
    }
}

// A full disk surfaces as an error naming it, in every format.
TEST_F(AnimationTest, AFullDiskIsAnEncodeError) {
    for (const char* name : {"full.gif", "full.mp4", "full.webm"}) {
        SCOPED_TRACE(name);
        const int fd = ::open("/dev/full", O_WRONLY);
        ASSERT_GE(fd, 0);
        AnimationSettings s;
        s.ticks = 20;
        try {
            RecordAnimation(s, *AnimationFormatFor(name), fd);
            ADD_FAILURE() << "no error";
        } catch (const EncodeError& e) {
            EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos)
                << e.what();
            EXPECT_EQ(e.ErrorNumber(), ENOSPC);
        }
        ::close(fd);
    }
}

// Through the safe writer: the file appears only when done; a cancel or a failure leaves the old
// one and no temporary file; a pipe is refused before anything is recorded.
TEST_F(AnimationTest, SavedFileIsWholeOrAsBefore) {
    using Status = AnimationFileResult::Status;
    AnimationSettings s;
    s.ticks = 20;
    const std::string file = dir.filePath("roll.gif").toStdString();
    const auto entries = [this] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    EXPECT_EQ(SaveAnimationFile(s, AnimationFormat::Gif, file).status, Status::kDone);
    const qint64 whole = QFileInfo(QString::fromStdString(file)).size();
    EXPECT_GT(whole, 0);

    const AnimationFileResult cancelled =
        SaveAnimationFile(s, AnimationFormat::Gif, file, [](int done, int) { return done < 5; });
    EXPECT_EQ(cancelled.status, Status::kCancelled);
    EXPECT_EQ(QFileInfo(QString::fromStdString(file)).size(), whole);
    EXPECT_EQ(entries(), QStringList{"roll.gif"});

    const AnimationFileResult full = SaveAnimationFile(s, AnimationFormat::Mp4, "/dev/full");
    EXPECT_EQ(full.status, Status::kWriteFailed);
    EXPECT_EQ(full.write_error.failure, WriteFailure::kDiskFull);

    const std::string fifo = dir.filePath("pipe.webm").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // lets the writer open
    ASSERT_GE(reader, 0);
    const AnimationFileResult piped = SaveAnimationFile(s, AnimationFormat::WebM, fifo);
    EXPECT_EQ(piped.status, Status::kNotSeekable);
    char byte;
    EXPECT_EQ(::read(reader, &byte, 1), 0);  // nothing was written
    ::close(reader);
}

TEST(AnimationFormat, ComesFromTheExtension) {
    EXPECT_EQ(AnimationFormatFor("roll.gif"), AnimationFormat::Gif);
    EXPECT_EQ(AnimationFormatFor("/tmp/x.y/Roll.MP4"), AnimationFormat::Mp4);
    EXPECT_EQ(AnimationFormatFor("roll.webm"), AnimationFormat::WebM);
    EXPECT_EQ(AnimationFormatFor("roll.png"), std::nullopt);
    EXPECT_EQ(AnimationFormatFor("/tmp/x.gif/roll"), std::nullopt);
    EXPECT_THROW(OpenEncoder(AnimationFormat::Gif, -1, QSize(10, 10), 100), EncodeError);
}

}  // namespace
}  // namespace kurvolant
