/*
 * Collects the text lines of an operation in a list and lets the user copy or save them. The list
 * widget itself holds the lines: Lines() reads them back for the clipboard, the file and sorting,
 * so there is no second copy to keep in step. The sort mode decides where AddLine puts a line, and
 * both ways of sorting use the same collator. The window is reused, so title, note, lines and sort
 * mode stay until a caller changes them.
 */
#include "ui/widgets/ProtokollForm.h"

#include "settings/AppServices.h"
#include "settings/OutputFiles.h"
#include "platform/PathsFolders.h"
#include "core/CoreMessages.h"
#include "services/Language.h"
#include "services/ProtocolFile.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/TextListActions.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QGridLayout>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

TProtokollForm::TProtokollForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProtokollForm"));
    setWindowTitle(QStringLiteral("Protokoll"));
    setSizeGripEnabled(true);

    m_titleBox = new QGroupBox(QStringLiteral("x Personen ..."), this);
    m_titleBox->setObjectName(QStringLiteral("_ProtokollTitelLabel"));
    QFont big = m_titleBox->font();
    big.setPointSize(12);
    m_titleBox->setFont(big);

    m_list = new QListWidget(m_titleBox);
    m_list->setObjectName(QStringLiteral("ProtokollList"));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setUniformItemSizes(true);

    const TextListButtons buttons = MakeTextListButtons(m_titleBox, true);
    m_copy = buttons.Copy;
    m_save = buttons.Save;
    connect(m_copy, &QToolButton::clicked, this, &TProtokollForm::CopyTextClick);
    connect(m_save, &QToolButton::clicked, this, &TProtokollForm::SaveTextClick);

    auto* boxLayout = new QGridLayout(m_titleBox);
    boxLayout->setContentsMargins(10, 8, 6, 10);
    boxLayout->setHorizontalSpacing(4);
    boxLayout->setVerticalSpacing(2);
    // The list spans three rows beside the buttons; the empty third row takes the stretch, which
    // keeps both buttons at the top.
    boxLayout->addWidget(m_list, 0, 0, 3, 1);
    boxLayout->addWidget(m_copy, 0, 1);
    boxLayout->addWidget(m_save, 1, 1);
    boxLayout->setRowStretch(2, 1);

    m_ok = new QPushButton(QStringLiteral("Schließen"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setFixedSize(81, 27);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { done(IDOK); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("_ProtokollNote"));
    m_note->setWordWrap(true);
    m_note->hide();
    layout->addWidget(m_note);
    layout->addWidget(m_titleBox, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    layout->addLayout(bottom);

    m_saveDialog = MakeTextSaveDialog(this, QStringLiteral("ProtokollSaveDialog"), QStringLiteral("Protokoll speichern"));

    setWindowFlag(Qt::WindowContextHelpButtonHint, m_helpContext > 0);
    setProperty("HelpContext", m_helpContext);
    resize(484, 381);
    ApplyFormFont(this);
    TranslateForm(this);
}

// Reports IDOK instead of a rejection, so a caller gets the same result whichever way the window
// was closed.
void TProtokollForm::reject() { done(IDOK); }

// Title and sort mode survive this call; an operation that needs its lines in the order added has
// to call SetSorted(false) itself.
void TProtokollForm::Clear()
{
    m_list->clear();
    SetNote({});
}

void TProtokollForm::SetNote(const QString& note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

QString TProtokollForm::Note() const { return m_note->text(); }
namespace {
QCollator ListCollator()
{
    QCollator c;
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}
}  // namespace

// While sorted, a binary search finds the first line greater than the new one, so equal lines stay
// in the order they were added. With a, b, c and a new b: mid 1 is equal, lo becomes 2; mid 2 is
// greater, hi becomes 2; the line goes in at 2, behind the first b. This relies on the list
// already being in ListCollator's order.
void TProtokollForm::AddLine(const QString& line)
{
    if (!m_sorted) {
        m_list->addItem(line);
        return;
    }
    const QCollator collator = ListCollator();
    int lo = 0, hi = m_list->count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (collator.compare(m_list->item(mid)->text(), line) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    m_list->insertItem(lo, line);
}

// Switching off leaves the lines as they stand and affects later additions only. Switching on must
// sort at once, because AddLine's search needs an ordered list.
void TProtokollForm::SetSorted(bool sorted)
{
    m_sorted = sorted;
    if (!sorted)
        return;
    QStringList lines = Lines();
    const QCollator collator = ListCollator();
    // Stable, so lines that differ only in letter case keep their relative order, as they do in
    // AddLine.
    std::stable_sort(lines.begin(), lines.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    m_list->clear();
    m_list->addItems(lines);
}
void TProtokollForm::SetTitle(const QString& title) { m_titleBox->setTitle(title); }
QString TProtokollForm::Title() const { return m_titleBox->title(); }

QStringList TProtokollForm::Lines() const
{
    QStringList lines;
    lines.reserve(m_list->count());
    for (int i = 0; i < m_list->count(); ++i)
        lines << m_list->item(i)->text();
    return lines;
}

void TProtokollForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Follows the base call because the frame's size is reliable only once the window is shown.
    move(GetCenteredLeft(frameGeometry().width()), GetCenteredTop(frameGeometry().height()));
    m_ok->setFocus();
}

void TProtokollForm::CopyTextClick()
{
    CopyTextToClipboard(ProtocolClipboardText(Lines()));
}

void TProtokollForm::SaveTextClick()
{
    const QString path = AskTextSavePath(m_saveDialog, ProposedProtocolFileName(CurrentFileName));
    if (!path.isEmpty())
        SaveProtocolTo(path);
}

// Can be called without the file dialog, since the path comes from the caller. After a successful
// write the user is asked about opening the file; the result stays true whatever the answer.
bool TProtokollForm::SaveProtocolTo(const QString& path)
{
    // Declared outside the block so that the busy state ends before a message or question waits
    // for the user.
    bool written;
    {
        BusyScope busy;
        written = WriteProtocolFile(path, Title(), Lines());
    }
    if (!written) {
        ShowSaveError(QDir::toNativeSeparators(path));
        return false;
    }
    AskOpenOutputFile(path);
    return true;
}

TProtokollForm& ProtokollForm()
{
    static TProtokollForm* form = [] {
        auto* f = new TProtokollForm;
        qAddPostRoutine([] { delete &ProtokollForm(); });
        return f;
    }();
    return *form;
}

}  // namespace wzk
