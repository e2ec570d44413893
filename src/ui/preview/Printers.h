#pragma once
// The current printer's name and a reference device for measuring and
// recording drawings: the printer when one is installed, else the screen.

#include "services/UiService.h"

#include <QString>

class QPaintDevice;
class QPrinter;

namespace wzk {

// The default printer's name, or the text of "NoPrinter" when none is installed.
QString GetPrinterName();
// The print button's hint: the text of "Printing" with the printer's name
// in brackets ("Print [Office]"; without a printer the "NoPrinter" text).
QString PrintButtonHint();
// The printer (kept for the whole run) or, without one, a device with the
// screen's resolution.  Never null; the caller does not own it.
QPaintDevice* GetPrinterOrScreenDC();
// The printer object of the run (the default printer, or the one chosen
// since), null while no printer is installed.
QPrinter* GetPrinter();
// Makes the named printer the one the program prints on.
void SetCurrentPrinterName(const QString& name);
// Without a printer every preview prints into a PDF file: the save dialog
// for it, whose title says so ("PrintIntoPdfFile"), proposing the name.
FileDialogRequest PrintIntoPdfRequest(const QString& fileName);

}  // namespace wzk
