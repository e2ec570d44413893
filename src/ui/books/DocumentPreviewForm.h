#pragma once
// The document preview window of books and sheets: the page tool bar
// (print with the print dialog, printer setup and options that make the
// output again, save as DOCX, PDF or text, paging, zoom, close), the
// document preview and a status bar with the page ("PageXOfY") and the
// zoom.  The main window shows it in its DocPreviewPanel with the document
// it owns.

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace wzk {

class TDOCXReadWrite;
class TDocumentPreview;
struct TPrintChoice;

class TDocumentPreviewForm : public QWidget {
    Q_OBJECT
public:
    explicit TDocumentPreviewForm(QWidget* parent = nullptr);
    ~TDocumentPreviewForm() override;

    // Shows the document from page 1 at 100 percent.
    void ShowDocument(TDOCXReadWrite* document, const QString& title);
    // Before its document is built anew: 100 percent, and no pages kept
    // that point into the document being cleared.
    void BeforeDocumentRebuilt();
    TDocumentPreview* Preview() const { return m_preview; }
    QToolButton* Button(const QString& name) const;
    QComboBox* ZoomList() const { return m_zoomList; }
    QLabel* StatusPanel(int index) const { return m_panels[index]; }

    void PPTLeftClick();
    void PPLeftClick();
    void PPRightClick();
    void PPTRightClick();
    void PPView1Click();
    void PPView2Click();
    void PPView3Click();
    void TBSmallerClick();
    void TBBiggerClick();
    void ZoomListClick(int index);
    void ZoomListKeyPress();
    // The print dialog, then the chosen pages to the printer; without a
    // printer into a PDF file.
    void PPPrintClick();
    // The printer setup, then the output made again.
    void TBPrintOptionenClick();
    // The options dialog, then the output made again.
    void TBOptionenClick();
    // Saves as DOCX, PDF or text, the kind chosen by the file type; a book
    // also the persons it shows as a family file.
    void TBPPExportClick();
    void PPCloseClick();
    void UpdateDocPageButtons();

    std::function<void()> OnClosed;
    // Asks for the range and copies (default: the program's print dialog);
    // false cancels printing.
    std::function<bool(TPrintChoice&)> ChoosePrintSettings;
    // Makes the shown output again after the printer setup or the options;
    // false when that failed (the preview then closes).
    std::function<bool()> OnRecreateOutput;

    // The chosen pages (copies times, each copy whole) onto the printer, at
    // actual size; false when the range holds no page or the printer fails.
    bool PrintPages(QPrinter& printer, const TPrintChoice& choice);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* AddButton(const char* name);
    void ShowZoom(bool inZoomBox);
    void SetViewButton(QToolButton* down);
    QString PrintJobTitle() const;
    void RecreateOutput();

    TDOCXReadWrite* m_document = nullptr;
    QString m_title;
    QToolBar* m_toolBar = nullptr;
    TDocumentPreview* m_preview = nullptr;
    QToolButton *m_first = nullptr, *m_prev = nullptr, *m_next = nullptr, *m_last = nullptr;
    QToolButton *m_view1 = nullptr, *m_view2 = nullptr, *m_view3 = nullptr, *m_smaller = nullptr;
    QComboBox* m_zoomList = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_panels[3] = {};
};

// The orientation of the books' pages while no printer is installed (the
// printer setup chooses it for the PDF files).
bool& PdfPagesLandscape();
// The document the main window builds books and sheets in.
TDOCXReadWrite& MainDocumentWriter();
// Shows it in the main window's document preview under the title.
void ShowMainDocumentPreview(const QString& title);
// Builds a book or sheet into the main window's document and previews it
// under OutputTitle.  An exception of the build is shown as
// "UnknownProblemCreatingBook", a blank line and its message; false then.
bool CreateBookInPreview(const std::function<bool(TDOCXReadWrite* document)>& build);
// A paging, zoom or close command of the main window ("PPLeft", "TBBigger",
// ...) run on the document preview; false when it is not shown.
bool RunDocumentPreviewCommand(const QString& command);

}  // namespace wzk
