/*
 * Records text, tables, headers and footers onto pages at the resolution of a reference device, or
 * writes them as plain text to a file, and later plays the recorded pages into a sink. BeginDoc
 * opens a run, the write methods move the shared position and line number, NewLine turns to a new
 * page when the text area is full, and EndDoc closes the run; Print then sends the page list by
 * range and copies. Margins are kept in the measure unit from the paper's edge, positions in
 * pixels.
 */
#include "render/PagePrinter.h"

#include "base/Clock.h"
#include "base/StringList.h"

#include <QFileInfo>
#include <QLocale>
#include <QPageSize>

#include <cfenv>
#include <climits>
#include <cmath>

namespace wzk {

TPagePrinterHooks PagePrinterHooks;

namespace {

// Passed to UpdateProgress in place of a message, it closes the progress view instead of counting
// a sheet.
const QString kFinish = QStringLiteral("<FINISH>");

// Halves to the even neighbour, as the unit conversions round.
unsigned RoundEven(double v)
{
    // The negated test sends NaN to 0 along with zero and negative values. In the default rounding
    // mode 2.5 gives 2 and 3.5 gives 4.
    if (!(v > 0))
        return 0;
    return unsigned(std::nearbyint(v));
}

// The text area's width compared as the unsigned number it is: margins wider
// than the page give room for everything rather than no room at all.
qint64 UnsignedWidth(int width)
{
    // A width of -1 becomes 4294967295, so no text counts as too wide.
    return qint64(quint32(width));
}

// The long time format without the time zone ("10:30:00 AM").
QString LongTimeText(const QLocale& locale, const QTime& time)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return locale.toString(time, format.trimmed());
}

bool HasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// The text up to its first line break: an over-long text that is cut instead
// of wrapped loses the rest of its line, and so it loses what follows a break.
QString CutAtLineBreak(const QString& s)
{
    for (int i = 0; i < s.size(); ++i)
        if (s[i] == QLatin1Char('\n') || s[i] == QLatin1Char('\r'))
            return s.left(i);
    return s;
}

// Keeps everything up to and including the last character below 33, be it a blank or a control
// character: "one two thr" becomes "one two ". A piece without one comes back whole, so a word
// longer than the line is split where the room ends.
QString TrimToBreak(const QString& piece)
{
    for (int i = piece.size() - 1; i >= 0; --i)
        if (piece[i].unicode() < 33)
            return piece.left(i + 1);
    return piece;
}

QSizeF FallbackPaperInches()
{
    if (RegionalPaperSize() == QPageSize::Letter)
        return QSizeF(8.5, 11.0);
    return QPageSize(QPageSize::A4).size(QPageSize::Millimeter) / 25.4;
}

}  // namespace

QPageSize::PageSizeId RegionalPaperSize()
{
    // The C locale names no region: then the interface language decides.
    const QLocale system = QLocale::system();
    const QLocale region = system.language() == QLocale::C ? QLocale() : system;
    // The test is for the US system alone; a region with the British imperial system gets A4.
    return region.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}

QString PrintProgressPageLabel(unsigned page, unsigned first, unsigned last, unsigned copies)
{
    QString label = QStringLiteral("Page ") + QString::number(page);
    // The total appears only when the range starts at page 1: page 2 of 1 to 5 in 3 copies reads
    // "Page 2 of 5 x 3 Copies", page 3 of 3 to 5 just "Page 3".
    if (first == 1) {
        label += QStringLiteral(" of ") + QString::number(last - first + 1);
        if (copies > 1)
            label += QStringLiteral(" x ") + QString::number(copies) + QStringLiteral(" Copies");
    }
    return label;
}

// --- Construction ------------------------------------------------------------

TPagePrinter::TPagePrinter()
{
    m_stillCreating = true;
    // The device is read first because the canvas takes its dpi from it and the margins below take
    // their gutters.
    ReadDevice();
    m_canvas = std::make_unique<TPageCanvas>(m_device.DpiX, m_device.DpiY);
    m_pages = std::make_shared<TPageList>();
    // Opens a temporary page outside the list, so the canvas has a page while the list stays
    // empty.
    NewPageList(false);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(10);
    m_autoHeaderFont = m_autoFooterFont = true;
    SetFont(font);
    // The margins start at the gutters, the smallest values their setters accept.
    m_marginTop = GutterTop();
    m_marginBottom = GutterBottom();
    m_marginLeft = GutterLeft();
    m_marginRight = GutterRight();
    m_stillCreating = false;
    Error = false;
}

TPagePrinter::~TPagePrinter()
{
    if (m_file.isOpen())
        m_file.close();
}

void TPagePrinter::Changed() const
{
    if (OnChanged)
        OnChanged();
}

void TPagePrinter::CheckNotPrinting(const char* message) const
{
    if (Printing())
        throw EPagePrinter(QString::fromLatin1(message));
}

// --- Reference device and units ------------------------------------------------

void TPagePrinter::ReadDevice()
{
    TPageDevice device;
    // A hook that throws and a device that is no printer end in the same fallback page.
    if (PagePrinterHooks.ReferenceDevice) {
        try {
            device = PagePrinterHooks.ReferenceDevice(m_orientation);
        } catch (...) {
            device = TPageDevice();
        }
    }
    if (!device.IsPrinter) {
        // The fallback page: the locale's paper at 300 dpi.
        QSizeF paper = FallbackPaperInches();
        if (m_orientation == poLandscape)
            paper.transpose();
        // Drops whatever a device that is no printer reported, so that the default dpi below goes
        // together with the fallback paper.
        device = TPageDevice();
        m_fallbackPaper = paper;
    }
    // The conversion from pixels to units divides by the dpi, so zero must not get through.
    if (!(device.DpiX > 0))
        device.DpiX = 300;
    if (!(device.DpiY > 0))
        device.DpiY = 300;
    m_device = device;
}

double TPagePrinter::ToInches(double m) const
{
    return m_measureUnit == muMillimeters ? m / 25.4 : m;
}

double TPagePrinter::ToUnit(double inches) const
{
    return m_measureUnit == muMillimeters ? inches * 25.4 : inches;
}

unsigned TPagePrinter::MeasureUnitsToPixelsH(double m) const
{
    // 25.4 mm at 300 dpi give 300 pixels. A negative measure gives 0, so a caller that needs a
    // signed distance converts the absolute value and sets the sign itself.
    return RoundEven(ToInches(m) * m_device.DpiX);
}

unsigned TPagePrinter::MeasureUnitsToPixelsV(double m) const
{
    return RoundEven(ToInches(m) * m_device.DpiY);
}

double TPagePrinter::PixelsToMeasureUnitsH(unsigned p) const
{
    return ToUnit(p / m_device.DpiX);
}

double TPagePrinter::PixelsToMeasureUnitsV(unsigned p) const
{
    return ToUnit(p / m_device.DpiY);
}

double TPagePrinter::PhysicalPageWidth() const
{
    if (m_device.IsPrinter && m_device.PhysicalWidth > 0)
        return PixelsToMeasureUnitsH(unsigned(m_device.PhysicalWidth));
    return ToUnit(m_fallbackPaper.width());
}

double TPagePrinter::PhysicalPageHeight() const
{
    if (m_device.IsPrinter && m_device.PhysicalHeight > 0)
        return PixelsToMeasureUnitsV(unsigned(m_device.PhysicalHeight));
    return ToUnit(m_fallbackPaper.height());
}

double TPagePrinter::GutterTop() const
{
    // An offset of 0 is treated like an unknown one and gives the default strip, which is 6 mm or
    // 0.25 inch depending on the unit.
    if (m_device.IsPrinter && m_device.OffsetY > 0)
        return PixelsToMeasureUnitsV(unsigned(m_device.OffsetY));
    return m_measureUnit == muMillimeters ? 6.0 : 0.25;
}

double TPagePrinter::GutterLeft() const
{
    if (m_device.IsPrinter && m_device.OffsetX > 0)
        return PixelsToMeasureUnitsH(unsigned(m_device.OffsetX));
    return m_measureUnit == muMillimeters ? 6.0 : 0.25;
}

double TPagePrinter::AvailablePageWidth() const
{
    return PhysicalPageWidth() - GutterLeft() - GutterRight();
}

double TPagePrinter::AvailablePageHeight() const
{
    return PhysicalPageHeight() - GutterTop() - GutterBottom();
}

int TPagePrinter::LeftMarginPx() const
{
    // Margins count from the paper's edge but the canvas starts at the printable corner, so the
    // gutter comes off first: a margin of 20 mm with a gutter of 6 mm leaves 14 mm, which is 165
    // pixels at 300 dpi.
    return int(MeasureUnitsToPixelsH(m_marginLeft - GutterLeft()));
}

int TPagePrinter::RightMarginPx() const
{
    return int(MeasureUnitsToPixelsH(m_marginRight - GutterRight()));
}

int TPagePrinter::TopMarginPx() const
{
    return int(MeasureUnitsToPixelsV(m_marginTop - GutterTop()));
}

int TPagePrinter::BottomMarginPx() const
{
    return int(MeasureUnitsToPixelsV(m_marginBottom - GutterBottom()));
}

int TPagePrinter::TextAreaWidth() const
{
    // Each margin is clamped without regard to the opposite one, so two wide margins can make this
    // negative. Callers then read it as a huge unsigned number.
    return int(MeasureUnitsToPixelsH(AvailablePageWidth())) - LeftMarginPx() - RightMarginPx();
}

int TPagePrinter::TextAreaHeight() const
{
    return int(MeasureUnitsToPixelsV(AvailablePageHeight())) - TopMarginPx() - BottomMarginPx();
}

QPoint TPagePrinter::CanvasPosition() const
{
    return QPoint(LeftMarginPx() + m_currentX, TopMarginPx() + m_currentY);
}

// --- Margins, unit, orientation --------------------------------------------------

void TPagePrinter::SetMarginTop(double value)
{
    CheckNotPrinting("Unable to change top margin while printing");
    // Held between its own gutter and the place where the opposite gutter begins, both in the
    // current measure unit.
    m_marginTop = std::min(std::max(value, GutterTop()), PhysicalPageHeight() - GutterBottom());
    Changed();
}

void TPagePrinter::SetMarginBottom(double value)
{
    CheckNotPrinting("Unable to change bottom margin while printing");
    m_marginBottom = std::min(std::max(value, GutterBottom()), PhysicalPageHeight() - GutterTop());
    Changed();
}

void TPagePrinter::SetMarginLeft(double value)
{
    CheckNotPrinting("Unable to change left margin while printing");
    m_marginLeft = std::min(std::max(value, GutterLeft()), PhysicalPageWidth() - GutterRight());
    Changed();
}

void TPagePrinter::SetMarginRight(double value)
{
    CheckNotPrinting("Unable to change right margin while printing");
    m_marginRight = std::min(std::max(value, GutterRight()), PhysicalPageWidth() - GutterLeft());
    Changed();
}

void TPagePrinter::SetMeasureUnit(TMeasureUnit unit)
{
    if (unit == m_measureUnit)
        return;
    // The new unit is set before the margins, because their setters clamp against gutters and page
    // sizes that are answered in the current unit.
    m_measureUnit = unit;
    if (m_stillCreating)
        return;
    // The factor from the old unit to the new: 2 inches become 50.8 mm, and 50.8 mm become 2
    // inches.
    const double f = (unit == muMillimeters) ? 25.4 : 1.0 / 25.4;
    SetMarginTop(m_marginTop * f);
    SetMarginBottom(m_marginBottom * f);
    SetMarginLeft(m_marginLeft * f);
    SetMarginRight(m_marginRight * f);
    m_pageBorderOffset *= f;
    m_defaultColWidth *= f;
    RefreshProperties();
    // A friendly text was parsed again by RefreshProperties and has its widths in the new unit
    // already. Converting its format here would apply the factor twice.
    if (m_friendlyFooter.isEmpty())
        m_footerFormat = NormalizeFormat(m_footerFormat, true);
    if (m_friendlyHeader.isEmpty())
        m_headerFormat = NormalizeFormat(m_headerFormat, true);
    m_tableFormat = NormalizeFormat(m_tableFormat, true);
}

void TPagePrinter::SetOrientation(TPrinterOrientation orientation)
{
    CheckNotPrinting("Unable to change orientation while printing");
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    // The margins keep their values here; they are clamped to the turned page when
    // RefreshProperties runs, as it does in BeginDoc.
    ReadDevice();
    Changed();
}

void TPagePrinter::SetPrintToFile(bool on)
{
    // Printing() asks a different flag for each mode, so the mode must not change during a run.
    // Setting the present value again is allowed.
    if (on != m_printToFile && Printing())
        throw EPagePrinter(QStringLiteral("Can't change PrintToFile while printing"));
    m_printToFile = on;
}

void TPagePrinter::SetFileName(const QString& name)
{
    QString trimmed = name;
    // Blanks and control characters go from both ends before the comparison below, so the same
    // name with blanks around it is accepted even while printing.
    while (!trimmed.isEmpty() && trimmed.front().unicode() < 33)
        trimmed.remove(0, 1);
    while (!trimmed.isEmpty() && trimmed.back().unicode() < 33)
        trimmed.chop(1);
    if (trimmed == m_fileName)
        return;
    if (Printing())
        throw EPagePrinter(QStringLiteral("Can't change FileName while printing"));
    m_fileName = trimmed;
}

// --- Fonts and line space --------------------------------------------------------

void TPagePrinter::RefreshFontResolution()
{
    // The canvas measures at the reference resolution; only the font must follow.
    m_canvas->SetFont(m_font);
}

void TPagePrinter::RecomputeLineSpace()
{
    // The absolute value takes a height of either sign. A height of 40 pixels gives line spaces of
    // 20, 40, 45, 60 and 80 in the order of the cases, with fractions dropped.
    const unsigned h = unsigned(std::abs(m_canvas->FontHeightPx()));
    switch (m_lineSpacing) {
    case lsHalfSpace: m_lineSpace = h / 2; break;
    case lsSingleSpace: m_lineSpace = h; break;
    case lsSingleAndAnEights: m_lineSpace = h + h / 8; break;
    case lsSingleAndAHalf: m_lineSpace = h + h / 2; break;
    case lsDoubleSpace: m_lineSpace = 2 * h; break;
    }
}

void TPagePrinter::SetLineSpacing(TLineSpacing spacing)
{
    m_lineSpacing = spacing;
    RecomputeLineSpace();
}

void TPagePrinter::FontChanged()
{
    // The canvas must have the new font first, since the leading and the line space are measured
    // on it.
    RefreshFontResolution();
    m_externalLeading = m_canvas->ExternalLeading();
    RecomputeLineSpace();
    // The header and footer fonts follow the text font while their automatic flags are on.
    // WriteHeaderAndFooter turns the flags off to change the font without this effect.
    if (m_autoHeaderFont)
        m_headerFont = m_font;
    if (m_autoFooterFont)
        m_footerFont = m_font;
}

void TPagePrinter::SetFont(const QFont& font)
{
    m_font = font;
    FontChanged();
}

void TPagePrinter::SetAutoHeaderFont(bool on)
{
    m_autoHeaderFont = on;
    if (on)
        m_headerFont = m_font;
}

void TPagePrinter::SetAutoFooterFont(bool on)
{
    m_autoFooterFont = on;
    if (on)
        m_footerFont = m_font;
}

void TPagePrinter::RefreshProperties()
{
    ReadDevice();
    // Setting the margins to their own values clamps them to the device just read. The setters
    // throw while printing, so a running document keeps its margins.
    if (!Printing()) {
        SetMarginTop(m_marginTop);
        SetMarginBottom(m_marginBottom);
        SetMarginLeft(m_marginLeft);
        SetMarginRight(m_marginRight);
    }
    // The page on the canvas stays and only the resolution is renewed; the font is set again so
    // that the metrics read next belong to the new dpi.
    m_canvas->Reset(m_canvas->Page(), m_device.DpiX, m_device.DpiY);
    m_canvas->SetFont(m_font);
    m_externalLeading = m_canvas->ExternalLeading();
    RefreshFontResolution();
    RecomputeLineSpace();
    // Parsed again because the texts hold the date and time, and their column widths depend on the
    // page and its unit.
    if (!m_friendlyHeader.isEmpty())
        ParseFriendlyText(m_friendlyHeader, true);
    if (!m_friendlyFooter.isEmpty())
        ParseFriendlyText(m_friendlyFooter, false);
}

// --- Recording ---------------------------------------------------------------------

void TPagePrinter::ClosePage()
{
    // The canvas works on a plain pointer, so it must let go before the page may be destroyed. A
    // listed page lives on in m_pages, a temporary one is dropped here.
    m_canvas->SetPage(nullptr);
    if (m_usingTempPage)
        m_page.reset();
}

void TPagePrinter::NewTempPage()
{
    ClosePage();
    const QSize size(int(MeasureUnitsToPixelsH(PhysicalPageWidth() - GutterRight())),
                     int(MeasureUnitsToPixelsV(PhysicalPageHeight() - GutterBottom())));
    m_page = std::make_shared<TRecordedPage>(size, m_device.DpiX, m_device.DpiY);
    // Paper size and origin tie the recording to the sheet: canvas point 0,0 lies at the left and
    // top gutters of the paper.
    m_page->PaperPx = QSize(int(MeasureUnitsToPixelsH(PhysicalPageWidth())),
                            int(MeasureUnitsToPixelsV(PhysicalPageHeight())));
    m_page->OriginPx = QPoint(int(MeasureUnitsToPixelsH(GutterLeft())), int(MeasureUnitsToPixelsV(GutterTop())));
    m_usingTempPage = true;
    m_canvas->Reset(m_page.get(), m_device.DpiX, m_device.DpiY);
    m_canvas->SetFont(m_font);
    RefreshFontResolution();
}

void TPagePrinter::AddPage()
{
    NewTempPage();
    // Clearing the flag turns the temporary page into a lasting one, which ClosePage no longer
    // drops.
    m_usingTempPage = false;
    m_pages->push_back(m_page);
}

void TPagePrinter::NewPageList(bool firstPage)
{
    ClosePage();
    // A new list: a printout still running keeps the old one alive.
    m_pages = std::make_shared<TPageList>();
    m_pageNumber = 0;
    if (firstPage)
        AddPage();
    else
        NewTempPage();
}

const TRecordedPage& TPagePrinter::GetPages(unsigned index) const
{
    // Pages count from 1 while the message counts from 0. The cast lets index 0 be reported as -1
    // instead of wrapping round.
    if (index < 1 || index > m_pages->size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(qint64(index) - 1).toStdString());
    return *(*m_pages)[index - 1];
}

bool TPagePrinter::Printing() const
{
    // In file mode the answer comes from the flag that BeginDoc sets once the file is open.
    return m_printToFile ? m_printingToFile : m_printing;
}

void TPagePrinter::BeginDoc()
{
    // Must come before the run is marked as printing, since the margins are clamped to the current
    // device only while nothing prints.
    RefreshProperties();
    m_printingHeaderOrFooter = false;
    if (m_printToFile) {
        RefreshFontResolution();
        m_file.setFileName(m_fileName);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_printingToFile = false;
            throw EPagePrinter(m_file.errorString());
        }
        m_printingToFile = true;
    } else {
        NewPageList(true);
    }
    m_printing = true;
    RefreshFontResolution();
    // Set before StartPage, which treats page 1 differently from the pages after it.
    m_pageNumber = 1;
    StartPage();
}

void TPagePrinter::EndDoc()
{
    m_printing = false;
    if (m_printToFile) {
        if (m_printingToFile) {
            m_file.close();
            m_printingToFile = false;
        }
        // A run into a file leaves the page list and the page number alone.
        return;
    }
    ClosePage();
    // Moves the canvas off the last recorded page, so that nothing done after the run is drawn
    // onto it.
    NewTempPage();
    // When the list is empty, as after EndDoc without a run, SetPageNumber turns this into 0
    // instead of throwing.
    SetPageNumber(1);
    Changed();
}

unsigned TPagePrinter::NewPage()
{
    // In a text file a page break is a form feed on a line of its own, and no page joins the list.
    if (m_printingToFile)
        WriteToFile(QStringLiteral("\f\r\n"));
    else
        AddPage();
    ++m_pageNumber;
    StartPage();
    return m_pageNumber;
}

void TPagePrinter::StartPage()
{
    // Later pages keep the column, because WriteDirect may turn the page in the middle of a line
    // and goes on at the same x.
    if (m_pageNumber == 1)
        m_currentX = 0;
    m_currentY = 0;
    m_lineNumber = 0;
    // The handler runs before the header, footer and borders, so what it paints lies beneath them.
    if (OnNewPage)
        OnNewPage(*this);
    {
        // The header and footer move the position far outside the text area, so it is saved as the
        // handler left it and put back.
        const int x = m_currentX, y = m_currentY;
        const unsigned line = m_lineNumber;
        WriteHeaderAndFooter();
        m_currentX = x;
        m_currentY = y;
        m_lineNumber = line;
    }
    // NewLine makes this call itself after it has turned a page; the first page comes from
    // BeginDoc and needs it here.
    if (m_pageNumber == 1) {
        if (OnNewLine)
            OnNewLine(*this);
        m_currentX = m_indent;
    }
    DrawPageBorders();
}

void TPagePrinter::Clear()
{
    if (Printing())
        throw EPagePrinter(QStringLiteral("Can't clear contents while printing"));
    NewPageList(false);
    Changed();
}

unsigned TPagePrinter::NewLine()
{
    m_currentX = 0;
    m_currentY += int(m_lineSpace);
    const qint64 limit = qint64(quint32(TextAreaHeight()));
    // Breaks when the new line would reach the bottom edge: with a text height of 1000 and a line
    // space of 40, a line at 959 is still used and one at 960 goes to the next page. Header and
    // footer lines are exempt, as they lie outside the text area and a break there would start the
    // next header from within this one.
    if (!m_printingToFile && !m_printingHeaderOrFooter && qint64(m_currentY) + m_lineSpace >= limit) {
        NewPage();
    } else {
        if (m_printingToFile)
            WriteToFile(QStringLiteral("\r\n"));
        ++m_lineNumber;
    }
    m_currentX = m_indent;
    if (OnNewLine)
        OnNewLine(*this);
    return m_lineNumber;
}

bool TPagePrinter::PrevLine()
{
    // Refuses on the first line of a page, so it does not go back to the page before, and in a
    // file, where written text cannot be taken back.
    if (m_currentY < int(m_lineSpace) || m_printingToFile)
        return false;
    m_currentX = m_indent;
    m_currentY -= int(m_lineSpace);
    --m_lineNumber;
    return true;
}

void TPagePrinter::SetPageNumber(unsigned number)
{
    if (number >= 1 && number <= PageCount()) {
        m_pageNumber = number;
        Changed();
        return;
    }
    // An empty list has no valid number, so whatever was asked for becomes 0; with pages in the
    // list a number out of range throws.
    if (PageCount() == 0 || m_stillCreating) {
        m_pageNumber = 0;
        Changed();
        return;
    }
    throw EPagePrinter(QStringLiteral("PageNumber must be between 1 and ") + QString::number(PageCount()));
}

void TPagePrinter::SetPageOffset(unsigned offset)
{
    m_pageOffset = offset;
    Changed();
}

void TPagePrinter::WriteToFile(const QString& text)
{
    if (!m_file.isOpen())
        return;
    const QByteArray bytes = text.toUtf8();
    // Flushing each piece makes a full disk show at the write that failed and not unnoticed at the
    // close.
    if (m_file.write(bytes) != bytes.size() || !m_file.flush())
        throw EPagePrinter(m_file.errorString());
}

// --- Text output ---------------------------------------------------------------------

QString TPagePrinter::ExpandTabs(const QString& text) const
{
    if (!text.contains(QLatin1Char('\t')))
        return text;
    // A tab size of 0 counts as 1, since the remainder below needs a divisor.
    const int size = m_tabSize > 0 ? int(m_tabSize) : 1;
    QString result;
    result.reserve(text.size() + size);
    for (QChar c : text) {
        // Stops are counted in characters of the result, not in pixels: with size 8, "ab" and a
        // tab add 6 blanks, and a tab right at a stop adds a full 8.
        if (c == QLatin1Char('\t'))
            result += QString(size - result.size() % size, QLatin1Char(' '));
        else
            result += c;
    }
    return result;
}

QString TPagePrinter::FitText(const QString& text, int room) const
{
    // A negative room counts as unsigned: everything fits.
    if (room < 0)
        return text;
    // Prefixes of doubling length first, so that a long paragraph is not
    // measured whole for each of its lines.
    int hi = text.size();
    // With room for 90 characters, a text of 1000 is measured at 64 and 128, and the search then
    // stays below 128.
    for (int k = 64; k < text.size(); k *= 2) {
        if (m_canvas->TextWidth(text.left(k)) > room) {
            hi = k;
            break;
        }
    }
    if (hi == text.size() && m_canvas->TextWidth(text) <= room)
        return text;
    // lo is a length that fits, or the least length 1, and hi one that is too wide. With 8
    // characters of 10 pixels and room for 35, mid runs 4, 2, 3 and 3 again; the repeated value
    // ends the loop and 3 characters are taken.
    int lo = 1, previous = 0, mid = 0;
    for (;;) {
        mid = (lo + hi) / 2;
        const int w = m_canvas->TextWidth(text.left(mid));
        if (w > room)
            hi = mid;
        else if (w < room)
            lo = mid;
        else
            lo = hi;
        if (mid == previous || hi <= lo)
            break;
        previous = mid;
    }
    // At least one character is given even when none fits, otherwise the loops that take line
    // after line would never end.
    return text.left(std::max(mid, 1));
}

// Takes the next output line off the front of `rest`, ending at a line break, at a blank or where
// the room ends. From a text that is not empty it removes at least one character.
QString TPagePrinter::TakeLine(QString& rest, int room) const
{
    QString piece = FitText(rest, room);
    int extra = 0;
    for (int p = 0; p < piece.size(); ++p) {
        if (piece[p] == QLatin1Char('\n') || piece[p] == QLatin1Char('\r')) {
            extra = 1;
            // Carriage return and line feed count as one break. The second is looked up in `rest`,
            // because the piece may end between the two.
            if (piece[p] == QLatin1Char('\r') && p + 1 < rest.size() && rest[p + 1] == QLatin1Char('\n'))
                extra = 2;
            piece.truncate(p);
            break;
        }
    }
    int n = piece.size();
    // The piece ended inside a word: "one two th" out of "one two three" goes back to "one two "
    // and leaves "three". After a line break the next character is below 33 and nothing is cut
    // back.
    if (n < rest.size() && rest[n].unicode() >= 33) {
        piece = TrimToBreak(piece);
        n = piece.size();
    }
    rest.remove(0, n + extra);
    return piece;
}

void TPagePrinter::WriteDirect(const QString& text, int width)
{
    if (!m_printingToFile && qint64(m_currentY) + m_lineSpace >= qint64(quint32(TextAreaHeight())))
        NewPage();
    if (m_printingToFile) {
        WriteToFile(text);
    } else {
        m_canvas->TextOut(LeftMarginPx() + m_currentX, TopMarginPx() + m_currentY, text);
        Error = false;
    }
    // The position moves on by the text's width, so the next Write goes on in the same line.
    m_currentX += width;
}

void TPagePrinter::Write(const QString& line)
{
    const QString t = ExpandTabs(line);
    const int w = m_canvas->TextWidth(t);
    // A single character is written even when it is too wide. WrapText hands its pieces back to
    // Write, and without this exception the two would call each other endlessly.
    if (t.size() >= 2 && (w > UnsignedWidth(TextAreaWidth()) - m_currentX || HasLineBreak(line))) {
        if (m_wordWrap) {
            WrapText(t);
        } else {
            const QString piece = CutAtLineBreak(FitText(t, TextAreaWidth() - m_currentX));
            WriteDirect(piece, m_canvas->TextWidth(piece));
        }
        return;
    }
    WriteDirect(t, w);
}

void TPagePrinter::WriteLineDirect(const QString& t, int w)
{
    // In a text area of 1000 pixels a text of 300 starts at 700 when set right and at 350 when
    // centred; the indent counts for left alignment alone.
    switch (m_alignment) {
    case taRightJustify: m_currentX = TextAreaWidth() - w; break;
    case taCenter: m_currentX = (TextAreaWidth() - w) / 2; break;
    case taLeftJustify: m_currentX = m_indent; break;
    }
    if (!m_printingToFile && qint64(m_currentY) + m_lineSpace >= qint64(quint32(TextAreaHeight())))
        NewPage();
    if (m_printingToFile) {
        // A file has no pixels, so the start position becomes blanks: 120 pixels with a blank 10
        // wide give 12.
        const int space = std::max(1, m_canvas->TextWidth(QStringLiteral(" ")));
        WriteToFile(QString(std::max(0, m_currentX / space), QLatin1Char(' ')) + t);
    } else {
        m_canvas->TextOut(LeftMarginPx() + m_currentX, TopMarginPx() + m_currentY, t);
        Error = false;
    }
    NewLine();
}

void TPagePrinter::WriteLine(const QString& line)
{
    const QString t = ExpandTabs(line);
    const int w = m_canvas->TextWidth(t);
    if (t.size() >= 2 && (w > UnsignedWidth(TextAreaWidth()) || HasLineBreak(line))) {
        m_currentX = m_indent;
        if (m_wordWrap) {
            // Wrapped pieces go through Write, which does not look at the alignment, so they start
            // at the indent. WrapText leaves its last line open and the NewLine below closes it.
            WrapText(t);
            NewLine();
        } else {
            const QString piece = CutAtLineBreak(FitText(t, TextAreaWidth()));
            WriteLineDirect(piece, m_canvas->TextWidth(piece));
        }
        return;
    }
    WriteLineDirect(t, w);
}

void TPagePrinter::WriteLineAligned(TAlignment alignment, const QString& line)
{
    // Page and line handlers run inside WriteLine and may throw, so the alignment is put back on
    // both ways out.
    const TAlignment saved = m_alignment;
    m_alignment = alignment;
    try {
        WriteLine(line);
    } catch (...) {
        m_alignment = saved;
        throw;
    }
    m_alignment = saved;
}

void TPagePrinter::WrapText(const QString& text)
{
    QString rest = text;
    const qint64 width = UnsignedWidth(TextAreaWidth());
    while (!rest.isEmpty()) {
        // An earlier Write may have ended beyond the right edge; the text then starts on a fresh
        // line.
        if (m_currentX > width)
            NewLine();
        // An indent beyond the right edge still gets one character a line.
        const QString piece = TakeLine(rest, int(std::clamp<qint64>(width - m_currentX, 0, INT_MAX)));
        // Blanks left at the front are dropped, so a continued line does not begin with the gap
        // between two words.
        int spaces = 0;
        while (spaces < rest.size() && rest[spaces] == QLatin1Char(' '))
            ++spaces;
        rest.remove(0, spaces);
        Write(piece);
        // No line end follows the last piece, so a later Write can go on behind it.
        if (!rest.isEmpty())
            NewLine();
    }
}

void TPagePrinter::WriteLines(bool linesAsTable)
{
    // Works on a copy, so a handler that changes the lines while they are written does not disturb
    // the loop.
    const QStringList lines = m_lines;
    for (const QString& line : lines) {
        if (linesAsTable && !m_tableFormat.isEmpty())
            WriteTableLine(line);
        else
            WriteLine(line);
    }
}

// --- Tables, headers and footers ------------------------------------------------------

void TPagePrinter::ParseColumn(const QString& specIn, TAlignment& alignment, double& width) const
{
    // A column is an alignment sign and a width: ">30" is 30 units set right, "30" alone is set
    // left, and an empty text or a bare sign takes the default width. A negative width is passed
    // on; WriteTableLine uses its size and draws no frame for it.
    QString spec = specIn;
    if (spec.isEmpty())
        spec = QStringLiteral("<") + QString::number(m_defaultColWidth, 'g', QLocale::FloatingPointShortest);
    else if (spec == QLatin1String("<") || spec == QLatin1String(">") || spec == QLatin1String("^"))
        spec += QString::number(m_defaultColWidth, 'g', QLocale::FloatingPointShortest);
    alignment = taLeftJustify;
    const QChar c = spec.front();
    if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('^')) {
        alignment = c == QLatin1Char('>') ? taRightJustify : c == QLatin1Char('^') ? taCenter : taLeftJustify;
        spec.remove(0, 1);
    }
    // Widths are written with a full stop ("^6.5", as the lists make them);
    // one typed with the decimal comma of the user's language reads too.
    // A full stop is never read as a thousands separator: "6.5" is no 65.
    bool ok = false;
    double w = spec.trimmed().toDouble(&ok);
    if (!ok) {
        QLocale locale;
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        w = locale.toDouble(spec.trimmed(), &ok);
    }
    width = ok ? w : m_defaultColWidth;
}

QString TPagePrinter::NormalizeFormat(const QString& format, bool convert) const
{
    if (format.isEmpty())
        return {};
    QStringList out;
    for (const QString& spec : format.split(m_tokenSeparator)) {
        TAlignment a;
        double w;
        ParseColumn(spec, a, w);
        // Expects m_measureUnit to be the new unit already: after a change to millimetres ">2"
        // becomes ">50.8".
        if (convert)
            w = m_measureUnit == muMillimeters ? w * 25.4 : w / 25.4;
        const QChar c = a == taRightJustify ? QLatin1Char('>') : a == taCenter ? QLatin1Char('^') : QLatin1Char('<');
        out << QString(c) + QString::number(w, 'g', QLocale::FloatingPointShortest);
    }
    return out.join(m_tokenSeparator);
}

QString TPagePrinter::ReplaceTokens(const QString& cell) const
{
    if (!cell.contains(QLatin1String("{$")))
        return cell;
    QString s = cell;
    const QLocale locale;
    const QDateTime now = Now();
    s.replace(QLatin1String("{$LINE}"), QString::number(m_lineNumber));
    // The offset lets the numbering go on from another document: page 1 with offset 10 prints 11.
    // The wider type keeps the sum from wrapping.
    s.replace(QLatin1String("{$PAGE}"), QString::number(qint64(m_pageNumber) + m_pageOffset));
    s.replace(QLatin1String("{$DATE}"), locale.toString(now.date(), QLocale::ShortFormat));
    s.replace(QLatin1String("{$TIME}"), LongTimeText(locale, now.time()));
    // Replaced last, so a token that happens to stand in the title is printed as it is.
    s.replace(QLatin1String("{$TITLE}"), m_title);
    return s;
}

void TPagePrinter::DrawCellFrame(int colW, bool top, bool bottom)
{
    const int e = m_externalLeading;
    int d = 0;
    // The frame is raised by the font's leading, scaled like the line space: a leading of 8 gives
    // 4, 8, 9, 12 and 16 pixels in the order of the cases.
    switch (m_lineSpacing) {
    case lsHalfSpace: d = e / 2; break;
    case lsSingleSpace: d = e; break;
    case lsSingleAndAnEights: d = qRound(e * 1.125); break;
    case lsSingleAndAHalf: d = qRound(e * 1.5); break;
    case lsDoubleSpace: d = 2 * e; break;
    }
    TPageCanvas& c = *m_canvas;
    const int y0 = TopMarginPx() + m_currentY - d;
    const int ls = int(m_lineSpace);
    // The width grows with each full 300 dpi: 2 pixels at 300, 4 at 600. Horizontal lines take the
    // vertical dpi because their thickness runs down the page; the upright ones below take the
    // other.
    c.Pen.setWidth(int(m_device.DpiY) / 300 * 2);
    if (top) {
        c.MoveTo(m_currentX, y0);
        c.LineTo(m_currentX + colW, y0);
    }
    if (bottom) {
        c.MoveTo(m_currentX, y0 + ls);
        c.LineTo(m_currentX + colW, y0 + ls);
    }
    c.Pen.setWidth(int(m_device.DpiX) / 300 * 2);
    c.MoveTo(m_currentX, y0);
    c.LineTo(m_currentX, y0 + ls);
    c.MoveTo(m_currentX + colW, y0);
    c.LineTo(m_currentX + colW, y0 + ls);
}

void TPagePrinter::WriteTableLine(const QString& line)
{
    const QStringList columns = m_tableFormat.split(m_tokenSeparator);
    QStringList cells = line.split(m_tokenSeparator);
    // The top edge belongs to the first line of the row; the further lines of a wrapped row draw
    // only their sides.
    bool top = m_tableGrid;
    const int inset = int(m_device.DpiX) / 300 * 6;
    bool more = false;
    do {
        more = false;
        // In a table m_currentX includes the left margin, unlike in Write, so the text and the
        // frames below do not add it again. It is set for each line because NewLine leaves it at
        // the indent.
        m_currentX = LeftMarginPx();
        for (int i = 0; i < columns.size(); ++i) {
            TAlignment alignment;
            double width;
            ParseColumn(columns[i], alignment, width);
            const bool grid = m_tableGrid && width >= 0;
            const int colW = int(MeasureUnitsToPixelsH(std::abs(width)));
            QString cell = i < cells.size() ? cells[i] : QString();
            cell = ReplaceTokens(cell);
            QString piece;
            if (m_wordWrap) {
                // What does not fit stays in the cell for the next pass, with its tokens already
                // replaced. The row goes on until no cell has anything left.
                piece = TakeLine(cell, colW);
                if (i < cells.size())
                    cells[i] = cell;
                if (!cell.isEmpty())
                    more = true;
            } else {
                piece = CutAtLineBreak(FitText(cell, colW));
            }
            const int w = m_canvas->TextWidth(piece);
            // The offset of the text in its column: with a column of 300, a text of 100 and an
            // inset of 6 it is 194 when set right, 100 when centred and 6 when set left. A text
            // that nearly fills the column gets no inset, which would push it over the edge.
            int e = alignment == taRightJustify ? colW - w : alignment == taCenter ? (colW - w) / 2 : 0;
            if (w < colW - inset) {
                if (alignment == taRightJustify)
                    e -= inset;
                else if (alignment == taLeftJustify)
                    e += inset;
            }
            if (m_printingToFile) {
                const int space = std::max(1, m_canvas->TextWidth(QStringLiteral(" ")));
                // Blanks on both sides fill the cell to about its column width, so the next column
                // starts in its place.
                WriteToFile(QString(std::max(0, e / space), QLatin1Char(' ')) + piece
                            + QString(std::max(0, (colW - e - w) / space), QLatin1Char(' ')));
            } else if (!piece.isEmpty()) {
                m_canvas->TextOut(m_currentX + e, TopMarginPx() + m_currentY, piece);
                Error = false;
            }
            if (grid)
                DrawCellFrame(colW, top, false);
            m_currentX += colW;
        }
        top = false;
        if (more)
            NewLine();
    } while (more);
    // The bottom edge is drawn in a second pass, because only now is it known which line of the
    // row was the last.
    if (m_tableGrid) {
        m_currentX = LeftMarginPx();
        for (const QString& column : columns) {
            TAlignment alignment;
            double width;
            ParseColumn(column, alignment, width);
            const int colW = int(MeasureUnitsToPixelsH(std::abs(width)));
            if (width >= 0)
                DrawCellFrame(colW, false, true);
            m_currentX += colW;
        }
    }
    // A header or footer on a page needs no further line, as its position is put back afterwards;
    // in a file it must still be ended.
    if (!m_printingHeaderOrFooter || m_printingToFile)
        NewLine();
}

void TPagePrinter::WriteHeaderAndFooter()
{
    const QString savedFormat = m_tableFormat;
    const bool savedGrid = m_tableGrid;
    const QFont savedFont = m_font;
    const bool savedAutoHeader = m_autoHeaderFont, savedAutoFooter = m_autoFooterFont;
    auto restore = [&] {
        m_printingHeaderOrFooter = false;
        m_tableFormat = savedFormat;
        m_tableGrid = savedGrid;
        // The flags go off before the text font returns and get their old values after it, so that
        // SetFont leaves the header and footer fonts as they are.
        m_autoHeaderFont = m_autoFooterFont = false;
        SetFont(savedFont);
        m_autoHeaderFont = savedAutoHeader;
        m_autoFooterFont = savedAutoFooter;
    };
    m_tableGrid = false;
    // With the flags on, setting the header's font would also copy it into the footer's.
    m_autoHeaderFont = m_autoFooterFont = false;
    m_printingHeaderOrFooter = true;
    try {
        if (!m_header.isEmpty()) {
            SetFont(m_headerFont);
            const int n = int(m_header.count(QLatin1Char('\n')));
            // Places the header above the text area, hence the negative position: one line with a
            // line space of 40 and no border offset starts 56 pixels above the text. Each line
            // break in the header lifts it by one more line.
            m_currentY = -int(MeasureUnitsToPixelsV(m_pageBorderOffset))
                         - int(std::trunc((n + 1.4) * m_lineSpace + 0.5));
            m_tableFormat = m_headerFormat;
            WriteTableLine(m_header);
        }
        if (!m_footer.isEmpty()) {
            SetFont(m_footerFont);
            // The footer starts below the text area by the border offset and 0.3 of a line, which
            // is 12 pixels for a line space of 40.
            m_currentY = int(MeasureUnitsToPixelsV(m_pageBorderOffset)) + TextAreaHeight()
                         + int(std::trunc(m_lineSpace * 0.3));
            m_tableFormat = m_footerFormat;
            WriteTableLine(m_footer);
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TPagePrinter::DrawPageBorders()
{
    if (m_pageBorders == 0 || m_printingToFile)
        return;
    TPageCanvas& c = *m_canvas;
    // The borders frame the text area, pushed outwards by the border offset, and each side has its
    // own bit.
    const int l = LeftMarginPx(), t = TopMarginPx(), w = TextAreaWidth(), h = TextAreaHeight();
    c.Pen.setWidth(int(m_device.DpiY) / 300 * 2);
    const int b = int(MeasureUnitsToPixelsV(m_pageBorderOffset));
    if (m_pageBorders & pbTop) {
        c.MoveTo(l - b, t - b);
        c.LineTo(l + w + b, t - b);
    }
    if (m_pageBorders & pbBottom) {
        c.MoveTo(l - b, t + h + b);
        c.LineTo(l + w + b, t + h + b);
    }
    c.Pen.setWidth(int(m_device.DpiX) / 300 * 2);
    const int x = int(MeasureUnitsToPixelsH(m_pageBorderOffset));
    if (m_pageBorders & pbLeft) {
        c.MoveTo(l - x, t - x);
        c.LineTo(l - x, t + h + x);
    }
    if (m_pageBorders & pbRight) {
        c.MoveTo(l + w + x, t - x);
        c.LineTo(l + w + x, t + h + x);
    }
}

void TPagePrinter::SetFriendlyHeader(const QString& text)
{
    // The text itself is kept so that RefreshProperties can parse it again.
    m_friendlyHeader = text;
    ParseFriendlyText(text, true);
}

void TPagePrinter::SetFriendlyFooter(const QString& text)
{
    m_friendlyFooter = text;
    ParseFriendlyText(text, false);
}

// Turns "&" codes into table cells and a column format. With "|" for the separator,
// "Left&cMid&r&p" gives the cells "Left|Mid|{$PAGE}" and the columns "<^>"; text before the first
// column code gets a left column of its own.
void TPagePrinter::ParseFriendlyText(const QString& text, bool header)
{
    const QLocale locale;
    const QDateTime now = Now();
    QString cells;
    QString columns;  // alignment characters in order
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // An "&" at the very end has no code after it and stays as it is.
        if (ch != QLatin1Char('&') || i + 1 >= text.size()) {
            cells += ch;
            continue;
        }
        const QChar code = text[++i];
        QString value;
        QChar column;
        switch (code.unicode()) {
        case 'f': value = QFileInfo(m_fileName).fileName(); break;
        case 'F': value = m_fileName; break;
        case 'd': value = locale.toString(now.date(), QLocale::ShortFormat); break;
        case 'D': value = locale.toString(now.date(), QLocale::LongFormat); break;
        case 't': value = locale.toString(now.time(), QLocale::ShortFormat); break;
        case 'T': value = LongTimeText(locale, now.time()); break;
        // Page and title stay tokens, which ReplaceTokens fills in when the line is written; date,
        // time and file name are fixed here.
        case 'p': value = QStringLiteral("{$PAGE}"); break;
        case 'i': value = QStringLiteral("{$TITLE}"); break;
        case '&': value = QStringLiteral("&"); break;
        case 'l': column = QLatin1Char('<'); break;
        case 'c': column = QLatin1Char('^'); break;
        case 'r': column = QLatin1Char('>'); break;
        default: break;
        }
        if (!column.isNull()) {
            if (!cells.isEmpty()) {
                if (columns.isEmpty())
                    columns += QLatin1Char('<');
                cells += m_tokenSeparator;
            }
            columns += column;
            continue;
        }
        // An unknown code or an empty value becomes one blank, so the cell is not empty and a
        // column code after it still gets its separator.
        cells += value.isEmpty() ? QStringLiteral(" ") : value;
    }
    if (columns.isEmpty())
        columns = QStringLiteral("<");
    // The columns share the width equally: 180 for three columns gives "60.00", which
    // NormalizeFormat rewrites as "60".
    const QString w = QString::number(PrintableWidth() / columns.size(), 'f', 2);
    QStringList specs;
    for (QChar c : columns)
        specs << QString(c) + w;
    const QString format = NormalizeFormat(specs.join(m_tokenSeparator), false);
    if (header) {
        m_header = cells;
        m_headerFormat = format;
    } else {
        m_footer = cells;
        m_footerFormat = format;
    }
}

// --- Printing ------------------------------------------------------------------------

void TPagePrinter::SetPrintToPage(unsigned page)
{
    if (page == m_printToPage)
        return;
    m_printToPage = page;
    // The range must not run backwards, so the other end is pulled along: 5 to 9 with a new last
    // page 3 becomes 3 to 3.
    if (m_printToPage < m_printFromPage)
        m_printFromPage = m_printToPage;
}

void TPagePrinter::SetPrintFromPage(unsigned page)
{
    if (page == m_printFromPage)
        return;
    m_printFromPage = page;
    if (m_printToPage < m_printFromPage)
        m_printToPage = m_printFromPage;
}

void TPagePrinter::UpdateProgress(const QString& message, unsigned page, unsigned first, unsigned last)
{
    if (!m_showProgress || message == kFinish) {
        if (m_progressShown && m_progressView)
            m_progressView->Close();
        m_progressShown = false;
        return;
    }
    if (!m_progressView)
        return;
    if (!m_progressShown)
        m_progressPosition = 0;
    m_progressShown = true;
    ++m_progressPosition;
    const QString status = message.isEmpty() ? QStringLiteral("Sending Pages To Printer") : message;
    // The total counts sheets, not pages: pages 2 to 4 in 2 copies make 6. The position goes up by
    // one with each call.
    m_progressView->Update(m_title, status, PrintProgressPageLabel(page, first, last, m_copies),
                           int(m_copies * (last - first + 1)), m_progressPosition, m_showCancel);
}

void TPagePrinter::PrintPage(IPageSink& sink, const TPageList& pages, unsigned page, unsigned first,
                             unsigned last, bool lastSheet)
{
    // Waiting events are handled before the flag is tested, so a cancel asked for meanwhile takes
    // effect before this sheet is sent.
    if (m_showProgress && m_showCancel && m_progressView)
        m_progressView->ProcessEvents();
    if (m_cancelPrinting)
        throw ECancelPrinting();
    UpdateProgress(m_progressMessage, page, first, last);
    if (!sink.DrawPage(*pages[page - 1]))
        throw EPagePrinter(sink.ErrorText());
    // No new sheet after the last one, which would add an empty page to the job.
    if (!lastSheet && !sink.NewSheet())
        throw EPagePrinter(sink.ErrorText());
}

bool TPagePrinter::Print(IPageSink& sink)
{
    // A run still open is ended first, so that its pages are complete.
    if (Printing())
        EndDoc();
    if (PageCount() == 0)
        return true;
    // The progress view handles events between sheets, which could lead back into this method.
    if (m_printJobRunning)
        throw EPagePrinter(QStringLiteral("A print job is already running"));
    // The pages of this printout, kept alive whatever the window does meanwhile.
    const std::shared_ptr<const TPageList> pages = m_pages;
    const unsigned count = unsigned(pages->size());
    // 0 leaves that end of the range open, and numbers beyond the list are drawn in to its end: of
    // 5 pages, 3 to 9 prints 3 to 5, and 8 to 9 prints page 5.
    const unsigned first = m_printFromPage == 0 ? 1 : std::min(m_printFromPage, count);
    const unsigned last = m_printToPage == 0 ? count : std::min(m_printToPage, count);
    // Copies and collation are fixed at the start, so a change during the job does not alter its
    // loops.
    const unsigned copies = m_copies;
    const bool collate = m_collate;
    m_cancelPrinting = false;
    m_printJobRunning = true;
    bool jobOpen = false;
    // Needed on each way out once the job has started; with the flag left set, every later
    // printout would be refused.
    auto finish = [&] {
        UpdateProgress(kFinish, 0, 0, 0);
        m_printJobRunning = false;
    };
    try {
        if (!sink.BeginJob(m_title, *(*pages)[first <= last ? first - 1 : 0]))
            throw EPagePrinter(sink.ErrorText());
        jobOpen = true;
        if (first <= last) {
            // Two copies of pages 1 and 2 come out as 1 2 1 2 when collated, else as 1 1 2 2.
            if (collate) {
                for (unsigned copy = 1; copy <= copies; ++copy)
                    for (unsigned page = first; page <= last; ++page)
                        PrintPage(sink, *pages, page, first, last, page == last && copy == copies);
            } else {
                for (unsigned page = first; page <= last; ++page)
                    for (unsigned copy = 1; copy <= copies; ++copy)
                        PrintPage(sink, *pages, page, first, last, page == last && copy == copies);
            }
        }
        // Cleared before the job is ended, so that a failing EndJob is not followed by AbortJob.
        jobOpen = false;
        if (!sink.EndJob())
            throw EPagePrinter(sink.ErrorText());
    } catch (const ECancelPrinting&) {
        finish();
        if (jobOpen) {
            // Cancelling either drops the job or ends it normally with the sheets sent so far; the
            // caller gets false in both cases, while real errors are thrown on.
            if (m_abortOnCancel)
                sink.AbortJob();
            else
                sink.EndJob();
        }
        return false;
    } catch (...) {
        finish();
        if (jobOpen)
            sink.AbortJob();
        throw;
    }
    finish();
    return true;
}

}  // namespace wzk
