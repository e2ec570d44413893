#pragma once
// "Eigenes Ereignis/Fakt": the small dialog in which the user defines a fact
// or event type of their own for persons or families.  The caller empties
// the fields (or loads a type to edit), shows it modally and, on OK, saves
// it with SaveIndiFact or SaveFamFact and hands FactFileName to the tag
// catalogue.  One instance (NewFactForm()).

#include "settings/UserFactTypes.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace wzk {

class TNewFactForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewFactForm(QWidget* parent = nullptr);

    // The full path of the type's file; empty for a new type.
    QString FactFileName;

    // Empties name, description and file name for a new type.
    void Clear();
    // Fills the fields from a stored type for editing; false when unreadable.
    bool LoadFactFile(const QString& fileName);

    // Save the dialog's content; the tag path of the type, empty on failure.
    QString SaveIndiFact();
    QString SaveFamFact();
    QString WriteFactFile(const QString& folder);

    QLineEdit* NameEdit() const { return m_name; }
    QPlainTextEdit* DescriptionEdit() const { return m_description; }
    QRadioButton* EventButton() const { return m_event; }
    QRadioButton* FactButton() const { return m_fact; }

    void ButtonOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QRadioButton* m_event = nullptr;
    QRadioButton* m_fact = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

TNewFactForm& NewFactForm();

}  // namespace wzk
