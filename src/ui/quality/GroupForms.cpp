/*
 * Lets the user choose a group of persons by one criterion and then confirm, person by person, who
 * is to be deleted. The two dialogs share no members: the criteria word travels through the
 * settings file, the group through the global PersonSelection list. MarkPersonGroup has to run
 * first, as it stores the word and fills the list; Fill then words the header from the same word
 * and shows a row for each node that has a person. ButtonJaClick matches rows to nodes by
 * position, so the list must not change between Fill and the answer. Nothing is deleted here; what
 * remains in the selection after "Ja" is the confirmed group.
 */
#include "ui/quality/GroupForms.h"

#include "core/AllData.h"
#include "core/Ages.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "base/FileNames.h"
#include "platform/SettingsFile.h"
#include "quality/PersonGroups.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/main/MainForm.h"
#include "ui/search/PersonChoiceForm.h"
#include "ui/search/SearchForm.h"
#include "ui/widgets/FormSupport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace wzk {

namespace {

const QString kGroupSection = QStringLiteral("Allgemein");

// Fills the selection with the persons, its cursor on the first.
void FillSelectionWith(const QList<TPerson*>& persons)
{
    // PersonSelection is both the handle of the list and its cursor, so it is set back to the
    // first node once all are appended. For an empty group it stays as the clearing left it.
    ClearPersonSelection();
    TSelectionNode* first = nullptr;
    TSelectionNode* last = nullptr;
    for (TPerson* p : persons) {
        last = AppendToPersonSelection(last, p);
        if (!first)
            first = last;
    }
    if (first)
        PersonSelection = first;
}

// The cursor may stand on any node, so this walks back over Prev to the head; null when nothing is
// selected.
TSelectionNode* FirstGroupNode()
{
    TSelectionNode* node = PersonSelection;
    while (node && node->Prev)
        node = node->Prev;
    return node;
}

}  // namespace

TGLoeschenForm::TGLoeschenForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GLoeschenForm"));
    // StartPerson is a bare pointer to a person this dialog does not own, so the registered
    // callback resets it rather than let it outlive its person.
    ForgetPersonsWithData(this, [this] { StartPerson = nullptr; });
    setWindowTitle(QStringLiteral("Gruppe löschen"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Option"), this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    layout->addWidget(box);
    auto* grid = new QGridLayout(box);
    const struct {
        int bit;
        const char* name;
        const char* caption;
    } rows[] = {
        {glSearchWords, "CheckGLSB", "Suchbegriffe..."},
        {glDirectAncestors, "CheckGLAL", "Vorfahren (direkt) von..."},
        {glCompleteAncestors, "CheckGLALalle", "Vorfahren (komplett) von..."},
        {glDirectDescendants, "CheckGLSL", "Nachfahren (direkt) von..."},
        {glCompleteDescendants, "CheckGLSLalle", "Nachfahren (komplett) von..."},
        {glRelatives, "CheckGLVw", "Verwandte von..."},
        {glLiving, "CheckGLLebende", "nur Lebende"},
        {glEverybody, "CheckGLAlle", "individuelle Auswahl"},
    };
    // Counted apart from the table index because the relatives entry takes two grid rows: its
    // button sits in row 5, the depth field in row 6, and "nur Lebende" follows in row 7.
    int row = 0;
    for (const auto& r : rows) {
        auto* radio = new QRadioButton(QString::fromUtf8(r.caption), box);
        radio->setObjectName(QString::fromLatin1(r.name));
        // A change of choice fires this twice, for the button released and the button set. That
        // does no harm, as CheckGLClick derives the enabled states afresh each time.
        connect(radio, &QRadioButton::toggled, this, [this] { CheckGLClick(); });
        grid->addWidget(radio, row++, 0);
        m_criteria.append({r.bit, radio});
        if (r.bit == glRelatives) {
            auto* depthRow = new QHBoxLayout;
            auto* label = new QLabel(QStringLiteral("max. Suchtiefe:"), box);
            label->setObjectName(QStringLiteral("Label1"));
            m_depth = new QSpinBox(box);
            m_depth->setObjectName(QStringLiteral("GLVwSuchtiefe"));
            m_depth->setRange(0, 999);
            depthRow->addSpacing(24);
            depthRow->addWidget(label);
            depthRow->addWidget(m_depth);
            depthRow->addStretch();
            grid->addLayout(depthRow, row++, 0);
        }
    }
    m_invert = new QCheckBox(QStringLiteral("Auswahl umkehren"), this);
    m_invert->setObjectName(QStringLiteral("CheckInvert"));
    layout->addWidget(m_invert);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&Weiter"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("Abbruch"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ApplyFormFont(this);
    TranslateForm(this);
}

// Matches a single bit exactly; a combined word or an unlisted bit gives null. CheckGLClick uses
// the result unchecked, so glEverybody and glRelatives must stay in the table of the constructor.
QRadioButton* TGLoeschenForm::Criterion(int bit) const
{
    for (const auto& [b, radio] : m_criteria)
        if (b == bit)
            return radio;
    return nullptr;
}

// The keep bit has the opposite sense of the check box: direct ancestors without inversion give
// glKeep | glDirectAncestors, with inversion glDirectAncestors alone. The radio buttons exclude
// each other, so at most one criterion is added.
int TGLoeschenForm::CriteriaWord() const
{
    int word = m_invert->isChecked() ? 0 : glKeep;
    for (const auto& [bit, radio] : m_criteria)
        if (radio->isChecked())
            word |= bit;
    return word;
}

void TGLoeschenForm::CheckGLClick()
{
    // Disabling does not clear the tick, so CriteriaWord may still leave out glKeep for an
    // individual choice. Fill allows for that by testing glEverybody together with glKeep.
    m_invert->setEnabled(!Criterion(glEverybody)->isChecked());
    m_depth->setEnabled(Criterion(glRelatives)->isChecked());
}

void TGLoeschenForm::showEvent(QShowEvent* event)
{
    // The controls are loaded from the settings at each show, which drops whatever was changed
    // before an earlier cancel.
    const int flags = ReadIniInteger(kGroupSection, QStringLiteral("GLFlag"), kGroupCriteriaDefault);
    // The first criterion of the word decides, as when the group is marked.
    const int criterion = GroupCriterion(flags);
    // Qt does not let the checked button of an exclusive set be unchecked directly; the old choice
    // goes off when the loop checks the new one.
    for (const auto& [bit, radio] : m_criteria)
        radio->setChecked(bit == criterion);
    m_invert->setChecked((flags & glKeep) == 0);
    // A stored depth outside the range of the field is pulled to its edge: 5000 becomes 999, -1
    // becomes 0.
    m_depth->setValue(std::clamp(ReadIniInteger(kGroupSection, QStringLiteral("GLSuchtiefe"), kGroupDepthDefault), 0, 999));
    // toggled is emitted on a change only, so the enabled states need this call when the stored
    // criterion was already checked.
    CheckGLClick();
    // The size has to be settled first, because the centred position is computed from it.
    adjustSize();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    QDialog::showEvent(event);
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("OK")))
        ok->setFocus();
}

void TGLoeschenForm::OKClick()
{
    // Both values must be written before accept(), since MarkPersonGroup reads them from the
    // settings and not from the controls.
    WriteIniInteger(kGroupSection, QStringLiteral("GLFlag"), CriteriaWord());
    WriteIniInteger(kGroupSection, QStringLiteral("GLSuchtiefe"), m_depth->value());
    accept();
}

bool TGLoeschenForm::MarkPersonGroup(const QString& title)
{
    const QString select = TranslateKey(QStringLiteral("SelectPersons"));
    // With both texts present the caption is "select - title"; if one is empty, the other stands
    // alone without the dash.
    setWindowTitle(title.isEmpty() ? select : select.isEmpty() ? title : select + QStringLiteral(" - ") + title);
    // Cleared before the first question, so the earlier selection is gone even if the user
    // cancels.
    ClearPersonSelection();
    if (exec() != QDialog::Accepted)
        return false;
    const int flags = ReadIniInteger(kGroupSection, QStringLiteral("GLFlag"), kGroupCriteriaDefault);
    const int depth = ReadIniInteger(kGroupSection, QStringLiteral("GLSuchtiefe"), kGroupDepthDefault);
    const int criterion = GroupCriterion(flags);
    if (criterion == glSearchWords) {
        // The lambda is called on the spot and runs the real search dialog only when no
        // replacement is set.
        const bool searched = AskSearchWords ? AskSearchWords() : [] {
            TSuchNachForm& search = SuchNachForm();
            search.SearchOnlyOnce = true;
            search.setWindowTitle(TranslateKey(QStringLiteral("Search")));
            return search.exec() == QDialog::Accepted;
        }();
        if (!searched)
            return false;
        // A confirmed search dialog is not enough: without search words there is no criterion to
        // apply, so the user gets a message and the marking ends.
        if (!AllData || AllData->SearchWords.IsEmpty()) {
            ShowMessageBox(TranslateKey(QStringLiteral("NoSearchItems")), MB_OK | MB_ICONWARNING,
                           QStringLiteral("NoSearchItems"));
            return false;
        }
    } else if (CriterionNeedsStartPerson(criterion)) {
        // These values serve the criteria the switch does not name, such as glRelatives.
        QString captionKey = QStringLiteral("RelativesOf"), groupKey = QStringLiteral("StartPerson");
        int purpose = cpStartPerson;
        switch (criterion) {
        case glDirectAncestors:
            captionKey = QStringLiteral("DirectAncestors"), groupKey = QStringLiteral("YoungestPerson");
            purpose = cpYoungestPerson;
            break;
        case glDirectDescendants:
            captionKey = QStringLiteral("DescendantsOf"), groupKey = QStringLiteral("OldestPerson");
            purpose = cpOldestPerson;
            break;
        case glCompleteAncestors:
            captionKey = QStringLiteral("CompleteAncestors"), groupKey = QStringLiteral("YoungestPerson");
            purpose = cpYoungestPerson;
            break;
        case glCompleteDescendants:
            captionKey = QStringLiteral("CompleteDescendants"), groupKey = QStringLiteral("OldestPerson");
            purpose = cpOldestPerson;
            break;
        default:
            break;
        }
        const QString caption = title + QStringLiteral(" - ") + TranslateKey(captionKey);
        // Kept apart from the person, because the two failures differ: a cancel ends silently,
        // while OK without a person shows a message.
        bool confirmed = false;
        TPerson* start = nullptr;
        if (AskStartPerson) {
            start = AskStartPerson(caption, TranslateKey(groupKey), confirmed);
        } else {
            TPersSuche3Form& choice = PersSuche3Form();
            choice.setWindowTitle(caption);
            choice.Prepare(purpose);
            choice.PersonGroupBox()->setTitle(TranslateKey(groupKey));
            confirmed = choice.exec() == QDialog::Accepted;
            start = choice.ChosenPerson;
        }
        if (!confirmed)
            return false;
        if (!start) {
            ShowPersonDoesNotExist();
            return false;
        }
        // Stored only after a valid answer, so an abandoned choice leaves the previous start
        // person in place.
        StartPerson = start;
    }
    QList<TPerson*> chosen;
    {
        const BusyScope busy;
        Ui().ProgressBegin(TranslateKey(QStringLiteral("MarkPersons")));
        // For a criterion that asks for no start person, StartPerson may still be the one from an
        // earlier run.
        chosen = ChoosePersonGroup(flags, StartPerson, depth);
        Ui().ProgressEnd();
    }
    FillSelectionWith(chosen);
    // True says that the questions were answered, not that anybody was found; the group may be
    // empty.
    return true;
}

TGruppenLoeschFrage::TGruppenLoeschFrage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GruppenLoeschFrage"));
    setWindowTitle(QStringLiteral("Gruppe löschen"));
    auto* layout = new QVBoxLayout(this);
    m_line1 = new QLabel(this);
    m_line1->setObjectName(QStringLiteral("Zeile1"));
    m_line2 = new QLabel(this);
    m_line2->setObjectName(QStringLiteral("_Zeile2"));
    m_line2->setWordWrap(true);
    auto* line3 = new QLabel(this);
    line3->setObjectName(QStringLiteral("Zeile3"));
    line3->hide();
    layout->addWidget(m_line1);
    layout->addWidget(m_line2);
    layout->addWidget(line3);
    m_persons = new QListWidget(this);
    m_persons->setObjectName(QStringLiteral("LBPersonen"));
    m_persons->setMinimumSize(420, 260);
    layout->addWidget(m_persons);
    auto* marks = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("alle markieren"), this);
    all->setObjectName(QStringLiteral("MarkAlle"));
    auto* none = new QPushButton(QStringLiteral("keine markieren"), this);
    none->setObjectName(QStringLiteral("MarkKeine"));
    marks->addWidget(all);
    marks->addWidget(none);
    marks->addStretch();
    layout->addLayout(marks);
    auto* countRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Anzahl der zum Löschen markierten Personen:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("_CheckedPersons"));
    countRow->addWidget(label);
    countRow->addWidget(m_count);
    countRow->addStretch();
    layout->addLayout(countRow);
    auto* question = new QLabel(QStringLiteral("Sollen die oben markierten Personen gelöscht werden?"), this);
    question->setObjectName(QStringLiteral("Frage"));
    layout->addWidget(question);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* yes = new QPushButton(QStringLiteral("&Ja"), this);
    yes->setObjectName(QStringLiteral("ButtonJa"));
    auto* no = new QPushButton(QStringLiteral("&Nein"), this);
    no->setObjectName(QStringLiteral("ButtonNein"));
    // Enter falls on "Nein", so a careless key press does not confirm the deletion.
    no->setDefault(true);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    layout->addLayout(buttons);
    connect(yes, &QPushButton::clicked, this, [this] { ButtonJaClick(); });
    // Escape and the title bar end with 0 instead of IDNO, so a caller has to test for IDYES to
    // recognise consent.
    connect(no, &QPushButton::clicked, this, [this] { done(IDNO); });
    // Each item whose state changes raises itemChanged, which brings the count up to date without
    // a call here.
    connect(all, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_persons->count(); ++i)
            m_persons->item(i)->setCheckState(Qt::Checked);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_persons->count(); ++i)
            m_persons->item(i)->setCheckState(Qt::Unchecked);
    });
    // Counted from the items, so a check by key, mouse or button all count.
    connect(m_persons, &QListWidget::itemChanged, this, [this] { ShowCount(); });
    ApplyFormFont(this);
    TranslateForm(this);
}

// Counts all rows from zero instead of adding and subtracting, so the number is right even after
// changes made while signals were blocked.
void TGruppenLoeschFrage::ShowCount()
{
    int checked = 0;
    for (int i = 0; i < m_persons->count(); ++i)
        checked += m_persons->item(i)->checkState() == Qt::Checked;
    CheckedCount = checked;
    m_count->setText(FormatIntGrouped(CheckedCount));
}

void TGruppenLoeschFrage::Fill(TPerson* startPerson)
{
    const int flags = ReadIniInteger(kGroupSection, QStringLiteral("GLFlag"), kGroupCriteriaDefault);
    // Without glKeep the group is the complement, hence the "are not" wording. An individual
    // choice has no complement and gets the positive wording in either case.
    m_line1->setText(TranslateKey((flags & (glKeep | glEverybody)) ? QStringLiteral("DeletePersonsWhoAre")
                                                                  : QStringLiteral("DeletePersonsWhoAreNot")));
    const QString name = startPerson ? GetPersonNameByRecord(startPerson) : QString();
    QString line2;
    // The first matching bit decides the text. CriteriaWord sets one criterion at most, so the
    // order matters only for a word that came from elsewhere. The last branch takes relatives and
    // also a word without any criterion.
    if (flags & glSearchWords)
        line2 = TranslateKeyText(QStringLiteral("ContainSearchItems"), AllData ? AllData->SearchWords.CommaText() : QString());
    else if (flags & glEverybody)
        line2 = TranslateKey(QStringLiteral("ManuallyChoosen"));
    else if (flags & glLiving)
        line2 = TranslateKey(QStringLiteral("livingdot"));
    else if (flags & glDirectAncestors)
        line2 = TranslateKeyText(QStringLiteral("AreDirectAncestors"), name);
    else if (flags & glDirectDescendants)
        line2 = TranslateKeyText(QStringLiteral("AreDescendantsOf"), name);
    else if (flags & glCompleteAncestors)
        line2 = TranslateKeyText(QStringLiteral("AreCompleteAncestors"), name);
    else if (flags & glCompleteDescendants)
        line2 = TranslateKeyText(QStringLiteral("AreCompleteDescendants"), name);
    else
        line2 = TranslateKeyText(QStringLiteral("AreRelativesOf"), name);
    m_line2->setText(line2);

    // In an individual choice the user ticks the persons to delete, so all start unchecked; a
    // group found by a criterion starts fully checked.
    const bool checked = (flags & glEverybody) == 0;
    // The list shows surname first whatever the family-name mode.
    const int familyNameMode = Options().FamilyNameMode;
    // This changes the option for the whole program until it is put back after the loop, so no
    // return may be added in between.
    Options().FamilyNameMode = 0;
    // Keeps the filling from triggering a recount for every row; the explicit ShowCount at the end
    // makes up for it.
    const QSignalBlocker block(m_persons);
    m_persons->clear();
    for (TSelectionNode* node = FirstGroupNode(); node; node = node->Next) {
        // ButtonJaClick skips the same nodes. Both loops must keep this test alike, or rows and
        // nodes drift apart.
        if (!node->Person)
            continue;
        QString text = GetPersonListName(node->Person);
        const QString span = GetLifeSpanTextAge(node->Person, false);
        if (!span.isEmpty())
            text += QStringLiteral(", ") + span;
        auto* item = new QListWidgetItem(text, m_persons);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    Options().FamilyNameMode = familyNameMode;
    ShowCount();
}

// Row n belongs to the n-th node that has a person. With A, B and C listed and B unchecked, the
// node of B stays in the list but loses its person, while A and C are kept. Since that shifts the
// numbering, Fill has to run again before another answer is taken.
void TGruppenLoeschFrage::ButtonJaClick()
{
    int index = 0;
    for (TSelectionNode* node = FirstGroupNode(); node; node = node->Next) {
        if (!node->Person)
            continue;
        QListWidgetItem* item = m_persons->item(index++);
        // A node without a row is treated as unchecked, so nobody remains in the group who was not
        // listed.
        if (!item || item->checkState() != Qt::Checked)
            node->Person = nullptr;
    }
    done(IDYES);
}

void TGruppenLoeschFrage::showEvent(QShowEvent* event)
{
    // Fill should have run by now, as the size, and with it the centred position, depends on the
    // header texts.
    adjustSize();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    QDialog::showEvent(event);
    if (auto* no = findChild<QPushButton*>(QStringLiteral("ButtonNein")))
        no->setFocus();
}

// Keeping a single instance preserves StartPerson and the replaceable questions between calls. If
// its parent destroys it, the QPointer reads null and the next call starts with a fresh dialog
// that has neither.
TGLoeschenForm& GLoeschenForm()
{
    static QPointer<TGLoeschenForm> form;
    if (!form)
        form = new TGLoeschenForm(MainForm());
    return *form;
}

// The shared dialog keeps the rows and CheckedCount of the last group until the next Fill.
TGruppenLoeschFrage& GruppenLoeschFrage()
{
    static QPointer<TGruppenLoeschFrage> form;
    if (!form)
        form = new TGruppenLoeschFrage(MainForm());
    return *form;
}

}  // namespace wzk
