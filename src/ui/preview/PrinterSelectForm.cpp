/*
 * Makes sure the program has a usable default printer and asks the user for one when it has none.
 * EnsurePrinter compares the default with the installed printers and runs the shared dialog only
 * when the two don't match. The dialog refills its list at each show, allows OK once an entry is
 * selected, and hands that name to MakeDefault. The check and the dialog both reach printers
 * through PrinterSystem(), so replacing its functions changes both alike.
 */
#include "ui/preview/PrinterSelectForm.h"

#include "ui/preview/Printers.h"
#include "ui/widgets/FormSupport.h"
#include "services/Language.h"
#include "settings/AppServices.h"

#include <QPointer>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace wzk {

TPrinterSystem& PrinterSystem()
{
    static QString chosen;  // the program keeps the choice even without lpoptions
    static TPrinterSystem system{
        [] { return QPrinterInfo::availablePrinterNames(); },
        [] { return chosen.isEmpty() ? QPrinterInfo::defaultPrinterName() : chosen; },
        [](const QString& name) {
            // Stored first, so DefaultPrinter returns this name from now on, whatever becomes of
            // the lpoptions call.
            chosen = name;
            SetCurrentPrinterName(name);
            // The user's default printer of CUPS, as "lpoptions -d" keeps it.
            const QString lpoptions = QStandardPaths::findExecutable(QStringLiteral("lpoptions"));
            // execute waits until lpoptions has ended, and its exit code is dropped. Without the
            // tool the choice lasts only for this run, in the static string and the printer
            // object.
            if (!lpoptions.isEmpty())
                QProcess::execute(lpoptions, {QStringLiteral("-d"), name});
        },
    };
    return system;
}

TPrinterSelectForm::TPrinterSelectForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrinterSelectForm"));
    setWindowTitle(QStringLiteral("Auswahl des Standarddruckers"));
    m_group = new QGroupBox(QStringLiteral("Installierte Drucker"), this);
    m_group->setObjectName(QStringLiteral("PrinterGroupBox"));
    m_choice = new QComboBox(m_group);
    m_choice->setObjectName(QStringLiteral("PrinterChoice"));
    m_choice->setEditable(false);
    connect(m_choice, &QComboBox::currentIndexChanged, this, &TPrinterSelectForm::PrinterChoiceChange);
    auto* groupLayout = new QVBoxLayout(m_group);
    groupLayout->addWidget(m_choice);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TPrinterSelectForm::OKClick);
    m_cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("Abbruch"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    ApplyFormFont(this);
    ApplyFormTexts(this);
    setProperty("HelpContext", 615);
    resize(374, 112);
}

void TPrinterSelectForm::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TPrinterSelectForm::FormShow()
{
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    // Adding entries to an empty combo box selects the first one by itself. The signals are
    // blocked so that neither this nor the reset to -1 reaches PrinterChoiceChange; OK is
    // therefore disabled by hand at the end.
    m_choice->blockSignals(true);
    m_choice->clear();
    m_choice->addItems(PrinterSystem().InstalledPrinters());
    m_choice->setCurrentIndex(-1);
    m_choice->blockSignals(false);
    m_ok->setEnabled(false);
}

void TPrinterSelectForm::PrinterChoiceChange()
{
    m_ok->setEnabled(m_choice->currentIndex() >= 0);
}

void TPrinterSelectForm::OKClick()
{
    // OKClick is public and may be called with nothing selected; an empty name must not become the
    // default.
    if (m_choice->currentIndex() < 0)
        return;
    PrinterSystem().MakeDefault(m_choice->currentText());
    accept();
}

bool TPrinterSelectForm::EnsurePrinter()
{
    const QStringList installed = PrinterSystem().InstalledPrinters();
    // No printer at all: previews and saving need none, and printing goes
    // into a PDF file, whose save dialog says so.
    if (installed.isEmpty())
        return true;
    const QString current = PrinterSystem().DefaultPrinter();
    // A default that is not among the installed printers counts as none: with "A" and "B"
    // installed and "C" as the default, the dialog opens.
    if (!current.isEmpty() && installed.contains(current))
        return true;
    return PrinterSelectForm().exec() == QDialog::Accepted;
}

TPrinterSelectForm& PrinterSelectForm()
{
    // Owned by the main window: made anew when a later main window asks.
    static QPointer<TPrinterSelectForm> form;
    if (!form)
        form = new TPrinterSelectForm(FindMainWindow());
    return *form;
}

}  // namespace wzk
