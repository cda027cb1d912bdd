// The kept event scripts run through the real window: its fields, boxes, buttons, spinners, its
// timer's wake-ups and its repaints. After every event the window must show what the session
// run by the core alone reports: the same frame, t, trace, description and announcement.
//
// The window stays hidden, so that no exposure of the system's adds a pass the script does not
// have; a repaint is the drawing area's own handler.

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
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

// As the core's scripts digest a frame: FNV-1a over its pixels, row by row, each pixel's
// 32-bit value from its lowest byte up.
std::uint64_t Digest(const QImage& frame) {
    if (frame.isNull()) return 0;
    const QImage pixels = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            for (int shift = 0; shift < 32; shift += 8) {
                hash ^= (row[x] >> shift) & 0xFFu;
                hash *= 1099511628211ull;
            }
        }
    }
    return hash;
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
    QSize scene;  // the drawing area the window was made with

    Application* App() { return static_cast<Application*>(QCoreApplication::instance()); }

    // The window made as the script's start says, its drawing area of the given size.
    void Create(const FrameValues& values, const PassSize& size) {
        form = std::make_unique<TForm1>(nullptr, TForm1::Placement::Design, values);
        form->setMinimumSize(0, 0);
        Resize(size);
        // The store sized from the area's width, as when the window is made at that size.
        form->FormCreate();
        scene = form->PaintBox1->size();
        // The clock the timer's wake-ups ask stands until the script moves it.
        form->Timer1->PinClock(0);
    }

    // A hidden window gets no resize event of its own: it is handed one, as showing would.
    void Resize(const PassSize& size) {
        for (int i = 0; i < 2; ++i) {  // the strip's height may change with the width
            const QSize old = form->size();
            form->resize(size.width, size.height + form->Panel1->height());
            QResizeEvent event(form->size(), old);
            QApplication::sendEvent(form.get(), &event);
        }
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
            case ScriptEvent::Kind::kSize:
            case ScriptEvent::Kind::kValues:
            case ScriptEvent::Kind::kCreate:
                break;  // before the window is made (see runsAsTheSessionDoes)
            case ScriptEvent::Kind::kRepaint:
                form->PaintBox1Paint();
                break;
            case ScriptEvent::Kind::kEdit:
                EditOf(*form, e.field)->setText(QString::fromStdString(e.text));
                break;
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
                QFAIL("the window is never hidden to the session");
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
        PassSize size{1006, 480, 1.0};
        for (const ScriptEvent& e : script.events) {
            if (e.kind == ScriptEvent::Kind::kResume)
                QSKIP("the script hides the page: the window has no such event");
            if (e.kind == ScriptEvent::Kind::kSize && e.size.scale != 1.0)
                QSKIP("the window draws at the offscreen platform's scale 1 only");
        }
        for (std::size_t i = 0; i < script.events.size(); ++i) {
            const ScriptEvent& e = script.events[i];
            if (!form) {
                // The start: values and size, until the window is made.
                if (e.kind == ScriptEvent::Kind::kValues) values = e.values;
                if (e.kind == ScriptEvent::Kind::kSize) size = e.size;
                if (e.kind == ScriptEvent::Kind::kValues || e.kind == ScriptEvent::Kind::kSize)
                    continue;
                Create(values, size);
                if (e.kind == ScriptEvent::Kind::kCreate) {
                    Compare(e, expected[i]);
                    if (QTest::currentTestFailed()) return;
                    continue;
                }
            }
            if (e.kind == ScriptEvent::Kind::kSize) {
                // Beyond the size the window was made at, it shows that scene scaled instead.
                if (e.size.width > scene.width() + 1 || e.size.height > scene.height() + 1)
                    QSKIP("the script enlarges the drawing area, where the window scales");
                Resize(e.size);
                QCOMPARE(form->PaintBox1->size(), QSize(e.size.width, e.size.height));
            }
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
