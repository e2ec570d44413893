/*
 * Proposes tasks for a chosen group of persons and inserts them once the user agrees. The search
 * window turns its radio buttons into a group and a criterion, has the matching proposals
 * collected and hands them to the results window. There the user discards them or takes them all,
 * and only taking them changes data. Both windows are reused, so the results are cleared before
 * each search and the start person is read again at each showing.
 */
#include "ui/research/AutoTasksForm.h"

#include "base/FileNames.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "ui/navigator/Navigator.h"
#include "ui/search/PersonChoiceForm.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Sorts by the column the tree is currently sorted by, ignoring letter case and following the
// user's language. An item outside a tree compares by the first column.
class TProposalItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        return QString::localeAwareCompare(text(c).toCaseFolded(), other.text(c).toCaseFolded()) < 0;
    }
};

}  // namespace

TPersonResultsForm& PersonResultsForm() { return MainWindowDialog<TPersonResultsForm>(); }
TAutoTasksForm& AutoTasksForm() { return MainWindowDialog<TAutoTasksForm>(); }

TPersonResultsForm::TPersonResultsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PersonResultsForm"));
    setWindowTitle(QStringLiteral("Aufgaben"));
    resize(620, 440);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Named(new QLabel(QStringLiteral("Aufgaben:")), "TasksLabel"));
    TaskCount = Named(new QLabel, "_TaskCount");
    top->addWidget(TaskCount);
    top->addStretch();
    v->addLayout(top);
    PersonsDataTree = Named(new QTreeWidget, "PersonsDataTree");
    PersonsDataTree->setHeaderLabels({QStringLiteral("Person"), QStringLiteral("Aufgabe")});
    PersonsDataTree->setRootIsDecorated(false);
    PersonsDataTree->setColumnWidth(0, 250);
    PersonsDataTree->header()->setStretchLastSection(true);
    PersonsDataTree->setAlternatingRowColors(true);
    PersonsDataTree->setStyleSheet(QStringLiteral("QTreeView { alternate-background-color: white; background: #E4F4FF; }"));
    PersonsDataTree->setSortingEnabled(true);
    // The list starts sorted by person; with sorting on, rows added later are put in their place
    // at once.
    PersonsDataTree->sortByColumn(0, Qt::AscendingOrder);
    KeepSortDirectionOnNewColumn(PersonsDataTree);
    v->addWidget(PersonsDataTree, 1);
    auto* b = new QHBoxLayout;
    b->addStretch();
    auto* discard = Named(new QPushButton(QStringLiteral("Verwerfen")), "Close");
    auto* take = Named(new QPushButton(QStringLiteral("Übernehmen")), "OK");
    take->setDefault(true);
    b->addWidget(discard);
    b->addWidget(take);
    v->addLayout(b);
    connect(discard, &QPushButton::clicked, this, &QDialog::reject);
    // The proposals are applied and the counts shown while this window is still open; it closes
    // after the user has confirmed the message.
    connect(take, &QPushButton::clicked, this, [this] {
        CloseClick();
        accept();
    });
    ApplyFormFont(this);
    TranslateForm(this);
}

// Rows and proposals must go together, because each row holds an index into Proposals.
void TPersonResultsForm::ClearResults()
{
    PersonsDataTree->clear();
    Proposals.clear();
}

void TPersonResultsForm::AddProposal(TPerson* person, const QString& text)
{
    Proposals.append({person, text});
    auto* item = new TProposalItem(QStringList{ProposalPersonText(person), text});
    // The index is stored with the row since sorting moves rows but not proposals. The third
    // proposal gets index 2, wherever its row ends up.
    item->setData(0, Qt::UserRole, int(Proposals.size() - 1));
    PersonsDataTree->addTopLevelItem(item);
}

// Returns whether there was anything to show, not whether the user took it. With show false the
// rows and the count are ready but no window opens, so a caller can go on to CloseClick itself.
bool TPersonResultsForm::ShowResults(bool show)
{
    PersonsDataTree->sortItems(PersonsDataTree->sortColumn(), PersonsDataTree->header()->sortIndicatorOrder());
    if (Proposals.isEmpty()) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NoPersonFound")), QStringLiteral("NoPersonFound"));
        return false;
    }
    TaskCount->setText(FormatIntGrouped(int(Proposals.size())));
    if (show)
        exec();
    return true;
}

// Applies the whole list, whatever rows are selected. The message names the inserted tasks even
// when there are none, but those that already existed only above zero: 3 inserted and 2 existing
// give three lines of text, 3 and 0 give two. The list isn't emptied here; ClearResults does that.
TTaskApplyCount TPersonResultsForm::CloseClick()
{
    const TTaskApplyCount n = ApplyTaskProposals(Proposals);
    QString text = TranslateKey(QStringLiteral("NewTasks")) + QStringLiteral("\r\n") +
                   TranslateKeyCount(QStringLiteral("XInserted"), n.inserted);
    if (n.existing > 0)
        text += QStringLiteral("\r\n") + TranslateKeyCount(QStringLiteral("XAlreadyExisting"), n.existing);
    ShowMessageBox(text, MB_OK | MB_ICONINFORMATION, QStringLiteral("NewTasks"));
    return n;
}

TAutoTasksForm::TAutoTasksForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AutoTasksForm"));
    // The start person is a plain pointer into the data. The callback resets it so that it doesn't
    // point to a person who went with the data.
    ForgetPersonsWithData(this, [this] { StartPerson = nullptr; });
    setWindowTitle(QStringLiteral("Automatische Aufgabenerstellung"));
    auto* v = new QVBoxLayout(this);
    auto* group = Named(new QGroupBox(QStringLiteral("Personengruppe")), "PersonGroup");
    auto* gv = new QVBoxLayout(group);
    rbAllPersons = Named(new QRadioButton(QStringLiteral("alle Personen")), "rbAllPersons");
    rbAncestors = Named(new QRadioButton(QStringLiteral("direkte Vorfahren von ...")), "rbAncestors");
    PersonButton = Named(new QPushButton(QStringLiteral("...")), "_PersonButton");
    rbLivingPersons = Named(new QRadioButton(QStringLiteral("nur lebende Personen")), "rbLivingPersons");
    rbDeadPersons = Named(new QRadioButton(QStringLiteral("nur nicht-lebende Personen")), "rbDeadPersons");
    // Radio buttons exclude each other within one parent. The two group boxes therefore allow one
    // choice each, and the button in the nested row still belongs to the first box.
    rbAllPersons->setChecked(true);
    gv->addWidget(rbAllPersons);
    auto* anc = new QHBoxLayout;
    anc->addWidget(rbAncestors);
    anc->addWidget(PersonButton, 1);
    gv->addLayout(anc);
    gv->addWidget(rbLivingPersons);
    gv->addWidget(rbDeadPersons);
    v->addWidget(group);
    auto* opts = Named(new QGroupBox(QStringLiteral("Aufgabe erstellen bei Personen ...")), "TaskOptions");
    auto* ov = new QVBoxLayout(opts);
    rbQuestionMark = Named(new QRadioButton(QStringLiteral("mit Fragezeichen in Name, Datum oder Ort")), "rbQuestionMark");
    rbNoSources = Named(new QRadioButton(QStringLiteral("gänzlich ohne Quelle")), "rbNoSources");
    rbFactsNoSources = Named(new QRadioButton(QStringLiteral("für Ereignisse (Datum/Ort) ohne Quelle")), "rbFactsNoSources");
    rbFixedText = Named(new QRadioButton(QStringLiteral("der Personengruppe mit festem Text ...")), "rbFixedText");
    FixedTextEdit = Named(new QLineEdit(QStringLiteral("???")), "_FixedTextEdit");
    rbQuestionMark->setChecked(true);
    for (QRadioButton* r : {rbQuestionMark, rbNoSources, rbFactsNoSources, rbFixedText})
        ov->addWidget(r);
    ov->addWidget(FixedTextEdit);
    v->addWidget(opts);
    auto* b = new QHBoxLayout;
    b->addStretch();
    auto* search = Named(new QPushButton(QStringLiteral("Suchen")), "OK");
    auto* close = Named(new QPushButton(QStringLiteral("Schließen")), "Abbruch");
    search->setDefault(true);
    b->addWidget(search);
    b->addWidget(close);
    v->addLayout(b);
    // A change of choice fires twice, for the button that goes off and the one that goes on.
    // UpdateEnabled just reads the current state, so running it twice does no harm.
    for (QRadioButton* r : {rbAllPersons, rbAncestors, rbLivingPersons, rbDeadPersons, rbFixedText, rbQuestionMark,
                            rbNoSources, rbFactsNoSources})
        connect(r, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    connect(PersonButton, &QPushButton::clicked, this, [this] { PersonButtonClick(); });
    // The lambda lets OKClick use its default argument. Connected directly, the signal would pass
    // the button's checked state as show.
    connect(search, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    ApplyFormFont(this);
    TranslateForm(this);
    // The default choices were set before the signals were connected, so the enabled states need
    // this first call.
    UpdateEnabled();
}

void TAutoTasksForm::UpdateEnabled()
{
    PersonButton->setEnabled(rbAncestors->isChecked());
    FixedTextEdit->setEnabled(rbFixedText->isChecked());
}

// Takes the start person from the navigator's slot 1 at each showing, which replaces one chosen by
// hand earlier. Without a navigator there is none, and the button shows "...". The name is set
// before adjustSize, so that the window is sized and centred for its length.
void TAutoTasksForm::showEvent(QShowEvent* event)
{
    TNavigator* navigator = Navigator();
    StartPerson = navigator ? navigator->SlotPerson(1) : nullptr;
    PersonButton->setText(StartPerson ? GetPersonDisplayName(StartPerson) : QStringLiteral("..."));
    UpdateEnabled();
    adjustSize();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    QDialog::showEvent(event);
    // The search button is found by its object name; renaming it would quietly lose the focus.
    if (auto* search = findChild<QPushButton*>(QStringLiteral("OK")))
        search->setFocus();
}

void TAutoTasksForm::PersonButtonClick()
{
    TPersSuche3Form choice(this);
    choice.setWindowTitle(TranslateKey(QStringLiteral("SelectStartPerson")));
    choice.Prepare(cpSelection);
    // Cancelling keeps the earlier start person and the button's text.
    if (choice.exec() != QDialog::Accepted)
        return;
    StartPerson = choice.ChosenPerson;
    const QString name = StartPerson ? GetPersonDisplayName(StartPerson) : QString();
    // A person without a display name shows as "..." as well, so the dots alone don't prove that
    // no one is chosen.
    PersonButton->setText(name.isEmpty() ? QStringLiteral("...") : name);
}

// Runs the search and passes the result on; this window stays open, so the user can search again
// with other choices. An empty fixed text is refused before the old results are cleared, and the
// other criteria don't look at that field.
void TAutoTasksForm::OKClick(bool show)
{
    if (rbFixedText->isChecked() && FixedTextEdit->text().isEmpty()) {
        ShowMessageBox(TranslateKey(QStringLiteral("MissingTaskName")), MB_OK | MB_ICONINFORMATION,
                       QStringLiteral("MissingTaskName"));
        FixedTextEdit->setFocus();
        return;
    }
    TPersonResultsForm& results = PersonResultsForm();
    results.ClearResults();
    // Both choices end in a fallback: a group that is none of the three tested means all persons,
    // and a criterion that is none of its three means the question mark. A new radio button needs
    // its own test here, or it would act as the fallback.
    const TAutoTaskGroup group = rbAncestors->isChecked()       ? TAutoTaskGroup::Ancestors
                                 : rbLivingPersons->isChecked() ? TAutoTaskGroup::Living
                                 : rbDeadPersons->isChecked()   ? TAutoTaskGroup::Dead
                                                                : TAutoTaskGroup::All;
    const TAutoTaskCriterion criterion = rbNoSources->isChecked()        ? TAutoTaskCriterion::NoSources
                                         : rbFactsNoSources->isChecked() ? TAutoTaskCriterion::FactsNoSources
                                         : rbFixedText->isChecked()      ? TAutoTaskCriterion::FixedText
                                                                         : TAutoTaskCriterion::QuestionMark;
    // Start person and fixed text are passed on whatever is chosen; the start person may be null.
    for (const TTaskProposal& p : CollectTaskProposals(group, StartPerson, criterion, FixedTextEdit->text()))
        results.AddProposal(p.person, p.text);
    // Finding nothing is handled there with a message, so the result needs no check here.
    results.ShowResults(show);
}

}  // namespace wzk
