// The basics page of simple input: the few values most persons need, in
// group boxes (name, birth, religion, christening, occupation, one box per
// partnership, death, burial), each with a "More" button that opens the
// details dialog for the whole fact and a link to the place manager.

#include "ui/editor/EingabeForm.h"

#include "core/CallNames.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NaviCache.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/PersonFactModel.h"
#include "core/PlaceIndex.h"
#include "dates/DateInput.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/editor/DetailsForm.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/editor/PersonMediaPage.h"
#include "ui/widgets/LookupEdit.h"
#include "ui/widgets/WindowHelpers.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace wzk {

namespace {

// The object name is more than a label: BuildBasicsPage and AddMarriageBox find these buttons
// again by it. The button has no parent yet; the layout it is added to provides one.
QToolButton* SmallButton(const QString& name, const QString& icon, QStyle::StandardPixmap fallback, int size)
{
    auto* b = new QToolButton;
    b->setObjectName(name);
    // Where the icon theme lacks the name the icon is null, and the style's standard picture takes
    // its place.
    const QIcon themed = QIcon::fromTheme(icon);
    b->setIcon(themed.isNull() ? QApplication::style()->standardIcon(fallback) : themed);
    b->setIconSize(QSize(size, size));
    b->setAutoRaise(true);
    b->setToolTip(QStringLiteral("Details"));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QToolButton* PlaceLink(const QString& name)
{
    auto* b = SmallButton(name, QStringLiteral("mark-location"), QStyle::SP_DirLinkIcon, 16);
    b->setToolTip(QStringLiteral("Ortsverwaltung"));
    // Hidden explicitly, so showing the group box does not bring it up; UpdatePlaceLink decides
    // when it appears.
    b->hide();
    return b;
}

// The caption of partnership i: "MARR - partner", and not married or divorced.
QString MarriageCaption(TPerson* p, int i, TMyData* family)
{
    // The person must not be null. The spouse's name follows the same two name options for every
    // partnership.
    const TOptions& o = Options();
    QString caption = LookupTranslation(QStringLiteral("MARR"), true) + QStringLiteral(" - ") +
                      GetPersonNameText(p->GetSpouse(i), o.VornamenZuerstImNavigator, o.RufnameOnly);
    // Not married wins over divorced, so a family with both marks shows only the first. A divorced
    // one ends in the sign from the options, or in "(o|o)" when that option is empty.
    if (IsNotMarriedFamily(family))
        caption += QStringLiteral(" (") + TranslateKey(QStringLiteral("notmarried")) + u')';
    else if (p->IsFamilyDivorced(i))
        caption += QStringLiteral(" (") + (o.geschieden.isEmpty() ? QStringLiteral("o|o") : o.geschieden) + u')';
    return caption;
}

// The date box with the focus is normalised before it is read; what is
// stored follows the rule of every date box.
QString DateOf(TEingabeForm* form, QLineEdit* box)
{
    // editingFinished comes only on Enter or when the focus leaves, so a box still being typed in
    // has not been through DatumExit when storing starts.
    if (box->hasFocus())
        form->DatumExit(box);
    // Read after DatumExit, which sets the modified flag when it changes the text. A box nobody
    // touched gives its text back as filled, without the conversion.
    return box->isModified() ? StoredDateOfBox(box->text()) : box->text();
}

}  // namespace

// One group box of the page: its icon and "More" buttons, and one box
// (religion, occupation) or the date and place boxes with the place link.
QWidget* TEingabeForm::BasicGroup(const char* key, const char* caption, bool twoBoxes)
{
    // The grid's columns are: icon, labels, edit boxes, place link, "More" button. With two boxes
    // the icon spans both rows. The caller fills columns 1 to 3.
    const QString k = QString::fromLatin1(key);
    auto* box = new QGroupBox(QString::fromUtf8(caption));
    // The key makes the names: "Birth" gives BasicsBirthBox, BasicsBirthIcon and BasicsBirthMore.
    // Other methods look the widgets up by these names, so a changed pattern must be changed there
    // too.
    box->setObjectName(QStringLiteral("Basics") + k + QStringLiteral("Box"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(SmallButton(QStringLiteral("Basics") + k + QStringLiteral("Icon"), QStringLiteral("document-properties"),
                                QStyle::SP_FileDialogInfoView, 24),
                    0, 0, twoBoxes ? 2 : 1, 1);
    grid->addWidget(SmallButton(QStringLiteral("Basics") + k + QStringLiteral("More"), QStringLiteral("go-next"),
                                QStyle::SP_ArrowRight, 16),
                    0, 4);
    // Only the edit column grows, so extra width goes to the boxes.
    grid->setColumnStretch(2, 1);
    return box;
}

void TEingabeForm::BuildBasicsPage(QWidget* page)
{
    m_basicScroll = new QScrollArea;
    m_basicScroll->setObjectName(QStringLiteral("BasicScrollBox"));
    m_basicScroll->setWidgetResizable(true);
    // A bar that is always there keeps the boxes' width steady when partnership boxes come and go.
    m_basicScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    (new QVBoxLayout(page))->addWidget(m_basicScroll);
    // The column layout is set on the inner widget before this call, as a scroll area needs to
    // show it properly. AddMarriageBox gets the column back through the scroll area's widget.
    m_basicScroll->setWidget(inner);

    auto named = [](QLineEdit* e, const char* name) {
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    // name, birth, religion, christening, occupation, marriage, death, burial
    const struct {
        // first and second are the object names of the edit boxes; date and place point to the
        // form's members that the loop fills. The row's shape chooses the branch: no second name
        // makes a single box (Religion, Job), a second without a link makes the name group, and
        // both make date and place. The name branch sets its two members directly and does not use
        // the row's pointers.
        const char* key;
        const char* caption;
        const char* first;
        const char* second;
        const char* link;
        QLineEdit** date;
        TLookupEdit** place;
    } groups[] = {
        {"Name", "Name", "GeburtsnameEdit", "VornamenEdit", nullptr, &m_basicGiven, &m_basicSurname},
        {"Birth", "Geburt", "GeburtDatumEdit", "GeburtOrtEdit", "OrtsOvBirth", &m_basicBirthDate, &m_basicBirthPlace},
        {"Religion", "Religion", "ReligionEdit", nullptr, nullptr, nullptr, &m_basicReligion},
        {"Christening", "Taufe", "TaufDatumEdit", "TaufOrtEdit", "OrtsOvChristening", &m_basicChrDate, &m_basicChrPlace},
        {"Job", "Beruf", "JobEdit", nullptr, nullptr, nullptr, &m_basicJob},
        {"Marriage", "Heirat", "MarriageDatumEdit", "MarriageOrtEdit", "OrtsOvMarriage", &m_basicMarriageDate,
         &m_basicMarriagePlace},
        {"Death", "Tod", "TodDatumEdit", "TodOrtEdit", "OrtsOvDeath", &m_basicDeathDate, &m_basicDeathPlace},
        {"Burial", "Bestattung", "GrabDatumEdit", "GrabOrtEdit", "OrtsOvBurial", &m_basicBurialDate, &m_basicBurialPlace},
    };
    for (const auto& g : groups) {
        QWidget* box = BasicGroup(g.key, g.caption, g.second != nullptr);
        // The cast holds because BasicGroup always installs a grid layout.
        auto* grid = static_cast<QGridLayout*>(box->layout());
        const QString k = QString::fromLatin1(g.key);
        if (!g.second) {
            *g.place = static_cast<TLookupEdit*>(named(new TLookupEdit, g.first));
            // Spans columns 1 to 3, since there is neither label nor link, and leaves column 4 to
            // the "More" button.
            grid->addWidget(*g.place, 0, 1, 1, 3);
        } else if (!g.link) {
            // the name: surname (a lookup edit) and given names
            m_basicSurname = static_cast<TLookupEdit*>(named(new TLookupEdit, g.first));
            m_basicGiven = named(new QLineEdit, g.second);
            grid->addWidget(new QLabel(QStringLiteral("Geburtsname")), 0, 1);
            grid->addWidget(m_basicSurname, 0, 2, 1, 2);
            grid->addWidget(new QLabel(QStringLiteral("Vornamen")), 1, 1);
            grid->addWidget(m_basicGiven, 1, 2, 1, 2);
            grid->itemAtPosition(0, 1)->widget()->setObjectName(QStringLiteral("BasicsNameSurnameLabel"));
            grid->itemAtPosition(1, 1)->widget()->setObjectName(QStringLiteral("BasicsNameGivenLabel"));
            // textEdited fires for the user's typing only, so filling the boxes in ShowBasics does
            // not rewrite the header's name.
            connect(m_basicSurname, &QLineEdit::textEdited, this, [this] { BasicNameChange(); });
            connect(m_basicGiven, &QLineEdit::textEdited, this, [this] { BasicNameChange(); });
        } else {
            *g.date = named(new QLineEdit, g.first);
            *g.place = static_cast<TLookupEdit*>(named(new TLookupEdit, g.second));
            auto* dateLabel = new QLabel(QStringLiteral("Datum"));
            dateLabel->setObjectName(QStringLiteral("Basics") + k + QStringLiteral("DateLabel"));
            auto* placeLabel = new QLabel(QStringLiteral("Ort"));
            placeLabel->setObjectName(QStringLiteral("Basics") + k + QStringLiteral("PlaceLabel"));
            QToolButton* link = PlaceLink(QString::fromLatin1(g.link));
            // The fixed marriage box stands for partnership 0; AddMarriageBox numbers its links
            // from 1.
            link->setProperty("index", 0);
            grid->addWidget(dateLabel, 0, 1);
            grid->addWidget(*g.date, 0, 2, 1, 2);
            grid->addWidget(placeLabel, 1, 1);
            grid->addWidget(*g.place, 1, 2);
            grid->addWidget(link, 1, 3);
            // The handlers live longer than the table, so they capture these copies of the widget
            // pointers and not the row.
            QLineEdit* date = *g.date;
            TLookupEdit* place = *g.place;
            connect(date, &QLineEdit::editingFinished, this, [this, date] { DatumExit(date); });
            // textChanged also fires when the program sets the text, so the link is right as soon
            // as a person is shown.
            connect(place, &QLineEdit::textChanged, this, [this, place, link] { UpdatePlaceLink(place, link); });
            connect(link, &QToolButton::clicked, this, [this, place] { OpenPlaceManager(place->text()); });
        }
        column->addWidget(box);
        // The marriage box is kept because AddMarriageBox copies its look and counts positions
        // from it.
        if (k == u"Marriage")
            m_basicMarriageBox = static_cast<QGroupBox*>(box);
        // The icon and the "More" button open the details dialog.
        for (const char* part : {"Icon", "More"}) {
            auto* b = box->findChild<QToolButton*>(QStringLiteral("Basics") + k + QString::fromLatin1(part));
            if (k == u"Marriage")
                connect(b, &QToolButton::clicked, this, [this] { BasicsMarriageMoreClick(0); });
            else
                connect(b, &QToolButton::clicked, this, [this, k] {
                    // Christening has an empty tag here because it can only be settled at the
                    // click, from the person shown then.
                    static const QHash<QString, QString> tags = {
                        {QStringLiteral("Name"), QStringLiteral("NAME")}, {QStringLiteral("Birth"), QStringLiteral("BIRT")},
                        {QStringLiteral("Religion"), QStringLiteral("RELI")}, {QStringLiteral("Christening"), QString()},
                        {QStringLiteral("Job"), QStringLiteral("OCCU")},  {QStringLiteral("Death"), QStringLiteral("DEAT")},
                        {QStringLiteral("Burial"), QStringLiteral("BURI")}};
                    QString tag = tags.value(k);
                    if (k == u"Christening") {
                        // The event the person has decides the tag; CHR is used when there is no
                        // event or no person.
                        const TMyData* chr = m_state.CurrentPerson ? m_state.CurrentPerson->GetChristeningEvent() : nullptr;
                        tag = chr ? chr->GetTag() : QStringLiteral("CHR");
                    }
                    BasicsSingleMoreClick(k, tag);
                });
        }
    }
    // The stretch stays last and takes the spare height, so the boxes keep together at the top.
    column->addStretch();
    ApplyLookupLists();
}

void TEingabeForm::ApplyLookupLists()
{
    // With the option off each box gets a null list. The helper takes the list by reference, so
    // the boxes receive the address of the shared list and not of a copy. ShowBasics calls this
    // every time, so a changed option takes effect with the next filling.
    const bool on = Options().UseLookupLists;
    auto list = [on](const TStringList& l) { return on ? &l : static_cast<const TStringList*>(nullptr); };
    for (TLookupEdit* place : {m_basicBirthPlace, m_basicChrPlace, m_basicMarriagePlace, m_basicDeathPlace,
                               m_basicBurialPlace})
        place->SetStringList(list(PlaceLookupList));
    for (TLookupEdit* place : std::as_const(MarriagePlaceEdits))
        place->SetStringList(list(PlaceLookupList));
    m_basicSurname->SetStringList(list(SurnameLookupList));
    m_basicReligion->SetStringList(list(ReligionLookupList));
    m_basicJob->SetStringList(list(OccupationLookupList));
}

void TEingabeForm::UpdatePlaceLink(QLineEdit* place, QWidget* link)
{
    // Without a handler in PlaceManagerAt the link would lead nowhere, so it stays hidden whatever
    // the text. A handler set later shows the link only when this runs again.
    link->setVisible(!place->text().isEmpty() && bool(PlaceManagerAt));
}

// The counterpart of PlaceLink for boxes without room beside them: the link is an action inside
// the line edit, at its right end in left-to-right layouts.
QAction* TEingabeForm::AddPlaceManagerLink(QLineEdit* place, const QString& name)
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("mark-location"));
    QAction* link = place->addAction(themed.isNull() ? style()->standardIcon(QStyle::SP_DirLinkIcon) : themed,
                                     QLineEdit::TrailingPosition);
    link->setObjectName(name);
    link->setToolTip(QStringLiteral("Ortsverwaltung"));
    link->setVisible(false);
    // The same rule as in UpdatePlaceLink, repeated because an action is not a widget. With the
    // action as context the connection ends when the action is deleted.
    connect(place, &QLineEdit::textChanged, link,
            [place, link] { link->setVisible(!place->text().isEmpty() && bool(PlaceManagerAt)); });
    connect(link, &QAction::triggered, this, [this, place] { OpenPlaceManager(place->text()); });
    return link;
}

// i is the partnership's index and starts at 1, as 0 is the fixed box. The lists are only appended
// to, so exactly i - 1 boxes must exist before the call; ShowBasics ensures this by adding them in
// rising order.
void TEingabeForm::AddMarriageBox(int i)
{
    // A copy of the fixed marriage box, placed before the death box.
    auto* box = new QGroupBox(m_basicMarriageBox->title());
    box->setObjectName(QStringLiteral("BasicsMarriageBox%1").arg(i));
    box->hide();
    auto* grid = new QGridLayout(box);
    auto* icon = new QToolButton;
    // The looks are read from the fixed box, found by the names BasicGroup gave its parts, so a
    // copy cannot differ from it. These lookups are used without a check, so the names must stay
    // in step.
    const auto* fixedIcon = m_basicMarriageBox->findChild<QToolButton*>(QStringLiteral("BasicsMarriageIcon"));
    icon->setIcon(fixedIcon->icon());
    icon->setIconSize(fixedIcon->iconSize());
    icon->setAutoRaise(true);
    icon->setToolTip(fixedIcon->toolTip());
    icon->setCursor(Qt::PointingHandCursor);
    icon->setProperty("index", i);
    auto* more = new QToolButton;
    const auto* fixedMore = m_basicMarriageBox->findChild<QToolButton*>(QStringLiteral("BasicsMarriageMore"));
    more->setIcon(fixedMore->icon());
    more->setIconSize(fixedMore->iconSize());
    more->setAutoRaise(true);
    more->setToolTip(fixedMore->toolTip());
    more->setCursor(Qt::PointingHandCursor);
    more->setProperty("index", i);
    for (QToolButton* b : {icon, more})
        connect(b, &QToolButton::clicked, this, [this, i] { BasicsMarriageMoreClick(i); });
    auto* date = new QLineEdit;
    auto* place = new TLookupEdit;
    place->setProperty("index", i);
    // Needed here although ApplyLookupLists does the same: ShowBasics has called that before this
    // box existed.
    place->SetStringList(Options().UseLookupLists ? &PlaceLookupList : static_cast<const TStringList*>(nullptr));
    QToolButton* link = PlaceLink(QString());
    link->setIcon(m_basicMarriageBox->findChild<QToolButton*>(QStringLiteral("OrtsOvMarriage"))->icon());
    link->setProperty("index", i);
    connect(date, &QLineEdit::editingFinished, this, [this, date] { DatumExit(date); });
    connect(place, &QLineEdit::textChanged, this, [this, place, link] { UpdatePlaceLink(place, link); });
    connect(link, &QToolButton::clicked, this, [this, place] { OpenPlaceManager(place->text()); });
    auto* dateLabel = new QLabel(m_basicMarriageBox->findChild<QLabel*>(QStringLiteral("BasicsMarriageDateLabel"))->text());
    auto* placeLabel =
        new QLabel(m_basicMarriageBox->findChild<QLabel*>(QStringLiteral("BasicsMarriagePlaceLabel"))->text());
    grid->addWidget(icon, 0, 0, 2, 1);
    grid->addWidget(dateLabel, 0, 1);
    grid->addWidget(date, 0, 2, 1, 2);
    grid->addWidget(more, 0, 4);
    grid->addWidget(placeLabel, 1, 1);
    grid->addWidget(place, 1, 2);
    grid->addWidget(link, 1, 3);
    grid->setColumnStretch(2, 1);
    // After the marriage box and the boxes added before it.
    auto* column = static_cast<QVBoxLayout*>(m_basicScroll->widget()->layout());
    // The fixed box is the sixth in the column, at position 5, so partnership 1 goes to 6 and
    // partnership 2 to 7, with the death box pushed down each time.
    column->insertWidget(column->indexOf(m_basicMarriageBox) + i, box);
    setTabOrder(m_basicMarriagePlace, date);
    // The four lists run in parallel: entry i - 1 in each belongs to partnership i. Whoever adds
    // or removes a box must change all four.
    MarriageBoxes << box;
    MarriageDateEdits << date;
    MarriagePlaceEdits << place;
    MarriagePlaceIcons << link;
    // isHidden tells whether the box itself was hidden, not whether it is on screen, so this also
    // works while another page is in front.
    box->setVisible(!m_basicMarriageBox->isHidden());
}

void TEingabeForm::ShowMarriageBox(int index, TMyData* family)
{
    TPerson* p = m_state.CurrentPerson;
    // Partnership 0 uses the fixed widgets, partnership 2 the list entries at 1. value() gives
    // null for an index outside the list, which the check below catches.
    QGroupBox* box = index == 0 ? m_basicMarriageBox : MarriageBoxes.value(index - 1);
    QLineEdit* date = index == 0 ? m_basicMarriageDate : MarriageDateEdits.value(index - 1);
    TLookupEdit* place = index == 0 ? m_basicMarriagePlace : MarriagePlaceEdits.value(index - 1);
    if (!box || !family)
        return;
    // SetText clears the modified flag, which DateOf later uses to tell typed dates from filled
    // ones.
    SetText(date, family->GetValueByPath(u"MARR.DATE"));
    SetText(place, GetChildPlaceText(family, u"MARR"));
    box->setTitle(MarriageCaption(p, index, family));
}

// Without a person all boxes are emptied and the marriage boxes go. Whatever was typed and not
// stored is lost, so callers store first.
void TEingabeForm::ShowBasics()
{
    TPerson* p = m_state.CurrentPerson;
    ApplyLookupLists();
    SetText(m_basicSurname, p ? p->GetSurname() : QString());
    SetText(m_basicGiven, p ? p->GetGivenNames() : QString());
    SetText(m_basicBirthDate, p ? p->GetBirthDate() : QString());
    SetText(m_basicBirthPlace, p ? p->GetBirthPlace() : QString());
    SetText(m_basicChrDate, p ? p->GetChristeningDate() : QString());
    SetText(m_basicChrPlace, p ? p->GetChristeningPlace() : QString());
    SetText(m_basicDeathDate, p ? p->GetDeathDate() : QString());
    SetText(m_basicDeathPlace, p ? p->GetDeathPlace() : QString());
    SetText(m_basicBurialDate, p ? p->GetBurialDate() : QString());
    SetText(m_basicBurialPlace, p ? p->GetBurialPlace() : QString());
    SetText(m_basicReligion, p ? p->GetReligion() : QString());
    SetText(m_basicJob, p ? p->GetOccupation() : QString());
    const int families = p ? p->FamilyCount() : 0;
    m_basicMarriageBox->setVisible(families > 0);
    if (families > 0)
        ShowMarriageBox(0, p->GetOrCreateFamily(0, true));
    for (int i = 1; i < families; ++i) {
        // One box at most is missing in each round: with three families and no extra box, rounds 1
        // and 2 add one each.
        if (MarriageBoxes.size() < i)
            AddMarriageBox(i);
        MarriageBoxes[i - 1]->setVisible(true);
        ShowMarriageBox(i, p->GetFamily(i));
    }
    // Surplus boxes go: families - 1 remain, none without partnerships.
    while (MarriageBoxes.size() >= qMax(families, 1)) {
        // This is the number of extra boxes to keep, and so the index of the first surplus one.
        // With three extra boxes and now two families it is 1; the entry at 1 is removed twice, as
        // the next one moves up, and one box remains.
        const qsizetype at = qMax(families, 1) - 1;
        // Deleting the box deletes the edits and the link inside it, so the other lists must drop
        // their pointers at once.
        delete MarriageBoxes.takeAt(at);
        MarriageDateEdits.removeAt(at);
        MarriagePlaceEdits.removeAt(at);
        MarriagePlaceIcons.removeAt(at);
    }
}

bool TEingabeForm::StoreBasics()
{
    TPerson* p = m_state.CurrentPerson;
    // In the other input modes these boxes are not the source of the data, so nothing is written.
    // The result is true on every path; storing here never keeps the user on the page.
    if (!p || m_state.InputMode != imSimple)
        return true;
    // Taken from the flags before anything is written; they decide at the end whether the person
    // list and the navigator must follow.
    const bool nameChanged = m_basicSurname->isModified() || m_basicGiven->isModified();
    const bool datesChanged = m_basicBirthDate->isModified() || m_basicChrDate->isModified() ||
                              m_basicDeathDate->isModified() || m_basicBurialDate->isModified();
    // Each value: the person is marked when the text differs, then written.
    const struct {
        // Each row ties a box to the person's getter and setter, so one loop handles all the
        // values. The date flag sends the text through DateOf.
        QLineEdit* edit;
        bool date;
        QString (TPerson::*get)() const;
        void (TPerson::*set)(const QString&);
    } fields[] = {{m_basicSurname, false, &TPerson::GetSurname, &TPerson::SetSurname},
                  {m_basicGiven, false, &TPerson::GetGivenNames, &TPerson::SetGivenNames},
                  {m_basicBirthDate, true, &TPerson::GetBirthDate, &TPerson::SetBirthDate},
                  {m_basicBirthPlace, false, &TPerson::GetBirthPlace, &TPerson::SetBirthPlace},
                  {m_basicChrDate, true, &TPerson::GetChristeningDate, &TPerson::SetChristeningDate},
                  {m_basicChrPlace, false, &TPerson::GetChristeningPlace, &TPerson::SetChristeningPlace},
                  {m_basicDeathDate, true, &TPerson::GetDeathDate, &TPerson::SetDeathDate},
                  {m_basicDeathPlace, false, &TPerson::GetDeathPlace, &TPerson::SetDeathPlace},
                  {m_basicBurialDate, true, &TPerson::GetBurialDate, &TPerson::SetBurialDate},
                  {m_basicBurialPlace, false, &TPerson::GetBurialPlace, &TPerson::SetBurialPlace},
                  {m_basicReligion, false, &TPerson::GetReligion, &TPerson::SetReligion},
                  {m_basicJob, false, &TPerson::GetOccupation, &TPerson::SetOccupation}};
    // Written also when equal: a place read from the address's city is
    // stored as the event's place.
    for (const auto& f : fields) {
        const QString text = f.date ? DateOf(this, f.edit) : f.edit->text();
        // The comparison must come before the write, after which the two would agree.
        if (text != (p->*f.get)())
            p->SetModified(true);
        (p->*f.set)(text);
    }
    // The partnerships' marriage date and place.
    const int boxes = int(MarriageBoxes.size()) + (m_basicMarriageBox->isHidden() ? 0 : 1);
    // Box 0 is the fixed one and counts only when not hidden: with it and two extra boxes,
    // partnerships 0 to 2 are stored.
    for (int i = 0; i < boxes; ++i) {
        TMyData* family = p->GetFamily(i);
        if (!family)
            continue;
        // Cleared for each family, so that the test of FactModified below speaks of this family
        // alone and does not touch the partner of another one.
        p->ClearFactModified();
        QLineEdit* date = i == 0 ? m_basicMarriageDate : MarriageDateEdits.value(i - 1);
        QLineEdit* place = i == 0 ? m_basicMarriagePlace : MarriagePlaceEdits.value(i - 1);
        if (!date || !place)
            continue;
        const QString dateText = DateOf(this, date);
        if (dateText != family->GetValueByPath(u"MARR.DATE"))
            p->SetModified(true);
        family->SetValueByPath(u"MARR.DATE", dateText);
        // Compared with the same function that filled the box in ShowMarriageBox, so a place
        // nobody changed does not mark the person.
        if (place->text() != GetChildPlaceText(family, u"MARR"))
            p->SetModified(true);
        family->SetValueByPath(u"MARR.PLAC", place->text());
        // A marriage belongs to both partners, so the other one's change date moves too.
        if (p->FactModified)
            if (TPerson* other = GetOtherPartner(family, p))
                other->TouchChangeDate();
    }
    // Moving the person in the list is done only for a typed name, not at every store.
    if (nameChanged) {
        BusyScope busy;
        RepositionPersonInList(p);
        UpdateMoveButtons();
        // The flags are cleared so that the next store does not move the person again.
        m_basicSurname->setModified(false);
        m_basicGiven->setModified(false);
        UpdateHeader();
    }
    // Places, religion and occupation alone do not lead here; only names and these four dates make
    // the cached texts be dropped.
    if (nameChanged || datesChanged)
        ForgetNaviTexts(p);
    return true;
}

void TEingabeForm::DatumExit(QLineEdit* box)
{
    // With the option off the text stays exactly as typed.
    if (!box || !Options().AutoRepairDates)
        return;
    const QString normalized = NormalizeDateInput(box->text());
    if (normalized != box->text()) {
        // setText resets the modified flag, so it must be set again afterwards; otherwise DateOf
        // would take the corrected date for an untouched one. An unchanged text is not set again,
        // which keeps its flag as it was.
        box->setText(normalized);
        box->setModified(true);
    }
}

void TEingabeForm::BasicNameChange()
{
    TPerson* p = m_state.CurrentPerson;
    // Does nothing while the form or the basics page is not available, so the header keeps the
    // name it has.
    if (!p || !isVisible() || !m_pages->isTabVisible(epBasics))
        return;
    // Built from the boxes and not from the person, whose name changes only in StoreBasics.
    m_fullname->setText(GetPersonDisplayNameFromParts(p, m_basicGiven->text(), m_basicSurname->text()));
}

// Opens the details dialog, then follows a person chosen there.
void TEingabeForm::OpenDetailsAndFollow(const std::function<void()>& open)
{
    TDetailsForm& details = DetailsForm();
    // Set before open() runs, because the dialog looks up its fact on this person.
    details.Person = m_state.CurrentPerson;
    open();
    details.exec();
    TPerson* other = details.PersonToOpen;
    // The dialog may have changed the same facts. StoreBasics writes every box, modified or not,
    // so boxes with the old texts would overwrite those changes at the next store.
    ShowBasics();
    // The editor moves on only when the present person could be stored; a refused store keeps it
    // where it is.
    if (other && other != m_state.CurrentPerson && StorePersonFully()) {
        CurrentPerson = other;
        ShowPerson(other);
    }
}

void TEingabeForm::BasicsSingleMoreClick(const QString& group, const QString& tag)
{
    TPerson* p = m_state.CurrentPerson;
    if (!p)
        return;
    // The dialog reads the person's data and not the boxes, so typed values must be stored first.
    StoreBasics();
    // Remembered now, since the dialog writes into the same person and the old value would be
    // gone.
    const int sex = p->GetSex();
    auto* box = m_basicScroll->widget()->findChild<QGroupBox*>(QStringLiteral("Basics") + group + QStringLiteral("Box"));
    OpenDetailsAndFollow([&] { DetailsForm().OpenFact(box ? box->title() : QString(), tag); });
    // The user may have gone on to another person from the dialog; the header then shows that one
    // and must not be filled from p.
    if (m_state.CurrentPerson == p && group == u"Name") {
        BasicNameChange();
        UpdateHeader();
        // Another sex: the header's silhouette follows (a picture stays).
        if (p->GetSex() != sex) {
            if (p->CountImageMedia() == 0)
                m_mediaPage->ReloadProfileImage();
            // Done with or without pictures, so the navigator builds its picture for the new sex.
            ForgetNaviPicture(p);
        }
    }
}

void TEingabeForm::BasicsMarriageMoreClick(int index)
{
    TPerson* p = m_state.CurrentPerson;
    if (!p)
        return;
    StoreBasics();
    TMyData* family = p->GetFamily(index);
    if (!family)
        return;
    // The dialog needs a marriage to show, so an empty one is made for a partnership without it.
    if (!family->FindChild(u"MARR"))
        family->ForcePath(u"MARR");
    p->ClearFactModified();
    StoreBasics();
    QGroupBox* box = index == 0 ? m_basicMarriageBox : MarriageBoxes.value(index - 1);
    OpenDetailsAndFollow([&] { DetailsForm().OpenFamilyFact(box ? box->title() : QString(), index); });
    // The partner's change date moves only for a change to the fact, and only while the same
    // person is still shown.
    if (m_state.CurrentPerson == p && p->FactModified)
        if (TPerson* other = GetOtherPartner(family, p))
            other->TouchChangeDate();
}

void TEingabeForm::BasicsMoreClick(const QString& tag)
{
    TPerson* p = m_state.CurrentPerson;
    if (!p)
        return;
    // No tag, or INDI, means the person's own record and not one of its facts.
    if (tag.isEmpty() || tag == u"INDI") {
        ShowIndiData(p->Data);
        return;
    }
    StoreBasics();
    // A person may have several occupations, so the primary one is taken. A negative index, when
    // there is none, becomes 0.
    const int index = tag == u"OCCU" ? qMax(0, p->PrimaryOccupationIndex()) : 0;
    TMyData* fact = p->GetFact(tag, index);
    // A missing fact is created, so the user always lands on something to fill in.
    ShowIndiData(fact ? fact : p->ForcePath(tag));
}

void TEingabeForm::ShowIndiData(TMyData* fact)
{
    if (!fact || !m_pages->isTabVisible(epFacts))
        return;
    // The row must exist before it can be selected; a fact just created has none yet.
    if (!m_factModel->IndexOf(fact).isValid())
        m_factModel->AddRow(fact);
    SelectFact(fact);
    SelectFactRow(fact);
    // The name tab is the fallback when the fact tab is hidden.
    m_factTabs->setCurrentWidget(m_factTabs->isTabVisible(m_factTabs->indexOf(m_factTab)) ? m_factTab : m_nameTab);
    m_pages->setCurrentIndex(epFacts);
    // Comes last, when the page and the tab are in front and the first box can take the focus.
    FocusFirstEditControl(m_factTabs);
}

void TEingabeForm::ShowFamData(TMyData* fact)
{
    TPerson* p = m_state.CurrentPerson;
    if (!fact || !p || !m_pages->isTabVisible(epPartners))
        return;
    // The partnership the fact belongs to, unless its list shows it already.
    if (m_spouseFactModel->RowOf(fact) < 0) {
        // The fact's root is its family record, so comparing pointers finds the partnership.
        // Choosing its row relies on the partner list having the same order as the families.
        TMyData* family = fact->GetRoot();
        for (int i = 0; i < p->FamilyCount(); ++i)
            if (p->FindFamily(i) == family)
                m_partnersPage->Partners()->setCurrentRow(i);
    }
    m_pages->setCurrentIndex(epPartners);
    if (m_pages->currentIndex() != epPartners)
        return;  // the page shown refused to be left
    // The fact left is stored before the selection moves. If that is refused, the old fact stays
    // selected and its details stay in the tabs.
    if (fact != m_state.SelectedSpouseFact && StoreSpouseFact()) {
        m_state.SelectedSpouseFact = fact;
        SelectSpouseFactRow(fact);
        ShowSpouseFactDetails(fact);
    }
    // A hidden fact tab is not forced to the front; the focus then goes to the tab already open.
    if (m_spouseTabs->isTabVisible(m_spouseTabs->indexOf(m_spouseFactTab)))
        m_spouseTabs->setCurrentWidget(m_spouseFactTab);
    FocusFirstEditControl(m_spouseTabs);
}

}  // namespace wzk
