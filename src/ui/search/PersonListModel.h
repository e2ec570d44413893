#pragma once
// The persons of a person dialog as a list model: all persons in the order
// of the person list (or the partners of one person), each row the list
// name with the life span in square brackets, built only for rows shown.
// Typing filters the rows to the names beginning with the text (letter case
// ignored), a longer text searching only the rows left by the shorter one,
// so a letter typed into 200,000 names refreshes at once.
//
// The model holds person pointers it does not own: a person removed or
// replaced (deleted, merged) leaves the rows through the core's removal
// notification, and closing the data empties the model.

#include <QAbstractListModel>
#include <QString>

#include <vector>

class QLineEdit;
class QListView;

namespace wzk {

class TPerson;

class TPersonListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TPersonListModel(QObject* parent = nullptr);
    ~TPersonListModel() override;

    // All persons in list order; the filter is cleared.
    void FillAllPersons();
    // The partner of each partnership of the person, in order (twice when
    // in two of them); partnerships without a partner add nothing.
    void FillWithPartners(TPerson* person);
    void Clear();
    bool IsFilled() const { return m_filled; }
    // Persons in the model, all rows (unfiltered).
    int PersonCount() const { return int(m_persons.size()); }

    // Shows only the persons whose list name begins with the text (case
    // ignored); an empty text shows all.
    void SetFilter(const QString& text);
    const QString& Filter() const { return m_filter; }
    // The first shown row whose list name equals the text (case ignored);
    // -1 when none.
    int FindName(const QString& text) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    TPerson* PersonAt(int row) const;
    QString ListNameAt(int row) const;
    int RowOf(const TPerson* person) const;
    // The position among all persons (filter ignored), -1 when not listed,
    // and the person there.
    int IndexOf(const TPerson* person) const;
    TPerson* PersonAtIndex(int at) const { return at >= 0 && at < PersonCount() ? m_persons[size_t(at)] : nullptr; }

    // A new person of the person list goes in after its predecessor in the
    // list (first without one); false when the predecessor has no row (the
    // caller refills).  The filter is left as it is.
    bool InsertPerson(TPerson* person);
    // A person's texts after it was edited (it keeps its place).
    void UpdatePerson(TPerson* person);
    void RemovePerson(TPerson* person);

signals:
    // A person came in or left at this position among all persons (the
    // filter ignored), so lists kept beside the model stay in step.
    void PersonEntryInserted(int at);
    void PersonEntryRemoved(int at);

private:
    void Reset(std::vector<TPerson*> persons);
    void Refilter();

    std::vector<TPerson*> m_persons;
    std::vector<QString> m_folded;   // lower-case list names, index for index
    std::vector<int> m_shown;        // rows shown: indexes into m_persons
    QString m_filter;
    bool m_filled = false;
    int m_observer = -1;
};

// An edit and a list of persons working together: the typed text (also
// filtering the list when asked) selects the row of that name, a click on a
// row puts its name into the edit, Up and Down in the edit move the
// selection and put the name in.
class TPersonLookup : public QObject {
public:
    TPersonLookup(QLineEdit* edit, QListView* list, TPersonListModel* model, bool filter);
    void SelectRow(int row, bool putName);
    // Puts a text into the edit without looking it up.
    void SetTextQuietly(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TextChanged(const QString& text);
    QLineEdit* m_edit = nullptr;
    QListView* m_list = nullptr;
    TPersonListModel* m_model = nullptr;
    bool m_filter;
    bool m_quiet = false;
};

// The list views of persons: the selected row (-1 none); making a row the
// current and only selected one (nothing out of range); the row an Up key
// (from the second row on) or a Down key (from a selected row with one
// after it) moves the selection to, -1 when it stays.
int SelectedPersonRow(const QListView* list);
void SelectPersonRow(QListView* list, int row);
int RowAfterArrow(const QListView* list, int key);

}  // namespace wzk
