// The built program's command line, run as a user would, with no display to open a window on.

#include <QFile>
#include <QProcess>
#include <QTest>

#include "app/command_line.h"
#include "export/export_options.h"

namespace kurvolant {

class ProgramCliTest : public QObject {
    Q_OBJECT

private slots:
    void PrintsAndExitsWithoutADisplay_data();
    void PrintsAndExitsWithoutADisplay();
    void ManualPageDescribesEveryOption();
};

void ProgramCliTest::PrintsAndExitsWithoutADisplay_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");  // stdout starts with this
    QTest::addColumn<QString>("err");  // stderr starts with this

    const QString usage = "Usage: kurvolant [OPTION]...\n";
    const QString none;
    QTest::newRow("help") << QStringList{"--help"} << 0 << usage << none;
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QString("kurvolant " KURVOLANT_PROJECT_VERSION "\nCopyright")
                             << none;
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << 2 << none << "kurvolant: unknown option '--bogus'\n" + usage;
    QTest::newRow("stray argument") << QStringList{"picture.png"} << 2 << none
                                    << "kurvolant: unexpected argument 'picture.png'\n" + usage;
    QTest::newRow("toolkit option") << QStringList{"-platform", "offscreen"} << 2 << none
                                    << "kurvolant: unexpected argument '-platform'\n" + usage;
}

void ProgramCliTest::PrintsAndExitsWithoutADisplay() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(KURVOLANT_PATH, args);
    QVERIFY(program.waitForFinished(10000));
    const QString stdout_text = QString::fromUtf8(program.readAllStandardOutput());
    const QString stderr_text = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), code);
    QVERIFY2(stdout_text.startsWith(out), qPrintable(stdout_text));
    QVERIFY2(stderr_text.startsWith(err), qPrintable(stderr_text));
    // A stream that gets nothing stays empty: the error goes to stderr only, and the rest to
    // stdout only.
    QCOMPARE(stdout_text.isEmpty(), out.isEmpty());
    QCOMPARE(stderr_text.isEmpty(), err.isEmpty());
}

void ProgramCliTest::ManualPageDescribesEveryOption() {
    QFile page(MANUAL_PAGE_PATH);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    QVERIFY(text.contains(".TH KURVOLANT 1 ") &&
            text.contains("\"Kurvolant " KURVOLANT_PROJECT_VERSION "\""));
    for (const OptionSpec& option : kOptions) {
        // troff writes each dash of an option as "\-".
        QString name = QString::fromUtf8(option.name.data(), option.name.size());
        name.replace("-", "\\-");
        QVERIFY2(text.contains("\n.B " + name + "\n") || text.contains("\n.BI " + name + " "),
                 qPrintable(name));
    }
    for (const OptionHelp& option : kExportHelp) {
        const std::string_view word = option.option.substr(0, option.option.find(' '));
        QString name = QString::fromUtf8(word.data(), word.size());
        name.replace("-", "\\-");
        QVERIFY2(text.contains("\n.B " + name + "\n") || text.contains("\n.BI " + name + " "),
                 qPrintable(name));
    }
}

}  // namespace kurvolant

QTEST_GUILESS_MAIN(kurvolant::ProgramCliTest)
#include "program_cli_test.moc"
