/*
 * Turns texts into index entries, collects them in a paragraph or in a sorted book-wide list, and
 * numbers the sources a book cites. Both filing functions format an entry with BuildIndexEntryText
 * and hand it to a collector, which cleans it with CleanIndexEntryText and drops it when no main
 * entry is left. Citations take their numbers from positions in a TBookSourceList, so one list has
 * to be carried through the whole book and the order of the calls decides the numbering.
 */
#include "render/BookIndex.h"

#include "base/TextUtils.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/LifeDates.h"
#include "core/Media.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/RecordRenderer.h"
#include "services/InterfaceCollation.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <stdexcept>
#include <string>

namespace wzk {

// Plain pointers that nothing here creates or deletes; AddIndexListEntry accepts null and then
// only returns the text.
TBookIndexList* BookPlaceIndexList = nullptr;
TBookIndexList* BookOccupationIndexList = nullptr;

int CompareFamIds(const TFamId* a, const TFamId* b)
{
    if (!a || !b)
        return (!a && !b) ? 0 : (!a ? 1 : -1);
    // The first field that differs decides: (3, 0, 2) sorts before (3, 1, 0), because the
    // partnership is compared before the child.
    for (const auto& [x, y] : {std::pair{a->Entry, b->Entry}, std::pair{a->Partnership, b->Partnership},
                               std::pair{a->Child, b->Child}})
        if (x != y)
            return x > y ? 1 : -1;
    return 0;
}

// The map's comparison keeps a pointer to m_collator, so the collator must stay declared before
// the map and the object cannot be copied: a copy would compare through the other list's collator.
TBookIndexList::TBookIndexList()
    : m_collator(InterfaceCollator(Qt::CaseInsensitive)), m_entries(Less{&m_collator})
{
}

TBookIndexList::~TBookIndexList() = default;

QString CleanIndexEntryText(const QString& text)
{
    // Only the first colon separates the parts: "a : b: c" becomes "a:b: c". A missing main entry
    // discards the subentry as well, and "a:" becomes "a".
    const qsizetype colon = text.indexOf(u':');
    const QString main = TrimBlanksAndControls(colon < 0 ? text : text.left(colon));
    if (main.isEmpty())
        return QString();
    const QString sub = colon < 0 ? QString() : TrimBlanksAndControls(text.mid(colon + 1));
    return sub.isEmpty() ? main : main + u':' + sub;
}

void TBookIndexList::Add(const QString& text, const TFamId& reference)
{
    const QString key = CleanIndexEntryText(text);
    if (key.isEmpty())
        return;
    // An existing key keeps the spelling it was first added with. Its references are appended
    // without a check for duplicates.
    auto [it, added] = m_entries.try_emplace(key);
    it->second.append(reference);
    // Only a new key shifts positions. Map entries do not move in memory, so the stored pointers
    // stay good when a reference is merely appended.
    if (added)
        m_order.clear();
}

const TBookIndexList::Entries::value_type& TBookIndexList::Entry(int i) const
{
    // Comparing sizes is enough to notice a stale order, since Add empties it for each new key and
    // keys are not removed. This const method may rebuild the order, so concurrent reads need a
    // lock.
    if (m_order.size() != m_entries.size()) {
        m_order.clear();
        m_order.reserve(m_entries.size());
        for (const auto& e : m_entries)
            m_order.push_back(&e);
    }
    if (i < 0 || size_t(i) >= m_order.size())
        throw std::out_of_range("index list position " + std::to_string(i));
    return *m_order[size_t(i)];
}

QString GetIndexGroupLetter(const QString& text)
{
    if (text.isEmpty() || text.at(0).unicode() < u'A')
        return QStringLiteral("?");
    // Only a to z are raised, by code: "b" is 98 and gives 66, "B". An accented small letter keeps
    // its case.
    const QChar c = text.at(0);
    // A whole character: half a surrogate pair makes no letter (nor XML).
    return (c >= u'a' && c <= u'z') ? QString(QChar(c.unicode() - 32)) : FirstGrapheme(text);
}

QString BuildIndexEntryText(const QString& item, int form, TPerson* person, const QString& lifeDates)
{
    const QString text = TrimBlanksAndControls(item);
    if (text.isEmpty())
        return QString();
    switch (form) {
    case 1:
        return GetIndexGroupLetter(text) + u':' + text;
    case 2: {
        const QString dates = lifeDates == u"?" ? Parenthesize(GetLifeDatesTextChecked(person, true)) : lifeDates;
        // With neither name nor dates the entry ends in a bare colon, which CleanIndexEntryText
        // removes when the entry is filed.
        return text + u':' + JoinWithSpace(person ? GetPersonListNameNoNumber(person) : QString(), dates);
    }
    case 3: {
        QString surname;
        // The option chooses between the surname as the person shows it and the SURN and SPFX
        // parts read from the record. Without a person the subentry stays empty.
        if (person && Options().FamilyNameMode != 0)
            surname = person->GetSurnameAsShown();
        else if (person)
            surname = JoinWithComma(person->Data->GetValueByPath(u"NAME.SURN"),
                                    person->Data->GetValueByPath(u"NAME.SPFX"));
        return text + u':' + surname;
    }
    default:
        return QString();
    }
}

void TParaIndexReferences::AddINDEXReference(const QString& index, const QString& entry)
{
    // an entry without a main text would be a nameless line (and an empty
    // index mark in a word processor's file)
    const QString text = CleanIndexEntryText(entry);
    if (text.isEmpty())
        return;
    if (!m_references)
        m_references = std::make_unique<QList<TIndexReference>>();
    m_references->append({index, text});
}

const QList<TIndexReference>& TParaIndexReferences::IndexReferences() const
{
    // One shared empty list lets the method return a reference without allocating anything for a
    // paragraph that has no entries.
    static const QList<TIndexReference> none;
    return m_references ? *m_references : none;
}

QString GetIndexEntryText(const QString& text, int form, TParaIndexReferences* paragraph, const QString& index,
                          TPerson* person, const QString& lifeDates)
{
    // A form outside 1 to 3 switches indexing off for this text, and the text is still returned
    // for printing.
    if (paragraph && !text.isEmpty() && form >= 1 && form <= 3)
        paragraph->AddINDEXReference(index, BuildIndexEntryText(text, form, person, lifeDates));
    return text;
}

QString AddIndexListEntry(TBookIndexList* list, const QString& text, int form, TPerson* person,
                          const QString& lifeDates, const TFamId& reference)
{
    if (list && !text.isEmpty() && form >= 1 && form <= 3)
        list->Add(BuildIndexEntryText(text, form, person, lifeDates), reference);
    return text;
}

int TBookSourceList::Enter(const QString& text, const TMyData* object)
{
    const QString key = text.toCaseFolded();
    const auto it = m_byText.constFind(key);
    if (it != m_byText.constEnd())
        return it.value();
    // Items are only appended, so a position handed out stays valid. A reference obtained from
    // Text may not, because the vector can move its items when it grows.
    m_items.push_back({text, object});
    const int index = int(m_items.size()) - 1;
    m_byText.insert(key, index);
    return index;
}

namespace {

// The text under which a cited source record is numbered: title (or
// abbreviation), author and publication, with the record's text and notes
// and this citation's details unless sources are shortened.
QString CitedRecordText(const TMyData* line, const TMyData* record)
{
    const TOptions& o = Options();
    QString text = record->GetValueByPath(u"TITL");
    if (text.isEmpty())
        text = record->GetValueByPath(u"ABBR");
    text = JoinNonEmpty(JoinNonEmpty(text, record->GetValueByPath(u"AUTH"), QStringLiteral(", ")),
                        record->GetValueByPath(u"PUBL"), QStringLiteral(", "));
    // The text decides the number. Shortened, citations of pages 3 and 5 of one record share a
    // number; otherwise the page is part of the text and each gets its own.
    if (o.ListShortenSources)
        return text;
    auto* r = const_cast<TMyData*>(record);
    text = AppendSubRecordText(text, r, QStringLiteral("TEXT"));
    if (o.ListNotes)
        text = AppendSubRecordText(text, r, QStringLiteral("NOTE"));
    QString cite;
    for (QStringView path : {u"PAGE", u"DATA.DATE", u"_LINK"})
        cite = JoinWithComma(cite, line->GetValueByPath(path));
    cite = JoinWithComma(cite, ReplaceNewlinesIfOption(line->GetValueByPath(u"DATA.TEXT")));
    if (o.ListNotes)
        cite = JoinWithComma(cite, ReplaceNewlinesIfOption(line->GetValueByPath(u"NOTE")));
    return JoinWithComma(text, cite);
}

}  // namespace

QString GetSourceCitationsText(const TMyData* node, TBookSourceList* sources)
{
    if (!node || !sources || !Options().BookSourceIndex)
        return QString();
    QString marks;
    for (int n = 0;; ++n) {
        const TMyData* line = GetNthChildWithTag(node, u"SOUR", n);
        if (!line)
            break;
        QString text;
        const TMyData* object = line;
        if (coretext::IsXref(line->GetValue())) {
            const TMyData* record = AllData ? AllData->GetRecord(line->GetTag(), line->GetValue()) : nullptr;
            // A pointer to a record that is not found gives no mark and uses up no number.
            if (!record)
                continue;
            text = CitedRecordText(line, record);
            object = record;
        } else {
            text = line->GetValue();
        }
        if (text.isEmpty())
            continue;
        // Line breaks are removed before the text is entered, so they neither reach the source
        // list nor make two equal sources differ.
        text = JoinLinesComma(text);
        // Positions count from 0 and marks from 1: a new source in a list of two gets position 2
        // and the mark "[3]". Two lines with the same source repeat its mark.
        marks += u'[' + QString::number(sources->Enter(text, object) + 1) + u']';
    }
    return marks.isEmpty() ? QString() : QStringLiteral("\\P") + marks + QStringLiteral("\\p");
}

QString GetChildSourceCitationsText(const TMyData* node, QStringView tag, TBookSourceList* sources)
{
    const TMyData* child = node ? node->FindChild(tag) : nullptr;
    return child ? GetSourceCitationsText(child, sources) : QString();
}

QString GetPersonSourceCitations(const TPerson* person, TBookSourceList* sources)
{
    return person ? GetSourceCitationsText(person->Data, sources) : QString();
}

QString GetPersonTagSourceCitationsText(const TPerson* person, QStringView tag, TBookSourceList* sources)
{
    const TMyData* line = person ? person->FindChildN(tag, 0) : nullptr;
    return line ? GetSourceCitationsText(line, sources) : QString();
}

}  // namespace wzk
