#pragma once
// "Ereignis/Fakt hinzufügen": the kind of a new or replaced fact, chosen
// among all kinds of the catalogue or the user's favourites (both lists
// are core/FactTypeModel.h over the catalogue).

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace wzk {

class TFactTypeModel;
class TMyData;

class TFactSelectForm : public QDialog {
public:
    TFactSelectForm(QWidget* parent, bool family);
    // Both lists filled, with the counts of the record's lines.
    void Setup(const TMyData* record);
    // The chosen key; empty when nothing is chosen.
    QString SelectedTag;
    TFactTypeModel* AllModel() const { return m_all; }
    TFactTypeModel* FavouriteModel() const { return m_favourites; }

    void done(int result) override;

    // A type of the user's own (shown for those only, and not for a
    // read-only one): its name, kind and description edited in the type
    // dialog and written back to its file; or, after a question, taken out
    // of the catalogue and its file deleted.  Recorded facts keep their
    // lines.
    void EditButtonClick();
    void DeleteButtonClick();
    // "Eigenes Ereignis/Fakt erstellen...": after a warning the user may
    // silence, the type dialog; a name that a kind of the catalogue has
    // already is refused and that kind chosen; a new type is written, taken
    // into the catalogue and chosen in the list.
    void EVENButtonClick();

private:
    void ShowSelection(bool favouritesPage);
    void FavouriteClicked(bool checked);
    void MoveFavourite(bool up);
    QStringList& Favourites() const;
    bool UserTypeReadOnly() const;
    // Both lists filled again; the key's row of all kinds chosen when given.
    void Refill(const QString& select);

    bool m_family = false;
    const TMyData* m_record = nullptr;
    TFactTypeModel *m_all = nullptr, *m_favourites = nullptr;
    QTabWidget* m_pages = nullptr;
    QTreeView *m_allTree = nullptr, *m_favTree = nullptr;
    QPlainTextEdit* m_hint = nullptr;
    QCheckBox* m_favourite = nullptr;
    QToolButton *m_up = nullptr, *m_down = nullptr;
    QPushButton *m_ok = nullptr, *m_ownKind = nullptr, *m_edit = nullptr, *m_delete = nullptr;
};

}  // namespace wzk
