#pragma once
// The output format dialog "Ausgabe formatieren": fits a finished poster
// chart to paper.  The chart's size follows from the frame width; the user
// sets the frame width and sees the pages across and down, or sets a page
// count or a total paper size and the dialog finds the largest frame width
// that fits.  "Optimierung" tries the other orientation.  It also says in
// which formats a chart can be saved here (EMF and WMF cannot be written).

#include "charts/ChartPages.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace wzk {

// Units of the total size: 0 inch, 1 cm, 2 mm.
double ConvertLength(double value, int fromUnit, int toUnit);

struct TPaperFormat {
    double width, height;
    int unit;  // 0 inch, 2 mm
};
// The 16 paper formats of the format list (the 17th item is user-defined).
const TPaperFormat* PaperFormats();
constexpr int kPaperFormatCount = 16;

class TFormatForm : public QDialog {
    Q_OBJECT
public:
    explicit TFormatForm(QWidget* parent = nullptr);

    // Set by the caller before showing.
    TChartSizes Sizes;           // of the chart shown
    int FrameWidthOfChart = 40;  // the chart dialog's frame width (mm)
    bool FanChart = false;
    bool PrinterPortrait = true;
    QString PrinterNameText, PaperNameText;
    // Read after OK: the frame width, the orientation, the fixed size
    // (pixels, 0 = automatic).
    int ChosenFrameWidth = 0;
    bool ChosenPortrait = true;
    int FixedChartWidth = 0, FixedChartHeight = 0;

    double ChartFrameWidth = 0;  // taken when shown

    void FormShow();
    void RahmenbreiteChange();
    void SeitenbreiteChange();
    void SeitenhoeheChange();
    void SetTotalSize(int widthMm, int heightMm);
    void FitFrameWidthToSize();
    void FormatwahlChange();
    void MasseinheitChange();
    void GesamtbreiteChange();
    void GesamthoeheChange();
    void OptimierungClick();
    void OKClick();
    int FindPaperFormat(int width, int height) const;

    QSpinBox* Rahmenbreite() const { return m_frameWidth; }
    QSpinBox* Seitenbreite() const { return m_pagesAcross; }
    QSpinBox* Seitenhoehe() const { return m_pagesDown; }
    QDoubleSpinBox* Gesamtbreite() const { return m_totalWidth; }
    QDoubleSpinBox* Gesamthoehe() const { return m_totalHeight; }
    QComboBox* Formatwahl() const { return m_format; }
    QComboBox* Masseinheit() const { return m_unit; }
    QRadioButton* Hochformat() const { return m_portrait; }
    QRadioButton* Querformat() const { return m_landscape; }
    QTabWidget* Pages() const { return m_pages; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool AsPrinted() const;
    float Scale() const;
    bool PageKnown() const;
    int PageWidthPx() const;
    int PageHeightPx() const;
    int Overlap() const;
    void SetGuarded(QSpinBox* box, int value, bool& guard);
    void ShowOrientation();

    QLabel* m_printerName = nullptr;
    QLabel* m_paperSize = nullptr;
    QLabel* m_widthLabel = nullptr;
    QSpinBox* m_frameWidth = nullptr;
    QSpinBox* m_margin = nullptr;
    QTabWidget* m_pages = nullptr;
    QSpinBox* m_pagesAcross = nullptr;
    QSpinBox* m_pagesDown = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
    QLabel* m_orientation = nullptr;
    QComboBox* m_format = nullptr;
    QDoubleSpinBox* m_totalWidth = nullptr;
    QDoubleSpinBox* m_totalHeight = nullptr;
    QComboBox* m_unit = nullptr;
    bool m_guardAcross = false, m_guardDown = false, m_guardWidth = false;
    int m_unitTag = 2;
    bool m_userTyping = false;
};

TFormatForm& FormatForm();

}  // namespace wzk
