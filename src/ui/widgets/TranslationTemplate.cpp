/*
 * Collects the texts of the program's forms into an ini file with one section per form, named
 * after the form's object name. WriteTranslationTemplate first has the forms made, then walks each
 * one: WriteComponentTemplate goes down the object tree, WriteOne picks the texts a component of
 * that class carries, and WriteTemplateEntry filters and escapes them. SetTemplateFormMaker has to
 * be called before, or just the forms that already exist are covered. Texts are read from the live
 * widgets, so they come out in the language shown at that moment.
 */
#include "ui/widgets/TranslationTemplate.h"

#include "base/IniFile.h"
#include "base/Product.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "ui/widgets/FormSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QSet>

#include <memory>
#include <vector>

namespace wzk {

namespace {

// Both stay null until SetTemplateFormMaker is called, and the second may stay null after it;
// WriteTranslationTemplate tests each before the call.
void (*g_makeEveryForm)() = nullptr;
std::span<const TTemplateForm> (*g_passingForms)() = nullptr;

QString ItemKey(const QString& name, int i) { return name + u'.' + QString::number(i); }

// Qt's "Text file (*.txt)" filters back in the language file's form.
QString DialogFilterText(const QStringList& filters)
{
    // Each filter gives two parts, the full text and its patterns: "Text (*.txt *.csv)" becomes
    // "Text (*.txt *.csv)|*.txt;*.csv". The last bracket is taken, since the description may hold
    // brackets too. A filter without a bracket serves as its own pattern.
    QStringList parts;
    for (const QString& f : filters) {
        const qsizetype open = f.lastIndexOf(u'(');
        const QString patterns = open >= 0 ? f.mid(open + 1).chopped(1) : f;
        parts << f << QString(patterns).replace(u' ', u';');
    }
    return parts.join(u'|');
}

void CollectTreeItems(QTreeWidgetItem* parent, QList<QTreeWidgetItem*>& nodes)
{
    // Depth first, each entry before its children: A with child A1, followed by B, gives A, A1, B.
    // This order decides the numbers in the keys, so A1 is written as name.1 and B as name.2.
    for (int i = 0; i < parent->childCount(); ++i) {
        nodes << parent->child(i);
        CollectTreeItems(parent->child(i), nodes);
    }
}

void WriteOne(IniFile& ini, const QString& section, const QString& name, QObject* c)
{
    // A QAction is no QWidget, so it is handled before the cast below, which would drop it.
    if (auto* action = qobject_cast<QAction*>(c)) {
        if (action->isSeparator())
            return;
        WriteTemplateEntry(ini, section, name, action->text());
        // Without a tool tip of its own an action returns one Qt derives from its text, "Copy" for
        // "&Copy"; such a copy needs no entry.
        if (action->toolTip() != QString(action->text()).remove(u'&'))
            WriteTemplateEntry(ini, section, name + QStringLiteral(".Hint"), action->toolTip());
        return;
    }
    auto* w = qobject_cast<QWidget*>(c);
    if (!w)
        return;
    if (auto* menu = qobject_cast<QMenu*>(w)) {
        WriteTemplateEntry(ini, section, name, menu->title());
    } else if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
        WriteTemplateEntry(ini, section, name, dialog->windowTitle());
        WriteTemplateEntry(ini, section, name + QStringLiteral(".Filter"), DialogFilterText(dialog->nameFilters()));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        WriteTemplateEntry(ini, section, name, label->text());
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        auto* tool = qobject_cast<QToolButton*>(w);
        // A tool button with a default action shows that action's text, so it writes none under
        // its own name.
        if (!(tool && tool->defaultAction()))
            WriteTemplateEntry(ini, section, name, button->text());
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        WriteTemplateEntry(ini, section, name, box->title());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i)
            WriteTemplateEntry(ini, section, ItemKey(name, i), combo->itemText(i));
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        for (int i = 0; i < list->count(); ++i)
            WriteTemplateEntry(ini, section, ItemKey(name, i), list->item(i)->text());
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        QList<QTreeWidgetItem*> nodes;
        CollectTreeItems(tree->invisibleRootItem(), nodes);
        // At most 99 entries are written, name.0 to name.98, each with the text of its first
        // column.
        for (int i = 0; i < nodes.size() && i < 99; ++i)
            WriteTemplateEntry(ini, section, ItemKey(name, i), nodes[i]->text(0));
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
        for (int i = 0; i < table->columnCount(); ++i) {
            // A column without a header item returns null here; its number is left out and the
            // later columns keep theirs.
            if (QTableWidgetItem* header = table->horizontalHeaderItem(i))
                WriteTemplateEntry(ini, section, ItemKey(name, i), header->text());
        }
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        WriteTemplateEntry(ini, section, name, memo->toPlainText());
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            // Tabs are keyed by the object name of their page, not by number, so moving a tab
            // doesn't change its key. A page without a name gets no entry.
            const QString page = tabs->widget(i)->objectName();
            if (!page.isEmpty())
                WriteTemplateEntry(ini, section, page, tabs->tabText(i));
        }
    }
    // Applies to widgets of every class, also those with no branch above, so a plain panel can
    // still have a hint.
    if (!w->toolTip().isEmpty())
        WriteTemplateEntry(ini, section, name + QStringLiteral(".Hint"), w->toolTip());
}

}  // namespace

void SetTemplateFormMaker(void (*makeEveryForm)(), std::span<const TTemplateForm> (*passingForms)())
{
    g_makeEveryForm = makeEveryForm;
    g_passingForms = passingForms;
}

void WriteTemplateEntry(IniFile& ini, const QString& section, const QString& key, const QString& value)
{
    if (!ContainsLetter(value) || key.startsWith(u'_'))
        return;
    ini.WriteString(section, key, EscapeLanguageText(value));
}

void WriteComponentTemplate(IniFile& ini, const QString& section, QObject* owner)
{
    // The inside of the platform's dialogs is no text of ours.
    if (qobject_cast<QFileDialog*>(owner))
        return;
    for (QObject* child : owner->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Menus and file dialogs are windows too, but they belong to the form that owns them and
        // are written into its section.
        if (w && w->isWindow() && !qobject_cast<QMenu*>(w) && !qobject_cast<QFileDialog*>(w))
            continue;  // a form of its own
        const QString name = child->objectName();
        // Unnamed children and Qt's internal ones get no entry, yet the walk goes on below them:
        // the pages of a tab widget, for instance, hang under an internal "qt_" widget.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            WriteOne(ini, section, name, child);
        WriteComponentTemplate(ini, section, child);
    }
}

bool WriteTranslationTemplate(const QString& path)
{
    IniFile ini(path, IniEncoding::Utf8);
    ini.SetEncoding(IniEncoding::Utf8);
    const QLocale user = QLocale::system();
    // Gives the language in its own words and in English, such as "Deutsch [German]".
    ini.WriteString(QStringLiteral("General"), QStringLiteral("LangName"),
                    user.nativeLanguageName() + QStringLiteral(" [") + QLocale::languageToString(user.language()) + u']');
    ini.WriteString(QStringLiteral("General"), QStringLiteral("LangID"), QString::number(UserDefaultLangId()));
    ini.WriteString(QStringLiteral("General"), ProductName(), ProgramVersionText());

    // Has to run before ProgramForms() is asked, so that the forms made here are walked as well.
    if (g_makeEveryForm)
        g_makeEveryForm();
    // The dialogs built each time they are shown exist only now.
    std::vector<std::unique_ptr<QWidget>> passing;
    // Only dialogs whose section no existing form holds are made, so that none is written twice.
    // The vector owns them until the function returns, which keeps them alive during the walk
    // below.
    if (g_passingForms) {
        QSet<QString> shown;
        for (QWidget* form : ProgramForms())
            shown.insert(form->objectName());
        for (const TTemplateForm& f : g_passingForms())
            if (!shown.contains(QString::fromUtf16(f.Section)))
                passing.emplace_back(f.Make());
    }
    for (QWidget* form : ProgramForms()) {
        const QString section = form->objectName();
        const QString caption = form->windowTitle();
        // Written directly, not through WriteTemplateEntry: here the caption itself is tested for
        // the leading "_", not the key, and a caption without letters is kept.
        if (!caption.isEmpty() && !caption.startsWith(u'_'))
            ini.WriteString(section, QStringLiteral("$CAPTION"), EscapeLanguageText(caption));
        WriteComponentTemplate(ini, section, form);
    }

    const QString constantsPath = GetAppFilePath(QStringLiteral("Constants.ini"));
    // Without the file the template simply has no new message texts; that is no failure. The
    // values are copied as read, without EscapeLanguageText, unlike the texts taken from widgets.
    if (QFileInfo::exists(constantsPath)) {
        const IniFile constants(constantsPath, IniEncoding::Utf8);
        for (const auto& [key, value] : constants.ReadSectionPairs(QStringLiteral("$CONSTANTS")))
            ini.WriteString(QStringLiteral("$CONSTANTS"), key, value);
    }
    return ini.UpdateFile();
}

bool WriteTemplateForUserLanguage()
{
    const QString english = UserLanguageEnglishName();
    // The English name is also the default, so a missing setting counts as a match and the
    // template is written. False can mean another configured language as well as a failed write.
    const QString configured = ReadIniString(QStringLiteral("Allgemein"), QStringLiteral("LangName"), english);
    if (configured.compare(english, Qt::CaseInsensitive) != 0)
        return false;
    return WriteTranslationTemplate(GetLanguageFilePath(english));
}

}  // namespace wzk
