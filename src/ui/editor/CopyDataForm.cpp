/*
 * Lets the user tick where a piece of data goes, persons in one list and facts in another, and
 * hands the ticked entries back as parallel lists. Fill loads both lists and keeps the source
 * person and the kind for the handlers that run later; exec() then shows the dialog, and Targets
 * reads the ticks after it closes. Each entry carries its record as an untyped pointer in the item
 * data, so both lists must be filled anew for each use. Ticks are also taken back by code, in
 * OKClick and GetTargetFamily, so that a couple does not get the same data twice.
 */
#include "ui/editor/CopyDataForm.h"

#include "base/StringList.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/FactTypeModel.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/TagInfo.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/search/PersonChoiceForm.h"
#include "ui/widgets/FormSupport.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

// The record behind an entry is stored here as void*, so the reader has to know the type: TPerson
// in the persons list, TMyData in the facts list.
constexpr int kObjectRole = Qt::UserRole;

QListWidgetItem* AddCheckItem(QListWidget* list, const QString& text, void* object, bool checked)
{
    // Given the list as parent, the item is appended at once and belongs to the list. The check
    // state set afterwards therefore already fires itemChanged and with it UpdateOK.
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setData(kObjectRole, QVariant::fromValue(object));
    return item;
}

template <typename T>
T* ObjectOf(const QListWidgetItem* item)
{
    // The cast is unchecked; T must be the type that was stored for this list. A null item gives
    // null.
    return item ? static_cast<T*>(item->data(kObjectRole).value<void*>()) : nullptr;
}

// The first entry of the person; null when not listed.
QListWidgetItem* FirstEntryOf(QListWidget* list, const TPerson* person)
{
    for (int i = 0; i < list->count(); ++i)
        if (ObjectOf<TPerson>(list->item(i)) == person)
            return list->item(i);
    return nullptr;
}

}  // namespace

// The wzk:: is needed: inside this initializer the plain name would find the static member itself.
// Being a std::function, the search can be replaced or emptied, which NewPersonButtonClick allows
// for.
std::function<TPerson*()> TCopyDataForm::ChoosePerson = [] { return wzk::ChoosePerson(0); };

TCopyDataForm::TCopyDataForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CopyDataForm"));
    setWindowTitle(QStringLiteral("Kopieren"));
    auto* v = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    auto* facts = Named(new QGroupBox(QStringLiteral("Ereignisse")), "FactsGroupBox");
    auto* fl = new QVBoxLayout(facts);
    FactsListBox = Named(new QListWidget, "FactsListBox");
    NewFactButton = Named(new QPushButton(QStringLiteral("Weiteres Ereignis...")), "NewFactButton");
    fl->addWidget(FactsListBox, 1);
    fl->addWidget(NewFactButton);
    auto* persons = Named(new QGroupBox(QStringLiteral("Personen")), "PersonsGroupBox");
    auto* pl = new QVBoxLayout(persons);
    PersonsListBox = Named(new QListWidget, "PersonsListBox");
    NewPersonButton = Named(new QPushButton(QStringLiteral("Weitere Person...")), "NewPersonButton");
    pl->addWidget(PersonsListBox, 1);
    pl->addWidget(NewPersonButton);
    lists->addWidget(facts);
    lists->addWidget(persons);
    v->addLayout(lists, 1);
    auto* group = Named(new QGroupBox(QStringLiteral("beim Kopieren zu Personen")), "CopyPersonGroup");
    auto* gl = new QVBoxLayout(group);
    // The two radio buttons exclude each other because they share the group box as parent; no
    // button group is needed.
    AlwaysPerson = Named(new QRadioButton(QStringLiteral("immer der Person zuordnen")), "CopyPersonGroup0");
    PartnershipIfPossible =
        Named(new QRadioButton(QStringLiteral("wenn möglich einer Partnerschaft zuordnen")), "CopyPersonGroup1");
    gl->addWidget(AlwaysPerson);
    gl->addWidget(PartnershipIfPossible);
    v->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OK = Named(new QPushButton(QStringLiteral("OK")), "OK");
    OK->setDefault(true);
    Abbruch = Named(new QPushButton(QStringLiteral("Abbrechen")), "Abbruch");
    buttons->addWidget(OK);
    buttons->addWidget(Abbruch);
    v->addLayout(buttons);

    // itemChanged fires for ticks set by the user and by code alike, so OK follows both.
    connect(FactsListBox, &QListWidget::itemChanged, this, [this] { UpdateOK(); });
    connect(PersonsListBox, &QListWidget::itemChanged, this, [this] { UpdateOK(); });
    connect(NewFactButton, &QPushButton::clicked, this, [this] { NewFactButtonClick(); });
    connect(NewPersonButton, &QPushButton::clicked, this, [this] { NewPersonButtonClick(); });
    // OK runs through OKClick, which settles doubled partners before accept().
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    ApplyFormFont(this);
    TranslateForm(this);
}

// A null fact stands for the person's own data. All entries start unticked, so OK stays disabled
// until something is ticked.
void TCopyDataForm::Fill(TPerson* person, TMyData* fact, int kind)
{
    m_source = person;
    m_kind = kind;
    PersonsListBox->clear();
    for (const TCopyPerson& c : CopyTargetPersons(person, fact))
        AddCheckItem(PersonsListBox, c.text, c.person, false);
    FactsListBox->clear();
    TStringList list;
    CopyTargetFacts(person, kind, fact, list);
    for (int i = 0; i < list.Count(); ++i)
        AddCheckItem(FactsListBox, list[i], list.Objects(i), false);
    setWindowTitle(TranslateKeyText(QStringLiteral("CopyX"), GetKindTitle(kind)));
    (Options().CopyPersonOption == 1 ? PartnershipIfPossible : AlwaysPerson)->setChecked(true);
    // Needed although itemChanged calls it too: with two empty lists no item signal fires, and OK
    // would keep its state from the last showing.
    UpdateOK();
}

// An unknown kind gives an empty string.
QString TCopyDataForm::GetKindTitle(int kind)
{
    return kind == ckAddress    ? TranslateKey(QStringLiteral("ADDR"))
           : kind == ckCitation ? TranslateKey(QStringLiteral("SOUR"))
           : kind == ckMedium   ? TranslateKey(QStringLiteral("OBJE"))
                                : QString();
}

// The ticks stay after the dialog closes, until the next Fill, so the caller can ask Targets()
// once this has returned.
int TCopyDataForm::Execute(TPerson* person, TMyData* fact, int kind)
{
    Fill(person, fact, kind);
    return exec();
}

// One tick in either list is enough: one fact and no person enables OK. The search ends at the
// first tick found.
void TCopyDataForm::UpdateOK()
{
    bool any = false;
    for (QListWidget* list : {FactsListBox, PersonsListBox})
        for (int i = 0; i < list->count() && !any; ++i)
            any = list->item(i)->checkState() == Qt::Checked;
    OK->setEnabled(any);
}

void TCopyDataForm::NewFactButtonClick()
{
    TMyData* fact = NewFact ? NewFact() : nullptr;
    if (!fact)
        return;
    const QString tag = GetTagWithType(fact);
    const bool family = fact->GetRoot() && fact->GetRoot()->GetTag() == u"FAM";
    // The kind doubles as the property number asked of TagInfo, so the ck constants must agree
    // with those numbers. A fact below a FAM record is checked by the family's rules, any other by
    // the person's. Without TagInfo the answer is no.
    if (TagInfo && (family ? TagInfo->FamTagProperty(tag, m_kind) : TagInfo->IndiTagProperty(tag, m_kind))) {
        TStringList list;
        if (AddCurrentFact)
            AddCurrentFact(list);
        for (int i = 0; i < list.Count(); ++i)
            AddCheckItem(FactsListBox, list[i], list.Objects(i), true);
        UpdateOK();
        return;
    }
    const QString k = QStringLiteral("TabNotPossible");
    // The new fact stays with the person; it only cannot take this kind of data.
    ShowMessageBox(TranslateKeyText2(k, GetKindTitle(m_kind), FactKindName(!family, tag)), MB_OK | MB_ICONWARNING, k);
}

void TCopyDataForm::NewPersonButtonClick()
{
    // Null means that no search is set or nobody was chosen; the list then stays as it is.
    TPerson* p = ChoosePerson ? ChoosePerson() : nullptr;
    if (!p)
        return;
    AddCheckItem(PersonsListBox, GetPersonNameByRecord(p), p, true);
    UpdateOK();
}

// Example: the source is A, the marriage of A and B is ticked and so is B. B is unticked, since
// the marriage takes the data for both.
void TCopyDataForm::OKClick()
{
    // The partner of a ticked partnership fact has it already.
    for (int i = 0; i < FactsListBox->count(); ++i) {
        const QListWidgetItem* item = FactsListBox->item(i);
        const TMyData* fact = ObjectOf<TMyData>(item);
        const TMyData* root = fact ? fact->GetRoot() : nullptr;
        if (item->checkState() != Qt::Checked || !root || root->GetTag() != u"FAM")
            continue;
        // OK stays enabled through this, as the family fact that caused it is still ticked.
        if (QListWidgetItem* partner = FirstEntryOf(PersonsListBox, GetOtherPartner(root, m_source)))
            partner->setCheckState(Qt::Unchecked);
    }
    accept();
}

// Both accept() and reject() end here, so the radio choice is remembered after Cancel too. The
// values 1 and 0 are those Fill reads.
void TCopyDataForm::done(int result)
{
    Options().CopyPersonOption = PartnershipIfPossible->isChecked() ? 1 : 0;
    QDialog::done(result);
}

// Null means that the data goes to the person itself. A call can change the persons list: the
// second callback unticks the partner whose family takes the data.
TMyData* TCopyDataForm::GetTargetFamily(TPerson* person)
{
    if (!PartnershipIfPossible->isChecked())
        return nullptr;
    return CopyTargetFamily(
        m_source, person,
        [this](TPerson* partner) {
            QListWidgetItem* item = FirstEntryOf(PersonsListBox, partner);
            return item && item->checkState() == Qt::Checked;
        },
        [this](TPerson* partner) {
            if (QListWidgetItem* item = FirstEntryOf(PersonsListBox, partner))
                item->setCheckState(Qt::Unchecked);
        });
}

// Reads the ticks afresh in each turn, because GetTargetFamily may untick a person further down.
// With C and D as a couple, C can take the family and D is then passed over. As ticks change, a
// second call may give another result.
TCopyTargets TCopyDataForm::Targets(bool withFamilies)
{
    TCopyTargets t;
    for (int i = 0; i < PersonsListBox->count(); ++i) {
        QListWidgetItem* item = PersonsListBox->item(i);
        if (item->checkState() != Qt::Checked)
            continue;  // unticked by a partner's family before it came
        TPerson* p = ObjectOf<TPerson>(item);
        t.persons << p;
        t.personTexts << item->text();
        // A null is appended as well, so that persons, personTexts and families keep the same
        // index.
        t.families << (withFamilies ? GetTargetFamily(p) : nullptr);
    }
    for (int i = 0; i < FactsListBox->count(); ++i) {
        QListWidgetItem* item = FactsListBox->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        t.facts << ObjectOf<TMyData>(item);
        t.factTexts << item->text();
    }
    return t;
}

TCopyDataForm& CopyDataForm()
{
    // Made at first use, which must come after the QApplication exists, and never deleted.
    static TCopyDataForm* form = new TCopyDataForm;
    return *form;
}

}  // namespace wzk
