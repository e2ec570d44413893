#pragma once
// The chart dialog "Erstellen einer Tafel": the one place to choose a chart
// kind (a tree of kinds on the left, one page each) with its start position,
// variant and generation options, the person-frame design with its preview,
// the fonts and colours, and the data items of a frame.  The controls are
// filled from the chart options (charts/ChartOptions.h) once; a showing
// reloads the data items, variants, picture switch and fan chart, the rest
// keeps what the user left.  OK stores the controls into the options and
// the settings file; Cancel stores nothing.
// One instance (TafelDruckForm()), made at first use.

#include "charts/ChartOptions.h"
#include "charts/FrameDesigns.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzk {

// Chart pages in page order; the tag is what the settings keep and what the
// chart command dispatches on.
enum TChartPage : int {
    cpAncestor = 0,
    cpDescendant = 1,
    cpHourglass = 2,
    cpAncestorPages = 3,
    cpCommonAncestor = 4,
    cpRelationship = 5,
    cpMaleLine = 6,
    cpFemaleLine = 7,
    cpKinship = 8,
    cpOldestAncestor = 9,
    cpFanChart = 10,
    cpFanChartPages = 11,
    cpPageCount = 12,
};
int ChartPageTag(int pageIndex);

// The page the chart dialog opens at (the chart commands set it).
int& ChartPageIndex();

class TTafelDruckForm : public QDialog {
    Q_OBJECT
public:
    explicit TTafelDruckForm(QWidget* parent = nullptr);

    // The options the controls edit; stored into ChartOptions() on OK.
    TChartOptions Edit;
    TFrameDesignList Designs;
    TFrameDesign Design;  // of the design shown

    void FormShow();
    // The data-item list and the chart pages' descriptions in the colours of
    // the high-contrast mode, else white and navy; on showing and on a change
    // of the system colours.
    void UpdateContrastColors();
    // Every control from the stored options (at creation).
    void LoadControls();
    // What a showing reloads: the design list when none is chosen, the
    // variant combos, the picture switch, the fan chart and the colour
    // glyphs; with dataItems the item marks too.  The other controls keep
    // what the user left in them.
    void ApplySettingsToControls(bool dataItems);
    // Stores; false keeps the dialog open.
    bool OKClick();
    void accept() override;
    int exec() override;
    // The variant combos into the options they preset.
    void ApplyChartVariants();

    int ActivePage() const;
    void SetActivePage(int page);
    void PageControl1Change();
    void TabTreeViewClick(QTreeWidgetItem* item);
    // The frame design chosen in the list: its values and previews.
    void KastenwahlChange();
    void PRLinksClick();
    void PRRechtsClick();
    void SelectHFClick();
    void SelectFFClick();
    void SelectHCClick();
    void SelectFCClick();
    void NichtAlleGenClick();
    void SwitchButtonClick();
    void Optionen2Click();
    // A variant combo changed: its twin follows, "user defined" goes away.
    void VariantChanged(QComboBox* combo);
    // The fan pages: the page shown takes the other's values; 360 degrees
    // clear partners and children; partners and children move the angle off
    // 360; a style sets the colours, a colour or design box of one's own
    // clears the style.
    void SyncFanChartTabs(int page);
    // The chart pages in the order of the tree's enabled nodes.
    QList<int> TreePageOrder() const;
    void cbfcDegreeChange();
    void cbfcPartnerClick();
    void cbfcChildrenClick();
    void cbfcStyleChange();
    void fcNoStyle();
    void UpdateFanColourGlyphs();
    // The colour sample of a colour button (40 x 14, a black outline).
    static void SetColorButtonGlyph(QPushButton* button, int colour);

    QTreeWidget* TabTree() const { return m_tree; }
    QTabWidget* Pages() const { return m_pages; }
    QTabWidget* PageControl2() const { return m_pages2; }
    QComboBox* DesignCombo() const { return m_design; }
    QListWidget* DataList() const { return m_dataList; }


protected:
    // The texts made from the pages follow a language switch.
    void changeEvent(QEvent* event) override;

private:
    QWidget* MakePage(const char* name, const char* caption, const char* description);
    QComboBox* StartPosCombo(QWidget* page, const char* name, const char* label);
    QCheckBox* Check(QWidget* page, const char* name, const char* caption);
    void BuildDesignGroup(QWidget* parent);
    // The design's picture with a sample person in the frame font and
    // colour inside the picture's text area.
    void ShowDesignPreview(QLabel* box, QLabel* notFound, const QString& file, const QString& sample);
    void FillVariant(QComboBox* combo, int index, const QStringList& presets);
    // The font and colour dialogs (tests replace them through OptionsDialogHooks).
    void ChooseFontInto(QString& family, QLineEdit* edit);
    void ChooseColourInto(int& colour, QPushButton* button);
    void ControlsToOptions();
    void UpdateHeader();

    QTreeWidget* m_tree = nullptr;
    QLabel* m_header = nullptr;
    QTabWidget* m_pages = nullptr;
    QTabWidget* m_pages2 = nullptr;
    QGroupBox* m_posterGroup = nullptr;
    QLabel* m_widthLabel = nullptr;
    QSpinBox* m_frameWidth = nullptr;
    QPushButton* m_switch = nullptr;
    QComboBox* m_design = nullptr;
    QGroupBox* m_designGroup = nullptr;
    QGroupBox* m_fanStyles = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_imageM = nullptr;
    QLabel* m_imageW = nullptr;
    QLabel* m_notFoundM = nullptr;
    QLabel* m_notFoundW = nullptr;
    QLineEdit* m_frameFont = nullptr;
    QLineEdit* m_headerFont = nullptr;
    QPushButton* m_frameColour = nullptr;
    QPushButton* m_headerColour = nullptr;
    QListWidget* m_dataList = nullptr;
    QCheckBox* m_mitBild = nullptr;
    bool m_styleUpdate = false;  // a style is applied or the options are loaded
    bool m_screenWatched = false;
    int m_frameWidthPage = -1;  // the page whose width the spin edit shows
    // The design of the settings when the dialog was made: a list built
    // anew (after a language switch) selects it, not one chosen since.
    QString m_rememberedDesign;
};

TTafelDruckForm& TafelDruckForm();

}  // namespace wzk
