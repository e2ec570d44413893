// The notes and sources pages: one box each for the person's first NOTE
// and first SOUR line; every further note and citation is edited on the
// facts page, which each page reaches through its "Details" button.

#include "ui/editor/EditorIcons.h"
#include "ui/editor/EingabeForm.h"
#include "ui/editor/FactSourceSheets.h"
#include "ui/editor/PersonMediaPage.h"
#include "ui/editor/TasksPage.h"
#include "ui/widgets/LookupEdit.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/FactSourceEdits.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/Person.h"
#include "core/PersonList.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Lays out two tab pages, each a memo beside a column of buttons, and moves text between the memos
// and the current person's data lines. A Show method loads the first line of its tag; the matching
// Store method writes back only when the memo's document is marked modified, and creates the line
// if there is none. A tab change drives the cycle: the page left is stored, then the page reached
// is shown. The Details buttons store first and then hand the line on through PreselectRecord.
QToolButton* DetailsButton(const char* name)
{
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("Details"));
    b->setToolTip(QStringLiteral("Details"));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// Serves NOTE and SOUR alike. Null stands for no person, no data or no such line: the Show methods
// then empty their memo, and the Store methods create the line.
TMyData* FirstNoteLine(TPerson* p, const char16_t* tag)
{
    return p && p->Data ? p->Data->FindChildN(QStringView(tag), 0) : nullptr;
}

}  // namespace

// Expects m_noteMemo, m_sourceMemo, m_pages and the media page to exist already; the memos are
// only placed here, while the buttons are created here.
void TEingabeForm::BuildNotesSourcesPages(QWidget* notes, QWidget* sources)
{
    {
        auto* row = new QHBoxLayout(notes);
        row->addWidget(m_noteMemo, 1);
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("NotePanel"));
        auto* v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        m_noteDetails = DetailsButton("NoteDetails");
        v->addWidget(m_noteDetails);
        v->addStretch();
        row->addWidget(panel);
    }
    {
        auto* row = new QHBoxLayout(sources);
        row->addWidget(m_sourceMemo, 1);
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("SourcePanel"));
        auto* v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        m_sourceEdit = DetailsButton("SourceEdit");
        m_sourceDetails = DetailsButton("SourceDetails");
        v->addWidget(m_sourceEdit);
        v->addWidget(m_sourceDetails);
        v->addStretch();
        row->addWidget(panel);
    }
    // setPlainText sends this signal as well as typing does, so the tab icon follows the memo in
    // both cases.
    connect(m_noteMemo, &QPlainTextEdit::textChanged, this, [this] {
        SetEditorTabIcon(m_pages, m_pages->widget(epNotes),
                         m_noteMemo->toPlainText().isEmpty() ? QStringLiteral("empty") : QStringLiteral("page_white_text"));
    });
    connect(m_sourceMemo, &QPlainTextEdit::textChanged, this, [this] {
        SetEditorTabIcon(m_pages, m_pages->widget(epSources),
                         m_sourceMemo->toPlainText().isEmpty() ? QStringLiteral("empty") : QStringLiteral("book"));
    });
    connect(m_noteDetails, &QToolButton::clicked, this, [this] { NoteDetailsClick(); });
    connect(m_sourceDetails, &QToolButton::clicked, this, [this] { SourceDetailsClick(); });
    connect(m_sourceEdit, &QToolButton::clicked, this, [this] { SourceEditClick(); });
    // Leaving a page stores it; turning to it shows it anew.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        // The signal carries only the new index, so the page left has to be remembered.
        // m_pageShown is updated before the m_filling check, so it stays right when the page
        // changes during a fill.
        const int left = m_pageShown;
        m_pageShown = index;
        if (m_filling)
            return;
        // The partner page has no branch here: BuildSpouseFacts connects its own handler to the
        // same signal and stores the partnership fact there.
        if (left == epBasics)
            StoreBasics();
        else if (left == epParents)
            m_parentsPage->StoreParentStatus();
        else if (left == epNotes)
            StoreNoteTab();
        else if (left == epSources)
            StoreSourceTab();
        else if (left == epMedia)
            m_mediaPage->StoreMediaEdits();
        else if (left == epTasks)
            m_tasksPage->StoreTask();  // a task that cannot be left brings its page back
        if (index == epBasics) {
            ShowBasics();
            if (m_basicSurname->isVisible() && m_basicSurname->isEnabled())
                m_basicSurname->setFocus();
        } else if (index == epNotes) {
            ShowNoteTab();
        } else if (index == epSources) {
            ShowSourceTab();
        } else if (index == epLifeCourse) {
            FillLifeCourse();
        }
    });
    // Stores these pages without a tab change. The note and source stores return at once when
    // their memo is unmodified, so a repeated call writes nothing for them.
    m_state.Stores.NotesSourcesMedia = [this] {
        StoreNoteTab();
        StoreSourceTab();
        m_mediaPage->StoreMediaEdits();
    };
}

void TEingabeForm::ShowNoteTab()
{
    // The former value is put back at the end, not false, so that a call made during a larger fill
    // does not end that fill's guard early.
    const bool wasFilling = m_filling;
    m_filling = true;
    const TMyData* line = FirstNoteLine(m_state.CurrentPerson, u"NOTE");
    // Setting the text clears the memo's modified flag: only typing sets it.
    m_noteMemo->setPlainText(line ? GetLinkedText(line) : QString());
    m_filling = wasFilling;
    SetEditorTabIcon(m_pages, m_pages->widget(epNotes),
                     m_noteMemo->toPlainText().isEmpty() ? QStringLiteral("empty") : QStringLiteral("page_white_text"));
    // Focus is taken only while this page is on view; a refill behind another page must not pull
    // the cursor away.
    if (m_pages->currentIndex() == epNotes && m_noteMemo->isVisible())
        m_noteMemo->setFocus();
    // NoteDetailsClick does nothing without the facts page, so the button hides along with it.
    m_noteDetails->setVisible(m_pages->isTabVisible(epFacts));
}

void TEingabeForm::StoreNoteTab()
{
    TPerson* p = m_state.CurrentPerson;
    if (!p || !m_pages->isTabVisible(epNotes) || !m_noteMemo->document()->isModified())
        return;
    TMyData* line = FirstNoteLine(p, u"NOTE");
    // Reached only after typing, so merely visiting the page adds no empty NOTE line.
    if (!line)
        line = p->Data->ForcePath(u"NOTE");
    const QString text = m_noteMemo->toPlainText();
    // The modified flag tells that someone typed, not that the text differs. A letter typed and
    // deleted again leaves the same text, and then neither the data nor the person is marked as
    // changed.
    if (text != GetLinkedText(line)) {
        SetDataModified(true);
        p->SetModified(true);
    }
    SetLinkedText(line, text);
    m_noteMemo->document()->setModified(false);
}

void TEingabeForm::ShowSourceTab()
{
    const bool wasFilling = m_filling;
    m_filling = true;
    const TMyData* line = FirstNoteLine(m_state.CurrentPerson, u"SOUR");
    // A line naming a source record that exists shows its title read-only;
    // any other line (also one whose record is gone) is plain text.
    const bool linked = line && IsLinkedCitation(line);
    m_sourceMemo->setReadOnly(linked);
    m_sourceMemo->setEnabled(!linked);
    if (linked)
        m_sourceMemo->setPlainText(AllData->GetRecord(QStringLiteral("SOUR"), line->GetValue())->GetValueByPath(u"TITL"));
    else
        m_sourceMemo->setPlainText(line ? line->GetValue() : QString());
    // Editing needs a source record to open, which a plain text citation does not have.
    m_sourceEdit->setVisible(linked);
    m_filling = wasFilling;
    SetEditorTabIcon(m_pages, m_pages->widget(epSources),
                     m_sourceMemo->toPlainText().isEmpty() ? QStringLiteral("empty") : QStringLiteral("book"));
    if (m_pages->currentIndex() == epSources && m_sourceMemo->isVisible() && !linked)
        m_sourceMemo->setFocus();
    m_sourceDetails->setVisible(m_pages->isTabVisible(epFacts));
}

void TEingabeForm::StoreSourceTab()
{
    TPerson* p = m_state.CurrentPerson;
    if (!p || !m_pages->isTabVisible(epSources) || !m_sourceMemo->document()->isModified())
        return;
    TMyData* line = FirstNoteLine(p, u"SOUR");
    if (!line)
        line = p->Data->ForcePath(u"SOUR");
    const bool linked = IsLinkedCitation(line);
    const TMyData* record = linked ? AllData->GetRecord(QStringLiteral("SOUR"), line->GetValue()) : nullptr;
    // The text to compare with is the one the memo showed: the record's title for a linked line,
    // whose own value is only the key of the record.
    const QString old = record ? record->GetValueByPath(u"TITL") : line->GetValue();
    const QString text = m_sourceMemo->toPlainText();
    if (text != old) {
        SetDataModified(true);
        p->SetModified(true);
    }
    // A linked line must not go through SetValue, which would replace the record's key with the
    // title and so cut the link.
    if (linked)
        SetLinkedText(line, text);
    else
        line->SetValue(text);
    m_sourceMemo->document()->setModified(false);
}

void TEingabeForm::NoteDetailsClick()
{
    TPerson* p = m_state.CurrentPerson;
    if (!p || !m_pages->isTabVisible(epFacts))
        return;
    // Storing comes before the lookup, because it may create the very NOTE line that
    // PreselectRecord is to name.
    StoreNoteTab();
    // A note typed here before is on the person's own entry now.
    PreselectRecord = FirstNoteLine(p, u"NOTE");
    BasicsMoreClick(QString());
    m_factTabs->setCurrentWidget(m_notesTab);
    m_factNote->setFocus();
}

void TEingabeForm::SourceDetailsClick()
{
    TPerson* p = m_state.CurrentPerson;
    if (!p || !m_pages->isTabVisible(epFacts))
        return;
    StoreSourceTab();
    PreselectRecord = FirstNoteLine(p, u"SOUR");
    BasicsMoreClick(QString());
    m_factTabs->setCurrentWidget(m_details.sources);
    m_details.sourceSheets->SourceMemo->setFocus();
}

void TEingabeForm::SourceEditClick()
{
    const TMyData* line = FirstNoteLine(m_state.CurrentPerson, u"SOUR");
    // SourceManager is a callable that may be unset; without it, or without a linked record, the
    // click does nothing.
    if (!line || !IsLinkedCitation(line) || !TFactSourceSheets::SourceManager)
        return;
    TFactSourceSheets::TSourceManagerCall call;
    call.EditSource = AllData->GetRecord(QStringLiteral("SOUR"), line->GetValue());
    TMyData* chosen = nullptr;
    // The title shown comes from the record, so it is read again once the call reports true.
    if (TFactSourceSheets::SourceManager(call, chosen))
        ShowSourceTab();
}

}  // namespace wzk
