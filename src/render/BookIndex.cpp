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
#include "settings/Optionen.h"
#include "settings/TextLines.h"

namespace wzk {

TBookIndexList* BookPlaceIndexList = nullptr;
TBookIndexList* BookOccupationIndexList = nullptr;

int CompareFamIds(const TFamId* a, const TFamId* b)
{
    if (!a || !b)
        return (!a && !b) ? 0 : (!a ? 1 : -1);
    for (const auto& [x, y] : {std::pair{a->Entry, b->Entry}, std::pair{a->Partnership, b->Partnership},
                               std::pair{a->Child, b->Child}})
        if (x != y)
            return x > y ? 1 : -1;
    return 0;
}

namespace {
void FreeReferences(void* object) { delete static_cast<QList<TFamId>*>(object); }
}  // namespace

TBookIndexList::TBookIndexList() : m_keys(true, dupIgnore, false) { m_keys.SetOwnsObjects(&FreeReferences); }

TBookIndexList::~TBookIndexList() = default;

void TBookIndexList::Add(const QString& key, const TFamId& reference)
{
    int i = 0;
    if (!m_keys.Find(key, i))
        i = m_keys.AddObject(key, new QList<TFamId>());
    m_keys.ObjectAs<QList<TFamId>>(i)->append(reference);
}

QList<TFamId> TBookIndexList::References(int i) const { return *m_keys.ObjectAs<QList<TFamId>>(i); }

QString GetIndexGroupLetter(const QString& text)
{
    if (text.isEmpty() || text.at(0).unicode() < u'A')
        return QStringLiteral("?");
    const QChar c = text.at(0);
    // A whole character: half a surrogate pair makes no letter (nor XML).
    return (c >= u'a' && c <= u'z') ? QString(QChar(c.unicode() - 32)) : FirstGrapheme(text);
}

QString BuildIndexEntryText(const QString& text, int form, TPerson* person, const QString& lifeDates)
{
    switch (form) {
    case 1:
        return GetIndexGroupLetter(text) + u':' + text;
    case 2: {
        const QString dates = lifeDates == u"?" ? Parenthesize(GetLifeDatesTextChecked(person, true)) : lifeDates;
        return text + u':' + JoinWithSpace(person ? GetPersonListNameNoNumber(person) : QString(), dates);
    }
    case 3: {
        QString surname;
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

void TParaIndexReferences::AddINDEXReference(const QString& index, const QString& text)
{
    if (!m_references)
        m_references = std::make_unique<QList<TIndexReference>>();
    m_references->append({index, text});
}

const QList<TIndexReference>& TParaIndexReferences::IndexReferences() const
{
    static const QList<TIndexReference> none;
    return m_references ? *m_references : none;
}

QString GetIndexEntryText(const QString& text, int form, TParaIndexReferences* paragraph, const QString& index,
                          TPerson* person, const QString& lifeDates)
{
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
            if (!record)
                continue;
            text = CitedRecordText(line, record);
            object = record;
        } else {
            text = line->GetValue();
        }
        if (text.isEmpty())
            continue;
        text = JoinLinesComma(text);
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
