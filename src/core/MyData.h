#pragma once
// One tag node of the family database.  Every record is a tree of these
// nodes, exactly as a GEDCOM record is a tree of lines: the root is the
// level-0 line, each child one level deeper.  A node owns its children; a
// record root is owned by the record store or, for a person, by its TPerson.

#include <QHash>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <memory>
#include <vector>

// TMyData (MyData.h): one tag node. Children are owned in order
// (TChildVector<Entry>, an entry = entry text + std::unique_ptr<TMyData>).
// Tags are interned (InternTag) in one program-wide store that is never freed
// (nodes made on a worker outlive it): every "BIRT" shares one string, and a
// node's tag and an entry text (TTagText, reads as a const QString&) are
// pointers to it (TInternedTag::Text). Each shared tag carries its fold code
// (TagFoldCode: printable ASCII folded and packed, or hashed past eight
// characters), so the lookups that ignore letter case (TTagMatch: FindChild,
// IndexOfChildTag, the name parts) compare one number a line; only other texts
// reach the collator. The value kind (TValueKind, 1..16) is fixed when a node
// is made (NewChild and all path operations use the tag's kind). Tag, value,
// parent and xref id are reached through accessors (GetTag/SetTag,
// GetValue/SetValue/ SetValueRaw, GetParent, GetXrefId); Level, ValueKind,
// Mark, Mark2, Registered are plain fields; owner and xref id sit in a part
// only record roots carry (GetOwner, GetXrefId), and the cache of the person a
// link line names (GetLinkedCache) shares that part's pointer field on other
// lines (low bit set). The value is one 8-byte field: 0 for the empty value
// (null; a non-null empty one points at a constant), a pointer to a text of
// the shared value store (SharedValue, base/SharedTexts.h), or, low bit set, a
// QString the node owns (from the heap, beside its text: among the child lists
// of the node blocks it would thin out what walks read; freed with the node).
// Every value that IsRepeatingValue calls repeating is shared wherever it is
// set (readers hand the store's pointer straight to SetSharedValue; the GEDCOM
// import shares times and family pointers too, IsRepeatingFarApart); ids, long
// texts and joined continuations are owned, and appending to a shared value
// makes it owned first. An owned string, once made, takes every later value
// until the node dies, and the store never frees a text, so a reference from
// GetValue stays valid while the node lives. The store is program-wide and
// never freed (nodes on any thread point into it; a later file mostly repeats
// the texts): split by hash into 256 parts with a lock each, texts in deques
// that never move them. Moving nodes: ReleaseChildAt, AdoptChild,
// SwapPositionWith, SetLevelsFrom. Deleting a node (delete, DeleteChildAt,
// path deletes) takes it out of its parent's list; outside FreeingAll a
// registered root also leaves the store and a level-1 line calls
// CoreHooks.LineDestroying.
//
// Nodes come from a per-thread pool (TMyData::operator new): blocks are kept
// for the next file after the data is freed. Child lists (TMyData::ChildList,
// a TChildVector: pointer, 32-bit size and capacity) come from the same kind
// of blocks (2 MiB, one large page) in every multiple of 16 bytes up to 512;
// they grow by doubling, and the readers cut a record's lists to their sizes
// once it is read (TMyData::FitChildLists: the GEDCOM import on the worker
// that stored the record, the native reader at the end of ReadNativeNode).
// Freed bits are handed between threads in chunks, the unused end of an ended
// thread's list block whole. While a TNodeBlockHelper lives (the GEDCOM import
// holds one), a helper thread makes the next blocks ready, pages already
// present, so the reading thread does not wait for the system to clear fresh
// pages; threads working for it share its blocks (TNodeBlockHelper(&helper)).
// A node's small fields are packed (flags as bits, the value kind in a byte):
// 56 bytes a node, 16 an entry.
//
// Linking keeps both halves of every link; in addition, removing a parent or a
// child from a family rebuilds the former parent's ChildList (so LinkChild
// accepts the child again); SetSpouse with null reports the deleted family as
// a change; a replaced partner loses its FAMS line.
//
// ReplacePersonLinks visits only the records that can name the person: its
// own, its FAMS/FAMC families and their members, the records of its godparent
// and witness references, and those holding an ASSO, _ASSO, _WTN, ALIA or
// _SHAR line with its id (FreePersonLinkLinesNaming: every node with such a
// tag is kept in a table by its value, kept in step when the tag or value
// changes and when the node dies). A family line naming the person without the
// person's FAMS/FAMC line back (a half link the after-read repair mends) is
// not found. A replacement gets the FAMS/FAMC lines of the families it takes
// over. 0.06 ms at 200,000 persons (was 0.27 s); deleting many persons goes
// through one RemoveLinksToIds.
//
// Threads: done marks (TMyData::IsMarked/SetMarked) are data: one bit of a
// byte per node. A thread that holds a TMarkBitScope marks with a bit of its
// own (seven to give) and renders without any lock beside the others; every
// other rendering (and every summary, as a whole) uses the first bit and holds
// TRenderLock, one recursive lock for the program. The link path,
// PendingMarriageSign and the remembered labels of a private-bit thread are
// per thread. Two threads must not render the same person at once unless both
// hold bits of their own. The data changes a text can make (a residence "Y"
// with an address town gets the town as place; a family line naming a missing
// family makes it when a partner's age is estimated) are found beforehand by
// RenderingMayChangeData: lists make texts on several threads only where no
// person has them.

namespace wzk {

class TPerson;
class TMyData;

// What a value means; fixed when the node is made, never recomputed.
enum TValueKind : int {
    vkRecord = 1,       // root of a record other than a person or a family
    vkHeader = 2,       // the header root as the GEDCOM reader builds it
    vkText = 3,         // plain text; also the roots of INDI and FAM
    vkFile = 4,         // FILE
    vkSurname = 5,      // SURN
    vkPlace = 6,        // PLAC
    vkReligion = 7,     // RELI
    vkOccupation = 8,   // OCCU
    vkSex = 9,          // SEX
    vkQuality = 10,     // QUAY
    vkWeb = 11,         // WWW, URL
    vkEmail = 12,       // EMAIL
    vkPersonLink = 13,  // ASSO, _WTN, HUSB, WIFE, CHIL
    vkRecordLink = 15,  // SOUR, NOTE, REPO
    vkMedia = 16,       // OBJE
};

// The kind a node created by a tag path gets for its tag (exact comparison).
int ValueKindForTag(QStringView tag);

// The live lines tagged ASSO, _ASSO, _WTN, ALIA or _SHAR whose value is the
// id (letter case ignored), in no order: the person links outside the family
// member lines, so that the links naming a deleted person are found without
// a walk over all records.
std::vector<TMyData*> FreePersonLinkLinesNaming(const QString& id);

// The shared copy of a tag text: every "BIRT" of the database points at the
// same string data.
QString InternTag(QStringView tag);
// Forgets this thread's look-ups of the shared tag texts (when all data is
// freed); the texts themselves stay, for nodes may point at them still.
void ClearInternedTags();

// While one lives, the blocks that this thread's new nodes come from are
// made ready on a helper thread ahead of need: a big read makes millions of
// nodes, and the system clears every fresh page before its first use.
class TNodeBlockHelper {
public:
    TNodeBlockHelper();
    // This thread's nodes come from the blocks that helper makes ready
    // (threads working for the one that made it).
    explicit TNodeBlockHelper(const TNodeBlockHelper* shareWith);
    ~TNodeBlockHelper();
    TNodeBlockHelper(const TNodeBlockHelper&) = delete;
    TNodeBlockHelper& operator=(const TNodeBlockHelper&) = delete;

private:
    bool m_owner = false;
    bool m_borrowed = false;
    void* m_source = nullptr;
};

// Child lists come from the node blocks too: millions are made and grown
// while a file is read.  Any thread may free what another made.
void* AllocateChildList(std::size_t bytes);
void FreeChildList(void* p, std::size_t bytes) noexcept;

// The code of a tag for lookups that ignore letter case, 0 unless the text
// is printable ASCII (only such texts are compared by folding A-Z).  Up to
// eight characters, folded and packed with the length (top bit set): equal
// codes mean equal texts ignoring case.  Longer texts: a hash of the folded
// text (second bit set): different codes mean different texts.
constexpr quint64 TagFoldCodeOf(const char16_t* p, qsizetype n)
{
    // Every lookup by tag computes this for its tag: kept to a few steps a character.
    if (n <= 8) {
        quint64 packed = (quint64(1) << 63) | (quint64(n) << 56);
        for (qsizetype i = 0; i < n; ++i) {
            const unsigned c = p[i];
            if (c - 0x20u > 0x7Eu - 0x20u)
                return 0;
            packed |= quint64(c | (unsigned(c - u'A' < 26u) << 5)) << (7 * i);
        }
        return packed;
    }
    quint64 hash = 0xcbf29ce484222325ULL;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned c = p[i];
        if (c - 0x20u > 0x7Eu - 0x20u)
            return 0;
        hash = (hash ^ (c | (unsigned(c - u'A' < 26u) << 5))) * 0x100000001b3ULL;
    }
    return (quint64(1) << 62) | (hash >> 2);
}
inline quint64 TagFoldCode(QStringView tag) { return TagFoldCodeOf(tag.utf16(), tag.size()); }

// One shared tag text (InternTag) with what lookups need of it.
struct TInternedTag {
    QString Text;
    quint64 FoldCode = 0;
    int Kind = vkText;
    bool FreeLink = false;  // a person link outside the family member lines
};
// The shared tag of the text, made on first use; lives as long as the program.
const TInternedTag& SharedTag(QStringView tag);

// A tag text as nodes and child entries hold it: a pointer to the shared
// copy, which lives as long as the program (a file uses a few dozen tags,
// and a pointer is two thirds smaller than a string on millions of lines).
class TTagText {
public:
    TTagText();  // the empty text
    // shared: the Text of a TInternedTag (InternTag's store).
    explicit TTagText(const QString* shared) : text_(shared) {}
    const QString& Text() const { return *text_; }
    quint64 FoldCode() const { return reinterpret_cast<const TInternedTag*>(text_)->FoldCode; }
    operator const QString&() const { return *text_; }
    bool isEmpty() const { return text_->isEmpty(); }
    friend bool operator==(const TTagText& a, const TTagText& b) { return a.text_ == b.text_ || *a.text_ == *b.text_; }
    friend bool operator==(const TTagText& a, const QString& b) { return *a.text_ == b; }
    friend bool operator==(const TTagText& a, QStringView b) { return QStringView(*a.text_) == b; }
    template <std::size_t N>
    friend bool operator==(const TTagText& a, const char16_t (&b)[N]) { return QStringView(*a.text_) == QStringView(b); }

private:
    const QString* text_ = nullptr;
};

// A tag looked for among lines, letter case ignored as the user's locale
// does: prepared once, so that a line whose tag has a fold code costs one
// comparison; only other texts go to the collator.
class TTagMatch {
public:
    explicit TTagMatch(QStringView tag) : tag_(tag), code_(TagFoldCode(tag)) {}
    QStringView Tag() const { return tag_; }
    bool Matches(const TTagText& text) const
    {
        const quint64 code = text.FoldCode();
        if (code_ && code) {
            if (code != code_)
                return false;
            if (code >> 63)
                return true;
        }
        return matchesByLocale(text.Text());
    }

private:
    bool matchesByLocale(const QString& text) const;
    QStringView tag_;
    quint64 code_;
};

// A child list: a vector in 16 bytes (there is one on every line), grown
// as std::vector grows, its memory from the node blocks; a record's lists
// are cut to their size once the record is read.
template <typename T>
class TChildVector {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    TChildVector() noexcept = default;
    TChildVector(const TChildVector&) = delete;
    TChildVector& operator=(const TChildVector&) = delete;
    ~TChildVector()
    {
        clear();
        if (data_)
            FreeChildList(data_, std::size_t(cap_) * sizeof(T));
    }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return cap_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    std::reverse_iterator<const T*> rbegin() const { return std::reverse_iterator<const T*>(end()); }
    std::reverse_iterator<const T*> rend() const { return std::reverse_iterator<const T*>(begin()); }
    T& back() { return data_[size_ - 1]; }

    void push_back(T&& value)
    {
        if (size_ == cap_)
            grow();
        new (data_ + size_) T(std::move(value));
        ++size_;
    }
    T* insert(T* at, T&& value)
    {
        const std::size_t i = std::size_t(at - data_);
        push_back(std::move(value));
        std::rotate(data_ + i, data_ + size_ - 1, data_ + size_);
        return data_ + i;
    }
    T* erase(T* at)
    {
        std::move(at + 1, end(), at);
        pop_back();
        return at;
    }
    void pop_back() { data_[--size_].~T(); }
    void clear()
    {
        while (size_ > 0)
            pop_back();
    }
    // Gives up the room grown ahead of need (the pool has a size for every
    // short list): a list that grows no more keeps only its entries.
    void shrink_to_fit()
    {
        if (cap_ == size_)
            return;
        T* data = size_ ? static_cast<T*>(AllocateChildList(std::size_t(size_) * sizeof(T))) : nullptr;
        moveTo(data);
        FreeChildList(data_, std::size_t(cap_) * sizeof(T));
        data_ = data;
        cap_ = size_;
    }

private:
    void grow()
    {
        const std::uint32_t cap = cap_ ? cap_ * 2 : 1;
        T* data = static_cast<T*>(AllocateChildList(std::size_t(cap) * sizeof(T)));
        moveTo(data);
        if (data_)
            FreeChildList(data_, std::size_t(cap_) * sizeof(T));
        data_ = data;
        cap_ = cap;
    }
    void moveTo(T* data)
    {
        for (std::uint32_t i = 0; i < size_; ++i) {
            new (data + i) T(std::move(data_[i]));
            data_[i].~T();
        }
    }

    T* data_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t cap_ = 0;
};

// The bit of TMyData's done mark this thread uses (see TMarkBitScope).
extern constinit thread_local quint8 t_markBit;

// Gives the thread a done-mark bit of its own while it lives, when one of the
// seven is free (Private() tells); renderings on the thread then need no
// render lock.  Marks left by an earlier holder of the bit are harmless: a
// renderer clears a record's marks before it writes the record.
class TMarkBitScope {
public:
    TMarkBitScope();
    ~TMarkBitScope();
    TMarkBitScope(const TMarkBitScope&) = delete;
    TMarkBitScope& operator=(const TMarkBitScope&) = delete;
    // This thread marks with a bit of its own (from this scope or an outer one).
    bool Private() const { return t_markBit != 1; }

private:
    quint8 m_bit = 0;
};

class TMyData {
public:
    // One entry of the child list: the entry text (normally the child's tag)
    // and the child.  An entry may hold no node only after SetChildObject.
    struct Entry {
        TTagText Tag;
        std::unique_ptr<TMyData> Node;
    };
    using ChildList = TChildVector<Entry>;

    // Highest occurrence number SetValueByNumberedPath accepts, so that a
    // column name such as EVEN.9999999 cannot make millions of lines.
    static constexpr int MaxPathOccurrence = 1000;

    TMyData();
    explicit TMyData(TMyData* parent);  // does not enter itself in the parent's list
    explicit TMyData(TPerson* owner);   // a person's INDI root
    ~TMyData();
    TMyData(const TMyData&) = delete;
    TMyData& operator=(const TMyData&) = delete;

    // Nodes come from a pool: millions of them are made while a file is read.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // The done mark of the renderers (SetMark and friends): one bit per
    // thread that renders beside others (TMarkBitScope), the first bit for
    // every other thread, so two texts made at once that share a family or
    // source record never see each other's marks.
    bool IsMarked() const
    {
        return (std::atomic_ref<quint8>(const_cast<quint8&>(markBits_)).load(std::memory_order_relaxed) &
                t_markBit) != 0;
    }
    void SetMarked(bool on)
    {
        std::atomic_ref<quint8> bits(markBits_);
        const quint8 bit = t_markBit;
        // Most writes find the mark as wanted: no locked write then.
        if (((bits.load(std::memory_order_relaxed) & bit) != 0) == on)
            return;
        if (on)
            bits.fetch_or(bit, std::memory_order_relaxed);
        else
            bits.fetch_and(quint8(~bit), std::memory_order_relaxed);
    }

private:
    quint8 markBits_ = 0;

public:
    // Plain fields (no invariant depends on them).  Packed small: there are
    // millions of nodes.
    quint8 Mark2 = 0;
    bool Registered : 1 = false;      // entered in the record store as a record root
    bool InBackRefs : 1 = false;      // held by a person's godparent or witness list
    bool InFreeLinks : 1 = false;     // listed by FreePersonLinkLines
    quint8 ValueKind = vkText;        // a TValueKind
    qint32 Level = 0;

    // Tag and value.
    const QString& GetTag() const { return *tag_; }
    TTagText GetTagText() const { return TTagText(tag_); }
    void SetTag(const QString& tag);
    // The reference stays valid while the node lives (a later value is
    // stored beside it or into the same string).
    const QString& GetValue() const
    {
        return value_ ? *reinterpret_cast<const QString*>(value_ & ~kOwnedValue) : s_emptyValue;
    }
    void SetValue(const QString& value);
    // Stores a value without the place handling of SetValue (readers, copies).
    void SetValueRaw(const QString& value);
    // The same with a text of the shared value store (SharedValue): the node
    // points at it instead of holding a string of its own.
    void SetSharedValue(const QString* shared);
    // Appends to the value in place (a value read in many parts stays linear).
    void AppendValueRaw(const QString& text) { appendToValue(text, false); }
    // The person whose INDI root this is; null on every other node.
    TPerson* GetOwner() const;
    const QString& GetXrefId() const;
    void SetXrefId(const QString& id);
    // Cache of the person a link line's value names (null if not known).
    // Atomic (relaxed): the import's workers fill it from several threads.
    TPerson* GetLinkedCache() const;
    void SetLinkedCache(TPerson* person);

    // Position in the tree.
    TMyData* GetParent() const { return parent_; }
    TMyData* GetRoot() const;
    TMyData* GetAncestorAtLevel(int level);
    TPerson* GetOwnerPerson();

    // The child list by index; an index out of range is never an error.
    int ChildCount() const { return int(children_.size()); }
    QString ChildTag(int index) const;
    void SetChildTag(int index, const QString& tag);
    TMyData* GetChild(int index) const;
    // Replaces the node of an entry; the old node is released to the caller
    // (not freed) and no Parent changes.  Used to exchange two children.
    void SetChildObject(int index, TMyData* node);
    int IndexOfChild(const TMyData* node) const;
    void DeleteChildAt(int index);
    // Puts the child that stood at from[k] into the place places[k], for all
    // k at once; from must be a reordering of places.  Levels stay as they are.
    void MoveChildrenToPlaces(const std::vector<int>& places, const std::vector<int>& from);

    // Making and moving children.
    // A new child with the tag at the end of the list: parent, level and the
    // value kind of its tag set, as every path operation makes nodes.
    TMyData* NewChild(QStringView tag);
    TMyData* NewChild(const QString& tag) { return NewChild(QStringView(tag)); }
    // The same with the shared tag at hand: a reader that
    // keeps its tags (SharedTag) spares every line the lookup.
    TMyData* NewChild(const TInternedTag& tag);
    // Takes a node that has no parent into the list, at the end (index -1)
    // or before the index; sets its parent and the levels of its subtree.
    TMyData* AdoptChild(const QString& tag, std::unique_ptr<TMyData> node, int index = -1);
    // Takes a child out of the list without freeing it.
    std::unique_ptr<TMyData> ReleaseChildAt(int index);
    // Sets the level of the node and, below it, each child to its parent's + 1.
    void SetLevelsFrom(int level);
    // Cuts the child lists of the node and all below it to their sizes: a
    // read record grows no more as a rule, and lists grow by doubling.
    void FitChildLists();

    // Lookups by tag.  "List lookup" ignores letter case as the user's locale
    // does; "exact" counts letter case.
    TMyData* FindChild(QStringView tag) const;                  // list lookup, first
    TMyData* FindChild(const TTagMatch& tag) const;             // the same, the tag prepared once
    int IndexOfChildTag(QStringView tag) const;                 // list lookup, first
    TMyData* FindChildN(QStringView tag, int n) const;          // exact on entry texts, n-th (0-based)
    TMyData* FindChildWithValue(QStringView tag, QStringView value) const;
    TMyData* FindDescendantWithValue(QStringView tag, QStringView value) const;
    TMyData* FindLastDescendant(QStringView tag) const;
    int IndexOfChildPerson(const TPerson* person) const;        // among CHIL lines of a family
    int CountFamilyMembers() const;                             // HUSB, WIFE, CHIL naming a stored person
    int CountMarkedMembers() const;                             // ... whose person has a WorkNumber

    // Changing children.
    void DeleteChildByTag(QStringView tag, int n);
    void ClearChildContent(QStringView tag);
    void RemoveChildAndPrune(TMyData* child);
    bool SwapPositionWith(TMyData* other);

    // Ordering by date.
    static int CompareByDate(TMyData* a, TMyData* b);
    bool SortChildrenByDate();

    // True for lines that text searches pass over.
    bool IsSkippedTag(bool replacing) const;

    // Tag paths: steps separated by "."; the empty path is the node itself.
    QString GetValueByPath(QStringView path) const;
    bool SetValueByPath(QStringView path, const QString& value);
    // A last step CONC or CONT continues the node's value; one before the
    // last stands for the node it continues (a line below a CONT line
    // belongs to the continued line, never to a line of its own).
    TMyData* AddChildByPath(QStringView path, const QString& value);
    TMyData* ForcePath(QStringView path);
    bool DeleteByPath(QStringView path);
    bool DeleteByPathAndValue(QStringView path, QStringView value);
    bool HasChild(QStringView tag) const;
    bool HasDescendant(QStringView tag) const;
    bool HasPathThroughLinks(QStringView path) const;
    bool HasPath(QStringView path) const;
    // Numbered paths: a step may be followed by a step holding a 1-based
    // occurrence number (EVEN.2.DATE).  A path with a number below 1 or above
    // MaxPathOccurrence, or with an empty step, is refused: false, nothing made.
    bool SetValueByNumberedPath(QStringView path, const QString& value);
    // The same, with the first step looked up in an index of this node's
    // children by tag, so that a row of many columns is written in linear
    // time.  The index starts empty and is filled on first use; while it is
    // in use, children of this node may be added only through this call.
    using TTagIndex = QHash<QString, std::vector<TMyData*>>;
    // The steps of a numbered path as tag and 0-based occurrence; false for
    // a path SetValueByNumberedPath refuses.
    static bool NumberedPathSteps(QStringView path, std::vector<std::pair<QStringView, int>>* steps);
    bool SetValueByNumberedPath(QStringView path, const QString& value, TTagIndex& index);
    TMyData* FindByNumberedPath(QStringView path) const;
    bool DeleteByNumberedPath(QStringView path);

    // Direct access to the entries, for walks that need the entry texts.
    const ChildList& Children() const { return children_; }

    // Normalisers of the files of other genealogy programs (importers/Dialect*.cpp).
    bool NormalizeFromPaf();
    bool NormalizeFromFamilyOrigins();

    // Import normalisers that run on every imported file (src/importers/,
    // see importers/Normalizers.h).  The per-program ones follow the same
    // contract: bool NormalizeFrom...() returns true when the caller must
    // delete the node.
    void NormalizeNames(const QString& sourceId);  // on an INDI root
    void NormalizeGivenNames();                    // on one NAME line
    void NormalizeAddresses();                     // on an INDI or FAM root
    void NormalizeSourceLinks();                   // on an INDI or FAM root
    // Per program (src/importers/Dialect<Program>.cpp).
    bool NormalizeFromGenPlus();
    bool NormalizeFromPcAhnen();
    bool NormalizeFromAhnenforscher();
    bool NormalizeFromAhnenChronikTexts();
    bool NormalizeFromAhnenChronik();
    bool NormalizeFromProGen();
    bool NormalizeFromGenprofiStammbaum();
    bool NormalizeFromGp96Std();
    bool NormalizeFromGfAhnen();
    bool NormalizeFromAdam();
    bool NormalizeFromRsAhnen();
    bool NormalizeFromGesw2();
    bool NormalizeFromAges();
    // Heredis, GEDitCOM, Family Historian, Synium.
    bool NormalizeFromHeredis();
    bool NormalizeFromGeditcom();
    bool NormalizeFromFamilyHistorian();
    bool NormalizeFromSynium();

    // Online trees, web programs and the program's own older files.
    bool NormalizeFromTng();
    bool NormalizeFromOlderWzk();
    bool NormalizeFromAncestry();
    bool NormalizeFromGedbas();
    bool NormalizeFromWebtrees();
    bool NormalizeFromMyHeritage();
    bool NormalizeFromEasyTree();
    // GENPROFI: the conversion, then the removal of every GP_ line left.
    bool NormalizeFromGenprofi();
    bool NormalizeFromGenprofiFinish();

private:
    bool SetValueByNumberedPath(QStringView path, const QString& value, TTagIndex& index, bool indexed);
    friend class TAllData;
    void removeEntryOf(TMyData* child);  // releases the entry without freeing the child
    // The child's place in the list, -1 when it is none of them.
    int entryIndexOf(const TMyData* child) const;
    void appendToValue(const QString& text, bool newLine);
    void setFreeLink(bool on);
    // shared: the store's copy of value, if the caller has it.
    void assignValue(const QString& value, const QString* shared = nullptr);
    QString* ownedValue() const
    {
        return (value_ & kOwnedValue) ? reinterpret_cast<QString*>(value_ & ~kOwnedValue) : nullptr;
    }
    void setValueBits(const QString& value, const QString* shared);

    const QString& tag() const { return *tag_; }

    ChildList children_;
    const QString* tag_ = nullptr;  // the shared copy (InternTag)
    // The value in 8 bytes (millions of lines hold one of a few thousand
    // texts, or none): 0 for the empty value, a text of the shared value
    // store (never freed), or with the low bit set a string the node owns.
    // An owned string, once made, takes every later value until the node
    // dies, so that no reference from GetValue dangles.
    static constexpr std::uintptr_t kOwnedValue = 1;
    static const QString s_emptyValue;
    std::uintptr_t value_ = 0;
    // What only record roots carry, apart: millions of lines need none of it.
    // side_ holds either a RootPart* or, with the low bit set, the linked
    // person cache of a line that is no record root (a root keeps that cache
    // in its RootPart).
    struct RootPart;
    RootPart* rootPart() const;
    std::uintptr_t side_ = 0;
    TMyData* parent_ = nullptr;
};

}  // namespace wzk
