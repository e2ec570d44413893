#pragma once
// The navigator's display cache: what a box showed for a person (name, life
// dates, the hint of a partner or ancestor box and that of a child box, the
// portrait), so that walking through the family neither builds these texts
// again nor reads portraits for persons seen before.  One program-wide cache
// keyed by the person (a hash lookup); used on the user-interface thread only.
//
// Nothing in the cache notices changes by itself.  Whoever changes a person
// tells it: after names, dates, sex or facts ForgetNaviTexts; after
// partnerships, parents or children ForgetNaviFamilyTexts for every person
// whose partnerships changed; after media ForgetNaviPicture; after changes to
// many persons or to display options ForgetAllNaviTexts or ClearNaviCache;
// before a person is freed or replaced DropNaviCacheEntry.  Then the person
// is shown again.

#include <QHash>
#include <QImage>
#include <QString>

// The navigator's display cache (core/NaviCache.h, NaviCache()): per person (a
// hash) the name, dates, both hints and the portrait a box showed. The
// navigator fills boxes from it and stores the visible boxes before the centre
// changes (SnapshotNaviBoxes); filling never writes it. Nothing notices
// changes by itself: model code calls ForgetNaviTexts, ForgetNaviFamilyTexts,
// ForgetNaviPicture, ForgetAllNaviNames, ForgetAllNaviTexts,
// DropNaviCacheEntry or ClearNaviCache (the editor's StorePerson,
// NotifyPersonRemovedOrReplaced, ClearAllData, AddMediaFiles, the language
// switch, the display options). Every forget advances a stamp; a box filled
// before the person's last forget is not stored, so an edit never comes back
// from the screen.

namespace wzk {

class TPerson;

// One person's entry.  An empty text or an empty picture is not cached.
struct TNaviSave {
    QString NameText;
    QString DatesText;
    QString Hint;       // as shown on a partner, centre or ancestor box
    QString ChildHint;  // as shown on a child box
    QImage Picture;     // the box portrait
};

class TNaviCache {
public:
    // The person's entry, or null; valid until the cache changes.
    const TNaviSave* Find(const TPerson* person) const;
    // Counts every invalidation.  A box remembers the stamp it was filled at,
    // so that its content is not taken back into the cache once the person
    // was forgotten after it (the box may show what the data was before).
    quint64 Stamp() const { return m_clock; }
    // Keeps what a box filled at `filledAt` shows: a new entry, or the items
    // of an existing one that are empty (forgotten); cached items stay as
    // they are.  Nothing for a null person or a box filled before the
    // person's or all entries' last invalidation.
    void Store(const TPerson* person, const TNaviSave& shown, quint64 filledAt);

    void Clear();
    // Removes the person's entry (the person is freed or replaced).
    void Drop(const TPerson* person);
    // The name texts of every entry (names depend on the call-name option,
    // the portrait and the colour square).
    void ForgetAllNames();
    // All four texts of every entry.
    void ForgetAllTexts();
    // The four texts of the person.
    void ForgetTexts(const TPerson* person);
    // The two hints of the person (they describe partnerships).
    void ForgetFamilyTexts(const TPerson* person);
    void ForgetPicture(const TPerson* person);

    int Size() const { return int(m_entries.size()); }

private:
    struct TEntry {
        TNaviSave Save;
        quint64 ForgottenAt = 0;
    };
    // The person's entry for forgetting; made empty when there is none, so
    // that a box still showing the old content is not stored afterwards.
    TEntry& Forgotten(const TPerson* person);

    QHash<const TPerson*, TEntry> m_entries;
    quint64 m_clock = 0;
    quint64 m_allForgottenAt = 0;
};

// The program's cache (the main window's navigator fills it).
TNaviCache& NaviCache();

// The program's cache by the names its callers use.
const TNaviSave* FindNaviCacheEntry(const TPerson* person);
void ClearNaviCache();
void DropNaviCacheEntry(const TPerson* person);
void ForgetAllNaviNames();
void ForgetAllNaviTexts();
void ForgetNaviTexts(const TPerson* person);
void ForgetNaviFamilyTexts(const TPerson* person);
void ForgetNaviPicture(const TPerson* person);

}  // namespace wzk
