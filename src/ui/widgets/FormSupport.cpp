/*
 * Gives windows their font, translated texts and position. Translation walks the object tree below
 * a form: the form's object name is the section of the language file, a component's object name is
 * the key, and TranslateOne picks by widget type what the text is written to. A missing key
 * normally leaves the present text in place, so a form can be translated again after a change of
 * language. The remaining functions stand alone: they widen windows, lists and trees until
 * captions fit, centre dialogs over the main window, and tie a person observer to the life of its
 * owner.
 */
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/TabsInSight.h"

#include "base/IniFile.h"
#include "base/Encoding.h"
#include "core/PersonList.h"
#include "services/Language.h"
#include "services/SystemHelpers.h"
#include "services/UiLocale.h"
#include "ui/widgets/CheckGroupBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QTabBar>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>

#include <memory>

namespace wzk {

namespace {

// The control kinds whose text carries the form's face name.
bool ShowsText(const QObject* o)
{
    // The casts also accept derived classes. QFrame is compared exactly, because labels, lists and
    // many other widgets derive from it, and a cast alone would let in each of them.
    return qobject_cast<const QAbstractButton*>(o) || qobject_cast<const QLabel*>(o) || qobject_cast<const QToolBar*>(o)
        || qobject_cast<const QGroupBox*>(o) || qobject_cast<const QTabWidget*>(o) || qobject_cast<const QTextEdit*>(o)
        || qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QLineEdit*>(o) || qobject_cast<const QListView*>(o)
        || qobject_cast<const QTreeView*>(o) || qobject_cast<const QComboBox*>(o) || qobject_cast<const QCalendarWidget*>(o)
        || (qobject_cast<const QFrame*>(o) && o->metaObject() == &QFrame::staticMetaObject);
}

void SetFace(QWidget* w, const QString& faceName)
{
    // Starts from the widget's current font, so that size, weight and style stay and only the
    // family changes.
    QFont f = w->font();
    f.setFamily(faceName);
    w->setFont(f);
}

void VisitNamed(QObject* owner, const QString& faceName)
{
    for (QObject* child : owner->children()) {
        // An unnamed child is skipped together with everything below it, unlike in
        // TranslateChildren, which descends through unnamed objects.
        if (child->objectName().isEmpty())
            continue;
        // A child window does not get the face itself, but the walk still goes on into its named
        // children.
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && ShowsText(w))
            SetFace(w, faceName);
        VisitNamed(child, faceName);
    }
}

// Texts of one form section, from the language file and its fallback.
class FormTextSource {
public:
    // Uses the current interface language, or the loaded one when that is empty. If its file does
    // not exist, m_file stays null; Read uses m_file without a test, so callers have to ask Valid
    // first. The fallback is English, or German when the language is English itself, and it may be
    // missing.
    FormTextSource()
    {
        const QString name = UiLangName().isEmpty() ? LoadedLanguageName() : UiLangName();
        const QString path = GetLanguageFilePath(name);
        if (name.isEmpty() || !QFileInfo::exists(path))
            return;
        m_file = std::make_unique<IniFile>(path);
        const QString fallbackName = name.compare(QLatin1String("English"), Qt::CaseInsensitive) == 0
                                         ? QStringLiteral("German") : QStringLiteral("English");
        const QString fallbackPath = GetLanguageFilePath(fallbackName);
        if (QFileInfo::exists(fallbackPath))
            m_fallback = std::make_unique<IniFile>(fallbackPath);
    }
    bool Valid() const { return m_file != nullptr; }

    // The decoded text, or the default when neither file has one.
    QString Read(const QString& section, const QString& key, const QString& defaultValue) const
    {
        // Remembers which file the text came from, because the two may differ in ReadAsSingleByte,
        // and the decoding has to use the flag of the right one.
        const IniFile* from = m_file.get();
        QString text = from->ReadString(section, key);
        if (text.isEmpty() && m_fallback) {
            from = m_fallback.get();
            text = from->ReadString(section, key);
        }
        if (text.isEmpty())
            return defaultValue;
        return UnescapeLanguageText(Utf8BytesToText(text, from->ReadAsSingleByte()));
    }

private:
    std::unique_ptr<IniFile> m_file;
    std::unique_ptr<IniFile> m_fallback;
};

// "Text file (*.txt)|*.txt|..." as the filters of a Qt file dialog.
QStringList DialogFilters(const QString& filter)
{
    // Title and pattern come in pairs, and a last piece without a partner is dropped.
    // "Pictures|*.bmp;*.jpg" becomes "Pictures (*.bmp *.jpg)", since Qt takes the patterns from
    // the parentheses; a title that already has a parenthesis is used unchanged.
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        const QString& title = parts[i];
        filters << (title.contains(u'(') ? title : title + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}

// The key of a numbered entry: name "List" and i = 2 give "List.2".
QString Key(const QString& name, int i) { return name + u'.' + QString::number(i); }

// Items of a list-like component for i = 0, 1, ... until a key gives no
// text; an item beyond the end is appended.
template <typename Set>
void ReadItems(const FormTextSource& texts, const QString& section, const QString& name, int count, Set set)
{
    // The first gap ends the reading: with texts for 0, 1 and 3, entry 3 is not reached. The count
    // is the one from before the loop, so items appended on the way are not mistaken for existing
    // ones.
    for (int i = 0;; ++i) {
        const QString text = texts.Read(section, Key(name, i), QString());
        if (text.isEmpty())
            return;
        set(i, i < count, text);
    }
}

void TranslateCombo(const FormTextSource& texts, const QString& section, const QString& name, QComboBox* combo)
{
    const int selected = combo->currentIndex();
    // Keeps currentIndexChanged silent until the function returns, both while items are added and
    // while the selection is restored, so a translation does not look like a choice by the user.
    const QSignalBlocker block(combo);
    for (int i = 0;; ++i) {
        const QString text = texts.Read(section, Key(name, i), QString());
        if (!text.isEmpty()) {
            if (i < combo->count())
                combo->setItemText(i, text);
            else
                combo->addItem(text);
            continue;
        }
        // Digit items without a text of their own stay.
        if (i < combo->count() && !ContainsLetter(combo->itemText(i)))
            continue;
        // Reached at the first item that has a letter but no text, or past the last item. With the
        // items "Small", "12", "Large" and texts for 0 and 2, item 1 is passed over and item 2 is
        // still translated.
        break;
    }
    if (selected >= 0)
        combo->setCurrentIndex(selected < combo->count() ? selected : combo->count() - 1);
}

// The nodes of a tree in tree order: a node before its children.
void CollectNodes(QTreeWidgetItem* parent, QList<QTreeWidgetItem*>& nodes)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        // The position in this list is the number in the language file: a node A with a child A1,
        // followed by B, are 0, 1 and 2.
        nodes << parent->child(i);
        CollectNodes(parent->child(i), nodes);
    }
}

// Writes the texts of one named component. The order of the casts matters: a derived class has to
// be tested before its base, such as TCheckGroupBox before QGroupBox and QTreeWidget before
// QTreeView, or the wrong branch would take it. Most branches pass the present text as the
// default, so a missing key changes nothing.
void TranslateOne(const FormTextSource& texts, const QString& section, const QString& name, QObject* c)
{
    if (auto* action = qobject_cast<QAction*>(c)) {
        if (action->isSeparator())
            return;
        action->setText(texts.Read(section, name, action->text()));
        // Without a hint of its own the tool tip follows the text.
        const QString hint = texts.Read(section, name + QStringLiteral(".Hint"), QString());
        if (!hint.isEmpty())
            action->setToolTip(hint);
        return;
    }
    auto* w = qobject_cast<QWidget*>(c);
    if (!w)
        return;
    if (auto* menu = qobject_cast<QMenu*>(w)) {
        menu->setTitle(texts.Read(section, name, menu->title()));
    } else if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
        dialog->setWindowTitle(texts.Read(section, name, dialog->windowTitle()));
        const QString filter = texts.Read(section, name + QStringLiteral(".Filter"), QString());
        if (!filter.isEmpty())
            dialog->setNameFilters(DialogFilters(filter));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(texts.Read(section, name, label->text()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // A tool button showing an action takes the action's text.
        auto* tool = qobject_cast<QToolButton*>(w);
        if (!(tool && tool->defaultAction()))
            button->setText(texts.Read(section, name, button->text()));
    } else if (auto* check = qobject_cast<TCheckGroupBox*>(w)) {
        check->SetCaption(texts.Read(section, name, check->Caption()));
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        box->setTitle(texts.Read(section, name, box->title()));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        TranslateCombo(texts, section, name, combo);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        ReadItems(texts, section, name, list->count(), [list](int i, bool exists, const QString& text) {
            if (exists)
                list->item(i)->setText(text);
            else
                list->addItem(text);
        });
    } else if (auto* flat = qobject_cast<QTreeWidget*>(w); flat && !flat->isHeaderHidden() && !flat->rootIsDecorated()) {
        // A flat tree with a header is a list of columns: name.i captions
        // column i, name.i.Hint its tool tip; a column without a text keeps its own.
        QTreeWidgetItem* header = flat->headerItem();
        for (int i = 0; i < flat->columnCount(); ++i) {
            header->setText(i, texts.Read(section, Key(name, i), header->text(i)));
            const QString hint = texts.Read(section, Key(name, i) + QStringLiteral(".Hint"), QString());
            if (!hint.isEmpty())
                header->setToolTip(i, hint);
        }
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        QList<QTreeWidgetItem*> nodes;
        CollectNodes(tree->invisibleRootItem(), nodes);
        // The nodes were collected before the loop, so new items do not shift the numbering. Texts
        // beyond the last node become top-level items, whatever the depth of the nodes before
        // them.
        ReadItems(texts, section, name, int(nodes.size()), [&](int i, bool exists, const QString& text) {
            if (exists)
                nodes[i]->setText(0, text);
            else
                tree->addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
        });
    } else if (auto* view = qobject_cast<QTreeView*>(w); view && view->model()) {
        // A view over a model: column captions name.i, hints name.i.Hint.
        QAbstractItemModel* model = view->model();
        for (int i = 0; i < model->columnCount(); ++i) {
            // Read without a default and written only when found, so the model keeps its own
            // caption otherwise.
            const QString caption = texts.Read(section, Key(name, i), QString());
            if (!caption.isEmpty())
                model->setHeaderData(i, Qt::Horizontal, caption, Qt::DisplayRole);
            const QString hint = texts.Read(section, Key(name, i) + QStringLiteral(".Hint"), QString());
            if (!hint.isEmpty())
                model->setHeaderData(i, Qt::Horizontal, hint, Qt::ToolTipRole);
        }
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
        // Column captions: a column without a text gets an empty one.
        for (int i = 0; i < table->columnCount(); ++i) {
            QTableWidgetItem* header = table->horizontalHeaderItem(i);
            // A table has no header item for a column until one is set; the table then owns the
            // new one.
            if (!header)
                table->setHorizontalHeaderItem(i, header = new QTableWidgetItem);
            header->setText(texts.Read(section, Key(name, i), QString()));
        }
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->setPlainText(texts.Read(section, name, memo->toPlainText()));
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        // A tab page's caption is read under the page's own name.
        for (int i = 0; i < tabs->count(); ++i) {
            const QString page = tabs->widget(i)->objectName();
            if (!page.isEmpty() && !page.startsWith(u'_'))
                tabs->setTabText(i, texts.Read(section, page, tabs->tabText(i)));
        }
        // A hidden tab bar keeps the width it had for the old texts and
        // squeezes the new ones into it: give it the room they need.
        QEvent measure(QEvent::FontChange);
        // Sent, not posted, so that the bar has handled the event before its size hint is read in
        // the next statement.
        QCoreApplication::sendEvent(tabs->tabBar(), &measure);
        tabs->tabBar()->resize(tabs->tabBar()->sizeHint().width(), tabs->tabBar()->height());
        // Posted, so the layout runs later from the event loop. The queue deletes posted events,
        // which is why this one is made with new while the one above lives on the stack.
        QCoreApplication::postEvent(tabs, new QEvent(QEvent::LayoutRequest));
    }
    // Every widget comes here, also kinds without a branch above, such as a line edit, for which
    // the hint is the only thing translated. Actions have returned earlier.
    w->setToolTip(texts.Read(section, name + QStringLiteral(".Hint"), w->toolTip()));
}

// Whether the child belongs to the form being translated: windows of their
// own (dialogs made with the form as parent) have sections of their own,
// while the form's menus and file dialogs are part of it.
bool PartOfForm(QObject* child)
{
    auto* w = qobject_cast<QWidget*>(child);
    // Objects that are no widgets, such as actions, have no window to test and count as part of
    // the form.
    return !(w && w->isWindow() && !qobject_cast<QMenu*>(w) && !qobject_cast<QFileDialog*>(w));
}

void TranslateChildren(const FormTextSource& texts, const QString& section, QObject* owner)
{
    for (QObject* child : owner->children()) {
        if (!PartOfForm(child))
            continue;
        const QString name = child->objectName();
        // Names beginning with an underscore or "qt_" get no translation of their own, but the
        // walk goes on below them. This matters for tab pages, which sit inside a container that
        // Qt itself names with "qt_".
        if (!name.isEmpty() && !name.startsWith(u'_') && !name.startsWith(QLatin1String("qt_")))
            TranslateOne(texts, section, name, child);
        TranslateChildren(texts, section, child);
    }
}

}  // namespace

void ApplyFormFont(QWidget* form)
{
    if (!form || !form->isWindow())
        return;
    QFont font = form->font();
    // The font is passed in and changed in place; its family afterwards goes to the named
    // controls, which may have set a font of their own and would then not take over the form's.
    SetSystemFont(font);
    form->setFont(font);
    SetFormFontName(form, font.family());
}

void SetFormFontName(QObject* component, const QString& faceName)
{
    if (auto* w = qobject_cast<QWidget*>(component); w && w->isWindow())
        SetFace(w, faceName);
    VisitNamed(component, faceName);
}

void TranslateForm(QWidget* form)
{
    if (!form || form->objectName().isEmpty())
        return;
    // The language files are opened anew for each call, so a translation follows the language set
    // at that moment.
    const FormTextSource texts;
    if (!texts.Valid())
        return;
    const QString section = form->objectName();
    // Numbers, dates and month names in the form follow the language too.
    if (form->isWindow())
        form->setLocale(UiLocale());
    // A main window keeps its title, and a form with an empty title stays without one.
    if (!form->windowTitle().isEmpty() && !qobject_cast<QMainWindow*>(form))
        form->setWindowTitle(texts.Read(section, QStringLiteral("$CAPTION"), form->windowTitle()));
    TranslateChildren(texts, section, form);
}

// Translates controls added to a form later, with the form's section. The part itself is not
// translated, only what lies below it, and the form's title and locale stay untouched.
void TranslateFormPart(QWidget* form, QObject* part)
{
    if (!form || !part || form->objectName().isEmpty())
        return;
    const FormTextSource texts;
    if (texts.Valid())
        TranslateChildren(texts, form->objectName(), part);
}

bool ContainsLetter(const QString& text)
{
    for (const QChar c : text) {
        // Only A to Z in either case count. "12", "50 %" and a lone umlaut are without a letter,
        // so TranslateCombo leaves such items standing.
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            return true;
    }
    return false;
}

bool IsTranslatableForm(const QWidget* form)
{
    const QString name = form->objectName();
    if (name.isEmpty() || name.startsWith(u'_') || name.startsWith(QLatin1String("qt_")))
        return false;
    // Tool tips and What's This windows are top-level widgets made by Qt; they are recognised by
    // class name, as their classes are private to Qt.
    const QString className = QString::fromLatin1(form->metaObject()->className());
    return className != QLatin1String("QTipLabel") && className != QLatin1String("QWhatsThat");
}

QList<QWidget*> ProgramForms()
{
    QList<QWidget*> forms;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Menus and file dialogs with a parent are translated along with the form they belong to.
        // A file dialog without a parent is a form of its own.
        if (!w->isWindow() || qobject_cast<QMenu*>(w) || (qobject_cast<QFileDialog*>(w) && w->parentWidget()))
            continue;
        if (!IsTranslatableForm(w))
            continue;
        // Main windows are put in front, so they are translated and told of a new language before
        // the dialogs.
        if (qobject_cast<QMainWindow*>(w))
            forms.prepend(w);
        else
            forms << w;
    }
    return forms;
}

void TranslateAllForms()
{
    for (QWidget* form : ProgramForms())
        TranslateForm(form);
}

void AnnounceLanguageChange()
{
    for (QWidget* form : ProgramForms()) {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack. Nothing is translated here; each form has to react to the event itself.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(form, &change);
    }
}

QWidget* FindMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A main window that is still hidden does not count, so callers have to expect null during
        // start-up.
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    }
    return nullptr;
}

// Runs the given function whenever the person data is cleared, so that the owner can drop its
// pointers to persons. The observer is removed when the owner is destroyed.
void ForgetPersonsWithData(QObject* owner, std::function<void()> forget)
{
    TPersonObserver observer;
    observer.DataCleared = std::move(forget);
    const int id = AddPersonObserver(std::move(observer));
    // Captures only the number and not the owner, which is already being destroyed when this runs.
    QObject::connect(owner, &QObject::destroyed, [id] { RemovePersonObserver(id); });
}

namespace {

QRect ScreenArea(bool available)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 1024, 768);
    // Either the primary screen without task bars and the like, or the area spanned by all screens
    // together. Without a screen a fixed size stands in.
    return available ? screen->availableGeometry() : screen->virtualGeometry();
}

}  // namespace

namespace {

// Wider by the missing pixels, as far as the screen allows.
void WidenWindowFor(QWidget* window, int missing)
{
    if (missing <= 0)
        return;
    int wanted = window->width() + missing;
    // A window 900 wide that lacks 200 pixels on a screen of 1024 becomes 1024 wide, not 1100. The
    // comparison afterwards keeps a window that is already wider than the screen from being
    // shrunk.
    if (const QScreen* screen = window->screen())
        wanted = qMin(wanted, screen->availableGeometry().width());
    if (wanted > window->width())
        window->resize(wanted, window->height());
}

}  // namespace

void ShowAllTabs(QWidget* window, QTabWidget* tabs)
{
    QTabBar* bar = tabs->tabBar();
    // Compares the width the bar would like with the one it has now, so the window must have been
    // laid out before; a negative difference changes nothing.
    WidenWindowFor(window, bar->sizeHint().width() - bar->width());
}

void ShowWholeCheckEntries(QWidget* window)
{
    // Each shown list of check entries asks for the room its widest entry
    // takes as the list lays it out (indicator, margins and text), so that no
    // entry needs a sideways scroll bar; the window's layout grows the window
    // to it, as far as the screen allows.
    const int screenWidth = window->screen() ? window->screen()->availableGeometry().width() : 1024;
    for (QListWidget* list : window->findChildren<QListWidget*>()) {
        if (!list->isVisibleTo(window))
            continue;
        int widest = 0;
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            // The role holds a value only for entries that were given a check state; plain and
            // hidden entries are not measured.
            if (item->data(Qt::CheckStateRole).isValid() && !item->isHidden())
                widest = qMax(widest, list->sizeHintForIndex(list->model()->index(i, 0)).width());
        }
        // No visible check entry was found, so this list keeps its minimum width.
        if (widest == 0)
            continue;
        int need = widest + 2 * list->spacing() + 2 * list->frameWidth() + 4;
        if (list->verticalScrollBar()->isVisible())
            need += list->verticalScrollBar()->sizeHint().width();
        // What the screen leaves once everything beside the list is taken off: screen 1920, window
        // 800 and list 300 give 1420. A list needing 350 gets 350, one needing 1500 gets 1420, or
        // its present minimum if that is larger.
        const int room = screenWidth - (window->width() - list->width());
        list->setMinimumWidth(qMin(need, qMax(room, list->minimumWidth())));
    }
}

namespace {

int WidestTreeEntry(const QTreeWidget* tree)
{
    const QFontMetrics fm(tree->font());
    const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    int widest = 0;
    // The iterator also visits children of collapsed nodes, so expanding a node later needs no
    // more width. It wants a pointer that is not const, though the tree is only read here.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
        const QTreeWidgetItem* item = *it;
        int depth = tree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            ++depth;
        const int icon = item->icon(0).isNull() ? 0 : tree->iconSize().width() + 4;
        // Only column 0 is measured. In a tree with decorated roots a grandchild has depth 1 + 2 =
        // 3, which at an indentation of 20 puts 60 pixels before its icon and text.
        widest = qMax(widest, depth * tree->indentation() + icon + margin + fm.horizontalAdvance(item->text(0)));
    }
    return widest;
}

// Watches one tree and sets its minimum width anew each time it is shown or its font changes. The
// minimum from the design remains the lower limit, so after a change to shorter texts the tree may
// become narrow again, but not narrower than designed.
class TTreeEntriesWhole : public QObject {
public:
    TTreeEntriesWhole(QTreeWidget* tree, int designMinimum) : QObject(tree), m_tree(tree), m_designMinimum(designMinimum) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_tree && (event->type() == QEvent::Show || event->type() == QEvent::FontChange)) {
            // Room for the vertical scroll bar is reserved whether or not it is showing, so its
            // appearing does not cover any text.
            const int extent = m_tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_tree);
            m_tree->setMinimumWidth(qMax(m_designMinimum, WidestTreeEntry(m_tree) + 2 * m_tree->frameWidth() + extent + 2));
        }
        // The event is only observed and passes on to the tree as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeWidget* m_tree = nullptr;
    int m_designMinimum = 0;
};

}  // namespace

void KeepTreeEntriesWhole(QTreeWidget* tree)
{
    // The tree's minimum width is read now and kept as the lower limit, so it has to be set before
    // this call. The filter belongs to the tree and is deleted with it.
    tree->installEventFilter(new TTreeEntriesWhole(tree, tree->minimumWidth()));
}

namespace {

// The main window to centre over: not while it is still starting (its
// "MainWindowShown" is false), when a start-up question is centred on the
// screen.
QWidget* CentringWindow()
{
    QWidget* main = FindMainWindow();
    const QVariant shown = main ? main->property("MainWindowShown") : QVariant();
    // The condition covers both tests before the question mark. A main window without the property
    // counts as shown, and without a main window the result is null as well.
    return !shown.isValid() || shown.toBool() ? main : nullptr;
}

}  // namespace

int GetCenteredLeft(int width)
{
    if (QWidget* main = CentringWindow()) {
        const QRect desk = ScreenArea(false);
        const QRect r = main->frameGeometry();
        // A main window at 100 with width 800 and a dialog of 400 give 100 + 400 - 200 = 300.
        int left = r.left() + r.width() / 2 - width / 2;
        left = qMin(left, desk.left() + desk.width() - width);
        // The left limit is applied last and wins: a dialog wider than the desktop starts at its
        // left edge and runs out on the right.
        return qMax(left, desk.left());
    }
    const QRect area = ScreenArea(true);
    return area.left() + (area.width() - width) / 2;
}

// The vertical counterpart of GetCenteredLeft, with the same fallback: without a main window to
// centre over, a height of 500 in a free area of 1040 starting at 0 gives 270.
int GetCenteredTop(int height)
{
    if (QWidget* main = CentringWindow()) {
        const QRect desk = ScreenArea(false);
        const QRect r = main->frameGeometry();
        int top = r.top() + r.height() / 2 - height / 2;
        top = qMin(top, desk.top() + desk.height() - height);
        // Applied last, so a dialog taller than the desktop keeps its title bar in sight and runs
        // out at the bottom.
        return qMax(top, desk.top());
    }
    const QRect area = ScreenArea(true);
    return area.top() + (area.height() - height) / 2;
}

void SetElevationRequiredState(QAbstractButton* button, bool required)
{
    if (!button)
        return;
    // When elevation is not required, an empty icon replaces whatever icon the button had.
    button->setIcon(required ? button->style()->standardIcon(QStyle::SP_VistaShield) : QIcon());
}

}  // namespace wzk
