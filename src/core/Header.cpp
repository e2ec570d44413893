// The header record and the submitter record: who made the data, with
// name, address, telephone and e-mail, and the file's copyright and note.

#include "settings/TextLines.h"
#include "base/TextUtils.h"
#include "core/Person.h"

#include <vector>

namespace wzk {

namespace {

const QString kSubm = QStringLiteral("SUBM");
const QString kHead = QStringLiteral("HEAD");

// The NAME value, then a line feed and the ADDR value when there is one.
QString NameAndAddressText(const TMyData* record)
{
    if (!record)
        return QString();
    QString text = record->GetValueByPath(u"NAME");
    if (record->HasChild(u"ADDR"))
        text += u'\n' + record->GetValueByPath(u"ADDR");
    return text;
}

// An empty text deletes the last line with the tag; any other sets the first.
void SetOrDeletePath(TMyData* record, const QString& tag, const QString& text)
{
    if (text.isEmpty())
        record->DeleteByPath(tag);
    else
        record->SetValueByPath(tag, text);
}

}  // namespace

QString TAllData::GetSubmitterId() const
{
    // A header may name a submitter that is gone (a repair deletes an empty
    // one, a damaged or merged file): then another one is the submitter.
    const TMyData* header = GetRecord(kHead, kHead);
    const QString named = header ? header->GetValueByPath(u"SUBM") : QString();
    if (!named.isEmpty() && GetRecord(kSubm, named))
        return named;
    if (const TRecordList* list = GetRecordList(kSubm))
        for (int i = 0; i < list->Count(); ++i)
            if (const TMyData* record = list->RecordAt(i); record && !record->GetXrefId().isEmpty())
                return record->GetXrefId();
    return named.isEmpty() ? QStringLiteral("@SUBM@") : named;
}

TMyData* TAllData::GetSubmitterRecord(bool create)
{
    const QString id = GetSubmitterId();
    TMyData* record = GetRecord(kSubm, id);
    if (!record && create)
        record = NewRecord(kSubm, id);
    return record;
}

void TAllData::SetSubmitter(const QString& text)
{
    TMyData* record = GetSubmitterRecord(false);
    if (!record) {
        if (text.isEmpty())
            return;
        record = GetSubmitterRecord(true);
        if (!record)
            return;
    }
    const QString first = GetLine(text, 1);
    record->SetValueByPath(u"NAME", first);
    if (text != first)
        record->SetValueByPath(u"ADDR", DeleteFirstLine(text));
    else
        delete record->FindChild(u"ADDR");
}

QString TAllData::GetSubmitterText() const
{
    return NameAndAddressText(GetRecord(kSubm, GetSubmitterId()));
}

QString TAllData::GetSubmitterName() const
{
    const TMyData* record = GetRecord(kSubm, GetSubmitterId());
    return record ? record->GetValueByPath(u"NAME") : QString();
}

void TAllData::SetSubmitterPhone(const QString& text)
{
    if (TMyData* record = GetSubmitterRecord(false))
        SetOrDeletePath(record, QStringLiteral("PHON"), text);
}

QString TAllData::GetSubmitterPhone() const
{
    const TMyData* record = GetRecord(kSubm, GetSubmitterId());
    return record ? record->GetValueByPath(u"PHON") : QString();
}

void TAllData::SetSubmitterEmail(const QString& text)
{
    if (TMyData* record = GetSubmitterRecord(false))
        SetOrDeletePath(record, QStringLiteral("EMAIL"), text);
}

QString TAllData::GetSubmitterEmail() const
{
    const TMyData* record = GetRecord(kSubm, GetSubmitterId());
    return record ? record->GetValueByPath(u"EMAIL") : QString();
}

void TAllData::SetCopyright(const QString& text)
{
    TMyData* header = GetRecord(kHead, kHead);
    if (!header && !text.isEmpty())
        header = NewRecord(kHead, kHead);
    if (header)
        SetOrDeletePath(header, QStringLiteral("COPR"), text);
}

QString TAllData::GetCopyright() const
{
    const TMyData* header = GetRecord(kHead, kHead);
    return header ? header->GetValueByPath(u"COPR") : QString();
}

void TAllData::SetHeaderNote(const QString& text)
{
    TMyData* header = GetRecord(kHead, kHead);
    if (!header && !text.isEmpty())
        header = NewRecord(kHead, kHead);
    if (header)
        SetOrDeletePath(header, QStringLiteral("NOTE"), text);
}

QString TAllData::GetHeaderNote() const
{
    const TMyData* header = GetRecord(kHead, kHead);
    return header ? header->GetValueByPath(u"NOTE") : QString();
}

void TAllData::MergeSubmitterRecords(const QString& previousSubmitterId)
{
    // The merge always joins every submitter record; the id in effect before
    // the added file was read does not choose the one that stays.
    (void)previousSubmitterId;
    const TRecordList* list = GetRecordList(kSubm);
    if (!list)
        return;
    TMyData* kept = GetSubmitterRecord(false);
    if (!kept && list->Count() > 0)
        kept = list->RecordAt(0);
    QString merged = NameAndAddressText(kept);
    std::vector<TMyData*> others;
    for (int i = list->Count() - 1; i >= 0; --i)
        if (TMyData* r = list->RecordAt(i); r && r != kept)
            others.push_back(r);
    for (TMyData* other : others) {
        const QString t = NameAndAddressText(other);
        if (merged.isEmpty()) {
            merged = t;
        } else if (!t.isEmpty()) {
            if (t.contains(merged))
                merged = t;
            else if (!merged.contains(t))
                merged += (CountLines(merged) == 1 ? QStringLiteral("\n") : QStringLiteral("\n\n")) + t;
        }
        if (kept) {
            for (const QString& tag : {QStringLiteral("PHON"), QStringLiteral("EMAIL")}) {
                const QString p = kept->GetValueByPath(tag);
                const QString q = other->GetValueByPath(tag);
                if (q.isEmpty() || !p.contains(q))
                    kept->SetValueByPath(tag, JoinNonEmpty(p, q, QStringLiteral(" ; ")));
            }
        }
        delete other;
    }
    SetSubmitter(merged);
}

}  // namespace wzk
