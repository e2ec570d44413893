/*
 * Lets the user look up one person by name and makes the chosen row the current person. Refill
 * builds the list model and the edit's completion names together; later single changes arrive
 * through the two hooks or RemovePersonEntry, and the model's signals carry insertions and
 * removals on into m_names. The edit gets changed names only when exec runs. While a refill is
 * pending, single changes are ignored, because the refill reads all persons anew. The rule to keep
 * is that a position in m_names and the same position in the model mean the same person.
 */
#include "ui/search/GoToForm.h"

#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/SortData.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/main/MainForm.h"
#include "ui/search/PersonChoiceForm.h"
#include "ui/search/PersonListModel.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/LookupEdit.h"

#include <QPointer>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Because of this, accept never leaves ChosenSurname or ChosenGivenNames empty.
QString OrDots(const QString& s) { return s.isEmpty() ? QStringLiteral("...") : s; }

}  // namespace

TPersSuche2Form::TPersSuche2Form(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PersSuche2Form"));
    setWindowTitle(QStringLiteral("Gehe zu ..."));
    setProperty("HelpContext", 423);
    setMinimumSize(300, 300);
    auto* layout = new QHBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Person (Nachname, Vornamen)"));
    group->setObjectName(QStringLiteral("Person"));
    auto* g = new QVBoxLayout(group);
    auto* editRow = new QHBoxLayout;
    m_edit = new TLookupEdit;
    // Needed for the replace-on-typing behaviour: eventFilter watches the focus, key and mouse
    // events of this edit.
    m_edit->installEventFilter(this);
    m_edit->setObjectName(QStringLiteral("LEPerson"));
    m_edit->Sorted = false;
    auto* refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("RefreshList"));
    refresh->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
    refresh->setToolTip(QStringLiteral("aktualisieren"));
    editRow->addWidget(m_edit, 1);
    editRow->addWidget(refresh);
    g->addLayout(editRow);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("LBPersonen"));
    m_model = new TPersonListModel(this);
    m_list->setModel(m_model);
    // Lets the view measure one row and use that size for the rest, which matters with many
    // persons; it requires rows of equal height.
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->addWidget(m_list, 1);
    m_openEditor = new QCheckBox(QStringLiteral("direkt Eingabedialog öffnen"));
    m_openEditor->setObjectName(QStringLiteral("EingabedialogOeffnen"));
    g->addWidget(m_openEditor);
    layout->addWidget(group, 1);
    auto* buttons = new QVBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Abbrechen"));
    cancel->setObjectName(QStringLiteral("Abbruch"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TPersSuche2Form::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(refresh, &QToolButton::clicked, this, &TPersSuche2Form::RefreshListClick);
    m_lookup = new TPersonLookup(m_edit, m_list, m_model, false);
    // The completion list follows the list box position for position; the
    // edit gets it anew only when the dialog is next shown, so deleting many
    // persons does not rebuild its index for each one.
    connect(m_model, &TPersonListModel::PersonEntryInserted, this, [this](int at) {
        m_names.insert(at, GetPersonListName(m_model->PersonAtIndex(at)));
        m_namesChanged = true;
    });
    connect(m_model, &TPersonListModel::PersonEntryRemoved, this, [this](int at) {
        // removeAt must not be called with a position past the end.
        if (at < m_names.size())
            m_names.removeAt(at);
        m_namesChanged = true;
    });
    connect(m_list, &QListView::doubleClicked, this, [this] { accept(); });
    // A removed person leaves the list through the model; a new one goes in
    // after its predecessor.
    PersonListHooks.ListedPersonInserted = [](TPerson* person) { PersSuche2Form().InsertPersonEntry(person); };
    // Both hooks ask PersSuche2Form() for the form instead of capturing this, so they hold no
    // pointer to a deleted form. If the form is gone, the call makes a new one, which starts with
    // m_refill set and therefore ignores the single change.
    PersonListHooks.ListedPersonStored = [](TPerson* person) { PersSuche2Form().UpdatePersonEntry(person); };
    ApplyFormFont(this);
    resize(fontMetrics().height() * 32, fontMetrics().height() * 30);
    // Its texts in the interface language from the start.
    TranslateForm(this);
}

// Returns at once when the list is filled and not marked, so exec can call it on every showing.
void TPersSuche2Form::Refill()
{
    if (!m_refill && m_model->PersonCount() > 0)
        return;
    BusyScope busy;
    Ui().ProgressBegin(TranslateKey(QStringLiteral("FillList")));
    // Kept because the edit is emptied below; the text comes back only if a person of that name is
    // still in the list.
    const QString typed = m_edit->text();
    m_model->FillAllPersons();
    m_names.clear();
    m_names.reserve(m_model->PersonCount());
    // The names are taken in the model's order, since the insert and remove handlers later address
    // m_names by position.
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_names.append(m_model->ListNameAt(row));
    m_edit->SetStringList(&m_names);
    m_namesChanged = false;
    m_lookup->SetTextQuietly(QString());
    const int row = m_model->FindName(typed);
    if (row >= 0) {
        m_edit->setText(typed);
        m_lookup->SelectRow(row, false);
    }
    Ui().ProgressEnd();
    m_refill = false;
}

// Empties the model, the names and the edit together, and marks the list so that single changes
// are ignored until Refill has run.
void TPersSuche2Form::ResetList()
{
    m_model->Clear();
    m_names.clear();
    m_edit->SetStringList(&m_names);
    m_namesChanged = false;
    m_lookup->SetTextQuietly(QString());
    m_refill = true;
}

// With a refill pending or an empty model there is nothing to do, as Refill builds the whole list
// in both cases.
void TPersSuche2Form::InsertPersonEntry(TPerson* person)
{
    if (!person || m_refill || m_model->PersonCount() == 0)
        return;
    // If the model cannot place the person, the whole list is marked for rebuilding. On success
    // m_names is extended by the PersonEntryInserted handler, not here.
    if (!m_model->InsertPerson(person))
        m_refill = true;
}

void TPersSuche2Form::UpdatePersonEntry(TPerson* person)
{
    if (!person || m_refill || m_model->PersonCount() == 0)
        return;
    // A stored person that is not listed yet is treated as a new one.
    if (m_model->RowOf(person) < 0) {
        InsertPersonEntry(person);
        return;
    }
    m_model->UpdatePerson(person);
    // The changed name is written to m_names here, because only the model's insert and remove
    // signals are connected. The position is looked up after the update and checked against the
    // size of m_names.
    if (const int at = m_model->IndexOf(person); at >= 0 && at < m_names.size()) {
        m_names[at] = GetPersonListName(person);
        m_namesChanged = true;
    }
}

// The name leaves m_names through the PersonEntryRemoved handler.
void TPersSuche2Form::RemovePersonEntry(TPerson* person)
{
    if (person && !m_refill)
        m_model->RemovePerson(person);
}

void TPersSuche2Form::ApplyNameChanges()
{
    if (!m_namesChanged)
        return;
    m_edit->SetStringList(&m_names);
    m_namesChanged = false;
}

// Refill comes first: when it rebuilds the list it hands the edit the new names and clears
// m_namesChanged, so ApplyNameChanges does not do it a second time.
int TPersSuche2Form::exec()
{
    Refill();
    ApplyNameChanges();
    m_openEditor->setChecked(Options().GoToWithDirectInput != 0);
    TranslateForm(this);
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    return QDialog::exec();
}

void TPersSuche2Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The name of the last search stays visible; typing replaces it, also
    // when the window manager moved the focus away and back meanwhile
    // (which takes the selection).
    m_replaceOnTyping = true;
    m_edit->setFocus();
    m_edit->selectAll();
}

bool TPersSuche2Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && m_replaceOnTyping) {
        if (event->type() == QEvent::FocusIn) {
            // The zero timer selects the text only after the edit has finished handling the focus
            // event. The flag is tested again because a key or mouse press may have cleared it in
            // between.
            QTimer::singleShot(0, m_edit, [this] {
                if (m_replaceOnTyping)
                    m_edit->selectAll();
            });
        } else if (event->type() == QEvent::KeyPress) {
            // If the selection was lost, it is made again just before the edit sees the key, so
            // the first letter replaces the old name instead of being added to it.
            if (!m_edit->hasSelectedText() && !m_edit->text().isEmpty())
                m_edit->selectAll();
            // Only the first key press counts; from then on the edit behaves normally.
            m_replaceOnTyping = false;
        } else if (event->type() == QEvent::MouseButtonPress) {
            m_replaceOnTyping = false;  // the user places the cursor
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TPersSuche2Form::OpenEditor() const { return m_openEditor->isChecked(); }

void TPersSuche2Form::RefreshListClick()
{
    {
        // The inner block ends this busy state before Refill opens its own.
        BusyScope busy;
        Ui().ProgressBegin(TranslateKey(QStringLiteral("SortData")));
        SortPersonListEx(true, 1);
        Ui().ProgressEnd();
    }
    // Without the mark Refill would return at once, since the model is already filled.
    m_refill = true;
    Refill();
}

// The selected row decides, not the text. Without a person the message tells an empty edit from a
// name that matches nobody, and the dialog stays open with the focus in the edit.
void TPersSuche2Form::accept()
{
    TPerson* person = m_model->PersonAt(SelectedPersonRow(m_list));
    if (!person) {
        const char* key = m_edit->text().isEmpty() ? "NoPersonChoosen" : "PersonIsUnknown";
        ShowInfoMessage(TranslateKey(QString::fromLatin1(key)), QString::fromLatin1(key));
        m_edit->setFocus();
        return;
    }
    CurrentPerson = person;
    ChosenSurname = OrDots(person->GetValueByPath(u"NAME.SURN"));
    ChosenGivenNames = OrDots(person->GetValueByPath(u"NAME.GIVN"));
    // The check box is stored only on OK; after a cancel the next exec sets it back from the
    // option.
    Options().GoToWithDirectInput = m_openEditor->isChecked() ? 1 : 0;
    WriteOptionNow(&TOptions::GoToWithDirectInput);
    QDialog::accept();
}

TPersSuche2Form& PersSuche2Form()
{
    // Owned by the main window: made anew when a later main window asks.
    static QPointer<TPersSuche2Form> form;
    // The QPointer is null before the first call and again once the main window has deleted the
    // form.
    if (!form)
        form = new TPersSuche2Form(MainForm());
    return *form;
}

}  // namespace wzk
