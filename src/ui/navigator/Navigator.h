#pragma once
// The family navigator: the centre person with the shown partner, the
// ancestors in columns to the right, one page of up to ten children on the
// left, each a box with name, life dates and portrait, joined by lines; the
// back and forward history and the generation track bar.  The geometry comes
// from ComputeNavigatorLayout; this widget draws it and walks the family.

#include "base/NavigatorLayout.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSlider;
class QToolButton;

namespace wzk {

class TPagePrinter;
class TPerson;

// What the navigator asks of other windows; each may be null: the click or
// button that needs it then does nothing (buttons are disabled).
struct TNavigatorDialogs {
    // The person editor's add dialogs; each returns the new or chosen
    // person, or null.  partnership: the centre's partnership to give a
    // partner (its number of partnerships for a new one).  sexTag: 76 for a
    // father, 78 for a mother.  position: where the child goes among the
    // centre's children.
    std::function<TPerson*(TPerson* centre, int partnership)> LinkPartnership;
    std::function<TPerson*(TPerson* child, const QString& name, bool ask, int sexTag)> AddParent;
    std::function<TPerson*(TPerson* centre, TPerson* otherParent, int position)> AddChild;
    // The colour dialog; false when cancelled.  Built in: QColorDialog.
    std::function<bool(QColor& colour)> ChooseColor;
    // Sends the recorded page of the navigator to the printer; false when
    // that failed.  Built in: the system printer, or a PDF file without one.
    std::function<bool(TPagePrinter& printer)> PrintPages;
    // Shows the navigator's picture on a page in the main window's preview,
    // from where it is printed; when set, printing goes there.
    std::function<void(const QImage& picture)> PreviewPicture;
};
TNavigatorDialogs& NavigatorDialogs();

// One box: a focusable plain widget so that Tab walks the boxes and screen
// readers get the person's name and dates.
class TextFitControl;

class TNaviBox : public QWidget {
    Q_OBJECT
public:
    TNaviBox(int tag, bool child, QWidget* parent);
    int Tag() const { return m_tag; }
    bool IsChildBox() const { return m_child; }
    void SetContent(const QString& name, const QString& dates, const QColor& fill, bool bold);
    void SetPortrait(const QImage& picture, bool visible, int width, bool silhouette = false);
    // The colour-coding strip along the right edge (an invalid colour: none).
    void SetLineColor(const QColor& colour, int width);
    QColor LineColor() const { return m_lineColor; }
    bool IsSilhouette() const { return m_silhouette; }
    void SetFonts(int namePoints, int datesPoints, bool datesVisible);
    QString NameText() const { return m_name; }
    QString DatesText() const { return m_dates; }
    QColor Fill() const { return m_fill; }
    bool HasPortrait() const { return m_portraitVisible && !m_portrait.isNull(); }
    QImage Portrait() const { return m_portrait; }
    // The name as the box shows it: cut with "..." when even the smallest
    // font it may take is too wide.
    QString ShownName() const;
    // A name too wide even for the smallest font the box takes is shown
    // shortened by fit (given names abbreviated first) instead of cut; the
    // box keeps the person the name is made from.
    void FitName(TPerson* person, const std::function<QString(const TextFitControl&)>& fit);
    // The person whose name the box fits, or null.
    TPerson* Person() const { return m_person; }
    // Empty again: no text, picture or person (data replaced or the box
    // hidden), so that no refit reaches a person that may be gone.
    void Forget();
    // The display cache's stamp when the box was last filled.
    quint64 FilledAt = 0;
signals:
    void Clicked(TNaviBox* box);
    void ContextMenu(TNaviBox* box, const QPoint& globalPos);
protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
private:
    struct Layout {
        QRect Text;
        QFont NameFont;
        QString Name;
    };
    Layout TextLayout() const;
    int m_tag;
    QColor m_lineColor;
    int m_lineColorWidth = 0;
    bool m_silhouette = false;
    bool m_child;
    QString m_name, m_dates;
    QString m_fittedName;  // empty: the name fits
    std::function<QString(const TextFitControl&)> m_fit;
    TPerson* m_person = nullptr;
    void Refit();
    QColor m_fill;
    bool m_bold = false;
    QImage m_portrait;
    bool m_portraitVisible = false;
    int m_portraitWidth = 0;
    int m_namePoints = 9, m_datesPoints = 8;
    bool m_datesVisible = true;
};

// The small arrows beside the child column ("MehrNeu") and right of the
// outermost ancestors ("NochMehrNeu"): known generations beyond the box.
class TNaviMarker : public QWidget {
    Q_OBJECT
public:
    TNaviMarker(const QString& name, bool pointsLeft, QWidget* parent);
    int Tag = 0;
signals:
    void Clicked(TNaviMarker* marker);
protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
private:
    bool m_left;
};

// The frame picture behind the picture panel: a quadrilateral turned
// against the panel (its corners on the picture's edges, the panel at
// `panelOffset`) filled with `inside` and outlined in `edge`; the four
// corners outside it take `outside`.
QImage DrawPictureFrame(QSize size, QPoint panelOffset, const QColor& edge, int penWidth, const QColor& outside,
                        const QColor& inside);

class TNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TNavigator(QWidget* parent);
    ~TNavigator() override;

    // ---- showing
    void ShowPerson(TPerson* person) { ShowPersonEx(person, true); }
    void ShowPersonEx(TPerson* person, bool recordHistory);
    void ShowPersonWithPartner(TPerson* person, TPerson* partner);
    void CenterNavigator(TPerson* person, TPerson* partner, bool recordHistory);

    // ---- the handlers of boxes and buttons
    void PersonClick(int slot);
    void KindClick(int k);
    void SwapClick();
    void ZurueckClick();
    void VorClick();
    void UpClick();
    void DownClick();
    void SetGenerations(int generations);
    // The centre box, the Edit button, a double-click on the info text and
    // the popup's "edit person" (fromPopup: the person the popup was opened on).
    void EditClick(bool fromPopup = false);
    void AddEheClick();
    void AddClick();

    // ---- the picture panel and the info text
    void ShowPicture(TPerson* person, int n);
    void ShowMainPicture(TPerson* person);
    void ShowPersonInfo(TPerson* person);
    void PicLastClick();
    void PicNextClick();
    int PictureNumber() const { return m_pictureNumber; }
    // The navigator with the person and this picture (a number among its images).
    void ShowPersonWithPicture(TPerson* person, int n);
    // A click on the picture: the person editor on its media page.
    void BildClick();
    void BildausblendenClick();
    void PersonentextinKurzformClick();
    // The selected part of the person text, or all of it, to the clipboard.
    void PersonentextkopierenClick();
    // Points the pictures and files to a new folder (and copies the ones
    // still in their old place there when the user wants).
    void Bildersuchen1Click();
    void OpenBildPopup(const QPoint& globalPos);
    QMenu* BildPopupMenu() const { return m_bildPopup; }

    // ---- menu commands
    void StartPersonClick();            // the popup's "set as start person"
    // The popup's "add to watch list" and "delete person" for its person.
    void AddContextPersonToWatchlist();
    void DeleteContextPersonClick();
    void GoToStartPersonClick();
    void ToggleCallNamesOnly();
    void ToggleGivenNamesFirst();
    void ToggleYearOnly();
    void ToggleMiniPics();
    void ChooseNavigatorColor();
    void PrintNavigator();
    void SetNewColorCodingClick();
    void RemoveAllColorCodingClick();
    void GotoColorCodingPersonClick();
    void ColorizeClick();
    // The person the popup menu was opened on (null elsewhere).
    TPerson* ContextPerson() const { return m_contextPerson; }
    // On an empty box or beside the boxes (box null) the popup offers only
    // what concerns the whole navigator.
    void OpenPersonPopup(TNaviBox* box, const QPoint& globalPos);
    QMenu* PersonPopupMenu() const { return m_personPopup; }
    QMenu* ColorCodingPopupMenu() const { return m_colorPopup; }
    // The panel as it looks now (for printing).
    QImage PanelPicture();

    // ---- state
    TPerson* SlotPerson(int slot) const { return m_slots.value(slot); }
    // Whether a box of the panel shows the person.
    bool ShowsPerson(const TPerson* person) const;
    TPerson* ChildAt(int k) const { return m_childSlots.value(m_childPageStart + k); }
    int ChildPageStart() const { return m_childPageStart; }
    int Generations() const { return m_generations; }
    TNaviBox* SlotBox(int slot) const { return m_slotBoxes[slot]; }
    TNaviBox* ChildBox(int k) const { return m_childBoxes[k]; }
    const TNaviLayout& Layout() const { return m_layout; }
    // Empty ancestor slots whose child holds a person take a parent.
    bool IsSlotFillable(int slot) const;
    // Forgets every shown person (data closed).
    void Clear();
    // Portraits loaded so far (cached by file and size).
    int CachedPortraits() const { return int(m_portraits.size()); }
    // Pictures still on their way from the worker.
    int PicturesLoading() const { return int(m_loading.size()); }
    // The display cache (core/NaviCache.h): what a box shows goes into the
    // person's entry, unless the entry has it already.
    void StoreNaviBox(TPerson* person, TNaviBox* box);
    // Every visible box that holds a person, before the centre changes.
    void SnapshotNaviBoxes();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Relayout();
    void FillBox(TNaviBox* box, TPerson* person);
    void FillEmptySlot(int slot);
    void LoadChildSlots(TPerson* person);
    void ShowChildPage();
    void FillHistoryLists();
    void PushHistory(TPerson* person);
    // The box portrait: the main picture, the silhouette of the person's
    // sex without a readable one, blank while it loads.
    QImage Portrait(TPerson* person, QSize size, bool& silhouette);
    void PersonLeaves(TPerson* removed, TPerson* replacement);
    // Loads a picture on a worker (cached by file, size and kind); null
    // until it arrives, then the navigator is laid out again.
    QImage CachedPicture(const QString& path, QSize size, bool fill);
    void PlaceSideControls();
    // Redraws the frame behind the picture panel; shown while there are
    // more pictures to step to.
    void UpdatePictureFrame();
    void PlaceMarkers();
    void UpdateAncestorMarkers();
    void SetMarker(TNaviMarker* marker, int generations);
    // After the person editor was open on `edited`: the navigator shows
    // `back` (or what is left) again.
    void AfterEditing(TPerson* edited, TPerson* back, TPerson* partner);
    // The partner dialog for this partnership of the centre person; the
    // centre stays (empty partner box) or moves to the partner (Add-partner).
    void LinkPartner(int partnership, bool centreOnPartner);
    // Adds a child of the centre at this entry of the shown partnership's children.
    // Adds a child before the index-th child without other parent; the
    // navigator then shows the centre again, or the child with showChild.
    void AddChildAt(int index, bool showChild = false);
    void ApplyDisplayOption();
    void BuildMenus();
    void UpdateButtonStates();
    // The hints of the buttons in the interface language.
    void Retranslate();

    QList<TPerson*> m_slots;        // 64 ancestor slots
    QList<TPerson*> m_childSlots;   // multiple of ten, at least ten
    QList<TPerson*> m_partnerList;
    int m_partnerIndex = 0;
    int m_childPageStart = 0;
    int m_generations = 6;
    TNaviLayout m_layout;
    TNaviBox* m_slotBoxes[64] = {};
    TNaviBox* m_childBoxes[10] = {};
    QToolButton* m_zurueck = nullptr;
    QToolButton* m_vor = nullptr;
    QComboBox* m_personZurueck = nullptr;
    QComboBox* m_personVor = nullptr;
    QToolButton* m_swap = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QSlider* m_trackBar = nullptr;
    QToolButton* m_trackLeft = nullptr;
    QToolButton* m_trackRight = nullptr;
    QToolButton* m_edit = nullptr;
    QToolButton* m_colorize = nullptr;
    QToolButton* m_addEhe = nullptr;
    QToolButton* m_add = nullptr;
    QLabel* m_hinterBild = nullptr;
    QLabel* m_bildPanel = nullptr;
    QLabel* m_bild = nullptr;
    QToolButton* m_picLast = nullptr;
    QToolButton* m_picNext = nullptr;
    QPlainTextEdit* m_info = nullptr;
    TNaviMarker* m_mehrNeu[10] = {};
    TNaviMarker* m_nochMehrNeu[32] = {};
    QMenu* m_personPopup = nullptr;
    QMenu* m_colorPopup = nullptr;
    QMenu* m_bildPopup = nullptr;
    TPerson* m_contextPerson = nullptr;
    int m_pictureNumber = -1;
    QString m_picturePath;
    QString m_language;
    QHash<QString, QImage> m_portraits;  // "path|w|h|fill"
    QHash<QString, bool> m_loading;
    int m_observer = -1;
};

// The navigator inside the main window's navigator page (made on first use).
TNavigator* Navigator();
// Puts the navigator into the main window's navigator page (once per main
// window); null without a main window.
TNavigator* InstallNavigator();
// The main window's ShowPerson hook and the navigator's commands.
void InstallNavigatorHooks();
// The menu and tool-bar commands of the navigator (display options, colour,
// printing, start person) and the built-in colour and print dialogs.
void InstallNavigatorCommands(QHash<QString, std::function<void()>>& commands);

}  // namespace wzk
