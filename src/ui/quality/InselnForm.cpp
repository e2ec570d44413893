/*
 * Lists islands by size on the left and shows the persons of the selected one on the right, where
 * a click picks a person and closes the window. ShowIslands fills the list, runs the dialog and
 * returns the picked person and the island shown last. m_shownIndex links both sides:
 * InselnListBoxClick rebuilds the tree if the current row differs from it, and ShownIsland turns
 * it into an island number. The watch list and delete buttons work on that number and change
 * shared program data.
 */
#include "ui/quality/InselnForm.h"

#include "base/FileNames.h"
#include "core/Ages.h"
#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/main/MainForm.h"
#include "ui/widgets/FormSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Rows compare by their persons' list names in the user's locale, case
// ignored, like the person list.
class TIslandPersonItem : public QTreeWidgetItem {
public:
    // The base constructor inserts the row into the tree, which then owns it, before m_key is
    // filled; rows are therefore built while sorting is off.
    TIslandPersonItem(QTreeWidget* tree, TPerson* person) : QTreeWidgetItem(tree), Person(person)
    {
        QString text = GetPersonListName(person);
        if (text.isEmpty())
            text = QStringLiteral("...");
        const QString span = GetLifeSpanTextOpt(person, false, true);
        if (!span.isEmpty())
            text += QStringLiteral(" [") + span + u']';
        setText(0, text);
        const QString hint = GetPersonDisplayNameOpt(person, false);
        const QString life = GetLifeSpanText(person);
        setToolTip(0, hint.isEmpty() ? life : life.isEmpty() ? hint : hint + u'\n' + life);
        m_key = GetPersonListName(person);
    }
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const auto* o = dynamic_cast<const TIslandPersonItem*>(&other);
        return o && QString::localeAwareCompare(m_key.toCaseFolded(), o->m_key.toCaseFolded()) < 0;
    }
    TPerson* Person = nullptr;

private:
    // Sort key without the life span or the "..." placeholder, so persons without a name have an
    // empty key and come first in ascending order.
    QString m_key;
};

}  // namespace

TInselnForm::TInselnForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InselnForm"));
    ForgetPersonsWithData(this, [this] { ChosenPerson = nullptr; });
    setWindowTitle(QStringLiteral("Inseln"));
    auto* layout = new QHBoxLayout(this);
    auto* isles = new QGroupBox(QStringLiteral("Inseln"), this);
    isles->setObjectName(QStringLiteral("InselnGroupBox"));
    auto* left = new QVBoxLayout(isles);
    auto* countRow = new QHBoxLayout;
    auto* isleText = new QLabel(QStringLiteral("Inseln:"), isles);
    isleText->setObjectName(QStringLiteral("IsleText"));
    m_count = new QLabel(isles);
    m_count->setObjectName(QStringLiteral("_IsleCount"));
    countRow->addWidget(isleText);
    countRow->addWidget(m_count);
    countRow->addStretch();
    left->addLayout(countRow);
    m_islands = new QListWidget(isles);
    m_islands->setObjectName(QStringLiteral("InselnListBox"));
    m_islands->setMinimumWidth(180);
    left->addWidget(m_islands);
    layout->addWidget(isles);

    auto* persons = new QGroupBox(QStringLiteral("Personen"), this);
    persons->setObjectName(QStringLiteral("PersonenGroupBox"));
    auto* right = new QVBoxLayout(persons);
    m_tree = new QTreeWidget(persons);
    m_tree->setObjectName(QStringLiteral("PersonsTree"));
    m_tree->setColumnCount(1);
    m_tree->setHeaderLabels({QStringLiteral("Personen")});
    m_tree->setRootIsDecorated(false);
    m_tree->setSortingEnabled(true);
    m_tree->setAlternatingRowColors(true);
    QPalette palette = m_tree->palette();
    // The palette colours the stripes by row position, so they stay regular after a sort; the
    // first row is light blue.
    palette.setColor(QPalette::Base, QColor(228, 244, 255));
    palette.setColor(QPalette::AlternateBase, Qt::white);
    m_tree->setPalette(palette);
    m_tree->setMinimumSize(380, 320);
    right->addWidget(m_tree);
    auto* row = new QHBoxLayout;
    m_add = new QPushButton(persons);
    m_add->setObjectName(QStringLiteral("AddMerkliste"));
    m_add->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_add->setToolTip(QStringLiteral("Personen zur Merkliste hinzufügen"));
    m_delete = new QPushButton(persons);
    m_delete->setObjectName(QStringLiteral("DelGroup"));
    m_delete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_delete->setToolTip(QStringLiteral("alle Personen dieser Insel löschen"));
    m_closed = new QCheckBox(QStringLiteral("geschlossene Personengruppe"), persons);
    m_closed->setObjectName(QStringLiteral("GeschlosseneGruppe"));
    auto* close = new QPushButton(QStringLiteral("Schließen"), persons);
    close->setObjectName(QStringLiteral("Abbruch"));
    row->addWidget(m_add);
    row->addWidget(m_delete);
    row->addWidget(m_closed);
    row->addStretch();
    row->addWidget(close);
    right->addLayout(row);
    layout->addWidget(persons, 1);

    connect(m_islands, &QListWidget::currentRowChanged, this, [this] { InselnListBoxClick(); });
    connect(m_add, &QPushButton::clicked, this, [this] { AddMerklisteClick(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { DelGroupClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // itemActivated covers the choice by keyboard. ChosenPerson is set before accept, as
    // ShowIslands returns it once exec ends.
    auto pick = [this](QTreeWidgetItem* item) {
        if (auto* row = dynamic_cast<TIslandPersonItem*>(item); row && row->Person) {
            ChosenPerson = row->Person;
            accept();
        }
    };
    connect(m_tree, &QTreeWidget::itemClicked, this, pick);
    connect(m_tree, &QTreeWidget::itemActivated, this, pick);
    ApplyFormFont(this);
    TranslateForm(this);
}

int TInselnForm::ShownIsland() const
{
    // item gives null for a negative or too large index, so -1, -2 and an empty list lead to 0.
    // The number is read from the entry because its row reflects the size order, not the island
    // number.
    const QListWidgetItem* item = m_islands->item(m_shownIndex);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void TInselnForm::FillIslandList(const QList<TIsland>& islands)
{
    const BusyScope busy;
    // Clearing and adding may move the current row; blocked signals keep InselnListBoxClick from
    // running on a half-filled list.
    const QSignalBlocker block(m_islands);
    m_islands->clear();
    for (const TIsland& island : IslandsBySize(islands)) {
        const QString text = island.Count == 1 ? TranslateKey(QStringLiteral("1Person"))
                                               : TranslateKeyCount(QStringLiteral("xPersonen"), island.Count);
        auto* item = new QListWidgetItem(text, m_islands);
        item->setData(Qt::UserRole, island.Number);
    }
    m_count->setText(FormatIntGrouped(m_islands->count()));
}

void TInselnForm::UpdateButtons()
{
    const bool rows = m_tree->topLevelItemCount() > 0;
    m_add->setEnabled(rows);
    m_delete->setEnabled(rows);
}

void TInselnForm::InselnListBoxClick()
{
    const int index = m_islands->currentRow();
    // Selecting the same row again costs no rebuild. Callers that need one set m_shownIndex to -2
    // first.
    if (index == m_shownIndex)
        return;
    const BusyScope busy;
    m_tree->setSortingEnabled(false);
    m_tree->clear();
    m_shownIndex = index;
    const int number = ShownIsland();
    if (number > 0) {
        QList<QTreeWidgetItem*> rows;
        for (TPerson* p : IslandPersons(number))
            new TIslandPersonItem(m_tree, p);
    }
    m_tree->setSortingEnabled(true);
    m_tree->sortByColumn(0, Qt::AscendingOrder);
    UpdateButtons();
}

void TInselnForm::AddMerklisteClick()
{
    const BusyScope busy;
    // The set makes the duplicate test quick and also stops a person delivered twice from being
    // added twice. With 5 persons on the island and 2 already listed, 3 are appended and reported.
    QSet<TPerson*> listed(WatchList.begin(), WatchList.end());
    int added = 0;
    for (TPerson* p : IslandPersons(ShownIsland())) {
        if (listed.contains(p))
            continue;
        WatchList.append(p);
        listed.insert(p);
        ++added;
    }
    // The data counts as modified just when something was added, while the message also appears
    // for 0.
    if (added > 0)
        SetDataModified(true);
    ShowMessageBox(TranslateKeyCount(QStringLiteral("XPersonsAddedToWatchlist"), added), MB_OK | MB_ICONINFORMATION,
                   QStringLiteral("XPersonsAddedToWatchlist"));
}

void TInselnForm::DelGroupClick()
{
    const int rows = m_tree->topLevelItemCount();
    const QString key = QStringLiteral("DeleteThisIsle");
    // The second button, Cancel, is the default, so Enter alone does not delete.
    if (ShowMessageBox(TranslateKeyCount(key, rows), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, key) != IDOK)
        return;
    const int number = ShownIsland();
    {
        const BusyScope busy;
        const QList<TPerson*> persons = IslandPersons(number);
        Ui().ProgressBegin(TranslateKey(QStringLiteral("DeletePersons")));
        Ui().ProgressSetTotal(persons.size());
        m_tree->setEnabled(false);
        // The rows hold pointers to the persons, so they go before the persons are deleted. The
        // disabled tree takes no clicks meanwhile.
        m_tree->clear();
        DeletePersonGroup(persons);
        Ui().ProgressSetPosition(persons.size());
        Ui().ProgressEnd();
        m_tree->setEnabled(true);
    }
    // Both navigation histories are emptied as a whole instead of being searched for deleted
    // persons.
    HistoryBack.clear();
    HistoryForward.clear();
    if (TMainForm* main = MainForm()) {
        main->UpdateCaptionAndCount();
        main->UpdateMenuStates();
    }
    const int index = m_shownIndex;
    if (index >= 0 && index < m_islands->count()) {
        const QSignalBlocker block(m_islands);
        // takeItem hands the entry to the caller, hence the delete. The next entry moves up into
        // its row: of 3 entries, deleting row 2 selects row 1, and deleting the sole entry selects
        // -1.
        delete m_islands->takeItem(index);
        m_count->setText(FormatIntGrouped(m_islands->count()));
        m_islands->setCurrentRow(std::min(index, m_islands->count() - 1));
    }
    // -2 equals no row the list can report, not even the -1 of an empty one, so the tree is
    // rebuilt although the index may be unchanged.
    m_shownIndex = -2;
    InselnListBoxClick();
    if (!CurrentPerson)
        CurrentPerson = FirstPerson(PersonListAnchor);
    if (CurrentPerson && MainFormHooks().ShowPerson)
        MainFormHooks().ShowPerson(CurrentPerson);
}

TPerson* TInselnForm::ShowIslands(const QList<TIsland>& islands, int& island)
{
    FillIslandList(islands);
    // Forces the first fill even if the same row was shown at the previous opening.
    m_shownIndex = -2;
    {
        const QSignalBlocker block(m_islands);
        m_islands->setCurrentRow(m_islands->count() > 0 ? 0 : -1);
    }
    InselnListBoxClick();
    // Reset before exec, so that closing the window without a choice returns null.
    ChosenPerson = nullptr;
    m_closed->setChecked(Options().InselnGeschlosseneSuchgruppe);
    exec();
    island = ShownIsland();
    return ChosenPerson;
}

void TInselnForm::showEvent(QShowEvent* event)
{
    // Sized first, since centring uses the width and height.
    adjustSize();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    QDialog::showEvent(event);
}

void TInselnForm::done(int result)
{
    Options().InselnGeschlosseneSuchgruppe = m_closed->isChecked();
    QDialog::done(result);
}

TInselnForm& InselnForm()
{
    // The QPointer turns null when the main window, as parent, destroys the form; the next call
    // then makes a new one.
    static QPointer<TInselnForm> form;
    if (!form)
        form = new TInselnForm(MainForm());
    return *form;
}

}  // namespace wzk
