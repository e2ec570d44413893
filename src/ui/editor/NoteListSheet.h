#pragma once
// The notes of one fact line: a memo for the note shown and, from two notes
// on, the list of all notes with buttons to add, delete and move them.  The
// partnership's notes tab holds one; the text of the note shown is written
// by the fact's store (TFactInput::note and noteLine).

#include <QObject>

#include <functional>

class QListWidget;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace wzk {

class TMyData;
class TPerson;

class TNoteListSheet : public QObject {
    Q_OBJECT
public:
    // Builds into the tab; names carry the prefix ("Spouse": "SpouseNoteList",
    // "SpouseNoteMemo", "SpouseNoteAdd", ...).
    TNoteListSheet(QWidget* tab, const QString& prefix);

    std::function<TPerson*()> Person;

    // Shows the notes of the node (null: none); the first note is shown.
    void Show(TMyData* node);
    // The note line shown (null: none, typing makes the first note when stored).
    TMyData* ShownLine() const { return m_line; }
    bool Touched() const { return m_touched; }
    // After the fact's store wrote the note: the entries follow their notes.
    void Stored();
    // Writes the memo into the note shown.
    void StoreShown();

    void AddClick();
    void DelClick();
    void MoveClick(bool up);

    QWidget* Panel = nullptr;
    QListWidget* List = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QToolButton *Add = nullptr, *Del = nullptr, *Up = nullptr, *Down = nullptr;

private:
    void ShowRow(int row);
    void UpdateButtons();
    TMyData* m_node = nullptr;
    TMyData* m_line = nullptr;
    bool m_touched = false;
    bool m_filling = false;
};

}  // namespace wzk
