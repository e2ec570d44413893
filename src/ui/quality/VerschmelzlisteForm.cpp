/*
 * Lets the user decide which pairs of persons a merge run will join. Fill mirrors a candidate
 * list, which the window uses but doesn't own, as checkable rows; each row carries its line's
 * index, since sorting by text makes the row position useless for finding the line. Ticks flow
 * back to the candidates through ItemChanged, while new pairs enter the candidates first and then
 * get a row. The flag m_filling keeps the window's own row changes from being written back. The
 * candidate list must stay alive while the window refers to it, and a change to its order needs a
 * new Fill.
 */
#include "ui/quality/VerschmelzlisteForm.h"

#include "core/Ages.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "platform/PathsFolders.h"
#include "quality/DuplicateSearch.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "settings/OutputFiles.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/TextListActions.h"
#include "ui/widgets/WindowHelpers.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

std::function<bool(const QString&, TPerson*&, TPerson*&)> TVerschmelzlisteForm::AskTwoPersons;
std::function<void(TPerson*)> TVerschmelzlisteForm::OpenPersonEditor;

namespace {

constexpr int kLineRole = Qt::UserRole + 1;  // the line's index in the candidate list

// An icon theme without the named icon gives an empty icon; the tooltip then still tells what the
// button does.
QToolButton* IconButton(QWidget* parent, const char* name, const QString& hint, const char* icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFixedSize(24, 24);
    b->setToolTip(hint);
    b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    return b;
}

// Lines sort by their text as names do: letter case ignored, in the
// user's language.
class TCandidateItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    // QListWidget sorts through this operator. Equal texts return false both ways, as a strict
    // order requires.
    bool operator<(const QListWidgetItem& other) const override
    {
        return coretext::CompareTextLocale(text(), other.text()) < 0;
    }
};

// The text is a snapshot: a name or date changed later shows up when the rows are built again.
QString LineText(const TPersonsPair& pair)
{
    return GetNameWithLifeSpan(pair.First) + QStringLiteral(" / ") + GetNameWithLifeSpan(pair.Second);
}

}  // namespace

// Without an open file the last file's name is used. The folder goes first, then everything from
// the last dot on: "Alt.neu.dat" becomes "Alt.neu" before the suffix is added, and a name without
// a dot stays whole.
QString ProposedMergeListName()
{
    QString name = QFileInfo(CurrentFileName.isEmpty() ? Options().LastFileName : CurrentFileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return name + QStringLiteral(" - ") + TranslateKey(QStringLiteral("MeltTogether")) + QStringLiteral(".txt");
}

// The merge report window saves through this function too, so a change here affects both windows.
bool SaveMergeTextFile(const QString& path, const QStringList& lines)
{
    bool written;
    {
        // The inner block ends the busy state before any message box opens, so the user doesn't
        // answer under a busy cursor.
        const BusyScope busy;
        written = WriteTextLinesFile(path, lines);
    }
    // A list that could not be written is said so, not offered to open.
    if (!written) {
        ShowSaveError(QDir::toNativeSeparators(path));
        return false;
    }
    AskOpenOutputFile(path);
    return true;
}

TVerschmelzlisteForm::TVerschmelzlisteForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VerschmelzlisteForm"));
    setWindowTitle(QStringLiteral("Zusammenführen"));
    setSizeGripEnabled(true);

    m_group = new QGroupBox(QStringLiteral("Doppelte Personen (Name, Vorname)"), this);
    m_group->setObjectName(QStringLiteral("Person"));
    m_list = new QListWidget(m_group);
    m_list->setObjectName(QStringLiteral("VerschmelzPersonen"));
    // Each row added goes straight to its sorted place, so a row number says nothing about the
    // line's index in the candidates.
    m_list->setSortingEnabled(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_list, &QListWidget::itemChanged, this, &TVerschmelzlisteForm::ItemChanged);

    const TextListButtons text = MakeTextListButtons(m_group, false);
    m_copy = text.Copy;
    m_save = text.Save;
    m_copy->setToolTip(QStringLiteral("Liste kopieren"));
    m_save->setToolTip(QStringLiteral("Liste speichern"));
    m_goto = IconButton(m_group, "GotoPerson", QStringLiteral("Personen der\nmarkierten\nZeile aufrufen"), "go-jump");
    m_markAll = IconButton(m_group, "MarkAllButton", QStringLiteral("alle markieren"), "edit-select-all");
    m_markNone = IconButton(m_group, "MarkNoneButton", QStringLiteral("keine markieren"), "edit-clear");
    connect(m_copy, &QToolButton::clicked, this, &TVerschmelzlisteForm::CopyTextClick);
    connect(m_save, &QToolButton::clicked, this, &TVerschmelzlisteForm::SaveTextClick);
    connect(m_goto, &QToolButton::clicked, this, &TVerschmelzlisteForm::GotoPersonClick);
    connect(m_markAll, &QToolButton::clicked, this, &TVerschmelzlisteForm::MarkAlleClick);
    connect(m_markNone, &QToolButton::clicked, this, &TVerschmelzlisteForm::MarkKeineClick);

    auto* groupLayout = new QHBoxLayout(m_group);
    groupLayout->addWidget(m_list, 1);
    auto* side = new QVBoxLayout;
    for (QToolButton* b : {m_copy, m_save, m_goto, m_markAll, m_markNone})
        side->addWidget(b);
    side->addStretch(1);
    groupLayout->addLayout(side);

    m_mergeToOne = new QCheckBox(
        QStringLiteral("auch ungleiche Ereignisse möglichst zu einem Ereignis zusammenführen"), this);
    m_mergeToOne->setObjectName(QStringLiteral("cbMergeToOneEvent"));

    m_add = new QPushButton(QStringLiteral("&Hinzufügen..."), this);
    m_add->setObjectName(QStringLiteral("Hinzufuegen"));
    connect(m_add, &QPushButton::clicked, this, &TVerschmelzlisteForm::HinzufuegenClick);
    m_ok = new QPushButton(QStringLiteral("&Start"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TVerschmelzlisteForm::OKClick);
    m_cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("Abbruch"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group, 1);
    layout->addWidget(m_mergeToOne);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    m_saveDialog = MakeTextSaveDialog(this, QStringLiteral("ListSaveDialog"), QStringLiteral("Protokoll speichern"));
    // Switching this option off makes the dialog ask before an existing file is overwritten.
    m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite, false);

    resize(600, 420);
    ApplyFormFont(this);
    TranslateForm(this);
}

// Null is allowed and leaves the window empty. Calling it again with the same list rebuilds the
// rows after the candidates changed.
void TVerschmelzlisteForm::Fill(TMergeCandidates* candidates)
{
    m_candidates = candidates;
    m_filling = true;
    m_list->clear();
    for (int i = 0; candidates && i < candidates->Count(); ++i)
        AddLine(i);
    m_filling = false;
    UpdateCaption();
}

// Needs a candidate list and a valid index. The item gets its flags, tick and index before it
// joins the list, so these settings raise no change signal; the list then owns it.
void TVerschmelzlisteForm::AddLine(int index)
{
    const TMergeCandidate& line = m_candidates->Lines().at(index);
    auto* item = new TCandidateItem(LineText(line.Pair));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(line.Checked ? Qt::Checked : Qt::Unchecked);
    item->setData(kLineRole, index);
    // The earlier flag is restored and not simply set to false: Fill calls this in a loop with the
    // flag already set, and a plain reset after the first line would end its protection for the
    // rest.
    const bool filling = m_filling;
    m_filling = true;
    m_list->addItem(item);
    m_filling = filling;
}

// The signal comes for a change to any of a row's data, not just its tick. Writing the current
// tick again is harmless, but rows must not write back while they are being built.
void TVerschmelzlisteForm::ItemChanged(QListWidgetItem* item)
{
    if (m_filling || !m_candidates || !item)
        return;
    m_candidates->SetChecked(item->data(kLineRole).toInt(), item->checkState() == Qt::Checked);
}

// Empties the candidates and the rows together, so that no row keeps an index to a line that is
// gone. The caption keeps its old count until UpdateCaption runs.
void TVerschmelzlisteForm::ClearPairs()
{
    if (m_candidates)
        m_candidates->ClearPairs();
    m_filling = true;
    m_list->clear();
    m_filling = false;
}

bool TVerschmelzlisteForm::ContainsPair(TPerson* a, TPerson* b) const
{
    return m_candidates && m_candidates->ContainsPair(a, b);
}

// Returns false without a candidate list or when the candidates refuse the pair, and then no row
// is made. An accepted pair is expected at the end of the list, hence the index Count() - 1. The
// caption isn't updated, so a caller can add many pairs first.
bool TVerschmelzlisteForm::AddPair(TPerson* a, TPerson* b, bool checked)
{
    if (!m_candidates || !m_candidates->AddPair(a, b, checked))
        return false;
    AddLine(m_candidates->Count() - 1);
    return true;
}

void TVerschmelzlisteForm::UpdateCaption()
{
    setWindowTitle(TranslateKey(QStringLiteral("MeltTogether")) + QStringLiteral(" [") +
                   TranslateKeyCount(QStringLiteral("XPairs"), m_list->count()) + u']');
}

void TVerschmelzlisteForm::UpdateListColor()
{
    SetListColorByContrast(m_list);
}

void TVerschmelzlisteForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    UpdateListColor();
    move(GetCenteredLeft(frameGeometry().width()), GetCenteredTop(frameGeometry().height()));
    // In input mode 1 the box starts ticked even if the saved option is off, and "&Start" then
    // saves what the box shows.
    m_mergeToOne->setChecked(Options().MergeToOneEvent || Options().InputMode == 1);
    UpdateCaption();
    m_ok->setFocus();
}

void TVerschmelzlisteForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Change events can arrive while the constructor is still building, before the list exists.
    if (event->type() == QEvent::PaletteChange && m_list)
        UpdateListColor();
}

void TVerschmelzlisteForm::OKClick()
{
    // The option is stored before the dialog ends, so the code that runs after exec() finds it
    // set. Cancelling leaves the option as it was.
    Options().MergeToOneEvent = m_mergeToOne->isChecked();
    done(IDOK);
}

void TVerschmelzlisteForm::HinzufuegenClick()
{
    TPerson* first = nullptr;
    TPerson* second = nullptr;
    // A cancelled choice or a missing person ends quietly; choosing the same person twice gets a
    // message, because a pair needs two different persons.
    if (!AskTwoPersons || !AskTwoPersons(TranslateKey(QStringLiteral("SelectSamePersons")), first, second) || !first ||
        !second)
        return;
    if (first == second) {
        ShowMessageBox(TranslateKey(QStringLiteral("SelectedSamePerson")), MB_OK | MB_ICONWARNING,
                       QStringLiteral("SelectedSamePerson"));
        return;
    }
    if (!m_candidates)
        return;
    m_candidates->AddPairByHand(first, second);
    AddLine(m_candidates->Count() - 1);
    UpdateCaption();
}

void TVerschmelzlisteForm::SetAllMarks(Qt::CheckState state)
{
    // The sorted list may reorder lines of equal text on each change: take
    // the lines first, then mark them.
    QList<QListWidgetItem*> items;
    for (int i = m_list->count() - 1; i >= 0; --i)
        items << m_list->item(i);
    // Each change goes through ItemChanged, which carries the new tick to the candidates; so
    // m_filling must not be set here.
    for (QListWidgetItem* item : items)
        item->setCheckState(state);
}

void TVerschmelzlisteForm::MarkAlleClick() { SetAllMarks(Qt::Checked); }

void TVerschmelzlisteForm::MarkKeineClick() { SetAllMarks(Qt::Unchecked); }

// Rows come in the displayed, sorted order, each as "[X] " or "[ ] " and the text of the pair,
// with CR LF after each.
QString TVerschmelzlisteForm::ClipboardText() const
{
    QString text;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* item = m_list->item(i);
        text += (item->checkState() == Qt::Checked ? QStringLiteral("[X] ") : QStringLiteral("[ ] ")) + item->text() +
                QStringLiteral("\r\n");
    }
    return text;
}

void TVerschmelzlisteForm::CopyTextClick() { CopyTextToClipboard(ClipboardText()); }

// Four head entries come first: the window title with its pair count, a blank, the group title
// without its shortcut mark, a blank. Two rows thus give seven entries with the closing blank, an
// empty list gives four. The count is right only if UpdateCaption ran after the last change.
QStringList TVerschmelzlisteForm::FileLines() const
{
    QStringList lines{windowTitle(), QString(), m_group->title().remove(u'&'), QString()};
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* item = m_list->item(i);
        lines << (item->checkState() == Qt::Checked ? QStringLiteral("[X] ") : QStringLiteral("[ ] ")) + item->text();
    }
    if (m_list->count() > 0)
        lines << QString();
    return lines;
}

bool TVerschmelzlisteForm::SaveListTo(const QString& path) { return SaveMergeTextFile(path, FileLines()); }

void TVerschmelzlisteForm::SaveTextClick()
{
    const QString path = AskTextSavePath(m_saveDialog, ProposedMergeListName());
    if (!path.isEmpty())
        SaveListTo(path);
}

// Puts both persons of the selected row into the global selection, opens the editor on the first
// and rebuilds the rows afterwards. The rebuild drops the row selection.
void TVerschmelzlisteForm::GotoPersonClick()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty() || !m_candidates) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NoLineMarked")), QStringLiteral("NoLineMarked"));
        return;
    }
    const int index = selected.first()->data(kLineRole).toInt();
    if (index < 0 || index >= m_candidates->Count())
        return;
    // The pair is copied, not referenced, as the candidate list may change while the editor is
    // open.
    const TPersonsPair pair = m_candidates->Lines().at(index).Pair;
    ClearPersonSelection();
    // The returned node is the place to append the second person, which keeps the pair's order. A
    // pair that names one person twice is entered once.
    TSelectionNode* last = AppendToPersonSelection(nullptr, pair.First);
    if (pair.Second != pair.First)
        AppendToPersonSelection(last, pair.Second);
    CurrentPerson = pair.First;
    if (OpenPersonEditor)
        OpenPersonEditor(pair.First);
    // The editor may have merged or deleted persons: the lines follow.
    Fill(m_candidates);
}

TVerschmelzlisteForm& VerschmelzlisteForm() { return MainWindowDialog<TVerschmelzlisteForm>(); }

}  // namespace wzk
