// The built program's command line, run as a user would, with no display to open a window on.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "app/command_line.h"
#include "app/display_probe.h"

namespace kurvolant {

class ProgramCliTest : public QObject {
    Q_OBJECT

private slots:
    void PrintsAndExitsWithoutADisplay_data();
    void PrintsAndExitsWithoutADisplay();
    void PrintingToAFullDiskFails();
    void ExportSaysNothingWhenItSucceeds();
    void FileNamesInMessagesStayOneLine();
    void AnimationExportExitCodes();
    void QtsOwnOptionsReachQt();
    void ManualPageDescribesEveryOption();
};

namespace {

QString FromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// No display and nothing that names one; XDG_RUNTIME_DIR unset as for root, ssh or cron.
QProcessEnvironment WithoutDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        env.remove(name);
    return env;
}

}  // namespace

void ProgramCliTest::PrintsAndExitsWithoutADisplay_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");  // stdout starts with this
    QTest::addColumn<QString>("err");  // stderr starts with this

    const QString usage = "Usage: kurvolant [OPTION]...\n";
    const QString version = "kurvolant " KURVOLANT_PROJECT_VERSION "\nCopyright";
    const QString none;
    QTest::newRow("help") << QStringList{"--help"} << 0 << usage << none;
    QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << none;
    QTest::newRow("help after an export")
        << QStringList{"--export", "x.png", "--help"} << 0 << usage << none;
    QTest::newRow("version") << QStringList{"--version"} << 0 << version << none;
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << none;
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << 2 << none << FromStd(ErrorText("unknown option '--bogus'"));
    QTest::newRow("value out of range")
        << QStringList{"--a", "161"} << 2 << none
        << FromStd(ErrorText("--a must be an integer from 25 to 160"));
    QTest::newRow("stray argument") << QStringList{"picture.png"} << 2 << none
                                    << FromStd(ErrorText("unexpected argument 'picture.png'"));
    QTest::newRow("standard output without a format")
        << QStringList{"--export", "-"} << 2 << none
        << FromStd(ErrorText("--export - writes to standard output and needs --format png|svg"));
    // The window, with nothing to show it on: one line instead of Qt's abort.
    QTest::newRow("window") << QStringList{} << 1 << none << FromStd(NoDisplayText());
    QTest::newRow("window with values")
        << QStringList{"--a", "120", "-style", "Fusion"} << 1 << none << FromStd(NoDisplayText());
}

void ProgramCliTest::PrintsAndExitsWithoutADisplay() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QProcess program;
    program.setProcessEnvironment(WithoutDisplay());
    program.start(KURVOLANT_PATH, args);
    QVERIFY(program.waitForFinished(60000));
    const QString stdout_text = QString::fromUtf8(program.readAllStandardOutput());
    const QString stderr_text = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), code);
    QVERIFY2(stdout_text.startsWith(out), qPrintable(stdout_text));
    QVERIFY2(stderr_text.startsWith(err), qPrintable(stderr_text));
    if (code != 0) QCOMPARE(stderr_text, err);  // the whole of it
    // A stream that gets nothing stays empty: the error goes to stderr only, and the rest to
    // stdout only.
    QCOMPARE(stdout_text.isEmpty(), out.isEmpty());
    QCOMPARE(stderr_text.isEmpty(), err.isEmpty());
}

// -h and -v check their output as an export does: a full disk is an error, exit 1, said on stderr.
void ProgramCliTest::PrintingToAFullDiskFails() {
    for (const char* option : {"-h", "--version"}) {
        QProcess program;
        program.setProcessEnvironment(WithoutDisplay());
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
        program.start(KURVOLANT_PATH, {option});
        QVERIFY(program.waitForFinished(60000));
        const QByteArray err = program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(err.startsWith("kurvolant: cannot write the ") &&
                     err.endsWith(" to the standard output: No space left on device\n") &&
                     err.count('\n') == 1,
                 err.constData());
    }
}

void ProgramCliTest::ExportSaysNothingWhenItSucceeds() {
    const QTemporaryDir dir;
    const QString file = dir.filePath("frame.png");
    QProcess program;
    program.setProcessEnvironment(WithoutDisplay());
    program.setWorkingDirectory(dir.path());
    program.start(KURVOLANT_PATH, {"--export", file, "--a", "120", "--size", "300x200"});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.readAllStandardError(), QByteArray());
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    QCOMPARE(QImage(file).size(), QSize(300, 200));
}

// An animation: quiet when stderr is no terminal, 1 for a target it cannot write or seek in, 2 for
// a bad --fps (and for a picture's --speed); no file is left after a failure.
void ProgramCliTest::AnimationExportExitCodes() {
    const QTemporaryDir dir;
    const auto run = [&dir](const QStringList& args, QByteArray& err) {
        QProcess program;
        program.setProcessEnvironment(WithoutDisplay());
        program.setWorkingDirectory(dir.path());
        program.start(KURVOLANT_PATH, args);
        if (!program.waitForFinished(60000)) return -1;
        err = program.readAllStandardError();
        return program.exitCode();
    };
    QByteArray err;
    QCOMPARE(run({"--export", "roll.webm", "--ticks", "20", "--size", "200x100"}, err), 0);
    QCOMPARE(err, QByteArray());
    QVERIFY(QFileInfo(dir.filePath("roll.webm")).size() > 0);

    QCOMPARE(run({"--export", "roll.gif", "--fps", "100"}, err), 2);
    QVERIFY(err.startsWith("kurvolant: --fps 100 needs a video"));
    QCOMPARE(run({"--export", "still.png", "--speed", "0.5"}, err), 2);
    QVERIFY(err.startsWith("kurvolant: --speed is only taken for the window or an animation"));
    QCOMPARE(run({"--export", "missing/roll.gif", "--ticks", "4"}, err), 1);
    QCOMPARE(err,
             QByteArray("kurvolant: cannot write missing/roll.gif: No such file or directory\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"roll.webm"});
}

// A newline or an escape sequence in a file name is shown escaped: the message stays one line.
void ProgramCliTest::FileNamesInMessagesStayOneLine() {
    const QTemporaryDir dir;
    for (const QString name : {"no\nsuch/bild.png", "no\x1b[2Jsuch/roll.gif"}) {
        QProcess program;
        program.setProcessEnvironment(WithoutDisplay());
        program.setWorkingDirectory(dir.path());
        program.start(KURVOLANT_PATH, {"--export", name, "--ticks", "2", "--size", "200x100"});
        QVERIFY(program.waitForFinished(60000));
        QString shown = name;
        shown.replace("\n", "\\n").replace("\x1b", "\\x1b");
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
                 "kurvolant: cannot write " + shown + ": No such file or directory\n");
        QCOMPARE(program.exitCode(), 1);
    }
}

// -platform=offscreen lets the window start without a display, and -style=bogus reaches Qt's
// application object, which names it; the window then runs until it is ended.
void ProgramCliTest::QtsOwnOptionsReachQt() {
    QProcess program;
    program.setProcessEnvironment(WithoutDisplay());
    program.start(KURVOLANT_PATH, {"-platform=offscreen", "-style=bogus", "--a", "120"});
    QByteArray err;
    const bool named = QTest::qWaitFor(
        [&] {
            program.waitForReadyRead(100);
            err += program.readAllStandardError();
            return err.contains("style override 'bogus'") ||
                   program.state() == QProcess::NotRunning;
        },
        60000);
    QVERIFY2(named && err.contains("style override 'bogus'"), err.constData());
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished(60000);
}

void ProgramCliTest::ManualPageDescribesEveryOption() {
    QFile page(MANUAL_PAGE_PATH);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    QVERIFY(text.contains(".TH KURVOLANT 1 ") &&
            text.contains("\"Kurvolant " KURVOLANT_PROJECT_VERSION "\""));
    for (const OptionSpec& option : kOptions) {
        // troff writes each dash of an option as "\-"; the option starts a bold item line.
        QString name = (option.group == OptionGroup::kQt ? "-" : "--") +
                       QString::fromUtf8(option.name.data(), option.name.size());
        name.replace("-", "\\-");
        const QRegularExpression item("\n\\.B[IR]? (?:[^\n]* )?" +
                                      QRegularExpression::escape(name) + "[ \n]");
        QVERIFY2(text.contains(item), qPrintable(name));
    }
}

}  // namespace kurvolant

QTEST_GUILESS_MAIN(kurvolant::ProgramCliTest)
#include "program_cli_test.moc"
