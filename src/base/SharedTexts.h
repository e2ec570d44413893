#pragma once
// Tables of texts by their content, for readers that keep each distinct
// value once and let every line that holds it share the text.

#include "base/TextCompare.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <atomic>

#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace wzk {

// A table of texts by their content: open addressing with each text's hash
// kept beside it, so a probe rarely touches a text that does not match.
// Values repeat a lot in a file, and a lookup is made for nearly every line.
template <typename Value>
class TextTable {
public:
    struct Slot {
        size_t Hash = 0;  // 0: empty
        QString Key;
        Value Val{};
    };

    static size_t HashOf(QStringView key)
    {
        const size_t h = qHash(key);
        return h ? h : 1;
    }

    // The slot of the text; a new one (isNew) holds the text (the string at
    // hand, else a copy of the view) and an empty value.
    Slot& Find(QStringView key, const QString* text, size_t hash, bool* isNew)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.Hash == 0) {
                slot.Hash = hash;
                slot.Key = text ? *text : key.toString();
                ++m_count;
                *isNew = true;
                return slot;
            }
            if (slot.Hash == hash && SameText(slot.Key, key)) {
                *isNew = false;
                return slot;
            }
        }
    }

    void Clear()
    {
        m_slots = std::vector<Slot>();
        m_count = 0;
    }

private:
    // Plain unit comparison, inlined: the general string comparison costs a
    // call and an ordering walk for what is nearly always a match.
    static bool SameText(const QString& a, QStringView b)
    {
        const qsizetype n = a.size();
        // Empty texts may hold no buffer at all: memcmp is never given one.
        return n == b.size() && (n == 0 || a.constData() == b.data() ||
                                 std::memcmp(a.constData(), b.data(), size_t(n) * sizeof(QChar)) == 0);
    }

    void Grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots = std::vector<Slot>(old.empty() ? 1024 : old.size() * 2);
        const size_t mask = m_slots.size() - 1;
        for (Slot& slot : old) {
            if (slot.Hash == 0)
                continue;
            size_t i = slot.Hash & mask;
            while (m_slots[i].Hash != 0)
                i = (i + 1) & mask;
            m_slots[i] = std::move(slot);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

// A text table that the threads storing lines share: split by hash into
// parts with a lock each, so that they rarely wait for one another.
template <typename Value>
class SharedTextTable {
public:
    // The stored copy of the text (text: the string at hand, if any).
    QString Key(QStringView key, const QString* text)
    {
        const size_t hash = TextTable<Value>::HashOf(key);
        Part& part = m_parts[hash >> (sizeof(size_t) * 8 - kPartBits)];
        std::lock_guard<std::mutex> lock(part.Lock);
        bool isNew = false;
        return part.Table.Find(key, text, hash, &isNew).Key;
    }

    // The value of the text; on its first lookup makeValue(text) gives it.
    template <typename MakeValue>
    Value ValueOf(QStringView key, MakeValue&& makeValue)
    {
        const size_t hash = TextTable<Value>::HashOf(key);
        Part& part = m_parts[hash >> (sizeof(size_t) * 8 - kPartBits)];
        std::lock_guard<std::mutex> lock(part.Lock);
        bool isNew = false;
        auto& slot = part.Table.Find(key, nullptr, hash, &isNew);
        if (isNew)
            slot.Val = makeValue(slot.Key);
        return slot.Val;
    }

    void Clear()
    {
        for (Part& part : m_parts)
            part.Table.Clear();
    }

private:
    static constexpr int kPartBits = 6;
    struct alignas(64) Part {
        std::mutex Lock;
        TextTable<Value> Table;
    };
    Part m_parts[1 << kPartBits];
};

// A product's low bits see only the factors' low bits: the high ones (the
// last letters of a word) are folded down before a slot is taken from them.
inline quint64 FoldHighBits(quint64 h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

// The hash of the shared value store.  A text of 8-bit units hashes the
// same from its units as from its bytes, so a reader finds a value of
// 7-bit bytes without making a string first, and uses the one hash for its
// own tables too.  Seeded per run as qHash is: a file cannot be made to
// put all its values in one chain.
namespace texthash {

quint64 Seed();

// The first count 8-bit units as one little-endian word; count at most 8.
// Bytes: every bit of them.  UTF-16 units: their low bytes, and the bits
// beyond them are gathered in high (none for a text of 8-bit units).
inline quint64 Word(const char* p, qsizetype count, quint64& /*high*/)
{
    quint64 w = 0;
    if (count == 8) {
        std::memcpy(&w, p, 8);
        return w;
    }
    for (qsizetype i = 0; i < count; ++i)
        w |= quint64(quint8(p[i])) << (8 * i);
    return w;
}
// Four units of a word, their low bytes packed into the low half.
inline quint64 PackUnits(quint64 a)
{
    a = (a | (a >> 8)) & 0x0000FFFF0000FFFFULL;
    return (a | (a >> 16)) & 0xFFFFFFFFULL;
}
inline quint64 Word(const char16_t* p, qsizetype count, quint64& high)
{
    if (count == 8) {
        quint64 a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + 4, 8);
        high |= (a | b) & 0xFF00FF00FF00FF00ULL;
        a &= 0x00FF00FF00FF00FFULL;
        b &= 0x00FF00FF00FF00FFULL;
        return PackUnits(a) | (PackUnits(b) << 32);
    }
    quint64 w = 0;
    for (qsizetype i = 0; i < count; ++i) {
        high |= p[i] & 0xFF00u;
        w |= quint64(p[i] & 0xFFu) << (8 * i);
    }
    return w;
}

// The full product folded: a plain product would carry a change in a word's
// top bit through unmixed, so that texts differing there always collide,
// whatever the seed.
inline quint64 MixWord(quint64 h, quint64 word)
{
    constexpr quint64 kMix = 0x9E3779B97F4A7C15ULL;
    const unsigned __int128 product = static_cast<unsigned __int128>(h ^ word) * kMix;
    return quint64(product) ^ quint64(product >> 64);
}

// Every unit mixed in: nearly every line of a file is hashed so.
template <typename Unit>
quint64 OfUnits(const Unit* p, qsizetype n, quint64& high)
{
    quint64 h = MixWord(Seed(), quint64(n));
    if (n < 8) {
        h = MixWord(h, Word(p, n, high));
    } else {
        for (qsizetype i = 0; i + 8 < n; i += 8)
            h = MixWord(h, Word(p + i, 8, high));
        // The last eight units, which may overlap those before.
        h = MixWord(h, Word(p + n - 8, 8, high));
    }
    return FoldHighBits(h);
}

}  // namespace texthash

// Texts kept once each at an address that never changes, for as long as
// the program runs: nodes on any thread point at them instead of holding a
// string of their own (see SharedValue).  Threads add to it at once: split
// by hash into parts with a lock each.
class SharedTextStore {
public:
    static size_t HashOf(QStringView key)
    {
        quint64 high = 0;
        const quint64 hash = texthash::OfUnits(key.utf16(), key.size(), high);
        // Units beyond 8 bits: no bytes hash alike.
        return high ? size_t(FoldHighBits(qHash(key, size_t(texthash::Seed())))) : size_t(hash);
    }
    // The same for the text whose units are these 8-bit bytes.
    static size_t HashOfBytes(const char* p, qsizetype n)
    {
        quint64 unused = 0;
        return size_t(texthash::OfUnits(p, n, unused));
    }

    // Asks for the place where the text of the hash (HashOf) is looked for.
    void Prefetch(size_t hash) const
    {
        const Part& part = m_parts[hash >> (sizeof(size_t) * 8 - kPartBits)];
        // Read without the lock: a table just replaced only makes this
        // fetch useless (a prefetch never faults).
        const Slot* table = part.View.load(std::memory_order_relaxed);
        if (table)
            __builtin_prefetch(table + (hash & part.ViewMask.load(std::memory_order_relaxed)));
    }

    // The stored copy of the text (text: the string at hand, if any); not
    // for the empty text.
    const QString* Find(QStringView key, const QString* text) { return Find(key, text, HashOf(key)); }
    const QString* Find(QStringView key, const QString* text, size_t hash)
    {
        const Form form(key, hash);
        Part& part = m_parts[hash >> (sizeof(size_t) * 8 - kPartBits)];
        std::unique_lock<std::mutex> lock(part.Lock, std::defer_lock);
        LockBriefly(lock);
        if ((part.Count + 1) * 2 > part.Slots.size())
            Grow(part);
        const size_t mask = part.Slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = part.Slots[i];
            if (!slot.Text) {
                // A deque never moves what it holds.
                const QString& stored = part.Texts.emplace_back(text ? *text : key.toString());
                slot.Text = &stored;
                slot.Data = stored.constData();
                slot.Hash = form.Hash;
                slot.Size = form.Size;
                std::memcpy(slot.Short, form.Short, kShortUnits);
                ++part.Count;
                return slot.Text;
            }
            if (slot.Hash != form.Hash || slot.Size != form.Size)
                continue;
            if (form.Size & kInline) {
                if (std::memcmp(slot.Short, form.Short, kShortUnits) == 0)
                    return slot.Text;
                continue;
            }
            if ((form.Size & kSizeBits) == kSizeBits && slot.Text->size() != key.size())
                continue;
            if (std::memcmp(slot.Data, key.data(), size_t(key.size()) * sizeof(QChar)) == 0)
                return slot.Text;
        }
    }

private:
    // A short text of 8-bit units is held in its slot as well: most values
    // (dates, family pointers) are such, and a probe that finds one then
    // reads nothing far away.  Other texts have their units and length
    // beside them, so that a probe reads no string object.
    static constexpr qsizetype kShortUnits = 10;
    static constexpr quint16 kInline = 0x8000;  // the whole text is in Short
    static constexpr quint16 kSizeBits = 0x7fff;  // the length, this at most
    struct Slot {
        const QString* Text = nullptr;  // null: empty
        const QChar* Data = nullptr;
        quint32 Hash = 0;  // the low half of the text's hash
        quint16 Size = 0;
        char Short[kShortUnits] = {};  // unused bytes 0
    };
    static_assert(sizeof(Slot) == 32, "two slots a cache line");
    // A text as its slot holds it.
    struct Form {
        quint32 Hash;
        quint16 Size;
        char Short[kShortUnits] = {};
        Form(QStringView key, size_t hash)
            : Hash(quint32(hash)), Size(quint16(std::min<qsizetype>(key.size(), kSizeBits)))
        {
            if (key.size() > kShortUnits)
                return;
            for (qsizetype i = 0; i < key.size(); ++i) {
                const char16_t c = key[i].unicode();
                if (c > 0xff)
                    return;
                Short[i] = char(c);
            }
            Size |= kInline;
        }
    };
    // Many parts: nearly every line of a file asks the store, from every
    // decoding thread at once.
    static constexpr int kPartBits = 8;
    // A part is held for a moment only: a thread that finds it taken tries
    // again for as long as sleeping and waking would take, before it sleeps.
    static void LockBriefly(std::unique_lock<std::mutex>& lock)
    {
        for (int i = 0; i < 100; ++i) {
            if (lock.try_lock())
                return;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        lock.lock();
    }
    // What a lookup reads first changes only when the table grows: it has
    // a cache line of its own, apart from the lock and the texts.
    struct alignas(64) Part {
        std::vector<Slot> Slots;
        // The table and its mask as Prefetch reads them, without the lock.
        std::atomic<const Slot*> View{nullptr};
        std::atomic<size_t> ViewMask{0};
        alignas(64) std::mutex Lock;
        size_t Count = 0;
        std::deque<QString> Texts;
    };

    static void Grow(Part& part)
    {
        std::vector<Slot> old = std::move(part.Slots);
        part.Slots = std::vector<Slot>(old.empty() ? 256 : old.size() * 2);
        const size_t mask = part.Slots.size() - 1;
        for (const Slot& slot : old) {
            if (!slot.Text)
                continue;
            size_t i = slot.Hash & mask;
            while (part.Slots[i].Text)
                i = (i + 1) & mask;
            part.Slots[i] = slot;
        }
        part.ViewMask.store(0, std::memory_order_relaxed);
        part.View.store(part.Slots.data(), std::memory_order_relaxed);
        part.ViewMask.store(mask, std::memory_order_relaxed);
    }

    Part m_parts[1 << kPartBits];
};

// The program's one copy of a repeating value (text: the value's string
// when one is at hand), for TMyData::SetSharedValue.  Never freed, so that a
// node on any thread may point at it: what it keeps is the distinct short
// values the files read so far repeat (places, names, dates), which the
// next file mostly repeats again.
const QString* SharedValue(QStringView value, const QString* text = nullptr);
// The same for a value whose hash (SharedValueHash) is at hand.
const QString* SharedValueHashed(QStringView value, size_t hash, const QString* text = nullptr);
// The hash a value is kept under, and a request for the place where it is
// looked for: a reader asks for it a few lines before it needs the value.
inline size_t SharedValueHash(QStringView value) { return SharedTextStore::HashOf(value); }
// The same for the text read from these bytes as Latin-1.
inline size_t SharedValueHashOfBytes(const char* p, qsizetype n) { return SharedTextStore::HashOfBytes(p, n); }
void PrefetchSharedValue(size_t hash);

// Values repeat a lot and are kept once, shared by every line that holds
// them.  Not so: continuation text (joined to its line's value), times and
// ids (they nearly never repeat), pointers to persons and families (each
// names one line), long texts.
inline bool IsRepeatingValue(QStringView tag, QStringView value)
{
    if (value.isEmpty() || value.size() > 48)
        return false;
    if (IsText(tag, u"CONT") || IsText(tag, u"CONC") || IsText(tag, u"TIME") || IsText(tag, u"_UID") ||
        IsText(tag, u"RIN"))
        return false;
    return !(value.startsWith(u'@') && (IsText(tag, u"FAMS") || IsText(tag, u"FAMC") || IsText(tag, u"CHIL") ||
                                         IsText(tag, u"HUSB") || IsText(tag, u"WIFE") || IsText(tag, u"ASSO")));
}

// Times of day and the family pointers of persons repeat too (a day has
// few times, each partner and child names the family), but far apart in a
// file: each costs a lookup in the shared value store that a cache of the
// values met last does not spare.  The GEDCOM import, whose peak memory
// counts most, shares them as well.
inline bool IsRepeatingFarApart(QStringView tag, QStringView value)
{
    if (value.isEmpty() || value.size() > 48)
        return false;
    return IsText(tag, u"TIME") || (value.startsWith(u'@') && (IsText(tag, u"FAMS") || IsText(tag, u"FAMC")));
}

}  // namespace wzk
