// The export command line run as a program, without a display, against the drawing pass.

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "render/qt_frame.h"
#include "session/session.h"
#include "tests/support/pass_inputs.h"
#include "tests/support/svg_doc.h"

namespace kurvolant {
namespace {

struct Result {
    int exit_code = -1;
    QString err;
    QByteArray out;
};

// Runs the program with no display of any kind; a platform asking for one is overridden.
// in_child: run in the child before the program starts.
Result RunProgram(const QStringList& args, const std::function<void()>& in_child = {}) {
    QProcess p;
    if (in_child) p.setChildProcessModifier(in_child);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(env);
    p.start(KURVOLANT_PROGRAM, args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError()), p.readAllStandardOutput()};
}

// The window's passes, written out here on their own: the first paint while stopped, then a tick
// and a pass with the timer on, again and again. The last frame.
QImage WindowFrame(PassInputs in, int ticks) {
    RollState state;
    state.StartRoll(in.width);
    QImage frame = PaintFrameImage(Step(state, in));
    for (int i = 0; i < ticks; ++i) {
        state.TickRoll();
        in.timer_enabled = true;
        frame = PaintFrameImage(Step(state, in));
    }
    return frame;
}

bool SamePixels(QImage a, QImage b) {
    a = a.convertToFormat(QImage::Format_RGB32);
    b = b.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), a.bytesPerLine()) != 0)
            return false;
    }
    return true;
}

class ExportRunTest : public testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(ExportRunTest, PngIsThePassesFramePixelForPixel) {
    const struct {
        QStringList args;
        PassInputs in;
        int ticks;
    } cases[] = {
        {{}, {"100", "70", "50", true, true, false, 1006, 497}, 0},
        // Past the first run-off (tick 457) into the next roll.
        {{"--ticks", "470"}, {"100", "70", "50", true, true, false, 1006, 497}, 470},
        {{"--a", "160", "--b=25", "--d", "160", "--ticks", "90", "--no-curve", "--size", "640x480"},
         {"160", "25", "160", false, true, false, 640, 480},
         90},
        {{"--no-ellipse", "--ticks", "150", "--size", "300x200"},
         {"100", "70", "50", true, false, false, 300, 200},
         150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QString file = dir.filePath("frame.png");
        QFile::remove(file);
        const Result r = RunProgram(QStringList{"--export", file} + c.args);
        ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
        QImage png;
        ASSERT_TRUE(png.load(file, "PNG"));
        EXPECT_TRUE(SamePixels(png, WindowFrame(c.in, c.ticks)));
    }
}

// A moment a teacher reaches by hand, by steps, backs or a go-to from further on, is the program's
// `--ticks k` of the same values, pixel for pixel: the vertex at 63, the start pose, and one past
// the first axis end.
TEST_F(ExportRunTest, AMomentReachedByHandIsThePngOfThatManyTicks) {
    Session session({160, 25, 160, true, true});
    session.Create(1006);
    session.SetSize({1006, 497, 1.0});
    session.Repaint();
    for (int k = 0; k < 140; ++k) session.StepForward();
    const struct {
        const char* ticks;
        std::function<void()> reach;
    } cases[] = {
        {"63", [&] { session.GoToMoment(63); }},
        {"0", [&] { session.GoToMoment(0); }},
        {"127",
         [&] {
             session.GoToMoment(130);
             for (int i = 0; i < 3; ++i) session.StepBack();
         }},
        {"128", [&] { session.StepForward(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        c.reach();
        ASSERT_TRUE(session.RollFromStart());
        ASSERT_EQ(session.Moment(), QString(c.ticks).toInt());
        const QString file = dir.filePath("moment.png");
        QFile::remove(file);
        const Result r = RunProgram(
            {"--export", file, "--a", "160", "--b", "25", "--d", "160", "--ticks", c.ticks});
        ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
        QImage png;
        ASSERT_TRUE(png.load(file, "PNG"));
        EXPECT_TRUE(SamePixels(png, PaintFrameImage(session.Shown())));
    }
}

// The PNG holds the frame at its device pixels, whatever scale the pass draws at.
TEST_F(ExportRunTest, ScaledPngIsThePassesFrameAtThatScale) {
    const QString file = dir.filePath("scaled.png");
    const Result r = RunProgram({"--export", file, "--scale", "2", "--ticks", "40"});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    PassInputs in{"100", "70", "50", true, true, false, 1006, 497};
    in.scale = 2.0;
    const QImage expected = WindowFrame(in, 40);
    QImage png;
    ASSERT_TRUE(png.load(file, "PNG"));
    EXPECT_EQ(png.size(), expected.size());
    EXPECT_TRUE(SamePixels(png, expected));
}

TEST_F(ExportRunTest, SvgDrawsTheSceneOfThoseOptions) {
    const QString file = dir.filePath("curve.svg");
    const Result r = RunProgram(
        {"--export", file, "--a", "60", "--b", "90", "--ticks", "120", "--size", "800x450"});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const test::SvgDoc doc = test::ReadSvg(f.readAll());
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    ASSERT_NE(doc.One("svg"), nullptr);
    EXPECT_EQ(doc.One("svg")->Attr("viewBox"), QString("0 0 800 450"));
    ASSERT_NE(doc.One("#ellipse"), nullptr);
    EXPECT_EQ(doc.One("#ellipse")->Num("rx"), 60);
    EXPECT_EQ(doc.One("#ellipse")->Num("ry"), 90);
    ASSERT_NE(doc.One("#trace"), nullptr);
    // The first paint and 120 ticks: 121 points.
    EXPECT_EQ(test::PolylinePoints(doc.One("#trace")->Attr("points")).size(), 121u);
}

// "-" is the standard output, here a pipe; a device is written in place. Both take the bytes a
// file would get.
TEST_F(ExportRunTest, StandardOutputAndDevicesGetTheFilesBytes) {
    for (const QString format : {"png", "svg"}) {
        SCOPED_TRACE(format.toStdString());
        const QString file = dir.filePath("frame." + format);
        ASSERT_EQ(RunProgram({"--export", file, "--ticks", "50"}).exit_code, 0);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ASSERT_FALSE(bytes.isEmpty());

        const Result piped = RunProgram({"--export", "-", "--format", format, "--ticks", "50"});
        EXPECT_EQ(piped.exit_code, 0) << piped.err.toStdString();
        EXPECT_EQ(piped.out, bytes);

        const Result null = RunProgram({"--export", "/dev/null", "--format", format});
        EXPECT_EQ(null.exit_code, 0) << null.err.toStdString();
        EXPECT_TRUE(QFileInfo("/dev/null").exists() && !QFileInfo("/dev/null").isFile());
    }
    const Result full = RunProgram({"--export", "/dev/full", "--format", "png"});
    EXPECT_EQ(full.exit_code, 1);
    EXPECT_TRUE(full.err.endsWith("kurvolant: cannot write /dev/full: No space left on device\n"))
        << full.err.toStdString();
    const Result closed =
        RunProgram({"--export", "-", "--format", "png"}, [] { close(STDOUT_FILENO); });
    EXPECT_EQ(closed.exit_code, 1);
    EXPECT_TRUE(
        closed.err.endsWith("kurvolant: cannot write the standard output: Bad file "
                            "descriptor\n"))
        << closed.err.toStdString();
    const Result no_format = RunProgram({"--export", "-"});
    EXPECT_EQ(no_format.exit_code, 2);
    EXPECT_EQ(no_format.err,
              "kurvolant: --export - writes to standard output and needs --format png|svg\n"
              "Try 'kurvolant --help' for more information.\n");
    EXPECT_TRUE(no_format.out.isEmpty());
}

TEST_F(ExportRunTest, FailuresSayWhyInOneLineAndLeaveNoFile) {
    const QString help_pointer = "Try 'kurvolant --help' for more information.\n";
    QFile plain(dir.filePath("plain-file"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct {
        QStringList args;
        int exit_code;
        QString message;
    } cases[] = {
        {{"--export", dir.filePath("x.png"), "--a", "200"},
         2,
         "kurvolant: --a must be an integer from 25 to 160\n" + help_pointer},
        {{"--export", dir.filePath("x.png"), "--ticks", "ten"},
         2,
         "kurvolant: --ticks must be an integer from 0 to 10000\n" + help_pointer},
        {{"--export", dir.filePath("x.jpg")},
         2,
         "kurvolant: --export needs a file name ending in .png, .svg, .gif, .mp4 or .webm, or "
         "--format png|svg\n" +
             help_pointer},
        // Root ignores permissions; a missing folder and a file in place of one fail for it too.
        {{"--export", dir.filePath("missing/x.png")},
         1,
         "kurvolant: cannot write " + dir.filePath("missing/x.png") +
             ": No such file or directory\n"},
        {{"--export", dir.filePath("plain-file/x.svg")},
         1,
         "kurvolant: cannot write " + dir.filePath("plain-file/x.svg") + ": Not a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = RunProgram(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code);
        // A bad command line is refused before Qt starts: our line alone. Later Qt may have
        // added notes of its own before ours.
        if (c.exit_code == 2) {
            EXPECT_EQ(r.err, c.message);
        } else {
            EXPECT_TRUE(r.err.endsWith(c.message)) << r.err.toStdString();
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"plain-file"});
    }
}

// As an ordinary user a read-only file is kept, with one line; root replaces it.
TEST_F(ExportRunTest, AWriteProtectedFileIsKeptUnlessRootWrites) {
    const bool root = geteuid() == 0;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    const QString file = dir.filePath("keep.png");
    const struct {
        const char* who;
        bool as_root;
        int exit_code;
        QString message;
    } cases[] = {
        {"an ordinary user", false, 1, "kurvolant: cannot write " + file + ": Permission denied\n"},
        {"root", true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        if (c.as_root && !root) continue;
        QFile::remove(file);
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        ASSERT_TRUE(
            QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Root's test run becomes nobody in the program's process.
        const Result r = RunProgram({"--export", file}, root && !c.as_root ? [] {
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
        } : std::function<void()>{});
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err.toStdString();
        EXPECT_EQ(r.err, c.message);
        QFile now(file);
        ASSERT_TRUE(now.open(QIODevice::ReadOnly));
        EXPECT_EQ(now.readAll() == "old", !c.as_root);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.png"});
    }
}

}  // namespace
}  // namespace kurvolant
