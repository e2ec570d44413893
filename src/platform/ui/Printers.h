#pragma once
// The current printer's name and a reference device for measuring and
// recording drawings: the printer when one is installed, else the screen.

#include <QString>

class QPaintDevice;

namespace wzk {

// The default printer's name, or the text of "NoPrinter" when none is installed.
QString GetPrinterName();
// The printer (kept for the whole run) or, without one, a device with the
// screen's resolution.  Never null; the caller does not own it.
QPaintDevice* GetPrinterOrScreenDC();

}  // namespace wzk
