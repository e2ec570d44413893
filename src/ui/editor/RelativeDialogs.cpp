/*
 * Asks the user the questions that come up when relatives are linked: name and sex of a new
 * person, which candidate, which parents, which children. TWidgetRelativeDialogs answers each with
 * a form that is made once and used again: Setup puts the question in, exec runs it, and the
 * answer is taken over only after a confirmation. Because the forms live on, Setup must replace
 * whatever the last question left behind. The candidate form also keeps its list of all persons
 * from one question to the next, and empties it when persons go or the data change.
 */
#include "ui/editor/RelativeDialogs.h"
#include "ui/editor/EditorWidgets.h"

#include "base/ComposedText.h"
#include "core/Ages.h"
#include "core/CoreGlobals.h"
#include "core/ListedPersons.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/PlaceIndex.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/editor/EditorIcons.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/LookupEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

void InformUser(const QString& key, const QString& text)
{
    UiMessage msg;
    msg.key = key;
    msg.text = text;
    msg.flags = MB_OK | MB_ICONINFORMATION;
    Ui().ShowMessage(msg);
}

// The keys name texts for TranslateKey, not the captions themselves; a mode without a case of its
// own gets the general "NewPerson".
QString CaptionKey(int mode)
{
    switch (mode) {
    case npmChild: return QStringLiteral("Child");
    case npmSibling: return QStringLiteral("BroSis");
    case npmPartner: return QStringLiteral("Partner");
    case npmFather: return QStringLiteral("Father");
    case npmMother: return QStringLiteral("Mother");
    default: return QStringLiteral("NewPerson");
    }
}

// OK and cancel (and any further buttons) under a dialog.
QDialogButtonBox* Buttons(QDialog* dialog, const char* cancelName, const QString& cancelText)
{
    auto* box = new QDialogButtonBox(dialog);
    // Setup of the parents and children forms looks the button up by this name to give it the
    // focus, so the name must stay the same in both places.
    auto* ok = Named(box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "OKButton");
    auto* cancel = Named(box->addButton(cancelText, QDialogButtonBox::RejectRole), cancelName);
    ok->setDefault(true);
    // accept is virtual, so a form with its own accept, such as TElternForm, gets to check the
    // input before it closes.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    (void)cancel;
    return box;
}

bool ProposeNames = true;  // "propose the birth name", kept while the program runs

}  // namespace

// ---- new person ------------------------------------------------------------------------------

TPersSuche1Form::TPersSuche1Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PersSuche1Form"));
    setWindowTitle(QStringLiteral("Neue Person"));
    auto* layout = new QVBoxLayout(this);
    auto* group = Named(new QGroupBox(QStringLiteral("Name")), "NameGroupBox");
    auto* form = new QFormLayout(group);
    m_surname = Named(new TLookupEdit, "EditNachnamen");
    m_given = Named(new QLineEdit, "EditVornamen");
    m_sex = Named(new QComboBox, "GeschlechtCB");
    // The order is tied to the numbers for the sex: Sex() returns the row plus 1, so "männlich" is
    // 1, "weiblich" 2 and "unbekannt" 3, and Setup takes the 1 off again.
    const struct {
        const char* text;
        const char* icon;
    } sexes[] = {{"männlich", "user"}, {"weiblich", "user_female"}, {"unbekannt", "user_silhouette"}};
    for (const auto& e : sexes)
        m_sex->addItem(EditorTabIcon(QString::fromLatin1(e.icon)), QString::fromUtf8(e.text));
    // Nothing is chosen at first, and accept refuses to close until the user has picked an entry.
    m_sex->setCurrentIndex(-1);
    form->addRow(Named(new QLabel(QStringLiteral("Geburtsname")), "GeburtsnameLabel"), m_surname);
    form->addRow(Named(new QLabel(QStringLiteral("Vorname(n)")), "VornamenLabel"), m_given);
    form->addRow(Named(new QLabel(QStringLiteral("Geschlecht")), "SexLabel"), m_sex);
    layout->addWidget(group);

    m_options = Named(new QMenu(this), "PopupOptionen");
    m_propose = Named(m_options->addAction(QStringLiteral("Geburtsname automatisch vorschlagen")), "AutoGebNameOption");
    m_propose->setCheckable(true);
    m_propose->setChecked(ProposeNames);
    // Switching the option replaces both name boxes at once, including anything typed so far.
    // FillNames sets the check mark again, but to the value it already has, so no second signal
    // follows.
    connect(m_propose, &QAction::toggled, this, [this](bool on) {
        ProposeNames = on;
        FillNames();
    });
    auto* optionsButton = Named(new QToolButton, "OptionenButton");
    optionsButton->setIcon(QIcon::fromTheme(QStringLiteral("preferences-system")));
    if (optionsButton->icon().isNull())
        optionsButton->setText(QStringLiteral("..."));  // no icon theme: still a visible button
    optionsButton->setToolTip(QStringLiteral("Optionen"));
    connect(optionsButton, &QToolButton::clicked, this, [this, optionsButton] {
        m_options->popup(optionsButton->mapToGlobal(QPoint(0, optionsButton->height() + 3)));
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(optionsButton);
    buttons->addStretch(1);
    auto* ok = Named(new QPushButton(QStringLiteral("&OK")), "OK");
    auto* cancel = Named(new QPushButton(QStringLiteral("&Abbrechen")), "Abbruch");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TPersSuche1Form::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    ApplyFormFont(this);
    // Its texts in the interface language from the start.
    TranslateForm(this);
}

// The proposals come from NewPersonSurname and NewPersonGivenNames, which accept also writes. If
// nobody sets them in between, the names entered last are proposed again. With the option off both
// boxes start empty.
void TPersSuche1Form::FillNames()
{
    m_propose->setChecked(ProposeNames);
    m_surname->setText(ProposeNames ? NewPersonSurname : QString());
    m_given->setText(ProposeNames ? NewPersonGivenNames : QString());
}

void TPersSuche1Form::Setup(const TNewPersonQuestion& q)
{
    // The form was built for an earlier question, and the interface language may have changed
    // since then.
    TranslateForm(this);
    // The first letter is raised only if there is a text; an empty translation has no character 0
    // to change.
    QString caption = TranslateKey(CaptionKey(q.Mode));
    if (!caption.isEmpty())
        caption[0] = caption[0].toUpper();
    setWindowTitle(caption);
    m_surname->SetStringList(&SurnameLookupList);
    FillNames();
    // A preset of 2 selects row 1, "weiblich". A preset outside 1 to 3 leaves the box without a
    // choice instead of guessing.
    m_sex->setCurrentIndex(q.SexPreset >= 1 && q.SexPreset <= 3 ? q.SexPreset - 1 : -1);
}

void TPersSuche1Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    // With a birth name the given names follow it.
    if (m_surname->text().isEmpty()) {
        m_surname->setFocus();
    } else {
        m_given->setFocus();
        // The cursor goes behind the proposed given names, so that further names can be typed on
        // directly.
        m_given->setCursorPosition(int(m_given->text().size()));
    }
}

// Returns 1 to 3, or -1 while nothing is chosen, which accept uses as its sign to refuse.
int TPersSuche1Form::Sex() const
{
    const int i = m_sex->currentIndex();
    return i >= 0 && i <= 2 ? i + 1 : -1;
}

// One of the two names is enough, but a sex must be chosen, if only "unbekannt". On a refusal the
// dialog stays open with the focus in the box concerned.
void TPersSuche1Form::accept()
{
    const QString surname = coretext::TrimControl(m_surname->text());
    const QString given = coretext::TrimControl(m_given->text());
    if (surname.isEmpty() && given.isEmpty()) {
        InformUser(QStringLiteral("NoNameEntered"), TranslateKey(QStringLiteral("NoNameEntered")));
        m_surname->setFocus();
        return;
    }
    if (Sex() < 0) {
        InformUser(QStringLiteral("SelectGender"), TranslateKey(QStringLiteral("SelectGender")));
        m_sex->setFocus();
        return;
    }
    // Written only after both checks, so a cancelled dialog leaves the old names in place. The
    // caller gets just the sex from AskNewPerson; the names reach it through these two variables.
    NewPersonSurname = surname;
    NewPersonGivenNames = given;
    QDialog::accept();
}

// ---- all persons -----------------------------------------------------------------------------

void TAllPersonsModel::Reload()
{
    // The rows are plain pointers to persons, so the list must be emptied or reloaded when persons
    // go. The check is a row number and means nothing in a new list, hence -1.
    beginResetModel();
    m_persons = ListedPersons();
    m_checked = -1;
    endResetModel();
}

void TAllPersonsModel::Clear()
{
    beginResetModel();
    m_persons.clear();
    m_checked = -1;
    endResetModel();
}

int TAllPersonsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: Qt asks for the rows below an entry with a valid parent, and there are none.
    return parent.isValid() ? 0 : int(m_persons.size());
}

// The check mark is worked out from m_checked, so no more than one row can ever show it. The text
// is built when the view asks for it, which spares making names for rows that are never drawn.
QVariant TAllPersonsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_persons.size()))
        return {};
    if (role == Qt::CheckStateRole)
        return index.row() == m_checked ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return {};
    return GetNameWithLifeSpan(m_persons[size_t(index.row())]);
}

Qt::ItemFlags TAllPersonsModel::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
}

// Unticking counts only for the row that is checked. With row 4 checked, ticking row 7 moves the
// check there, and unticking row 4 leaves none.
bool TAllPersonsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid())
        return false;
    if (value.toInt() == Qt::Checked)
        SetCheckedRow(index.row());
    else if (index.row() == m_checked)
        SetCheckedRow(-1);
    return true;
}

// A row outside the list means "none". Only the rows concerned are redrawn: a change from 2 to 5
// reports 2 and 5, a change from none to 5 reports 5 alone.
void TAllPersonsModel::SetCheckedRow(int row)
{
    if (row < 0 || row >= int(m_persons.size()))
        row = -1;
    if (row == m_checked)
        return;
    const int before = m_checked;
    m_checked = row;
    for (int r : {before, row})
        if (r >= 0)
            emit dataChanged(index(r), index(r), {Qt::CheckStateRole});
}

TPerson* TAllPersonsModel::PersonAt(int row) const
{
    return row >= 0 && row < int(m_persons.size()) ? m_persons[size_t(row)] : nullptr;
}

// Returns the first row at or after "from" whose list name begins with the text, ignoring case, or
// -1. An empty text would fit the very first person, so the search box doesn't call this without a
// text.
int TAllPersonsModel::FindPrefix(const QString& text, int from) const
{
    // The list is in name order: a walk from the start finds the first.
    // Composed forms: a name kept with a decomposed umlaut is found too.
    const QString typed = ComposedForm(text);
    for (int i = qMax(0, from); i < int(m_persons.size()); ++i)
        if (ComposedForm(GetPersonListName(m_persons[size_t(i)])).startsWith(typed, Qt::CaseInsensitive))
            return i;
    return -1;
}

// ---- the candidate list -------------------------------------------------------------------------

namespace {

// The person selection dialogs that exist: a load or save that ends makes
// their list of all persons anew.
QList<TPersonenAuswahlForm*>& LiveSelectionForms()
{
    static QList<TPersonenAuswahlForm*> forms;
    return forms;
}

}  // namespace

// Besides building its two pages, the form ties itself to the data in two ways: through the hook
// shared by the forms that exist, and through its own person observer. The destructor has to undo
// both.
TPersonenAuswahlForm::TPersonenAuswahlForm(QWidget* parent) : QDialog(parent)
{
    LiveSelectionForms().append(this);
    // There is one hook for all forms. Each constructor sets it to the same function, which walks
    // the list of forms, so it doesn't matter which form came last.
    PersonListHooks.ResetPersonSelectionList = [] {
        for (TPersonenAuswahlForm* form : LiveSelectionForms())
            form->ResetList();
    };
    setObjectName(QStringLiteral("PersonenAuswahlForm"));
    setProperty("HelpContext", 619);
    setWindowTitle(QStringLiteral("Auswahl Person"));
    auto* layout = new QVBoxLayout(this);
    m_label = Named(new QLabel, "LabelPerson");
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    layout->addWidget(Named(new QLabel(QStringLiteral("Auszuwählen ist ...")), "Label1"));
    layout->addWidget(m_label);
    m_tabs = Named(new QTabWidget, "PageControl");
    auto* proposals = Named(new QWidget, "Proposals");
    m_proposals = Named(new QListWidget, "PersonenListe");
    (new QVBoxLayout(proposals))->addWidget(m_proposals);
    m_tabs->addTab(proposals, QStringLiteral("Vorschläge"));
    auto* all = Named(new QWidget, "AllPersons");
    auto* allLayout = new QVBoxLayout(all);
    m_search = Named(new QLineEdit, "SearchEdit");
    m_all = Named(new QListView, "AlleListe");
    m_all->setModel(&m_model);
    // All rows have the same height, so the view needn't measure each one, which would have the
    // name of each person built.
    m_all->setUniformItemSizes(true);
    allLayout->addWidget(m_search);
    allLayout->addWidget(m_all);
    m_tabs->addTab(all, QStringLiteral("Alle Personen"));
    layout->addWidget(m_tabs, 1);
    // Page 1 is the list of all persons. It is filled when the page is opened, so a question
    // answered from the proposals costs no loading.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            FillAllPersons();
    });
    // A click on an entry or on its check box checks that entry alone.
    connect(m_proposals, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { CheckProposal(m_proposals->row(item)); });
    // Handles a box switched by keyboard as well, where no click follows. With the mouse,
    // itemClicked comes after the box has switched and checks the entry again, so clicking a
    // ticked box doesn't leave it empty.
    connect(m_proposals, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = m_proposals->row(item);
        if (item->checkState() == Qt::Checked)
            CheckProposal(row);
        else if (row == m_checkedProposal)
            m_checkedProposal = -1;
    });
    connect(m_all, &QListView::clicked, this, [this](const QModelIndex& index) { m_model.SetCheckedRow(index.row()); });
    // The name typed checks the first person of that name.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Emptying the box gives -1 and takes the check away, just like a name that isn't found.
        const int row = text.isEmpty() ? -1 : m_model.FindPrefix(text, 0);
        m_model.SetCheckedRow(row);
        if (row >= 0) {
            const QModelIndex index = m_model.index(row);
            m_all->setCurrentIndex(index);
            m_all->scrollTo(index, QAbstractItemView::PositionAtTop);
        } else {
            // A name nobody has chooses nobody: not the person an earlier
            // beginning of the text found.
            m_all->selectionModel()->clear();
        }
    });
    auto* buttons = new QHBoxLayout;
    m_ok = Named(new QPushButton(QStringLiteral("OK")), "ButtonOK");
    m_newPerson = Named(new QPushButton(QStringLiteral("&neue Person")), "NeuePerson");
    auto* cancel = Named(new QPushButton(QStringLiteral("Abbrechen")), "ButtonNein");
    m_ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_newPerson);
    buttons->addWidget(cancel);
    connect(m_ok, &QPushButton::clicked, this, &TPersonenAuswahlForm::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Goes past accept, since a new person is wanted and no entry needs to be checked.
    connect(m_newPerson, &QPushButton::clicked, this, [this] { done(caNewPerson); });
    // A double click first checks the entry, then confirms it.
    connect(m_proposals, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(m_all, &QListView::doubleClicked, this, [this] { accept(); });
    layout->addLayout(buttons);
    // The persons listed may go or change: the list is made anew.
    TPersonObserver observer;
    // Any removal or replacement empties the list, without asking whether that person is in it;
    // otherwise a row could keep a pointer to a person that is gone.
    observer.PersonRemovedOrReplaced = [this](TPerson*, TPerson*) { ResetList(); };
    observer.DataCleared = [this] { ResetList(); };
    m_observer = AddPersonObserver(std::move(observer));
    ApplyFormFont(this);
    // Wide enough for a name with dates and the number of children.
    resize(fontMetrics().height() * 38, fontMetrics().height() * 24);
    // Its texts in the interface language from the start.
    TranslateForm(this);
}

TPersonenAuswahlForm::~TPersonenAuswahlForm()
{
    // The observer's functions hold a pointer to this form and must not be called after it. The
    // shared hook goes only with the last form, as the others still need it.
    RemovePersonObserver(m_observer);
    LiveSelectionForms().removeOne(this);
    if (LiveSelectionForms().isEmpty())
        PersonListHooks.ResetPersonSelectionList = nullptr;
}

void TPersonenAuswahlForm::ResetList()
{
    // Emptied already and waiting to be filled: a group delete of many
    // persons resets the view once, not once a person.
    if (m_refill && m_model.rowCount() == 0)
        return;
    // The pointers are dropped at once, but new ones are fetched only when the page of all persons
    // is opened next.
    m_model.Clear();
    m_refill = true;
}

void TPersonenAuswahlForm::FillAllPersons()
{
    // The list is reused only if nothing asked for a refill, the data stamp is the one it was
    // filled at, and it has rows. An empty list is always loaded again.
    if (!m_refill && m_filledAt == DataChangeStamp && m_model.rowCount() > 0)
        return;
    BusyScope busy;
    Ui().ProgressBegin(TranslateKey(QStringLiteral("FillList")));
    m_model.Reload();
    Ui().ProgressEnd();
    m_refill = false;
    m_filledAt = DataChangeStamp;
}

// Moves the one check among the proposals: the old entry is unticked, then the new one ticked; a
// row outside the list leaves none. The blocker stops itemChanged from leading back here for each
// of the two steps. It silences the list widget only, not its model, so the marks are still
// redrawn.
void TPersonenAuswahlForm::CheckProposal(int row)
{
    const QSignalBlocker block(m_proposals);
    if (m_checkedProposal >= 0 && m_checkedProposal < m_proposals->count())
        m_proposals->item(m_checkedProposal)->setCheckState(Qt::Unchecked);
    m_checkedProposal = row >= 0 && row < m_proposals->count() ? row : -1;
    if (m_checkedProposal >= 0)
        m_proposals->item(m_checkedProposal)->setCheckState(Qt::Checked);
}

void TPersonenAuswahlForm::Setup(const TCandidateChoice& choice)
{
    TranslateForm(this);
    m_label->setText(choice.Label);
    {
        const QSignalBlocker block(m_proposals);
        m_proposals->clear();
        for (const TPersonEntry& e : choice.Proposals) {
            auto* item = new QListWidgetItem(e.Text, m_proposals);
            // The person travels with the entry as an untyped pointer; Chosen casts it back, so
            // both places must use the same role and type.
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(e.Person)));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    // The old entries are gone. The old row number would now point at an entry of the new question
    // and must be forgotten before CheckProposal is called.
    m_checkedProposal = -1;
    // The list of all persons stays while the data are unchanged; only its
    // check goes.
    if (m_refill || m_filledAt != DataChangeStamp)
        ResetList();
    m_model.SetCheckedRow(-1);
    {
        const QSignalBlocker block(m_search);
        m_search->clear();
    }
    m_all->clearSelection();
    // A single proposal is the choice unless the user says otherwise;
    // among several nobody is taken for the user.
    if (m_proposals->count() == 1)
        CheckProposal(0);
    // Cleared so that the answer to the previous question can't be taken for one to this question.
    ChosenPerson = nullptr;
    {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(0);
    }
}

void TPersonenAuswahlForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    // Without proposals a new person is the likely answer.
    if (m_proposals->count() == 0)
        m_newPerson->setFocus();
    else
        m_ok->setFocus();
}

// The page in front decides. If the single proposal is checked but the user has switched to all
// persons and checked nobody there, the answer is null and not the proposal.
TPerson* TPersonenAuswahlForm::Chosen() const
{
    if (m_tabs->currentIndex() == 1)
        return m_model.PersonAt(m_model.CheckedRow());
    const QListWidgetItem* item = m_checkedProposal >= 0 ? m_proposals->item(m_checkedProposal) : nullptr;
    return item ? static_cast<TPerson*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

void TPersonenAuswahlForm::accept()
{
    TPerson* chosen = Chosen();
    if (!chosen) {
        // A name typed on the page of all persons that led to nobody gets the message about an
        // unknown person; in the other cases the user is told that nobody is chosen.
        const QString key = m_tabs->currentIndex() == 1 && !m_search->text().isEmpty() ? QStringLiteral("PersonIsUnknown")
                                                                                      : QStringLiteral("NoPersonChoosen");
        InformUser(key, TranslateKey(key));
        return;
    }
    ChosenPerson = chosen;
    // Ends with caTake instead of the usual accepted result, because ChooseCandidate tells three
    // outcomes apart.
    done(caTake);
}

// ---- father and mother -----------------------------------------------------------------------

TElternForm::TElternForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ElternForm"));
    setWindowTitle(QStringLiteral("Eltern"));
    auto* form = new QFormLayout(this);
    m_kind = Named(new QLabel, "LabelKind");
    QFont bold = m_kind->font();
    bold.setBold(true);
    m_kind->setFont(bold);
    form->addRow(Named(new QLabel(QStringLiteral("Kind")), "KindLabel"), m_kind);
    m_father = Named(new QComboBox, "CBVater");
    m_mother = Named(new QComboBox, "CBMutter");
    form->addRow(Named(new QLabel(QStringLiteral("Vater")), "VaterLabel"), m_father);
    form->addRow(Named(new QLabel(QStringLiteral("Mutter")), "MutterLabel"), m_mother);
    form->addRow(Buttons(this, "CancelButton", QStringLiteral("&Abbruch")));
    ApplyFormFont(this);
    setMinimumWidth(fontMetrics().height() * 24);
    // Its texts in the interface language from the start.
    TranslateForm(this);
}

// Fills both boxes in the order of the lists, so a row number is also the position in the list:
// row 2 of the father's box is Fathers[2]. An index of -1 leaves the box without a choice.
void TElternForm::Setup(const TParentsChoice& choice)
{
    TranslateForm(this);
    // accept needs the whole question for its check, not just the two rows, so a copy is kept for
    // as long as the dialog is open.
    m_choice = choice;
    m_kind->setText(choice.LabelKind);
    for (auto [box, list, index] : {std::tuple{m_father, &choice.Fathers, choice.Father},
                                    std::tuple{m_mother, &choice.Mothers, choice.Mother}}) {
        box->clear();
        for (const TPersonEntry& e : *list)
            box->addItem(e.Text);
        box->setCurrentIndex(index);
    }
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("OKButton")))
        ok->setFocus();
}

// Writes the two positions only and leaves the rest of the question as it is. accept uses it on a
// copy, ChooseParents on the caller's own.
void TElternForm::Read(TParentsChoice& choice) const
{
    choice.Father = m_father->currentIndex();
    choice.Mother = m_mother->currentIndex();
}

// The check runs on a copy with the current rows put in, so a refused choice never reaches the
// caller. An empty refusal means the pair is accepted; otherwise the dialog stays open.
void TElternForm::accept()
{
    TParentsChoice c = m_choice;
    Read(c);
    const QString refusal = ParentsChoiceRefusal(c);
    if (!refusal.isEmpty()) {
        // This refusal names the person who has to be chosen. The other branch shows the text
        // about differing parents whatever its key is, so a further kind of refusal would need a
        // branch of its own.
        if (refusal == u"ThisPersonMustBeSelected")
            InformUser(refusal, TranslateKeyText(QStringLiteral("ThisPersonMustBeSelected"),
                                             GetPersonDisplayName(c.RequiredPerson)));
        else
            InformUser(refusal, TranslateKey(QStringLiteral("ParentsMustDiffer")));
        return;
    }
    QDialog::accept();
}

// ---- children --------------------------------------------------------------------------------

TKinderForm::TKinderForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KinderForm"));
    setWindowTitle(QStringLiteral("Kinder"));
    auto* layout = new QVBoxLayout(this);
    // Two headings are built, one for the children of a couple and one for those of a single
    // person; Setup shows one and hides the other.
    m_common = Named(new QWidget, "GemeinsameKinder");
    auto* common = new QVBoxLayout(m_common);
    common->setContentsMargins(0, 0, 0, 0);
    common->addWidget(Named(new QLabel(QStringLiteral("Auswahl der gemeinsamen Kinder der Eheleute ...")),
                            "GemeinsameLabel"));
    m_labelFather = Named(new QLabel, "LabelVater");
    m_labelMother = Named(new QLabel, "LabelMutter");
    common->addWidget(m_labelFather);
    common->addWidget(m_labelMother);
    m_single = Named(new QWidget, "Kinder");
    auto* single = new QVBoxLayout(m_single);
    single->setContentsMargins(0, 0, 0, 0);
    single->addWidget(Named(new QLabel(QStringLiteral("Auswahl der Kinder von ...")), "KinderLabel"));
    m_labelName = Named(new QLabel, "LabelName");
    single->addWidget(m_labelName);
    for (QLabel* l : {m_labelFather, m_labelMother, m_labelName}) {
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
    }
    layout->addWidget(m_common);
    layout->addWidget(m_single);
    m_list = Named(new QListWidget, "KinderListe");
    layout->addWidget(m_list, 1);
    layout->addWidget(Buttons(this, "CancelButton", QStringLiteral("Abbrechen")));
    ApplyFormFont(this);
    resize(fontMetrics().height() * 26, fontMetrics().height() * 20);
    // Its texts in the interface language from the start.
    TranslateForm(this);
}

void TKinderForm::Setup(const TChildrenChoice& choice)
{
    TranslateForm(this);
    m_common->setVisible(choice.CommonChildrenMode);
    m_single->setVisible(!choice.CommonChildrenMode);
    m_labelFather->setText(choice.LabelFather);
    m_labelMother->setText(choice.LabelMother);
    m_labelName->setText(choice.LabelName);
    m_list->clear();
    for (const TPersonEntry& e : choice.Children) {
        auto* item = new QListWidgetItem(e.Text, m_list);
        // An entry that isn't enabled shows its check mark, but the user can neither select nor
        // switch it, so Read returns the state it came with.
        item->setFlags(e.Enabled ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable
                                 : Qt::ItemIsUserCheckable);
        item->setCheckState(e.Checked ? Qt::Checked : Qt::Unchecked);
    }
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("OKButton")))
        ok->setFocus();
}

// Entry i of the list belongs to Children[i], because Setup adds them in that order; the list must
// not be sorted in between. Stopping at the shorter of the two keeps both accesses in range.
void TKinderForm::Read(TChildrenChoice& choice) const
{
    for (int i = 0; i < choice.Children.size() && i < m_list->count(); ++i)
        choice.Children[i].Checked = m_list->item(i)->checkState() == Qt::Checked;
}

// ---- answering the linking operations ------------------------------------------------------------

namespace {

// Made once, on first use, and kept for the program's run.
template <typename Form>
Form& Dialog()
{
    // One form for each type, made at the first question, when the application object already
    // exists. It is never deleted, so no widget is destroyed after the application object at the
    // end of the program. A second question of the same kind while the first is open would
    // overwrite it.
    static Form* form = new Form(nullptr);
    return *form;
}

}  // namespace

bool TWidgetRelativeDialogs::AskNewPerson(const TNewPersonQuestion& question, int& sex)
{
    TPersSuche1Form& form = Dialog<TPersSuche1Form>();
    form.Setup(question);
    if (form.exec() != QDialog::Accepted)
        return false;
    // Set only after OK; on a cancel the caller's value stays as it was.
    sex = form.Sex();
    return true;
}

int TWidgetRelativeDialogs::ChooseCandidate(const TCandidateChoice& choice, TPerson*& chosen)
{
    TPersonenAuswahlForm& form = Dialog<TPersonenAuswahlForm>();
    form.Setup(choice);
    const int result = form.exec();
    // The pointer is passed on only for caTake, so a caller who gets caNewPerson or caCancel
    // always finds null.
    chosen = result == caTake ? form.ChosenPerson : nullptr;
    // Closing the window or pressing Escape gives Qt's own rejected result; whatever isn't one of
    // the two known answers becomes caCancel.
    return result == caTake || result == caNewPerson ? result : caCancel;
}

bool TWidgetRelativeDialogs::ChooseParents(TParentsChoice& choice)
{
    TElternForm& form = Dialog<TElternForm>();
    form.Setup(choice);
    // Read is skipped on a cancel, so the caller's choice is unchanged when false comes back;
    // ChooseChildren works the same way.
    if (form.exec() != QDialog::Accepted)
        return false;
    form.Read(choice);
    return true;
}

bool TWidgetRelativeDialogs::ChooseChildren(TChildrenChoice& choice)
{
    TKinderForm& form = Dialog<TKinderForm>();
    form.Setup(choice);
    if (form.exec() != QDialog::Accepted)
        return false;
    form.Read(choice);
    return true;
}

void InstallRelativeDialogs()
{
    // Static because only its address is handed over: the object has to outlast this call and each
    // question asked later.
    static TWidgetRelativeDialogs dialogs;
    SetRelativeDialogs(&dialogs);
}

}  // namespace wzk
