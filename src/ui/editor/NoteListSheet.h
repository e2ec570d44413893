#pragma once
// The notes of one fact line: a memo for the note shown and, from two notes
// on, the list of all notes with buttons to add, delete and move them.  The
// facts page, the partnership's notes tab and the details dialog hold one;
// the text of the note shown is written by the fact's store
// (TFactInput::note and noteLine).

#include <QObject>

#include <functional>

class QListWidget;
class QPlainTextEdit;
class QSplitter;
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
    // After a note was added, deleted or moved (tab pictures).
    std::function<void()> Changed;
    // The editor's pages keep the add button while there is one note or
    // none; the details dialog is a single memo then.
    void SetAddAlwaysShown(bool shown);

    // Shows the notes of the node (null: none); the first note is shown.
    void Show(TMyData* node);
    // Shows the note line when it is one of the node's (true).
    bool Select(const TMyData* line);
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
    // The splitter between the memo and the list (its handle is the
    // "NoteSplitter" of the prefix).
    QSplitter* Splitter() const { return m_split; }

private:
    QSplitter* m_split = nullptr;
    void Notify();
    void ShowRow(int row);
    void UpdateButtons();
    TMyData* m_node = nullptr;
    TMyData* m_line = nullptr;
    bool m_touched = false;
    bool m_filling = false;
    bool m_addAlwaysShown = false;
};

}  // namespace wzk
