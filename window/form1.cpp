#include "window/form1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "i18n/language.h"
#include "icon/star_icon.h"
#include "session/announcements.h"
#include "session/scene_description.h"
#include "window/accessibility.h"
#include "window/enter_clicks.h"
#include "window/error_report.h"
#include "window/frame_extents.h"
#include "window/frame_menu.h"
#include "window/paint_box.h"
#include "window/screen_fit.h"
#include "window/strip_layout.h"
#include "window/strip_style.h"
#include "window/timer.h"
#include "window/tone.h"
#include "window/up_down.h"

namespace kurvolant {

namespace {

constexpr int kClientWidth = 1006;
constexpr int kClientHeight = 560;
// The least drawing area on any screen: the ground band (80) and the start pose above it.
constexpr int kMinPaintHeight = 80 + 2 * 70;
// Until the window manager tells: about what common themes put around a titled window.
constexpr QMargins kFrameEstimate(4, 30, 4, 4);
// How long the start may wait for the window manager to tell its frame.
constexpr int kFrameAnswerMs = 500;

// A sans font of the given pixel height: the named families first, common ones after them.
QFont SansFont(QStringList families, int pixels) {
    families << "DejaVu Sans"
             << "Liberation Sans";
    QFont f;
    f.setFamilies(families);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    return f;
}

void SetBackground(QWidget* w, QColor colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A field with its label on the left and its spinner on the right.
struct FieldControls {
    QLabel* label;
    QLineEdit* edit;
    UpDown* updown;
};

// A field's texts, in German, looked up in the strip's catalogue context when shown.
struct FieldTexts {
    const char* caption;
    const char* meaning;
    const char* up;  // the arrows' names
    const char* down;
};
constexpr FieldTexts kFieldTexts[3] = {
    {QT_TRANSLATE_NOOP("Strip", "Halbachse a"),
     QT_TRANSLATE_NOOP("Strip", "Halbachse a der Ellipse"), QT_TRANSLATE_NOOP("Strip", "a erhöhen"),
     QT_TRANSLATE_NOOP("Strip", "a verringern")},
    {QT_TRANSLATE_NOOP("Strip", "Halbachse b"),
     QT_TRANSLATE_NOOP("Strip", "Halbachse b der Ellipse"), QT_TRANSLATE_NOOP("Strip", "b erhöhen"),
     QT_TRANSLATE_NOOP("Strip", "b verringern")},
    {QT_TRANSLATE_NOOP("Strip", "Verschiebung"),
     QT_TRANSLATE_NOOP("Strip", "Verschiebung d des zeichnenden Punkts P vom Mittelpunkt M"),
     QT_TRANSLATE_NOOP("Strip", "d erhöhen"), QT_TRANSLATE_NOOP("Strip", "d verringern")},
};

constexpr const char* kCurveText = QT_TRANSLATE_NOOP("Strip", "Kurve zeichnen");
constexpr const char* kEllipseText = QT_TRANSLATE_NOOP("Strip", "Ellipse zeichnen");
constexpr const char* kStartText = QT_TRANSLATE_NOOP("Strip", "Simulation");
constexpr const char* kStopText = QT_TRANSLATE_NOOP("Strip", "Abbruch");
constexpr const char* kResetText = QT_TRANSLATE_NOOP("Strip", "Zurücksetzen");

QString StripText(const char* text) {
    return QCoreApplication::translate("Strip", text);
}

// The description's sentences in the current language.
SceneWords TranslatedSceneWords() {
    SceneWords words;
    const auto& sources = SceneWordSources();
    for (std::size_t i = 0; i < kSceneWordCount; ++i)
        words[i] = QCoreApplication::translate(kSceneWordContext, sources[i]).toStdString();
    return words;
}

}  // namespace

CurveWords TranslatedCurveWords() {
    CurveWords words;
    const auto& sources = CurveWordSources();
    for (std::size_t i = 0; i < kCurveWordCount; ++i)
        words[i] = QCoreApplication::translate(kCurveWordContext, sources[i]).toStdString();
    return words;
}

namespace {

// Placed by LayOutControls, its texts set by NameField.
FieldControls MakeField(QWidget* panel, const char* name, FieldRange range, int position) {
    auto* edit = new SpinField(panel);
    FieldControls f{new QLabel(panel), edit, new UpDown(panel)};
    f.label->setObjectName(QStringLiteral("Label%1").arg(name));
    f.label->setBuddy(f.edit);

    f.edit->setObjectName(QStringLiteral("Edit%1").arg(name));
    f.edit->setText(QString::number(position));

    f.updown->setObjectName(QStringLiteral("UpDown%1").arg(name));
    f.updown->SetRange(range.lo, range.hi);
    f.updown->SetPosition(position);
    f.updown->Attach(f.edit);
    MakeSpinButton(edit, f.updown);
    return f;
}

// The tooltip says what the value is and its range; so does the field's description, which
// screen readers say on focus. A plain sentence: readers spell out a colon.
void NameField(QLabel* label, QLineEdit* edit, UpDown* updown, const FieldTexts& texts) {
    const QString caption = StripText(texts.caption);
    label->setText(caption);
    label->adjustSize();  // labels size themselves to their text
    edit->setAccessibleName(caption);
    static_cast<SpinField*>(edit)->SetMeaning(
        StripText(QT_TRANSLATE_NOOP("Strip", "%1, %2 bis %3 Pixel"))
            .arg(StripText(texts.meaning))
            .arg(updown->Minimum())
            .arg(updown->Maximum()));
    updown->NameArrows(StripText(texts.up), StripText(texts.down));
}

}  // namespace

TForm1::TForm1(QWidget* parent, Placement placement, const FrameValues& start)
    : QWidget(parent), session_(start) {
    // Before anything asks for the window's interface.
    InstallAccessibility();
    MakeFrame(this);
    setObjectName("Form1");
    setWindowTitle("Kurvolant");
    setWindowIcon(AppIcon());
    // Maximised, the window shows the same scene scaled, as in full screen.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(SansFont({"MS Sans Serif", "Microsoft Sans Serif"}, 11));
    // The language's numbers, in this window and the dialogs over it.
    setLocale(LanguageLocale());
    SetBackground(this, Qt::white);
    SetBaseSize({kClientWidth, kClientHeight});

    BuildControls(start);
    session_.SetView(this);
    // The drawing area has its final width before the trace store is sized from it.
    if (placement == Placement::FitScreen) FitToScreen();
    FormCreate();
}

void TForm1::BuildControls(const FrameValues& start) {
    PaintBox1 = new PaintBox(this);
    PaintBox1->setObjectName("PaintBox1");
    FrameMenu1 = new FrameMenu(PaintBox1, session_);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFont(SansFont({"Verdana"}, 13));
    SetBackground(Panel1, QColor(0xF0, 0xF0, 0xF0));
    // The strip keeps its light grey under any theme, so the texts on it (labels, check boxes)
    // keep the design's dark window text; the fields and buttons follow the theme.
    QPalette strip = Panel1->palette();
    strip.setColor(QPalette::WindowText, Qt::black);
    Panel1->setPalette(strip);
    // Selections and highlights dark enough for white text on them (5.5:1), in the window and
    // its menu.
    QPalette own = palette();
    own.setColor(QPalette::Highlight, kHighlight);
    own.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(own);

    const FieldControls a = MakeField(Panel1, "1", RangeOf(Field::kA), start.a);
    const FieldControls b = MakeField(Panel1, "2", RangeOf(Field::kB), start.b);
    const FieldControls d = MakeField(Panel1, "3", RangeOf(Field::kD), start.d);
    Label1 = a.label, Edit1 = a.edit, UpDown1 = a.updown;
    Label2 = b.label, Edit2 = b.edit, UpDown2 = b.updown;
    Label3 = d.label, Edit3 = d.edit, UpDown3 = d.updown;

    CheckBox1 = new QCheckBox(Panel1);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setChecked(start.draw_curve);
    CheckBox3 = new QCheckBox(Panel1);
    CheckBox3->setObjectName("CheckBox3");
    CheckBox3->setChecked(start.draw_ellipse);

    Button1 = new QPushButton(Panel1);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton(Panel1);
    Button2->setObjectName("Button2");
    for (QPushButton* button : {Button1, Button2}) ClickOnEnter(button);

    Timer1 = new Timer(this);
    Timer1->setObjectName("Timer1");
    Timer1->SetInterval(kTickMs);
    Timer1->take_due = [this](std::int64_t now_ns) { return session_.TakeDueTicks(now_ns); };
    Retranslate();

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, CheckBox1);
    setTabOrder(CheckBox1, CheckBox3);
    setTabOrder(CheckBox3, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, PaintBox1);  // after the strip, whose order stays as designed
    auto* strip_style = new StripStyle;
    strip_style->setParent(this);
    for (QWidget* control : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, CheckBox1,
                                                            CheckBox3, Button1, Button2})
        control->setStyle(strip_style);
    for (UpDown* updown : {UpDown1, UpDown2, UpDown3}) {
        for (QWidget* arrow : updown->findChildren<QToolButton*>()) arrow->setStyle(strip_style);
        // The arrows in the button text's colour, not the strip's black text: they show on
        // dark buttons too.
        QPalette p = updown->palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::ButtonText));
        updown->setPalette(p);
    }
    QPalette menu = FrameMenu1->Menu()->palette();
    menu.setColor(QPalette::Highlight, kHighlight);
    menu.setColor(QPalette::HighlightedText, Qt::white);
    FrameMenu1->Menu()->setPalette(menu);
    Announcer1 = new Announcer(Panel1);
    Tone1 = new Tone(this);

    // Texts and states are set above, before any handler is bound. Each handler reports its own
    // errors, so that none unwinds through the Qt code that called it.
    const auto reported = [](auto handler) {
        return [handler] { Application::RunReported(handler); };
    };
    PaintBox1->OnPaint = reported([this] { PaintBox1Paint(); });
    const std::pair<QLineEdit*, Field> edits[] = {
        {Edit1, Field::kA}, {Edit2, Field::kB}, {Edit3, Field::kD}};
    for (const auto& [edit, field] : edits) {
        connect(edit, &QLineEdit::textChanged, this, [this, field = field](const QString& text) {
            Application::RunReported([&] { Edit3Change(field, text); });
        });
    }
    const std::pair<QCheckBox*, Box> boxes[] = {{CheckBox1, Box::kCurve},
                                                {CheckBox3, Box::kEllipse}};
    for (const auto& [check_box, box] : boxes) {
        // The state change, not the click: assistive technology toggles without clicking.
        connect(check_box, &QCheckBox::toggled, this, [this, box = box](bool on) {
            Application::RunReported([&] { Toggled(box, on); });
        });
    }
    connect(Button1, &QPushButton::clicked, this, reported([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, reported([this] { Button2Click(); }));
    Timer1->OnTimer = reported([this] { Timer1Timer(); });
    // A save that ends while the quit question is open leaves nothing to lose: the window closes
    // as the user asked, after any failure has been shown.
    FrameMenu1->announce = [this](const QString& text) { Say(text); };
    for (UpDown* updown : {UpDown1, UpDown2, UpDown3})
        updown->stepped_by_key = [this](const QString& text) { Say(text); };
    FrameMenu1->saving_ended = reported([this] {
        if (quit_question_) close();
    });
    connect(FrameMenu1->StepAction(), &QAction::triggered, this, reported([this] { StepClick(); }));
    connect(FrameMenu1->BackAction(), &QAction::triggered, this, reported([this] { BackClick(); }));
    connect(FrameMenu1->GoToAction(), &QAction::triggered, this, reported([this] { AskMoment(); }));
    connect(FrameMenu1->NextAxisEndAction(), &QAction::triggered, this,
            reported([this] { AxisEndClick(true); }));
    connect(FrameMenu1->PreviousAxisEndAction(), &QAction::triggered, this,
            reported([this] { AxisEndClick(false); }));
    for (const Pace pace : kPaces) {
        connect(FrameMenu1->PaceAction(pace), &QAction::triggered, this,
                reported([this, pace] { PaceChosen(pace); }));
    }
    // F8 starts and stops wherever the focus is: no control of the window takes it. On the
    // drawing, Space does too, and Home goes back to the roll's first moment.
    const auto key = [this, &reported](QKeySequence sequence, QWidget* where,
                                       Qt::ShortcutContext context, auto handler) {
        auto* shortcut = new QShortcut(sequence, where);
        shortcut->setContext(context);
        connect(shortcut, &QShortcut::activated, this, reported(handler));
    };
    key(QKeySequence(Qt::Key_F8), this, Qt::WindowShortcut, [this] { Button1Click(); });
    key(QKeySequence(Qt::Key_Space), PaintBox1, Qt::WidgetShortcut, [this] { Button1Click(); });
    key(QKeySequence(Qt::Key_Home), PaintBox1, Qt::WidgetShortcut, [this] { GoToMoment(0); });
    const std::pair<QKeySequence, int> explore_keys[] = {
        {QKeySequence(Qt::SHIFT | Qt::Key_Right), 1},
        {QKeySequence(Qt::SHIFT | Qt::Key_Left), -1},
        {QKeySequence(Qt::SHIFT | Qt::Key_PageDown), 10},
        {QKeySequence(Qt::SHIFT | Qt::Key_PageUp), -10}};
    for (const auto& [sequence, steps] : explore_keys)
        key(sequence, PaintBox1, Qt::WidgetShortcut, [this, steps = steps] { ExploreBy(steps); });
    connect(FrameMenu1->DescribeAction(), &QAction::triggered, this,
            reported([this] { DescribeCurveClick(); }));
    connect(FrameMenu1->ToneAction(), &QAction::triggered, this,
            [this](bool on) { Application::RunReported([this, on] { ToneClick(on); }); });
    connect(FrameMenu1->FullScreenAction(), &QAction::triggered, this,
            reported([this] { SetFullScreen(!isFullScreen()); }));
    // Only in full screen: elsewhere Escape stays the fields' and dialogs' own.
    leave_full_screen_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    leave_full_screen_->setContext(Qt::WindowShortcut);
    leave_full_screen_->setEnabled(false);
    connect(leave_full_screen_, &QShortcut::activated, this,
            reported([this] { SetFullScreen(false); }));

    built_ = true;
    LayOutControls();
}

namespace {

StripNeeds NeedsOf(const TForm1& f) {
    const auto w = [](const QWidget* c) { return c->sizeHint().width(); };
    return {{w(f.Label1), w(f.Label2), w(f.Label3)},
            std::max(w(f.CheckBox1), w(f.CheckBox3)),
            {w(f.Button1), w(f.Button2)}};
}

// What the controls would need with their German texts, in their fonts: the room the strip's
// design was drawn for. The start button's wider caption counts.
StripNeeds GermanNeedsOf(const TForm1& f) {
    const auto w = [](const QWidget* c, const QString& shown, const char* german) {
        const QFontMetrics m = c->fontMetrics();
        return c->sizeHint().width() - m.horizontalAdvance(shown) +
               m.horizontalAdvance(QString::fromUtf8(german));
    };
    return {
        {w(f.Label1, f.Label1->text(), kFieldTexts[0].caption),
         w(f.Label2, f.Label2->text(), kFieldTexts[1].caption),
         w(f.Label3, f.Label3->text(), kFieldTexts[2].caption)},
        std::max(w(f.CheckBox1, f.CheckBox1->text(), kCurveText),
                 w(f.CheckBox3, f.CheckBox3->text(), kEllipseText)),
        {w(f.Button1, f.Button1->text(), kStartText), w(f.Button2, f.Button2->text(), kResetText)}};
}

QRect AvailableArea(const QScreen& screen) {
    return SurelyAvailable(screen.availableGeometry(), screen.devicePixelRatio());
}

}  // namespace

void TForm1::LayOutControls() {
    // The panel keeps to the bottom at the height its rows take, the drawing area fills the rest.
    const StripLayout l = LayOutStrip(width(), NeedsOf(*this), GermanNeedsOf(*this));
    Panel1->setGeometry(0, height() - l.height, width(), l.height);
    PaintBox1->setGeometry(0, 0, width(), std::max(0, height() - l.height));
    const std::array<QLabel*, 3> labels{Label1, Label2, Label3};
    const std::array<QLineEdit*, 3> edits{Edit1, Edit2, Edit3};
    const std::array<UpDown*, 3> updowns{UpDown1, UpDown2, UpDown3};
    for (std::size_t i = 0; i < 3; ++i) {
        labels[i]->move(l.labels[i]);
        edits[i]->setGeometry(l.edits[i]);
        updowns[i]->setGeometry(l.updowns[i]);
    }
    CheckBox1->setGeometry(l.check_box1);
    CheckBox3->setGeometry(l.check_box3);
    Button1->setGeometry(l.buttons[0]);
    Button2->setGeometry(l.buttons[1]);
}

void TForm1::resizeEvent(QResizeEvent*) {
    LayOutControls();
    // Larger than the window was made (maximised, full screen, enlarged by hand): the same scene
    // scaled up, so that the roll and the trace go on where they were. A logical pixel either way
    // is the window manager rounding a fractional ratio's device pixels, not an enlargement.
    if (scene_.isEmpty()) return;
    const QSize area = PaintBox1->size();
    const bool larger = area.width() > scene_.width() + 1 || area.height() > scene_.height() + 1;
    PaintBox1->ShowScene(larger ? scene_ : QSize());
}

void TForm1::SetBaseSize(QSize size) {
    base_size_ = size;
    setMinimumSize(size);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(size);
}

void TForm1::FitToScreen() {
    const QScreen* screen = this->screen();
    if (!screen) return;
    // The native window exists from here on, so that the window manager can be asked about it.
    winId();
    const std::optional<QMargins> told = RequestFrameExtents(windowHandle(), kFrameAnswerMs);
    frame_known_ = told.has_value();
    frame_ = told.value_or(kFrameEstimate);
    SetBaseSize(FitClientSizeWithStrip(AvailableArea(*screen), frame_,
                                       {kClientWidth, kClientHeight}, NeedsOf(*this),
                                       kMinPaintHeight));
    LayOutControls();
}

void TForm1::Centre() {
    const QScreen* screen = this->screen();
    if (!screen) return;
    // The client area is placed, not the frame: a frame position given before the window is
    // framed reaches X11 as the client's position.
    const QPoint frame_at = CentredFramePosition(AvailableArea(*screen), frame_, size());
    setGeometry(QRect(frame_at + QPoint(frame_.left(), frame_.top()), size()));
}

void TForm1::showEvent(QShowEvent*) {
    if (shown_once_) return;
    shown_once_ = true;
    // Qt may know the frame by now (its own decorations on Wayland).
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (!frame_known_ && !margins.isNull()) {
        frame_ = margins;
        frame_known_ = true;
    }
    Centre();
    Edit1->setFocus(Qt::TabFocusReason);
    Edit1->selectAll();
}

void TForm1::moveEvent(QMoveEvent*) {
    // A window manager that did not tell its frame beforehand has framed the window now:
    // centre once more with the real frame. Only X11 lets a window place itself.
    if (frame_known_ || !shown_once_ || QGuiApplication::platformName() != "xcb") return;
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (margins.isNull()) return;
    frame_known_ = true;
    if (margins == frame_) return;
    frame_ = margins;
    Centre();
}

void TForm1::SetFullScreen(bool on) {
    if (on == isFullScreen()) {
        FrameMenu1->FullScreenAction()->setChecked(on);
        return;
    }
    Say(on ? QCoreApplication::translate("TForm1", "Vollbild.")
           : QCoreApplication::translate("TForm1", "Vollbild beendet."));
    if (on) {
        normal_geometry_ = geometry();
        full_screen_ = true;
        setMinimumSize(0, 0);  // a screen smaller than the window
        leave_full_screen_->setEnabled(true);
        FrameMenu1->FullScreenAction()->setChecked(true);
        showFullScreen();
        return;
    }
    showNormal();
    LeftFullScreen();
}

void TForm1::LeftFullScreen() {
    leave_full_screen_->setEnabled(false);
    FrameMenu1->FullScreenAction()->setChecked(false);
    if (!full_screen_) return;  // left already
    full_screen_ = false;
    setMinimumSize(base_size_);
    if (!isMaximized()) setGeometry(normal_geometry_);
}

void TForm1::Retranslate() {
    setLocale(LanguageLocale());
    NameField(Label1, Edit1, UpDown1, kFieldTexts[0]);
    NameField(Label2, Edit2, UpDown2, kFieldTexts[1]);
    NameField(Label3, Edit3, UpDown3, kFieldTexts[2]);
    CheckBox1->setText(StripText(kCurveText));
    CheckBox3->setText(StripText(kEllipseText));
    CaptionStartButton();
    Button2->setText(StripText(kResetText));
    const QString area = StripText(QT_TRANSLATE_NOOP("Strip", "Zeichnung"));
    if (PaintBox1->accessibleName() != area) {
        WithoutQtEvents([&] { PaintBox1->setAccessibleName(area); });
        ReportChange(PaintBox1, Changed::kName, area);
    }
}

void TForm1::CaptionStartButton() {
    const QString caption = StartStopText(session_.Running());
    if (Button1->text() == caption) return;
    // Qt would tell the new name as the button itself; it is told here with its text.
    WithoutQtEvents([&] { Button1->setText(caption); });
    ReportChange(Button1, Changed::kName, caption);
}

QString TForm1::StartStopText(bool running) {
    return StripText(running ? kStopText : kStartText);
}

void TForm1::Relanguage() {
    Retranslate();
    FrameMenu1->Retranslate();
    // The strip makes room for longer texts; the drawing area keeps its scene.
    LayOutControls();
    // The frame stays as drawn (no pass); the description follows the language at once.
    // Before the first pass there is nothing described yet.
    if (!PaintBox1->Description().isEmpty()) Describe(true);
    ShowFieldsInUse();
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && built_) Relanguage();
    // The window manager may end full screen by itself.
    if (event->type() == QEvent::WindowStateChange && !isFullScreen()) LeftFullScreen();
    QWidget::changeEvent(event);
}

bool TForm1::event(QEvent* event) {
    // The window's exposures reach its platform window, which exists from the first show on.
    // Every event passes here, the repaints of the animation too: a pointer comparison, not a
    // property lookup.
    if (QWindow* window = windowHandle(); window && window != watched_) {
        watched_ = window;
        window->installEventFilter(this);
    }
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
        PaintBox1->Exposed();
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (FrameMenu1->Saving() && !close_unasked_) {
        event->ignore();
        AskToCancelSaving();
        return;
    }
    DropQuitQuestion();
    FrameMenu1->CancelSaving();
    FormClose();
    event->accept();
}

QMessageBox* TForm1::QuitQuestion() const {
    return quit_question_;
}

void TForm1::CloseWithoutAsking() {
    close_unasked_ = true;
    close();
}

void TForm1::AskToCancelSaving() {
    if (quit_question_) {  // asked already: the same question comes to the front
        quit_question_->raise();
        quit_question_->activateWindow();
        return;
    }
    // Not run in a loop of its own: the window and the save go on while it is open.
    auto* box = new QMessageBox(
        QMessageBox::Question, QCoreApplication::translate("TForm1", "Beenden"),
        QCoreApplication::translate("TForm1",
                                    "Die Animation wird noch gespeichert.\nSpeichern abbrechen "
                                    "und beenden?"),
        QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("QuitQuestion"));
    QPushButton* quit =
        box->addButton(QCoreApplication::translate("TForm1", "&Abbrechen und beenden"),
                       QMessageBox::DestructiveRole);
    QPushButton* keep = box->addButton(QCoreApplication::translate("TForm1", "&Weiter speichern"),
                                       QMessageBox::RejectRole);
    // Return and Escape keep the save: losing it takes a deliberate choice.
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    quit_question_ = box;
    connect(box, &QMessageBox::buttonClicked, this, [this, quit](QAbstractButton* clicked) {
        if (clicked != quit) return;
        Application::RunReported([this] {
            FrameMenu1->CancelSaving();
            close();
        });
    });
    box->show();
}

void TForm1::DropQuitQuestion() {
    if (!quit_question_) return;
    // Later: this may run inside the question's own button handler.
    quit_question_->hide();
    quit_question_->deleteLater();
    quit_question_ = nullptr;
}

void TForm1::FormCreate() {
    scene_ = PaintBox1->size();
    session_.Create(PaintBox1->width());
}

void TForm1::FormClose() {
    session_.Close();
    Timer1->SetEnabled(false);
}

PassSize TForm1::NextPassSize() const {
    return PaintBox1->NextPassSize();
}

void TForm1::PrepareFrame(const PassSize& size) {
    PaintBox1->Prepare(size);
}

void TForm1::ShowFrame(const FrameRecord& record) {
    // The ticks of one wake-up (one per display refresh) show together, with the last of them;
    // a tick run by hand may wait for the next one.
    const PaintBox::Wait wait = !in_tick_            ? PaintBox::Wait::NextRefresh
                                : Timer1->MoreDue()  ? PaintBox::Wait::Later
                                : Timer1->InWakeUp() ? PaintBox::Wait::None
                                                     : PaintBox::Wait::NextPass;
    PaintBox1->ShowPass(record, wait);
}

void TForm1::Told(const Outcome& outcome, bool tick) {
    // While the roll runs its description does not name t: a tick changes nothing it says.
    if (!(tick && session_.Running())) {
        // Quietly: the event's own sentence says what changed, and a repaint changes nothing
        // the user did.
        Describe(false);
        FrameMenu1->UpdateTimeEntries();
        ShowFieldsInUse();
    }
    if (const Announcement said = AnnouncementOf(outcome)) {
        const QByteArray sentence =
            QCoreApplication::translate(kAnnounceContext, said.source).toUtf8();
        // Stopped, the curve is read in words too, in the same breath: a second notification
        // would cut the first short.
        const bool curve = outcome.stopped && !session_.Closed() && session_.Shown().valid;
        Say(QString::fromStdString(FilledAnnouncement(
                std::string_view(sentence.constData(), static_cast<std::size_t>(sentence.size())),
                said.number)),
            curve ? QString::fromStdString(DescribeCurve(session_.Curve(), TranslatedCurveWords()))
                  : QString());
    }
    FollowCurve();
}

void TForm1::Say(const QString& sentence, const QString& after) {
    Announcer1->Announce(sentence, after);
}

void TForm1::FollowCurve() {
    const FrameRecord& shown = session_.Shown();
    const std::optional<int> at = session_.Explored();
    if (at && shown.valid && *at < static_cast<int>(shown.trace.size())) {
        const TracePoint& p = shown.trace[static_cast<std::size_t>(*at)];
        PaintBox1->SetMark(QPointF(p.X, p.Y));
    } else {
        PaintBox1->SetMark(std::nullopt);
    }
    Tone1->Play(session_.ToneNow());
}

void TForm1::ExploreBy(int steps) {
    const CurveWords words = TranslatedCurveWords();
    session_.Explore(steps);
    FollowCurve();
    const std::optional<PointFacts> point = session_.ExploredPoint();
    Say(QString::fromStdString(point ? DescribePoint(*point, words)
                                     : words[static_cast<std::size_t>(CurveWord::kNothingDrawn)]));
}

void TForm1::DescribeCurveClick() {
    if (session_.Closed() || !session_.Shown().valid) return;
    Say(QString::fromStdString(DescribeCurve(session_.Curve(), TranslatedCurveWords())));
}

void TForm1::ToneClick(bool on) {
    session_.SetTone(on);
    FrameMenu1->ToneAction()->setChecked(on);
    FollowCurve();
    Say(on ? QCoreApplication::translate("TForm1", "Ton an.")
           : QCoreApplication::translate("TForm1", "Ton aus."));
}

void TForm1::Describe(bool spoken) {
    if (session_.Closed() || !session_.Shown().valid) return;
    PaintBox1->SetDescription(
        QString::fromStdString(
            DescribeScene(session_.Facts(), TranslatedSceneWords(), TranslatedCurveWords())),
        spoken);
}

void TForm1::ShowFieldsInUse() {
    const SceneWords words = TranslatedSceneWords();
    const std::pair<QLineEdit*, Field> fields[] = {
        {Edit1, Field::kA}, {Edit2, Field::kB}, {Edit3, Field::kD}};
    for (const auto& [edit, field] : fields) {
        const std::string_view text = session_.Text(field);
        const std::string said = FieldValueWords(text, session_.Value(field), words);
        static_cast<SpinField*>(edit)->SetInUse(
            said == text ? QString() : QString::fromStdString(said), session_.Value(field));
    }
}

void TForm1::PaintBox1Paint() {
    Told(session_.Repaint());
}

void TForm1::Edit3Change(Field field, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    Told(session_.Edit(field,
                       std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
}

void TForm1::Toggled(Box box, bool on) {
    Told(session_.Toggle(box, on));
}

void TForm1::Button1Click() {
    const QScreen* display = screen();
    Timer1->SetRefreshRate(display ? display->refreshRate() : 0.0);
    const Outcome outcome = session_.SetRunning(!session_.Running(), Timer1->Now());
    // A refused timer throws here: it stays marked enabled, and the next click stops it.
    Timer1->SetEnabled(session_.Running());
    CaptionStartButton();
    // A stop shows the last tick's frame at the next refresh; no tick will.
    if (!session_.Running()) PaintBox1->ShowWaitingFrame();
    // No pass runs here: the description follows the state at once, the frame with the next
    // tick or refresh.
    Told(outcome);
}

void TForm1::Button2Click() {
    Told(session_.Reset());
}

void TForm1::StepClick() {
    Told(session_.StepForward());
}

void TForm1::BackClick() {
    Told(session_.StepBack());
}

void TForm1::GoToMoment(int k) {
    Told(session_.GoToMoment(k));
}

void TForm1::AxisEndClick(bool next) {
    const std::optional<int> k = next ? session_.NextAxisEnd() : session_.PreviousAxisEnd();
    if (k) GoToMoment(*k);
}

void TForm1::PaceChosen(Pace pace) {
    const Outcome outcome = session_.SetPace(pace, Timer1->Now());
    // The wake-ups come no more often than the new pace's ticks; which ticks are due stays the
    // session's clock's business.
    Timer1->SetInterval(static_cast<int>(PaceTickNs(pace) / 1'000'000));
    Told(outcome);
}

void TForm1::StartAtPace(Pace pace) {
    session_.SetPace(pace, Timer1->Now());
    Timer1->SetInterval(static_cast<int>(PaceTickNs(pace) / 1'000'000));
    FrameMenu1->UpdateTimeEntries();
}

QDialog* TForm1::MomentDialog() const {
    return moment_dialog_;
}

void TForm1::AskMoment() {
    if (session_.Running()) return;
    if (moment_dialog_) {
        moment_dialog_->raise();
        moment_dialog_->activateWindow();
        return;
    }
    const auto text = [](const char* source) {
        return QCoreApplication::translate("TForm1", source);
    };
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("MomentDialog"));
    dialog->setWindowTitle(text(QT_TRANSLATE_NOOP("TForm1", "Zu Moment")));
    auto* label = new QLabel(dialog);
    auto* number = new QSpinBox(dialog);
    number->setObjectName(QStringLiteral("MomentNumber"));
    // Every moment the roll has, worked out ahead up to its run-off.
    const int last = std::max(0, session_.RollMoments() - 1);
    number->setRange(0, last);
    number->setValue(std::min(session_.Moment().value_or(0), last));
    number->selectAll();
    label->setText(text(QT_TRANSLATE_NOOP("TForm1", "&Moment der Rolle (0 bis %1)")).arg(last));
    label->setBuddy(number);
    number->setAccessibleName(text(QT_TRANSLATE_NOOP("TForm1", "Moment der Rolle")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(label);
    layout->addWidget(number);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(dialog, &QDialog::accepted, this, [this, number] {
        const int k = number->value();
        Application::RunReported([this, k] { GoToMoment(k); });
    });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Not run in a loop of its own: a repaint or a language change goes on while it is open.
    dialog->setWindowModality(Qt::WindowModal);
    moment_dialog_ = dialog;
    dialog->show();
}

void TForm1::Timer1Timer() {
    Outcome outcome;
    {
        const QScopedValueRollback<bool> in_tick(in_tick_, true);
        outcome = session_.Tick();
    }
    Told(outcome, true);
}

}  // namespace kurvolant
