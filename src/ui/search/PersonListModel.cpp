/*
 * Supplies the rows for person lists and links such a list to an edit in which a name is typed.
 * The model keeps m_persons and m_folded in parallel, with the comparison text at the same index
 * as its person, while m_shown holds the indexes that pass the filter, in row order. Changes to
 * the persons must touch both parallel vectors and then rebuild m_shown. TPersonLookup passes
 * typed text to the filter and the name search, selects the match, and writes a clicked or arrowed
 * name back into the edit without starting another search.
 */
#include "ui/search/PersonListModel.h"

#include "core/AllData.h"
#include "core/Ages.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/ListedPersons.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "base/ComposedText.h"
#include "services/Language.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>

#include <algorithm>

namespace wzk {

namespace {

// Names and typed text compare composed and in lower case: a name stored
// with a decomposed umlaut is found by a typed "Mü".
QString Folded(const QString& text) { return ComposedForm(text).toLower(); }
QString Folded(const TPerson* person) { return Folded(GetPersonListName(person)); }

}  // namespace

TPersonListModel::TPersonListModel(QObject* parent) : QAbstractListModel(parent)
{
    TPersonObserver observer;
    // A replaced person is taken out as well; the replacement is not put in its place.
    observer.PersonRemovedOrReplaced = [this](TPerson* removed, TPerson*) { RemovePerson(removed); };
    observer.DataCleared = [this] { Clear(); };
    m_observer = AddPersonObserver(std::move(observer));
}

// The observer's callbacks capture this model, so they must be gone before it is.
TPersonListModel::~TPersonListModel() { RemovePersonObserver(m_observer); }

void TPersonListModel::Reset(std::vector<TPerson*> persons)
{
    beginResetModel();
    m_persons = std::move(persons);
    m_folded.clear();
    m_folded.reserve(m_persons.size());
    // Names are folded once per fill, so that filtering on each keystroke only compares finished
    // texts.
    for (TPerson* p : m_persons)
        m_folded.push_back(Folded(p));
    m_filter.clear();
    m_shown.resize(m_persons.size());
    for (size_t i = 0; i < m_shown.size(); ++i)
        m_shown[i] = int(i);
    m_filled = true;
    endResetModel();
}

// Without an anchor the list becomes empty but still counts as filled, unlike after Clear.
void TPersonListModel::FillAllPersons() { Reset(PersonListAnchor ? ListedPersons() : std::vector<TPerson*>{}); }

// Walks the person's FAMS lines, looks up each family record and takes the other partner. Families
// without one add nothing, and someone who shares two families with the person appears twice.
void TPersonListModel::FillWithPartners(TPerson* person)
{
    std::vector<TPerson*> partners;
    if (person && AllData) {
        for (const auto& line : person->Data->Children()) {
            if (!line.Node || line.Node->GetTag() != u"FAMS")
                continue;
            if (TPerson* partner = GetOtherPartner(AllData->GetRecord(QStringLiteral("FAM"), line.Node->GetValue()), person))
                partners.push_back(partner);
        }
    }
    Reset(std::move(partners));
}

void TPersonListModel::Clear()
{
    beginResetModel();
    m_persons.clear();
    m_folded.clear();
    m_shown.clear();
    m_filter.clear();
    m_filled = false;
    endResetModel();
}

void TPersonListModel::SetFilter(const QString& text)
{
    const QString folded = Folded(text);
    // Compares the folded texts, so changing only the case, as from "me" to "Me", causes no reset
    // and keeps the selection.
    if (folded == m_filter)
        return;
    // A longer text can only keep rows the shorter one kept.
    const bool narrowing = !m_filter.isEmpty() ? folded.startsWith(m_filter) : !folded.isEmpty();
    m_filter = folded;
    beginResetModel();
    if (m_filter.isEmpty()) {
        m_shown.resize(m_persons.size());
        for (size_t i = 0; i < m_shown.size(); ++i)
            m_shown[i] = int(i);
    } else if (narrowing) {
        // Only rows still shown are tested. Going from "me" to "mei" takes this way, while going
        // from "mei" to "ma" has to search all persons again through Refilter.
        std::vector<int> kept;
        for (int i : m_shown)
            if (m_folded[size_t(i)].startsWith(m_filter))
                kept.push_back(i);
        m_shown.swap(kept);
    } else {
        Refilter();
    }
    endResetModel();
}

void TPersonListModel::Refilter()
{
    m_shown.clear();
    for (size_t i = 0; i < m_persons.size(); ++i)
        if (m_filter.isEmpty() || m_folded[i].startsWith(m_filter))
            m_shown.push_back(int(i));
}

// Looks for the whole name, not its beginning, and only among the rows shown. Of several persons
// with the same name the first row wins.
int TPersonListModel::FindName(const QString& text) const
{
    const QString folded = Folded(text);
    if (folded.isEmpty())
        return -1;
    for (size_t row = 0; row < m_shown.size(); ++row)
        if (m_folded[size_t(m_shown[row])] == folded)
            return int(row);
    return -1;
}

int TPersonListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_shown.size()); }

QVariant TPersonListModel::data(const QModelIndex& index, int role) const
{
    TPerson* p = PersonAt(index.row());
    if (!p || !index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        QString text = GetPersonListName(p);
        const QString span = GetLifeSpanTextWords(p, false, true, TranslateKey(QStringLiteral("Child")),
                                                  TranslateKey(QStringLiteral("Children")));
        if (!span.isEmpty())
            text += QStringLiteral(" [") + span + u']';
        return text;
    }
    // The bare name without the life span, the same text ListNameAt gives.
    if (role == Qt::UserRole)
        return GetPersonListName(p);
    return {};
}

TPerson* TPersonListModel::PersonAt(int row) const
{
    // Rows go through m_shown: if it holds 2 and 5, row 1 is the person at index 5, and row 2
    // gives null.
    return row >= 0 && row < int(m_shown.size()) ? m_persons[size_t(m_shown[size_t(row)])] : nullptr;
}

QString TPersonListModel::ListNameAt(int row) const
{
    TPerson* p = PersonAt(row);
    return p ? GetPersonListName(p) : QString();
}

int TPersonListModel::RowOf(const TPerson* person) const
{
    for (size_t row = 0; row < m_shown.size(); ++row)
        if (m_persons[size_t(m_shown[row])] == person)
            return int(row);
    return -1;
}

// Gives the position among all persons held, whatever the filter, where RowOf gives the visible
// row.
int TPersonListModel::IndexOf(const TPerson* person) const
{
    const auto it = std::find(m_persons.begin(), m_persons.end(), person);
    return it == m_persons.end() ? -1 : int(it - m_persons.begin());
}

// Puts a person right behind its predecessor in the program's person list, so that one must be
// linked in beforehand. With the predecessor at index 4 it goes to 5; without a predecessor it
// goes to 0. Returns false if the model is not filled or does not hold the predecessor.
bool TPersonListModel::InsertPerson(TPerson* person)
{
    if (!person || !m_filled)
        return false;
    size_t at = 0;
    if (TPerson* prev = person->GetPrev()) {
        const auto it = std::find(m_persons.begin(), m_persons.end(), prev);
        if (it == m_persons.end())
            return false;
        at = size_t(it - m_persons.begin()) + 1;
    }
    beginResetModel();
    m_persons.insert(m_persons.begin() + qsizetype(at), person);
    m_folded.insert(m_folded.begin() + qsizetype(at), Folded(person));
    // Inserting shifted the later indexes, so the old m_shown can no longer be used.
    Refilter();
    endResetModel();
    // Reports the index among all persons, which differs from the visible row while a filter is
    // active.
    emit PersonEntryInserted(int(at));
    return true;
}

void TPersonListModel::UpdatePerson(TPerson* person)
{
    const auto it = std::find(m_persons.begin(), m_persons.end(), person);
    if (it == m_persons.end()) {
        InsertPerson(person);
        return;
    }
    m_folded[size_t(it - m_persons.begin())] = Folded(person);
    // A person hidden by the filter has no row, and views need not be told.
    const int row = RowOf(person);
    if (row >= 0)
        emit dataChanged(index(row), index(row));
}

void TPersonListModel::RemovePerson(TPerson* person)
{
    // Leaving early spares the views a reset, which would cost them their selection.
    if (!person || std::find(m_persons.begin(), m_persons.end(), person) == m_persons.end())
        return;
    beginResetModel();
    // A partner listed twice leaves with both rows.
    for (size_t i = m_persons.size(); i-- > 0;) {
        if (m_persons[i] != person)
            continue;
        // The loop runs backwards, so erasing does not move entries still to be checked.
        m_persons.erase(m_persons.begin() + qsizetype(i));
        m_folded.erase(m_folded.begin() + qsizetype(i));
        emit PersonEntryRemoved(int(i));
    }
    Refilter();
    endResetModel();
}

int SelectedPersonRow(const QListView* list)
{
    const QModelIndex current = list->currentIndex();
    // A view can keep a current index after its selection was cleared, so both are checked.
    return current.isValid() && list->selectionModel()->isSelected(current) ? current.row() : -1;
}

void SelectPersonRow(QListView* list, int row)
{
    if (row < 0 || row >= list->model()->rowCount())
        return;
    const QModelIndex index = list->model()->index(row, 0);
    list->setCurrentIndex(index);
    list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
}

// Gives -1 at either end of the list and also when no row is selected, so an arrow key does not
// start a selection.
int RowAfterArrow(const QListView* list, int key)
{
    const int row = SelectedPersonRow(list);
    if (key == Qt::Key_Up && row > 0)
        return row - 1;
    if (key == Qt::Key_Down && row >= 0 && row + 1 < list->model()->rowCount())
        return row + 1;
    return -1;
}

TPersonLookup::TPersonLookup(QLineEdit* edit, QListView* list, TPersonListModel* model, bool filter)
    : QObject(edit), m_edit(edit), m_list(list), m_model(model), m_filter(filter)
{
    connect(edit, &QLineEdit::textChanged, this, &TPersonLookup::TextChanged);
    edit->installEventFilter(this);
    connect(list, &QListView::clicked, this, [this](const QModelIndex& index) { SelectRow(index.row(), true); });
}

void TPersonLookup::SetTextQuietly(const QString& text)
{
    // setText sends textChanged before it returns, so the flag is set exactly while TextChanged
    // has to ignore it.
    m_quiet = true;
    m_edit->setText(text);
    m_quiet = false;
}

void TPersonLookup::SelectRow(int row, bool putName)
{
    SelectPersonRow(m_list, row);
    // Written quietly: the filter keeps the text the user typed, and the list does not shrink to
    // the clicked name.
    if (putName && row >= 0 && row < m_model->rowCount())
        SetTextQuietly(m_model->ListNameAt(row));
}

void TPersonLookup::TextChanged(const QString& text)
{
    // A completion sets the edit's text while the typed text is reported:
    // the completed text was looked up already.
    if (m_quiet || text != m_edit->text())
        return;
    if (m_filter)
        m_model->SetFilter(text);
    // Searched after filtering, because the row number refers to the rows now shown.
    const int row = m_model->FindName(text);
    if (row < 0) {
        // Clears the current index too, so an unfinished name leaves no earlier person selected.
        m_list->clearSelection();
        m_list->setCurrentIndex(QModelIndex());
        return;
    }
    // The text is not written back here, since the user is still typing in it.
    SelectRow(row, false);
    m_list->scrollTo(m_model->index(row), QAbstractItemView::PositionAtTop);
}

bool TPersonLookup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // A result of -1 changes neither the selection nor the text.
            SelectRow(RowAfterArrow(m_list, key), true);
            return true;  // consumed, also when nothing moves
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace wzk
