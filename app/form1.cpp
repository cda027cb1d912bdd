/*
 * Builds the program's window in code and connects its fields, check boxes, buttons and timer to
 * one shared roll state. Input handlers change that state where needed and then run the same paint
 * method, which gathers the current control values and passes them with the state to the drawing
 * area. System repaints enter through that same method. Controls get their values and geometry
 * before the first roll starts, because the start reads the drawing area's width. Closing sets a
 * flag that turns later paint calls into no-ops.
 */
#include "app/form1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <string_view>

#include "app/error_report.h"
#include "app/paint_box.h"
#include "app/star_icon.h"
#include "app/timer.h"
#include "app/up_down.h"
#include "render/paint_pass.h"

namespace kurvolant {

namespace {

constexpr int kClientWidth = 1006;
constexpr int kClientHeight = 560;
constexpr int kPanelHeight = 63;
constexpr int kTickMs = 10;
// Dynamic property that marks a platform window already carrying this form's event filter.
constexpr const char* kWatched = "kurvolantExposureWatched";

// A sans font of the given pixel height: the named families first, common ones after them.
QFont SansFont(QStringList families, int pixels) {
    families << "DejaVu Sans"
             << "Liberation Sans";
    QFont f;
    f.setFamilies(families);
    f.setStyleHint(QFont::SansSerif);
    // Pixels rather than points: the controls sit at fixed pixel positions, so the text must not
    // grow with the screen's logical DPI.
    f.setPixelSize(pixels);
    return f;
}

void SetBackground(QWidget* w, QColor colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    // Without this a plain child widget such as the panel would not paint its palette colour.
    w->setAutoFillBackground(true);
}

// A field with its label on the left and its spinner on the right.
struct Field {
    QLabel* label;
    QLineEdit* edit;
    UpDown* updown;
};

// The panel owns all three widgets; Field only carries the pointers back. The spinner adjoins the
// edit: with edit_left 112 the edit covers 112 to 160 and the spinner starts at 161.
Field MakeField(QWidget* panel, const char* name, const QString& caption, int label_left,
                int edit_left, int lo, int hi, int position) {
    Field f{new QLabel(caption, panel), new QLineEdit(panel), new UpDown(panel)};
    f.label->setObjectName(QStringLiteral("Label%1").arg(name));
    f.label->move(label_left, 20);
    f.label->adjustSize();  // labels size themselves to their text
    f.label->setBuddy(f.edit);

    f.edit->setObjectName(QStringLiteral("Edit%1").arg(name));
    f.edit->setGeometry(edit_left, 16, 49, 24);
    f.edit->setText(QString::number(position));
    f.edit->setAccessibleName(caption);

    f.updown->setObjectName(QStringLiteral("UpDown%1").arg(name));
    f.updown->setGeometry(edit_left + 49, 16, 16, 24);
    f.updown->SetRange(lo, hi);
    f.updown->SetPosition(position);
    f.updown->Attach(f.edit);
    return f;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName("Form1");
    setWindowTitle("Kurvolant");
    setWindowIcon(AppIcon());
    // CustomizeWindowHint drops the default decorations, so only those listed are requested: no
    // minimise or maximise button, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(SansFont({"MS Sans Serif", "Microsoft Sans Serif"}, 11));
    SetBackground(this, Qt::white);
    setFixedSize(kClientWidth, kClientHeight);

    BuildControls();
    FormCreate();
}

void TForm1::BuildControls() {
    PaintBox1 = new PaintBox(this);
    PaintBox1->setObjectName("PaintBox1");

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFont(SansFont({"Verdana"}, 13));
    SetBackground(Panel1, QColor(0xF0, 0xF0, 0xF0));

    // The numbers are label x, edit x, lowest, highest and starting value. Only the third field
    // may go down to 0.
    const Field a = MakeField(Panel1, "1", "Halbachse a", 16, 112, 25, 160, 100);
    const Field b = MakeField(Panel1, "2", "Halbachse b", 200, 296, 25, 160, 70);
    const Field d = MakeField(Panel1, "3", "Verschiebung", 384, 480, 0, 160, 50);
    Label1 = a.label, Edit1 = a.edit, UpDown1 = a.updown;
    Label2 = b.label, Edit2 = b.edit, UpDown2 = b.updown;
    Label3 = d.label, Edit3 = d.edit, UpDown3 = d.updown;

    CheckBox1 = new QCheckBox("Kurve zeichnen", Panel1);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(576, 10, 137, 17);
    CheckBox1->setChecked(true);
    CheckBox3 = new QCheckBox("Ellipse zeichnen", Panel1);
    CheckBox3->setObjectName("CheckBox3");
    CheckBox3->setGeometry(576, 29, 129, 17);
    CheckBox3->setChecked(true);

    Button1 = new QPushButton("Simulation", Panel1);
    Button1->setObjectName("Button1");
    Button1->setGeometry(720, 16, 113, 25);
    Button2 = new QPushButton("Zurücksetzen", Panel1);
    Button2->setObjectName("Button2");
    Button2->setGeometry(848, 16, 113, 25);

    Timer1 = new Timer(this);
    Timer1->setObjectName("Timer1");
    Timer1->SetInterval(kTickMs);

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, CheckBox1);
    setTabOrder(CheckBox1, CheckBox3);
    setTabOrder(CheckBox3, Button1);
    setTabOrder(Button1, Button2);

    // Texts and states are set above, before any handler is bound. Each handler reports its own
    // errors, so that none unwinds through the Qt code that called it.
    const auto reported = [](auto handler) {
        // The handler is captured by value because the returned lambda outlives this function.
        return [handler] { Application::RunReported(handler); };
    };
    PaintBox1->OnPaint = reported([this] { PaintBox1Paint(); });
    // textChanged also fires when code sets the text, not just on typing, so the initial setText
    // calls had to come before this.
    for (QLineEdit* edit : {Edit1, Edit2, Edit3})
        connect(edit, &QLineEdit::textChanged, this, reported([this] { Edit3Change(); }));
    // clicked, unlike toggled, stays silent when code calls setChecked.
    for (QCheckBox* box : {CheckBox1, CheckBox3})
        connect(box, &QCheckBox::clicked, this, reported([this] { PaintBox1Paint(); }));
    connect(Button1, &QPushButton::clicked, this, reported([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, reported([this] { Button2Click(); }));
    Timer1->OnTimer = reported([this] { Timer1Timer(); });

    // Qt holds back a hidden widget's resize event until it is shown, but FormCreate needs the
    // width before that. The drawing area becomes 1006 x 497 and the panel starts at y = 497.
    PaintBox1->setGeometry(0, 0, kClientWidth, kClientHeight - kPanelHeight);
    Panel1->setGeometry(0, kClientHeight - kPanelHeight, kClientWidth, kPanelHeight);
}

void TForm1::resizeEvent(QResizeEvent*) {
    // The panel keeps to the bottom, the drawing area fills the rest.
    Panel1->setGeometry(0, height() - kPanelHeight, width(), kPanelHeight);
    PaintBox1->setGeometry(0, 0, width(), height() - kPanelHeight);
}

void TForm1::showEvent(QShowEvent*) {
    // Centring and initial focus happen on the first show only; a later show leaves position and
    // focus alone.
    if (shown_once_) return;
    shown_once_ = true;
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        // For a top-level window move() places the frame, not the client area, hence the frame's
        // corner.
        move(frame.topLeft());
    }
    Edit1->setFocus(Qt::TabFocusReason);
    Edit1->selectAll();
}

bool TForm1::event(QEvent* event) {
    // The window's exposures reach its platform window, which exists from the first show on.
    if (QWindow* window = windowHandle(); window && !window->property(kWatched).toBool()) {
        // The mark is kept on the platform window, not in the form, so a newly created one lacks
        // it and gets the filter too.
        window->setProperty(kWatched, true);
        window->installEventFilter(this);
    }
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Qt also sends Expose when a window stops being visible; isExposed() lets only the appearing
    // case through.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
        PaintBox1->Exposed();
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TForm1::FormCreate() {
    state_.StartRoll(PaintBox1->width());
}

void TForm1::FormClose() {
    // Set before the trace is released, so that no later paint request runs a pass on the released
    // state.
    closed_ = true;
    Timer1->SetEnabled(false);
    state_.ReleaseTrace();
}

void TForm1::PaintBox1Paint() {
    if (closed_) return;
    // These arrays must stay named locals: the views in the inputs point into their bytes until
    // ShowPass returns.
    const QByteArray a = Edit1->text().toUtf8();
    const QByteArray b = Edit2->text().toUtf8();
    const QByteArray d = Edit3->text().toUtf8();
    const auto view = [](const QByteArray& bytes) {
        return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    };
    const PassInputs in{view(a),
                        view(b),
                        view(d),
                        CheckBox1->isChecked(),
                        CheckBox3->isChecked(),
                        Timer1->Enabled(),
                        PaintBox1->width(),
                        PaintBox1->height(),
                        PaintBox1->devicePixelRatioF()};
    PaintBox1->ShowPass(state_, in);
}

// Serves all three fields. The trace is cleared before painting, so the new pass does not start
// from one gathered under the old values.
void TForm1::Edit3Change() {
    state_.ClearTrace();
    PaintBox1Paint();
}

void TForm1::Button1Click() {
    Timer1->SetEnabled(!Timer1->Enabled());
    // The caption is read back from the timer after the switch, so the two cannot disagree:
    // running shows "Abbruch", stopped shows "Simulation".
    Button1->setText(Timer1->Enabled() ? "Abbruch" : "Simulation");
}

// Leaves the timer and the fields as they are; a running simulation carries on from the reset
// state.
void TForm1::Button2Click() {
    state_.ResetRoll();
    PaintBox1Paint();
}

// One step per tick, with no elapsed time passed on: delayed ticks slow the roll instead of making
// it jump.
void TForm1::Timer1Timer() {
    state_.TickRoll();
    PaintBox1Paint();
}

}  // namespace kurvolant
