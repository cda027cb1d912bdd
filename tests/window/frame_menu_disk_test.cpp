// Saving through the drawing area's menu onto a real, nearly full file system: run inside
// tests/support/in_tmpfs.sh. The file is whole or as it was, a failure is told in German, and
// no temporary file is left.

#include <QAction>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "export/picture_file.h"
#include "render/svg_document.h"
#include "tests/support/small_disk.h"
#include "window/error_report.h"
#include "window/form1.h"
#include "window/frame_menu.h"
#include "window/paint_box.h"

namespace kurvolant {

// Triggers the window's save actions while a small disk is filled to a chosen level, then compares
// the message box text, the target's bytes and the whole directory listing with what is expected.
// The file dialog is replaced by a lambda that returns `answer`, so a test sets `answer` before it
// triggers an action. The poll that closes the error box also has to be started before the
// trigger. Each test row gets a new form, but the disk outlives the rows, so it is emptied first.
class FrameMenuDiskTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    QString answer;  // what the stand-in for the file dialog returns

    static std::string Read(const std::string& path) {
        // A file that can't be opened reads as an empty string, which doesn't match the 3000 old
        // bytes.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Closes the next message box and keeps its text.
    void AnswerTheNextBox(QString& text) {
        // The form owns the timer, so a poll that finds no box, as when the save succeeds, ends
        // with the form in cleanup(). `text` is held by reference and has to live as long as the
        // poll may fire.
        auto* poll = new QTimer(form.get());
        connect(poll, &QTimer::timeout, poll, [poll, &text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            text = box->text();
            box->accept();
            poll->deleteLater();
        });
        poll->start(10);
    }

private slots:
    void init() {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->FrameMenu1->ask_file_name = [this](const QString&, const QString&, const QString&,
                                                 const QString&) { return answer; };
    }

    void cleanup() { form.reset(); }

    void saveIsWholeOrLeavesTheOldFile_data() {
        QTest::addColumn<bool>("svg");
        QTest::addColumn<int>("which");  // in test::kDiskCases
        for (const bool svg : {false, true}) {
            for (int i = 0; i < int(std::size(test::kDiskCases)); ++i) {
                QTest::addRow("%s, %s", svg ? "SVG" : "PNG", test::kDiskCases[i].name) << svg << i;
            }
        }
    }

    void saveIsWholeOrLeavesTheOldFile() {
        QFETCH(bool, svg);
        QFETCH(int, which);
        const test::DiskCase& c = test::kDiskCases[which];
        const std::string disk = test::SmallDiskDir();
        // QSKIP returns from the test, and has to come before the removal: with an empty `disk`
        // the paths below would start at the root, as "/name".
        if (disk.empty()) QSKIP("runs inside tests/support/in_tmpfs.sh");
        for (const std::string& name : test::Entries(disk)) {
            std::filesystem::remove(disk + "/" + name);
        }

        form->Button1Click();
        for (int i = 0; i < 300; ++i) form->Timer1Timer();
        // What the menu writes: the frame shown, or its scene.
        const QByteArray encoded =
            svg ? WriteSvg(form->FrameMenu1->ShownScene()) : EncodePng(form->PaintBox1->Frame());
        // The explicit size keeps the zero bytes inside a PNG, at which a plain C string would
        // end.
        const std::string new_bytes(encoded.constData(), std::size_t(encoded.size()));
        const std::string old_bytes(3000, 'o');
        const std::uint64_t block = test::BlockSize(disk);
        QVERIFY(new_bytes.size() > block);  // a few KB are too few

        const std::string name = svg ? "kurve.svg" : "bild.png";
        const std::string target = disk + "/" + name;
        // The temporary stream is flushed and closed at the end of this statement, so the old file
        // already takes up its space when LeaveRoom fills the rest.
        if (c.over_existing) std::ofstream(target, std::ios::binary) << old_bytes;
        QVERIFY(test::LeaveRoom(disk, "fill", test::RoomFor(c.room, new_bytes.size(), block)));

        answer = QString::fromStdString(target);
        QString text;
        AnswerTheNextBox(text);
        (svg ? form->FrameMenu1->SaveSvgAction() : form->FrameMenu1->SaveImageAction())->trigger();

        std::vector<std::string> left = {"fill"};
        if (c.room == test::Room::kExactly) {
            QCOMPARE(text, QString());  // no box
            QVERIFY(Read(target) == new_bytes);
            left.push_back(name);
        } else {
            QCOMPARE(text, QStringLiteral("„%1“ konnte nicht gespeichert werden:\n"
                                          "Auf dem Datenträger ist nicht genug Platz frei.")
                               .arg(answer));
            if (c.over_existing) {
                QVERIFY(Read(target) == old_bytes);
                left.push_back(name);
            } else {
                QVERIFY(!std::filesystem::exists(target));
            }
        }
        // "bild.png" sorts before "fill" and "kurve.svg" after it, so the appended name has to be
        // put in order. A leftover temporary file would lengthen the listing and fail the
        // comparison.
        std::sort(left.begin(), left.end());
        QCOMPARE(test::Entries(disk), left);
    }

    // An animation streamed onto a disk with a few KB left: the error box names the full disk,
    // the old file stays and no temporary file is left.
    void animationOnAFullDiskLeavesTheOldFile() {
        const std::string disk = test::SmallDiskDir();
        if (disk.empty()) QSKIP("runs inside tests/support/in_tmpfs.sh");
        for (const bool over_existing : {true, false}) {
            for (const std::string& name : test::Entries(disk)) {
                std::filesystem::remove(disk + "/" + name);
            }
            const std::string target = disk + "/rolle.gif";
            const std::string old_bytes(3000, 'o');
            if (over_existing) std::ofstream(target, std::ios::binary) << old_bytes;
            QVERIFY(test::LeaveRoom(disk, "fill", test::BlockSize(disk)));

            answer = QString::fromStdString(target);
            QString text;
            AnswerTheNextBox(text);
            form->FrameMenu1->SaveAnimationAction()->trigger();
            // The save goes on after trigger() returns, and this wait runs the event loop in which
            // the poll closes the box. Both conditions count: the text shows that the box was
            // answered, and Saving() has to be null before the next pass starts a save on the same
            // form.
            QVERIFY(QTest::qWaitFor(
                [this, &text] { return !form->FrameMenu1->Saving() && !text.isEmpty(); }, 120000));
            QCOMPARE(text, QStringLiteral("„%1“ konnte nicht gespeichert werden:\n"
                                          "Auf dem Datenträger ist nicht genug Platz frei.")
                               .arg(answer));
            std::vector<std::string> left = {"fill"};
            if (over_existing) {
                QVERIFY(Read(target) == old_bytes);
                left.push_back("rolle.gif");
            }
            // "fill" already sorts before "rolle.gif". Without an old file the list is just
            // "fill", so this also shows that no partial target was left.
            QCOMPARE(test::Entries(disk), left);
        }
    }
};

}  // namespace kurvolant

int main(int argc, char** argv) {
    kurvolant::Application app(argc, argv);
    kurvolant::FrameMenuDiskTest test;
    // The number of failed tests becomes the exit code, so zero means success.
    return QTest::qExec(&test, argc, argv);
}

#include "frame_menu_disk_test.moc"
