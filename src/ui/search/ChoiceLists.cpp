/*
 * Runs two modal check-list dialogs whose rows carry their person as a bare pointer in the item's
 * user data; rows made from plain texts carry null. For the multiple choice a caller fills the
 * list, may set the marks from a tab-separated text, shows the dialog and reads back persons or
 * text, where a fully checked list reads back as the empty text. For the single choice persons are
 * added one by one and the result is left in ChosenPerson, because the list is emptied once the
 * dialog closes. Each dialog is one shared instance, so the fill methods and the caption code must
 * cope with what an earlier use left behind.
 */
#include "ui/search/ChoiceLists.h"
#include "ui/editor/EditorWidgets.h"

#include "base/FileNames.h"
#include "core/Ages.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/SelectionStart.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "ui/main/MainForm.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"

#include <QPointer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

// NewItem stores the pointer as void*, so it has to be read back as void* before the cast. A null
// item and a text row both give null.
TPerson* ChoiceOf(const QListWidgetItem* item)
{
    return item ? static_cast<TPerson*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

// The life span follows the name in brackets, "Name [span]"; when the span is empty the brackets
// are left out too.
QString EntryText(TPerson* person, bool withAge)
{
    QString text = GetPersonListName(person);
    const QString span = withAge ? GetLifeSpanTextOpt(person, true, true) : GetLifeSpanTextAge(person, false);
    if (!span.isEmpty())
        text += QStringLiteral(" [") + span + u']';
    return text;
}

// The item belongs to no list yet; addItem hands it over to the list widget. Its mark is set
// before that, so making a row does not fire itemChanged.
QListWidgetItem* NewItem(const QString& text, TPerson* person, bool checked)
{
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(person)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// The accept connected here is virtual: a click on OK runs the override of the dialog's own class,
// which can refuse to close. The object name "OK" matters as well, since the dialogs look the
// button up by it to give it the focus.
QPushButton* OkCancel(QDialog* dialog, QBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    auto* ok = Named(new QPushButton(QStringLiteral("&OK")), "OK");
    ok->setDefault(true);
    auto* cancel = Named(new QPushButton(QStringLiteral("&Abbrechen")), "Abbruch");
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return ok;
}

}  // namespace

// ---- several persons or texts -------------------------------------------------------------

TPersonenAuswahlForm2::TPersonenAuswahlForm2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PersonenAuswahlForm2"));
    // The rows hold bare person pointers, so the callback drops them all. It reads m_list when it
    // runs, not here, where the list does not exist yet.
    ForgetPersonsWithData(this, [this] { m_list->clear(); });
    setWindowTitle(QStringLiteral("Personenauswahl"));
    setProperty("HelpContext", 603);
    auto* layout = new QVBoxLayout(this);
    m_group = Named(new QGroupBox(QStringLiteral("Personen (Geburtsname, Vornamen)")), "Person");
    auto* g = new QHBoxLayout(m_group);
    m_list = Named(new QListWidget, "LBPersonen");
    g->addWidget(m_list, 1);
    auto* side = new QVBoxLayout;
    auto* all = Named(new QPushButton(QStringLiteral("alle markieren")), "MarkAlle");
    auto* none = Named(new QPushButton(QStringLiteral("keine markieren")), "MarkKeine");
    side->addWidget(all);
    side->addWidget(none);
    side->addStretch(1);
    g->addLayout(side);
    layout->addWidget(m_group, 1);
    auto* countRow = new QHBoxLayout;
    m_label = Named(new QLabel(QStringLiteral("Personen:")), "Treffer");
    m_count = Named(new QLabel, "_PersonCount");
    countRow->addWidget(m_label);
    countRow->addWidget(m_count);
    countRow->addStretch(1);
    layout->addLayout(countRow);
    OkCancel(this, layout);
    connect(all, &QPushButton::clicked, this, &TPersonenAuswahlForm2::CheckAll);
    connect(none, &QPushButton::clicked, this, &TPersonenAuswahlForm2::UncheckAll);
    // Covers single marks set by the user. The methods that change many rows block the list's
    // signals and call UpdateCount once at their end.
    connect(m_list, &QListWidget::itemChanged, this, [this] { UpdateCount(); });
    ApplyFormFont(this);
    resize(fontMetrics().height() * 32, fontMetrics().height() * 26);
    // Its texts in the interface language from the start.
    TranslateForm(this);
}

// One node in the person selection is enough to take the selection; without a node the whole
// person list is shown.
void TPersonenAuswahlForm2::Fill()
{
    BusyScope busy;
    Ui().ProgressBegin(TranslateKey(QStringLiteral("FillList")));
    TSelectionNode* node = FirstSelectionNode();
    Ui().ProgressSetTotal(node ? CountPersonSelection() : CountListedPersons(PersonListAnchor));
    const QSignalBlocker block(m_list);
    // FillTexts may have left sorting on in this shared dialog; the rows would then be ordered by
    // their text instead of keeping the order of the source.
    m_list->setSortingEnabled(false);
    m_list->clear();
    if (node) {
        for (; node; node = node->Next) {
            if (node->Person)
                m_list->addItem(NewItem(EntryText(node->Person, false), node->Person, true));
            // A node without a person gets no row but still counts as a step.
            Ui().ProgressStepBy(1);
        }
    } else {
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
            m_list->addItem(NewItem(EntryText(p, false), p, true));
            Ui().ProgressStepBy(1);
        }
    }
    Ui().ProgressEnd();
    UpdateCount();
}

// Null entries are skipped. A person given twice gets two rows, and CheckedPersons then returns it
// twice.
void TPersonenAuswahlForm2::FillPersons(const QList<TPerson*>& persons)
{
    const QSignalBlocker block(m_list);
    m_list->setSortingEnabled(false);
    m_list->clear();
    for (TPerson* person : persons)
        if (person)
            m_list->addItem(NewItem(GetPersonListName(person), person, true));
    UpdateCount();
}

void TPersonenAuswahlForm2::FillTexts(const QStringList& texts)
{
    const QSignalBlocker block(m_list);
    m_list->clear();
    // Sorting is switched on before the texts go in, so the rows, and with them the text read back
    // later, are in sorted order whatever the order of the input.
    m_list->setSortingEnabled(true);
    for (const QString& t : texts)
        m_list->addItem(NewItem(t, nullptr, true));
    UpdateCount();
}

// Goes to ShowPrepared directly, because exec would run TranslateForm over the captions just set.
// The old captions are put back afterwards, as the next caller gets the same dialog. The colon is
// added here: "Orte" is shown as "Orte:".
int TPersonenAuswahlForm2::ShowWithCaptions(const QString& caption, const QString& groupCaption,
                                            const QString& countCaption)
{
    const QString oldCaption = windowTitle(), oldGroup = m_group->title(), oldLabel = m_label->text();
    setWindowTitle(caption);
    m_group->setTitle(groupCaption);
    m_label->setText(countCaption + u':');
    const int result = ShowPrepared();
    setWindowTitle(oldCaption);
    m_group->setTitle(oldGroup);
    m_label->setText(oldLabel);
    return result;
}

// The reverse of GetCheckedItemsText, where the empty text stands for "all checked". With the rows
// A, B and C, the text A, tab, C checks the first and the third row and the count shows 2. A part
// that equals no row exactly is passed over.
void TPersonenAuswahlForm2::CheckFromText(const QString& text, bool translated)
{
    if (text.isEmpty()) {
        CheckAll();
        return;
    }
    UncheckAll();
    const QSignalBlocker block(m_list);
    const QStringList parts = text.split(u'\t');
    // Each part is looked up on its own from the first row, so running backwards gives the same
    // marks as running forwards.
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        const QString wanted = translated ? TranslateKey(parts[i]) : parts[i];
        for (int row = 0; row < m_list->count(); ++row)
            if (m_list->item(row)->text() == wanted) {
                m_list->item(row)->setCheckState(Qt::Checked);
                // Of several rows with the same text only the first is checked.
                break;
            }
    }
    // The blocker kept itemChanged from updating the count for the marks set above.
    UpdateCount();
}

void TPersonenAuswahlForm2::CheckItemsFromText(const QString& text) { CheckFromText(text, false); }

void TPersonenAuswahlForm2::CheckTranslatedItemsFromText(const QString& text) { CheckFromText(text, true); }

QString TPersonenAuswahlForm2::GetCheckedItemsText() const { return GetCheckedValuesText({}); }

// Joins the checked rows with tabs, each replaced by its value when name=value lines are given.
// With the lines "Geburt=BIRT" and "Tod=DEAT" and only Geburt checked, the result is "BIRT". The
// empty text means that no row is unchecked; an empty list gives it too. It also results when
// nothing is checked, a state accept does not let through.
QString TPersonenAuswahlForm2::GetCheckedValuesText(const QStringList& nameValues) const
{
    QStringList parts;
    bool all = true;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        if (item->checkState() != Qt::Checked) {
            all = false;
            continue;
        }
        QString part = item->text();
        if (!nameValues.isEmpty()) {
            part.clear();
            for (const QString& line : nameValues)
                if (line.section(u'=', 0, 0) == item->text()) {
                    // Takes everything behind the first equals sign, so "Name=a=b" yields "a=b".
                    part = line.section(u'=', 1);
                    break;  // the first line of the name counts
                }
        }
        // A checked row without a matching line, or with an empty value, adds nothing, so no empty
        // part appears between two tabs.
        if (!part.isEmpty())
            parts << part;
    }
    return all ? QString() : parts.join(u'\t');
}

void TPersonenAuswahlForm2::CheckAll()
{
    const QSignalBlocker block(m_list);
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setCheckState(Qt::Checked);
    UpdateCount();
}

void TPersonenAuswahlForm2::UncheckAll()
{
    const QSignalBlocker block(m_list);
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setCheckState(Qt::Unchecked);
    UpdateCount();
}

// Rows made by FillTexts have no person and are left out, even when checked.
QList<TPerson*> TPersonenAuswahlForm2::CheckedPersons() const
{
    QList<TPerson*> out;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->checkState() == Qt::Checked)
            if (TPerson* p = ChoiceOf(m_list->item(row)))
                out << p;
    return out;
}

void TPersonenAuswahlForm2::UpdateCount()
{
    int n = 0;
    for (int row = 0; row < m_list->count(); ++row)
        n += m_list->item(row)->checkState() == Qt::Checked ? 1 : 0;
    m_count->setText(FormatIntGrouped(n));
}

// The dialog object outlives a single showing, so its texts are translated again each time it is
// run.
int TPersonenAuswahlForm2::exec()
{
    TranslateForm(this);
    return ShowPrepared();
}

// ShowPrepared sets the list colour only when the dialog opens; this keeps it right when the
// palette changes later.
void TPersonenAuswahlForm2::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)  // the desktop's colours changed
        SetListColorByContrast(m_list);
}

int TPersonenAuswahlForm2::ShowPrepared()
{
    SetListColorByContrast(m_list);
    UpdateCount();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("OK")))
        ok->setFocus();
    // The base class has to be named: a plain exec() would call the override above, which calls
    // ShowPrepared again without end.
    return QDialog::exec();
}

// Closes as soon as one checked row is found. Otherwise the message appears and the dialog stays
// open, so an empty list can only be left by cancelling.
void TPersonenAuswahlForm2::accept()
{
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->checkState() == Qt::Checked) {
            QDialog::accept();
            return;
        }
    ShowInfoMessage(TranslateKey(QStringLiteral("MinOneMustChoosen")), QStringLiteral("MinOneMustChoosen"));
}

// ---- one person of several ------------------------------------------------------------------

TAuswahlPersonForm::TAuswahlPersonForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AuswahlPersonForm"));
    // ChosenPerson keeps its value after the dialog has closed, so it must be dropped along with
    // the rows.
    ForgetPersonsWithData(this, [this] {
        ChosenPerson = nullptr;
        m_list->clear();
    });
    setWindowTitle(QStringLiteral("Mehrere Personen gefunden"));
    auto* layout = new QVBoxLayout(this);
    m_list = Named(new QListWidget, "PersonenListe");
    m_list->setSortingEnabled(true);
    layout->addWidget(m_list, 1);
    OkCancel(this, layout);
    // A click anywhere in a row checks that row, also when it hits the box of the row already
    // marked.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Check(m_list->row(item)); });
    // A mark set with the keyboard sends no itemClicked and is caught here. Removing a mark is not
    // acted on, so the list can be left without one; accept deals with that.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (item->checkState() == Qt::Checked)
            Check(m_list->row(item));
    });
    ApplyFormFont(this);
    resize(fontMetrics().height() * 30, fontMetrics().height() * 20);
    // Its texts in the interface language from the start.
    TranslateForm(this);
}

void TAuswahlPersonForm::AddPerson(TPerson* person)
{
    if (!person)
        return;
    // Compared by person, not by text: two persons with the same name and life span both get a
    // row.
    for (int row = 0; row < m_list->count(); ++row)
        if (ChoiceOf(m_list->item(row)) == person)
            return;
    const QSignalBlocker block(m_list);
    m_list->addItem(NewItem(EntryText(person, true), person, false));
}

// Has to be asked before exec, which empties the list when it returns.
bool TAuswahlPersonForm::IsPartnerPair() const
{
    if (m_list->count() != 2)
        return false;
    TPerson* first = ChoiceOf(m_list->item(0));
    TPerson* second = ChoiceOf(m_list->item(1));
    return first && second && first->IsPartnerOf(second);
}

void TAuswahlPersonForm::Check(int row)
{
    // Without the blocker the new mark would fire itemChanged, whose handler calls Check again.
    const QSignalBlocker block(m_list);
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(i == row ? Qt::Checked : Qt::Unchecked);
}

int TAuswahlPersonForm::exec()
{
    TranslateForm(this);
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    // Marks the last row: with three rows that is row 2. For an empty list the argument is -1 and
    // nothing is touched.
    Check(m_list->count() - 1);
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("OK")))
        ok->setFocus();
    const int result = QDialog::exec();
    // Makes room for the next caller's AddPerson calls. ChosenPerson is written only by accept, so
    // it belongs to this run only when the result says accepted.
    m_list->clear();
    return result;
}

void TAuswahlPersonForm::accept()
{
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->checkState() == Qt::Checked) {
            // The person must be taken before the dialog closes, since exec then clears the rows.
            ChosenPerson = ChoiceOf(m_list->item(row));
            QDialog::accept();
            return;
        }
    ShowInfoMessage(TranslateKey(QStringLiteral("NoPersonChoosen")), QStringLiteral("NoPersonChoosen"));
}

TPersonenAuswahlForm2& PersonenAuswahlForm2()
{
    // Owned by the main window: made anew when a later main window asks.
    static QPointer<TPersonenAuswahlForm2> form;
    // The QPointer turns null by itself when the main window deletes its child form.
    if (!form)
        form = new TPersonenAuswahlForm2(MainForm());
    return *form;
}

TAuswahlPersonForm& AuswahlPersonForm()
{
    // Owned by the main window: made anew when a later main window asks.
    static QPointer<TAuswahlPersonForm> form;
    if (!form)
        form = new TAuswahlPersonForm(MainForm());
    return *form;
}

}  // namespace wzk
