#pragma once
// A one-line edit that completes the typed text from a list of texts (place
// names, occupations, religions, ...): the rest of the first entry that
// starts with the text, letter case ignored, is appended and selected, so
// that typing on replaces it.  Deleting, moving and Ctrl+A never complete.
//
// Long lists are searched through an index of their upper-case forms built
// once per list (on a worker for lists beyond a few thousand entries, so
// that typing never waits for a list of 200,000 names; until the index is
// ready nothing is completed).

#include <QLineEdit>
#include <QStringList>

#include <memory>

namespace wzk {

class TStringList;
class TLookupIndex;

class TLookupEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TLookupEdit(QWidget* parent = nullptr);
    ~TLookupEdit() override;

    // The texts to complete from; the edit does not own them.  Null: none.
    void SetStringList(const TStringList* list);
    void SetStringList(const QStringList* list);

    bool Sorted = true;  // kept for the forms; completion does not use it

    // The completion of a text: the rest of the first entry starting with it
    // (letter case ignored), or nothing.
    QString CompletionOf(const QString& typed) const;
    // Whether a large list's index is ready (tests wait for it).
    bool IndexReady() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TextEdited(const QString& text);

    bool m_typing = false;
    std::shared_ptr<TLookupIndex> m_index;
};

}  // namespace wzk
