// The person editor's frame: the relatives panel beside the pages, the
// place and size the window opens with and remembers, the page and record
// it opens at, the options menu and the input-mode change.

#include "ui/editor/EingabeForm.h"

#include "core/MediaLocations.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "ui/editor/InputmodeForm.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/TabsInSight.h"
#include "ui/widgets/WhisperSplitter.h"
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
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

std::function<int(int current, bool forced)> TEingabeForm::AskInputMode = [](int current, bool forced) {
    QWidget* parent = EingabeForm().isVisible() ? static_cast<QWidget*>(&EingabeForm()) : FindMainWindow();
    return AskInputModeDialog(current, forced, parent);
};
std::function<bool(TPerson* person)> TEingabeForm::CheckPersonWhileTyping;
std::function<void(TPerson* person)> TEingabeForm::ShowInNavigator;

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

// Runs an action on a release of the left mouse button over a widget.
class TFrameClickFilter : public QObject {
public:
    TFrameClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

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
    // A click on the input mode in the status line opens the mode dialog.
    m_statusMode->setCursor(Qt::PointingHandCursor);
    m_statusMode->installEventFilter(new TFrameClickFilter(m_statusMode, [this] { InputModeClick(); }));
    return m_basicSplitter;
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
    OpenAtPageOnShow();
    UpdateOptionsMenu();
    m_statusMode->setText(TranslateKey(InputModeKey(m_state.InputMode)));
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
                                   o.InternetPersonButton == 2};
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
        o.InternetPersonButton = on ? 2 : 0;
        break;
    default:
        break;
    }
    UpdateOptionsMenu();
    // Options that change the texts of the pages show the person again.
    if (showAgain && m_state.CurrentPerson && StorePerson(true, true))
        ShowPerson(m_state.CurrentPerson);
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
