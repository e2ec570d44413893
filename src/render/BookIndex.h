#pragma once
// What the books and the record texts for books share: references into a
// book (TFamId), the index entries a book paragraph or a book index list
// collects, and the numbered source citations.

#include "base/StringList.h"

#include <QCollator>
#include <QHash>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace wzk {

class TMyData;
class TPerson;

// Where a person is found in a book: the entry number, the partnership of
// that entry (0 when it has one) and the child's place (0: the entry itself).
struct TFamId {
    explicit TFamId(qint32 entry) : Entry(entry) {}
    TFamId(qint32 entry, qint32 partnership, qint32 child) : Entry(entry), Partnership(partnership), Child(child) {}
    qint32 Entry = 0;
    qint32 Partnership = 0;
    qint32 Child = 0;
};
// -1, 0 or 1 field by field; a null reference sorts after every real one.
int CompareFamIds(const TFamId* a, const TFamId* b);

// One index reference a paragraph carries.
struct TIndexReference {
    QString Index;  // "names", "places", "jobs"
    QString Text;   // main entry ":" subentry
    bool operator==(const TIndexReference&) const = default;
};

// An index entry text ("main:sub") with blanks and control codes gone from
// the ends of both parts; "" when no main entry is left.
QString CleanIndexEntryText(const QString& text);

// The index references a paragraph of a book document carries, which the
// document's index fields gather later.  The book paragraph (books/) is one.
// An entry is taken cleaned (CleanIndexEntryText); one without a main entry
// is not taken.
class TParaIndexReferences {
public:
    void AddINDEXReference(const QString& index, const QString& text);
    const QList<TIndexReference>& IndexReferences() const;

private:
    // A book holds millions of paragraphs, few of them with references.
    std::unique_ptr<QList<TIndexReference>> m_references;
};

// A book's own index list: keys (index entry texts) with the references
// each collected, in the order they were added.  Keys are compared and
// ordered by the interface language, letter case ignored (keys differing
// only in case fall together), whatever the process locale.  Keys are
// taken cleaned (CleanIndexEntryText); one without a main entry (a person
// without a surname) is not taken.
class TBookIndexList {
public:
    TBookIndexList();
    ~TBookIndexList();
    TBookIndexList(const TBookIndexList&) = delete;
    TBookIndexList& operator=(const TBookIndexList&) = delete;
    void Add(const QString& key, const TFamId& reference);
    int Count() const { return int(m_entries.size()); }
    // In key order.
    QString Key(int i) const { return Entry(i).first; }
    QList<TFamId> References(int i) const { return Entry(i).second; }

private:
    struct Less {
        const QCollator* Collator = nullptr;
        bool operator()(const QString& a, const QString& b) const { return a != b && Collator->compare(a, b) < 0; }
    };
    using Entries = std::map<QString, QList<TFamId>, Less>;
    const Entries::value_type& Entry(int i) const;

    QCollator m_collator;
    Entries m_entries;
    // The entries by position, made when first read after a new key.
    mutable std::vector<const Entries::value_type*> m_order;
};

// The place and occupation lists of the book being built without
// paragraphs; null while no such book is built.
extern TBookIndexList* BookPlaceIndexList;
extern TBookIndexList* BookOccupationIndexList;

// The first character (its whole grapheme cluster), a to z upper-cased;
// "?" for an empty text or one beginning below "A".
QString GetIndexGroupLetter(const QString& text);

// The index entry of a text in the form an index option names: 1 group
// letter and text, 2 the text with the person's list name and life dates
// ("?" computes them), 3 the text with the person's surname; "" otherwise
// and for a text of nothing but blanks and control codes, which go from
// its ends first.
QString BuildIndexEntryText(const QString& text, int form, TPerson* person, const QString& lifeDates);

// Files the entry into the paragraph's named index; the text comes back
// unchanged, so that writing and indexing are one expression.
QString GetIndexEntryText(const QString& text, int form, TParaIndexReferences* paragraph, const QString& index,
                          TPerson* person, const QString& lifeDates);
// The same into a book index list under the reference.
QString AddIndexListEntry(TBookIndexList* list, const QString& text, int form, TPerson* person,
                          const QString& lifeDates, const TFamId& reference);

// The sources a book cites, numbered from 1 in the order first cited; the
// object is the source record or the line that writes the source out.
class TBookSourceList {
public:
    int Count() const { return int(m_items.size()); }
    const QString& Text(int i) const { return m_items[size_t(i)].Text; }
    const TMyData* Object(int i) const { return m_items[size_t(i)].Object; }
    // The position of the source with this text (letter case ignored),
    // entered now when it is new.
    int Enter(const QString& text, const TMyData* object);

private:
    struct Item {
        QString Text;
        const TMyData* Object = nullptr;
    };
    std::vector<Item> m_items;
    QHash<QString, int> m_byText;  // case-folded text
};

// The numbered citation marks ("\P[1][3]\p") of the SOUR lines directly
// under the node, entering new sources into the list.  Empty without a
// node, list or numbered source index.
QString GetSourceCitationsText(const TMyData* node, TBookSourceList* sources);
QString GetChildSourceCitationsText(const TMyData* node, QStringView tag, TBookSourceList* sources);
QString GetPersonTagSourceCitationsText(const TPerson* person, QStringView tag, TBookSourceList* sources);
// The marks of the SOUR lines of the person's own record.
QString GetPersonSourceCitations(const TPerson* person, TBookSourceList* sources);

}  // namespace wzk
