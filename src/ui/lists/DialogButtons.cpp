/*
 * Builds the OK and Cancel buttons as children of the dialog, so they live and die with it.
 */
#include "ui/lists/DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace wzk {

QHBoxLayout* NewOkCancelRow(QDialog* dialog, const std::function<void()>& onOk)
{
    auto* ok = new QPushButton(QStringLiteral("&OK"), dialog);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Abbrechen"), dialog);
    cancel->setObjectName(QStringLiteral("Abbruch"));
    // OK does not close the dialog by itself; onOk has to call accept when the input is good.
    QObject::connect(ok, &QPushButton::clicked, dialog, onOk);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

}  // namespace wzk
