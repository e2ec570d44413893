// Every window in both languages: built offscreen in English and in German
// (also the dialogs made anew each time they are shown), no text a user
// reads belongs only to the other language's file or is an untranslated
// key, and no label or tool bar button is cut off.

#include "Screenshots.h"
#include "TestEnv.h"

#include "base/IniFile.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/PersonList.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/main/EveryForm.h"
#include "ui/main/LanguageSwitch.h"
#include "ui/main/MainForm.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/TranslationTemplate.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace wzk;
using namespace wzk::test;

namespace {

// Every value of a shipped language file, as the program shows it.
QSet<QString> LanguageValues(const QString& language)
{
    const IniFile ini(GetLanguageFilePath(language), IniEncoding::Utf8OrAnsi);
    QSet<QString> values;
    for (const QString& section : ini.ReadSections()) {
        // The language menu names every language in its own words.
        if (section == u"General")
            continue;
        for (const QString& key : ini.ReadSection(section))
            values.insert(UnescapeLanguageText(ini.ReadString(section, key)).trimmed());
    }
    return values;
}

// Texts that read the same as a word of the other language but are no
// translation: names, units and the like.
bool WorthComparing(const QString& text)
{
    int letters = 0;
    for (const QChar c : text)
        letters += c.isLetter() ? 1 : 0;
    return letters >= 3;
}

struct Shown {
    QString where, text;
};

void CollectTexts(QWidget* window, QList<Shown>& out)
{
    const QString name = window->objectName();
    auto add = [&](const QObject* o, const QString& text) {
        if (!text.trimmed().isEmpty())
            out.append({name + u'/' + o->objectName(), text.trimmed()});
    };
    add(window, window->windowTitle());
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->textFormat() != Qt::RichText)
            add(l, l->text());
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        add(b, b->text());
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        add(g, g->title());
    for (QTabWidget* t : window->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            add(t, t->tabText(i));
    for (QAction* a : window->findChildren<QAction*>())
        if (!a->isSeparator())
            add(a, a->text());
    for (QMenu* m : window->findChildren<QMenu*>())
        add(m, m->title());
    for (QTreeWidget* t : window->findChildren<QTreeWidget*>())
        if (!t->isHeaderHidden())
            for (int c = 0; c < t->columnCount(); ++c)
                add(t, t->headerItem()->text(c));
}

// A label whose one line of text needs more room than it has.
void CollectClippedLabels(QWidget* window, QStringList& out)
{
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(window) || l->wordWrap() || l->text().isEmpty() || l->text().contains(u'\n'))
            continue;
        if (l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
            continue;
        const int need = l->fontMetrics().horizontalAdvance(QString(l->text()).remove(u'&'));
        const QMargins m = l->contentsMargins();
        const int room = l->width() - m.left() - m.right() - 2 * l->margin() - 2 * l->indent() * (l->indent() > 0);
        if (need > room + 1)
            out << QStringLiteral("%1/%2: \"%3\" needs %4 px, has %5")
                       .arg(window->objectName(), l->objectName(), l->text())
                       .arg(need)
                       .arg(room);
    }
}

// A text that is the name of its own control: a key the language file does
// not translate for this window ("TBPrintOptionen" on a tool bar).
void CollectRawKeys(QWidget* window, const QSet<QString>& texts, QStringList& out)
{
    const QString form = window->objectName();
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const QString name = b->objectName();
        // "OK" or "Abbruch" may be a control's name and a word of the language.
        if (name.isEmpty() || texts.contains(name) || texts.contains(b->text()))
            continue;
        if (QString(b->text()).remove(u'&') == name || b->toolTip() == name || b->toolTip() == name + QStringLiteral(".Hint"))
            out << form + u'/' + name + QStringLiteral(": \"") + b->text() + QStringLiteral("\" / \"") + b->toolTip() + u'"';
    }
}

// A tool bar button that is cut, or pushed behind the bar's end where it
// cannot be read.
void CollectClippedToolButtons(QWidget* window, QStringList& out)
{
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        if (!bar->isVisibleTo(window))
            continue;
        for (QAction* a : bar->actions()) {
            QWidget* w = bar->widgetForAction(a);
            auto* b = qobject_cast<QToolButton*>(w);
            if (!b || !a->isVisible() || b->text().isEmpty())
                continue;
            if (!b->isVisibleTo(window)) {
                out << QStringLiteral("%1/%2: \"%3\" is behind the end of the tool bar (needs %4 px, has %5)")
                           .arg(window->objectName(), b->objectName(), b->text())
                           .arg(bar->sizeHint().width())
                           .arg(bar->width());
                continue;
            }
            if (b->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;  // a picture, its caption the hint
            const int need = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&'));
            if (need > b->width())
                out << QStringLiteral("%1/%2: \"%3\" needs %4 px, has %5")
                           .arg(window->objectName(), b->objectName(), b->text())
                           .arg(need)
                           .arg(b->width());
        }
    }
}

class EveryWindowLanguage : public ::testing::Test {
protected:
    void SetUp() override
    {
        AllData = new TAllData();
        Options().ShowWelcomePage = false;
        WriteIniString(QStringLiteral("Allgemein"), QStringLiteral("LangName"), QStringLiteral("English"));
    }
    void TearDown() override
    {
        ApplyLanguage(QStringLiteral("English"));
        m_form.reset();
        ClearAllData();
        delete AllData;
        AllData = nullptr;
        FreeLanguageLists();
        SetUiLangName(QString());
        WriteIniString(QStringLiteral("Allgemein"), QStringLiteral("LangName"), QString());
    }

    // The other language's texts that a window shows in this language.
    QStringList ForeignTexts(const QString& language, const QString& other)
    {
        const QSet<QString> own = LanguageValues(language);
        const QSet<QString> foreign = LanguageValues(other);
        QList<QWidget*> windows = ProgramForms();
        std::vector<std::unique_ptr<QWidget>> passing;
        for (const TTemplateForm& f : PassingForms()) {
            passing.emplace_back(f.Make());
            windows.append(passing.back().get());
        }
        QList<Shown> shown;
        for (QWidget* w : std::as_const(windows))
            CollectTexts(w, shown);
        QStringList found;
        for (QWidget* w : std::as_const(windows))
            CollectRawKeys(w, own, found);
        for (const Shown& s : std::as_const(shown))
            if (WorthComparing(s.text) && foreign.contains(s.text) && !own.contains(s.text))
                found << s.where + QStringLiteral(": \"") + s.text + u'"';
        found.removeDuplicates();
        return found;
    }

    QStringList ClippedLabels()
    {
        QStringList found;
        for (QWidget* w : ProgramForms()) {
            if (w == m_form.get())
                continue;
            w->show();
            QApplication::processEvents();
            CollectClippedLabels(w, found);
            CollectClippedToolButtons(w, found);
            for (const QString& cut : ClippedEntries(w))
                found << w->objectName() + u'/' + cut;
            w->hide();
        }
        for (const TTemplateForm& f : PassingForms()) {
            std::unique_ptr<QWidget> w(f.Make());
            // The previews fill the main window: as wide as it opens.
            if (w->objectName().endsWith(QLatin1String("PreviewForm")))
                w->resize(m_form->width(), w->height());
            w->show();
            QApplication::processEvents();
            CollectClippedLabels(w.get(), found);
            CollectClippedToolButtons(w.get(), found);
            for (const QString& cut : ClippedEntries(w.get()))
                found << w->objectName() + u'/' + cut;
        }
        return found;
    }

    std::unique_ptr<TMainForm> m_form;
};

TEST_F(EveryWindowLanguage, EveryWindowShowsOnlyTheTextsOfItsLanguage)
{
    m_form = std::make_unique<TMainForm>();
    m_form->show();
    m_form->FormShow();
    MakeEveryForm();
    // Texts a dialog makes from its state when it is shown, too.
    TafelDruckForm().FormShow();
    // Started in English, then switched at run time to German and back: the
    // windows made before a switch follow it, the ones made after it too.
    for (const auto& [language, other] : {std::pair{u"English", u"German"}, {u"German", u"English"}, {u"English", u"German"}}) {
        const QString lang = QString::fromUtf16(language), oth = QString::fromUtf16(other);
        SCOPED_TRACE(lang.toStdString());
        if (UiLangName() != lang)
            ApplyLanguage(lang);
        const QStringList foreign = ForeignTexts(lang, oth);
        EXPECT_TRUE(foreign.isEmpty()) << foreign.join(u'\n').toStdString();
    }
}

TEST_F(EveryWindowLanguage, NoLabelIsCutOff)
{
    m_form = std::make_unique<TMainForm>();
    m_form->show();
    m_form->FormShow();
    MakeEveryForm();
    for (const char16_t* language : {u"English", u"German"}) {
        const QString lang = QString::fromUtf16(language);
        SCOPED_TRACE(lang.toStdString());
        if (UiLangName() != lang)
            ApplyLanguage(lang);
        const QStringList clipped = ClippedLabels();
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
    }
}

// Every window takes the desktop's font for itself and its controls, not
// the font the application happens to have: with another application font
// set after the windows were made, each still shows the desktop's.
TEST_F(EveryWindowLanguage, EveryWindowTakesTheDesktopsFont)
{
    m_form = std::make_unique<TMainForm>();
    m_form->show();
    m_form->FormShow();
    MakeEveryForm();
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QFont saved = QApplication::font();
    QFont other = saved;
    other.setPointSizeF(desktop.pointSizeF() + 7);
    QApplication::setFont(other);
    // Also what a dialog would only inherit from the main window.
    const QFont mainFont = m_form->font();
    m_form->setFont(other);
    QStringList plain;
    auto check = [&](QWidget* w) {
        if (w->font().pointSizeF() != desktop.pointSizeF() || w->font().family() != desktop.family())
            plain << w->objectName();
    };
    for (QWidget* w : ProgramForms())
        if (w != m_form.get())
            check(w);
    for (const TTemplateForm& f : PassingForms()) {
        std::unique_ptr<QWidget> w(f.Make());
        check(w.get());
    }
    QApplication::setFont(saved);
    m_form->setFont(mainFont);
    plain.removeDuplicates();
    EXPECT_EQ(plain, QStringList());
}

}  // namespace
