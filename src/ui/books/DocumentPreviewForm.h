#pragma once
// The document preview window of books and sheets: the page tool bar
// (print, save as DOCX or PDF, paging, zoom, close), the document preview
// and a status bar with the page ("PageXOfY") and the zoom.  The main window
// shows it in its DocPreviewPanel with the document it owns.

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace wzk {

class TDOCXReadWrite;
class TDocumentPreview;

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
    void PPPrintClick();
    // Saves as DOCX or PDF, the kind chosen by the file type.
    void TBPPExportClick();
    void PPCloseClick();
    void UpdateDocPageButtons();

    std::function<void()> OnClosed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* AddButton(const char* name);
    void ShowZoom(bool inZoomBox);
    void SetViewButton(QToolButton* down);
    QString PrintJobTitle() const;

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
