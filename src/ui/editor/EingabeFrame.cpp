// The person editor's frame: the relatives panel beside the pages, the
// place and size the window opens with and remembers, the page and record
// it opens at, the options menu and the input-mode change.

#include "ui/editor/EingabeForm.h"

#include "core/MediaLocations.h"
#include "core/PersonFactModel.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "ui/editor/FactSourceSheets.h"
#include "ui/editor/InputmodeForm.h"
#include "ui/editor/RelativeLists.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/TabsInSight.h"
#include "ui/widgets/WhisperSplitter.h"
#include "ui/widgets/ExtendedListBox.h"
#include "settings/Drawing.h"
#include "base/Numbers.h"
#include "settings/TextLines.h"
#include "settings/Optionen.h"
#include "ui/widgets/WindowHelpers.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace wzk {

std::function<int(int current, bool forced)> TEingabeForm::AskInputMode = [](int current, bool forced) {
    QWidget* parent = EingabeForm().isVisible() ? static_cast<QWidget*>(&EingabeForm()) : FindMainWindow();
    return AskInputModeDialog(current, forced, parent);
};
std::function<bool(TPerson* person)> TEingabeForm::CheckPersonWhileTyping;
std::function<void(TPerson* person)> TEingabeForm::ShowInNavigator;
std::function<int()> TEingabeForm::NavigatorPictureMedium;

namespace {

enum OptionItem {
    oiRelativesShortName,
    oiVornamenZuerst,
    oiRufnameMustPartOfGivenNames,
    oiTablesShortenPlaces,
    oiCorrectDatesWhileEntering,
    oiPlausiCheckWhileInput,
    oiAutoCompleteWhileEntering,
    oiQuestionCopyToMediaDir,
    oiQuestionNewPersonChange,
    oiShowInternetIcon,
    oiCount
};

const struct {
    const char* name;
    const char* caption;
} kOptionItems[oiCount] = {
    {"RelativesShortName", "Namen in Kurzform bei Verwandten"},
    {"VornamenZuerst", "Vornamen zuerst anzeigen"},
    {"RufnameMustPartOfGivenNames", "Rufname muss einer der Vornamen sein"},
    {"TablesShortenPlaces", "Orte in Kurzform in Tabellen"},
    {"CorrectDatesWhileEntering", "Datumskorrektur während der Eingabe"},
    {"PlausiCheckWhileInput", "Plausibilitätsprüfung während der Eingabe"},
    {"AutoCompleteWhileEntering", "Vervollständigung während der Eingabe"},
    {"QuestionCopyToMediaDir", "Nachfrage, ob Dateien in Media-Ordner kopiert werden sollen"},
    {"QuestionNewPersonChange", "Nachfrage, ob neu angelegter Verwandter direkt aufgerufen werden soll"},
    {"ShowInternetIcon", "Internetsuche zeigen"},
};

// Hands the events of a widget to the frame's handler; true uses one up.
class TFrameEventFilter : public QObject {
public:
    TFrameEventFilter(QObject* parent, std::function<bool(QWidget*, QEvent*)> handle)
        : QObject(parent), m_handle(std::move(handle))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return m_handle(static_cast<QWidget*>(watched), event) || QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QWidget*, QEvent*)> m_handle;
};

// The mouse entering (true) or leaving (false) a widget; nothing is used up.
void FrameOnHover(QWidget* widget, std::function<void(QWidget*, bool)> hover)
{
    widget->installEventFilter(new TFrameEventFilter(widget, [hover](QWidget* w, QEvent* e) {
        if (e->type() == QEvent::Enter || e->type() == QEvent::Leave)
            hover(w, e->type() == QEvent::Enter);
        return false;
    }));
}

// A release of the left mouse button, or a double-click, over a widget.
void FrameOnClick(QWidget* widget, QEvent::Type type, std::function<void()> action)
{
    widget->installEventFilter(new TFrameEventFilter(widget, [type, action](QWidget*, QEvent* e) {
        if (e->type() != type ||
            (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton))
            return false;
        action();
        return true;
    }));
}

int Ask(const QString& key, const QString& text, int flags)
{
    UiMessage msg{key, text, QString(), flags, QString()};
    return Ui().ShowMessage(msg);
}

}  // namespace

QWidget* TEingabeForm::BuildFrame(QWidget* pages)
{
    m_basicSplitter = new TWhisperSplitter(Qt::Horizontal);
    m_basicSplitter->setObjectName(QStringLiteral("BasicSplitter"));
    m_basicSplitter->addWidget(pages);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("BasicPersonsPanel"));
    panel->setMinimumWidth(100);
    auto* pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    m_relativesTree = new QTreeWidget;
    m_relativesTree->setObjectName(QStringLiteral("BasicPersonsTree"));
    m_relativesTree->setHeaderLabels({TranslateKey(QStringLiteral("Verwandte"))});
    m_relativesTree->setRootIsDecorated(false);
    m_relativesTree->setItemsExpandable(false);  // always fully expanded
    m_relativesTree->setFocusPolicy(Qt::NoFocus);
    pl->addWidget(m_relativesTree, 1);
    // One under the other: the panel may be narrow.
    auto* buttons = new QVBoxLayout;
    for (const auto& [name, caption] : {std::pair{"BasicPersonsButton", "Verwandte(n) hinzufügen"},
                                        std::pair{"BasicPersonsDelButton", "Verwandte(n) entfernen"}}) {
        auto* b = new QToolButton;
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(caption));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The panel never gets narrower than the captions (in any language).
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        buttons->addWidget(b);
        (m_addRelativeButton ? m_delRelativeButton : m_addRelativeButton) = b;
    }
    BuildRelativeMenus();
    buttons->addStretch();
    pl->addLayout(buttons);
    m_basicSplitter->addWidget(panel);
    m_basicSplitter->setStretchFactor(0, 1);
    m_basicSplitter->setStretchFactor(1, 0);
    connect(m_basicSplitter, &QSplitter::splitterMoved, this, [this, panel] {
        if (SizeInitialised)
            Options().InputFormSplitterPos = ScaledTo96(panel->width(), GetScreenDpi());
    });

    BuildOptionsMenu();
    // A click on the input mode in the status line opens the mode dialog;
    // while the mouse is over it, it says so.
    m_statusMode->setCursor(Qt::PointingHandCursor);
    FrameOnClick(m_statusMode, QEvent::MouseButtonRelease, [this] { InputModeClick(); });
    FrameOnHover(m_statusMode, [this](QWidget*, bool over) { ShowInputModeText(over); });
    // A double-click on a splitter: the detail tabs back at their least
    // height, the partners and the partnership's facts half and half.
    auto onDoubleClick = [this, pages](const char* name, std::function<void(QSplitter*)> action) {
        if (auto* split = pages->findChild<QSplitter*>(QString::fromLatin1(name)); split && split->count() > 1)
            FrameOnClick(split->handle(1), QEvent::MouseButtonDblClick, [split, action] { action(split); });
    };
    onDoubleClick("FactSplitter", [this](QSplitter*) { CollapseDetails(); });
    onDoubleClick("SpousesSplitter", [this](QSplitter* split) {
        const QList<int> sizes = split->sizes();
        const int least = std::max(ScaledFrom96(132, GetScreenDpi()), m_spouseTabs->minimumSizeHint().height());
        split->setSizes({std::max(0, sizes.value(0) + sizes.value(1) - least), least});
    });
    onDoubleClick("LittleSpousesSplitter", [](QSplitter* split) {
        const QList<int> sizes = split->sizes();
        const int half = (sizes.value(0) + sizes.value(1)) / 2;
        split->setSizes({half, sizes.value(0) + sizes.value(1) - half});
    });
    // A citation's sub-page turned to: its first field takes the typing.
    for (auto [sheets, tabs] : {std::pair{&m_details, m_factTabs}, std::pair{&m_spouseDetails, m_spouseTabs}})
        if (QTabWidget* sub = sheets->sourceSheets ? sheets->sourceSheets->SourcePages : nullptr)
            connect(sub, &QTabWidget::currentChanged, this, [this, tabs = tabs] {
                if (m_state.CurrentPerson && isVisible() && !m_filling)
                    FocusFirstEditControl(tabs);
            });
    // A selected task or life-course row stays readable without the focus.
    for (const char* name : {"IndiTaskDataTree", "CVDataTree"})
        if (auto* tree = pages->findChild<QTreeWidget*>(QString::fromLatin1(name))) {
            QPalette palette = tree->palette();
            for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
                palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
            tree->setPalette(palette);
        }
    // The boxes of persons read like links while the mouse is over them.
    for (const char* name : {"Vater", "Mutter", "MoreVater", "MoreMutter", "FactAssoPersonEdit"})
        if (auto* box = pages->findChild<QLineEdit*>(QString::fromLatin1(name)))
            FrameOnHover(box, [](QWidget* w, bool over) {
                QFont f = w->font();
                f.setUnderline(over);
                w->setFont(f);
            });
    return m_basicSplitter;
}

void TEingabeForm::ShowInputModeText(bool overLabel)
{
    QAction* item = m_optionsMenu ? m_optionsMenu->findChild<QAction*>(QStringLiteral("inputmode")) : nullptr;
    const QString hint = item ? item->text().remove(u'&') : QString();
    const QString mode = TranslateKey(InputModeKey(m_state.InputMode));
    // Wide enough for both texts: the label does not move under the mouse.
    const QFontMetrics metrics = m_statusMode->fontMetrics();
    m_statusMode->setMinimumWidth(std::max(metrics.horizontalAdvance(hint), metrics.horizontalAdvance(mode)) +
                                  2 * m_statusMode->margin() + 4);
    m_statusMode->setText(overLabel && !hint.isEmpty() ? hint : mode);
}

void TEingabeForm::ApplySystemColours()
{
    // High contrast: no striping, the system's own selection colour.
    const bool contrast = IsHighContrast();
    const QColor window = palette().color(QPalette::Base);
    const struct {
        const char* name;
        QColor stripe;
    } lists[] = {{"TaufpatenList", ColorFromValue(0xFFFFE0)},
                 {"TrauzeugenList", ColorFromValue(0xFFFFE0)},
                 {"IndiSiblingList", ColorFromValue(0xF0F0F0)},
                 {"IndiSpouseList", window},
                 {"KinderChildList", window}};
    for (const auto& l : lists)
        if (auto* list = findChild<TExtendedListBox*>(QString::fromLatin1(l.name)))
            list->SetAlternatingColor(contrast ? list->palette().color(QPalette::Base) : l.stripe);
    if (auto* children = findChild<TExtendedListBox*>(QStringLiteral("KinderChildList")))
        children->SetHighlightColor(palette().color(contrast ? QPalette::Highlight : QPalette::Button));
}

void TEingabeForm::UpdateColorCoding()
{
    TPerson* p = m_state.CurrentPerson;
    const bool marked = p && !p->IsBlank() && p->Color >= 0;
    m_colorCoding->setVisible(marked);
    if (!marked)
        return;
    // The mark fills the strip, with a black border.
    QPixmap strip(m_colorCoding->width(), std::max(m_colorCoding->height(), 48));
    strip.fill(ColorFromValue(p->Color));
    QPainter painter(&strip);
    painter.setPen(Qt::black);
    painter.drawRect(strip.rect().adjusted(0, 0, -1, -1));
    painter.end();
    m_colorCoding->setPixmap(strip);
}

void TEingabeForm::InstallStoreHooks()
{
    m_state.Stores.AskMissingSex = [this] { return AskMissingSex(); };
    m_state.Stores.Plausibility = [this] {
        return !(CheckPersonWhileTyping && m_state.CurrentPerson && CheckPersonWhileTyping(m_state.CurrentPerson));
    };
}

bool TEingabeForm::AskMissingSex()
{
    if (Ask(QStringLiteral("MissingGender"), TranslateKey(QStringLiteral("MissingGender")),
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    TPerson* p = m_state.CurrentPerson;
    TMyData* sex = p->Data->FindChild(u"SEX");
    if (!sex)
        sex = p->Data->AddChildByPath(u"SEX", QString());
    m_filling = true;
    m_pages->setCurrentIndex(epFacts);
    m_state.SelectedFact = sex;
    m_filling = false;
    FillFactTree();
    ShowFactDetails(sex);
    m_factTabs->setCurrentWidget(m_sexTab);
    m_male->setFocus();
    return true;
}

void TEingabeForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ForgetDatesTold();
    m_state.Navigating = false;
    SetOwnerDrawTabs(this);
    ApplySystemColours();
    // 960: the option's default, a width the user never chose.
    const bool defaultSize = !SizeInitialised && Options().InputFormWidth == 960;
    PlaceWindow();
    // At the default size the page captions are read whole; a width the
    // user chose is kept (the captions are cut fairly then).
    if (defaultSize)
        ShowAllTabs(this, m_pages);
    // The fact tabs open at their minimum height unless opened up by "more".
    if (!DetailsOpenedUp())
        CollapseDetails();
    // Every showing starts on the first tab of each detail page; the record
    // opened at may choose another.
    for (const char* name : {"FactsPageControl", "SpousePageControl", "FactSourcePageControl",
                             "SpouseSourcePageControl", "GodParentsPageControl"})
        if (auto* tabs = findChild<QTabWidget*>(QString::fromLatin1(name)))
            ShowFirstVisibleTab(tabs);
    OpenAtPageOnShow();
    // The first field to type into: of the fact's tabs on the facts page.
    FocusFirstEditControl(m_pages->currentIndex() == epFacts ? static_cast<QWidget*>(m_factTabs)
                                                             : m_pages->currentWidget());
    UpdateOptionsMenu();
    UpdateLifeCourseFilterChecks();
    ShowInputModeText(m_statusMode->underMouse());
}

void TEingabeForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (SizeInitialised && isVisible()) {
        const int dpi = GetScreenDpi();
        Options().InputFormWidth = ScaledTo96(width(), dpi);
        Options().InputFormHeight = ScaledTo96(height(), dpi);
    }
}

void TEingabeForm::PlaceWindow()
{
    const TOptions& o = Options();
    const int dpi = GetScreenDpi();
    const QWidget* main = FindMainWindow();
    QScreen* screen = main ? main->screen() : this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    if (!SizeInitialised) {
        // Sizes are kept at 96 dpi and never exceed the monitor.
        // A size never stored keeps the window's own.
        const QRect monitor = screen->geometry();
        const int w = o.InputFormWidth > 0 ? std::min(monitor.width(), ScaledFrom96(o.InputFormWidth, dpi)) : width();
        const int h =
            o.InputFormHeight > 0 ? std::min(monitor.height(), ScaledFrom96(o.InputFormHeight, dpi)) : height();
        resize(std::max(w, minimumWidth()), std::max(h, minimumHeight()));
        const int panel = ScaledFrom96(o.InputFormSplitterPos, dpi);
        m_basicSplitter->setSizes({std::max(0, width() - panel), panel});
        SizeInitialised = true;
    }
    const QRect desk = screen->virtualGeometry();
    QScreen* mainScreen = main ? QGuiApplication::screenAt(main->geometry().center()) : nullptr;
    const QRect work = mainScreen ? mainScreen->availableGeometry() : QRect();
    const int left = o.InputFormLeft == -1 || !main
                         ? GetCenteredLeft(width())
                         : EditorWindowStart(o.InputFormLeft, main->x(), width(), desk.x(), desk.width(),
                                             mainScreen != nullptr, work.x(), work.width());
    const int top = o.InputFormTop == -1 || !main
                        ? GetCenteredTop(height())
                        : EditorWindowStart(o.InputFormTop, main->y(), height(), desk.y(), desk.height(),
                                            mainScreen != nullptr, work.y(), work.height());
    move(left, top);
    m_shownAt = pos();
}

void TEingabeForm::RememberPlacement()
{
    // The offset to the main window is remembered only when the user moved
    // the window.
    TOptions& o = Options();
    if (SizeInitialised && pos() != m_shownAt) {
        const QWidget* main = FindMainWindow();
        o.InputFormLeft = x() - (main ? main->x() : 0);
        o.InputFormTop = y() - (main ? main->y() : 0);
    }
    OpenAtPage = 0;
    OpenAtRecord = nullptr;
}

void TEingabeForm::SelectFact(TMyData* node)
{
    if (node == m_state.SelectedFact || !StoreFact())
        return;
    m_state.SelectedFact = node;
    FillFactTree();
    ShowFactDetails(node);
}

void TEingabeForm::OpenAtPageOnShow()
{
    const int code = OpenAtPage;
    TMyData* record = OpenAtRecord;
    OpenAtPage = 0;
    const int page = OpenAtPageIndex(code, m_state.InputMode);
    TPerson* p = m_state.CurrentPerson;
    if (page < 0 || !p) {
        OpenAtRecord = nullptr;
        return;
    }
    m_pages->setCurrentIndex(page);
    if (page == epParents) {
        // 2 and 22: the further parent pairs, 21: the siblings.
        if (auto* tabs = m_parentsPage->findChild<QTabWidget*>(QStringLiteral("ParentsPageControl"))) {
            const int tab = code == 21 ? 0 : 1;
            if (tabs->isTabVisible(tab))
                tabs->setCurrentIndex(tab);
        }
    } else if (page == epPartners && record) {
        OpenAtPartnershipRecord(record);
    }
    // Only a record of the person shown counts.
    TMyData* line = LevelOneLine(record);
    if (!line || line->GetParent() != p->Data)
        record = line = nullptr;
    if (page == epFacts && record) {
        // The person's own notes and sources belong to its record row.
        const bool ownText = line == record && (record->GetTag() == u"SOUR" || record->GetTag() == u"NOTE");
        // A level-1 line is selected in the fact's note or citation list.
        TMyData* fact = ownText ? p->Data : line;
        PreselectRecord = line == record ? record : nullptr;
        if (fact == m_state.SelectedFact)
            ShowFactDetails(fact);
        else
            SelectFact(fact);
        PreselectRecord = nullptr;
        const QString tab = OpenAtFactTab(record);
        QWidget* sheet = tab == u"SOUR"    ? m_details.sources
                         : tab == u"NOTE"  ? m_notesTab
                         : tab == u"OBJE"  ? m_details.media
                         : tab == u"ADDR"  ? m_details.address
                         : tab == u"PHON"  ? m_details.contact
                         : tab == u"_GODP" ? m_godparentsTab
                                           : nullptr;
        if (sheet && m_factTabs->isTabVisible(m_factTabs->indexOf(sheet)))
            m_factTabs->setCurrentWidget(sheet);
    } else if (page == epMedia && NavigatorCentre && NavigatorPictureMedium && NavigatorCentre() == p) {
        // From the navigator's picture: the medium it shows.
        const int shown = NavigatorPictureMedium();
        if (shown >= 0 && shown < m_media->count())
            m_media->setCurrentRow(shown);
    } else if (page == epMedia && record && record->GetTag() == u"OBJE") {
        int n = 0;
        for (int i = 0; i < p->Data->ChildCount(); ++i) {
            const TMyData* c = p->Data->GetChild(i);
            if (c == record && n < m_media->count())
                m_media->setCurrentRow(n);
            if (c && c->GetTag() == u"OBJE")
                ++n;
        }
    } else if (page == epLifeCourse && record) {
        for (int i = 0; i < m_lifeCourse->topLevelItemCount(); ++i)
            if (m_lifeCourse->topLevelItem(i)->data(0, Qt::UserRole).value<void*>() == record)
                m_lifeCourse->setCurrentItem(m_lifeCourse->topLevelItem(i));
    }
    OpenAtRecord = nullptr;
}

void TEingabeForm::OpenAtPartnershipRecord(TMyData* record)
{
    TPerson* p = m_state.CurrentPerson;
    TMyData* root = record->GetRoot();
    TMyData* line = LevelOneLine(record);
    // The families from the last: the one that is the record or holds it.
    int found = -1;
    for (int i = p->FamilyCount() - 1; i >= 0 && found < 0; --i)
        if (TMyData* family = p->FindFamily(i); family && family == root)
            found = i;
    if (found < 0)
        return;
    m_partnersPage->Partners()->setCurrentRow(found);
    // The family's own notes, citations and media belong to its record's row.
    const QString& tag = record->GetTag();
    const bool own = line == record && (tag == u"NOTE" || tag == u"SOUR" || tag == u"OBJE");
    TMyData* fact = line && !own ? line : root;
    if (m_spouseFactModel->RowOf(fact) < 0 && m_spouseFactModel->RowCount() > 0)
        return;
    if (fact != m_state.SelectedSpouseFact && StoreSpouseFact()) {
        m_state.SelectedSpouseFact = fact;
        SelectSpouseFactRow(fact);
        ShowSpouseFactDetails(fact);
    }
    // The record's kind chooses the tab: notes, citations, media (a
    // citation's medium: the citations with their media).
    const bool underSource = tag == u"OBJE" && record->GetParent() && record->GetParent()->GetTag() == u"SOUR";
    QWidget* sheet = tag == u"NOTE"                 ? m_spouseNotesTab
                     : tag == u"SOUR" || underSource ? m_spouseDetails.sources
                     : tag == u"OBJE"                ? m_spouseDetails.media
                                                     : nullptr;
    if (sheet && m_spouseTabs->isTabVisible(m_spouseTabs->indexOf(sheet)))
        m_spouseTabs->setCurrentWidget(sheet);
    if (underSource && sheet == m_spouseTabs->currentWidget())
        if (QTabWidget* sub = m_spouseDetails.sourceSheets->SourcePages)
            for (int i = 0; i < sub->count(); ++i)
                if (sub->widget(i)->objectName().endsWith(u"SourcesPicsTabSheet") && sub->isTabVisible(i))
                    sub->setCurrentIndex(i);
}

void TEingabeForm::BuildOptionsMenu()
{
    m_optionsMenu = new QMenu(this);
    m_optionsMenu->setObjectName(QStringLiteral("OptionsMenu"));
    for (int i = 0; i < oiCount; ++i) {
        QAction* a = m_optionsMenu->addAction(QString::fromUtf8(kOptionItems[i].caption));
        a->setObjectName(QString::fromLatin1(kOptionItems[i].name));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { OptionClicked(i); });
    }
    m_optionsMenu->addSeparator();
    QAction* mode = m_optionsMenu->addAction(QStringLiteral("Eingabemodus festlegen..."));
    mode->setObjectName(QStringLiteral("inputmode"));
    connect(mode, &QAction::triggered, this, [this] { InputModeClick(); });
}

void TEingabeForm::UpdateOptionsMenu()
{
    const TOptions& o = Options();
    const bool checked[oiCount] = {o.RufnameOnly || o.NoSurname3, o.VornamenZuerstImNavigator, o.RufnameInVornamen,
                                   o.InputShortenPlaces,          o.AutoRepairDates,           o.PlausiBeiEingabe,
                                   o.UseLookupLists,              o.AskCopyToMediaDir,         o.AskNewPersonChange,
                                   InternetButtonShown()};
    const QList<QAction*> actions = m_optionsMenu->actions();
    for (int i = 0; i < oiCount && i < actions.size(); ++i)
        actions[i]->setChecked(checked[i]);
}

void TEingabeForm::OptionClicked(int item)
{
    TOptions& o = Options();
    QAction* action = m_optionsMenu->actions().value(item);
    // The action has switched its mark already: that is the new state.
    const bool on = action && action->isChecked();
    bool showAgain = false;
    switch (item) {
    case oiRelativesShortName:
        o.RufnameOnly = o.NoSurname3 = on;
        showAgain = true;
        break;
    case oiVornamenZuerst:
        o.VornamenZuerstImNavigator = on;
        showAgain = true;
        break;
    case oiRufnameMustPartOfGivenNames:
        o.RufnameInVornamen = on;
        break;
    case oiTablesShortenPlaces:
        o.InputShortenPlaces = on;
        showAgain = true;
        break;
    case oiCorrectDatesWhileEntering:
        o.AutoRepairDates = on;
        break;
    case oiPlausiCheckWhileInput:
        o.PlausiBeiEingabe = on;
        break;
    case oiAutoCompleteWhileEntering:
        o.UseLookupLists = on;
        showAgain = true;
        break;
    case oiQuestionCopyToMediaDir:
        if (on) {
            o.AskCopyToMediaDir = true;
            break;
        }
        {
            // Switching the question off asks for the answer to take from now on.
            const QString folder = CurrentFileName.isEmpty()
                                       ? u'[' + TranslateKey(QStringLiteral("notyetdetermined")) + u']'
                                       : GetMediaFolder(CurrentFileName);
            const int answer =
                Ask(QStringLiteral("CopyMediaStandardQuestion"),
                    TranslateKeyText(QStringLiteral("CopyMediaStandardQuestion"), folder),
                    MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDYES || answer == IDNO) {
                o.CopyToMediaDir = answer == IDYES;
                o.AskCopyToMediaDir = false;
            }
        }
        break;
    case oiQuestionNewPersonChange:
        o.AskNewPersonChange = on;
        break;
    case oiShowInternetIcon:
        // The mark tells whether the button is there: shown, it goes for
        // good; hidden (never, or no matches yet), it always comes.
        o.InternetPersonButton = InternetButtonShown() ? 0 : 2;
        UpdateInternetButton();
        break;
    default:
        break;
    }
    UpdateOptionsMenu();
    // Options that change the texts of the pages show the person again,
    // the name and place forms under the hourglass.
    if (showAgain && m_state.CurrentPerson) {
        std::optional<BusyScope> busy;
        if (item != oiAutoCompleteWhileEntering)
            busy.emplace();
        if (StorePerson(true, true))
            ShowPerson(m_state.CurrentPerson);
    }
}

bool TEingabeForm::InternetButtonShown() const
{
    const auto* b = findChild<QToolButton*>(QStringLiteral("SBtnInet"));
    return b && !b->isHidden();
}

void TEingabeForm::InputModeClick()
{
    // Asked while a store or a move runs (a question of that store is open),
    // the change waits for its end without blocking: it is tried again
    // from the event loop.
    if (m_state.Storing() || m_state.Navigating) {
        if (!m_modeChangeWaiting) {
            m_modeChangeWaiting = true;
            QTimer::singleShot(100, this, [this] {
                m_modeChangeWaiting = false;
                if (isVisible())
                    InputModeClick();
            });
        }
        return;
    }
    const int old = m_state.InputMode;
    if (m_state.CurrentPerson && !StorePerson(true, false))
        return;
    const int mode = AskInputMode ? AskInputMode(old, false) : -1;
    if (mode < 0 || mode == old)
        return;
    ChangeInputMode(mode);
}

}  // namespace wzk
