#pragma once
// The page printer meets the system's printers here: the reference device
// read from the printer object (render/PagePrinter.h hooks) and a sink that
// sends recorded pages to it through CUPS.

#include "render/PagePrinter.h"

#include <memory>

class QPainter;
class QPrinter;

namespace wzk {

// Installs the printer as the page printer's reference device (no printer
// installed: the page printer's own fallback page).
void InstallPagePrinterDevice();

class TPrinterPageSink : public IPageSink {
public:
    explicit TPrinterPageSink(QPrinter& printer);
    ~TPrinterPageSink() override;

    bool BeginJob(const QString& title, const TRecordedPage& firstPage) override;
    bool NewSheet() override;
    bool DrawPage(const TRecordedPage& page) override;
    bool EndJob() override;
    void AbortJob() override;
    QString ErrorText() const override { return m_error; }

private:
    bool Fail();

    QPrinter& m_printer;
    std::unique_ptr<QPainter> m_painter;
    int m_savedCopies = 1;
    QString m_error;
};

}  // namespace wzk
