/*
 * Gives the dialogs a common OK and Cancel row, which the caller connects itself, and a common way
 * to size, place and focus them.
 */
#include "ui/quality/DialogButtons.h"

#include "ui/widgets/FormSupport.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace wzk {

TOkCancelButtons AddOkCancelRow(QDialog* dialog, QBoxLayout* layout)
{
    TOkCancelButtons b;
    auto* row = new QHBoxLayout;
    row->addStretch();
    b.Ok = new QPushButton(QStringLiteral("&OK"), dialog);
    // PlaceDialogForShow finds the button by this name.
    b.Ok->setObjectName(QStringLiteral("OK"));
    b.Ok->setDefault(true);
    b.Cancel = new QPushButton(QStringLiteral("&Abbrechen"), dialog);
    b.Cancel->setObjectName(QStringLiteral("Abbruch"));
    row->addWidget(b.Ok);
    row->addWidget(b.Cancel);
    layout->addLayout(row);
    return b;
}

void PlaceDialogForShow(QDialog* dialog)
{
    // Sizing comes first, because centring uses the final width and height.
    dialog->adjustSize();
    dialog->move(GetCenteredLeft(dialog->width()), GetCenteredTop(dialog->height()));
    if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("OK")))
        ok->setFocus();
}

}  // namespace wzk
