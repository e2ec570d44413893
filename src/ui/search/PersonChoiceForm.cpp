/*
 * Runs the modal dialog for picking one person, together with the free functions that open it and
 * return the choice. Prepare sets titles, buttons and proposals for a purpose, exec wraps the
 * modal loop between FormShow and FormClose, and accept turns the current tab's selection into
 * ChosenPerson, which callers read after exec returns. One form object is shared and reused, so
 * whatever a showing adds has to be undone in FormClose. The typed text and the list of all
 * persons are tied together by a TPersonLookup, and changing the text from here goes through its
 * quiet setter so that the list is not filtered by it.
 */
#include "ui/search/PersonChoiceForm.h"

#include "core/CoreMessages.h"
#include "ui/editor/EditorWidgets.h"

#include "core/Ages.h"
#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/RecordHelpers.h"
#include "core/RelativeLinks.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/main/MainForm.h"
#include "ui/search/PersonListModel.h"
#include "ui/search/WatchListItem.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"

#include <QPointer>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

TPerson* LastChosenPerson = nullptr;
// Both are references to the new-person texts, not copies: storing the names of a chosen person
// also changes NewPersonSurname and NewPersonGivenNames.
QString& ChosenSurname = NewPersonSurname;
QString& ChosenGivenNames = NewPersonGivenNames;

// The core keeps the remembered persons in step when persons leave.
TPerson*& RememberedYoungestPerson() { return RememberedPersons[0]; }
TPerson*& RememberedOldestPerson() { return RememberedPersons[1]; }
TPerson*& RememberedStartPerson() { return RememberedPersons[2]; }

namespace {

void InformKey(const char* key)
{
    ShowInfoMessage(TranslateKey(QString::fromLatin1(key)), QString::fromLatin1(key));
}

TPerson* ChosenPersonOf(const QListWidgetItem* item)
{
    return item ? static_cast<TPerson*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

// Returns a reference so that accept can write the slot through it. Other purposes get a static
// dummy, set back to null on every call, so that something written to it is never read as a
// remembered person.
TPerson*& RememberedFor(int purpose)
{
    static TPerson* none = nullptr;
    none = nullptr;
    switch (purpose) {
    case cpYoungestPerson: return RememberedYoungestPerson();
    case cpOldestPerson: return RememberedOldestPerson();
    case cpStartPerson: return RememberedStartPerson();
    default: return none;
    }
}

// The farthest father-line ancestor from a person on: its father's father
// and so on, at most 99 steps beyond the start.
TPerson* FatherLineEnd(TPerson* start)
{
    TPerson* p = start;
    // The step limit also ends the walk when the data contain a circle of fathers. A start without
    // a father is returned itself, and null gives null.
    for (int step = 0; p && step < 99; ++step) {
        TPerson* father = p->GetFather();
        if (!father)
            break;
        p = father;
    }
    return p;
}

// Registered once during static initialisation, independent of whether the dialog exists. It keeps
// LastChosenPerson from pointing at a person that was removed: the pointer moves on to the
// replacement, or becomes null when the data are cleared.
int g_lastChosenObserver = AddPersonObserver({[](TPerson* removed, TPerson* replacement) {
                                                  if (LastChosenPerson == removed)
                                                      LastChosenPerson = replacement;
                                              },
                                              [] { LastChosenPerson = nullptr; }});

}  // namespace

TPersSuche3Form::TPersSuche3Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PersSuche3Form"));
    ForgetPersonsWithData(this, [this] { ChosenPerson = nullptr; });
    setWindowTitle(QStringLiteral("Gehe zu ..."));
    auto* layout = new QHBoxLayout(this);
    m_group = Named(new QGroupBox(QStringLiteral("Person (Geburtsname, Vornamen)")), "PersonGroupBox");
    auto* groupLayout = new QVBoxLayout(m_group);
    m_pages = Named(new QTabWidget, "PageControl");
    groupLayout->addWidget(m_pages);

    m_proposalsPage = Named(new QWidget, "Proposals");
    m_proposals = Named(new QListWidget, "PersonenListe");
    // Because the list sorts itself, a new proposal can land in any row. Code that needs its row
    // afterwards searches for the person instead of taking the last row.
    m_proposals->setSortingEnabled(true);
    (new QVBoxLayout(m_proposalsPage))->addWidget(m_proposals);
    m_pages->addTab(m_proposalsPage, QIcon::fromTheme(QStringLiteral("dialog-information")), QStringLiteral("Vorschläge"));

    m_allPage = Named(new QWidget, "AllPersons");
    auto* allLayout = new QVBoxLayout(m_allPage);
    m_edit = Named(new QLineEdit, "LEPerson");
    m_edit->setClearButtonEnabled(true);
    m_list = Named(new QListView, "LBPersonen");
    m_model = new TPersonListModel(this);
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    allLayout->addWidget(m_edit);
    allLayout->addWidget(m_list, 1);
    m_pages->addTab(m_allPage, QIcon::fromTheme(QStringLiteral("system-users")), QStringLiteral("Alle Personen"));

    m_watchPage = Named(new QWidget, "TSWatchlist");
    m_watch = Named(new QTreeWidget, "PersonsTree");
    m_watch->setColumnCount(3);
    m_watch->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("von"), QStringLiteral("bis")});
    m_watch->setRootIsDecorated(false);
    m_watch->setAlternatingRowColors(true);
    m_watch->setColumnWidth(0, 300);
    m_watch->setColumnWidth(1, 120);
    m_watch->setColumnWidth(2, 120);
    m_watch->setSortingEnabled(true);
    m_watch->sortByColumn(0, Qt::AscendingOrder);
    (new QVBoxLayout(m_watchPage))->addWidget(m_watch);
    m_pages->addTab(m_watchPage, QIcon::fromTheme(QStringLiteral("bookmark-new")), QStringLiteral("Merkliste"));
    layout->addWidget(m_group, 1);

    auto* buttons = new QVBoxLayout;
    m_ok = Named(new QPushButton(QStringLiteral("&OK")), "OK");
    m_ok->setDefault(true);
    auto* cancel = Named(new QPushButton(QStringLiteral("&Abbrechen")), "Abbruch");
    m_propose = Named(new QPushButton(QStringLiteral("&Person vorschlagen...")), "PersonVorschlagen");
    m_newPerson = Named(new QPushButton(QStringLiteral("Neue Person...")), "NeuePerson");
    m_propose->hide();
    m_newPerson->hide();
    for (QPushButton* b : {m_ok, cancel, m_propose, m_newPerson})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &TPersSuche3Form::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_propose, &QPushButton::clicked, this, &TPersSuche3Form::PersonVorschlagenClick);
    connect(m_newPerson, &QPushButton::clicked, this, &TPersSuche3Form::NeuePersonClick);
    // The last argument turns filtering on, so typing narrows the list as well as selecting an
    // exact match.
    m_lookup = new TPersonLookup(m_edit, m_list, m_model, true);
    connect(m_list, &QListView::doubleClicked, this, [this] { accept(); });
    // Checking one box has to clear the others, which makes the check boxes act like radio
    // buttons. Unchecking is ignored here, but a mouse click on the checked box also sends
    // itemClicked, which checks it again. With the keyboard a state without any check is possible,
    // and accept handles it.
    connect(m_proposals, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (item->checkState() == Qt::Checked)
            CheckProposal(m_proposals->row(item));
    });
    connect(m_proposals, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { CheckProposal(m_proposals->row(item)); });
    connect(m_proposals, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(m_watch, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    // Filling waits until the tab is opened, since listing all persons can take long. It is
    // repeated when SelectionWindowsStale says that the list is out of date.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_pages->widget(index) != m_allPage)
            return;
        if (SelectionWindowsStale || !m_model->IsFilled())
            FillAllPersons();
        m_edit->setFocus();
    });
    ApplyFormFont(this);
    // The tab bar measures its tabs with the form's font.
    m_pages->tabBar()->setFont(m_pages->font());
    // The size follows the font: with a line height of 16 pixels the dialog becomes 640 by 448.
    resize(fontMetrics().height() * 40, fontMetrics().height() * 28);
    // Its texts in the interface language from the start.
    TranslateForm(this);
}

TPersSuche3Form::~TPersSuche3Form() = default;

// Clearing the model also drops its filled mark, which is what makes the tab handler or FormShow
// fill it again later.
void TPersSuche3Form::ResetList()
{
    m_model->Clear();
    m_lookup->SetTextQuietly(QString());
}

void TPersSuche3Form::FillAllPersons()
{
    BusyScope busy;
    Ui().ProgressBegin(TranslateKey(QStringLiteral("FillList")));
    // The fill drops the model's filter, so the edit must be emptied too, or its text would no
    // longer match the rows shown.
    m_lookup->SetTextQuietly(QString());
    m_model->FillAllPersons();
    Ui().ProgressEnd();
    SelectionWindowsStale = false;
}

void TPersSuche3Form::FillWithPartners(TPerson* person)
{
    m_lookup->SetTextQuietly(QString());
    m_model->FillWithPartners(person);
    // Tells FormShow to keep these rows instead of listing all persons. FormClose takes the mark
    // back.
    m_filled = true;
}

void TPersSuche3Form::AddProposal(TPerson* person)
{
    if (!person)
        return;
    for (int i = 0; i < m_proposals->count(); ++i)
        if (ChosenPersonOf(m_proposals->item(i)) == person)
            return;
    QString text = GetPersonListName(person);
    const QString span = GetLifeSpanTextOpt(person, false, true);
    if (!span.isEmpty())
        text += QStringLiteral(" [") + span + u']';
    // Keeps the itemChanged handler from reacting while the entry is being built and added.
    const QSignalBlocker block(m_proposals);
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(person)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    m_proposals->addItem(item);
}

// Must run before exec and before a caller sets its own captions, because it may replace both
// titles. For the three chart purposes it builds the proposals anew; for other purposes it leaves
// the proposal list alone, so entries added by the caller stay.
void TPersSuche3Form::Prepare(int purpose)
{
    Purpose = purpose;
    // A caption the caller set before stays; closing brings the form's own back.
    const QString caption = windowTitle();
    TranslateForm(this);
    setWindowTitle(caption);
    if (purpose == cpYoungestPerson) {
        m_group->setTitle(TranslateKey(QStringLiteral("YoungestPerson")));
        m_propose->show();
    } else if (purpose == cpOldestPerson) {
        m_group->setTitle(TranslateKey(QStringLiteral("OldestPerson")));
        m_propose->show();
    } else if (purpose == cpStartPerson) {
        m_group->setTitle(TranslateKey(QStringLiteral("StartPerson")));
    } else {
        m_newPerson->setVisible(purpose == cpSelectionWithNew);
        setWindowTitle(TranslateKey(QStringLiteral("Selection")));
    }
    if (purpose != cpYoungestPerson && purpose != cpOldestPerson && purpose != cpStartPerson)
        return;
    m_proposals->clear();
    TPerson* current = CurrentPerson;
    // The start person's relatives are proposed next to the current person's only while
    // StartPersonKind is 2.
    TPerson* fixedStart = StartPersonKind == 2 ? StartPerson : nullptr;
    if (current) {
        AddProposal(current);
        auto proposeChildren = [this](TPerson* p) {
            QList<TPerson*> children;
            p->CollectChildren(children);
            for (TPerson* c : children)
                AddProposal(c);
        };
        // Follows the father line separately from the father and from the mother, giving up to two
        // ends. A mother without a known father is proposed herself.
        auto proposeFatherLines = [this](TPerson* p) {
            if (TPerson* father = p->GetFather())
                AddProposal(FatherLineEnd(father));
            if (TPerson* mother = p->GetMother())
                AddProposal(FatherLineEnd(mother));
        };
        if (purpose == cpYoungestPerson || purpose == cpStartPerson) {
            proposeChildren(current);
            if (fixedStart)
                proposeChildren(fixedStart);
        }
        if (purpose == cpOldestPerson || purpose == cpStartPerson) {
            proposeFatherLines(current);
            if (fixedStart)
                proposeFatherLines(fixedStart);
        }
    }
    // The person remembered for this purpose is preferred over the current one. It is added as a
    // proposal because it need not be related to the current person.
    TPerson* toCheck = RememberedFor(purpose);
    if (toCheck) {
        AddProposal(toCheck);
    } else {
        // Without a remembered person of its own, the start purpose borrows those of the other two
        // purposes. AddProposal skips the ones that are null.
        if (purpose == cpStartPerson) {
            AddProposal(RememberedYoungestPerson());
            AddProposal(RememberedOldestPerson());
        }
        toCheck = current;
    }
    // A single proposal is checked even if it is not toCheck. This happens when there is no
    // current person and just one of the two borrowed persons is set: toCheck is null then, and
    // the loop below would match nothing.
    if (m_proposals->count() == 1) {
        CheckProposal(0);
    } else {
        for (int i = 0; i < m_proposals->count(); ++i)
            if (ChosenPersonOf(m_proposals->item(i)) == toCheck)
                CheckProposal(i);
    }
}

// Leaves exactly the given row checked. A row outside the list, such as -1, unchecks everything
// and keeps the current row.
void TPersSuche3Form::CheckProposal(int row)
{
    // Each setCheckState would otherwise send itemChanged, whose handler calls this method again.
    const QSignalBlocker block(m_proposals);
    for (int i = 0; i < m_proposals->count(); ++i)
        m_proposals->item(i)->setCheckState(i == row ? Qt::Checked : Qt::Unchecked);
    if (row >= 0 && row < m_proposals->count())
        m_proposals->setCurrentRow(row);
}

int TPersSuche3Form::CheckedProposal() const
{
    for (int i = 0; i < m_proposals->count(); ++i)
        if (m_proposals->item(i)->checkState() == Qt::Checked)
            return i;
    return -1;
}

void TPersSuche3Form::FillWatchList()
{
    const bool any = !WatchList.isEmpty();
    // An empty watch list hides its tab. FormShow therefore asks for the tab's visibility after
    // this call.
    m_pages->setTabVisible(m_pages->indexOf(m_watchPage), any);
    m_watch->clear();
    if (!any)
        return;
    BusyScope busy;
    QList<QTreeWidgetItem*> items;
    for (TPerson* p : WatchList)
        items << new TWatchListItem(p, 0);
    m_watch->addTopLevelItems(items);
    // Sorts by the column and direction the header shows at the moment, so an order the user
    // picked survives reopening the dialog.
    m_watch->sortByColumn(m_watch->header()->sortIndicatorSection(), m_watch->header()->sortIndicatorOrder());
}

// Brings the reused form into its starting state and decides which tab opens and what takes the
// focus. It relies on Prepare, AddProposal or FillWithPartners having been called before.
void TPersSuche3Form::FormShow()
{
    SetOwnerDrawTabs(this);
    // Tab texts of another language are measured again.
    m_pages->tabBar()->setFont(QFont());
    m_pages->tabBar()->setFont(m_pages->font());
    // Taken after the caller's captions are set. FormClose writes it back once TranslateForm has
    // run over the form.
    m_savedGroupCaption = m_group->title();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    m_list->clearSelection();
    m_list->scrollToTop();
    // The quiet setter does not reach the model, so the filter left from the last showing has to
    // be removed separately. Rows filled by the caller are left as they are.
    if (!m_filled) {
        m_lookup->SetTextQuietly(QString());
        m_model->SetFilter(QString());
    }
    // Reset before showing, so after a cancel both are null and no earlier choice is mistaken for
    // a new one.
    ChosenPerson = nullptr;
    LastChosenPerson = nullptr;
    m_pages->setTabVisible(m_pages->indexOf(m_proposalsPage), m_proposals->count() > 0);
    FillWatchList();
    // If the watch list was the tab used last and still has entries, the dialog opens there again,
    // even when there are proposals.
    if (m_pages->currentWidget() == m_watchPage && m_pages->isTabVisible(m_pages->indexOf(m_watchPage)) &&
        m_watch->topLevelItemCount() > 0) {
        m_focus = m_watch;
    } else if (m_proposals->count() > 0) {
        m_pages->setCurrentWidget(m_proposalsPage);
        // With OK focused, a checked proposal can be confirmed straight from the keyboard.
        m_focus = m_ok;
    } else {
        if (!m_filled && (SelectionWindowsStale || !m_model->IsFilled()))
            FillAllPersons();
        // Without the block, the tab handler would run too. With a stale list it would replace the
        // partners filled by the caller with all persons.
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentWidget(m_allPage);
        m_focus = m_edit;
    }
}

void TPersSuche3Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow chose the widget before the dialog was visible; the focus is handed over here, once
    // it is being shown.
    if (m_focus)
        m_focus->setFocus();
}

void TPersSuche3Form::FormClose()
{
    TranslateForm(this);
    m_group->setTitle(m_savedGroupCaption);
    m_proposals->clear();
    m_propose->hide();
    m_newPerson->hide();
    if (m_filled) {
        // The partners were for this showing only.
        m_model->Clear();
        // Together with the cleared model this makes the next showing list all persons again,
        // unless a caller fills in partners anew.
        m_filled = false;
    }
}

// Showing the dialog in another way would skip FormShow and FormClose. ChosenPerson is not touched
// by FormClose, so it can still be read after the return.
int TPersSuche3Form::exec()
{
    FormShow();
    const int result = QDialog::exec();
    FormClose();
    return result;
}

void TPersSuche3Form::PersonVorschlagenClick()
{
    const bool relativesOnly = (Purpose == cpYoungestPerson && Options().ATStil4 == 8) ||
                               (Purpose == cpOldestPerson && Options().STStil2 == 5);
    TPerson* found = nullptr;
    {
        // The inner block ends the busy state before the message below waits for the user.
        BusyScope busy;
        found = FindPersonWithMostGenerations(CurrentPerson, Purpose, relativesOnly);
    }
    if (!found)
        return;
    AddProposal(found);
    // The person may have been proposed already, and sorting decides the row, so the entry is
    // looked up by person.
    for (int i = 0; i < m_proposals->count(); ++i)
        if (ChosenPersonOf(m_proposals->item(i)) == found)
            CheckProposal(i);
    // The tab is hidden if the dialog opened without proposals.
    m_pages->setTabVisible(m_pages->indexOf(m_proposalsPage), true);
    m_pages->setCurrentWidget(m_proposalsPage);
    const char* key = relativesOnly ? "BestPerson" : Purpose == cpYoungestPerson ? "BestPedigree" : "BestAncestor";
    ShowInfoMessage(TranslateKey(QString::fromLatin1(key)) + QStringLiteral("\n\n") + GetPersonListName(found),
                    QString::fromLatin1(key));
}

void TPersSuche3Form::NeuePersonClick()
{
    // Emptied so that names of an earlier choice are not offered for the new person.
    NewPersonSurname.clear();
    NewPersonGivenNames.clear();
    TNewPersonQuestion question;
    int sex = -1;
    // A cancelled question leaves this dialog open, and nobody is created.
    if (!RelativeDialogs().AskNewPerson(question, sex))
        return;
    ChosenSurname = NewPersonSurname;
    ChosenGivenNames = NewPersonGivenNames;
    auto* person = new TPerson();
    person->SetSurname(ChosenSurname);
    person->SetGivenNames(ChosenGivenNames);
    person->SetSex(sex);
    InsertPersonSorted(person);
    if (TMainForm* main = MainForm())
        main->UpdateCaptionAndCount();
    ChosenPerson = person;
    LastChosenPerson = person;
    // Calls the base class on purpose: the form's own accept would reset ChosenPerson and read the
    // selection of the current tab instead.
    QDialog::accept();
}

void TPersSuche3Form::accept()
{
    m_ok->setFocus();
    ChosenPerson = nullptr;
    TPerson* result = nullptr;
    QWidget* page = m_pages->currentWidget();
    if (page == m_allPage) {
        // Without a selected row SelectedPersonRow gives -1, for which PersonAt returns null.
        result = m_model->PersonAt(SelectedPersonRow(m_list));
        if (!result) {
            // Distinguishes an empty edit from a typed name that selected nobody. In both cases
            // the dialog stays open.
            InformKey(m_edit->text().isEmpty() ? "NoPersonChoosen" : "PersonIsUnknown");
            m_edit->setFocus();
            return;
        }
    } else if (page == m_proposalsPage) {
        // With nothing checked the row is -1, the list returns no item, and ChosenPersonOf turns
        // that into null.
        result = ChosenPersonOf(m_proposals->item(CheckedProposal()));
        if (!result) {
            InformKey("NoPersonChoosen");
            return;
        }
    } else if (page == m_watchPage) {
        auto* item = static_cast<TWatchListItem*>(m_watch->currentItem());
        // A missing selection is reported only if there was something to select. With an empty
        // tree the dialog closes as accepted with a null person.
        if (m_watch->topLevelItemCount() > 0 && !item) {
            InformKey("NoPersonChoosen");
            return;
        }
        result = item ? item->Person : nullptr;
    }
    if (result) {
        ChosenPerson = result;
        LastChosenPerson = result;
        ChosenSurname = result->GetValueByPath(u"NAME.SURN");
        ChosenGivenNames = result->GetValueByPath(u"NAME.GIVN");
        // Plain selections do not change the persons remembered for the charts.
        if (Purpose == cpYoungestPerson || Purpose == cpOldestPerson || Purpose == cpStartPerson)
            RememberedFor(Purpose) = result;
    }
    QDialog::accept();
}

TPersSuche3Form& PersSuche3Form()
{
    // Made once; closing the data empties its list (the model hears of it).
    // Owned by the main window: made anew when a later main window asks.
    static QPointer<TPersSuche3Form> form;
    if (!form)
        form = new TPersSuche3Form(MainForm());
    return *form;
}

int ChoosePersonOrNew(TPerson*& chosen)
{
    chosen = nullptr;
    TPersSuche3Form& form = PersSuche3Form();
    form.Prepare(cpSelectionWithNew);
    if (form.exec() != QDialog::Accepted)
        return caCancel;
    // Can be null although the dialog was accepted, so caTake alone does not promise a person.
    chosen = form.ChosenPerson;
    return caTake;
}

TPerson* ChoosePerson(int purpose, const QString& caption, const QString& groupCaption)
{
    TPersSuche3Form& form = PersSuche3Form();
    form.Prepare(purpose);
    // Set after Prepare, which puts its own title on plain selections.
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    // Tests for null rather than empty: the default argument keeps the title from Prepare, while
    // an empty but non-null text blanks it.
    if (!groupCaption.isNull())
        form.PersonGroupBox()->setTitle(groupCaption);
    if (form.exec() != QDialog::Accepted)
        return nullptr;
    return form.ChosenPerson;
}

TPerson* ChoosePersonOrTell(int purpose, const QString& caption)
{
    TPerson* person = ChoosePerson(purpose, caption);
    // ChoosePerson returns null for a cancel as well as for OK without a person. The shared form
    // still holds the result of its last run, which tells the two apart.
    if (!person && PersSuche3Form().result() == QDialog::Accepted)
        ShowPersonDoesNotExist();
    return person;
}

}  // namespace wzk
