/*
 * Keeps what boxes showed for persons and decides by comparing stamps whether a box may still hand
 * its content back. Find reads an entry and Store fills its empty items, while the forget methods
 * empty items and move m_clock on. Forgetting for one person stamps that entry, forgetting for
 * everyone stamps m_allForgottenAt, and Store checks both. The free functions at the end act on
 * one shared cache.
 */
#include "core/NaviCache.h"

namespace wzk {

const TNaviSave* TNaviCache::Find(const TPerson* person) const
{
    if (!person)
        return nullptr;
    const auto it = m_entries.constFind(person);
    return it == m_entries.constEnd() ? nullptr : &it->Save;
}

void TNaviCache::Store(const TPerson* person, const TNaviSave& shown, quint64 filledAt)
{
    if (!person || filledAt < m_allForgottenAt)
        return;
    const auto it = m_entries.find(person);
    if (it == m_entries.end()) {
        m_entries.insert(person, TEntry{shown, 0});
        return;
    }
    // Equal stamps pass. With m_clock at 4 a box is filled at 4, then a forget sets ForgottenAt to
    // 5: storing with 4 is refused, storing the box refilled at 5 is accepted.
    if (filledAt < it->ForgottenAt)
        return;
    TNaviSave& save = it->Save;
    for (auto [into, from] : {std::pair{&save.NameText, &shown.NameText}, std::pair{&save.DatesText, &shown.DatesText},
                              std::pair{&save.Hint, &shown.Hint}, std::pair{&save.ChildHint, &shown.ChildHint}})
        if (into->isEmpty())
            *into = *from;
    if (save.Picture.isNull())
        save.Picture = shown.Picture;
}

void TNaviCache::Clear()
{
    // The stamps of single persons go with their entries; the new m_allForgottenAt is higher than
    // each of them, so older boxes stay refused.
    m_entries.clear();
    m_allForgottenAt = ++m_clock;
}

void TNaviCache::Drop(const TPerson* person)
{
    if (person)
        m_entries.remove(person);
}

void TNaviCache::ForgetAllNames()
{
    m_allForgottenAt = ++m_clock;
    for (TEntry& e : m_entries)
        e.Save.NameText.clear();
}

void TNaviCache::ForgetAllTexts()
{
    m_allForgottenAt = ++m_clock;
    for (TEntry& e : m_entries) {
        e.Save.NameText.clear();
        e.Save.DatesText.clear();
        e.Save.Hint.clear();
        e.Save.ChildHint.clear();
    }
}

TNaviCache::TEntry& TNaviCache::Forgotten(const TPerson* person)
{
    // operator[] inserts an empty entry for an unknown person, which may rehash, so the returned
    // reference is for immediate use.
    TEntry& e = m_entries[person];
    e.ForgottenAt = ++m_clock;
    return e;
}

void TNaviCache::ForgetTexts(const TPerson* person)
{
    if (!person)
        return;
    TNaviSave& save = Forgotten(person).Save;
    save.NameText.clear();
    save.DatesText.clear();
    save.Hint.clear();
    save.ChildHint.clear();
}

void TNaviCache::ForgetFamilyTexts(const TPerson* person)
{
    if (!person)
        return;
    TNaviSave& save = Forgotten(person).Save;
    save.Hint.clear();
    save.ChildHint.clear();
}

void TNaviCache::ForgetPicture(const TPerson* person)
{
    if (person)
        Forgotten(person).Save.Picture = QImage();
}

TNaviCache& NaviCache()
{
    static TNaviCache cache;
    return cache;
}

const TNaviSave* FindNaviCacheEntry(const TPerson* person) { return NaviCache().Find(person); }
void ClearNaviCache() { NaviCache().Clear(); }
void DropNaviCacheEntry(const TPerson* person) { NaviCache().Drop(person); }
void ForgetAllNaviNames() { NaviCache().ForgetAllNames(); }
void ForgetAllNaviTexts() { NaviCache().ForgetAllTexts(); }
void ForgetNaviTexts(const TPerson* person) { NaviCache().ForgetTexts(person); }
void ForgetNaviFamilyTexts(const TPerson* person) { NaviCache().ForgetFamilyTexts(person); }
void ForgetNaviPicture(const TPerson* person) { NaviCache().ForgetPicture(person); }

}  // namespace wzk
