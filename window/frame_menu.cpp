/*
 * Builds the drawing area's context menu, puts its shortcuts on the window or the drawing, and
 * does the saving and copying behind them. The constructor creates the actions, adds the time and
 * language entries and only then sets the texts, because Retranslate walks the lists those steps
 * fill. A save first takes what is shown, then AskTypedName loops until the name has an allowed
 * ending or the user gives up, and then the bytes are written or an AnimationSaving is started. A
 * successful save sets last_folder_, which leads the next suggestion. While saving_ is set the
 * animation entry is disabled, until the finished callback or CancelSaving ends that state.
 */
#include "window/frame_menu.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <algorithm>

#include "export/animation_file.h"
#include "export/picture_file.h"
#include "i18n/language.h"
#include "render/svg_document.h"
#include "session/announcements.h"
#include "session/session.h"
#include "session/suggested_name.h"
#include "window/accessibility.h"
#include "window/animation_saving.h"
#include "window/error_report.h"
#include "window/paint_box.h"
#include "window/save_error_text.h"

namespace kurvolant {

namespace {

// Runs the dialog in an event loop of its own and returns the chosen path, or an empty string when
// the user cancels. AskTypedName takes that empty string as the end of the asking.
QString AskWithDialog(QWidget* parent, const QString& caption, const QString& suggested,
                      const QString& filter, const QString& suffix) {
    QFileDialog dialog(parent, caption, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added by the dialog to a name typed without an extension, so its own overwrite question is
    // about the name that will really be used.
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(suggested);
    // Another type chosen: its extension becomes the default and replaces that of the name.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        // Takes the first pattern of the filter: "MP4-Videos (*.mp4)" gives "mp4". A filter
        // without such a pattern leaves the name and the default extension as they are.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(f);
        if (!m.hasMatch()) return;
        const QString ext = m.captured(1);
        dialog.setDefaultSuffix(ext);
        const QStringList chosen = dialog.selectedFiles();
        if (!chosen.isEmpty()) {
            const QFileInfo file(chosen.constFirst());
            // completeBaseName drops only the last extension, so "roll.v2.gif" becomes
            // "roll.v2.mp4". A name without an extension is left alone; the default suffix set
            // above completes it.
            if (!file.suffix().isEmpty()) dialog.selectFile(file.completeBaseName() + '.' + ext);
        }
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// The core's sentence for one of the menu's actions, in the current language.
QString Said(Saying saying) {
    // Looked up at each call, so a language switch takes effect with the next announcement.
    // Sentences about a file come back with their placeholder still in them, and the caller fills
    // in the name.
    return QCoreApplication::translate(kAnnounceContext, SentenceFor(saying));
}

// Blocks until the box is answered, so callers make their announcement first. Both values go into
// one arg call, which replaces them in a single pass: a file name that itself contains "%2" stays
// as it is.
void ShowSaveError(QWidget* parent, const QString& path, const QString& reason) {
    QMessageBox box(
        QMessageBox::Critical, QStringLiteral("Kurvolant"),
        QCoreApplication::translate("FrameMenu", "„%1“ konnte nicht gespeichert werden:\n%2")
            .arg(QDir::toNativeSeparators(path), reason),
        QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

// The saving and copying actions are made by menu_->addAction and so stand first in the menu, in
// the order of their initialisers. The others only get menu_ as their parent here; their places
// follow from the order of the calls in the body. Since the initialisers use menu_, it has to be
// declared before the actions in the class. The texts stay empty until Retranslate.
FrameMenu::FrameMenu(PaintBox* area, const Session& session)
    : QObject(area),
      area_(area),
      session_(session),
      menu_(new QMenu(area)),
      save_image_(menu_->addAction(
          QIcon::fromTheme(QStringLiteral("document-save-as"),
                           area->style()->standardIcon(QStyle::SP_DialogSaveButton)),
          QString())),
      save_svg_(menu_->addAction(
          QIcon::fromTheme(QStringLiteral("document-save-as"),
                           area->style()->standardIcon(QStyle::SP_DialogSaveButton)),
          QString())),
      copy_image_(menu_->addAction(QIcon::fromTheme(QStringLiteral("edit-copy")), QString())),
      save_animation_(
          menu_->addAction(QIcon::fromTheme(QStringLiteral("video-x-generic"),
                                            area->style()->standardIcon(QStyle::SP_MediaPlay)),
                           QString())),
      step_(new QAction(QIcon::fromTheme(QStringLiteral("media-seek-forward")), QString(), menu_)),
      back_(new QAction(QIcon::fromTheme(QStringLiteral("media-seek-backward")), QString(), menu_)),
      go_to_(new QAction(QIcon::fromTheme(QStringLiteral("go-jump")), QString(), menu_)),
      next_axis_end_(new QAction(QIcon::fromTheme(QStringLiteral("go-next")), QString(), menu_)),
      previous_axis_end_(
          new QAction(QIcon::fromTheme(QStringLiteral("go-previous")), QString(), menu_)),
      describe_(new QAction(QIcon::fromTheme(QStringLiteral("audio-x-generic")), QString(), menu_)),
      tone_(new QAction(QIcon::fromTheme(QStringLiteral("audio-volume-medium")), QString(), menu_)),
      pace_menu_(new QMenu(menu_)),
      full_screen_(
          new QAction(QIcon::fromTheme(QStringLiteral("view-fullscreen")), QString(), menu_)),
      language_menu_(new QMenu(menu_)),
      about_(new QAction(QIcon::fromTheme(QStringLiteral("help-about")), QString(), menu_)),
      quit_(new QAction(QIcon::fromTheme(QStringLiteral("application-exit")), QString(), menu_)) {
    menu_->setObjectName(QStringLiteral("FrameMenu"));
    AddTimeEntries();
    menu_->addSeparator();
    full_screen_->setCheckable(true);
    menu_->addAction(full_screen_);
    AddLanguageMenu();
    menu_->addSeparator();
    menu_->addAction(about_);
    menu_->addSeparator();
    menu_->addAction(quit_);
    // In the window too, so that the shortcuts work without the menu. A field takes Ctrl+C
    // before a window shortcut does (it overrides the standard copy key), so it still copies
    // its own text.
    const std::pair<QAction*, QKeySequence> keys[] = {
        {save_image_, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {save_svg_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {copy_image_, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {save_animation_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
        {about_, QKeySequence(Qt::Key_F1)},
        {quit_, QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    for (const auto& [action, key] : keys) action->setShortcut(key);
    // The platform's full-screen keys, F11 first (shown in the menu) wherever it is missing.
    QList<QKeySequence> full_screen_keys = QKeySequence::keyBindings(QKeySequence::FullScreen);
    // Removing F11 before putting it in front keeps it from being listed twice where the platform
    // already binds it. A platform list of Ctrl+Shift+F and F11 becomes F11, Ctrl+Shift+F, and the
    // menu shows the first.
    full_screen_keys.removeAll(QKeySequence(Qt::Key_F11));
    full_screen_keys.prepend(QKeySequence(Qt::Key_F11));
    full_screen_->setShortcuts(full_screen_keys);
    for (QAction* action :
         {save_image_, save_svg_, copy_image_, save_animation_, full_screen_, about_, quit_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        // Set for each action because Qt may otherwise hide shortcuts in context menus, depending
        // on the platform's style.
        action->setShortcutVisibleInContextMenu(true);
        area->window()->addAction(action);
    }
    // A function that can be replaced, so that the rules for endings in AskTypedName hold whatever
    // answers the question. An empty answer means cancelled.
    ask_file_name = [area](const QString& caption, const QString& suggested, const QString& filter,
                           const QString& suffix) {
        return AskWithDialog(area->window(), caption, suggested, filter, suffix);
    };
    // Reported where they run, like every handler: errors must not unwind through Qt's code.
    const auto reported = [this](void (FrameMenu::*action)()) {
        // The inner function holds its own copies of this and the member pointer, so the
        // connections stay valid after the local helper has gone out of scope.
        return [this, action] { Application::RunReported([this, action] { (this->*action)(); }); };
    };
    connect(save_image_, &QAction::triggered, this, reported(&FrameMenu::SaveImage));
    connect(save_svg_, &QAction::triggered, this, reported(&FrameMenu::SaveSvg));
    connect(copy_image_, &QAction::triggered, this, reported(&FrameMenu::CopyImage));
    connect(save_animation_, &QAction::triggered, this, reported(&FrameMenu::SaveAnimation));
    connect(about_, &QAction::triggered, this, reported(&FrameMenu::ShowAbout));
    // Goes through the window's ordinary close, so its closeEvent still has its say, for instance
    // while an animation is being saved.
    connect(quit_, &QAction::triggered, area->window(), &QWidget::close);
    // Has to follow AddTimeEntries and AddLanguageMenu: it sets the texts of the pace choices and
    // ticks the current language, and both lists are empty before those calls.
    Retranslate();
    MakeMenuEntries(menu_);
    // The counterpart of the report in Popup: each opening reported to screen readers is followed
    // by a closing, however the menu is left.
    connect(menu_, &QMenu::aboutToHide, this, [this] { ReportMenuWindow(menu_, false); });

    // With this policy the area emits a signal instead of handling the request itself. The
    // position arrives in the area's coordinates, while the menu opens at global ones.
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(area, &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { Popup(area_->mapToGlobal(pos)); });
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto* shortcut = new QShortcut(key, area->window());
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // A field has a menu of its own (undo, copy, paste); the window's shortcut would
            // otherwise take its keys.
            auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!field) {
                PopupFromKeyboard();
                return;
            }
            const QPoint at = field->rect().bottomLeft();
            // The event is created on the heap because postEvent takes ownership of it and
            // delivers it later, once control is back in the event loop. The position is given
            // twice, in the field's coordinates and on the screen, so the field's menu opens at
            // its lower left corner.
            QCoreApplication::postEvent(field, new QContextMenuEvent(QContextMenuEvent::Keyboard,
                                                                     at, field->mapToGlobal(at)));
        });
    }
}

// Adds the entries that move through the roll, the pace submenu and the entries for the ear, in
// the order they appear. Called once, before Retranslate, which gives them their texts.
void FrameMenu::AddTimeEntries() {
    menu_->addSeparator();
    for (QAction* action : {step_, back_, go_to_, next_axis_end_, previous_axis_end_})
        menu_->addAction(action);
    step_->setObjectName(QStringLiteral("StepAction"));
    back_->setObjectName(QStringLiteral("BackAction"));
    go_to_->setObjectName(QStringLiteral("GoToAction"));
    next_axis_end_->setObjectName(QStringLiteral("NextAxisEndAction"));
    previous_axis_end_->setObjectName(QStringLiteral("PreviousAxisEndAction"));
    // The presenter remote's keys step too. The menu shows the first of each.
    step_->setShortcuts({QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_PageDown)});
    back_->setShortcuts({QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_PageUp)});
    for (QAction* action : {step_, back_}) {
        // Works only while the drawing has the focus, so the arrow and page keys keep their usual
        // meaning in the fields. For that the action has to be added to area_ as well as to the
        // menu.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
        area_->addAction(action);
    }
    pace_menu_->setObjectName(QStringLiteral("PaceMenu"));
    auto* group = new QActionGroup(pace_menu_);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // Fills pace_choices_ in the order of kPaces, so entry i of one belongs to entry i of the
    // other. PaceAction and Retranslate both rely on this.
    for (const Pace pace : kPaces) {
        QAction* choice = pace_menu_->addAction(QString());
        // The length is passed along with the data, so the word need not end in a null character.
        choice->setObjectName(QStringLiteral("Pace_%1").arg(
            QString::fromLatin1(PaceWord(pace).data(), static_cast<int>(PaceWord(pace).size()))));
        choice->setCheckable(true);
        group->addAction(choice);
        pace_choices_.push_back(choice);
    }
    menu_->addMenu(pace_menu_);
    // The curve for the ear: on the drawing only, where its keys are letters a field would type.
    menu_->addSeparator();
    describe_->setObjectName(QStringLiteral("DescribeAction"));
    tone_->setObjectName(QStringLiteral("ToneAction"));
    tone_->setCheckable(true);
    describe_->setShortcut(QKeySequence(Qt::Key_D));
    tone_->setShortcut(QKeySequence(Qt::Key_T));
    for (QAction* action : {describe_, tone_}) {
        menu_->addAction(action);
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
        area_->addAction(action);
    }
    // Runs before the menu appears, so Popup already sees these states when it looks for the first
    // enabled entry. The axis-end entries are set here only, not in UpdateTimeEntries, and the
    // session is asked for a pose only while the roll is stopped.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        Application::RunReported([this] {
            UpdateTimeEntries();
            const bool stopped = !session_.Running() && !session_.Closed();
            next_axis_end_->setEnabled(stopped && session_.NextAxisEnd().has_value());
            previous_axis_end_->setEnabled(stopped && session_.PreviousAxisEnd().has_value());
        });
    });
    // Gives the entries their states before the menu is first opened, since the step keys work
    // without it.
    UpdateTimeEntries();
}

// Finds the action by the pace's place in kPaces and returns null for a pace not listed there.
// UpdateTimeEntries passes only values from kPaces and so uses the result unchecked.
QAction* FrameMenu::PaceAction(Pace pace) const {
    for (std::size_t i = 0; i < std::size(kPaces); ++i)
        if (kPaces[i] == pace) return pace_choices_[static_cast<qsizetype>(i)];
    return nullptr;
}

// A disabled action ignores its shortcut too, so these states decide whether the arrow and page
// keys step, even with the menu closed. They have to be renewed whenever the roll starts, stops,
// moves or closes.
void FrameMenu::UpdateTimeEntries() {
    const bool stopped = !session_.Running() && !session_.Closed();
    const std::optional<int> moment = session_.Moment();
    step_->setEnabled(stopped);
    // No moment at all counts as moment 0: in both cases there is nothing to go back to. From
    // moment 1 on, the entry is enabled while the roll is stopped.
    back_->setEnabled(stopped && moment.value_or(0) > 0);
    go_to_->setEnabled(stopped);
    for (const Pace pace : kPaces) PaceAction(pace)->setChecked(pace == session_.CurrentPace());
}

void FrameMenu::AddLanguageMenu() {
    language_menu_->setObjectName(QStringLiteral("LanguageMenu"));
    language_menu_->setIcon(QIcon::fromTheme(QStringLiteral("preferences-desktop-locale")));
    auto* group = new QActionGroup(language_menu_);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // Each language named in its own words, the same whatever the window speaks.
    const std::pair<const char*, QString> choices[] = {{"de", QStringLiteral("Deutsch")},
                                                       {"en", QStringLiteral("English")}};
    for (const auto& [id, name] : choices) {
        QAction* choice = language_menu_->addAction(name);
        choice->setObjectName(QStringLiteral("Language_%1").arg(QLatin1String(id)));
        // The id stored here is what SetLanguage receives and what Retranslate compares with the
        // current language; the visible name plays no part in either.
        choice->setData(QString::fromLatin1(id));
        choice->setCheckable(true);
        group->addAction(choice);
        language_choices_.push_back(choice);
        connect(choice, &QAction::triggered, this, [choice] {
            Application::RunReported([choice] { SetLanguage(choice->data().toString()); });
        });
    }
    menu_->addMenu(language_menu_);
}

// Can be run again after each language change, since it only replaces texts and ticks. The
// literals are marked with QT_TRANSLATE_NOOP because the translation tools cannot see through
// menu_text; the context "Menu" has to be the same in both places.
void FrameMenu::Retranslate() {
    const auto menu_text = [](const char* text) {
        return QCoreApplication::translate("Menu", text);
    };
    save_image_->setText(menu_text(QT_TRANSLATE_NOOP("Menu", "Bild speichern …")));
    save_svg_->setText(menu_text(QT_TRANSLATE_NOOP("Menu", "Kurve als SVG speichern …")));
    copy_image_->setText(menu_text(QT_TRANSLATE_NOOP("Menu", "Bild kopieren")));
    save_animation_->setText(menu_text(QT_TRANSLATE_NOOP("Menu", "Animation speichern …")));
    step_->setText(menu_text(QT_TRANSLATE_NOOP("Menu", "Schritt vor")));
    back_->setText(menu_text(QT_TRANSLATE_NOOP("Menu", "Schritt zurück")));
    go_to_->setText(menu_text(QT_TRANSLATE_NOOP("Menu", "Zu &Moment …")));
    next_axis_end_->setText(menu_text(QT_TRANSLATE_NOOP("Menu", "Nächste Scheitellage")));
    previous_axis_end_->setText(menu_text(QT_TRANSLATE_NOOP("Menu", "Vorige Scheitellage")));
    pace_menu_->setTitle(menu_text(QT_TRANSLATE_NOOP("Menu", "Tempo")));
    // Its name for readers, said as it opens.
    menu_->setWindowTitle(menu_text(QT_TRANSLATE_NOOP("Menu", "Bildmenü")));
    describe_->setText(menu_text(QT_TRANSLATE_NOOP("Menu", "Kurve beschreiben")));
    tone_->setText(menu_text(QT_TRANSLATE_NOOP("Menu", "Ton")));
    const char* const pace_texts[] = {QT_TRANSLATE_NOOP("Menu", "Normal (1×)"),
                                      QT_TRANSLATE_NOOP("Menu", "Halb so schnell (½×)"),
                                      QT_TRANSLATE_NOOP("Menu", "Ein Viertel so schnell (¼×)")};
    // The texts above stand in the order of kPaces. A pace added there needs a text here as well,
    // or this loop reads past the end of the array.
    for (qsizetype i = 0; i < pace_choices_.size(); ++i)
        pace_choices_[i]->setText(menu_text(pace_texts[i]));
    full_screen_->setText(menu_text(QT_TRANSLATE_NOOP("Menu", "Vollbild")));
    // Read by those who do not know the window's language: both names, in either.
    language_menu_->setTitle(menu_text(QT_TRANSLATE_NOOP("Menu", "Sprache / Language")));
    about_->setText(menu_text(QT_TRANSLATE_NOOP("Menu", "Über Kurvolant")));
    quit_->setText(menu_text(QT_TRANSLATE_NOOP("Menu", "Beenden")));
    // setChecked emits toggled but not triggered, so moving the tick does not call SetLanguage
    // again.
    for (QAction* choice : language_choices_) choice->setChecked(choice->data() == Language());
}

// Built from the record of the frame shown rather than from the roll's state, so a saved drawing
// matches what the window displays.
Scene FrameMenu::ShownScene() const {
    return BuildScene(session_.Shown());
}

void FrameMenu::Popup(QPoint global) {
    // Returns at once without waiting for a choice. The aboutToShow handler has run by then, so
    // the enabled states tested below are current.
    menu_->popup(global);
    // The open menu is the drawing's child: readers learn of it as one, and so take it for a
    // live menu whose name they say.
    QAccessibleEvent added(menu_, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&added);
    // Its window opens before its first entry takes the focus: a reader says the menu's name
    // and role ("Bildmenü Popup-Menü"), then the entry.
    ReportMenuWindow(menu_, true);
    // The first entry stands selected: the first Down goes on to the second.
    for (QAction* action : menu_->actions()) {
        if (action->isSeparator() || !action->isEnabled() || !action->isVisible()) continue;
        menu_->setActiveAction(action);
        break;
    }
}

// The callback is optional; while none is set, announcements are dropped and saving goes on as
// usual.
void FrameMenu::Announce(const QString& text) const {
    if (announce) announce(text);
}

void FrameMenu::PopupFromKeyboard() {
    // At the pointer when it is over the drawing area, else in the area's middle.
    const QPoint local = area_->mapFromGlobal(QCursor::pos());
    Popup(area_->mapToGlobal(area_->rect().contains(local) ? local : area_->rect().center()));
}

// Returns the first folder that exists and is writable, else the first that merely exists, else
// the root. Given an empty string, an existing read-only "/ro" and a writable "/home/u", it
// returns "/home/u"; were that read-only too, it would return "/ro".
QString FrameMenu::UsableFolder(const QStringList& folders) {
    QString existing;
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        if (folder.isEmpty() || !info.isDir()) continue;
        if (info.isWritable()) return info.absoluteFilePath();
        if (existing.isEmpty()) existing = info.absoluteFilePath();
    }
    return existing.isEmpty() ? QDir::rootPath() : existing;
}

QString FrameMenu::SuggestedPath(const QString& suffix) const {
    // In order of preference. last_folder_ is empty until a save has succeeded, and UsableFolder
    // passes over empty entries, so the pictures folder comes first until then.
    const QString folder = UsableFolder(
        {last_folder_, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
         QDir::homePath(), QDir::currentPath()});
    const std::string name = SuggestedFileName(session_.Shown().values, suffix.toStdString());
    return QDir(folder).filePath(QString::fromStdString(name));
}

// Returns a path with one of the given endings, or an empty string when the user cancels. The list
// of suffixes must not be empty: its first entry is the dialog's default and the ending offered
// after a refusal. The comparison ignores case, so "roll.PNG" is accepted for "png".
QString FrameMenu::AskTypedName(const QString& caption, QString suggested, const QString& filter,
                                const QStringList& suffixes, const QString& rule) {
    for (;;) {
        const QString path = ask_file_name(caption, suggested, filter, suffixes.constFirst());
        if (path.isEmpty() || suffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive))
            return path;
        // Refused, not written: PNG bytes under .jpg deceive every program that opens the file,
        // and a name changed after the dialog would pass by its overwrite question.
        ShowSaveError(area_->window(), path, rule);
        const QFileInfo named(path);
        // Keeps the folder and the name and changes only the last extension: "/p/roll.v2.jpg" is
        // offered again as "/p/roll.v2.png". The user confirms it in a new dialog, which can then
        // ask about overwriting that very file.
        suggested = named.dir().filePath(named.completeBaseName() + '.' + suffixes.constFirst());
    }
}

// Shared by the picture and the SVG. The caller hands over a function instead of finished bytes,
// so nothing is encoded when the dialog is cancelled. Each failure is announced before its error
// box opens, because the box blocks until it is closed.
void FrameMenu::Save(const QString& caption, const QString& filter, const QString& suffix,
                     const QString& rule, const QString& suggested,
                     const std::function<QByteArray()>& bytes) {
    const QString path = AskTypedName(caption, suggested, filter, {suffix}, rule);
    if (path.isEmpty()) return;
    const QByteArray data = bytes();
    const QString name = QFileInfo(path).fileName();
    // Empty data means that encoding failed. Leaving here keeps an existing file of that name from
    // being replaced by an empty one.
    if (data.isEmpty()) {
        Announce(Said(Saying::kNotSaved).arg(name));
        ShowSaveError(
            area_->window(), path,
            QCoreApplication::translate("FrameMenu", "Das Bild ließ sich nicht kodieren."));
        return;
    }
    if (const WriteError error = WritePictureFile(path, data)) {
        Announce(Said(Saying::kNotSaved).arg(name));
        ShowSaveError(area_->window(), path, SaveErrorText(error));
        return;
    }
    // Set only after the file has been written, so a folder where saving failed does not become
    // the next suggestion.
    last_folder_ = QFileInfo(path).absolutePath();
    Announce(Said(Saying::kSaved).arg(name));
}

void FrameMenu::SaveImage() {
    // Taken now: the animation goes on while the dialog is open.
    const QImage frame = area_->Frame();
    Save(QCoreApplication::translate("FrameMenu", "Bild speichern"),
         QCoreApplication::translate("FrameMenu", "PNG-Bilder (*.png)"), QStringLiteral("png"),
         QCoreApplication::translate(
             "FrameMenu", "Ein Bild wird als PNG gespeichert; sein Name endet auf .png."),
         SuggestedPath(QStringLiteral("png")), [frame] { return EncodePng(frame); });
}

void FrameMenu::SaveSvg() {
    // The lambda below keeps its own copy, so the drawing is that of the moment the entry was
    // chosen, however far the roll moves on during the dialog.
    const Scene scene = ShownScene();
    Save(QCoreApplication::translate("FrameMenu", "Kurve als SVG speichern"),
         QCoreApplication::translate("FrameMenu", "SVG-Zeichnungen (*.svg)"), QStringLiteral("svg"),
         QCoreApplication::translate(
             "FrameMenu", "Eine Kurve wird als SVG gespeichert; ihr Name endet auf .svg."),
         SuggestedPath(QStringLiteral("svg")), [scene] { return WriteSvg(scene); });
}

void FrameMenu::CopyImage() {
    QGuiApplication::clipboard()->setImage(area_->Frame());
    Announce(Said(Saying::kImageCopied));
}

void FrameMenu::ShowAbout() {
    // Shown without a nested event loop: the handler returns at once, the animation goes on.
    auto* box = new QMessageBox(
        QMessageBox::NoIcon, QCoreApplication::translate("FrameMenu", "Über Kurvolant"),
        QCoreApplication::translate(
            "FrameMenu",
            "<p><b>Kurvolant %1</b></p>"
            "<p>Eine Ellipse mit den Halbachsen a und b rollt ohne zu gleiten auf "
            "einer Geraden. Der Punkt P auf ihrer ersten Achse, um die Verschiebung d "
            "vom Mittelpunkt M versetzt, zeichnet dabei seine Rollkurve; F ist ein "
            "Brennpunkt.</p>"
            "<p><b>Tasten</b><br>"
            "Tab, Umschalt+Tab: zum nächsten, vorigen Bedienelement; nach "
            "„Zurücksetzen“ die Zeichnung<br>"
            "Pfeil auf, Pfeil ab: den Wert im Feld um 1 ändern<br>"
            "Leertaste: Kästchen umschalten, Knopf drücken; Eingabe: Knopf drücken<br>"
            "Menütaste oder Umschalt+F10 auf der Zeichnung: das Bildmenü; in einem "
            "Feld: dessen eigenes Menü<br>"
            "Ein Klick auf die Zeichnung gibt ihr die Tastatur<br>"
            "Leertaste auf der Zeichnung, F8 überall: Simulation starten, anhalten<br>"
            "Pfeil rechts oder Bild ab auf der Zeichnung: Schritt vor; Pfeil links oder "
            "Bild auf: Schritt zurück; Pos1: Moment 0<br>"
            "Umschalt+Pfeil rechts, Umschalt+Pfeil links auf der Zeichnung: zum nächsten, "
            "vorigen Punkt der Kurve; Umschalt+Bild ab, Umschalt+Bild auf: zehn Punkte<br>"
            "D auf der Zeichnung: Kurve beschreiben; T: Ton an, aus<br>"
            "Strg+C auf der Zeichnung: Bild kopieren<br>"
            "Strg+S: Bild speichern; Strg+Umschalt+S: Kurve als SVG speichern; "
            "Strg+Umschalt+A: Animation speichern<br>"
            "F11: Vollbild, Esc: Vollbild verlassen; F1: dieses Fenster; "
            "Strg+Q: Beenden</p>"
            "<p>Copyright © 2026 die Entwickler von Kurvolant.<br>"
            "Freie Software unter der MIT-Lizenz.</p>")
            .arg(QCoreApplication::applicationVersion().toHtmlEscaped()),
        QMessageBox::Ok, area_->window());
    box->setObjectName(QStringLiteral("AboutBox"));
    box->setIconPixmap(area_->window()->windowIcon().pixmap(64, 64));
    // Since show returns at once, nothing here waits to delete the box; it frees itself when
    // closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Has to be set before show, as a change of modality does not affect a window already visible.
    // It blocks input to this window while the event loop keeps running.
    box->setWindowModality(Qt::WindowModal);
    box->show();
}

}  // namespace kurvolant

namespace kurvolant {

void FrameMenu::SaveAnimation() {
    if (saving_) return;  // one at a time; its dialog is open
    // What the window shows now, replayed from the start on a state of its own.
    const FrameRecord& shown = session_.Shown();
    // Every value is copied before AskTypedName opens its dialog. The roll may go on during that
    // dialog and shown may then describe a later frame, but the settings stay those of the moment
    // of the choice.
    AnimationSettings settings;
    settings.a = shown.values.a;
    settings.b = shown.values.b;
    settings.d = shown.values.d;
    settings.draw_curve = shown.values.draw_curve;
    settings.draw_ellipse = shown.values.draw_ellipse;
    settings.width = shown.size.width;
    settings.height = shown.size.height;
    settings.scale = shown.size.scale;
    settings.trace_width = session_.Roll().StartWidth();

    // The first ending, gif, is the default. Choosing another type in the dialog changes the
    // name's extension, and that extension alone decides the format below.
    const QString path = AskTypedName(
        QCoreApplication::translate("FrameMenu", "Animation speichern"),
        SuggestedPath(QStringLiteral("gif")),
        QCoreApplication::translate(
            "FrameMenu", "GIF-Animationen (*.gif);;MP4-Videos (*.mp4);;WebM-Videos (*.webm)"),
        {QStringLiteral("gif"), QStringLiteral("mp4"), QStringLiteral("webm")},
        QCoreApplication::translate("FrameMenu",
                                    "Eine Animation wird als GIF, MP4 oder WebM gespeichert; ihr "
                                    "Name endet auf .gif, .mp4 oder .webm."));
    if (path.isEmpty()) return;
    const auto format = AnimationFormatFor(path.toStdString());
    if (!format) return;  // AskTypedName let only these endings through
    saving_ = new AnimationSaving(area_->window(), settings, *format, path, recording_after_frame);
    // Stops both the menu entry and Ctrl+Shift+A while the recording runs; each way a save can end
    // enables it again.
    save_animation_->setEnabled(false);
    saving_->finished = [this](const QString& file, const AnimationFileResult& result) {
        // The function now running is a member of saving_, so deleting the object at once would
        // destroy it in mid-call. Deferred deletion waits until control is back in the event loop,
        // and the error box's own loop does not bring it forward.
        saving_->deleteLater();
        saving_ = nullptr;
        save_animation_->setEnabled(true);
        const QString reason = AnimationFailureText(result);
        const QString name = QFileInfo(file).fileName();
        // Three outcomes: a reason means failure and is announced and shown, kDone remembers the
        // folder and is announced, and any other result without a reason ends silently.
        if (!reason.isEmpty()) {
            Announce(Said(Saying::kAnimationNotSaved).arg(name));
            ShowSaveError(area_->window(), file, reason);
        } else if (result.status == AnimationFileResult::Status::kDone) {
            last_folder_ = QFileInfo(file).absolutePath();
            Announce(Said(Saying::kAnimationSaved).arg(name));
        }
        // Called last, after an error box has been answered. By then saving_ is null and the entry
        // enabled, so the receiver finds no save under way.
        if (saving_ended) saving_ended();
    };
}

// Does nothing when no save is running. Otherwise it returns only after the recording has stopped.
// The finished callback does not run on this path, so the entry is enabled here, and saving_ended
// is not called. saving_ becomes null by itself when its object is deleted, which lets
// SaveAnimation start anew.
void FrameMenu::CancelSaving() {
    if (!saving_) return;
    delete saving_.data();  // cancels, waits for the recording and drops its pending result
    save_animation_->setEnabled(true);
}

}  // namespace kurvolant
