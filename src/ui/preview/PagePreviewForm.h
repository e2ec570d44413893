#pragma once
// The page preview window: the page tool bar (print, printer setup, options,
// save, paging, zoom, close), the preview of the page printer's pages and a
// status bar with the page ("PageXOfY") and the zoom.  It owns the page
// printer that lists and page charts write into.

#include "render/PagePrinter.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QDialog;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace wzk {

class TPagePreview;
class TPPPrnPrgDlg;

class TPagePreviewForm : public QWidget {
    Q_OBJECT
public:
    explicit TPagePreviewForm(QWidget* parent = nullptr);
    ~TPagePreviewForm() override;

    TPagePrinter& PagePrinter() { return *m_printer; }
    TPagePreview* Preview() const { return m_preview; }
    QToolButton* Button(const QString& name) const;
    QComboBox* ZoomList() const { return m_zoomList; }
    QLabel* StatusPanel(int index) const { return m_panels[index]; }

    // Shows the recorded pages from page 1 at whole-page zoom.
    void ShowPages();

    // Handlers of the tool bar.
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
    // Enter in the zoom box; always consumed.
    void ZoomListKeyPress();
    void PPPrintClick();
    void TBPrintOptionenClick();
    void TBOptionenClick();
    void TBPPExportClick();
    void PPCloseClick();

    // The title of the shown document (the third part of the print job title).
    QString DocumentTitle;
    // The title of the chart on chart pages: their PDF's title.
    QString ChartTitle;
    // Asks for copies, collation and range (default: the system's print
    // dialog); false cancels printing.
    std::function<bool(TPagePrinter&)> ChoosePrintSettings;
    // Makes the shown output again (after printer setup or options).
    std::function<void()> OnRecreateOutput;
    std::function<void()> OnOptions;
    std::function<void()> OnClosed;
    // While a list is shown: the save button's menu (SavePopupMenu) offers
    // its pages as PDF and the list file formats (Word, RTF, HTML, LaTeX,
    // text), each calling this with its format code; the place list, the
    // name list and the family facts (list kinds 5, 6, 7) offer no HTML; the
    // ancestor, descendant and family lists (0, 1, 2) also their persons as
    // a family file ("Ahnendatei", code 17).
    // Null takes the menu away.  Either way the chart popup of chart pages
    // goes.
    void SetListSaveFormats(std::function<void(int format)> save, int listKind = -1);
    // While a poster chart is shown: the save button saves the chart (its
    // own file formats) and its menu offers the output format dialog; nulls
    // take them away.
    void SetChartCommands(std::function<void()> save, std::function<void()> format);
    // While chart pages are shown (the page printer's Tag 1): the chart's
    // popup ("PaintBoxPopupMenu") on the options button and on the pages.
    // Its items switch the background picture or colour, the landscape
    // pages and (not for fan pages) the pictures of persons, each making the
    // pages again (OnRecreateOutput); "MoreOptions" calls moreOptions.  A
    // null moreOptions takes the popup away.
    void SetChartPopup(bool fanPages, std::function<void()> moreOptions);
    QMenu* ChartPopup() const { return m_chartPopup; }
    // The popup's items as the options are now.
    void UpdateChartPopup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* AddButton(const char* name, const QString& caption, const QString& hint);
    void UpdatePageButtons();
    void ShowZoom(bool inZoomBox);
    void SetViewButton(QToolButton* down);
    QString PrintJobTitle() const;
    bool PrintToPdfFile(bool allPages);

    bool ChartPopupShown() const;
    void SwitchChartOption(const QString& item);

    std::function<void(int format)> m_saveListFormat;
    std::function<void()> m_saveChart, m_formatChart;
    std::function<void()> m_chartMoreOptions;
    QMenu* m_chartPopup = nullptr;
    bool m_fanPages = false;
    std::unique_ptr<TPagePrinter> m_printer;
    std::unique_ptr<TPPPrnPrgDlg> m_progress;
    QToolBar* m_toolBar = nullptr;
    QWidget* m_panel = nullptr;
    TPagePreview* m_preview = nullptr;
    QComboBox* m_zoomList = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_panels[5]{};
    QToolButton* m_first = nullptr;
    QToolButton* m_prev = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QToolButton* m_view1 = nullptr;
    QToolButton* m_view2 = nullptr;
    QToolButton* m_view3 = nullptr;
    QToolButton* m_smaller = nullptr;
    QToolButton* m_bigger = nullptr;
};

// The printer setup ("PrinterSetupDialog1"): the printer's page and
// orientation, or without a printer the orientation of the pages that go
// into PDF files.  landscape comes in as the current orientation and goes out
// as the chosen one; with a printer the choice is written to
// Druck/Ausrichtung at once.  False when no printer was confirmed or the
// dialog was cancelled.
bool RunPrinterSetup(QWidget* parent, bool& landscape);
// Runs the dialog modally (tests answer it); true for OK.
extern std::function<bool(QDialog&)> PrinterSetupDialogRun;

}  // namespace wzk
