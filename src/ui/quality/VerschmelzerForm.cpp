/*
 * Shows the outcome of a merge run in three lists and lets the user follow it up. FillReport turns
 * the report into rows that hold their text and a raw person pointer; the go-to action reads that
 * pointer back from the selected row. Since the rows don't own the persons, an observer registered
 * by the constructor redirects or clears the pointers when persons leave the data, until the
 * destructor removes it. Copying and saving build their text from the rows and labels, so they
 * give what the window shows. The way to the search and the editors runs through static hooks,
 * which may be empty.
 */
#include "ui/quality/VerschmelzerForm.h"

#include "core/Person.h"
#include "core/PersonList.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "ui/quality/VerschmelzlisteForm.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/TextListActions.h"
#include "ui/widgets/WindowHelpers.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

std::function<void(TPerson*)> TVerschmelzerForm::ShowAndEditPerson;
std::function<bool()> TVerschmelzerForm::SearchJoinedValues;
std::function<void(TPerson*)> TVerschmelzerForm::OpenPersonEditor;

namespace {

// The person travels as a void pointer in this role. Writers and readers must agree on exactly
// that type, as a QVariant holding another pointer type would give null for value<void*>().
constexpr int kReportPersonRole = Qt::UserRole + 1;

// Builds one tab and hands its label and list back through the reference parameters. The page is
// returned too, so that the caller can add more widgets below the list. The label text is a
// placeholder until FillReport sets the count.
QWidget* ReportPage(QTabWidget* pages, const char* name, const QString& caption, QLabel*& label, const char* labelName,
              QListWidget*& list, const char* listName)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    label = new QLabel(QStringLiteral("x Personen ..."), page);
    label->setObjectName(QString::fromLatin1(labelName));
    list = new QListWidget(page);
    list->setObjectName(QString::fromLatin1(listName));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setUniformItemSizes(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addWidget(list, 1);
    pages->addTab(page, caption);
    return page;
}

// Creating an item with the list as its parent appends it, so the rows keep the order of the
// report's lines. The old items are deleted by clear().
void FillList(QListWidget* list, const QList<TMergeReport::Line>& lines)
{
    list->clear();
    for (const TMergeReport::Line& line : lines) {
        auto* item = new QListWidgetItem(line.Text, list);
        item->setData(kReportPersonRole, QVariant::fromValue(static_cast<void*>(line.Person)));
    }
}

QStringList ListLines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

}  // namespace

TVerschmelzerForm::TVerschmelzerForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VerschmelzerForm"));
    setWindowTitle(QStringLiteral("Zusammenführung"));
    setSizeGripEnabled(true);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // This page is kept because the go-to button is added to its layout; the other two tabs need
    // nothing beyond label and list.
    QWidget* merged = ReportPage(m_pages, "VerschmolzenTab", QStringLiteral("zusammengeführt"), m_mergedLabel,
                           "VerschmolzenPersonLabel", m_merged, "VerschmolzenList");
    ReportPage(m_pages, "NichtVerschmolzenTab", QStringLiteral("nicht zusammengeführt"), m_notMergedLabel,
         "NichtVerschmolzenPersonLabel", m_notMerged, "NichtVerschmolzenList");
    ReportPage(m_pages, "NochPruefenTab", QStringLiteral("noch zu prüfen"), m_checkLabel, "PruefPersonLabel", m_check,
         "ProtokollList");
    m_merged->setSortingEnabled(false);

    m_goTo = new QPushButton(QStringLiteral("&Gehe zu..."), merged);
    m_goTo->setObjectName(QStringLiteral("GoToButton"));
    merged->layout()->addWidget(m_goTo);
    connect(m_merged, &QListWidget::itemSelectionChanged, this, &TVerschmelzerForm::VerschmolzenListClick);
    connect(m_merged, &QListWidget::itemDoubleClicked, this, &TVerschmelzerForm::VerschmolzenListDblClick);
    // The button and the double click share one handler, which goes by the selection and not by
    // the item that was clicked.
    connect(m_goTo, &QPushButton::clicked, this, &TVerschmelzerForm::VerschmolzenListDblClick);

    const TextListButtons text = MakeTextListButtons(this, false);
    m_copy = text.Copy;
    m_save = text.Save;
    connect(m_copy, &QToolButton::clicked, this, &TVerschmelzerForm::CopyTextClick);
    connect(m_save, &QToolButton::clicked, this, &TVerschmelzerForm::SaveTextClick);

    m_pruefen = new QPushButton(QStringLiteral("Prüfen..."), this);
    m_pruefen->setObjectName(QStringLiteral("Pruefen"));
    connect(m_pruefen, &QPushButton::clicked, this, &TVerschmelzerForm::PruefenClick);
    m_speichern = new QPushButton(QStringLiteral("Speichern..."), this);
    m_speichern->setObjectName(QStringLiteral("Speichern"));
    m_speichern->hide();
    m_ok = new QPushButton(QStringLiteral("&Schließen"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { done(IDOK); });

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_pages, 1);
    auto* side = new QVBoxLayout;
    side->addSpacing(22);
    side->addWidget(m_copy);
    side->addWidget(m_save);
    side->addStretch(1);
    top->addLayout(side);
    layout->addLayout(top, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pruefen);
    buttons->addWidget(m_speichern);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);

    m_saveDialog = MakeTextSaveDialog(this, QStringLiteral("VerschmelzReportSaveDialog"),
                                      QStringLiteral("Bericht speichern"));
    resize(560, 440);
    ApplyFormFont(this);
    TranslateForm(this);
    // The report outlives the editor opened from it, where a person may be
    // deleted or merged into another.
    TPersonObserver observer;
    // The callbacks capture this window, so the registration must not outlive it; m_observer keeps
    // the number needed to remove it.
    observer.PersonRemovedOrReplaced = [this](TPerson* removed, TPerson* replacement) {
        PersonLeaves(removed, replacement);
    };
    // Two nulls mean that everything went: each row loses its person.
    observer.DataCleared = [this] { PersonLeaves(nullptr, nullptr); };
    m_observer = AddPersonObserver(observer);
}

TVerschmelzerForm::~TVerschmelzerForm() { RemovePersonObserver(m_observer); }

// Only the stored pointers change, the row texts stay as the report gave them. If person A was
// merged into B, A's rows now open B; if A was deleted, the replacement is null and the rows open
// nothing. The removed person is compared by address and not read, and rows without a person stay
// without one.
void TVerschmelzerForm::PersonLeaves(const TPerson* removed, TPerson* replacement)
{
    for (QListWidget* list : {m_merged, m_notMerged, m_check})
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            const auto* person = static_cast<const TPerson*>(item->data(kReportPersonRole).value<void*>());
            // null removed: all data went
            if (person && (!removed || person == removed))
                item->setData(kReportPersonRole, QVariant::fromValue(static_cast<void*>(replacement)));
        }
}

// A count of 1 takes its own singular text; 0, 2 and more take the text with the number filled in.
QString TVerschmelzerForm::CountText(int count)
{
    return (count == 1 ? TranslateKey(QStringLiteral("1Person"))
                       : TranslateKeyCount(QStringLiteral("xPersonen"), count)) +
           QStringLiteral(" ...");
}

void TVerschmelzerForm::FillReport(const TMergeReport& report)
{
    FillList(m_check, report.ToCheck);
    // The number of persons to check comes from the report and need not equal the number of rows.
    // The other two labels count one person per line.
    m_checkLabel->setText(CountText(report.PersonsToCheck));
    FillList(m_merged, report.Merged);
    m_mergedLabel->setText(CountText(int(report.Merged.size())));
    FillList(m_notMerged, report.NotMerged);
    m_notMergedLabel->setText(CountText(int(report.NotMerged.size())));
}

// The window is reused, so each showing starts again on the first tab with nothing selected. The
// go-to button is disabled by hand because no selection signal comes if nothing was selected
// before. The check button depends on the rows, so FillReport has to run before the window is
// shown.
void TVerschmelzerForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetOwnerDrawTabs(this);
    move(GetCenteredLeft(frameGeometry().width()), GetCenteredTop(frameGeometry().height()));
    m_pages->setCurrentIndex(0);
    m_merged->clearSelection();
    m_merged->setCurrentRow(-1);
    m_goTo->setEnabled(false);
    m_pruefen->setEnabled(m_check->count() > 0);
    m_ok->setFocus();
}

void TVerschmelzerForm::VerschmolzenListClick() { m_goTo->setEnabled(!m_merged->selectedItems().isEmpty()); }

void TVerschmelzerForm::VerschmolzenListDblClick()
{
    const QList<QListWidgetItem*> selected = m_merged->selectedItems();
    if (selected.isEmpty())
        return;
    // Null here means that the person has left the data since the report was filled; the click
    // then does nothing.
    auto* person = static_cast<TPerson*>(selected.first()->data(kReportPersonRole).value<void*>());
    if (person && ShowAndEditPerson)
        ShowAndEditPerson(person);
}

// The search hook is expected to leave its matches in the global PersonSelection. With no hook, no
// match or an empty selection the window stays open.
void TVerschmelzerForm::PruefenClick()
{
    if (!SearchJoinedValues || !SearchJoinedValues() || !PersonSelection)
        return;
    // The first person is taken out before the editor runs and the selection is cleared, as the
    // selection node can't be relied on afterwards.
    TPerson* first = PersonSelection->Person;
    CurrentPerson = first;
    if (OpenPersonEditor)
        OpenPersonEditor(first);
    ClearPersonSelection();
    done(IDOK);
}

// Each section is a heading with the label's count, a blank line and the rows indented by two
// spaces. The closing blank line is added only after rows, so an empty section doesn't leave two.
// The order follows the tabs, unlike in FileLines.
QString TVerschmelzerForm::ClipboardText() const
{
    QString text;
    auto section = [&](const char* key, const QLabel* label, const QListWidget* list) {
        text += TranslateKey(QString::fromLatin1(key)) + QStringLiteral(" (") + label->text() +
                QStringLiteral("):\r\n\r\n");
        for (const QString& line : ListLines(list))
            text += QStringLiteral("  ") + line + QStringLiteral("\r\n");
        if (list->count() > 0)
            text += QStringLiteral("\r\n");
    };
    section("BigMeltedTogether", m_mergedLabel, m_merged);
    section("BigNotMeltedTogether", m_notMergedLabel, m_notMerged);
    section("BigStillToProof", m_checkLabel, m_check);
    return text;
}

// Gives the lines without line ends, which the file writer adds. Two merged rows make five
// entries: heading, blank, two rows, blank; an empty section makes two. The persons to check come
// before those not merged here.
QStringList TVerschmelzerForm::FileLines() const
{
    QStringList lines;
    auto section = [&](const char* key, const QLabel* label, const QListWidget* list) {
        lines << TranslateKey(QString::fromLatin1(key)) + QStringLiteral(" (") + label->text() + QStringLiteral("):")
              << QString();
        for (const QString& line : ListLines(list))
            lines << QStringLiteral("  ") + line;
        if (list->count() > 0)
            lines << QString();
    };
    section("BigMeltedTogether", m_mergedLabel, m_merged);
    section("BigStillToProof", m_checkLabel, m_check);
    section("BigNotMeltedTogether", m_notMergedLabel, m_notMerged);
    return lines;
}

void TVerschmelzerForm::CopyTextClick() { CopyTextToClipboard(ClipboardText()); }

bool TVerschmelzerForm::SaveReportTo(const QString& path) { return SaveMergeTextFile(path, FileLines()); }

void TVerschmelzerForm::SaveTextClick()
{
    const QString path = AskTextSavePath(m_saveDialog, ProposedMergeListName());
    if (!path.isEmpty())
        SaveReportTo(path);
}

TVerschmelzerForm& VerschmelzerForm() { return MainWindowDialog<TVerschmelzerForm>(); }

}  // namespace wzk
