/*
 * Shows the persons of the global WatchList as rows with check boxes and turns the buttons into
 * changes of that list. exec() runs FormShow, which refills the tree through FillTree and resets
 * the result fields; the button handlers then change WatchList and either refill the tree or take
 * the rows out themselves. Work done elsewhere goes through the hooks of MainCommandDialogs(), and
 * UpdateCountAndButtons disables a button whose hook is unset. Printing or choosing a person
 * closes the window, with CloseAction and ChosenPerson left for whoever called exec().
 */
#include "ui/main/MerklisteForm.h"
#include "dates/DateDisplay.h"

#include "ui/main/MainCommands.h"
#include "ui/main/MainForm.h"
#include "base/FileNames.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/Watchlist.h"
#include "dates/DateSortKey.h"
#include "fileio/FileTypes.h"
#include "fileio/NativeWriter.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"
#include "settings/AppServices.h"
#include "settings/OptionFolders.h"
#include "settings/OutputFiles.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Indexes into m_buttons. The order must match the kButtons table in the constructor: kSave is 4
// and "SaveButton" is the fifth entry, so moving one without the other connects a caption to the
// wrong handler.
enum { kMarkAll, kMarkNone, kDel, kPrint, kSave, kAdd, kClear, kForm };

QString DotsWhenEmpty(const QString& s) { return s.isEmpty() ? QStringLiteral("...") : s; }

// The date of a column: the first path, else the second in parentheses.
QString WatchDateText(TPerson* p, QStringView first, QStringView second, QString* sortDate = nullptr)
{
    QString d = p->GetValueByPath(first);
    // A calendar escape shows as the calendar's name.
    QString shown = ShownDateText(d);
    if (d.isEmpty()) {
        d = p->GetValueByPath(second);
        shown = d.isEmpty() ? QString() : u'(' + ShownDateText(d) + u')';
    }
    // The sort gets the raw value without parentheses or dots: with an empty BIRT.DATE the cell
    // shows CHR.DATE in parentheses, while *sortDate holds CHR.DATE alone. When both paths are
    // empty the cell reads "..." and *sortDate is empty.
    if (sortDate)
        *sortDate = d;
    return DotsWhenEmpty(shown);
}

// One row, bound to a person by a plain pointer it does not own. Texts and sort dates are taken
// once in the constructor, so a change to the person shows only after the next FillTree.
class TPersonItem : public QTreeWidgetItem {
public:
    explicit TPersonItem(TPerson* p)
        : Person(p)
    {
        setFlags(flags() | Qt::ItemIsUserCheckable);
        setCheckState(0, Qt::Unchecked);
        setText(1, DotsWhenEmpty(GetPersonListName(p)));
        setText(2, WatchDateText(p, u"BIRT.DATE", u"CHR.DATE", &m_from));
        setText(3, WatchDateText(p, u"DEAT.DATE", u"BURI.DATE", &m_to));
        setToolTip(1, GetPersonDisplayNameOpt(p, false));
    }
    // Names by the locale without case; dates by their sort keys, empty first.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // The cast relies on the rows being TPersonItem, as FillTree makes them; a plain
        // QTreeWidgetItem in this tree would be read as something it is not.
        const auto& o = static_cast<const TPersonItem&>(other);
        // A row that is not in a tree yet has no sort column and compares by name.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 1;
        if (column == 1)
            return QString::localeAwareCompare(text(1).toLower(), o.text(1).toLower()) < 0;
        if (column == 2 || column == 3) {
            const QString& a = column == 2 ? m_from : m_to;
            const QString& b = column == 2 ? o.m_from : o.m_to;
            // Two empty dates must give false in both directions, otherwise the sort would get a
            // contradictory order; so an empty date is less only than a filled one.
            if (a.isEmpty() || b.isEmpty())
                return a.isEmpty() && !b.isEmpty();
            return QString::localeAwareCompare(GetDateSortKey(a).toLower(), GetDateSortKey(b).toLower()) < 0;
        }
        // In the check box column the rows count as equal, so a click on that header does not
        // order them by their marks.
        return false;
    }
    TPerson* Person = nullptr;

private:
    QString m_from, m_to;
};

}  // namespace

TMerklisteForm::TMerklisteForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MerklisteForm"));
    // MerklisteForm() keeps this window between calls, so ChosenPerson could outlast the person it
    // points to; this callback clears it.
    ForgetPersonsWithData(this, [this] { ChosenPerson = nullptr; });
    setWindowTitle(QStringLiteral("Merkliste"));
    setProperty("HelpContext", 4251);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Personen"), this);
    group->setObjectName(QStringLiteral("gbPersons"));
    auto* row = new QHBoxLayout(group);
    m_tree = new QTreeWidget(group);
    m_tree->setObjectName(QStringLiteral("PersonsTree"));
    m_tree->setColumnCount(4);
    m_tree->setHeaderLabels({QString(), QStringLiteral("Name"), QStringLiteral("von"), QStringLiteral("bis")});
    m_tree->setRootIsDecorated(false);
    m_tree->setAlternatingRowColors(true);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setColumnWidth(0, 25);
    m_tree->setColumnWidth(1, 300);
    m_tree->setColumnWidth(2, 120);
    m_tree->setColumnWidth(3, 120);
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(1, Qt::AscendingOrder);
    row->addWidget(m_tree, 1);
    auto* buttons = new QWidget(group);
    buttons->setObjectName(QStringLiteral("ButtonPanel"));
    auto* bl = new QVBoxLayout(buttons);
    bl->setContentsMargins(0, 0, 0, 0);
    const struct { const char* name; const char* text; } kButtons[] = {
        {"MarkAllButton", "alle markieren"}, {"MarkNoneButton", "keine markieren"},
        {"DelButton", "markierte Personen aus Merkliste entfernen"}, {"PrintButton", "Personenblätter drucken..."},
        {"SaveButton", "Personen speichern..."}, {"AddButton", "Personen zur Merkliste hinzufügen..."},
        {"ClearButton", "Merkliste leeren"}, {"FormButton", "Eingabedialog aufrufen..."}};
    for (int i = 0; i < 8; ++i) {
        // The captions contain umlauts and are read as UTF-8; the object names are plain ASCII.
        m_buttons[i] = new QPushButton(QString::fromUtf8(kButtons[i].text), buttons);
        m_buttons[i]->setObjectName(QString::fromLatin1(kButtons[i].name));
        // Push buttons in a dialog are auto-default, so Enter would press whichever one has the
        // focus, the deleting ones included. Switched off here, Enter goes to the default button
        // "Schließen".
        m_buttons[i]->setAutoDefault(false);
        bl->addWidget(m_buttons[i]);
        if (i == kSave)
            bl->addSpacing(8);
    }
    bl->addStretch();
    row->addWidget(buttons);
    layout->addWidget(group, 1);
    auto* bottom = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Personen:"), this);
    label->setObjectName(QStringLiteral("PersonsLabel"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("_PersonsCount"));
    bottom->addWidget(label);
    bottom->addWidget(m_count);
    bottom->addStretch();
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    connect(m_buttons[kMarkAll], &QPushButton::clicked, this, [this] { SetAllChecks(true); });
    connect(m_buttons[kMarkNone], &QPushButton::clicked, this, [this] { SetAllChecks(false); });
    connect(m_buttons[kDel], &QPushButton::clicked, this, &TMerklisteForm::DelButtonClick);
    connect(m_buttons[kClear], &QPushButton::clicked, this, &TMerklisteForm::ClearButtonClick);
    connect(m_buttons[kAdd], &QPushButton::clicked, this, &TMerklisteForm::AddButtonClick);
    connect(m_buttons[kForm], &QPushButton::clicked, this, &TMerklisteForm::FormButtonClick);
    connect(m_buttons[kSave], &QPushButton::clicked, this, &TMerklisteForm::SaveButtonClick);
    connect(m_buttons[kPrint], &QPushButton::clicked, this, &TMerklisteForm::PrintButtonClick);
    // A click on the check box only ticks it; a click elsewhere in the row
    // chooses the person.
    connect(m_tree, &QTreeWidget::itemClicked, this, &TMerklisteForm::RowClicked);
    ApplyFormFont(this);
    TranslateForm(this);
    resize(920, 420);
}

int TMerklisteForm::exec()
{
    // The window is built once and reused, so its texts are translated again at each call to
    // follow a change of language.
    TranslateForm(this);
    FormShow();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    return QDialog::exec();
}

// Clears the result of the previous run, so that leaving through "Schließen" ends with CloseAction
// 0 and no chosen person.
void TMerklisteForm::FormShow()
{
    FillTree();
    CloseAction = 0;
    ChosenPerson = nullptr;
}

void TMerklisteForm::FillTree()
{
    BusyScope busy;
    m_tree->setHeaderLabels({QString(), TranslateKey(QStringLiteral("WatchlistColumnName")),
                             TranslateKey(QStringLiteral("WatchlistColumnFrom")), TranslateKey(QStringLiteral("WatchlistColumnTo"))});
    // This deletes the old rows together with their check marks, so no pointer to a row may be
    // kept across a FillTree.
    m_tree->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(WatchList.size());
    for (TPerson* p : std::as_const(WatchList))
        items << new TPersonItem(p);
    m_tree->addTopLevelItems(items);
    // Sorts by the column and direction last chosen in the header, so a refill does not throw the
    // user's order away.
    m_tree->sortItems(m_tree->sortColumn(), m_tree->header()->sortIndicatorOrder());
    UpdateCountAndButtons();
}

// Counts the rows of the tree, not WatchList, and therefore has to run after the rows have
// changed.
void TMerklisteForm::UpdateCountAndButtons()
{
    const int n = m_tree->topLevelItemCount();
    m_count->setText(FormatIntGrouped(n));
    for (int i : {kSave, kDel, kClear, kMarkAll, kMarkNone})
        m_buttons[i]->setEnabled(n > 0);
    // Windows of other parts: the person editor, the group dialog, the
    // personal sheets.
    m_buttons[kForm]->setEnabled(n > 0 && MainCommandDialogs().OpenPersonEditor);
    // Adding must also work on an empty list, so this button depends on the hooks alone: one of
    // the two is enough for AddButtonClick.
    m_buttons[kAdd]->setEnabled(MainCommandDialogs().MarkPersonGroup || MainCommandDialogs().ChooseWatchListPersons);
    m_buttons[kPrint]->setEnabled(n > 0 && MainCommandDialogs().PreparePersonalSheets);
}

void TMerklisteForm::PrintButtonClick()
{
    // Repeats the condition that enables the button, because the method is public and can be
    // called without a click.
    if (m_tree->topLevelItemCount() == 0 || !MainCommandDialogs().PreparePersonalSheets)
        return;
    QList<TPerson*> persons;
    // Takes the persons from the rows, not from WatchList, so they are passed on in the order
    // shown. Check marks play no part.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        persons << static_cast<TPersonItem*>(m_tree->topLevelItem(i))->Person;
    MainCommandDialogs().PreparePersonalSheets(persons);
    CloseAction = 1;
    accept();
}

void TMerklisteForm::SetAllChecks(bool checked)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        m_tree->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TMerklisteForm::DelButtonClick()
{
    // Runs backwards because deleting a row moves the later ones up. With rows 1 and 2 checked,
    // going forwards would delete row 1, find the old row 2 at index 1 and step past it.
    for (int i = m_tree->topLevelItemCount() - 1; i >= 0; --i) {
        auto* item = static_cast<TPersonItem*>(m_tree->topLevelItem(i));
        if (item->checkState(0) == Qt::Unchecked)
            continue;
        RemoveFromWatchlistEx(item->Person, false);  // marks the data modified
        // Deleting the item also takes it out of the tree, so no refill is needed. The person has
        // to be read from it before this.
        delete item;
    }
    UpdateCountAndButtons();
}

void TMerklisteForm::ClearButtonClick()
{
    // The second button, No, is preselected, so a hasty Enter does not empty the list.
    if (ShowMessageBox(TranslateKey(QStringLiteral("DeleteWholeWatchlist")), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                       QStringLiteral("DeleteWholeWatchlist"))
        != IDYES)
        return;
    ClearWatchlist();
    FillTree();
}

void TMerklisteForm::AddButtonClick()
{
    const TMainCommandDialogs& d = MainCommandDialogs();
    // Starts from an empty selection, so that an unset PersonSelection after the group dialog
    // means that nobody was marked.
    ClearPersonSelection();
    // The group dialog proposes whom to take; without it every person is
    // offered in the multiple choice.
    const bool group = bool(d.MarkPersonGroup);
    if (group && (!d.MarkPersonGroup() || !PersonSelection))
        return;
    QList<TPerson*> persons;
    if (d.ChooseWatchListPersons) {
        persons = d.ChooseWatchListPersons(group);
    } else {
        // PersonSelection may point into the middle of its linked list. The walk goes back to the
        // first node before collecting: starting at the third of five nodes, it takes two steps
        // back and then gathers all five.
        TSelectionNode* node = PersonSelection;
        while (node && node->Prev)
            node = node->Prev;
        for (; node; node = node->Next)
            persons << node->Person;
    }
    // The list now holds the persons themselves and not the nodes, so the selection can be
    // released before they are added.
    ClearPersonSelection();
    if (persons.isEmpty() && d.ChooseWatchListPersons)
        return;  // cancelled
    int added = 0;
    // Only calls that report true are counted: of three chosen persons with one turned down, the
    // message names 2.
    for (TPerson* p : persons)
        added += AddToWatchlistEx(p, false) ? 1 : 0;
    FillTree();
    ShowInfoMessage(TranslateKeyCount(QStringLiteral("XPersonsAddedToWatchlist"), added), QStringLiteral("XPersonsAddedToWatchlist"));
}

void TMerklisteForm::FormButtonClick()
{
    if (m_tree->topLevelItemCount() == 0 || !MainCommandDialogs().OpenPersonEditor)
        return;
    // Hands the whole list, in the order shown, to the editor through the global PersonSelection.
    // The check marks only decide where it starts.
    ClearPersonSelection();
    TSelectionNode* last = nullptr;
    TPerson* firstChecked = nullptr;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        auto* item = static_cast<TPersonItem*>(m_tree->topLevelItem(i));
        last = AddToPersonSelection(last, item->Person, false);
        // The first node becomes the head if the call has not set it already; later rounds only
        // append behind last.
        if (!PersonSelection)
            PersonSelection = last;
        if (!firstChecked && item->checkState(0) == Qt::Checked)
            firstChecked = item->Person;
    }
    // With rows A, B and C, of which B and C are checked, the editor opens at B; with none checked
    // it opens at A. Row 0 exists because an empty tree returned at the top.
    CurrentPerson = firstChecked ? firstChecked : static_cast<TPersonItem*>(m_tree->topLevelItem(0))->Person;
    MainCommandDialogs().OpenPersonEditor(CurrentPerson, false);
    ClearPersonSelection();
    // Names and dates may have been edited, and the rows hold copies of them.
    FillTree();
}

bool TMerklisteForm::SaveButtonClick()
{
    DialogFileType = OpenDialogFileType = 1;
    const QString watchlist = TranslateKey(QStringLiteral("Watchlist"));
    // completeBaseName cuts only the last extension: "Meier.v2.wzk" with the word "Merkliste"
    // proposes "Meier.v2 - Merkliste.wzk". A family without a file name yet gets the word alone.
    const QString base = CurrentFileName.isEmpty() ? watchlist : QFileInfo(CurrentFileName).completeBaseName() + QStringLiteral(" - ") + watchlist;
    FileDialogRequest request;
    request.save = true;
    request.folder = GetOutputFolder();
    request.fileName = base + QStringLiteral(".wzk");
    request.filters = {TranslateKey(QStringLiteral("WzkFile")) + QStringLiteral("|*.wzk")};
    request.defaultExtension = QStringLiteral("wzk");
    FileDialogAnswer answer;
    if (!ChooseFileToWrite(request, answer))
        return false;
    // Every listed person, whatever its check box.
    ResetPersonWorkFields();
    // WorkNumber 1 marks who belongs in the file. The reset has to stay before this loop: it
    // clears marks left by other work and would wipe these if it came later.
    for (TPerson* p : std::as_const(WatchList))
        p->WorkNumber = 1;
    return SaveWzkFile(answer.path, false, true);
}

void TMerklisteForm::RowClicked(QTreeWidgetItem* item, int column)
{
    if (!item || column == 0)
        return;
    // Both fields are set before accept(), because they are meant to be read once exec() has
    // returned; the editor is not opened from here.
    ChosenPerson = static_cast<TPersonItem*>(item)->Person;
    CloseAction = 2;
    accept();
}

TMerklisteForm& MerklisteForm()
{
    // The window is a child of the main window and is deleted with it. QPointer then turns null
    // and the next call builds a new window, where a plain static pointer would dangle.
    static QPointer<TMerklisteForm> form;
    if (!form)
        form = new TMerklisteForm(MainForm());
    return *form;
}

}  // namespace wzk
