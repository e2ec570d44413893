#pragma once
// The poster preview: one large chart shown at any zoom, dragged with the
// mouse, printed tiled over as many pages as it needs (glue and cut marks),
// saved from the "Speichern" menu, and made again when a display option of
// its popup changes.  The chart itself comes from the chart commands; what
// they do on a re-run, a format change or a save is handed in.

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QToolBar;
class QToolButton;

namespace wzk {

class TRecordedPage;
class TPosterBox;

// The 21 zoom steps in percent, unrounded.
extern const float kPosterZoomSteps[21];
// One step smaller or bigger (a zoom above 6400 stays on "smaller").
float SmallerPosterZoom(float zoom);
float BiggerPosterZoom(float zoom);
// A chart length at the zoom in screen pixels: trunc(L x ppi / dpi x zoom / 100).
int PosterScreenLength(int length, double screenPpi, double chartDpi, float zoom);
// "Ganze Seite": the zoom that shows the whole chart, at least 5.
float WholePosterZoom(QSize view, QSize chart, double screenPpi, double chartDpi);

class TPosterPreviewForm : public QWidget {
    Q_OBJECT
public:
    explicit TPosterPreviewForm(QWidget* parent = nullptr);
    ~TPosterPreviewForm() override;

    // Shows the chart at the whole-chart zoom; the title names the print job.
    void SetChart(std::shared_ptr<TRecordedPage> chart, const QString& title);
    const std::shared_ptr<TRecordedPage>& Chart() const { return m_chart; }
    // The title the chart was shown under (its kind when it has no headline).
    const QString& Title() const { return m_title; }
    float PosterZoom() const { return m_zoom; }
    void SetPosterZoom(float zoom);
    QToolButton* Button(const QString& name) const;
    QMenu* SaveMenu() const { return m_saveMenu; }
    QMenu* OptionsMenu() const { return m_optionsMenu; }
    QScrollArea* ScrollBox() const { return m_scroll; }
    QString ZoomText() const;

    // Handlers of the poster tool bar.
    void PPView4Click();   // 100 percent
    void PPView5Click();   // whole chart
    void PPView6Click();   // window width
    void TBPPView7Click(); // window height
    void TBSmaller2Click();
    void TBBigger2Click();
    void TBPercent2Click();
    void ZoomList2Click(int index);
    void ZoomList2KeyPress();
    void PPPrint2Click();
    void PPCloseClick();

    // The save menu's formats: each item's data is its format code.
    std::function<void(int code)> OnExport;
    std::function<void()> OnPrinterSetup, OnFormat, OnClosed;
    // A display option of the popup changed: make the chart again.
    std::function<void()> OnRecreate;
    std::function<void()> OnMoreOptions;
    // A picture file dropped on the chart (checked by the receiver).
    std::function<void(const QString& path)> OnPictureDropped;
    // The print settings (copies, collation, range of tiles); false cancels.
    std::function<bool(int tiles, int& from, int& to, int& copies, bool& collate)> ChooseTiles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QToolButton* AddButton(const char* name, const QString& caption, const QString& hint);
    void Repaint();
    void SetViewButton(QToolButton* down);
    void UpdatePopupItems();
    void SwitchOption(const char* item);

    std::shared_ptr<TRecordedPage> m_chart;
    QString m_title;
    float m_zoom = 100;
    QToolBar* m_toolBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    TPosterBox* m_box = nullptr;
    QComboBox* m_zoomList = nullptr;
    QLabel* m_zoomPanel = nullptr;
    QMenu* m_saveMenu = nullptr;
    QMenu* m_optionsMenu = nullptr;
    QToolButton* m_view4 = nullptr;
    QToolButton* m_view5 = nullptr;
    QToolButton* m_view6 = nullptr;
    QToolButton* m_view7 = nullptr;
    QToolButton* m_smaller = nullptr;
    QToolButton* m_bigger = nullptr;
    bool m_dragging = false;
    QPoint m_dragStart, m_dragLast;
};

}  // namespace wzk
