/*
 * Runs a small modal dialog that either edits the title of one given source record or lets the
 * user pick or create one. ChooseSourceRecord has MakeSourceChoiceForm build the window, fills it
 * from the records, runs it and writes the result back. The two functions are tied together only
 * by the object names of the widgets. Nothing is written to the records until the dialog is
 * accepted.
 */
#include "ui/editor/SourceChoiceDialog.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/PersonList.h"
#include "core/RecordTexts.h"
#include "ui/widgets/FormSupport.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace wzk {

// The dialog has no parent, so the caller owns it; its layout hands the widgets over to it.
QDialog* MakeSourceChoiceForm(bool oneRecord)
{
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("SourceChoiceForm"));
    dialog->setWindowTitle(QStringLiteral("Quellen"));
    auto* l = new QVBoxLayout(dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("Buttons"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* titleLabel = new QLabel(QStringLiteral("Titel:"));
    titleLabel->setObjectName(QStringLiteral("TitleLabel"));
    auto* title = new QLineEdit;
    // Both forms use this name, so the caller finds the box without knowing which form was built.
    title->setObjectName(QStringLiteral("TitleEdit"));
    title->setMinimumWidth(320);
    if (oneRecord) {
        l->addWidget(titleLabel);
        l->addWidget(title);
    } else {
        // The list of all sources; a title typed into the box makes a new one.
        auto* list = new QListWidget;
        list->setObjectName(QStringLiteral("SourceList"));
        l->addWidget(list, 1);
        auto* row = new QHBoxLayout;
        titleLabel->setText(QStringLiteral("Neue Quelle:"));
        titleLabel->setObjectName(QStringLiteral("NewSourceLabel"));
        row->addWidget(titleLabel);
        row->addWidget(title, 1);
        l->addLayout(row);
    }
    l->addWidget(buttons);
    ApplyFormFont(dialog);
    TranslateForm(dialog);
    return dialog;
}

bool ChooseSourceRecord(const TFactSourceSheets::TSourceManagerCall& call, TMyData*& chosen)
{
    chosen = nullptr;
    if (!AllData)
        return false;
    // Destroys the parentless dialog on every return path, cancel included.
    std::unique_ptr<QDialog> dialog(MakeSourceChoiceForm(call.EditSource != nullptr));
    auto* title = dialog->findChild<QLineEdit*>(QStringLiteral("TitleEdit"));
    if (call.EditSource) {
        // One record: its title is edited.
        title->setText(call.EditSource->GetValueByPath(u"TITL"));
        if (dialog->exec() != QDialog::Accepted)
            return false;
        // The data counts as modified only if the title was really set.
        if (call.EditSource->SetValueByPath(u"TITL", title->text()))
            SetDataModified(true);
        chosen = call.EditSource;
        return true;
    }
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("SourceList"));
    if (const TRecordList* sources = AllData->GetRecordList(QStringLiteral("SOUR")))
        for (int i = 0; i < sources->Count(); ++i)
            if (TMyData* s = sources->RecordAt(i)) {
                auto* item = new QListWidgetItem(GetSourceShortTitle(s), list);
                // The entry only refers to the record; the pointer is read back below with the
                // same void* type.
                item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(s)));
            }
    if (call.StartWithNewSource)
        title->setFocus();
    if (dialog->exec() != QDialog::Accepted)
        return false;
    // A typed title wins over a selected entry, and one of blanks only counts as empty.
    if (!title->text().trimmed().isEmpty()) {
        chosen = AllData->CreateRecord(QStringLiteral("SOUR"));
        if (chosen)
            chosen->SetValueByPath(u"TITL", title->text().trimmed());
        SetDataModified(true);
    } else if (QListWidgetItem* item = list->currentItem()) {
        chosen = static_cast<TMyData*>(item->data(Qt::UserRole).value<void*>());
    }
    // With no title and no current entry this is still true while chosen is null, so callers must
    // test chosen as well.
    return true;
}

}  // namespace wzk
