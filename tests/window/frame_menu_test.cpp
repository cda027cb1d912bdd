#include "window/frame_menu.h"

#include <gif_lib.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "export/animation_recorder.h"
#include "tests/support/due_timers.h"
#include "tests/support/svg_doc.h"
#include "window/animation_saving.h"
#include "window/error_report.h"
#include "window/form1.h"
#include "window/paint_box.h"
#include "window/timer.h"

namespace kurvolant {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Counts them for another thread to read.
class SharedPaintCounter : public QObject {
public:
    std::atomic<int> paints{0};

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class FrameMenuTest : public QObject {
    Q_OBJECT

private:
    struct Asked {
        QString caption, suggested, filter, suffix;
    };

    std::unique_ptr<TForm1> form;
    std::unique_ptr<QTemporaryDir> dir;
    std::vector<Asked> asked;
    QString answer;       // what the stand-in for the file dialog returns
    QStringList answers;  // unless these are left, returned first, one per dialog

    FrameMenu* Frames() const { return form->FrameMenu1; }
    QMenu* Menu() const { return Frames()->Menu(); }
    int Count() const { return form->State().TraceCount(); }
    double T() const { return form->State().RollParam(); }
    const QImage& Frame() const { return form->PaintBox1->Frame(); }

    // Through the window, as the system delivers it: that is what makes the context-menu event.
    void RightClick(QPoint at) {
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {},
                          form->PaintBox1->mapTo(form.get(), at));
    }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) form->Timer1Timer();
    }

    // Closes the next message box and keeps its caption and text.
    void AnswerTheNextBox(QString& caption, QString& text) {
        auto* poll = new QTimer(form.get());
        connect(poll, &QTimer::timeout, poll, [poll, &caption, &text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            caption = box->windowTitle();
            text = box->text();
            box->accept();
            poll->deleteLater();
        });
        poll->start(10);
    }

    static QImage Pixels(const QString& file) {
        QImage image;
        if (!image.load(file, "PNG")) return {};
        return image.convertToFormat(QImage::Format_RGB32);
    }
    static QImage Pixels(QImage image) {
        image.setDevicePixelRatio(1.0);
        return image.convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        asked.clear();
        answer.clear();
        answers.clear();
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        Frames()->ask_file_name = [this](const QString& caption, const QString& suggested,
                                         const QString& filter, const QString& suffix) {
            asked.push_back({caption, suggested, filter, suffix});
            if (asked.size() > 20) return QString();  // a dialog that keeps coming back
            return answers.isEmpty() ? answer : answers.takeFirst();
        };
    }

    void cleanup() {
        form.reset();  // ends any recording, and so the hold below
        dir.reset();
    }

    void opensOnRightClickMenuKeyAndShiftF10() {
        // Separators have no text.
        const QStringList texts = {"Bild speichern …\tCtrl+S",
                                   "Kurve als SVG speichern …\tCtrl+Shift+S",
                                   "Bild kopieren\tCtrl+C",
                                   "Animation speichern …\tCtrl+Shift+A",
                                   "\t",
                                   "Schritt vor\tRight",
                                   "Schritt zurück\tLeft",
                                   "Zu &Moment …\t",
                                   "Nächste Scheitellage\t",
                                   "Vorige Scheitellage\t",
                                   "Tempo\t",
                                   "\t",
                                   "Kurve beschreiben\tD",
                                   "Ton\tT",
                                   "\t",
                                   "Vollbild\tF11",
                                   "Sprache / Language\t",
                                   "\t",
                                   "Über Kurvolant\tF1",
                                   "\t",
                                   "Beenden\tCtrl+Q"};
        QStringList shown;
        for (QAction* a : Menu()->actions()) {
            QVERIFY(a->isShortcutVisibleInContextMenu() || a->isSeparator());
            shown << a->text() + "\t" + a->shortcut().toString();
        }
        QCOMPARE(shown, texts);
        QVERIFY(!Frames()->SaveImageAction()->icon().isNull());
        QVERIFY(!Frames()->SaveSvgAction()->icon().isNull());

        // The keys open it from the drawing area (a focus stop of its own) and from a button.
        const auto key = [](QWidget* focus, Qt::Key k, Qt::KeyboardModifiers m = {}) {
            return [focus, k, m] {
                focus->setFocus();
                QTest::keyClick(focus, k, m);
            };
        };
        const std::vector<std::pair<const char*, std::function<void()>>> ways = {
            {"right click", [this] { RightClick(QPoint(300, 200)); }},
            {"Menu key, drawing area", key(form->PaintBox1, Qt::Key_Menu)},
            {"Shift+F10, drawing area", key(form->PaintBox1, Qt::Key_F10, Qt::ShiftModifier)},
            {"Shift+F10, button", key(form->Button2, Qt::Key_F10, Qt::ShiftModifier)},
        };
        for (const auto& [name, open] : ways) {
            QVERIFY2(!Menu()->isVisible(), name);
            open();
            QVERIFY2(QTest::qWaitFor([this] { return Menu()->isVisible(); }, 30000), name);
            Menu()->hide();
        }
        // In a field the same keys open the field's own menu (undo, copy, paste).
        for (const auto& [name, k, m] :
             {std::tuple{"Menu key, field", Qt::Key_Menu, Qt::KeyboardModifiers()},
              std::tuple{"Shift+F10, field", Qt::Key_F10,
                         Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
            form->Edit1->setFocus();
            QTest::keyClick(form->Edit1, k, m);
            QMenu* popup = nullptr;
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                             return popup != nullptr;
                         },
                         30000),
                     name);
            QVERIFY2(popup != Menu(), name);
            QVERIFY2(!Menu()->isVisible(), name);
            popup->close();
            QVERIFY(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 30000));
        }
        // The right click put it where the pointer was.
        RightClick(QPoint(300, 200));
        QVERIFY(QTest::qWaitFor([this] { return Menu()->isVisible(); }, 30000));
        QCOMPARE(Menu()->pos(), form->PaintBox1->mapToGlobal(QPoint(300, 200)));
        Menu()->hide();
    }

    // Each kind of shortcut, from anywhere in the window; only a focused field keeps Ctrl+C for
    // its own text. None of them runs a pass.
    void shortcutsWorkInTheWindowButAFieldKeepsCtrlC() {
        QApplication::setApplicationVersion("9.8.7");
        PaintCounter counter;
        form->PaintBox1->installEventFilter(&counter);
        const int count = Count();
        QClipboard* clipboard = QGuiApplication::clipboard();

        QCOMPARE(QApplication::focusWidget(), form->Edit1);  // its text selected
        clipboard->clear();
        QTest::keyClick(form->Edit1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QString("100"));
        QVERIFY(clipboard->image().isNull());

        form->CheckBox1->setFocus();
        QTest::keyClick(form->CheckBox1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Pixels(clipboard->image()), Pixels(Frame()));

        QTest::keyClick(form->Edit2, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(form->Edit2, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(asked.size(), std::size_t{2});
        QCOMPARE(asked[0].caption, QString("Bild speichern"));
        QCOMPARE(asked[1].caption, QString("Kurve als SVG speichern"));

        QTest::keyClick(form->Edit3, Qt::Key_F1);
        auto* about = form->findChild<QMessageBox*>("AboutBox");
        QVERIFY(about && about->isVisible());
        QCOMPARE(about->windowTitle(), QString("Über Kurvolant"));
        for (const char* part : {"Kurvolant 9.8.7", "rollt", "Rollkurve", "MIT-Lizenz",
                                 "Verschiebung d", "Entwickler von Kurvolant",
                                 // the keys, for those who use no mouse
                                 "Tasten", "Umschalt+F10 auf der Zeichnung", "Strg+C",
                                 "Strg+Umschalt+A", "F11", "Strg+Q",
                                 // time in the user's hands, the presenter remote's keys too
                                 "Klick auf die Zeichnung", "F8 überall", "Pfeil rechts", "Bild ab",
                                 "Pfeil links", "Bild auf", "Pos1: Moment 0",
                                 // the curve for the ear
                                 "Umschalt+Pfeil rechts", "Umschalt+Bild ab",
                                 "D auf der Zeichnung: Kurve beschreiben", "T: Ton an, aus"})
            QVERIFY2(about->text().contains(part), part);
        // German throughout, and the offset named as on its label.
        for (const char* part : {"developers", "The ", "Abstand"})
            QVERIFY2(!about->text().contains(part), part);
        about->close();

        form->PaintBox1->removeEventFilter(&counter);
        QCOMPARE(Count() - count, counter.paints);
        QCOMPARE(form->Edit1->text(), QString("100"));

        // The drawing area, reached by Tab, copies the picture too; its focus ring is repainted
        // from the frame as it is, without a pass.
        clipboard->clear();
        const int before_focus = Count();
        form->PaintBox1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->PaintBox1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(Pixels(clipboard->image()), Pixels(Frame()));
        QCOMPARE(Count(), before_focus);

        QTest::keyClick(form->Edit1, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!form->isVisible());
        QVERIFY(!form->Timer1->Enabled());
    }

    void saveDialogStartsInTheFolderLastSavedTo() {
        QVERIFY(QDir(dir->path()).mkdir("eigene"));
        answer = dir->filePath("eigene/erstes.png");
        Frames()->SaveImageAction()->trigger();
        QVERIFY(QFile::exists(answer));
        answer.clear();
        Frames()->SaveSvgAction()->trigger();
        QCOMPARE(asked.size(), std::size_t{2});
        QCOMPARE(asked[1].suggested, dir->filePath("eigene/kurvolant-a100-b70-d50.svg"));

        // A folder that has gone since is passed over.
        QVERIFY(QDir(dir->filePath("eigene")).removeRecursively());
        Frames()->SaveImageAction()->trigger();
        QVERIFY(QFileInfo(asked[2].suggested).dir().exists());
    }

    // No home and no pictures folder (a user without one, a removed one): the dialog still
    // starts in a folder that exists.
    void saveDialogStartsInAnExistingFolderWithoutHome() {
        const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
        const QString missing = dir->filePath("no-home");
        qputenv("HOME", missing.toUtf8());
        qputenv("XDG_CONFIG_HOME", dir->filePath("no-config").toUtf8());
        Frames()->SaveImageAction()->trigger();
        qputenv("HOME", home);
        config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
        QCOMPARE(asked.size(), std::size_t{1});
        const QString folder = QFileInfo(asked[0].suggested).path();
        QVERIFY2(QFileInfo(folder).isDir() && !folder.startsWith(missing), qPrintable(folder));

        QCOMPARE(FrameMenu::UsableFolder({missing, "", dir->path(), "/"}), dir->path());
        QCOMPARE(FrameMenu::UsableFolder({missing}), QDir::rootPath());
    }

    // Repaints while the menu comes and goes are ordinary passes: one trace point each, no other
    // change.
    void menuComingAndGoingIsOrdinaryPassesOnly() {
        PaintCounter counter;
        form->PaintBox1->installEventFilter(&counter);
        const int count = Count();
        const double t = T();
        RightClick(QPoint(100, 100));
        QVERIFY(QTest::qWaitFor([this] { return Menu()->isVisible(); }, 30000));
        QVERIFY(test::RunDueTimers());  // the repaints while it shows
        QTest::keyClick(Menu(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([this] { return !Menu()->isVisible(); }, 30000));
        QVERIFY(test::RunDueTimers());  // those after it has gone
        form->PaintBox1->removeEventFilter(&counter);
        QCOMPARE(Count() - count, counter.paints);
        QCOMPARE(T(), t);
    }

    void saveImageWritesTheFrameShownAndLeavesTheRunAlone() {
        form->Edit1->setText("120");
        form->Button1Click();  // running; no events are processed, so only our ticks come
        Ticks(25);
        answer = dir->filePath("bild.png");
        const int count = Count();
        const double t = T();
        const QImage shown = Frame();
        QStringList said;  // what screen readers are told
        Frames()->announce = [&said](const QString& text) { said << text; };
        Frames()->SaveImageAction()->trigger();
        QCOMPARE(said, QStringList{"bild.png gespeichert."});

        QCOMPARE(asked.size(), std::size_t{1});
        QCOMPARE(asked[0].caption, QString("Bild speichern"));
        QCOMPARE(asked[0].suffix, QString("png"));
        QVERIFY(asked[0].filter.contains("*.png"));
        QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (!QDir(folder).exists()) folder = QDir::homePath();
        QCOMPARE(asked[0].suggested, QDir(folder).filePath("kurvolant-a120-b70-d50.png"));

        QCOMPARE(Pixels(answer), Pixels(shown));
        QCOMPARE(Count(), count);
        QCOMPARE(T(), t);
        QVERIFY(form->Timer1->Enabled());
        QCOMPARE(form->Button1->text(), QString("Abbruch"));
    }

    // The drawing is the scene of the frame shown, also when the pass that made it has already
    // restarted the roll: here the run-off frame, ellipse far right with its whole trace.
    void saveSvgDrawsTheFrameShown() {
        form->Button1Click();
        const int first = Count();
        Ticks(457);
        QCOMPARE(Count(), 0);  // the run-off has fired
        QCOMPARE(T(), 0.0);
        answer = dir->filePath("kurve.svg");
        Frames()->SaveSvgAction()->trigger();
        QCOMPARE(asked.size(), std::size_t{1});
        QCOMPARE(asked[0].caption, QString("Kurve als SVG speichern"));
        QVERIFY(asked[0].suggested.endsWith("/kurvolant-a100-b70-d50.svg"));

        QFile f(answer);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const test::SvgDoc doc = test::ReadSvg(f.readAll());
        QVERIFY2(doc.error.isEmpty(), qPrintable(doc.error));
        QVERIFY(doc.One("#trace"));
        const auto points = test::PolylinePoints(doc.One("#trace")->Attr("points"));
        QCOMPARE(points.size(), std::size_t(first + 457));
        const TracePoint last = form->State().TracePoints()[first + 456];
        QCOMPARE(points.back(), QPointF(last.X + 0.5, last.Y + 0.5));
        QVERIFY(doc.One("#ellipse"));
        QVERIFY(doc.One("#ellipse")->Num("cx") > 1006);  // beyond the right edge
    }

    // Said as the page says it, from the same sentence.
    void copyPutsTheFrameOnTheClipboard() {
        Ticks(10);
        QStringList said;
        Frames()->announce = [&said](const QString& text) { said << text; };
        Frames()->CopyImageAction()->trigger();
        QCOMPARE(Pixels(QGuiApplication::clipboard()->image()), Pixels(Frame()));
        QCOMPARE(said, QStringList{"Bild kopiert."});
    }

    void cancelledDialogWritesNothing() {
        answer.clear();
        Frames()->SaveImageAction()->trigger();
        Frames()->SaveSvgAction()->trigger();
        Frames()->SaveAnimationAction()->trigger();
        QCOMPARE(asked.size(), std::size_t{3});
        QVERIFY(!Frames()->Saving());
        QVERIFY(QDir(dir->path()).isEmpty());
    }

    // The window keeps running while the roll is recorded from the start on a thread of its own;
    // the GIF has one frame per second pass of the whole roll, at the area's device size.
    void saveAnimationRecordsTheWholeRollWhileTheWindowRuns() {
        form->Edit1->setText("120");
        form->Button1Click();
        Ticks(40);
        answer = dir->filePath("rolle.gif");
        // The recording waits after its first frame until the window has painted six times, at
        // its own pace: a recording that held up the window's thread would get no paint then
        // (and fail here after the deadline). A fast machine may otherwise finish the whole
        // roll before the window's sixth paint.
        const auto counter = std::make_shared<SharedPaintCounter>();
        const auto painted_while_held = std::make_shared<std::atomic<int>>(-1);
        Frames()->recording_after_frame = [counter, painted_while_held](int done, int) {
            if (done != 1) return;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (counter->paints < 6 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            *painted_while_held = counter->paints.load();
        };
        QTest::keyClick(form->Edit1, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(asked.size(), std::size_t{1});
        QCOMPARE(asked[0].caption, QString("Animation speichern"));
        QCOMPARE(asked[0].suffix, QString("gif"));
        QVERIFY(asked[0].suggested.endsWith("/kurvolant-a120-b70-d50.gif"));
        QCOMPARE(asked[0].filter,
                 QString("GIF-Animationen (*.gif);;MP4-Videos (*.mp4);;WebM-Videos (*.webm)"));

        AnimationSaving* saving = Frames()->Saving();
        QVERIFY(saving);
        QVERIFY(saving->Dialog()->isVisible());
        QVERIFY(saving->Dialog()->labelText().startsWith("Animation wird gespeichert …"));
        QVERIFY(!Frames()->SaveAnimationAction()->isEnabled());  // one at a time
        // Wide enough for its title in a bold font as window managers draw it.
        QFont bold = saving->Dialog()->font();
        bold.setBold(true);
        QVERIFY(saving->Dialog()->width() >=
                QFontMetrics(bold).horizontalAdvance("Animation speichern — Kurvolant"));
        // The percentage German style: a no-break space before the sign.
        auto* bar = saving->Dialog()->findChild<QProgressBar*>();
        QVERIFY(bar);
        QVERIFY(QTest::qWaitFor([bar] { return bar->value() > 0; }, 60000));
        QCOMPARE(bar->text(), QStringLiteral("%1\u00A0%").arg(bar->value() * 100 / bar->maximum()));
        QVERIFY(saving->Dialog()->labelText().contains(
            QRegularExpression("\nBild [1-9][0-9]* von [1-9][0-9]*$")));
        form->PaintBox1->installEventFilter(counter.get());
        const double t = T();
        QVERIFY(QTest::qWaitFor([this] { return !Frames()->Saving(); }, 120000));
        form->PaintBox1->removeEventFilter(counter.get());
        QVERIFY2(*painted_while_held >= 6, "the window did not paint while the recording ran");
        QVERIFY(counter->paints > 5);  // the window animated meanwhile
        QVERIFY(T() != t);
        QVERIFY(Frames()->SaveAnimationAction()->isEnabled());

        AnimationSettings settings;
        settings.a = 120;
        settings.width = form->PaintBox1->width();
        const int frames = PlanAnimation(settings).Frames();
        int error = 0;
        GifFileType* gif = DGifOpenFileName(answer.toLocal8Bit().constData(), &error);
        QVERIFY(gif);
        const bool slurped = DGifSlurp(gif) == GIF_OK;
        const int count = gif->ImageCount;
        const QSize size(gif->SWidth, gif->SHeight);
        DGifCloseFile(gif, &error);
        QVERIFY(slurped);
        QCOMPARE(count, frames);
        QCOMPARE(size, Frame().size());
        QCOMPARE(
            QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"rolle.gif"});
    }

    // "Abbrechen" leaves neither the file nor a temporary one, and the old file as it was; the
    // stopped window's run is untouched.
    void cancelledAnimationLeavesNothing() {
        for (const bool over_existing : {false, true}) {
            const QString path = dir->filePath("rolle.mp4");
            if (over_existing) {
                QFile old(path);
                QVERIFY(old.open(QIODevice::WriteOnly));
                old.write("alt");
            }
            answer = path;
            const double t = T();
            const int count = Count();
            PaintCounter counter;
            form->PaintBox1->installEventFilter(&counter);
            Frames()->SaveAnimationAction()->trigger();
            // At once: a whole roll as video takes far longer than this step.
            AnimationSaving* saving = Frames()->Saving();
            QVERIFY(saving);
            auto* cancel = saving->Dialog()->findChild<QPushButton*>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QString("Abbrechen"));
            cancel->click();
            QVERIFY(QTest::qWaitFor([this] { return !Frames()->Saving(); }, 60000));
            form->PaintBox1->removeEventFilter(&counter);
            QCOMPARE(T(), t);
            QCOMPARE(Count() - count, counter.paints);
            const QStringList left =
                QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            if (over_existing) {
                QCOMPARE(left, QStringList{"rolle.mp4"});
                QFile old(path);
                QVERIFY(old.open(QIODevice::ReadOnly));
                QCOMPARE(old.readAll(), QByteArray("alt"));
            } else {
                QVERIFY2(left.isEmpty(), qPrintable(left.join(" ")));
            }
        }
    }

    void failedAnimationIsShownInABox() {
        const std::vector<std::pair<QString, QString>> cases = {
            {dir->filePath("missing/rolle.gif"), "Der Ordner existiert nicht."},
        };
        for (const auto& [path, reason] : cases) {
            answer = path;
            QString caption, text;
            AnswerTheNextBox(caption, text);
            Frames()->SaveAnimationAction()->trigger();
            QVERIFY(QTest::qWaitFor(
                [this, &text] { return !Frames()->Saving() && !text.isEmpty(); }, 60000));
            QCOMPARE(text,
                     QStringLiteral("„%1“ konnte nicht gespeichert werden:\n%2").arg(path, reason));
        }
        QVERIFY(QDir(dir->path()).isEmpty());
    }

    // Tests run as root, which ignores permissions: a missing folder and a file in place of a
    // folder fail for root too.
    void failedSaveIsShownInABoxAndChangesNothing() {
        QFile plain(dir->filePath("plain-file"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const std::vector<std::pair<QString, QString>> cases = {
            {dir->filePath("missing/bild"), "Der Ordner existiert nicht."},
            {dir->filePath("plain-file/bild"), "Der Ordner existiert nicht."},
        };
        for (QAction* action : {Frames()->SaveImageAction(), Frames()->SaveSvgAction()}) {
            for (const auto& [name, reason] : cases) {
                const QString path =
                    name + (action == Frames()->SaveImageAction() ? ".png" : ".svg");
                answer = path;
                QString caption, text;
                AnswerTheNextBox(caption, text);
                PaintCounter counter;
                form->PaintBox1->installEventFilter(&counter);
                const int count = Count();
                const double t = T();
                action->trigger();  // returns once the box is closed
                form->PaintBox1->removeEventFilter(&counter);
                QCOMPARE(caption, QString("Kurvolant"));
                QVERIFY2(text.contains(reason) && text.contains(path), qPrintable(text));
                QVERIFY(!QFile::exists(path));
                QCOMPARE(T(), t);
                QCOMPARE(Count() - count, counter.paints);
            }
        }
        QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"plain-file"});
    }

    // Each save dialog takes the names of its own types only, in any case; the format follows
    // the type. Another ending is refused in a box and the dialog opens again with the name
    // ending in its type, for its overwrite question to see the real name. Nothing is ever
    // written under the foreign name.
    void foreignExtensionIsRefusedAndTheDialogAsksAgain() {
        const QString png = "Ein Bild wird als PNG gespeichert; sein Name endet auf .png.";
        const QString svg = "Eine Kurve wird als SVG gespeichert; ihr Name endet auf .svg.";
        const QString animation =
            "Eine Animation wird als GIF, MP4 oder WebM gespeichert; ihr "
            "Name endet auf .gif, .mp4 oder .webm.";
        struct Case {
            QAction* action;
            QString typed, rule, saved;  // no rule: taken as typed
        };
        const std::vector<Case> cases = {
            {Frames()->SaveImageAction(), "bild2.jpg", png, "bild2.png"},
            {Frames()->SaveImageAction(), "bild2", png, "bild2.png"},
            {Frames()->SaveImageAction(), "bild2.svg", png, "bild2.png"},
            {Frames()->SaveImageAction(), "Bild2.PNG", "", "Bild2.PNG"},
            {Frames()->SaveSvgAction(), "kurve.pdf", svg, "kurve.svg"},
            {Frames()->SaveSvgAction(), "kurve.png", svg, "kurve.svg"},
            {Frames()->SaveSvgAction(), "kurve.Svg", "", "kurve.Svg"},
            {Frames()->SaveAnimationAction(), "film.avi", animation, "film.gif"},
            {Frames()->SaveAnimationAction(), "film.png", animation, "film.gif"},
            {Frames()->SaveAnimationAction(), "film.MP4", "", "film.MP4"},
        };
        for (const Case& c : cases) {
            const QString label = c.action->text() + " " + c.typed;
            asked.clear();
            // The user takes the name the dialog offers once more.
            answers = {dir->filePath(c.typed), dir->filePath(c.saved)};
            QString caption, text;
            if (!c.rule.isEmpty()) AnswerTheNextBox(caption, text);
            c.action->trigger();
            if (c.rule.isEmpty()) {
                QCOMPARE(asked.size(), std::size_t{1});
            } else {
                QCOMPARE(text, QStringLiteral("„%1“ konnte nicht gespeichert werden:\n%2")
                                   .arg(dir->filePath(c.typed), c.rule));
                QCOMPARE(asked.size(), std::size_t{2});
                QCOMPARE(asked[1].caption, asked[0].caption);
                QCOMPARE(asked[1].filter, asked[0].filter);
                QCOMPARE(asked[1].suggested, dir->filePath(c.saved));
            }
            if (c.action == Frames()->SaveAnimationAction()) {
                QVERIFY2(Frames()->Saving(), qPrintable(label));
                Frames()->CancelSaving();
            } else {
                QFile file(dir->filePath(c.saved));
                QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(label));
                const QByteArray bytes = file.readAll();
                QVERIFY2(c.action == Frames()->SaveImageAction() ? bytes.startsWith("\x89PNG\r\n")
                                                                 : bytes.contains("<svg"),
                         qPrintable(label));
                QVERIFY(file.remove());
            }
            QVERIFY2(QDir(dir->path()).isEmpty(), qPrintable(label));
        }
        // Refused and then cancelled: nothing at all.
        answers = {dir->filePath("bild2.jpg"), QString()};
        QString caption, text;
        AnswerTheNextBox(caption, text);
        Frames()->SaveImageAction()->trigger();
        QVERIFY(!text.isEmpty());
        QVERIFY(QDir(dir->path()).isEmpty());
    }

    // The user's own close while an animation is saved asks first, Ctrl+Q and the close button
    // alike, and a second close brings the same question forward. "Weiter speichern" (Return
    // and Escape too) keeps the save and the window; "Abbrechen und beenden" cancels the save,
    // keeps the old file as it was, leaves no other and closes.
    void closingDuringASaveAsksFirst() {
        const QString path = dir->filePath("rolle.webm");  // the slowest to record
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
        old.close();
        answer = path;
        Frames()->SaveAnimationAction()->trigger();
        QVERIFY(Frames()->Saving());

        QTest::keyClick(form->Edit1, Qt::Key_Q, Qt::ControlModifier);
        QMessageBox* question = form->QuitQuestion();
        QVERIFY(question && question->isVisible());
        QVERIFY(form->isVisible());
        QCOMPARE(question->windowTitle(), QString("Beenden"));
        QCOMPARE(question->text(),
                 QString("Die Animation wird noch gespeichert.\nSpeichern abbrechen und beenden?"));
        QStringList buttons;
        for (QAbstractButton* b : question->buttons()) buttons << b->text();
        buttons.sort();
        QCOMPARE(buttons, QStringList({"&Abbrechen und beenden", "&Weiter speichern"}));
        QCOMPARE(question->defaultButton()->text(), QString("&Weiter speichern"));

        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            question = form->QuitQuestion();
            QVERIFY(question);
            QTest::keyClick(question, key);
            QVERIFY(QTest::qWaitFor([this] { return !form->QuitQuestion(); }, 30000));
            QVERIFY(form->isVisible());
            QVERIFY(Frames()->Saving());
            form->close();  // as through the close button
        }
        // The save went on meanwhile.
        QProgressDialog* progress = Frames()->Saving()->Dialog();
        const int value = progress->value();
        QVERIFY(QTest::qWaitFor([progress, value] { return progress->value() > value; }, 60000));

        question = form->QuitQuestion();
        QVERIFY(question);
        form->close();
        QCOMPARE(form->QuitQuestion(), question);
        QCOMPARE(form->findChildren<QMessageBox*>("QuitQuestion").size(), 1);
        for (QAbstractButton* b : question->buttons())
            if (b->text() == "&Abbrechen und beenden") b->click();
        QVERIFY(!form->isVisible());
        QVERIFY(!Frames()->Saving());
        QCOMPARE(
            QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"rolle.webm"});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("alt"));
        QVERIFY(QTest::qWaitFor([this] { return !form->findChild<QMessageBox*>(); }, 30000));
    }

    // A close nobody can answer for (a termination signal) never asks: the save is cancelled
    // and nothing is left of it.
    void closingWithoutAskingCancelsTheSave() {
        answer = dir->filePath("rolle.webm");
        Frames()->SaveAnimationAction()->trigger();
        QVERIFY(Frames()->Saving());
        form->CloseWithoutAsking();
        QVERIFY(!form->QuitQuestion());
        QVERIFY(!form->isVisible());
        QVERIFY(!Frames()->Saving());
        QVERIFY(QDir(dir->path()).isEmpty());
    }

    // A save that ends while the question is open leaves nothing to lose: the window closes as
    // asked and the file is whole.
    void saveEndingWhileAskedCloses() {
        answer = dir->filePath("rolle.gif");
        Frames()->SaveAnimationAction()->trigger();
        form->close();
        QVERIFY(form->QuitQuestion());
        QVERIFY(QTest::qWaitFor([this] { return !form->isVisible(); }, 120000));
        QVERIFY(!Frames()->Saving());
        QVERIFY(QTest::qWaitFor([this] { return !form->findChild<QMessageBox*>(); }, 30000));
        int error = 0;
        GifFileType* gif = DGifOpenFileName(answer.toLocal8Bit().constData(), &error);
        QVERIFY(gif);
        const bool slurped = DGifSlurp(gif) == GIF_OK;
        DGifCloseFile(gif, &error);
        QVERIFY(slurped);
    }

    // The export command line makes the window's frame: first paint, then ticks while running.
    void exportedPngIsTheWindowsFrame() {
        form->Button1Click();
        Ticks(60);
        const QString file = dir->filePath("export.png");
        QProcess program;
        program.start(KURVOLANT_PROGRAM, {"--export", file, "--ticks", "60"});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(Pixels(file), Pixels(Frame()));
    }
};

}  // namespace kurvolant

int main(int argc, char** argv) {
    kurvolant::Application app(argc, argv);
    kurvolant::Application::setApplicationDisplayName("Kurvolant");
    kurvolant::FrameMenuTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "frame_menu_test.moc"
