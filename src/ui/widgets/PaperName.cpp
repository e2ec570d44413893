/*
 * Builds a QPrinter on the system's default printer and takes the name from the page size in that
 * printer's layout.
 */
#include "ui/widgets/PaperName.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace wzk::Getpapernamefunc {

QString GetPaperName()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return {};
    QPrinter printer(info);
    const QPageSize size = printer.pageLayout().pageSize();
    return size.isValid() ? size.name() : QString();
}

}  // namespace wzk::Getpapernamefunc
