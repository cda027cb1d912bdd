// What a screen reader hears from the window: each sentence once as a notification appearing in
// the status line, names and descriptions told as text, the fields' value in use, the picture
// menu's entries with their shortcuts, and exploring the drawn curve by keys and by ear. The
// tone's samples are checked against the core's pitch. Without an AT-SPI bus Qt sends no
// accessibility events (an update handler hears nothing offscreen), so the carriers themselves
// are read here; tests/e2e/accessibility_check.py hears their events over AT-SPI.

#include "window/accessibility.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "session/curve_words.h"
#include "window/error_report.h"
#include "window/form1.h"
#include "window/frame_menu.h"
#include "window/paint_box.h"
#include "window/timer.h"
#include "window/tone.h"
#include "window/up_down.h"

namespace kurvolant {

namespace {

// The notifications made since before, as a reader reads them: role and name.
// Guarded: a new notice may take a deleted one's address.
QStringList Said(const QList<QWidget*>& now, const QList<QPointer<QWidget>>& before) {
    QStringList said;
    for (QWidget* notice : now) {
        if (std::any_of(before.begin(), before.end(),
                        [notice](const QPointer<QWidget>& old) { return old == notice; }))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(notice);
        if (iface->role() == QAccessible::Notification) said << iface->text(QAccessible::Name);
    }
    return said;
}

QString DescriptionOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Description);
}

// The power of one frequency in samples (Goertzel).
double PowerAt(const std::vector<float>& samples, double hertz, int rate) {
    const double w = 2.0 * std::numbers::pi * hertz / rate;
    const double k = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (const float x : samples) {
        const double s0 = x + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

std::vector<float> Take(ToneSamples& tone, int count) {
    std::vector<float> out(static_cast<std::size_t>(count));
    for (float& x : out) x = tone.Next();
    return out;
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    QStringList reports;
    QList<QPointer<QWidget>> before;  // the notices before the event under test

    void Hear() {
        before.clear();
        for (QWidget* notice : form->Announcer1->Notices()) before.append(notice);
    }
    QStringList Said() const { return kurvolant::Said(form->Announcer1->Notices(), before); }

    Application* App() { return static_cast<Application*>(QCoreApplication::instance()); }

    void Show(const FrameValues& values = {}) {
        form = std::make_unique<TForm1>(nullptr, TForm1::Placement::Design, values);
        form->Timer1->PinClock(0);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTRY_VERIFY_WITH_TIMEOUT(form->Model().Shown().valid, 30000);
        Hear();
    }
    // Steps taken by hand, so that the trace has points to explore.
    void Draw(int points) {
        form->PaintBox1->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < points; ++i) QTest::keyClick(form->PaintBox1, Qt::Key_Right);
        Hear();
    }

private slots:
    void init() {
        reports.clear();
        App()->SetErrorReporter([this](const QString& text) { reports << text; });
    }
    void cleanup() {
        form.reset();
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(" | ")));
    }

    // Each event says its sentence once, as a notification that appears; the focus stays.
    void everyChangeIsSaidOnceWithoutMovingTheFocus_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("start, stop")
            << "start" << QStringList{"Simulation läuft.", "Simulation angehalten."};
        QTest::newRow("reset") << "reset"
                               << QStringList{
                                      "Zurückgesetzt. Die Ellipse steht am Anfang, die Kurve ist "
                                      "gelöscht."};
        QTest::newRow("step") << "step" << QStringList{"Schritt vor."};
        QTest::newRow("copy") << "copy" << QStringList{"Bild kopiert."};
        QTest::newRow("tone") << "tone" << QStringList{"Ton an.", "Ton aus."};
        QTest::newRow("full screen") << "full" << QStringList{"Vollbild.", "Vollbild beendet."};
    }
    void everyChangeIsSaidOnceWithoutMovingTheFocus() {
        QFETCH(QString, what);
        QFETCH(QStringList, said);
        Show();
        form->PaintBox1->setFocus(Qt::TabFocusReason);
        Hear();
        QWidget* area = form->PaintBox1;
        if (what == "start") {
            QTest::keyClick(area, Qt::Key_Space);
            QTest::keyClick(area, Qt::Key_Space);
        } else if (what == "reset") {
            form->Button2Click();
        } else if (what == "step") {
            QTest::keyClick(area, Qt::Key_Right);
        } else if (what == "copy") {
            QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
        } else if (what == "tone") {
            QTest::keyClick(area, Qt::Key_T);
            QTest::keyClick(area, Qt::Key_T);
        } else {
            QTest::keyClick(area, Qt::Key_F11);
            QTRY_VERIFY_WITH_TIMEOUT(form->isFullScreen(), 30000);
            QTest::keyClick(area, Qt::Key_F11);
        }
        // Stopped, the curve in words follows the sentence in the same notice.
        QStringList heard = said;
        if (what == "start")
            heard[1] += ' ' + QString::fromStdString(
                                  DescribeCurve(form->Model().Curve(), TranslatedCurveWords()));
        QCOMPARE(Said(), heard);
        QCOMPARE(QApplication::focusWidget(), area);
        // The status line keeps the last for "read status bar": the newest notice alone shows.
        QCOMPARE(form->Announcer1->Text(), said.constLast());
        const QList<QWidget*> notices = form->Announcer1->Notices();
        QVERIFY(!notices.isEmpty() && notices.constLast()->isVisible());
        for (QWidget* old : notices.mid(0, notices.size() - 1)) QVERIFY(!old->isVisible());
    }

    // A reader asks a notice for its text when it has appeared: a later one must not change an
    // earlier one's words, and only a few are kept.
    void noticesKeepTheirWords() {
        Show();
        for (int i = 0; i < Announcer::kKeptNotices + 3; ++i)
            form->Announcer1->Announce(QString::number(i));
        const QList<QWidget*> notices = form->Announcer1->Notices();
        QCOMPARE(notices.size(), Announcer::kKeptNotices);
        for (int i = 0; i < notices.size(); ++i)
            QCOMPARE(QAccessible::queryAccessibleInterface(notices[i])->text(QAccessible::Name),
                     QString::number(i + 3));
        form->Announcer1->Announce(QString());
        QCOMPARE(form->Announcer1->Notices(), notices);  // nothing to say: no notice
    }

    // The top level is a frame named by its title; the button's new caption goes over AT-SPI as
    // its text, where Qt would send the object.
    void frameAndRenamedButton() {
        Show();
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(form.get());
        QCOMPARE(top->role(), QAccessible::Window);
        QCOMPARE(top->text(QAccessible::Name), QString("Kurvolant"));
        const QDBusMessage message = ChangeSignal(
            QAccessible::queryAccessibleInterface(form->Button1), Changed::kName, "Abbruch");
        QCOMPARE(
            message.path(),
            QStringLiteral("/org/a11y/atspi/accessible/%1")
                .arg(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(form->Button1))));
        QCOMPARE(message.interface(), QString("org.a11y.atspi.Event.Object"));
        QCOMPARE(message.member(), QString("PropertyChange"));
        const QList<QVariant> args = message.arguments();
        QCOMPARE(args.size(), 5);
        QCOMPARE(args[0].toString(), QString("accessible-name"));
        QCOMPARE(args[3].value<QDBusVariant>().variant().toString(), QString("Abbruch"));
        QCOMPARE(ChangeSignal(top, Changed::kDescription, "").arguments().constFirst().toString(),
                 QString("accessible-description"));
    }

    // Typed otherwise than the value in use, a field says both; Up writes the value in use and
    // says it.
    void fieldsSayTheValueInUse() {
        Show();
        QLineEdit* a = form->Edit1;
        const QString meaning = DescriptionOf(a);
        QCOMPARE(meaning, QString("Halbachse a der Ellipse, 25 bis 160 Pixel"));
        a->setFocus(Qt::TabFocusReason);
        a->selectAll();
        QTest::keyClicks(a, "200");
        const QString used = QString::number(form->Model().Value(Field::kA));
        QCOMPARE(DescriptionOf(a), "200, verwendet " + used + ". " + meaning);
        a->clear();
        QCOMPARE(DescriptionOf(a), "Feld leer, verwendet " +
                                       QString::number(form->Model().Value(Field::kA)) + ". " +
                                       meaning);
        QTest::keyClicks(a, "90");
        QCOMPARE(DescriptionOf(a), meaning);
        Hear();
        QTest::keyClick(a, Qt::Key_Up);
        QCOMPARE(a->text(), QString("91"));
        QCOMPARE(Said(), QStringList{"91"});
        // The text in the window's language, for readers that follow text attributes.
        int start = -1, end = -1;
        QCOMPARE(
            QAccessible::queryAccessibleInterface(a)->textInterface()->attributes(0, &start, &end),
            "language:" + form->locale().bcp47Name() + ";");
        QCOMPARE(form->locale().language(), QLocale::German);
        // No label relation: the name alone names the field, once.
        QVERIFY(QAccessible::queryAccessibleInterface(a)->relations(QAccessible::Label).isEmpty());
    }

    // Tab into a field still selects its text (typing replaces it), with the selection's own
    // events held back from readers (seen by Orca, see docs/window.md).
    void tabIntoAFieldSelectsItsText() {
        Show();
        form->Edit1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->Edit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->Edit2);
        QCOMPARE(form->Edit2->selectedText(), form->Edit2->text());
        QVERIFY(!form->Edit1->hasSelectedText());
    }

    // The menu opens with its first entry selected, its window's opening told with its name;
    // each entry gives its shortcut as readers parse one; the language entry is a submenu.
    void menuEntriesForReaders() {
        Show();
        FrameMenu* menu = form->FrameMenu1;
        const std::pair<QAction*, const char*> bindings[] = {
            {menu->SaveImageAction(), ";;<Control>s"},
            {menu->SaveSvgAction(), ";;<Control><Shift>s"},
            {menu->SaveAnimationAction(), ";;<Control><Shift>a"},
            {menu->GoToAction(), "m;;"},
            {menu->StepAction(), ";;Right"},
            {menu->FullScreenAction(), ";;F11"},
            {menu->DescribeAction(), ";;d"},
            {menu->ToneAction(), ";;t"},
            {menu->QuitAction(), ";;<Control>q"},
        };
        for (const auto& [action, binding] : bindings)
            QCOMPARE(EntryKeyBinding(action), QString(binding));
        QAccessibleInterface* languages =
            QAccessible::queryAccessibleInterface(menu->LanguageMenu()->menuAction());
        QCOMPARE(languages->role(), QAccessible::PopupMenu);
        QCOMPARE(languages->text(QAccessible::Name), QString("Sprache, Language"));
        QCOMPARE(
            QAccessible::queryAccessibleInterface(menu->SaveImageAction())->text(QAccessible::Name),
            QString("Bild speichern"));
        QCOMPARE(QAccessible::queryAccessibleInterface(menu->GoToAction())->text(QAccessible::Name),
                 QString("Zu Moment"));
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(menu->Menu());
        QCOMPARE(top->indexOfChild(languages),
                 menu->Menu()->actions().indexOf(menu->LanguageMenu()->menuAction()));
        QCOMPARE(QAccessible::queryAccessibleInterface(menu->LanguageMenu())->parent()->object(),
                 menu->LanguageMenu()->menuAction());

        // Its opening and closing go over AT-SPI as its window's, from the menu, with its name.
        for (const bool active : {true, false}) {
            const QDBusMessage sent = WindowSignal(top, active);
            QCOMPARE(
                sent.path(),
                QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(top)));
            QCOMPARE(sent.interface(), QString("org.a11y.atspi.Event.Window"));
            QCOMPARE(sent.member(), QString(active ? "Activate" : "Deactivate"));
            const QList<QVariant> args = sent.arguments();
            QCOMPARE(args.size(), 5);
            QCOMPARE(args[3].value<QDBusVariant>().variant().toString(), QString("Bildmenü"));
        }

        menu->Popup(form->PaintBox1->mapToGlobal(QPoint(300, 200)));
        QVERIFY(QTest::qWaitFor([menu] { return menu->Menu()->isVisible(); }, 30000));
        QCOMPARE(menu->Menu()->activeAction(), menu->SaveImageAction());
        // The open menu is the drawing's child, as its parent says.
        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(form->PaintBox1);
        QCOMPARE(top->parent()->object(), form->PaintBox1);
        QCOMPARE(area->indexOfChild(top), 0);
        menu->Menu()->hide();
        QCOMPARE(area->childCount(), 0);
    }

    // Exploring: each key moves the explored point along the drawn curve, held to its ends, and
    // says it as the core words it; the ring marks it on the screen, never in the frame.
    void exploringTheCurveByKeys() {
        Show();
        Draw(30);
        const FrameRecord& shown = form->Model().Shown();
        const int count = static_cast<int>(shown.trace.size());
        QVERIFY(count >= 30);
        const QImage frame = form->PaintBox1->Frame();
        const std::pair<QKeyCombination, int> keys[] = {
            {Qt::SHIFT | Qt::Key_Right, count - 1},  // from none: the newest point
            {Qt::SHIFT | Qt::Key_Left, count - 2},
            {Qt::SHIFT | Qt::Key_PageUp, count - 12},
            {Qt::SHIFT | Qt::Key_PageDown, count - 2},
            {Qt::SHIFT | Qt::Key_PageDown, count - 1},  // held to the newest
            {Qt::SHIFT | Qt::Key_Right, count - 1},
        };
        const CurveWords words = TranslatedCurveWords();
        for (const auto& [key, index] : keys) {
            Hear();
            // Through the window, as a real key comes.
            QTest::keyClick(form->windowHandle(), key.key(), key.keyboardModifiers());
            QCOMPARE(form->Model().Explored().value_or(-1), index);
            const PointFacts point = *PointFactsOf(shown, index);
            QCOMPARE(Said(), QStringList{QString::fromStdString(DescribePoint(point, words))});
            const TracePoint& p = shown.trace[static_cast<std::size_t>(index)];
            QCOMPARE(form->PaintBox1->Mark(), std::optional<QPointF>(QPointF(p.X, p.Y)));
        }
        // The ring is on the screen, around the point, and nowhere in the frame or its copy.
        QCOMPARE(form->PaintBox1->Frame(), frame);
        QClipboard* clipboard = QGuiApplication::clipboard();
        QTest::keyClick(form->PaintBox1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->image().convertToFormat(QImage::Format_RGB32),
                 frame.convertToFormat(QImage::Format_RGB32));
        // On the screen a ring shows around the point (the grab repaints: a pass, as any
        // repaint runs, which the explored point outlives).
        QTest::keyClick(form->windowHandle(), Qt::Key_PageUp, Qt::ShiftModifier);
        const QImage ringed = form->PaintBox1->grab().toImage();
        const QRect mark = form->PaintBox1->MarkRect();
        QVERIFY(!mark.isEmpty());
        const double dpr = ringed.devicePixelRatio();
        const QRect device(mark.topLeft() * dpr, mark.size() * dpr);
        QVERIFY(ringed.copy(device).convertToFormat(QImage::Format_RGB32) !=
                form->PaintBox1->Frame().copy(device).convertToFormat(QImage::Format_RGB32));
        // A reset clears the trace: no point, no ring.
        form->Button2Click();
        QCOMPARE(form->Model().Explored(), std::nullopt);
        QCOMPARE(form->PaintBox1->Mark(), std::nullopt);
    }

    // D says the curve in words, as the core words the frame shown; T and the menu's "Ton"
    // switch the tone, its entry checked while on.
    void describeAndTone() {
        Show();
        Draw(12);
        QTest::keyClick(form->PaintBox1, Qt::Key_D);
        QCOMPARE(Said(), QStringList{QString::fromStdString(
                             DescribeCurve(form->Model().Curve(), TranslatedCurveWords()))});
        QVERIFY(!form->Model().Tone());
        QTest::keyClick(form->PaintBox1, Qt::Key_T);
        QVERIFY(form->Model().Tone());
        QVERIFY(form->FrameMenu1->ToneAction()->isChecked());
        form->FrameMenu1->ToneAction()->trigger();
        QVERIFY(!form->Model().Tone());
        QVERIFY(!form->FrameMenu1->ToneAction()->isChecked());
    }

    // Without an audio server the tone stays silent and says nothing on the console.
    void toneWithoutAudioIsSilent() {
        QTest::failOnWarning(QRegularExpression(".*"));
        Show();
        form->PaintBox1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->PaintBox1, Qt::Key_T);
        QVERIFY(form->Model().Tone());
        QVERIFY(!form->Tone1->Audible());
        QVERIFY(form->Tone1->Device() == nullptr);
    }

    // The samples: a sine at the core's pitch for each height (zero crossings and a Goertzel
    // check against its neighbours), gliding without a jump and fading to silence.
    void toneSamplesFollowThePitch_data() {
        QTest::addColumn<double>("share");
        for (const double share : {0.0, 0.3, 0.5, 1.0})
            QTest::newRow(qPrintable(QString::number(share))) << share;
    }
    void toneSamplesFollowThePitch() {
        QFETCH(double, share);
        constexpr int kRate = 48000;
        const HeightRange range = TracerHeightRange(100, 70, 50);
        const double height = range.lowest + share * (range.highest - range.lowest);
        const double hertz = ToneHertz(height, range);
        ToneSamples tone(kRate);
        tone.SetPitch(hertz);
        Take(tone, kRate / 10);  // faded in
        const std::vector<float> second = Take(tone, kRate);
        int rising = 0;
        for (std::size_t i = 1; i < second.size(); ++i)
            rising += second[i - 1] < 0 && second[i] >= 0;
        QVERIFY2(std::abs(rising - hertz) <= 1.5, qPrintable(QString::number(rising)));
        const double at = PowerAt(second, hertz, kRate);
        QVERIFY(at > 100 * PowerAt(second, hertz * 1.06, kRate));
        QVERIFY(at > 100 * PowerAt(second, hertz / 1.06, kRate));
        float peak = 0;
        for (const float x : second) peak = std::max(peak, std::abs(x));
        QVERIFY(std::abs(peak - ToneSamples::kLevel) < 0.01);
    }
    void toneGlidesAndFadesWithoutClicks() {
        constexpr int kRate = 44100;
        ToneSamples tone(kRate);
        tone.SetPitch(220.0);
        Take(tone, kRate / 10);
        // A jump of two octaves: no step between samples larger than the highest pitch allows.
        tone.SetPitch(880.0);
        const std::vector<float> glide = Take(tone, kRate / 5);
        const double most = 2.0 * std::numbers::pi * 880.0 / kRate * ToneSamples::kLevel * 1.02;
        float last = glide.front();
        for (const float x : glide) {
            QVERIFY(std::abs(x - last) <= most);
            last = x;
        }
        QVERIFY(PowerAt({glide.end() - kRate / 20, glide.end()}, 880.0, kRate) >
                100 * PowerAt({glide.end() - kRate / 20, glide.end()}, 220.0, kRate));
        // Off: it fades, without a step, to exact silence that stays.
        tone.SetPitch(std::nullopt);
        const std::vector<float> fade = Take(tone, kRate / 10);
        for (const float x : fade) {
            QVERIFY(std::abs(x - last) <= most);
            last = x;
        }
        for (const float x : Take(tone, 1000)) QCOMPARE(x, 0.0f);
        // On again from silence, at once at its pitch.
        tone.SetPitch(440.0);
        const std::vector<float> again = Take(tone, kRate / 2);
        QVERIFY(PowerAt(again, 440.0, kRate) > 100 * PowerAt(again, 880.0, kRate));
    }
    // What the sink reads: 16-bit integers or floats, the same sample on every channel.
    void toneDeviceWritesEveryChannel() {
        for (const bool floats : {false, true}) {
            ToneDevice device(8000, 2, floats);
            device.open(QIODevice::ReadOnly);
            device.Samples().SetPitch(440.0);
            device.read(4000);  // faded in
            const QByteArray bytes = device.read(800);
            const int width = floats ? 4 : 2;
            QCOMPARE(bytes.size() % (2 * width), 0);
            bool sound = false;
            for (int i = 0; i < bytes.size(); i += 2 * width) {
                QCOMPARE(bytes.mid(i, width), bytes.mid(i + width, width));
                sound |= bytes.mid(i, width) != QByteArray(width, '\0');
            }
            QVERIFY(sound);
        }
    }
};

}  // namespace kurvolant

int main(int argc, char** argv) {
    // No audio server, wherever the tests run: the tone is looked for where none listens.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qunsetenv("PULSE_SERVER");
    kurvolant::Application app(argc, argv);
    kurvolant::AccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
