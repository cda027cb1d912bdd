#include "window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QVariantMap>
#include <algorithm>

#include "session/read_param.h"
#include "window/paint_box.h"
#include "window/up_down.h"

namespace kurvolant {

namespace {

// The property that ties a field to its spinner.
constexpr char kSpinnerProperty[] = "kurvolant_spinner";
// The property that makes a top level a frame.
constexpr char kFrameProperty[] = "kurvolant_frame";

// The connection Qt's AT-SPI bridge put the window's objects on; not connected without a bus.
QDBusConnection AtSpiBus() {
    return QDBusConnection(QStringLiteral("a11y"));
}

void DropEvent(QAccessibleEvent*) {}

// One announcement, shown once inside the status line.
class Notice : public QWidget {
public:
    Notice(QWidget* parent, const QString& text) : QWidget(parent), text_(text) {
        setObjectName(QStringLiteral("Notice"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
    }
    const QString& Text() const { return text_; }

private:
    QString text_;
};

class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(Notice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<const Notice*>(object())->Text();
        return {};
    }
};

UpDown* SpinnerOf(const QObject* field) {
    return qobject_cast<UpDown*>(field->property(kSpinnerProperty).value<QObject*>());
}

// The value the drawing pass reads from the field's text.
int ReadValue(const QLineEdit& field, const UpDown& spinner) {
    const QByteArray bytes = field.text().toUtf8();
    return ReadParam(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                     spinner.Minimum(), spinner.Maximum());
}

// The drawing area: an image named and described by the window.
class AreaAccessible : public QAccessibleWidget {
public:
    explicit AreaAccessible(PaintBox* area) : QAccessibleWidget(area, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) return Area()->Description();
        return QAccessibleWidget::text(t);
    }

private:
    const PaintBox* Area() const { return static_cast<const PaintBox*>(object()); }
};

class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<const Announcer*>(object())->Text();
        return QAccessibleWidget::text(t);
    }
};

// A field with its spinner: value, range and steps, and its text to read and edit.
class SpinAccessible : public QAccessibleWidget,
                       public QAccessibleValueInterface,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit SpinAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        switch (t) {
            case QAccessible::ValueInterface:
                return static_cast<QAccessibleValueInterface*>(this);
            case QAccessible::TextInterface:
                return static_cast<QAccessibleTextInterface*>(this);
            case QAccessible::EditableTextInterface:
                return static_cast<QAccessibleEditableTextInterface*>(this);
            default:
                return QAccessibleWidget::interface_cast(t);
        }
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Field()->text();
        if (t == QAccessible::Description) return Field()->Description();
        return QAccessibleWidget::text(t);
    }
    // The label beside the field names it too; as its label as well, a reader says the name
    // twice ("where am I" reads label and name).
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto all = QAccessibleWidget::relations(match);
        all.removeIf([](const auto& r) { return (r.second & QAccessible::Label) != 0; });
        return all;
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) Write(text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !Field()->isReadOnly();
        s.selectableText = true;
        return s;
    }

    // Value.
    QVariant currentValue() const override {
        return Spinner() ? QVariant(ReadValue(*Field(), *Spinner())) : QVariant();
    }
    void setCurrentValue(const QVariant& value) override {
        if (!Spinner()) return;
        const int v = std::clamp(value.toInt(), Spinner()->Minimum(), Spinner()->Maximum());
        Write(QString::number(v));
    }
    QVariant maximumValue() const override {
        return Spinner() ? QVariant(Spinner()->Maximum()) : QVariant();
    }
    QVariant minimumValue() const override {
        return Spinner() ? QVariant(Spinner()->Minimum()) : QVariant();
    }
    QVariant minimumStepSize() const override { return 1; }

    // Actions: the arrows' steps besides the widget's own (focus).
    QStringList actionNames() const override {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (Spinner() && (name == increaseAction() || name == decreaseAction())) {
            Spinner()->StepBy(name == increaseAction() ? 1 : -1);
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    // Text.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !Field()->hasSelectedText()) return;
        *start = Field()->selectionStart();
        *end = *start + static_cast<int>(Field()->selectedText().size());
    }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { Field()->deselect(); }
    void setSelection(int, int start, int end) override {
        Field()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return Field()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Field()->text().size()); }
    QRect characterRect(int offset) const override {
        // The text starts at the field's left margin; good enough for a reader's highlight.
        const QLineEdit* f = Field();
        const QFontMetrics m(f->font());
        const QRect inner = f->contentsRect().adjusted(2, 0, 0, 0);
        const int x = inner.left() + m.horizontalAdvance(f->text().left(offset));
        const int w = offset < f->text().size() ? m.horizontalAdvance(f->text().at(offset)) : 1;
        const QRect r(x, inner.center().y() - m.height() / 2, w, m.height());
        return QRect(f->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Editable text: each edit is one new text, so one drawing pass.
    void deleteText(int start, int end) override {
        Write(Field()->text().remove(start, end - start));
    }
    void insertText(int offset, const QString& text) override {
        Write(Field()->text().insert(offset, text));
    }
    void replaceText(int start, int end, const QString& text) override {
        Write(Field()->text().replace(start, end - start, text));
    }

private:
    SpinField* Field() const { return static_cast<SpinField*>(object()); }
    UpDown* Spinner() const { return SpinnerOf(object()); }
    void Write(const QString& text) {
        if (Field()->text() != text) Field()->setText(text);
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* area = dynamic_cast<PaintBox*>(object)) return new AreaAccessible(area);
    if (auto* announcer = dynamic_cast<Announcer*>(object))
        return new AnnouncerAccessible(announcer);
    if (auto* notice = dynamic_cast<Notice*>(object)) return new NoticeAccessible(notice);
    // Asked for as the field is made, before its spinner is tied to it.
    if (auto* field = qobject_cast<SpinField*>(object)) return new SpinAccessible(field);
    if (auto* window = qobject_cast<QWidget*>(object);
        window && window->property(kFrameProperty).toBool())
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

void MakeFrame(QWidget* window) {
    window->setProperty(kFrameProperty, true);
}

QDBusMessage ChangeSignal(QAccessibleInterface* iface, Changed what, const QString& spoken) {
    // The path Qt's bridge gives the object.
    const QString path =
        QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(iface));
    QDBusMessage message = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    message << QString::fromLatin1(what == Changed::kName ? "accessible-name"
                                                          : "accessible-description")
            << 0 << 0 << QVariant::fromValue(QDBusVariant(spoken))
            << QVariant::fromValue(QVariantMap());
    return message;
}

void ReportChange(QObject* object, Changed what, const QString& spoken) {
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface) return;
    if (QDBusConnection bus = AtSpiBus(); bus.isConnected()) {
        bus.send(ChangeSignal(iface, what, spoken));
        return;
    }
    QAccessibleEvent event(object, what == Changed::kName ? QAccessible::NameChanged
                                                          : QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void WithoutQtEvents(const std::function<void()>& change) {
    struct Restore {
        QAccessible::UpdateHandler before;
        ~Restore() { QAccessible::installUpdateHandler(before); }
    } restore{QAccessible::installUpdateHandler(&DropEvent)};
    change();
}

void SpinField::SetInUse(const QString& words) {
    if (words == in_use_) return;
    in_use_ = words;
    // Said at once while typing; the words going away need no sentence.
    ReportChange(this, Changed::kDescription, words);
}

void SpinField::SetMeaning(const QString& words) {
    meaning_ = words;
    setToolTip(words);
}

QString SpinField::Description() const {
    return in_use_.isEmpty() ? meaning_ : in_use_ + QStringLiteral(". ") + meaning_;
}

void SpinField::focusInEvent(QFocusEvent* event) {
    WithoutQtEvents([&] { QLineEdit::focusInEvent(event); });
}

void SpinField::focusOutEvent(QFocusEvent* event) {
    WithoutQtEvents([&] { QLineEdit::focusOutEvent(event); });
}

void MakeSpinButton(SpinField* field, UpDown* updown) {
    field->setProperty(kSpinnerProperty, QVariant::fromValue<QObject*>(updown));
    QObject::connect(field, &QLineEdit::textChanged, field, [field, updown] {
        QAccessibleValueChangeEvent event(field, ReadValue(*field, *updown));
        QAccessible::updateAccessibility(&event);
    });
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // A single pixel of the parent, painted by the parent: nothing of its own shows.
    setGeometry(0, 0, 1, 1);
}

void Announcer::Announce(const QString& text) {
    text_ = text;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    if (text.isEmpty()) return;
    if (!notices_.isEmpty() && notices_.constLast()) notices_.constLast()->hide();
    while (notices_.size() >= kKeptNotices) delete notices_.takeFirst().data();
    auto* notice = new Notice(this, text);
    notices_.append(notice);
    // Its appearance is the announcement.
    notice->show();
}

QList<QWidget*> Announcer::Notices() const {
    QList<QWidget*> kept;
    for (const QPointer<QWidget>& notice : notices_)
        if (notice) kept.append(notice.data());
    return kept;
}

}  // namespace kurvolant
