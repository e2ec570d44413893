#pragma once
// The protocol window: a title and the lines an operation produced, with
// buttons to copy the lines and to save the whole protocol as a text file.
// The operation clears it, adds its lines (it may sort the list), sets the
// title and shows it modally.  One instance for the program (ProtokollForm()).

#include <QDialog>
#include <QStringList>

class QFileDialog;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace wzk {

class TProtokollForm : public QDialog {
    Q_OBJECT
public:
    explicit TProtokollForm(QWidget* parent = nullptr);

    void Clear();
    void AddLine(const QString& line);  // at its sorted place while sorted
    // Sorting by the user's locale, letter case ignored; switching it on sorts
    // the lines there are.
    void SetSorted(bool sorted);
    bool Sorted() const { return m_sorted; }
    void SetTitle(const QString& title);
    // A line above the list (hidden when empty), e.g. the protocol's
    // language; Clear empties it.
    void SetNote(const QString& note);
    QString Note() const;
    QString Title() const;
    QStringList Lines() const;  // in list order

    QListWidget* ProtokollList() const { return m_list; }
    QFileDialog* SaveDialog() const { return m_saveDialog; }

    // The button handlers.
    void CopyTextClick();
    void SaveTextClick();
    // Writes the protocol to a chosen file; a failure is reported with the
    // program's save-problem message.  True when the file was written.
    bool SaveProtocolTo(const QString& path);

public slots:
    void reject() override;  // Escape and the title bar close like "Close"

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* m_titleBox = nullptr;
    QLabel* m_note = nullptr;
    QListWidget* m_list = nullptr;
    QToolButton* m_copy = nullptr;
    QToolButton* m_save = nullptr;
    QPushButton* m_ok = nullptr;
    QFileDialog* m_saveDialog = nullptr;
    int m_helpContext = 429;
    bool m_sorted = false;
};

TProtokollForm& ProtokollForm();

}  // namespace wzk
