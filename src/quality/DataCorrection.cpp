/*
 * Runs the chosen corrections in a fixed order: first person by person along the linked list, then
 * the trimming of all values, then the HTML removal in notes, sources and families, and last the
 * sorting of the persons. Each step adds its lines to the shared protocol, and headings are
 * inserted afterwards at a remembered position, once it is known that something changed.
 */
#include "quality/DataCorrection.h"

#include "base/StringList.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Names.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonMaintenance.h"
#include "core/PersonNames.h"
#include "core/RecordHelpers.h"
#include "core/RecordRepairs.h"
#include "core/RecordTexts.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/TextLines.h"

namespace wzk {

namespace {

void DcAppend(QStringList& protocol, const TStringList& lines)
{
    for (int i = 0; i < lines.Count(); ++i)
        protocol.append(lines[i]);
}

}  // namespace

int RunDataCorrection(const TDataCorrectionChoices& choices, QStringList& protocol)
{
    BusyScope busy;
    protocol.clear();
    const int persons = PersonListAnchor ? NumberPersons(PersonListAnchor) : 0;
    Ui().ProgressBegin(TranslateKey(QStringLiteral("EqualizeData")));
    Ui().ProgressSetTotal(persons);
    int changed = 0;
    int position = 0;
    for (TPerson* p = PersonListAnchor ? FirstPerson(PersonListAnchor) : nullptr; p; p = p->GetNext()) {
        Ui().ProgressSetPosition(position++);
        // Cleared so that the flag, tested at the end of the pass, tells of this run's steps only
        // and not of earlier edits.
        p->ClearModified();
        const qsizetype start = protocol.size();
        if (choices.BirthNames == 2 || choices.BirthNames == 3) {
            const QString old = p->GetSurname();
            const QString now = choices.BirthNames == 2 ? CapitalizeWords(old) : QLocale().toUpper(old);
            // A name already in the wanted form sets no flag, so the person is neither counted nor
            // given a new change date. With choice 3 "Meier" is logged as "Meier => MEIER".
            if (old != now) {
                p->SetModified(true);
                p->SetSurname(now);
                protocol.append(QStringLiteral("- ") + TranslateKey(QStringLiteral("BirthnameAdjusted")) + QStringLiteral(": ") + old +
                                QStringLiteral(" => ") + now);
            }
        }
        if (choices.RepairDateFields) {
            TStringList lines;
            if (p->NormalizeDateValues(&lines))
                p->SetModified(true);
            DcAppend(protocol, lines);
        }
        if (choices.RemoveNameCommas && RemoveCommasFromNames(p, &protocol))
            p->SetModified(true);
        if (choices.RemoveHtmlTags) {
            TStringList lines;
            if (p->StripHtmlTags(&lines))
                p->SetModified(true);
            DcAppend(protocol, lines);
        }
        if (p->Modified) {
            // The heading goes above the lines this person added: if the protocol held 5 lines
            // before, they began at index 5 and now move down to 6.
            protocol.insert(start, TranslateKey(QStringLiteral("INDI")) + QStringLiteral(": '") + GetPersonListName(p) + u'\'');
            p->TouchChangeDate();
            ++changed;
        }
    }
    if (choices.TrimFields && AllData) {
        if (!protocol.isEmpty())
            protocol.append(QString());
        TStringList lines;
        AllData->TrimAllValues(&lines);
        DcAppend(protocol, lines);
    }
    if (choices.RemoveHtmlTags && AllData) {
        if (!protocol.isEmpty())
            protocol.append(QString());
        for (const QString& type : {QStringLiteral("NOTE"), QStringLiteral("SOUR"), QStringLiteral("FAM")}) {
            const TRecordList* list = AllData->GetRecordList(type);
            for (int i = 0; list && i < list->Count(); ++i) {
                TMyData* r = list->RecordAt(i);
                if (!r)
                    continue;
                const qsizetype pos = protocol.size();
                QStringList lines;
                if (!RemoveHtmlFromTexts(r, &lines))
                    continue;
                protocol.append(lines);
                // Both inserts use the same position, so the later one ends up on top: record
                // heading, then this line, then the details.
                protocol.insert(pos, QStringLiteral("- ") + TranslateKey(QStringLiteral("RemovedHTMLTags")));
                // Read after the removal, so the label shows the text without its tags.
                const QString label = type == u"NOTE"   ? AbbreviateMiddle(GetLinkedText(r), 40)
                                      : type == u"SOUR" ? AbbreviateMiddle(GetSourceShortTitle(r), 40)
                                                        : GetCoupleNamesText(r);
                protocol.insert(pos, TranslateKey(type) + QStringLiteral(": '") + label + u'\'');
                SetDataModified(true);
            }
        }
    }
    // Sorted only after the walk above, which follows GetNext and would skip or repeat persons if
    // the order changed under it; trimming may also have altered the names.
    if (choices.TrimFields && PersonListAnchor && SortPersonList(true))
        SetDataModified(true);
    Ui().ProgressEnd();
    return changed;
}

}  // namespace wzk
