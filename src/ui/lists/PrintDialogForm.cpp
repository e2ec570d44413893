/*
 * Builds the print dialog in code and turns what the user enters into a TPrintChoice.
 * RunPrintDialog drives it: it fetches the form, lets FormShow set it up for the current printer
 * and document, runs it modally and reads the widgets once it is accepted. The three range buttons
 * decide how the page fields are read, and touching a page field selects the page range button by
 * itself.
 */
#include "ui/lists/PrintDialogForm.h"

#include "services/Language.h"
#include "ui/lists/DialogButtons.h"
#include "ui/preview/Printers.h"
#include "ui/widgets/FormSupport.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace wzk {

// Each widget is created with a parent, so Qt deletes it together with the form. Page limits and
// printer name are left to FormShow, as they depend on the document.
TPrintDialogForm::TPrintDialogForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintDialogForm"));
    setWindowTitle(QStringLiteral("Drucken"));
    auto* printer = new QGroupBox(QStringLiteral("Drucker"), this);
    printer->setObjectName(QStringLiteral("DruckerGroup"));
    auto* nameLabel = new QLabel(QStringLiteral("Name:"), printer);
    nameLabel->setObjectName(QStringLiteral("NameLabel"));
    PrinterName = new QLineEdit(printer);
    PrinterName->setObjectName(QStringLiteral("PrinterName"));
    PrinterName->setEnabled(false);
    auto* printerLayout = new QHBoxLayout(printer);
    printerLayout->addWidget(nameLabel);
    printerLayout->addWidget(PrinterName, 1);

    auto* range = new QGroupBox(QStringLiteral("Druckbereich"), this);
    range->setObjectName(QStringLiteral("DruckbereichGroup"));
    PrintAll = new QRadioButton(QStringLiteral("Alles"), range);
    PrintAll->setObjectName(QStringLiteral("PrintAll"));
    PrintActPage = new QRadioButton(QStringLiteral("Aktuelle Seite"), range);
    PrintActPage->setObjectName(QStringLiteral("PrintActPage"));
    PrintPages = new QRadioButton(QStringLiteral("Seiten"), range);
    PrintPages->setObjectName(QStringLiteral("PrintPages"));
    auto* fromLabel = new QLabel(QStringLiteral("Von:"), range);
    fromLabel->setObjectName(QStringLiteral("VonLabel"));
    auto* toLabel = new QLabel(QStringLiteral("Bis:"), range);
    toLabel->setObjectName(QStringLiteral("BisLabel"));
    PrintFrom = new QSpinBox(range);
    PrintFrom->setObjectName(QStringLiteral("PrintFrom"));
    PrintTo = new QSpinBox(range);
    PrintTo->setObjectName(QStringLiteral("PrintTo"));
    // The range is set before the signal is connected, so the jump from the spin box's default 0
    // to 1 does not select the page range. FormShow later widens the 1 to 1 range.
    for (QSpinBox* box : {PrintFrom, PrintTo}) {
        box->setRange(1, 1);
        connect(box, &QSpinBox::valueChanged, this, &TPrintDialogForm::PrintPagesChecked);
        box->installEventFilter(this);
    }
    auto* rangeLayout = new QGridLayout(range);
    rangeLayout->addWidget(PrintAll, 0, 0, 1, 4);
    rangeLayout->addWidget(PrintActPage, 1, 0, 1, 4);
    rangeLayout->addWidget(PrintPages, 2, 0);
    rangeLayout->addWidget(fromLabel, 2, 1);
    rangeLayout->addWidget(PrintFrom, 2, 2);
    rangeLayout->addWidget(toLabel, 2, 3);
    rangeLayout->addWidget(PrintTo, 2, 4);

    auto* copies = new QGroupBox(QStringLiteral("Exemplare"), this);
    copies->setObjectName(QStringLiteral("ExemplareGroup"));
    auto* countLabel = new QLabel(QStringLiteral("Anzahl:"), copies);
    countLabel->setObjectName(QStringLiteral("AnzahlLabel"));
    PrintCopies = new QSpinBox(copies);
    PrintCopies->setObjectName(QStringLiteral("PrintCopies"));
    PrintCopies->setRange(1, 99);
    connect(PrintCopies, &QSpinBox::valueChanged, this, &TPrintDialogForm::PrintCopiesChange);
    PrintCollate = new QCheckBox(QStringLiteral("Sortieren"), copies);
    PrintCollate->setObjectName(QStringLiteral("PrintCollate"));
    PrintCollate->setChecked(true);
    auto* copiesLayout = new QHBoxLayout(copies);
    copiesLayout->addWidget(countLabel);
    copiesLayout->addWidget(PrintCopies);
    copiesLayout->addWidget(PrintCollate);

    QHBoxLayout* buttons = NewOkCancelRow(this, [this] { accept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printer);
    layout->addWidget(range);
    layout->addWidget(copies);
    layout->addLayout(buttons);
    ApplyFormFont(this);
    ApplyFormTexts(this);
    setProperty("HelpContext", 608);
}

// Must run before each exec. It resets the range choice, but leaves the number of copies and the
// collate tick as they are. With a pageCount of 0 or less the page fields keep their former limits
// and values.
void TPrintDialogForm::FormShow(const QString& printerName, int pageCount, bool documentPreview)
{
    adjustSize();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    PrinterName->setText(printerName.isEmpty() ? TranslateKey(QStringLiteral("NoPrinter")) : printerName);
    if (pageCount > 0) {
        // Blocked so that filling the fields does not count as user input and call
        // PrintPagesChecked. Limits come before values because a spin box clamps to its range: 12
        // pages give 1 and 12.
        const QSignalBlocker a(PrintFrom), b(PrintTo);
        PrintFrom->setRange(1, pageCount);
        PrintTo->setRange(1, pageCount);
        PrintFrom->setValue(1);
        PrintTo->setValue(pageCount);
    }
    // Recomputed here because an unchanged number of copies sends no valueChanged.
    PrintCollate->setEnabled(PrintCopies->value() > 1);
    PrintCollate->setVisible(!documentPreview);
    PrintAll->setChecked(true);
    // Focus goes to OK because a page field that receives it would switch the choice to the page
    // range through eventFilter.
    findChild<QPushButton*>(QStringLiteral("OK"))->setFocus();
}

bool TPrintDialogForm::eventFilter(QObject* watched, QEvent* event)
{
    // Selects the page range even if the number stays the same, which valueChanged would not
    // report. The event is still passed on, so the field reacts normally.
    if ((watched == PrintFrom || watched == PrintTo) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress))
        PrintPagesChecked();
    return QDialog::eventFilter(watched, event);
}

void TPrintDialogForm::PrintCopiesChange()
{
    PrintCollate->setEnabled(PrintCopies->value() > 1);
}

void TPrintDialogForm::PrintPagesChecked()
{
    // The buttons share one parent, so checking this one unchecks the other two.
    PrintPages->setChecked(true);
}

TPrintDialogForm& PrintDialogForm()
{
    return MainWindowDialog<TPrintDialogForm>();
}

// Returns false on cancel and leaves choice untouched. A FromPage and ToPage of 0 stand for the
// whole document; with currentPage 5, the current page gives 5 and 5.
bool RunPrintDialog(int pageCount, int currentPage, bool documentPreview, TPrintChoice& choice)
{
    TPrintDialogForm& form = PrintDialogForm();
    QPrinter* device = GetPrinter();
    form.FormShow(device ? device->printerName() : QString(), pageCount, documentPreview);
    if (form.QDialog::exec() != QDialog::Accepted)
        return false;
    choice.Copies = form.PrintCopies->value();
    // The hidden box keeps its tick, so a document preview must force false here. A disabled box
    // still reports its tick, so one copy can come with Collate true.
    choice.Collate = !documentPreview && form.PrintCollate->isChecked();
    choice.FromPage = choice.ToPage = 0;
    if (form.PrintActPage->isChecked()) {
        choice.FromPage = choice.ToPage = currentPage;
    } else if (form.PrintPages->isChecked()) {
        choice.FromPage = form.PrintFrom->value();
        choice.ToPage = form.PrintTo->value();
    }
    return true;
}

}  // namespace wzk
