/*
 * Walks a window's tree of child objects to give it the system font and the texts of the interface
 * language, and works out where a window goes on the screen. Both walks depend on objectName: it
 * decides how far the font reaches, and it is the key under which a control's text is looked up.
 * The language files are opened afresh for each form and dropped when its walk ends. Placement
 * centres over the visible main window and falls back to the primary screen when there is none.
 */
#include "services/ui/FormSupport.h"

#include "base/IniFile.h"
#include "base/Encoding.h"
#include "services/Language.h"
#include "services/SystemHelpers.h"
#include "services/ui/CheckGroupBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QTreeWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>

#include <functional>
#include <memory>

namespace wzk {

namespace {

// The control kinds whose text carries the form's face name.
bool ShowsText(const QObject* o)
{
    // The casts accept subclasses as well, so a check box counts as a button. QFrame is itself the
    // base of many widgets, so a plain frame is recognised by its exact meta object; a cast alone
    // would let in every widget built on QFrame.
    return qobject_cast<const QAbstractButton*>(o) || qobject_cast<const QLabel*>(o) || qobject_cast<const QToolBar*>(o)
        || qobject_cast<const QGroupBox*>(o) || qobject_cast<const QTabWidget*>(o) || qobject_cast<const QTextEdit*>(o)
        || qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QLineEdit*>(o) || qobject_cast<const QListView*>(o)
        || qobject_cast<const QTreeView*>(o) || qobject_cast<const QComboBox*>(o) || qobject_cast<const QCalendarWidget*>(o)
        || (qobject_cast<const QFrame*>(o) && o->metaObject() == &QFrame::staticMetaObject);
}

void SetFace(QWidget* w, const QString& faceName)
{
    // Starting from the widget's present font keeps its size, weight and style; only the family is
    // replaced.
    QFont f = w->font();
    f.setFamily(faceName);
    w->setFont(f);
}

void VisitNamed(QObject* owner, const QString& faceName)
{
    for (QObject* child : owner->children()) {
        if (child->objectName().isEmpty())
            continue;
        // A child that is a window of its own keeps its font, but its named children are still
        // visited, because the recursion below does not depend on this test.
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && ShowsText(w))
            SetFace(w, faceName);
        VisitNamed(child, faceName);
    }
}

// Texts of one form section, from the language file and its fallback.
class FormTextSource {
public:
    FormTextSource()
    {
        const QString name = UiLangName().isEmpty() ? LoadedLanguageName() : UiLangName();
        const QString path = GetLanguageFilePath(name);
        // Leaving here keeps m_file null, which is what Valid reports. Read uses m_file without
        // testing it, so Valid has to be asked first.
        if (name.isEmpty() || !QFileInfo::exists(path))
            return;
        m_file = std::make_unique<IniFile>(path);
        // A language cannot be its own fallback: English falls back to German, any other language
        // to English. The comparison ignores case, so "english" counts too.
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
        // Remembers which file gave the text, since the decoding at the end depends on how that
        // very file was read.
        const IniFile* from = m_file.get();
        QString text = from->ReadString(section, key);
        if (text.isEmpty() && m_fallback) {
            from = m_fallback.get();
            text = from->ReadString(section, key);
        }
        // An empty entry counts as a missing one, so a language file cannot blank out a text.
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
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    // The parts come in pairs of title and patterns; a last part without a partner is dropped.
    // "Text (*.txt)|*.txt|Pictures|*.png;*.jpg" gives "Text (*.txt)" unchanged and "Pictures
    // (*.png *.jpg)", as Qt reads the patterns from the parentheses and separates them by blanks.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        const QString& title = parts[i];
        filters << (title.contains(u'(') ? title : title + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}

// The entries of a list, drop-down list or tree: name + ".Items", the texts
// separated by "|", in list order (a tree depth first); taken only when the
// number of texts fits.
void TranslateItems(const FormTextSource& texts, const QString& section, const QString& name, QWidget* w)
{
    auto* combo = qobject_cast<QComboBox*>(w);
    auto* list = qobject_cast<QListWidget*>(w);
    auto* tree = qobject_cast<QTreeWidget*>(w);
    if (!combo && !list && !tree)
        return;
    const QString joined = texts.Read(section, name + QStringLiteral(".Items"), QString());
    if (joined.isEmpty())
        return;
    const QStringList items = joined.split(u'|');
    // Texts are matched to entries by position alone, so with a differing count they would land on
    // the wrong entries; the old ones then stay.
    if (combo && items.size() == combo->count()) {
        for (int i = 0; i < items.size(); ++i)
            combo->setItemText(i, items[i]);
    } else if (list && items.size() == list->count()) {
        for (int i = 0; i < items.size(); ++i)
            list->item(i)->setText(items[i]);
    } else if (tree) {
        QList<QTreeWidgetItem*> nodes;
        // A std::function, because the lambda has to call itself. A node is noted before its
        // children: A with A1 and A2, followed by B, gives A, A1, A2, B and needs four texts.
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            nodes << item;
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i));
        if (nodes.size() == items.size())
            for (int i = 0; i < items.size(); ++i)
                nodes[i]->setText(0, items[i]);
    }
}

void TranslateChildren(const FormTextSource& texts, const QString& section, QObject* owner)
{
    for (QObject* child : owner->children()) {
        const QString name = child->objectName();
        auto* w = qobject_cast<QWidget*>(child);
        // A leading "_" protects only this component's own texts. Its children are still visited
        // below, so the list and buttons inside "_ProtokollTitelLabel" are translated although its
        // title is not.
        if (w && !name.isEmpty() && !name.startsWith(u'_')) {
            if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
                dialog->setWindowTitle(texts.Read(section, name, dialog->windowTitle()));
                const QString filter = texts.Read(section, name + QStringLiteral(".Filter"), QString());
                if (!filter.isEmpty())
                    dialog->setNameFilters(DialogFilters(filter));
            } else if (auto* label = qobject_cast<QLabel*>(w)) {
                label->setText(texts.Read(section, name, label->text()));
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                button->setText(texts.Read(section, name, button->text()));
            } else if (auto* check = qobject_cast<TCheckGroupBox*>(w)) {
                check->SetCaption(texts.Read(section, name, check->Caption()));
            } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
                box->setTitle(texts.Read(section, name, box->title()));
            }
            TranslateItems(texts, section, name, w);
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    const QString page = tabs->widget(i)->objectName();
                    if (!page.isEmpty() && !page.startsWith(u'_'))
                        tabs->setTabText(i, texts.Read(section, page, tabs->tabText(i)));
                }
            }
            w->setToolTip(texts.Read(section, name + QStringLiteral(".Hint"), w->toolTip()));
        }
        // Unlike VisitNamed, this walk also goes down through unnamed children. It stops at a
        // child window, whose inner controls do not belong to this form's section; file dialogs
        // are the exception.
        if (!(w && w->isWindow() && !qobject_cast<QFileDialog*>(w)))
            TranslateChildren(texts, section, child);
    }
}

}  // namespace

void ApplyFormFont(QWidget* form)
{
    if (!form || !form->isWindow())
        return;
    QFont font = form->font();
    SetSystemFont(font);
    // The form gets the complete font, the named controls afterwards only its family, so a control
    // with a size of its own, such as the 12-point title box of TProtokollForm, keeps that size.
    form->setFont(font);
    SetFormFontName(form, font.family());
}

void SetFormFontName(QObject* component, const QString& faceName)
{
    // A component that is no window keeps its own font and only passes the face name on. It must
    // not be null, since VisitNamed reads its children.
    if (auto* w = qobject_cast<QWidget*>(component); w && w->isWindow())
        SetFace(w, faceName);
    VisitNamed(component, faceName);
}

void ApplyFormTexts(QWidget* form)
{
    if (!form || form->objectName().isEmpty())
        return;
    const FormTextSource texts;
    if (!texts.Valid())
        return;
    const QString section = form->objectName();
    // A form without a title stays without one, and the visible main window keeps the title it
    // has.
    if (!form->windowTitle().isEmpty() && form != FindMainWindow())
        form->setWindowTitle(texts.Read(section, QStringLiteral("$CAPTION"), form->windowTitle()));
    TranslateChildren(texts, section, form);
}

QWidget* FindMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    }
    return nullptr;
}

namespace {

// Either the primary screen's work area or the desktop spanning all screens; the fixed size stands
// in when there is no screen at all.
QRect ScreenArea(bool available)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 1024, 768);
    return available ? screen->availableGeometry() : screen->virtualGeometry();
}

}  // namespace

int GetCenteredLeft(int width)
{
    if (QWidget* main = FindMainWindow()) {
        const QRect desk = ScreenArea(false);
        const QRect r = main->frameGeometry();
        // With a desktop from 0 to 1920, a main window at 1700 that is 200 wide and a width of
        // 400, this gives 1600, which the next line lowers to 1520 so that the right edge stays
        // inside.
        int left = r.left() + r.width() / 2 - width / 2;
        left = qMin(left, desk.left() + desk.width() - width);
        return qMax(left, desk.left());
    }
    const QRect area = ScreenArea(true);
    return area.left() + (area.width() - width) / 2;
}

int GetCenteredTop(int height)
{
    if (QWidget* main = FindMainWindow()) {
        const QRect desk = ScreenArea(false);
        const QRect r = main->frameGeometry();
        int top = r.top() + r.height() / 2 - height / 2;
        top = qMin(top, desk.top() + desk.height() - height);
        // The upper limit is applied last and so wins: a window 900 high on a desktop of 768 would
        // start at -132 and is put at 0, which keeps its title bar in reach.
        return qMax(top, desk.top());
    }
    const QRect area = ScreenArea(true);
    return area.top() + (area.height() - height) / 2;
}

void SetElevationRequiredState(QAbstractButton* button, bool required)
{
    if (!button)
        return;
    // An empty icon takes the shield away; whatever icon the button had before is replaced in both
    // cases.
    button->setIcon(required ? button->style()->standardIcon(QStyle::SP_VistaShield) : QIcon());
}

}  // namespace wzk
