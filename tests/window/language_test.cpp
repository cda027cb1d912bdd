// The window in another language: switching while the roll runs changes every text at once and
// nothing else; in every language, at every width the strip takes, no text is cut and no control
// overlaps another. Screenshots of the strips go to language_shots/ beside the test.

#include "i18n/language.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <stdexcept>
#include <utility>

#include "draw/paint_pass.h"
#include "window/error_report.h"
#include "window/form1.h"
#include "window/frame_menu.h"
#include "window/paint_box.h"
#include "window/timer.h"
#include "window/up_down.h"

namespace kurvolant {

namespace {

// Every text of the window a user sees or hears, by where it is shown.
QMap<QString, QString> Texts(const TForm1& f) {
    // Keys are built from object names and fixed words, never from the texts themselves, so the
    // maps of two languages can be compared key by key. QMap keeps its keys sorted, which makes
    // the key lists comparable as they stand.
    QMap<QString, QString> texts;
    for (const QLabel* label : {f.Label1, f.Label2, f.Label3})
        texts[label->objectName()] = label->text();
    for (const QLineEdit* edit : {f.Edit1, f.Edit2, f.Edit3}) {
        texts[edit->objectName() + ".tooltip"] = edit->toolTip();
        texts[edit->objectName() + ".name"] = edit->accessibleName();
        // The description is asked of the accessibility interface, the way a screen reader gets
        // it. That call takes a non-const object, hence the cast.
        texts[edit->objectName() + ".description"] =
            QAccessible::queryAccessibleInterface(const_cast<QLineEdit*>(edit))
                ->text(QAccessible::Description);
    }
    for (const UpDown* updown : {f.UpDown1, f.UpDown2, f.UpDown3}) {
        // The arrow type's number keeps the arrows of one control apart: Qt's up arrow adds 1 to
        // the key, its down arrow 2.
        for (const QToolButton* arrow : updown->findChildren<QToolButton*>())
            texts[updown->objectName() + QString::number(arrow->arrowType())] =
                arrow->accessibleName();
    }
    for (const QAbstractButton* button : std::initializer_list<const QAbstractButton*>{
             f.CheckBox1, f.CheckBox3, f.Button1, f.Button2})
        texts[button->objectName()] = button->text();
    for (const QAction* action : f.FrameMenu1->Menu()->actions()) {
        // A separator has no text of its own. An entry that opens a submenu is left out too: the
        // language menu's title reads the same in both languages and would fail the check that
        // every text differs.
        if (action->isSeparator() || action->menu()) continue;
        // The shortcut joins the key because two actions with the same object name, or with none,
        // would otherwise overwrite each other in the map.
        texts["menu." + action->objectName() + action->shortcut().toString()] = action->text();
    }
    texts["description"] = f.PaintBox1->Description();
    texts["area.name"] = f.PaintBox1->accessibleName();
    return texts;
}

// The room a button's or check box's text has, as its style draws it: beside the box, or what the
// button gives beyond the frame and margins its size hint adds to the text.
int TextRoom(const QAbstractButton& button) {
    // The style computes its rectangles from the option, so the option first takes over the
    // button's own size, font and state.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    if (qobject_cast<const QCheckBox*>(&button))
        return button.style()
            ->subElementRect(QStyle::SE_CheckBoxContents, &option, &button)
            .width();
    // With a hint of 90 and a text of 50 the frame takes 40. A button 84 wide then has room for
    // 44, and the text is cut. The text fits exactly when the button is at least as wide as its
    // hint.
    const int frame =
        button.sizeHint().width() - button.fontMetrics().horizontalAdvance(button.text());
    return button.width() - frame;
}

QString ShotFolder() {
    const QString folder = QCoreApplication::applicationDirPath() + "/language_shots";
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

// Qt Test runs the private slots as tests in the order declared. It calls init before each test
// and each data row, cleanupTestCase once at the end, and a slot ending in _data to supply the
// rows of the test it is named after.
class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    // The language outlasts a single form, so each test and row starts from German whatever the
    // one before it left set.
    void init() { QVERIFY(SetLanguage("de")); }
    void cleanupTestCase() { SetLanguage("de"); }

    void switchingKeepsTheRollAndChangesEveryText();
    void theMenuChoosesTheLanguage();
    void unknownLanguagesChangeNothing();
    void errorsAreReportedInTheLanguage();
    void noTextIsCutAndNoControlOverlaps_data();
    void noTextIsCutAndNoControlOverlaps();
    void momentDialogHoldsItsTexts_data();
    void momentDialogHoldsItsTexts();
};

void LanguageTest::switchingKeepsTheRollAndChangesEveryText() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // This waits in the event loop, where the timer's ticks lengthen the trace, so the switch
    // happens in the middle of a roll.
    QTRY_VERIFY_WITH_TIMEOUT(form.State().TraceCount() > 10, 30000);
    const QMap<QString, QString> german = Texts(form);
    QCOMPARE(german["Button1"], QString("Abbruch"));

    // Between two ticks: no timer runs until the test waits again.
    const double t = form.State().RollParam();
    const int count = form.State().TraceCount();
    const QImage frame = form.PaintBox1->Frame();
    const QRect area = form.PaintBox1->geometry();
    // Nothing from here to the comparisons returns to the event loop, so any difference in the
    // roll or the frame comes from the switch itself.
    QVERIFY(SetLanguage("en"));
    const QMap<QString, QString> english = Texts(form);
    // QCOMPARE allows doubles a tiny relative difference; the trace count and the frame below are
    // compared exactly.
    QCOMPARE(form.State().RollParam(), t);
    QCOMPARE(form.State().TraceCount(), count);
    QCOMPARE(form.PaintBox1->Frame(), frame);
    QCOMPARE(form.PaintBox1->geometry(), area);
    QVERIFY(form.Timer1->Enabled());
    QCOMPARE(form.windowTitle(), QString("Kurvolant"));

    // The keys come first because a key missing from the English map would read as an empty text
    // below, and that would pass as different.
    QCOMPARE(english.keys(), german.keys());
    // A text that is rightly the same in both languages would fail here, so such a text must stay
    // out of Texts.
    for (const QString& key : german.keys())
        QVERIFY2(english[key] != german[key], qPrintable(key + ": " + german[key]));
    const std::pair<const char*, const char*> glossary[] = {
        {"Label1", "Semiaxis a"},
        {"Label3", "Offset"},
        {"CheckBox3", "Draw ellipse"},
        {"Button1", "Stop"},
        {"Button2", "Reset"},
        {"Edit2.tooltip", "Semiaxis b of the ellipse, 25 to 160 pixels"},
        {"Edit2.description", "Semiaxis b of the ellipse, 25 to 160 pixels"},
        {"area.name", "Drawing"},
        {"description",
         "Ellipse with a 100, b 70 and d 50. The curve and the ellipse are drawn, with "
         "M, F, P and the spoke from M to P. The ellipse is rolling."},
    };
    for (const auto& [key, text] : glossary) QCOMPARE(english[key], QString(text));
    QCOMPARE(form.FrameMenu1->SaveSvgAction()->text(), QString("Save curve as SVG …"));

    // Stopped in English, the caption says so; back in German, every text is as it was.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // The click after this one starts the roll again, so the switch back to German also meets a
    // running timer.
    QCOMPARE(form.Button1->text(), QString("Start"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(SetLanguage("de"));
    QCOMPARE(form.Timer1->Enabled(), true);
    QCOMPARE(Texts(form).remove("description"), QMap(german).remove("description"));
    QVERIFY(form.PaintBox1->Description().startsWith("Ellipse mit a 100, b 70 und d 50."));
}

void LanguageTest::theMenuChoosesTheLanguage() {
    TForm1 form;
    QMenu* languages = form.FrameMenu1->LanguageMenu();
    QCOMPARE(languages->title(), QString("Sprache / Language"));
    const QList<QAction*> choices = languages->actions();
    QCOMPARE(choices.size(), 2);
    QCOMPARE(choices[0]->text(), QString("Deutsch"));
    QCOMPARE(choices[1]->text(), QString("English"));
    QVERIFY(choices[0]->isChecked() && !choices[1]->isChecked());

    // The choice goes through the menu action alone; the test does not call SetLanguage here.
    choices[1]->trigger();
    QCOMPARE(Language(), QString("en"));
    QCOMPARE(form.Label2->text(), QString("Semiaxis b"));
    QCOMPARE(languages->title(), QString("Sprache / Language"));
    QCOMPARE(choices[1]->text(), QString("English"));
    QVERIFY(!choices[0]->isChecked() && choices[1]->isChecked());
    QCOMPARE(form.FrameMenu1->AboutAction()->text(), QString("About Kurvolant"));
    // Not shown yet, so nothing drawn: no description made up from no values.
    QCOMPARE(form.PaintBox1->Description(), QString());

    choices[0]->trigger();
    QCOMPARE(Language(), QString("de"));
    QCOMPARE(form.Label2->text(), QString("Halbachse b"));
    QVERIFY(choices[0]->isChecked() && !choices[1]->isChecked());
}

void LanguageTest::unknownLanguagesChangeNothing() {
    TForm1 form;
    // English is set first because init leaves German: a refused id that fell back to German would
    // go unnoticed otherwise.
    QVERIFY(SetLanguage("en"));
    // Ids must match exactly: an empty one, one in capitals and one with a region are refused like
    // an unknown language.
    for (const char* id : {"fr", "", "EN", "de_DE"}) {
        QVERIFY2(!SetLanguage(id), id);
        QCOMPARE(Language(), QString("en"));
        QCOMPARE(form.Button2->text(), QString("Reset"));
    }
}

void LanguageTest::errorsAreReportedInTheLanguage() {
    // The cast relies on main having created an Application, not a plain QApplication.
    auto* app = static_cast<Application*>(QCoreApplication::instance());
    QStringList reports;
    app->SetErrorReporter([&reports](const QString& text) { reports << text; });
    // The exception carries the German source text and its arguments apart, so the text can be
    // translated when it is reported. 5000 replaces %1, 40 replaces %2, and the report ends with a
    // full stop.
    const auto fail_frame = [] {
        throw FrameError(KV_TRANSLATE_NOOP("ErrorReport", "Kein Bild mit %1 x %2 Pixeln verfügbar"),
                         {"5000", "40"});
    };
    // An exception with plain text has no translation, so its report is the same in both
    // languages.
    const auto fail_timer = [] { throw std::runtime_error("Not enough timers available"); };
    const std::pair<const char*, QStringList> cases[] = {
        {"de", {"Kein Bild mit 5000 x 40 Pixeln verfügbar.", "Not enough timers available."}},
        {"en", {"No picture of 5000 x 40 pixels available.", "Not enough timers available."}},
    };
    for (const auto& [language, expected] : cases) {
        QVERIFY(SetLanguage(language));
        reports.clear();
        // RunReported keeps the exception from reaching the test and passes its text to the
        // reporter, so the list fills in the order of the calls.
        Application::RunReported(fail_frame);
        Application::RunReported(fail_timer);
        QCOMPARE(reports, expected);
    }
    // The reporter holds a reference to the local list, so it is taken off before the list goes
    // out of scope.
    app->SetErrorReporter(nullptr);
}

void LanguageTest::noTextIsCutAndNoControlOverlaps_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");  // 0: fitted to the screen, as the program starts
    // Three languages at four widths give twelve rows, named like "de 800".
    for (const char* language : {"de", "en", "qps"}) {
        for (int width : {1006, 800, 640, 0})
            QTest::addRow("%s %d", language, width) << QString(language) << width;
    }
}

void LanguageTest::noTextIsCutAndNoControlOverlaps() {
    QFETCH(QString, language);
    QFETCH(int, width);
    QVERIFY(SetLanguage(language));
    TForm1 form(nullptr, width == 0 ? TForm1::Placement::FitScreen : TForm1::Placement::Design);
    if (width > 0) {
        form.setMinimumSize(0, 0);  // narrower than designed, as a window manager may make it
        form.resize(width, form.height());
    }
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The picture is saved before the checks, so a row that fails them still leaves its
    // screenshot. Its name holds the width the form really got, which for width 0 is known only
    // now.
    form.Panel1->grab().save(QStringLiteral("%1/%2-%3-x%4.png")
                                 .arg(ShotFolder(), language)
                                 .arg(form.width())
                                 .arg(form.devicePixelRatio()));

    // The strip's rectangle and the controls' geometries share one coordinate system only because
    // the controls are direct children of Panel1.
    const QRect strip = form.Panel1->rect();
    QList<const QWidget*> controls;
    for (const QLabel* label : {form.Label1, form.Label2, form.Label3}) {
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                 qPrintable(label->text()));
        controls << label;
    }
    for (const QAbstractButton* button : std::initializer_list<const QAbstractButton*>{
             form.CheckBox1, form.CheckBox3, form.Button1, form.Button2}) {
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        QVERIFY2(text <= TextRoom(*button), qPrintable(QStringLiteral("%1: %2 > %3")
                                                           .arg(button->text())
                                                           .arg(text)
                                                           .arg(TextRoom(*button))));
        controls << button;
    }
    controls << form.Edit1 << form.Edit2 << form.Edit3 << form.UpDown1 << form.UpDown2
             << form.UpDown3;
    for (const QWidget* c : controls) {
        QVERIFY2(strip.contains(c->geometry()), qPrintable(c->objectName()));
        // Controls may touch: one covering x 0 to 99 and one starting at 100 do not intersect.
        for (const QWidget* other : controls) {
            if (other != c && c->geometry().intersects(other->geometry()))
                QFAIL(qPrintable(c->objectName() + " overlaps " + other->objectName()));
        }
    }
    // The drawing area above the strip, the strip to the window's bottom.
    QCOMPARE(form.PaintBox1->geometry().bottom() + 1, form.Panel1->y());
    // QRect's bottom is the last row inside it, hence the 1: a strip at y 500 with height 40 has
    // bottom 539 and ends a window 540 high.
    QCOMPARE(form.Panel1->geometry().bottom() + 1, form.height());
}

void LanguageTest::momentDialogHoldsItsTexts_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    // An empty title means that the row does not compare the title.
    for (const auto& [language, title] :
         {std::pair{"de", "Zu Moment"}, {"en", "Go to moment"}, {"qps", ""}})
        QTest::newRow(language) << QString(language) << QString(title);
}

// "Zu Moment …": its label, its number and its buttons whole, in each language.
void LanguageTest::momentDialogHoldsItsTexts() {
    QFETCH(QString, language);
    QFETCH(QString, title);
    // The language is set before the form exists, so this covers texts set at construction, not
    // those changed by a switch.
    QVERIFY(SetLanguage(language));
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The trigger returns with the dialog still open, so the test can go on to measure it.
    form.FrameMenu1->GoToAction()->trigger();
    QDialog* dialog = form.MomentDialog();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    if (!title.isEmpty()) QCOMPARE(dialog->windowTitle(), title);
    auto* number = dialog->findChild<QSpinBox*>("MomentNumber");
    QVERIFY(number);
    const auto* label = dialog->findChild<QLabel*>();
    QVERIFY(label);
    // A single & marks the shortcut letter and is not drawn, so it must not count towards the
    // width.
    const QString shown = label->text().remove('&');
    QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(shown), qPrintable(shown));
    // The label names the highest number the box accepts, so the text measured above includes
    // those digits.
    QVERIFY2(shown.contains(QString::number(number->maximum())), qPrintable(shown));
    QVERIFY(number->width() >= number->sizeHint().width());
    for (const QPushButton* button : dialog->findChildren<QPushButton*>())
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
    QVERIFY(dialog->rect().contains(number->geometry()));
    dialog->reject();
}

}  // namespace kurvolant

int main(int argc, char** argv) {
    // Widgets need the application object first; declared before the test, it also outlives it.
    kurvolant::Application app(argc, argv);
    kurvolant::LanguageTest test;
    // The result is nonzero when a test failed, which makes it the program's exit code.
    return QTest::qExec(&test, argc, argv);
}
#include "language_test.moc"
