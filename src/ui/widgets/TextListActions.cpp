/*
 * Builds the copy and save buttons for a list of text lines and runs the save dialog for its text.
 * The icons are painted in code on transparent 16 x 16 pixmaps, so no picture file is needed.
 * Buttons and dialog get the passed widget as parent, which frees them. MakeTextSaveDialog comes
 * first; its dialog can then be handed to AskTextSavePath again and again.
 */
#include "ui/widgets/TextListActions.h"

#include "settings/OptionFolders.h"

#include <QFileDialog>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace wzk {

namespace {

// Two pages, for copying.
QIcon PageCopyIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(90, 90, 90));
    // The second page is drawn over the first and its white fill hides the overlap, so the order
    // matters. With the pen's width its frame covers 5 to 14 across and 4 to 15 down, just inside
    // the 16 pixels.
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

// A diskette, for saving.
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

QToolButton* ListActionButton(QWidget* parent, const char* name, const QString& hint, const QIcon& icon, bool handCursor)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFixedSize(24, 24);
    if (handCursor)
        b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(hint);
    b->setIcon(icon);
    return b;
}

}  // namespace

TextListButtons MakeTextListButtons(QWidget* parent, bool handCursor)
{
    TextListButtons buttons;
    buttons.Copy = ListActionButton(parent, "CopyText", QStringLiteral("Protokoll kopieren"), PageCopyIcon(), handCursor);
    buttons.Save = ListActionButton(parent, "SaveText", QStringLiteral("Protokoll speichern"), DisketteIcon(), handCursor);
    return buttons;
}

QFileDialog* MakeTextSaveDialog(QWidget* parent, const QString& objectName, const QString& title)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->setNameFilter(QStringLiteral("Textdatei (*.txt)"));
    return dialog;
}

QString AskTextSavePath(QFileDialog* dialog, const QString& proposedName)
{
    // The dialog keeps its state between calls, so type, folder and name are set anew before each
    // showing.
    dialog->selectNameFilter(dialog->nameFilters().value(0));
    dialog->setDirectory(GetOutputFolder());
    dialog->selectFile(proposedName);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().first();
}

}  // namespace wzk
