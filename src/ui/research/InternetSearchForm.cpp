/*
 * Shows the persons with internet matches and drives the searches that find them. A search through
 * many persons runs in the background: Start launches it, and a one-second timer turns newly found
 * hits into rows and updates counts, progress and buttons. A separate client handles a search for
 * one person, whose result is stored at that person and, if there are matches, opened as a web
 * page. Rows follow the shared hit list, and entries and rows are removed together, since new rows
 * are found by comparing the two lengths. Observers take persons that leave the data out of both
 * parts.
 */
#include "ui/research/InternetSearchForm.h"

#include "base/FileNames.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "dates/DateSortKey.h"
#include "dates/DateValues.h"
#include "fileio/OpenDispatcher.h"
#include "platform/Desktop.h"
#include "platform/SettingsFile.h"
#include "research/InternetSearch.h"
#include "research/OnlineMatching.h"
#include "research/OnlineRequests.h"
#include "services/Language.h"
#include "services/TextConversion.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/main/LanguageSwitch.h"
#include "ui/main/MainCommands.h"
#include "ui/options/OptionenForm.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

QDate TInternetSearchForm::DataLoadDate;

namespace {

enum { hcPerson = 0, hcMatches = 1, hcNew = 2 };

int MatchesOf(const TPerson* p)
{
    const int record = ReadInetCount(p, u"_MHRM");
    const int smart = ReadInetCount(p, u"_MHSM");
    // A negative count, taken as no count by HitHint as well, adds nothing: record 4 and smart -1
    // give 4.
    return qMax(0, record) + (smart >= 0 ? smart : 0);
}

// Lists each count that is not negative, so a stored 0 still gets its line. The translated words
// of _MHAV follow only when there is such a count above them.
QString HitHint(const TPerson* p)
{
    const int record = ReadInetCount(p, u"_MHRM");
    const int smart = ReadInetCount(p, u"_MHSM");
    QStringList lines;
    if (record >= 0)
        lines << QString::number(record) + QStringLiteral(" Record Matches");
    if (smart >= 0)
        lines << QString::number(smart) + QStringLiteral(" Smart Matches");
    const QString factors = p->GetValueByPath(u"_INET._MHAV");
    if ((record >= 0 || smart >= 0) && !factors.isEmpty())
        for (const QString& f : factors.split(u',', Qt::SkipEmptyParts))
            lines << TranslateWordList(f);
    return lines.join(QStringLiteral("\r\n"));
}

// Compares sort keys, not the stored date texts, against the day of DataLoadDate. The day itself
// counts, so a find from that same day is already new; without a stored find date or a load date
// nothing is.
bool IsNewFind(const TPerson* p)
{
    const QString found = p->GetValueByPath(u"_INET._RDATE");
    if (found.isEmpty() || !TInternetSearchForm::DataLoadDate.isValid())
        return false;
    return GetDateSortKey(found).compare(GetDateSortKey(GedcomDateOf(TInternetSearchForm::DataLoadDate)),
                                         Qt::CaseInsensitive) >= 0;
}

class THitItem : public QTreeWidgetItem {
public:
    // A hit without a person becomes a row with "..." and no count, hint or icon. SelectedPerson
    // gives null for it.
    explicit THitItem(TPerson* person, const QString& text) : Person(person)
    {
        setText(hcPerson, person ? text : QStringLiteral("..."));
        if (person) {
            setText(hcMatches, QString::number(MatchesOf(person)));
            setToolTip(hcMatches, HitHint(person));
            if (IsNewFind(person))
                setIcon(hcNew, QIcon::fromTheme(QStringLiteral("list-add"), QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton)));
        }
        setTextAlignment(hcMatches, Qt::AlignCenter);
    }
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const auto& o = static_cast<const THitItem&>(other);
        // Rows without a person count as greater than those with one, so they stand last in
        // ascending order. Two of them are equal, which keeps this a valid ordering.
        if (!Person || !o.Person)
            return Person && !o.Person;
        switch (treeWidget() ? treeWidget()->sortColumn() : 0) {
        case hcMatches:
            // Reads the numbers from the persons, because the cell texts would sort 10 before 9.
            return MatchesOf(Person) < MatchesOf(o.Person);
        case hcNew: {
            const QString a = Person->GetValueByPath(u"_INET._RDATE");
            const QString b = o.Person->GetValueByPath(u"_INET._RDATE");
            // A missing find date sorts before any date; with both missing neither row comes
            // first.
            if (a.isEmpty() || b.isEmpty())
                return a.isEmpty() && !b.isEmpty();
            if (a == b)
                return false;
            return GetDateSortKey(a).compare(GetDateSortKey(b), Qt::CaseInsensitive) < 0;
        }
        default: {
            static QCollator collator = [] {
                QCollator c;
                c.setCaseSensitivity(Qt::CaseInsensitive);
                return c;
            }();
            return collator.compare(text(hcPerson), o.text(hcPerson)) < 0;
        }
        }
    }
    TPerson* Person = nullptr;
};

// The person whose single search waits for its answer; cleared when the
// person leaves the data.
TPerson* g_singleSearchPerson = nullptr;

// The language is added with "&", so the link must already have a query. The web host is tried
// first, and the service host only when that gives no valid address; if both fail, nothing opens.
void OpenResultPage(const QString& link)
{
    const TMatchingService service = MatchingServiceSettings();
    const QString withLang = link + QStringLiteral("&lang=") + GetUiLanguageIsoCode().toUpper();
    QUrl url = ServiceLinkToOpen(withLang, service.webHost);
    if (!url.isValid())
        url = ServiceLinkToOpen(withLang, service.host);
    if (url.isValid())
        OpenUrlOrFile(url.toString(QUrl::FullyEncoded));
}

}  // namespace

// Builds the client on first use together with its observer. The observer goes in only here, once
// per client, and keeps g_singleSearchPerson from pointing to a person that was removed or
// replaced while its answer is awaited.
TMatchingClient& SinglePersonClient()
{
    static QPointer<TMatchingClient> client;
    if (!client) {
        client = new TMatchingClient();
        // gone before the application, with its network stack
        qAddPostRoutine([] { delete client.data(); });
        TPersonObserver observer;
        observer.PersonRemovedOrReplaced = [](TPerson* removed, TPerson*) {
            if (g_singleSearchPerson == removed)
                g_singleSearchPerson = nullptr;
        };
        observer.DataCleared = [] { g_singleSearchPerson = nullptr; };
        AddPersonObserver(observer);
    }
    return *client;
}

// Sends one person and handles the answer in a callback. done runs only after an answer; each
// early return, for no person, a busy client, a refusal or a living person, leaves it uncalled.
void SearchPersonOnline(TPerson* person, bool consentGiven, std::function<void()> done)
{
    if (!person || SinglePersonClient().Busy())
        return;
    // The user is asked only when neither the caller nor an active online search has the consent
    // already, since the chain stops at the first false part.
    if (!consentGiven && !OnlineSearchActive && !ConfirmOnlineRecordSearch(true, true, true))
        return;
    if (Options().InternetSearchNotLiving && person->IsPresumedLiving()) {
        ShowInfoMessage(TranslateKey(QStringLiteral("LivingPersonNotSent")), QStringLiteral("LivingPersonNotSent"));
        return;
    }
    const TMatchingService service = MatchingServiceSettings();
    TMatchRequestOptions options = MatchRequestOptions();
    const QString body = GetMatchingRequestJson(person, options);
    // Kept in the global and not captured in the callback, so that the observer can clear it while
    // the request runs.
    g_singleSearchPerson = person;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SinglePersonClient().Send(service, body, [done](const TMatchReply& reply) {
        // Comes first, so that the wait cursor is gone before a message box or a page opens.
        QApplication::restoreOverrideCursor();
        TPerson* p = g_singleSearchPerson;
        g_singleSearchPerson = nullptr;
        const char* notice = nullptr;
        if (reply.status == 200) {
            // p is null when the person left the data in the meantime. The result then has no
            // place to be stored, but a page with matches is still opened.
            if (p)
                StoreSinglePersonMatchResult(p, reply, ServiceClock().Today());
            if (reply.recordMatches > 0 || reply.smartMatches > 0)
                OpenResultPage(reply.link);
            else
                notice = "NoInternetMatchFound";
        } else {
            notice = reply.status == kMatchNotSetUp ? "OnlineServiceNotSetUp"
                     : reply.status == -1           ? "NoInternetConnection"
                                                    : "InternetServiceBusy";
        }
        if (notice)
            ShowInfoMessage(TranslateKey(QLatin1String(notice)), QLatin1String(notice));
        if (done)
            done();
    });
}

TInternetSearchForm& InternetSearchForm() { return MainWindowDialog<TInternetSearchForm>(); }

namespace {
QPointer<TInternetSearchForm> g_searchForm;
}  // namespace

// Gives the form without building one, unlike InternetSearchForm(); null before the first is made
// and after it is deleted.
TInternetSearchForm* ExistingInternetSearchForm() { return g_searchForm.data(); }

TInternetSearchForm::TInternetSearchForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InternetSearchForm"));
    setWindowTitle(QStringLiteral("Internetsuche"));
    if (!g_searchForm)
        g_searchForm = this;
    setProperty("HelpContext", 454);
    resize(560, 460);
    auto* v = new QVBoxLayout(this);
    auto* counts = new QHBoxLayout;
    Treffer = Named(new QLabel(QStringLiteral("Personen:")), "Treffer");
    PersonCount = Named(new QLabel(QStringLiteral("0")), "_PersonCount");
    MHTreffer = Named(new QLabel(QStringLiteral("MyHeritage Matches:")), "MHTreffer");
    MHMatchesCount = Named(new QLabel(QStringLiteral("0")), "_MHMatchesCount");
    counts->addWidget(Treffer);
    counts->addWidget(PersonCount);
    counts->addSpacing(24);
    counts->addWidget(MHTreffer);
    counts->addWidget(MHMatchesCount);
    counts->addStretch();
    v->addLayout(counts);

    auto* middle = new QHBoxLayout;
    HitDataTree = Named(new QTreeWidget, "HitDataTree");
    HitDataTree->setColumnCount(3);
    HitDataTree->setHeaderLabels({QStringLiteral("Person"), QString(), QStringLiteral("Neu")});
    HitDataTree->headerItem()->setIcon(hcMatches, style()->standardIcon(QStyle::SP_FileDialogContentsView));
    HitDataTree->headerItem()->setToolTip(hcMatches, QStringLiteral("MyHeritage Matches"));
    HitDataTree->headerItem()->setToolTip(hcNew, QStringLiteral("Neuer Internetfund"));
    HitDataTree->setRootIsDecorated(false);
    HitDataTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    HitDataTree->setUniformRowHeights(true);
    HitDataTree->header()->setStretchLastSection(false);
    HitDataTree->setSortingEnabled(true);
    HitDataTree->sortByColumn(hcPerson, Qt::AscendingOrder);
    KeepSortDirectionOnNewColumn(HitDataTree);
    middle->addWidget(HitDataTree, 1);
    auto* buttons = new QVBoxLayout;
    auto button = [&](QPushButton*& b, const char* name, const QString& text) {
        b = Named(new QPushButton(text), name);
        buttons->addWidget(b);
    };
    button(Start, "Start", QStringLiteral("Start"));
    button(Stop, "Stop", QStringLiteral("Stop"));
    buttons->addSpacing(12);
    button(ShowResult, "ShowResult", QStringLiteral("Treffer zeigen..."));
    button(ShowPerson, "ShowPerson", QStringLiteral("Editieren..."));
    buttons->addSpacing(12);
    button(ShowOptions, "ShowOptions", QStringLiteral("Optionen..."));
    buttons->addStretch();
    button(Close, "Close", QStringLiteral("Schließen"));
    Start->setDefault(true);
    Stop->setEnabled(false);
    middle->addLayout(buttons);
    v->addLayout(middle, 1);

    Progress = Named(new QProgressBar, "Progress");
    Progress->setTextVisible(false);
    Progress->hide();
    v->addWidget(Progress);
    auto link = [&](QLabel*& l, const char* name, const QString& text) {
        l = Named(new QLabel(text), name);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        v->addWidget(l);
    };
    link(MyHeritagePrivacyPolicy, "MyHeritagePrivacyPolicy", QStringLiteral("MyHeritage Datenschutz für Wurzelkorb"));
    link(DatatransmissionToInternet, "DatatransmissionToInternet",
         QStringLiteral("Welche Daten werden bei einer Internetsuche übertragen?"));
    ProgressTimer = new QTimer(this);
    ProgressTimer->setObjectName(QStringLiteral("ProgressTimer"));
    ProgressTimer->setInterval(1000);

    connect(Start, &QPushButton::clicked, this, &TInternetSearchForm::StartClick);
    connect(Stop, &QPushButton::clicked, this, &TInternetSearchForm::StopClick);
    connect(ShowResult, &QPushButton::clicked, this, &TInternetSearchForm::ShowResultClick);
    connect(ShowPerson, &QPushButton::clicked, this, &TInternetSearchForm::ShowPersonClick);
    connect(ShowOptions, &QPushButton::clicked, this, &TInternetSearchForm::ShowOptionsClick);
    connect(Close, &QPushButton::clicked, this, &TInternetSearchForm::reject);
    connect(ProgressTimer, &QTimer::timeout, this, &TInternetSearchForm::ProgressTimerTimer);
    connect(HitDataTree, &QTreeWidget::itemSelectionChanged, this, &TInternetSearchForm::UpdateSelectionButtons);
    connect(HitDataTree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (SelectedPerson())
            ShowResultClick();
    });
    connect(HitDataTree->header(), &QHeaderView::sortIndicatorChanged, this, [this] { FitColumns(); });
    TPersonObserver observer;
    observer.PersonRemovedOrReplaced = [this](TPerson* removed, TPerson*) { RemovePerson(removed); };
    observer.DataCleared = [this] { ClearHits(); };
    // The callbacks hold this form's pointer, so the handle is kept for the destructor to remove
    // them.
    m_observer = AddPersonObserver(observer);
    ApplyFormFont(this);
    TranslateForm(this);
    FitColumns();
    UpdateSelectionButtons();
}

TInternetSearchForm::~TInternetSearchForm()
{
    // First of all, so that no person change reaches the form while it is being taken down.
    RemovePersonObserver(m_observer);
    FreeInternetSearch();
    ClearInternetHitList();
}

TPerson* TInternetSearchForm::SelectedPerson() const
{
    const QList<QTreeWidgetItem*> selected = HitDataTree->selectedItems();
    return selected.isEmpty() ? nullptr : static_cast<THitItem*>(selected.first())->Person;
}

// Rows and hit list must be emptied together, as AddNodes takes the row count for the number of
// hits already shown. Clearing m_filled makes the next Refresh collect the stored hits again.
void TInternetSearchForm::ClearHits()
{
    HitDataTree->clear();
    ClearInternetHitList();
    m_filled = false;
    m_total = 0;
    UpdateCounts();
    UpdateSelectionButtons();
}

// Takes the person out of the hit list and the tree alike, which keeps their lengths in step for
// AddNodes. The match count is read from the person, which must still exist during this call.
void TInternetSearchForm::RemovePerson(TPerson* person)
{
    RemoveInternetHit(person);
    for (int i = 0; i < HitDataTree->topLevelItemCount(); ++i)
        if (static_cast<THitItem*>(HitDataTree->topLevelItem(i))->Person == person) {
            m_total -= MatchesOf(person);
            delete HitDataTree->takeTopLevelItem(i);
            break;
        }
    UpdateCounts();
    UpdateSelectionButtons();
}

void TInternetSearchForm::UpdateProgressAndButtons()
{
    TInternetSearchThread* search = InternetSearchThread();
    const bool running = InternetSearchRunning();
    Progress->setVisible(OnlineSearchActive && search);
    if (search) {
        // At least 1, since a range from 0 to 0 makes Qt show a busy bar without progress. The
        // value is capped to it, as setValue ignores numbers outside the range.
        Progress->setMaximum(qMax(1, search->Total()));
        Progress->setValue(qMin(search->Searched(), Progress->maximum()));
    }
    Start->setEnabled(!running);
    Stop->setEnabled(running);
    // Starting an active timer again would begin its second anew, so calls between two ticks could
    // put the next one off.
    if (running && !ProgressTimer->isActive())
        ProgressTimer->start();
    else if (!running)
        ProgressTimer->stop();
}

void TInternetSearchForm::UpdateSelectionButtons()
{
    const bool any = !HitDataTree->selectedItems().isEmpty();
    ShowPerson->setEnabled(any);
    ShowResult->setEnabled(any);
}

void TInternetSearchForm::UpdateCounts()
{
    PersonCount->setText(FormatIntGrouped(HitDataTree->topLevelItemCount()));
    MHMatchesCount->setText(QLocale().toString(m_total));
}

// Appends only hits beyond the current row count: with 40 rows and 43 hits it adds hits 40 to 42.
// Sorting moves rows, but only their number matters here. It is off during the loop and applied
// once when switched on again.
void TInternetSearchForm::AddNodes()
{
    const QList<TInternetHit>& hits = InternetHitList();
    HitDataTree->setSortingEnabled(false);
    for (qsizetype i = HitDataTree->topLevelItemCount(); i < hits.size(); ++i) {
        HitDataTree->addTopLevelItem(new THitItem(hits[i].person, hits[i].text));
        m_total += hits[i].Total();
    }
    HitDataTree->setSortingEnabled(true);
}

// Collects the stored hits on the first showing only; later showings keep the rows until ClearHits
// resets m_filled.
void TInternetSearchForm::Refresh()
{
    SetLinkColors();
    UpdateProgressAndButtons();
    if (!m_filled) {
        CollectStoredInternetHits();
        HitDataTree->clear();
        m_total = 0;
        AddNodes();
        m_filled = true;
    }
    UpdateCounts();
    UpdateSelectionButtons();
    FitColumns();
}

void TInternetSearchForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Refresh();
}

// Runs each second during a search, and is also called when a search has ended or a single search
// was answered, to bring in the last changes.
void TInternetSearchForm::ProgressTimerTimer()
{
    UpdateProgressAndButtons();
    // counts of listed persons may have grown: rebuild their rows' numbers
    m_total = 0;
    for (int i = 0; i < HitDataTree->topLevelItemCount(); ++i) {
        auto* item = static_cast<THitItem*>(HitDataTree->topLevelItem(i));
        if (item->Person) {
            item->setText(hcMatches, QString::number(MatchesOf(item->Person)));
            m_total += MatchesOf(item->Person);
        }
    }
    AddNodes();
    m_total = InternetHitTotal();
    UpdateCounts();
}

// A hidden form is left as it is; its next showing sets the buttons and the progress bar through
// Refresh.
void TInternetSearchForm::SearchEnded()
{
    if (isVisible()) {
        Start->setEnabled(true);
        Stop->setEnabled(false);
        ProgressTimerTimer();
    }
}

void TInternetSearchForm::StartClick()
{
    // The answer is also the flag for an active search, so a refusal clears it. SearchPersonOnline
    // takes the flag as consent already given.
    OnlineSearchActive = ConfirmOnlineRecordSearch(true, false, true);
    if (!OnlineSearchActive)
        return;
    StartInternetSearch();
    Progress->setValue(0);
    Progress->setVisible(true);
    Start->setEnabled(false);
    Stop->setEnabled(true);
    ProgressTimer->start();
}

void TInternetSearchForm::StopClick()
{
    StopInternetSearch();
    Start->setEnabled(true);
    Stop->setEnabled(false);
    OnlineSearchActive = false;
    Progress->setVisible(false);
    ProgressTimer->stop();
}

void TInternetSearchForm::ShowResultClick()
{
    TPerson* p = SelectedPerson();
    if (!p) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NoPersonChoosen")), QStringLiteral("NoPersonChoosen"));
        return;
    }
    SearchPersonOnline(p, false, [this] { ProgressTimerTimer(); });
}

void TInternetSearchForm::ShowPersonClick()
{
    TPerson* p = SelectedPerson();
    if (!p) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NoPersonChoosen")), QStringLiteral("NoPersonChoosen"));
        return;
    }
    CurrentPerson = p;
    if (MainCommandDialogs().OpenPersonEditor)
        MainCommandDialogs().OpenPersonEditor(p, false);
}

void TInternetSearchForm::ShowOptionsClick()
{
    // The search reads the options between two requests on this thread, so
    // it goes on while they are changed.
    const int answer = ShowOptionsDialog(opInternet);
    if (answer == QDialog::Accepted && OnlineSearchActive && Options().InternetSearchVariant == 0) {
        UiMessage msg;
        msg.key = QStringLiteral("StopInternetSearchNow");
        msg.text = TranslateKey(msg.key);
        msg.flags = MB_YESNO | MB_ICONQUESTION;
        if (Ui().ShowMessage(msg) == IDYES)
            StopClick();
    }
    UpdateProgressAndButtons();
}

// The Close button, Escape and the title bar all end here. If the user cancels, the window stays
// open; otherwise it is hidden, and nothing in this method stops the search.
void TInternetSearchForm::reject()
{
    if (isVisible() && Options().CloseDialogWarning && InternetSearchRunning()) {
        UiMessage msg;
        msg.key = QStringLiteral("InternetSearchContinuesInBackground");
        msg.text = TranslateKey(msg.key);
        msg.flags = MB_OKCANCEL | MB_ICONQUESTION;
        msg.dontShowAgainKey = QStringLiteral("CloseDialogWarning");
        bool dontShowAgain = false;
        const int answer = Ui().ShowMessage(msg, &dontShowAgain);
        // Stored before the answer is looked at, so the choice to see no further warning holds
        // even when closing is cancelled.
        Options().CloseDialogWarning = !dontShowAgain;
        WriteIniInteger(QStringLiteral("InternetSearch"), QStringLiteral("CloseDialogWarning"), Options().CloseDialogWarning ? 1 : 0);
        if (answer != IDOK)
            return;
    }
    QDialog::reject();
}

void TInternetSearchForm::SetLinkColors()
{
    // Window text under high contrast (and on a dark desktop, where blue
    // cannot be read), else blue.
    const QColor text = palette().color(QPalette::WindowText);
    // Lightness runs from 0 to 255: white text on a dark desktop has 255 and is used as it is,
    // black text has 0 and gives blue.
    const QColor color = IsHighContrast() || text.lightness() > 128 ? text : QColor(Qt::blue);
    for (QLabel* l : {MyHeritagePrivacyPolicy, DatatransmissionToInternet}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color);
        l->setPalette(p);
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
    }
}

void TInternetSearchForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // A palette change can come before the constructor has made the labels. The new palettes go to
    // the labels, not the form, so this does not call itself again.
    if (event->type() == QEvent::PaletteChange && MyHeritagePrivacyPolicy)
        SetLinkColors();
}

bool TInternetSearchForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == MyHeritagePrivacyPolicy) {
            const TMatchingService service = MatchingServiceSettings();
            QUrl url = ServiceUrl(service.webHost, QStringLiteral("/FP/Company/matches-for-partners-privacy-policy.php"));
            if (url.isValid()) {
                // The partner value is percent-encoded because it goes into the query. The click
                // is used up even if the address is not valid.
                url.setQuery(QStringLiteral("partner=") + QString::fromLatin1(QUrl::toPercentEncoding(service.clientKey)) +
                             QStringLiteral("&lang=") + GetUiLanguageIsoCode().toUpper());
                OpenUrlOrFile(url.toString(QUrl::FullyEncoded));
            }
            return true;
        }
        if (watched == DatatransmissionToInternet) {
            ShowHelpTopic(4541);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TInternetSearchForm::FitColumns()
{
    const bool sortedByMatches = HitDataTree->sortColumn() == hcMatches;
    HitDataTree->setColumnWidth(hcMatches, sortedByMatches ? 66 : 40);
    // A width of 40 or more, also one set by the user, is kept; a smaller one becomes 48.
    if (HitDataTree->columnWidth(hcNew) < 40)
        HitDataTree->setColumnWidth(hcNew, 48);
    StretchColumn();
}

void TInternetSearchForm::StretchColumn()
{
    const int scroll = HitDataTree->verticalScrollBar()->isVisible() ? HitDataTree->verticalScrollBar()->width() : 0;
    const int rest = HitDataTree->columnWidth(hcMatches) + HitDataTree->columnWidth(hcNew);
    // Gives the person column what is left, at least 80. A tree 400 wide without a scroll bar and
    // with columns of 40 and 48 leaves 400 - 0 - 4 - 88 = 308.
    HitDataTree->setColumnWidth(hcPerson, qMax(80, HitDataTree->width() - scroll - 4 - rest));
}

// Only the person column follows the window's size; the other two keep their widths.
void TInternetSearchForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    StretchColumn();
}

}  // namespace wzk
