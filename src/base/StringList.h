#pragma once
// TStringList: the program's list of texts with an object slot per entry.
// It can keep itself sorted (by the user's locale collation, with or without
// letter case), with a duplicates policy; unsorted it keeps insertion order.
// Entries live in chunks with a Fenwick tree over their sizes, so that sorted
// inserts, deletes and index access stay logarithmic for lists of a million
// entries.
//
// Object slots hold untyped pointers (records, nodes, sub-lists) or small
// integers (counters, field numbers).  A list may own its objects: it then
// deletes them with the deleter it was given when entries are deleted, the
// list is cleared or destroyed.

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

namespace wzk {

// Index out of range, insert into a sorted list, refused duplicate.
class EListError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
public:
    using ObjectDeleter = void (*)(void*);
    // Compares the entries at two indexes: negative, 0 or positive.
    using CompareFn = std::function<int(const TStringList& list, int index1, int index2)>;

    TStringList() = default;
    explicit TStringList(bool sorted, TDuplicates duplicates = dupIgnore, bool caseSensitive = false);
    virtual ~TStringList();
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;

    int Count() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // Texts and objects by index (0-based; EListError outside 0..Count-1).
    const QString& Get(int index) const;
    const QString& operator[](int index) const { return Get(index); }
    void Put(int index, const QString& text);  // EListError on a sorted list
    void* Objects(int index) const;
    void PutObject(int index, void* object);
    template <typename T> T* ObjectAs(int index) const { return static_cast<T*>(Objects(index)); }
    qintptr ObjectInt(int index) const { return reinterpret_cast<qintptr>(Objects(index)); }
    void PutObjectInt(int index, qintptr value) { PutObject(index, reinterpret_cast<void*>(value)); }

    // Sorted: placed by the list's comparison under the duplicates policy
    // (dupIgnore returns the index of the entry already there; dupAccept puts
    // the new one after its equals).  Unsorted: appended.  Returns the index.
    int Add(const QString& text);
    int AddObject(const QString& text, void* object);
    // EListError on a sorted list or an index outside 0..Count.
    void Insert(int index, const QString& text);
    void InsertObject(int index, const QString& text, void* object);
    void Delete(int index);  // frees the object when the list owns it
    void Clear();            // likewise for every entry
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);  // EListError on a sorted list

    // Sorted: binary search for the first equal entry; unsorted: linear.
    // -1 when absent.  Equality is the list's comparison.
    int IndexOf(const QString& text) const;
    int IndexOfObject(const void* object) const;
    // The first equal entry (true) or where the text would be inserted.
    bool Find(const QString& text, int& index) const;

    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);  // turning it on sorts the list
    TDuplicates Duplicates() const { return m_duplicates; }
    void SetDuplicates(TDuplicates duplicates) { m_duplicates = duplicates; }
    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool caseSensitive);  // a sorted list sorts again

    // Sorts by the list's comparison (stable).
    void Sort();
    // Sorts by the caller's comparison, which gets the list and the indexes of
    // two entries as they were before the sort began (stable).
    void CustomSort(const CompareFn& compare);
    // The list's comparison: the user's locale, letter case as CaseSensitive.
    int CompareStrings(const QString& a, const QString& b) const;

    // Entries of the form name=value.
    QChar NameValueSeparator() const { return m_nameValueSeparator; }
    void SetNameValueSeparator(QChar c) { m_nameValueSeparator = c; }
    QString Names(int index) const;           // empty when the entry has no separator
    QString ValueFromIndex(int index) const;  // the text after the first separator
    int IndexOfName(const QString& name) const;  // by the list's comparison
    QString Values(const QString& name) const;
    void SetValue(const QString& name, const QString& value);  // empty value deletes

    // All entries as lines.  Text() ends every line with LineBreak (CR LF by
    // default); SetText() replaces the entries by the lines of a text split at
    // CR LF, CR or LF (a final line break makes no empty last line).
    QString LineBreak() const { return m_lineBreak; }
    void SetLineBreak(const QString& lineBreak) { m_lineBreak = lineBreak; }
    QString Text() const;
    void SetText(const QString& text);

    // Delimited form: entries joined by Delimiter, quoted with QuoteChar where
    // needed.  Unless StrictDelimiter is set, white space (up to U+0020) also
    // separates entries when reading and is quoted when writing.  A QuoteChar
    // of 0 means no quoting.
    QChar Delimiter() const { return m_delimiter; }
    void SetDelimiter(QChar c) { m_delimiter = c; }
    QChar QuoteChar() const { return m_quoteChar; }
    void SetQuoteChar(QChar c) { m_quoteChar = c; }
    bool StrictDelimiter() const { return m_strictDelimiter; }
    void SetStrictDelimiter(bool strict) { m_strictDelimiter = strict; }
    QString DelimitedText() const;
    void SetDelimitedText(const QString& text);
    QString CommaText() const;  // delimiter ",", quote '"', not strict
    void SetCommaText(const QString& text);

    void AddStrings(const TStringList& other);  // texts and objects
    void AddStrings(const QStringList& texts);
    void Assign(const TStringList& other);      // Clear, then AddStrings
    void Swap(TStringList& other) noexcept;     // entries and settings, without copying
    QStringList ToStringList() const;

    // Ownership of the objects.
    void SetOwnsObjects(ObjectDeleter deleter) { m_deleter = deleter; }
    template <typename T> void SetOwnsObjectsOf()
    {
        m_deleter = [](void* p) { delete static_cast<T*>(p); };
    }
    bool OwnsObjects() const { return m_deleter != nullptr; }

private:
    struct Entry {
        QString text;
        void* object = nullptr;
    };
    using Chunk = std::vector<Entry>;

    struct Locus {
        int chunk;
        int offset;
    };

    Locus Locate(int index) const;
    int ChunkStart(int chunk) const;
    void CheckIndex(int index) const;
    Entry& At(int index);
    const Entry& At(int index) const;
    void InsertEntry(int index, Entry&& entry);
    Entry TakeEntry(int index);
    void RebuildIndex();
    void FenwickAdd(int chunk, int delta);
    // The first index whose entry is not smaller than the text (upper: not
    // smaller and not equal); the count when there is none.
    int Bound(const QString& text, bool upper) const;
    int LowerBound(const QString& text) const;
    int UpperBound(const QString& text) const;
    std::vector<Entry> TakeAll();
    void PutAll(std::vector<Entry>&& entries);
    QString JoinDelimited(QChar delimiter, QChar quoteChar, bool strict) const;
    void SplitDelimited(const QString& text, QChar delimiter, QChar quoteChar, bool strict);
    void SortBy(const std::function<bool(const Entry&, const Entry&)>& less);
    void FreeObject(void* object) const;

    std::vector<Chunk> m_chunks;
    std::vector<int> m_fenwick;  // 1-based over chunk sizes
    int m_count = 0;

    bool m_sorted = false;
    TDuplicates m_duplicates = dupIgnore;
    bool m_caseSensitive = false;
    ObjectDeleter m_deleter = nullptr;

    QChar m_nameValueSeparator = u'=';
    QChar m_delimiter = u',';
    QChar m_quoteChar = u'"';
    bool m_strictDelimiter = false;
    QString m_lineBreak = QStringLiteral("\r\n");
};

}  // namespace wzk
