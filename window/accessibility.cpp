#include "window/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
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

// The property that marks a menu's entries for MenuEntryAccessible.
constexpr char kEntryProperty[] = "kurvolant_entry";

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

// Null until MakeSpinButton has set the property: an unset property gives an invalid variant,
// whose QObject* is null. Callers test the result before using it.
UpDown* SpinnerOf(const QObject* field) {
    return qobject_cast<UpDown*>(field->property(kSpinnerProperty).value<QObject*>());
}

// The value the drawing pass reads from the field's text.
int ReadValue(const QLineEdit& field, const UpDown& spinner) {
    // Kept in a named local because the string_view below points into its bytes while ReadParam
    // runs.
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
    // Its menu, while open, is its child: the menu names the area as its parent, and a reader
    // takes a menu that its parent does not know for a dead one, saying nothing of it.
    int childCount() const override { return OpenMenu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        QMenu* menu = OpenMenu();
        return index == 0 && menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && OpenMenu() && child->object() == OpenMenu() ? 0 : -1;
    }

private:
    const PaintBox* Area() const { return static_cast<const PaintBox*>(object()); }
    QMenu* OpenMenu() const {
        for (QMenu* menu : Area()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            if (menu->isVisible()) return menu;
        return nullptr;
    }
};

// Unnamed: "read status bar" says its name and then its shown notice, which has the words.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::StatusBar) {}
};

// A field with its spinner: value, range and steps, and its text to read and edit.
class SpinAccessible : public QAccessibleWidget,
                       public QAccessibleValueInterface,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit SpinAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

    // The caller gets a bare void*, and with several base classes each base sits at its own
    // address in the object. The casts pick that address; returning plain this would make calls go
    // through the wrong base.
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
        // A variant that is no number converts to 0 and is clamped like the rest. With a range of
        // 10 to 200, 500 is written as "200" and 0 as "10".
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
        // Without a spinner the two step names fall through to the base class, as any other action
        // does.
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
    // The text's language, the window's: a reader that follows text attributes speaks the
    // number in it.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return QStringLiteral("language:%1;").arg(Field()->locale().bcp47Name());
    }

    // Editable text: each edit is one new text, so one drawing pass.
    void deleteText(int start, int end) override {
        // text() returns a copy, so the field changes only in Write. Deleting 1 to 3 from "1234"
        // removes two characters and writes "14".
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

// A menu's entry: what Qt says of it, and its shortcut in the form readers parse
// ("mnemonic;path;accelerator", GTK's key names), which they speak after the entry's name. A
// submenu's entry is a menu, as readers call one.
class MenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit MenuEntryAccessible(QAction* action) : action_(action) {}

    bool isValid() const override { return action_ && Owner(); }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return Owner() ? Owner()->windowHandle() : nullptr; }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Owner());
    }
    // A submenu's popup is its child.
    QAccessibleInterface* child(int index) const override {
        return index == 0 && action_->menu()
                   ? QAccessible::queryAccessibleInterface(action_->menu())
                   : nullptr;
    }
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == action_->menu() ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override {
        if (!action_) return {};
        if (t == QAccessible::Name) return SpokenName(action_->text());
        if (t == QAccessible::Accelerator)
            return action_->shortcut().toString(QKeySequence::NativeText);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        QMenu* owner = Owner();
        if (!owner) return {};
        const QRect r = owner->actionGeometry(action_);
        return QRect(owner->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        if (action_->isSeparator()) return QAccessible::Separator;
        return action_->menu() ? QAccessible::PopupMenu : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        QMenu* owner = Owner();
        if (!owner || !owner->isVisible()) s.invisible = true;
        if (!action_->isEnabled()) s.disabled = true;
        if (action_->isSeparator()) return s;
        s.focusable = true;
        if (owner && owner->activeAction() == action_) s.focused = s.selected = true;
        s.selectable = true;
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        if (action_->menu()) {
            s.hasPopup = true;
            s.expandable = true;
            s.expanded = action_->menu()->isVisible();
            s.collapsed = !s.expanded;
        }
        return s;
    }

    QStringList actionNames() const override {
        if (!action_ || action_->isSeparator() || !action_->isEnabled()) return {};
        return {action_->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        if (!action_ || !action_->isEnabled()) return;
        if (name == showMenuAction() && action_->menu() && Owner()) {
            Owner()->setActiveAction(action_);
        } else if (name == pressAction()) {
            action_->trigger();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override {
        if (!action_) return {};
        return {Mnemonic(action_->text()) + ";;" + GtkKeys(action_->shortcut())};
    }

private:
    QMenu* Owner() const {
        if (!action_) return nullptr;
        for (QObject* o : action_->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(o); menu && menu->menuAction() != action_)
                return menu;
        return nullptr;
    }
    // "Sprache / Language" as "Sprache, Language": readers spell out a slash. "Bild speichern …"
    // without the dots that promise a dialog: a reader ends its sentence there and says the
    // shortcut apart from the entry.
    static QString SpokenName(const QString& text) {
        QString name = StripMnemonic(text).replace(QStringLiteral(" / "), QStringLiteral(", "));
        if (name.endsWith(QStringLiteral(" …"))) name.chop(2);
        return name;
    }
    static QString StripMnemonic(QString text) {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == u'&') text.remove(i, 1);  // "&&" keeps one
        return text;
    }
    static QString Mnemonic(const QString& text) {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != u'&') continue;
            if (text[i + 1] == u'&') {
                ++i;
                continue;
            }
            return text.mid(i + 1, 1).toLower();
        }
        return {};
    }
    // "Ctrl+Shift+S" as "<Control><Shift>s", the way GTK writes a key.
    static QString GtkKeys(const QKeySequence& keys) {
        if (keys.isEmpty()) return {};
        const QStringList parts =
            QKeySequence(keys[0]).toString(QKeySequence::PortableText).split(u'+');
        QString out;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const QString& m = parts[i];
            out += m == u"Ctrl"    ? QStringLiteral("<Control>")
                   : m == u"Shift" ? QStringLiteral("<Shift>")
                   : m == u"Alt"   ? QStringLiteral("<Alt>")
                                   : QStringLiteral("<Super>");
        }
        const QString key = parts.isEmpty() ? QString() : parts.constLast();
        if (key.size() == 1) return out + key.toLower();
        if (key == u"PgDown") return out + QStringLiteral("Page_Down");
        if (key == u"PgUp") return out + QStringLiteral("Page_Up");
        if (key == u"Space") return out + QStringLiteral("space");
        return out + key;
    }

    QPointer<QAction> action_;
};

// A menu of marked entries: its children are the entries' interfaces, found by their actions
// whatever their roles (Qt's own menu knows only menu items and separators as its children).
class MenuAccessible : public QAccessibleWidget {
public:
    explicit MenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    int childCount() const override { return static_cast<int>(Menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> actions = Menu()->actions();
        return index >= 0 && index < actions.size()
                   ? QAccessible::queryAccessibleInterface(actions[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        auto* action = child ? qobject_cast<QAction*>(child->object()) : nullptr;
        return action ? static_cast<int>(Menu()->actions().indexOf(action)) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAction* action = Menu()->actionAt(Menu()->mapFromGlobal(QPoint(x, y)));
        return action ? QAccessible::queryAccessibleInterface(action) : nullptr;
    }
    // A submenu's parent is its entry in the menu above.
    QAccessibleInterface* parent() const override {
        QAction* entry = Menu()->menuAction();
        for (QObject* o : entry->associatedObjects())
            if (auto* above = qobject_cast<QMenu*>(o); above && above != Menu())
                return QAccessible::queryAccessibleInterface(entry);
        // Qt gives a window the application as its parent, which lists no popups among its
        // children: the menu belongs to the widget it opens over.
        return QAccessible::queryAccessibleInterface(Menu()->parentWidget());
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return Menu()->windowTitle().isEmpty() ? Menu()->title() : Menu()->windowTitle();
        return QAccessibleWidget::text(t);
    }

private:
    QMenu* Menu() const { return static_cast<QMenu*>(object()); }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* menu = qobject_cast<QMenu*>(object); menu && menu->property(kEntryProperty).toBool())
        return new MenuAccessible(menu);
    if (auto* action = qobject_cast<QAction*>(object);
        action && action->property(kEntryProperty).toBool())
        return new MenuEntryAccessible(action);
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
    // The static's initialiser runs on the first call only. That call has to come before the
    // widgets' interfaces are first asked for, since Qt caches the one it finds; TForm1 calls it
    // before building its controls.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

namespace {

// Marked, and Qt's interface dropped if it made one already: the next one comes from Factory.
void Mark(QObject* object) {
    object->setProperty(kEntryProperty, true);
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object);
        made && !dynamic_cast<MenuAccessible*>(made) && !dynamic_cast<MenuEntryAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void MakeMenuEntries(QMenu* menu) {
    Mark(menu);
    for (QAction* action : menu->actions()) {
        Mark(action);
        if (action->menu()) MakeMenuEntries(action->menu());
    }
}

QString EntryKeyBinding(QAction* action) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(action);
    auto* actions = iface ? iface->actionInterface() : nullptr;
    return actions ? actions->keyBindingsForAction(QString()).value(0) : QString();
}

void MakeFrame(QWidget* window) {
    window->setProperty(kFrameProperty, true);
}

namespace {

// The path Qt's bridge gives the object.
QString PathOf(QAccessibleInterface* iface) {
    return QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(iface));
}

}  // namespace

QDBusMessage ChangeSignal(QAccessibleInterface* iface, Changed what, const QString& spoken) {
    QDBusMessage message =
        QDBusMessage::createSignal(PathOf(iface), QStringLiteral("org.a11y.atspi.Event.Object"),
                                   QStringLiteral("PropertyChange"));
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

QDBusMessage WindowSignal(QAccessibleInterface* iface, bool active) {
    // As Qt's bridge sends a window's: the title as the event's data.
    QDBusMessage message = QDBusMessage::createSignal(
        PathOf(iface), QStringLiteral("org.a11y.atspi.Event.Window"),
        active ? QStringLiteral("Activate") : QStringLiteral("Deactivate"));
    message << QString() << 0 << 0
            << QVariant::fromValue(QDBusVariant(iface->text(QAccessible::Name)))
            << QVariant::fromValue(QVariantMap());
    return message;
}

void ReportMenuWindow(QMenu* menu, bool active) {
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
    if (!iface) return;
    if (QDBusConnection bus = AtSpiBus(); bus.isConnected()) bus.send(WindowSignal(iface, active));
}

void WithoutQtEvents(const std::function<void()>& change) {
    struct Restore {
        QAccessible::UpdateHandler before;
        ~Restore() { QAccessible::installUpdateHandler(before); }
    } restore{QAccessible::installUpdateHandler(&DropEvent)};
    change();
}

void SpinField::SetInUse(const QString& words, int value) {
    if (words == in_use_) return;
    const bool news = !words.isEmpty() && (in_use_.isEmpty() || value != in_use_value_);
    in_use_ = words;
    in_use_value_ = value;
    // The words going away need no sentence: the typed text is the value then.
    ReportChange(this, Changed::kDescription, news ? words : QString());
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
    // Stored as QObject*, the very type SpinnerOf reads back. It is set before the connection, so
    // a listener reacting to the first value event already finds the spinner.
    field->setProperty(kSpinnerProperty, QVariant::fromValue<QObject*>(updown));
    QObject::connect(field, &QLineEdit::textChanged, field, [field, updown] {
        // The event carries the value as read and clamped, so two different texts can report the
        // same number.
        QAccessibleValueChangeEvent event(field, ReadValue(*field, *updown));
        QAccessible::updateAccessibility(&event);
    });
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Announcer"));
    // Without this the widget would take the clicks on its pixel from the parent.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // A single pixel of the parent, painted by the parent: nothing of its own shows.
    setGeometry(0, 0, 1, 1);
}

void Announcer::Announce(const QString& text, const QString& after) {
    text_ = text;
    if (text.isEmpty()) return;
    if (!notices_.isEmpty() && notices_.constLast()) notices_.constLast()->hide();
    while (notices_.size() >= kKeptNotices) delete notices_.takeFirst().data();
    auto* notice = new Notice(this, after.isEmpty() ? text : text + u' ' + after);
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
