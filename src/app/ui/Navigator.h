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

class QComboBox;
class QSlider;
class QToolButton;

namespace wzk {

class TPerson;

// One box: a focusable plain widget so that Tab walks the boxes and screen
// readers get the person's name and dates.
class TNaviBox : public QWidget {
    Q_OBJECT
public:
    TNaviBox(int tag, bool child, QWidget* parent);
    int Tag() const { return m_tag; }
    bool IsChildBox() const { return m_child; }
    void SetContent(const QString& name, const QString& dates, const QColor& fill, bool bold);
    void SetPortrait(const QImage& picture, bool visible, int width);
    void SetFonts(int namePoints, int datesPoints, bool datesVisible);
    QString NameText() const { return m_name; }
    QString DatesText() const { return m_dates; }
    QColor Fill() const { return m_fill; }
    bool HasPortrait() const { return m_portraitVisible && !m_portrait.isNull(); }
signals:
    void Clicked(TNaviBox* box);
protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
private:
    int m_tag;
    bool m_child;
    QString m_name, m_dates;
    QColor m_fill;
    bool m_bold = false;
    QImage m_portrait;
    bool m_portraitVisible = false;
    int m_portraitWidth = 0;
    int m_namePoints = 9, m_datesPoints = 8;
    bool m_datesVisible = true;
};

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

    // ---- state
    TPerson* SlotPerson(int slot) const { return m_slots.value(slot); }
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

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void Relayout();
    void FillBox(TNaviBox* box, TPerson* person);
    void FillEmptySlot(int slot);
    void LoadChildSlots(TPerson* person);
    void ShowChildPage();
    void FillHistoryLists();
    void PushHistory(TPerson* person);
    QImage Portrait(TPerson* person, QSize size);
    void PersonLeaves(TPerson* removed, TPerson* replacement);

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
    QHash<QString, QImage> m_portraits;  // "path|w|h"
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

}  // namespace wzk
