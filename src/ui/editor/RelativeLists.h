#pragma once
// The relatives pages of the person editor: father, mother and siblings
// ("Eltern/Geschwister"), and the partner list with the children of the
// selected partnership ("Partner/Kinder").  Each list is rebuilt from the
// records after every command; every change goes to the records at once
// through the linking operations (core/RelativeLinks.h).

#include "core/RelativeLinks.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QMenu;
class QPushButton;
class QToolButton;

namespace wzk {

class TParentPairsTab;

// What the pages need from the editor around them.
struct TRelativeHost {
    TRelativeLinker Linker;
    // Stores the person shown fully; false keeps the editor on it.
    std::function<bool()> StoreFully;
    // Stores the person shown without checks (a jump from a list entry).
    std::function<bool()> StoreTidy;
    // Shows another person in the editor.
    std::function<void(TPerson*)> Switch;
    // After a change: header and the other pages.
    std::function<void()> Changed;

    TPerson* Current() const { return Linker.Current; }
    // The jump question after a new link, and the switch on Yes.
    void OfferSwitch(TPerson* relative);
    void JumpTo(TPerson* relative);
    // The "..." button of a partner or sibling entry.
    void JumpTidy(TPerson* relative);
};

class TParentsPage : public QWidget {
    Q_OBJECT
public:
    TParentsPage(TRelativeHost& host, QWidget* parent = nullptr);
    void Fill();
    QListWidget* Siblings() const { return m_siblings; }
    // The hint of a sibling entry.
    static QString SiblingHint(TPerson* current, TPerson* sibling);

    // The label (fromBox false) or the box of the father or the mother.
    void ParentClick(bool father, bool fromBox);
    void ParentDeleteClick(bool father);
    void SiblingAdd(int sex);
    void SiblingDelete();
    // The pedigree boxes of the primary pair and of the further pair shown
    // go into the records (the person's store).
    void StoreParentStatus();
    TParentPairsTab* Pairs() const { return m_pairs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateSiblingButtons();

    TRelativeHost& m_host;
    QLineEdit *m_father = nullptr, *m_mother = nullptr;
    QToolButton *m_fatherDel = nullptr, *m_motherDel = nullptr;
    QPushButton* m_swap = nullptr;
    QListWidget* m_siblings = nullptr;
    QPushButton *m_siblingAdd = nullptr, *m_siblingDel = nullptr;
    QMenu* m_sexMenu = nullptr;
    QComboBox *m_fatherStatus = nullptr, *m_motherStatus = nullptr;
    QTabWidget* m_tabs = nullptr;
    TParentPairsTab* m_pairs = nullptr;
    TPerson* m_statusPerson = nullptr;  // whose primary pair the boxes show
};

class TPartnersPage : public QWidget {
    Q_OBJECT
public:
    TPartnersPage(TRelativeHost& host, QWidget* parent = nullptr);
    void Fill();
    QListWidget* Partners() const { return m_partners; }
    QListWidget* Children() const { return m_children; }
    // The hint of a partner or child entry.
    static QString RelativeHint(TPerson* current, TPerson* relative);

    void PartnerAdd();
    // The "..." button of the partner entry.
    void PartnerJump(int row);
    void PartnerMove(int by);
    void PartnerDelete();
    void ChildAdd(int sex);
    void ChildMove(int by);
    void ChildDelete();

private:
    void FillChildren();
    void UpdateButtons();
    TMyData* SelectedFamily() const;

    TRelativeHost& m_host;
    QListWidget* m_partners = nullptr;
    QListWidget* m_children = nullptr;
    QPushButton *m_spouseAdd = nullptr, *m_childAdd = nullptr;
    QToolButton *m_spouseUp = nullptr, *m_spouseDown = nullptr, *m_spouseDel = nullptr;
    QToolButton *m_childUp = nullptr, *m_childDown = nullptr, *m_childDel = nullptr;
    QMenu* m_sexMenu = nullptr;
};

}  // namespace wzk
