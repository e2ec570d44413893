#pragma once
// Two list dialogs of persons or texts with check boxes:
//  - TPersonenAuswahlForm2 lets the user confirm any non-empty subset: the
//    persons of the person selection (all persons when it is empty), or the
//    texts of a list filter (surnames, places, events) read back as a
//    tab-separated filter text;
//  - TAuswahlPersonForm picks exactly one of the persons a caller listed
//    (check marks that behave like radio buttons).

#include <QDialog>
#include <QStringList>

class QLabel;
class QGroupBox;
class QListWidget;
class QListWidgetItem;

namespace wzk {

class TPerson;

class TPersonenAuswahlForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TPersonenAuswahlForm2(QWidget* parent = nullptr);

    // The persons of the selection, else all persons, every one checked.
    void Fill();
    // Only these persons, every one checked (the sheets of a person or of
    // the watch list).
    void FillPersons(const QList<TPerson*>& persons);
    // Texts of a list filter (no persons); sorted.
    void FillTexts(const QStringList& texts);
    int ShowWithCaptions(const QString& caption, const QString& groupCaption, const QString& countCaption);
    void CheckItemsFromText(const QString& text);
    void CheckTranslatedItemsFromText(const QString& text);
    QString GetCheckedItemsText() const;
    // The values the name=value lines give for the checked texts.
    QString GetCheckedValuesText(const QStringList& nameValues) const;
    void CheckAll();
    void UncheckAll();
    // The persons of the checked entries, in list order.
    QList<TPerson*> CheckedPersons() const;

    int exec() override;
    void accept() override;
    QListWidget* List() const { return m_list; }
    QLabel* CountLabel() const { return m_count; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void CheckFromText(const QString& text, bool translated);
    void UpdateCount();
    // Count shown, centred, OK focused, then modal.
    int ShowPrepared();
    QLabel* m_label = nullptr;
    QLabel* m_count = nullptr;
    QGroupBox* m_group = nullptr;
    QListWidget* m_list = nullptr;
};

class TAuswahlPersonForm : public QDialog {
    Q_OBJECT
public:
    explicit TAuswahlPersonForm(QWidget* parent = nullptr);
    // Appends the person unless it is listed already.
    void AddPerson(TPerson* person);
    // Exactly two entries, the first a partner of the second.
    bool IsPartnerPair() const;
    int exec() override;
    void accept() override;
    TPerson* ChosenPerson = nullptr;
    QListWidget* List() const { return m_list; }

private:
    void Check(int row);
    QListWidget* m_list = nullptr;
};

TPersonenAuswahlForm2& PersonenAuswahlForm2();
TAuswahlPersonForm& AuswahlPersonForm();

}  // namespace wzk
