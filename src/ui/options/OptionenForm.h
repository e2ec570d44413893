#pragma once
// The options dialog "Optionen": 18 pages chosen in a tree on its left.  Every
// show copies the options into the controls, OK checks the inputs, copies
// every control back (through the option map, settings/OptionMap.h), saves
// the general and print settings and tells the program what changed
// (NotifyOptionsApplied).  Cancel leaves the options as they were, apart from
// the page actions that act at once (navigator colours, file associations).
// One instance (OptionenForm()), made at first use.

#include "settings/OptionMap.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzk {

// Page indexes: the depth-first index of the page's tree node.
enum TOptionsPage : int {
    opAllgemein = 0,
    opVerzeichnisse = 1,
    opSuche = 2,
    opDrucken = 3,
    opDruckenAllgemein = 4,
    opDruckenListen = 5,
    opDruckenTafeln = 6,
    opHintergrund = 7,
    opBilder = 8,
    opAhnentafel = 9,
    opStammtafel = 10,
    opGedcom = 11,
    opDatenschutz = 12,
    opDateiverknuepfung = 13,
    opPlausi = 14,
    opTextbausteine = 15,
    opInternet = 16,
    opNamensdarstellung = 17,
    opPageCount = 18,
};

// What the dialog asks of the rest of the program and the desktop.  A null
// registration disables its button (with a tooltip saying why).
struct TOptionsDialogHooks {
    // Registers the file type for the current user now (by default through
    // the desktop's associations, asking on failure); false when it failed.
    std::function<bool()> registerNativeFileType;
    std::function<bool()> registerGedcomFileType;
    // Whether the main window shows its online-search tool button.
    std::function<bool()> internetSymbolVisible;
    // The file properties dialog on its originator page.
    std::function<void()> openOriginator;
    // Dialogs; tests replace them.  An invalid colour, empty folder or false
    // means cancelled.
    std::function<QColor(const QColor& initial, QWidget* parent)> chooseColour;
    std::function<QString(const QString& title, const QString& start, QWidget* parent)> chooseFolder;
    std::function<bool(QFont& font, QWidget* parent)> chooseFont;
};
TOptionsDialogHooks& OptionsDialogHooks();

class TOptionenForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptionenForm(QWidget* parent = nullptr);

    // The page to open at the next show; -1 keeps the current page.
    int StartPageIndex = 0;
    // Sets StartPageIndex (unless negative) and shows the dialog modally.
    int ShowAt(int page = -1);

    int CurrentPage() const;
    QStackedWidget* PageControl() const { return m_pages; }
    QTreeWidget* TabTreeView() const { return m_tree; }
    QWidget* Page(int index) const;

    // The handlers of the frame.
    void FormShow();
    // Checks and applies; false keeps the dialog open.
    bool OKClick();
    void TabTreeViewClick(QTreeWidgetItem* item);
    void PageControlChange();
    void UnterkategorieClick(int distance);

    // Page actions that tests drive.
    void NavigatorColourClick(int which);  // 0 background .. 4 unknown
    void StandardNavColsClick();
    void ChartColourClick(int which);      // 0 top, 1 bottom, 2 line
    void ColorSwapClick();
    void SuggestColour(bool brighter);
    void SelectFolderClick(QLineEdit* edit, QLabel* label);
    void FontwhlenClick();
    void SelectBackgroundPictureClick();
    void SelectDefaultPicture(bool male);
    void DefProfwahlChange();
    void StepDesign(int delta);
    // Shows the set the two pictures come from as chosen; none when they
    // come from no set.
    void SelectDesignOfPictures();
    void FormatChange();
    void StandardDateClick();
    void LinkClick(bool gedcom);
    void IsInternetOffClick();
    void StandardSignsClick();
    QString InputDateFormat() const { return m_inputDateFormat; }
    QChar InputDateSeparator() const { return m_inputDateSeparator; }
    int ChangeCounter(int page) const;

    // The control state of a binding and its setter (the map's controls only).
    QVariant ControlState(const OptionBinding& b) const;
    void SetControlState(const OptionBinding& b, const QVariant& value);

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void TitlePages();
    void BuildPages();
    void BuildTree();
    void FillControls();
    void ApplyControls();
    void UpdateEnabling();
    void SelectPage(int index);
    QTreeWidgetItem* NodeOf(int index) const;
    void DruckenOptionChanged(QObject* sender);
    void SyncMaxAge(int activePage);
    void PaintColourButton(QPushButton* button, int colour);
    void PaintChartColourButtons();
    void PaintNavigatorButtons();
    void ShowDefaultPicture(bool male);
    void SetPictureFile(const QString& control, const QString& path);
    void ShowInputDateFormat();
    void ApplySignFont(int row);
    bool CheckInputs();

    QTreeWidget* m_tree = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_pageWidgets[opPageCount] = {};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_navButtons[5] = {};

    // Working state between show and OK.
    QChar m_inputDateSeparator;
    QString m_inputDateFormat;
    QChar m_shownDateSeparator;
    QString m_shownDateFormat;
    bool m_shownSplash = true;
    QList<TProfileDesign> m_designs;
    bool m_designsLoaded = false;
    QStringList m_signLists;  // the nine sign lists as held in memory
    TOptions m_snapshot;      // the options as shown
    bool m_internetSymbolShown = false;
    bool m_filling = false;
};

TOptionenForm& OptionenForm();
// Opens the dialog at a page; the result of the dialog.
int ShowOptionsDialog(int page = -1);

}  // namespace wzk
