#include "core/SortData.h"

#include "dates/DateKeyMemo.h"
#include "dates/DateSortKey.h"
#include "core/CoreMessages.h"
#include "core/Family.h"
#include "core/FamilyTags.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonMaintenance.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QHash>

#include <vector>

namespace wzk {

namespace {

using namespace familytags;

// The sort key of a date text; empty for an empty text (undated).
QString DateKeyOf(const QString& date) { return date.isEmpty() ? QString() : GetDateSortKey(date); }

// A key later than another, by the locale comparison ignoring case.
bool IsLater(const QString& a, const QString& b) { return coretext::CompareTextLocale(a, b) > 0; }

// The lines with the tag among the node's children, in order.
std::vector<TMyData*> LinesWithTag(const TMyData* node, const QString& tag)
{
    std::vector<TMyData*> lines;
    for (const auto& e : node->Children())
        if (e.Node && e.Node->GetTag() == tag)
            lines.push_back(e.Node.get());
    return lines;
}

// Sorts one family's CHIL lines: a dated child moves before the nearest
// dated child above it whose date is later; undated ones stay.  True when
// the order changed.
bool SortFamilyChildren(TMyData* family, TDateKeyMemo& memo)
{
    std::vector<TMyData*> lines = LinesWithTag(family, kChil);
    const int count = int(lines.size());
    if (count < 2)
        return false;
    const std::vector<TMyData*> before = lines;
    // The keys travel with their lines.
    std::vector<QString> keys(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        if (TPerson* child = GetLinkedPerson(lines[size_t(i)]))
            keys[size_t(i)] = memo.KeyOf(child->GetBirthOrChristeningDate());
    for (int last = count - 1; last > 0; --last) {
        for (int j = 0; j < last; ++j) {
            const QString& dn = keys[size_t(j + 1)];
            if (dn.isEmpty())
                continue;
            int m = j;
            while (m > 0 && keys[size_t(m)].isEmpty())
                --m;
            const QString& dm = keys[size_t(m)];
            if (dm.isEmpty() || !IsLater(dm, dn))
                continue;
            lines[size_t(m)]->SwapPositionWith(lines[size_t(j + 1)]);
            std::swap(lines[size_t(m)], lines[size_t(j + 1)]);
            std::swap(keys[size_t(m)], keys[size_t(j + 1)]);
        }
    }
    return lines != before;
}

}  // namespace

bool SortChildren(TAllData* store, int pass, int passes)
{
    const TRecordList* list = store ? store->GetRecordList(kFam) : nullptr;
    if (!list)
        return false;
    const int total = list->Count();
    if (pass > 0) {
        Ui().ProgressSetTotal(total);
        Ui().ProgressSetPass(pass, passes);
    }
    bool changed = false;
    TDateKeyMemo memo(DateKeyOf);
    for (int k = 0; k < total; ++k) {
        if (TMyData* family = list->RecordAt(k))
            if (SortFamilyChildren(family, memo)) {
                SetDataModified(true);
                changed = true;
            }
        if (pass > 0)
            Ui().ProgressSetPosition(k + 1);
    }
    return changed;
}

bool SortPartnerships(TPerson* person)
{
    if (!person)
        return false;
    std::vector<TMyData*> lines = LinesWithTag(person->Data, kFams);
    const int count = int(lines.size());
    if (count < 2)
        return false;
    const std::vector<TMyData*> before = lines;
    std::vector<QString> keys(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        keys[size_t(i)] = DateKeyOf(FamilySortDate(person->FindFamily(i)));
    // Bubble sort over the dated families; undated ones keep their places.
    for (int last = count - 1; last > 0; --last) {
        for (int i = 0; i < last; ++i) {
            if (keys[size_t(i)].isEmpty())
                continue;
            int j = i + 1;
            while (j <= last && keys[size_t(j)].isEmpty())
                ++j;
            if (j > last || !IsLater(keys[size_t(i)], keys[size_t(j)]))
                continue;
            lines[size_t(i)]->SwapPositionWith(lines[size_t(j)]);
            std::swap(lines[size_t(i)], lines[size_t(j)]);
            std::swap(keys[size_t(i)], keys[size_t(j)]);
        }
    }
    return lines != before;
}

void SortData(bool personsOnly, bool showInfo)
{
    if (!PersonListAnchor) {
        if (showInfo)
            ShowNoFamilyAvailable();
        return;
    }
    {
        BusyScope busy;
        Ui().ProgressBegin(TranslateKey(QStringLiteral("SortData")));
        Ui().ProgressSetTotal(NumberPersons(PersonListAnchor));
        const TOptions& o = Options();
        int passes = 2;
        if (!personsOnly) {
            if (o.SortAllChildren)
                passes = 3;
            if (o.SortAllPartners || o.SortAllEvents)
                ++passes;
        }
        Ui().ProgressSetPass(1, passes);
        Ui().ProgressSetPosition(0);

        // The order of the list alone never counts as a change.
        SetDataModified(SortPersonListEx(true, passes));

        if (!personsOnly) {
            if (o.SortAllChildren)
                SetDataModified(SortChildren(AllData, 3, passes));
            if (o.SortAllPartners || o.SortAllEvents) {
                // The sort leaves the anchor on the last person: the way
                // back to the first is walked once.
                TPerson* const first = FirstPerson(PersonListAnchor);
                Ui().ProgressSetTotal(NumberPersons(first));
                Ui().ProgressSetPass(passes, passes);
                for (TPerson* p = first; p; p = p->GetNext()) {
                    Ui().ProgressSetPosition(p->WorkNumber);
                    if (o.SortAllPartners)
                        SetDataModified(SortPartnerships(p));
                    if (o.SortAllEvents)
                        SetDataModified(SortFactsByDate(p));
                }
            }
        }
        Ui().ProgressEnd();
    }
    if (showInfo) {
        UiMessage msg;
        msg.key = QStringLiteral("SortFinished");
        msg.text = TranslateKey(msg.key);
        msg.flags = MB_OK | MB_ICONINFORMATION;
        msg.dontShowAgainKey = QStringLiteral("EndOfSortInfo");
        bool dontShowAgain = !Options().EndOfSortInfo;
        Ui().ShowMessage(msg, &dontShowAgain);
        Options().EndOfSortInfo = !dontShowAgain;
        WriteOptionNow(&TOptions::EndOfSortInfo);
    }
}

}  // namespace wzk
