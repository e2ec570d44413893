/*
 * Shows a list of text lines in a dialog and lets the user copy it to the clipboard or save it to
 * a text file. Lines enter through AddLine, which keeps them in order while sorting is on; copying
 * and saving both read them back through Lines and so follow the order on screen. One instance,
 * made at the first call of ProtokollForm(), serves the whole run, so lines, title and sorting
 * stay from one showing to the next until they are changed.
 */
#include "services/ui/ProtokollForm.h"

#include "common/AppServices.h"
#include "common/PathsFolders.h"
#include "core/CoreMessages.h"
#include "services/Language.h"
#include "services/ProtocolFile.h"
#include "services/UiService.h"
#include "services/ui/FormSupport.h"

#include <QApplication>
#include <QCollator>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Small pictures for the two list buttons: two pages, and a diskette.
QIcon PageCopyIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(90, 90, 90));
    // The second page is drawn later and filled white, so it covers part of the first. The pen
    // changes to blue for the text lines and has to go back to grey for the next page's border.
    for (const QPoint& at : {QPoint(1, 1), QPoint(5, 4)}) {
        p.setBrush(Qt::white);
        p.drawRect(at.x(), at.y(), 9, 11);
        p.setPen(QColor(120, 150, 200));
        for (int y = at.y() + 3; y < at.y() + 10; y += 2)
            p.drawLine(at.x() + 2, y, at.x() + 7, y);
        p.setPen(QColor(90, 90, 90));
    }
    return QIcon(pm);
}

QIcon DisketteIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(30, 50, 90));
    p.setBrush(QColor(60, 100, 170));
    p.drawRect(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(3, 1, 9, 5);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(4, 9, 7, 5);
    return QIcon(pm);
}

// The name doubles as the language key: ApplyFormTexts replaces the hint given here by name +
// ".Hint" if the language file has it. The parent owns the button.
QToolButton* ListButton(QWidget* parent, const char* name, const QString& hint, const QIcon& icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFixedSize(24, 24);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(hint);
    b->setIcon(icon);
    return b;
}

// Offers to open a file just written.
void AskOpenSavedFile(const QString& path)
{
    UiMessage msg;
    msg.key = QStringLiteral("OpenOutputFileNow");
    msg.text = TranslateKey(msg.key);
    msg.flags = MB_YESNO | MB_ICONQUESTION;
    if (Ui().ShowMessage(msg) == IDYES)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace

TProtokollForm::TProtokollForm(QWidget* parent)
    : QDialog(parent)
{
    // This name is also the section of the language file from which ApplyFormTexts takes the
    // form's texts.
    setObjectName(QStringLiteral("ProtokollForm"));
    setWindowTitle(QStringLiteral("Protokoll"));
    setSizeGripEnabled(true);

    m_titleBox = new QGroupBox(QStringLiteral("x Personen ..."), this);
    // The "_" keeps ApplyFormTexts from overwriting a title that SetTitle supplies. The name must
    // not be empty either, or the font walk would stop here and miss the list and the buttons.
    m_titleBox->setObjectName(QStringLiteral("_ProtokollTitelLabel"));
    QFont big = m_titleBox->font();
    big.setPointSize(12);
    m_titleBox->setFont(big);

    m_list = new QListWidget(m_titleBox);
    m_list->setObjectName(QStringLiteral("ProtokollList"));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setUniformItemSizes(true);

    m_copy = ListButton(m_titleBox, "CopyText", QStringLiteral("Protokoll kopieren"), PageCopyIcon());
    m_save = ListButton(m_titleBox, "SaveText", QStringLiteral("Protokoll speichern"), DisketteIcon());
    connect(m_copy, &QToolButton::clicked, this, &TProtokollForm::CopyTextClick);
    connect(m_save, &QToolButton::clicked, this, &TProtokollForm::SaveTextClick);

    auto* boxLayout = new QGridLayout(m_titleBox);
    boxLayout->setContentsMargins(10, 8, 6, 10);
    boxLayout->setHorizontalSpacing(4);
    boxLayout->setVerticalSpacing(2);
    // The list spans three rows, and the empty third one takes all the stretch, so the two buttons
    // stay together at the top.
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
    layout->addWidget(m_titleBox, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    layout->addLayout(bottom);

    // Being a named child of the form, the file dialog is found by ApplyFormTexts, which replaces
    // the title and filter set here by the translated ones.
    m_saveDialog = new QFileDialog(this);
    m_saveDialog->setObjectName(QStringLiteral("ProtokollSaveDialog"));
    m_saveDialog->setWindowTitle(QStringLiteral("Protokoll speichern"));
    m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    m_saveDialog->setFileMode(QFileDialog::AnyFile);
    m_saveDialog->setDefaultSuffix(QStringLiteral("txt"));
    m_saveDialog->setNameFilter(QStringLiteral("Textdatei (*.txt)"));

    setWindowFlag(Qt::WindowContextHelpButtonHint, m_helpContext > 0);
    resize(484, 381);
    // Both calls walk the children that exist at this moment, so they come after the last control
    // has been made.
    ApplyFormFont(this);
    ApplyFormTexts(this);
}

// Escape and the window's close box end here; they give the same result as the button, so exec()
// returns IDOK for them too.
void TProtokollForm::reject() { done(IDOK); }

void TProtokollForm::Clear() { m_list->clear(); }
namespace {
// Shared by AddLine and SetSorted: the binary search finds the right place only if the list was
// sorted by the same rules.
QCollator ListCollator()
{
    QCollator c;
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}
}  // namespace

void TProtokollForm::AddLine(const QString& line)
{
    if (!m_sorted) {
        m_list->addItem(line);
        return;
    }
    const QCollator collator = ListCollator();
    // Finds the first entry that sorts after the line, so equal lines keep their order of arrival.
    // For "berta" in Adam, Berta, Carl: mid 1 compares equal and lo becomes 2, mid 2 is greater
    // and hi becomes 2, so it goes in after Berta.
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

void TProtokollForm::SetSorted(bool sorted)
{
    m_sorted = sorted;
    // Switching sorting off leaves the present order as it is; only later lines are simply
    // appended.
    if (!sorted)
        return;
    QStringList lines = Lines();
    const QCollator collator = ListCollator();
    // Stable, so that lines the collator holds equal stay in their order, just as AddLine places
    // them.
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
    // Done at each showing, since the main window may have moved meanwhile. The frame geometry
    // counts the title bar and borders in.
    move(GetCenteredLeft(frameGeometry().width()), GetCenteredTop(frameGeometry().height()));
    m_ok->setFocus();
}

void TProtokollForm::CopyTextClick()
{
    CopyTextToClipboard(ProtocolClipboardText(Lines()));
}

void TProtokollForm::SaveTextClick()
{
    // The file dialog is kept between saves, so filter, folder and proposed name are set again
    // each time. With no filter in the list, value(0) gives an empty string instead of failing.
    m_saveDialog->selectNameFilter(m_saveDialog->nameFilters().value(0));
    m_saveDialog->setDirectory(GetOutputFolder());
    m_saveDialog->selectFile(ProposedProtocolFileName(CurrentFileName));
    if (m_saveDialog->exec() != QDialog::Accepted || m_saveDialog->selectedFiles().isEmpty())
        return;
    SaveProtocolTo(m_saveDialog->selectedFiles().first());
}

bool TProtokollForm::SaveProtocolTo(const QString& path)
{
    bool written;
    {
        // The inner block ends the BusyScope before either message box below can appear.
        BusyScope busy;
        written = WriteProtocolFile(path, Title(), Lines());
    }
    if (!written) {
        ShowSaveError(QDir::toNativeSeparators(path));
        return false;
    }
    // The result is true whatever the user answers here, as the file is already written.
    AskOpenSavedFile(path);
    return true;
}

TProtokollForm& ProtokollForm()
{
    static TProtokollForm* form = [] {
        auto* f = new TProtokollForm;
        // The routine runs while the application object is being destroyed, because a widget must
        // not outlive it. By then the static is set, so the call inside returns the existing form.
        // The reference is not to be used afterwards.
        qAddPostRoutine([] { delete &ProtokollForm(); });
        return f;
    }();
    return *form;
}

}  // namespace wzk
