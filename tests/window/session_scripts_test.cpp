// The kept event scripts run through the real window: its fields, boxes, buttons, spinners, the
// picture menu's step, moment and pace entries, its timer's wake-ups and its repaints. After every
// event the window must show what the session run by the core alone reports: the same frame, t,
// trace, description and announcement.
//
// The window stays hidden, so that no exposure of the system's adds a pass the script does not
// have; a repaint is the drawing area's own handler.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/event_script.h"
#include "window/accessibility.h"
#include "window/error_report.h"
#include "window/form1.h"
#include "window/frame_menu.h"
#include "window/paint_box.h"
#include "window/timer.h"
#include "window/up_down.h"

namespace kurvolant {

namespace {

using test::EventReport;
using test::Script;
using test::ScriptEvent;

const std::vector<Script>& Scripts() {
    static const std::vector<Script> scripts = test::KeptScripts();
    return scripts;
}

// The shown frame's digest, as the core's scripts take it of theirs.
std::uint64_t Digest(const QImage& frame) {
    if (frame.isNull()) return 0;
    const QImage pixels = frame.convertToFormat(QImage::Format_RGB32);
    return test::FrameDigest(reinterpret_cast<const std::uint32_t*>(pixels.constBits()),
                             pixels.width(), pixels.height(),
                             static_cast<int>(pixels.bytesPerLine() / 4));
}

QLineEdit* EditOf(TForm1& form, Field field) {
    return field == Field::kA ? form.Edit1 : field == Field::kB ? form.Edit2 : form.Edit3;
}

UpDown* UpDownOf(TForm1& form, Field field) {
    return field == Field::kA ? form.UpDown1 : field == Field::kB ? form.UpDown2 : form.UpDown3;
}

QToolButton* Arrow(UpDown* updown, bool up) {
    for (QToolButton* arrow : updown->findChildren<QToolButton*>()) {
        if (arrow->arrowType() == (up ? Qt::UpArrow : Qt::DownArrow)) return arrow;
    }
    return nullptr;
}

constexpr std::int64_t kNsPerMs = 1'000'000;

}  // namespace

class SessionScriptsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    QStringList reports;

    Application* App() { return static_cast<Application*>(QCoreApplication::instance()); }

    // The window made as the script's start says; its creation (FormCreate) is part of it.
    void Create(const FrameValues& values) {
        form = std::make_unique<TForm1>(nullptr, TForm1::Placement::Design, values);
        // The clock the timer's wake-ups ask stands until the script moves it.
        form->Timer1->PinClock(0);
    }

    // What the window shows and said, against the core's report of the same event.
    void Compare(const ScriptEvent& event, const EventReport& expected) {
        const QString where = QStringLiteral("line %1").arg(event.line);
        QVERIFY2(reports.isEmpty(), qPrintable(where + ": " + reports.join(" | ")));
        QCOMPARE(form->State().RollParam(), expected.roll_param);
        QCOMPARE(form->State().TraceCount(), expected.trace_count);
        QCOMPARE(form->Model().Running(), expected.running);
        QVERIFY2(Digest(form->PaintBox1->Frame()) == expected.frame_digest, qPrintable(where));
        // Before the first frame the window describes nothing yet.
        if (expected.frame_digest != 0)
            QCOMPARE(form->PaintBox1->Description(), QString::fromStdString(expected.description));
        QCOMPARE(form->Announcer1->Text(), QString::fromStdString(expected.announcement));
    }

    // Runs one event through the window's controls and handlers.
    void Run(const ScriptEvent& e) {
        switch (e.kind) {
            case ScriptEvent::Kind::kValues:
            case ScriptEvent::Kind::kCreate:
                break;  // before the window is made (see runsAsTheSessionDoes)
            case ScriptEvent::Kind::kRepaint:
                form->PaintBox1Paint();
                break;
            case ScriptEvent::Kind::kEdit: {
                QLineEdit* edit = EditOf(*form, e.field);
                const QString text = QString::fromStdString(e.text);
                if (edit->text() != text) {
                    edit->setText(text);
                    break;
                }
                // Set to the text it holds, a field reports no change: the user types it anew
                // over the selection, an edit a keystroke, the last one's frame as the session's.
                QVERIFY(!text.isEmpty());
                edit->selectAll();
                QTest::keyClicks(edit, text);
                break;
            }
            case ScriptEvent::Kind::kSpin: {
                QToolButton* arrow = Arrow(UpDownOf(*form, e.field), e.count > 0);
                QVERIFY(arrow);
                for (int i = 0; i < std::abs(e.count); ++i) arrow->click();
                break;
            }
            case ScriptEvent::Kind::kToggle: {
                QCheckBox* box = e.box == Box::kCurve ? form->CheckBox1 : form->CheckBox3;
                QVERIFY2(box->isChecked() != e.on, "a click always changes the box");
                box->click();
                break;
            }
            case ScriptEvent::Kind::kReset:
                form->Button2->click();
                break;
            case ScriptEvent::Kind::kStart:
            case ScriptEvent::Kind::kStop:
                QVERIFY2(form->Model().Running() == (e.kind == ScriptEvent::Kind::kStop),
                         "the button toggles");
                form->Timer1->PinClock(e.ms * kNsPerMs);
                form->Button1->click();
                break;
            case ScriptEvent::Kind::kTick:
                for (int i = 0; i < e.count; ++i) form->Timer1Timer();
                break;
            case ScriptEvent::Kind::kDue:
                form->Timer1->PinClock(e.ms * kNsPerMs);
                form->Timer1->WakeUpNow();
                break;
            case ScriptEvent::Kind::kResume:
                break;  // not reached: skipped above
            case ScriptEvent::Kind::kStep:
            case ScriptEvent::Kind::kBack: {
                // The picture menu's entries, enabled as the user finds them.
                QAction* entry = e.kind == ScriptEvent::Kind::kStep
                                     ? form->FrameMenu1->StepAction()
                                     : form->FrameMenu1->BackAction();
                for (int i = 0; i < e.count; ++i) entry->trigger();
                break;
            }
            case ScriptEvent::Kind::kGoTo: {
                form->FrameMenu1->GoToAction()->trigger();
                QDialog* dialog = form->MomentDialog();
                // Running, the entry is disabled: no dialog, nothing happens.
                if (!dialog) break;
                auto* number = dialog->findChild<QSpinBox*>("MomentNumber");
                QVERIFY(number);
                // Set as assistive technology sets it; the box holds it to the roll's moments.
                number->setValue(e.count);
                dialog->accept();
                break;
            }
            case ScriptEvent::Kind::kNextAxisEnd:
            case ScriptEvent::Kind::kPreviousAxisEnd:
                emit form->FrameMenu1->Menu()->aboutToShow();  // the entries as the menu opens
                (e.kind == ScriptEvent::Kind::kNextAxisEnd
                     ? form->FrameMenu1->NextAxisEndAction()
                     : form->FrameMenu1->PreviousAxisEndAction())
                    ->trigger();
                break;
            case ScriptEvent::Kind::kPace:
                form->Timer1->PinClock(e.ms * kNsPerMs);
                form->FrameMenu1->PaceAction(e.pace)->trigger();
                QVERIFY(form->FrameMenu1->PaceAction(e.pace)->isChecked());
                QCOMPARE(std::int64_t{form->Timer1->Interval()} * kNsPerMs, PaceTickNs(e.pace));
                break;
        }
    }

private slots:
    void init() {
        reports.clear();
        App()->SetErrorReporter([this](const QString& text) { reports << text; });
    }

    void cleanup() { form.reset(); }

    void runsAsTheSessionDoes_data() {
        QTest::addColumn<int>("index");
        const std::vector<Script>& scripts = Scripts();
        QVERIFY(!scripts.empty());
        for (std::size_t i = 0; i < scripts.size(); ++i)
            QTest::newRow(scripts[i].name.c_str()) << static_cast<int>(i);
    }

    void runsAsTheSessionDoes() {
        QFETCH(int, index);
        const Script& script = Scripts()[static_cast<std::size_t>(index)];
        const std::vector<EventReport> expected = test::RunScript(script);
        QCOMPARE(expected.size(), script.events.size());

        FrameValues values;
        for (std::size_t i = 0; i < script.events.size(); ++i) {
            const ScriptEvent& e = script.events[i];
            if (!form) {
                // The start values, until the window is made.
                if (e.kind == ScriptEvent::Kind::kValues) {
                    values = e.values;
                    continue;
                }
                Create(values);
                // The script's drawing area is the window's as designed.
                QCOMPARE(form->PaintBox1->NextPassSize(), test::kScriptArea);
                if (e.kind == ScriptEvent::Kind::kCreate) {
                    Compare(e, expected[i]);
                    if (QTest::currentTestFailed()) return;
                    continue;
                }
            }
            // A minimised window keeps rolling: it has no time hidden to go on after. The events
            // up to here have been compared.
            if (e.kind == ScriptEvent::Kind::kResume)
                QSKIP(qPrintable(QStringLiteral("line %1 hides the page; the window has no such "
                                                "event")
                                     .arg(e.line)));
            form->Announcer1->Announce(QString());  // what this event says, or nothing
            Run(e);
            if (QTest::currentTestFailed()) return;
            Compare(e, expected[i]);
            if (QTest::currentTestFailed()) {
                qWarning("at line %d: %s", e.line, test::ReportLine(expected[i]).c_str());
                return;
            }
        }
    }
};

}  // namespace kurvolant

int main(int argc, char** argv) {
    kurvolant::Application app(argc, argv);
    kurvolant::SessionScriptsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "session_scripts_test.moc"
