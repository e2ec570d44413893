#pragma once
// The further parent pairs of the person editor ("weitere Elternpaare"):
// adoptive, foster and step-parents and the like, each one FAMC line of
// the person after the first.  The list of pairs, the selected pair's
// father and mother with their pedigree boxes, and the commands on a pair.
// What is written where is core/ParentRelations.h.

#include "core/ParentRelations.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace wzk {

struct TRelativeHost;

// A pedigree box: the eight relations in the order of their indexes.
QComboBox* MakePedigreeBox(const char* name);
// Shows the index (-1: no item) and remembers it as the one shown.
void ShowPedigreeIndex(QComboBox* box, int index);
int ShownPedigreeIndex(const QComboBox* box);
// Stores the two boxes of pair k by the box rule; they show what is stored.
void StorePedigreeBoxPair(TPerson* person, int pair, QComboBox* fatherBox, QComboBox* motherBox);

class TParentPairsTab : public QWidget {
    Q_OBJECT
public:
    explicit TParentPairsTab(TRelativeHost& host, QWidget* parent = nullptr);
    // Rebuilds the list for the person shown; the boxes of the pair shown
    // before are stored into their own pair first.
    void Fill();
    // The person has a FAMC line: the tab is shown.
    bool HasParentLinks() const;
    bool HasPairs() const;
    // Stores the boxes of the pair shown into that pair (the person's store).
    void StoreShownBoxes();

    // The handlers of the tab.
    void IndiParentsListClick();
    void MoreElternButtonClick(int role);  // 1 father, 2 mother
    void ParentsAddClick();
    void ParentsDelClick();
    void SetPrimParentsClick();
    void MoreElternLoeschenClick(int role);
    // Removes the father (role 1) or mother (2) from pair k after the
    // question "RemoveLink2"; false when nothing changed.
    static bool MoreElternLoeschenDoit(TRelativeHost& host, int pair, int role);

    QListWidget* List() const { return m_list; }

signals:
    void PairsChanged();

private:
    void UpdateParentPairButtons();
    TMyData* FamilyAt(int row) const;

    TRelativeHost& m_host;
    QListWidget* m_list = nullptr;
    QToolButton *m_add = nullptr, *m_del = nullptr;
    QGroupBox* m_group = nullptr;
    QPushButton *m_fatherLabel = nullptr, *m_motherLabel = nullptr, *m_setPrimary = nullptr;
    QLineEdit *m_father = nullptr, *m_mother = nullptr;
    QToolButton *m_fatherDel = nullptr, *m_motherDel = nullptr;
    QComboBox *m_fatherStatus = nullptr, *m_motherStatus = nullptr;
    // The pair whose boxes are shown: its person and family.
    TPerson* m_shownPerson = nullptr;
    TMyData* m_shownFamily = nullptr;
    bool m_filling = false;
};

}  // namespace wzk
