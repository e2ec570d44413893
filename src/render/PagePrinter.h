#pragma once
// The page printer: a job (BeginDoc .. EndDoc) records pages of text lines,
// table lines, headers, footers and drawings; the pages stay for the preview
// and any number of printouts until the next job or Clear.  Lengths are in
// the measure unit (inches or millimetres); the page canvas and the text
// cursor count pixels of the reference device (the printer, or a page of the
// locale's paper at 300 dpi when none is installed).  The preview widget and
// the printer are outside: they replay the recorded pages
// (render/ui/PagePreview.h, PrintPages / IPageSink below).

#include "render/PageRecording.h"

#include <QFile>
#include <QFont>
#include <QSizeF>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace wzk {

class EPagePrinter : public std::runtime_error {
public:
    explicit EPagePrinter(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};
class ECancelPrinting : public EPagePrinter {
public:
    ECancelPrinting() : EPagePrinter(QStringLiteral("Printing Cancelled")) {}
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TLineSpacing { lsHalfSpace, lsSingleSpace, lsSingleAndAnEights, lsSingleAndAHalf, lsDoubleSpace };
enum TMeasureUnit { muInches, muMillimeters };
enum TPageBorder { pbTop = 1, pbBottom = 2, pbLeft = 4, pbRight = 8 };
using TPageBorders = int;
enum TPrinterOrientation { poPortrait, poLandscape };

// What the page printer measures against.  Lengths in device pixels.
struct TPageDevice {
    bool IsPrinter = false;
    QString Name;
    double DpiX = 300, DpiY = 300;
    int PhysicalWidth = 0, PhysicalHeight = 0;  // 0: unknown
    int OffsetX = 0, OffsetY = 0;               // unprintable edge left/top
};

// The printer the page printer measures against; installed by the widget
// layer (render/ui/PrintTargets.h).  Unset or returning a device that is no
// printer: the fallback page.
struct TPagePrinterHooks {
    std::function<TPageDevice(TPrinterOrientation)> ReferenceDevice;
};
extern TPagePrinterHooks PagePrinterHooks;

// Where printed pages go: a printer, a PDF file.  Each call returns false on
// failure with ErrorText() saying why.
class IPageSink {
public:
    virtual ~IPageSink() = default;
    virtual bool BeginJob(const QString& title, const TRecordedPage& firstPage) = 0;
    virtual bool NewSheet() = 0;
    virtual bool DrawPage(const TRecordedPage& page) = 0;
    virtual bool EndJob() = 0;
    virtual void AbortJob() = 0;
    virtual QString ErrorText() const = 0;
};

// The progress window while pages are sent (a widget outside the model).
class IPrintProgress {
public:
    virtual ~IPrintProgress() = default;
    // Shows (or updates) the window: caption, status line, page label, bar.
    virtual void Update(const QString& caption, const QString& status, const QString& pageLabel,
                        int maximum, int position, bool showCancel) = 0;
    virtual void Close() = 0;
    // Lets pending window events run (so that Cancel arrives).
    virtual void ProcessEvents() = 0;
};

// The paper when no printer tells us: US Letter where the user's region
// measures in inches, else A4.  The region is the system's, not the
// interface language's (an English interface in Germany prints on A4),
// unless the system names no region (the C locale).
QPageSize::PageSizeId RegionalPaperSize();

// "Page 2 of 3 x 2 Copies": the page label of the progress window.
QString PrintProgressPageLabel(unsigned page, unsigned first, unsigned last, unsigned copies);

class TPagePrinter {
public:
    TPagePrinter();
    ~TPagePrinter();
    TPagePrinter(const TPagePrinter&) = delete;
    TPagePrinter& operator=(const TPagePrinter&) = delete;

    // --- Jobs and pages --------------------------------------------------
    void BeginDoc();
    void EndDoc();
    unsigned NewPage();
    unsigned NewLine();
    bool PrevLine();
    void Clear();
    void RefreshProperties();
    bool Printing() const;
    unsigned PageCount() const { return unsigned(m_pages->size()); }
    // Recorded page 1..PageCount; outside that range EListError.
    const TRecordedPage& GetPages(unsigned index) const;
    // The recorded pages as they are now; a printout keeps them alive.
    std::shared_ptr<const TPageList> PageList() const { return m_pages; }
    TPageCanvas& Canvas() { return *m_canvas; }
    QPoint CanvasPosition() const;

    // --- Text output ------------------------------------------------------
    void Write(const QString& line);
    void WideWrite(const QString& line) { Write(line); }
    void WriteLine(const QString& line);
    void WideWriteLine(const QString& line) { WriteLine(line); }
    void WriteLineAligned(TAlignment alignment, const QString& line);
    void WriteLines(bool linesAsTable);
    void WriteTableLine(const QString& line);

    // --- Units and geometry (measure unit) ---------------------------------
    unsigned MeasureUnitsToPixelsH(double m) const;
    unsigned MeasureUnitsToPixelsV(double m) const;
    double PixelsToMeasureUnitsH(unsigned p) const;
    double PixelsToMeasureUnitsV(unsigned p) const;
    double PhysicalPageWidth() const;
    double PhysicalPageHeight() const;
    double GutterTop() const;
    double GutterBottom() const { return GutterTop(); }
    double GutterLeft() const;
    double GutterRight() const { return GutterLeft(); }
    double AvailablePageWidth() const;
    double AvailablePageHeight() const;
    double PrintableWidth() const { return PhysicalPageWidth() - m_marginLeft - m_marginRight; }
    double PrintableHeight() const { return PhysicalPageHeight() - m_marginTop - m_marginBottom; }
    int LeftMarginPx() const;
    int RightMarginPx() const;
    int TopMarginPx() const;
    int BottomMarginPx() const;
    int TextAreaWidth() const;
    int TextAreaHeight() const;
    const TPageDevice& ReferenceDevice() const { return m_device; }

    // --- Properties --------------------------------------------------------
    TMeasureUnit MeasureUnit() const { return m_measureUnit; }
    void SetMeasureUnit(TMeasureUnit unit);
    double MarginTop() const { return m_marginTop; }
    double MarginBottom() const { return m_marginBottom; }
    double MarginLeft() const { return m_marginLeft; }
    double MarginRight() const { return m_marginRight; }
    void SetMarginTop(double value);
    void SetMarginBottom(double value);
    void SetMarginLeft(double value);
    void SetMarginRight(double value);
    TPrinterOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TPrinterOrientation orientation);
    QString Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }

    const QFont& Font() const { return m_font; }
    void SetFont(const QFont& font);
    const QFont& HeaderFont() const { return m_headerFont; }
    const QFont& FooterFont() const { return m_footerFont; }
    void SetHeaderFont(const QFont& font) { m_headerFont = font; }
    void SetFooterFont(const QFont& font) { m_footerFont = font; }
    bool AutoHeaderFont() const { return m_autoHeaderFont; }
    bool AutoFooterFont() const { return m_autoFooterFont; }
    void SetAutoHeaderFont(bool on);
    void SetAutoFooterFont(bool on);

    TLineSpacing LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(TLineSpacing spacing);
    unsigned LineSpace() const { return m_lineSpace; }
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment a) { m_alignment = a; }
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool on) { m_wordWrap = on; }
    unsigned TabSize() const { return m_tabSize; }
    void SetTabSize(unsigned size) { m_tabSize = size; }
    int Indent() const { return m_indent; }
    void SetIndent(int px) { m_indent = px; }
    int CurrentX() const { return m_currentX; }
    int CurrentY() const { return m_currentY; }
    void SetCurrentX(int x) { m_currentX = x; }
    void SetCurrentY(int y) { m_currentY = y; }
    unsigned LineNumber() const { return m_lineNumber; }

    unsigned PageNumber() const { return m_pageNumber; }
    void SetPageNumber(unsigned number);
    unsigned PageOffset() const { return m_pageOffset; }
    void SetPageOffset(unsigned offset);

    QChar TokenSeparator() const { return m_tokenSeparator; }
    void SetTokenSeparator(QChar c) { m_tokenSeparator = c; }
    double DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(double w) { m_defaultColWidth = w; }
    QString TableFormat() const { return m_tableFormat; }
    void SetTableFormat(const QString& format) { m_tableFormat = NormalizeFormat(format, false); }
    QString HeaderFormat() const { return m_headerFormat; }
    void SetHeaderFormat(const QString& format) { m_headerFormat = NormalizeFormat(format, false); }
    QString FooterFormat() const { return m_footerFormat; }
    void SetFooterFormat(const QString& format) { m_footerFormat = NormalizeFormat(format, false); }
    QString Header() const { return m_header; }
    void SetHeader(const QString& header) { m_header = header; }
    QString Footer() const { return m_footer; }
    void SetFooter(const QString& footer) { m_footer = footer; }
    QString FriendlyHeader() const { return m_friendlyHeader; }
    void SetFriendlyHeader(const QString& text);
    QString FriendlyFooter() const { return m_friendlyFooter; }
    void SetFriendlyFooter(const QString& text);
    bool TableGrid() const { return m_tableGrid; }
    void SetTableGrid(bool on) { m_tableGrid = on; }
    TPageBorders PageBorders() const { return m_pageBorders; }
    void SetPageBorders(TPageBorders borders) { m_pageBorders = borders; }
    double PageBorderOffset() const { return m_pageBorderOffset; }
    void SetPageBorderOffset(double offset) { m_pageBorderOffset = offset; }
    QStringList& Lines() { return m_lines; }
    void SetLines(const QStringList& lines) { m_lines = lines; }

    bool PrintToFile() const { return m_printToFile; }
    void SetPrintToFile(bool on);
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& name);

    // --- Printing ----------------------------------------------------------
    unsigned Copies() const { return m_copies; }
    void SetCopies(unsigned copies) { m_copies = copies == 0 ? 1 : copies; }
    bool Collate() const { return m_collate; }
    void SetCollate(bool on) { m_collate = on; }
    unsigned PrintFromPage() const { return m_printFromPage; }
    unsigned PrintToPage() const { return m_printToPage; }
    void SetPrintFromPage(unsigned page);
    void SetPrintToPage(unsigned page);
    bool AbortOnCancel() const { return m_abortOnCancel; }
    void SetAbortOnCancel(bool on) { m_abortOnCancel = on; }
    bool ShowProgress() const { return m_showProgress; }
    void SetShowProgress(bool on) { m_showProgress = on; }
    bool ShowCancel() const { return m_showCancel; }
    void SetShowCancel(bool on) { m_showCancel = on; }
    QString ProgressMessage() const { return m_progressMessage; }
    void SetProgressMessage(const QString& m) { m_progressMessage = m; }
    void SetProgressView(IPrintProgress* view) { m_progressView = view; }
    void CancelPrinting() { m_cancelPrinting = true; }
    bool PrintJobRunning() const { return m_printJobRunning; }

    // Sends the recorded pages (range, copies, collation) to the sink; false
    // when the user cancelled.  A failing sink raises EPagePrinter with its
    // error text.  The pages sent stay alive until the job ends, whatever
    // runs in between.
    bool Print(IPageSink& sink);

    // Called at the start of every page (before header and footer) and
    // after every new line.
    std::function<void(TPagePrinter&)> OnNewPage;
    std::function<void(TPagePrinter&)> OnNewLine;
    // Called when what the preview shows changed (pages, page number, paper).
    std::function<void()> OnChanged;

    bool Error = false;  // the last text output failed
    int Tag = 0;         // the kind of output shown (lists 0, chart pages 1)

    // Helpers shared with the tests.
    QString ExpandTabs(const QString& text) const;
    QString FitText(const QString& text, int room) const;
    QString TakeLine(QString& rest, int room) const;
    QString NormalizeFormat(const QString& format, bool convert) const;
    QString ReplaceTokens(const QString& cell) const;
    void ParseColumn(const QString& spec, TAlignment& alignment, double& width) const;

private:
    struct ColumnSpec {
        TAlignment alignment;
        double width;
    };
    void ReadDevice();
    double ToUnit(double inches) const;
    double ToInches(double m) const;
    void RefreshFontResolution();
    void RecomputeLineSpace();
    void FontChanged();
    void ClosePage();
    void NewTempPage();
    void AddPage();
    void NewPageList(bool firstPage);
    void StartPage();
    void WriteHeaderAndFooter();
    void DrawPageBorders();
    void WrapText(const QString& text);
    void DrawCellFrame(int colW, bool top, bool bottom);
    void ParseFriendlyText(const QString& text, bool header);
    void WriteToFile(const QString& text);
    void PrintPage(IPageSink& sink, const TPageList& pages, unsigned page, unsigned first, unsigned last,
                   bool lastSheet);
    void WriteDirect(const QString& text, int width);
    void WriteLineDirect(const QString& text, int width);
    void UpdateProgress(const QString& message, unsigned page, unsigned first, unsigned last);
    void Changed() const;
    void CheckNotPrinting(const char* message) const;

    TPageDevice m_device;
    QSizeF m_fallbackPaper{8.5, 11.0};  // inches, when no printer tells the paper
    std::unique_ptr<TPageCanvas> m_canvas;
    std::shared_ptr<TRecordedPage> m_page;
    std::shared_ptr<TPageList> m_pages;
    bool m_usingTempPage = false;

    bool m_abortOnCancel = false;
    TAlignment m_alignment = taLeftJustify;
    bool m_autoFooterFont = true;
    bool m_autoHeaderFont = true;
    bool m_cancelPrinting = false;
    bool m_collate = true;
    unsigned m_copies = 1;
    int m_currentX = 0;
    int m_currentY = 0;
    double m_defaultColWidth = 0;
    QString m_fileName;
    QFile m_file;
    QFont m_font;
    QFont m_footerFont;
    QFont m_headerFont;
    QString m_friendlyFooter;
    QString m_friendlyHeader;
    QString m_header;
    QString m_footer;
    QString m_headerFormat;
    QString m_footerFormat;
    int m_indent = 0;
    unsigned m_lineNumber = 0;
    QStringList m_lines;
    unsigned m_lineSpace = 0;
    TLineSpacing m_lineSpacing = lsSingleSpace;
    double m_marginBottom = 0, m_marginLeft = 0, m_marginRight = 0, m_marginTop = 0;
    TMeasureUnit m_measureUnit = muInches;
    TPrinterOrientation m_orientation = poPortrait;
    double m_pageBorderOffset = 0;
    TPageBorders m_pageBorders = 0;
    unsigned m_pageNumber = 0;
    unsigned m_pageOffset = 0;
    unsigned m_printFromPage = 0;
    bool m_printing = false;
    bool m_printingHeaderOrFooter = false;
    bool m_printingToFile = false;
    bool m_printToFile = false;
    unsigned m_printToPage = 0;
    QString m_progressMessage;
    bool m_showCancel = true;
    bool m_showProgress = true;
    bool m_stillCreating = true;
    QString m_tableFormat;
    bool m_tableGrid = false;
    unsigned m_tabSize = 8;
    int m_externalLeading = 0;
    QChar m_tokenSeparator = QLatin1Char('|');
    bool m_wordWrap = true;
    QString m_title;
    IPrintProgress* m_progressView = nullptr;
    bool m_printJobRunning = false;
    bool m_progressShown = false;
    int m_progressPosition = 0;
};

}  // namespace wzk
