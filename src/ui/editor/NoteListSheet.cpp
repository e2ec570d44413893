/*
 * Keeps the NOTE lines of one record node editable through a memo, with a list beside it once
 * there are several. Show fills the list, and each entry carries the pointer to its line; ShowRow
 * then loads one line into the memo and remembers it in m_line. Typing sets m_touched and changes
 * just the entry, while StoreShown writes the memo back before another line is shown, added or
 * moved. m_filling mutes the signals while code fills the widgets, so that a refill does not pass
 * for typing or a click.
 */
#include "ui/editor/NoteListSheet.h"
#include "ui/editor/EditorWidgets.h"

#include "core/Family.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Gives null for row -1 or a row past the end, because QListWidget::item does so; callers can pass
// currentRow() unchecked.
TMyData* NoteLineOf(const QListWidget* list, int row)
{
    const QListWidgetItem* item = list->item(row);
    return item ? static_cast<TMyData*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

// An entry shows its note whole; the list wraps it to its width.
QString NoteEntryText(const QString& text) { return text; }

}  // namespace

TNoteListSheet::TNoteListSheet(QWidget* tab, const QString& prefix) : QObject(tab)
{
    auto name = [&](const char* part) { return prefix + QString::fromLatin1(part); };
    // The memo with the list of notes at its right, the splitter between;
    // the buttons below.  The list and its splitter show from two notes on.
    auto* column = new QVBoxLayout(tab);
    m_split = new QSplitter(Qt::Horizontal);
    m_split->setObjectName(name("NoteSplitterBox"));
    m_split->setChildrenCollapsible(false);
    Memo = new QPlainTextEdit;
    Memo->setObjectName(name("NoteMemo"));
    List = new QListWidget;
    List->setObjectName(name("NoteList"));
    List->setWordWrap(true);
    List->setTextElideMode(Qt::ElideNone);
    List->setResizeMode(QListView::Adjust);
    m_split->addWidget(Memo);
    m_split->addWidget(List);
    m_split->setStretchFactor(0, 2);
    m_split->setStretchFactor(1, 1);
    m_split->handle(1)->setObjectName(name("NoteSplitter"));
    // Moved: the entries wrap to the list's new width.
    connect(m_split, &QSplitter::splitterMoved, List, [this] { List->doItemsLayout(); });
    column->addWidget(m_split, 1);
    Panel = new QWidget;
    Panel->setObjectName(name("NoteAddDelPanel"));
    auto* buttons = new QHBoxLayout(Panel);
    buttons->setContentsMargins(0, 0, 0, 0);
    Add = AddToolButton(buttons, name("NoteAdd"), QStringLiteral("+"), QStringLiteral("weitere Notiz hinzufügen"));
    Del = AddToolButton(buttons, name("NoteDel"), QStringLiteral("✕"), QStringLiteral("ausgewählte Notiz löschen"));
    Up = AddToolButton(buttons, name("NoteUp"), QStringLiteral("▲"), QStringLiteral("nach oben"));
    Down = AddToolButton(buttons, name("NoteDown"), QStringLiteral("▼"), QStringLiteral("nach unten"));
    buttons->addStretch();
    column->addWidget(Panel);
    // setPlainText and clear emit textChanged just as typing does, so without the m_filling test
    // loading a note would mark it as edited.
    connect(Memo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_filling)
            return;
        // Set even while no line is shown: Touched() then reports text that has no NOTE line yet.
        m_touched = true;
        // The entry shows the note while it is typed; the record follows when it is stored.
        for (int i = 0; m_line && i < List->count(); ++i)
            if (NoteLineOf(List, i) == m_line)
                List->item(i)->setText(NoteEntryText(Memo->toPlainText()));
    });
    connect(List, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!m_filling)
            ShowRow(r);
    });
    connect(Add, &QToolButton::clicked, this, [this] { AddClick(); });
    connect(Del, &QToolButton::clicked, this, [this] { DelClick(); });
    connect(Up, &QToolButton::clicked, this, [this] { MoveClick(true); });
    connect(Down, &QToolButton::clicked, this, [this] { MoveClick(false); });
    UpdateButtons();
}

// Text still pending for the former node is not written here, so it has to be stored before this
// call.
void TNoteListSheet::Show(TMyData* node)
{
    m_node = node;
    // Cleared before the refill so that the StoreShown inside ShowRow finds no line and cannot
    // write the old memo into a line of the former node.
    m_line = nullptr;
    m_filling = true;
    List->clear();
    for (int i = 0; node && i < node->ChildCount(); ++i)
        if (TMyData* n = node->GetChild(i); n && n->GetTag() == u"NOTE") {
            auto* item = new QListWidgetItem(NoteEntryText(GetLinkedText(n)), List);
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(n)));
        }
    Memo->clear();
    m_filling = false;
    // With no notes, row -1 makes m_line null, empties the memo and still updates the buttons.
    ShowRow(List->count() > 0 ? 0 : -1);
    m_touched = false;
}

bool TNoteListSheet::Select(const TMyData* line)
{
    for (int i = 0; line && i < List->count(); ++i)
        if (NoteLineOf(List, i) == line) {
            ShowRow(i);
            return true;
        }
    return false;
}

void TNoteListSheet::SetAddAlwaysShown(bool shown)
{
    m_addAlwaysShown = shown;
    UpdateButtons();
}

void TNoteListSheet::Notify()
{
    if (Changed)
        Changed();
}

// Central step for changing the shown note: it stores the old one, then loads the new one. Row -1
// shows none.
void TNoteListSheet::ShowRow(int row)
{
    // The old note must be stored while the memo still holds its text and m_line still points to
    // it, hence before both are replaced below.
    TMyData* line = NoteLineOf(List, row);
    if (line != m_line)
        StoreShown();
    // Keeps setCurrentRow from calling ShowRow again through currentRowChanged, and setPlainText
    // from setting m_touched.
    m_filling = true;
    m_line = line;
    List->setCurrentRow(row);
    // A shared note record shows its text; an emptied one drops only this link.
    Memo->setPlainText(line ? GetLinkedText(line) : QString());
    m_touched = false;
    m_filling = false;
    UpdateButtons();
}

void TNoteListSheet::StoreShown()
{
    if (!m_touched || !m_line)
        return;
    const QString text = Memo->toPlainText();
    // Typing that ends at the stored text, such as a letter added and removed, leaves the person
    // and the data unmodified.
    if (GetLinkedText(m_line) != text) {
        SetLinkedText(m_line, text);
        if (TPerson* p = Person ? Person() : nullptr)
            p->SetModified(true);
        SetDataModified(true);
    }
    for (int i = 0; i < List->count(); ++i)
        if (NoteLineOf(List, i) == m_line)
            List->item(i)->setText(NoteEntryText(text));
    m_touched = false;
}

// Reads the texts back from the lines, not from the memo, and drops m_touched so that the next
// ShowRow does not write the same text again.
void TNoteListSheet::Stored()
{
    for (int i = 0; i < List->count(); ++i)
        if (const TMyData* line = NoteLineOf(List, i))
            List->item(i)->setText(NoteEntryText(GetLinkedText(line)));
    m_touched = false;
}

void TNoteListSheet::UpdateButtons()
{
    // With three notes and row 0 current, Down is enabled and Up is not; at row 2 it is the
    // reverse.
    const int n = List->count(), s = List->currentRow();
    // With one note or none the tab is a single memo (on the editor's pages
    // with the add button below the memo's side).
    Panel->setVisible(n > 1 || m_addAlwaysShown);
    // The splitter's handle goes and comes with the list.
    List->setVisible(n > 1);
    m_split->handle(1)->setVisible(n > 1);
    for (QToolButton* b : {Del, Up, Down})
        b->setVisible(n > 1);
    Add->setEnabled(m_node != nullptr);
    Del->setEnabled(s >= 0);
    Up->setEnabled(n >= 2 && s >= 1);
    Down->setEnabled(n >= 2 && s >= 0 && s < n - 1);
}

// Pending text is stored first, then an entry that is still blank is reused, so repeated clicks do
// not pile up empty notes.
void TNoteListSheet::AddClick()
{
    if (!m_node)
        return;
    StoreShown();
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->text().isEmpty() && IsEmpty(NoteLineOf(List, i))) {
            ShowRow(i);
            return;
        }
    // Adds the NOTE line and its entry together, so that the entry has its pointer from the start.
    auto append = [this](const QString& text) {
        TMyData* line = m_node->AddChildByPath(u"NOTE", text);
        auto* item = new QListWidgetItem(NoteEntryText(text), List);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(line)));
    };
    // Text typed while there was no note becomes the first note.
    if (!m_line && !Memo->toPlainText().isEmpty()) {
        // With "abc" typed and no note present, "abc" becomes entry 0 and the blank note entry 1,
        // which is then shown for typing.
        append(Memo->toPlainText());
        if (TPerson* p = Person ? Person() : nullptr)
            p->SetModified(true);
        m_touched = false;
    }
    append(QString());
    ShowRow(List->count() - 1);
    Memo->setFocus();
    Notify();
}

void TNoteListSheet::DelClick()
{
    const int i = List->currentRow();
    TMyData* n = NoteLineOf(List, i);
    if (i < 0 || !n)
        return;
    // A blank note goes without a question and without marking the person as modified.
    const bool empty = List->item(i)->text().isEmpty() && IsEmpty(n);
    if (!empty && ShowMessageBox(TranslateKey(QStringLiteral("RemoveLink")), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                                 QStringLiteral("RemoveLink")) != IDYES)
        return;
    if (!empty)
        if (TPerson* p = Person ? Person() : nullptr)
            p->SetModified(true);
    // The line is about to go: without this reset, ShowRow below would store the memo into it.
    m_touched = false;
    m_line = nullptr;
    m_filling = true;
    if (List->count() == 1) {
        // The only note is emptied; a link to a shared note goes, its text stays.
        SetLinkedText(n, QString());
        List->item(0)->setText(QString());
    } else {
        // takeItem hands the entry over to the caller, hence the delete. The entry goes before its
        // line leaves the parent, so the list holds no pointer to a removed line.
        delete List->takeItem(i);
        if (TMyData* owner = n->GetParent())
            owner->DeleteChildAt(owner->IndexOfChild(n));
    }
    m_filling = false;
    // Selects the note that moved up, or the new last one: deleting row 2 of three leaves two, and
    // qMin(2, 1) gives row 1.
    ShowRow(qMin(i, List->count() - 1));
    Notify();
}

void TNoteListSheet::MoveClick(bool up)
{
    StoreShown();
    const int i = List->currentRow(), j = up ? i - 1 : i + 1;
    if (i < 0 || j < 0 || j >= List->count())
        return;
    TMyData* a = NoteLineOf(List, i);
    TMyData* b = NoteLineOf(List, j);
    // The lines are swapped in the record first; when that fails, the list keeps its order and
    // still matches the record.
    if (!a || !b || !a->SwapPositionWith(b))
        return;
    if (TPerson* p = Person ? Person() : nullptr)
        p->SetModified(true);
    m_filling = true;
    // The entry is taken out before it is inserted, so j counts in the shortened list: moving row
    // 0 down in a, b, c leaves b, c, and inserting at 1 gives b, a, c. The memo needs no reload,
    // since m_line still points to the same line.
    List->insertItem(j, List->takeItem(i));
    List->setCurrentRow(j);
    m_filling = false;
    UpdateButtons();
    Notify();
}

}  // namespace wzk
