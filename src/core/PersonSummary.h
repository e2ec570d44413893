#pragma once
// The running text about one person in printed lists and web pages: the
// name with its variants, religion and occupation, the life events, the
// other facts, every partnership with its marriage sign, partner and family
// events (and on request the partner's own summary), notes and sources.
// The privacy mask of the person decides what is shown (bits 0-1: 0 name
// only, 1 also occupation and religion, 2 all but dates, 3 everything; notes
// only with +4, sources only with +8).  With privacyOn (the caller applies
// privacy) a partner's own summary and the family's lines (marriage, family
// events, notes, sources) follow the partner's mask as well; callers that
// show everything pass the open mask with privacyOn off.
//
// With forWeb the name becomes a heading between the characters 7 and 8 and
// partner names to be linked stand between 16 and 17; the name texts carry
// 1/2 and 5/6 only with forOutput.  Record values never bring these
// characters in (see RecordRenderer.h).
//
// Also the navigator's short text of a person.  Summaries change done marks
// (cleared at the start) and hold the render lock while they are built.

#include <QList>
#include <QString>

// A summary (GetPersonSummaryEx) clears the marks of the person's own record
// only (SetMarkWithinRecord); each family is cleared where its partnership is
// written, and TKnownMarriage hands the renderer the family's married state
// the summary has just read.

namespace wzk {

class TMyData;
class TPerson;

QString GetPersonSummary(TMyData* record, bool forOutput, bool withNotes, bool withSources, bool withPartners);
QString GetPersonSummaryList(TMyData* record, QList<TPerson*>* personList, bool forOutput, bool withNotes,
                             bool withSources, bool withPartners, bool forWeb);
// Empties the render path and clears the marks of the person and its
// families, then builds the summary.
QString GetPersonSummaryEx(TMyData* record, QList<TPerson*>* personList, bool forOutput, bool withNotes,
                           bool withSources, bool withPartners, bool forWeb, int privacyMask, bool privacyOn);
// The summary of an INDI tree whose marks the caller has prepared.
QString BuildPersonSummary(TMyData* record, QList<TPerson*>* personList, bool forOutput, bool withNotes,
                           bool withSources, bool withPartners, bool forWeb, int privacyMask, bool privacyOn);

// The record's NAME lines not marked done and not of TYPE "sort", after the
// text, with their type; only the first NAME line of the record carries the
// record number.
QString GetNamesTextEx(TMyData* record, const QString& text, bool forOutput, bool surnameFirst,
                       const QString& separator, bool withNotesSources);
QString GetNamesText(TMyData* record, const QString& text, bool forOutput, bool surnameFirst,
                     const QString& separator);
// The children with the tag, each rendered alone and joined (render off:
// only marked done).
QString JoinSubRecordTextsEx(TMyData* node, const QString& tag, const QString& separator, bool forOutput,
                             bool forWeb, bool render);
QString JoinSubRecordTexts(TMyData* node, const QString& tag, const QString& separator, bool forOutput,
                           bool forWeb);

// The navigator's few lines: name, religion and occupation, birth and
// christening, one line per partnership, death and burial.
QString BuildPersonShortText(TPerson* person);
// The partnership of the two as one line, as the short text writes it
// (marriage sign with the marriage's date and place, the partner, a
// divorce); empty when they share no partnership.
QString BuildPartnershipHintLine(TPerson* person, TPerson* partner);
// The married name of the first NAME line; empty without one.
QString GetPersonMarriedName(const TPerson* person, bool useTypedName);

}  // namespace wzk
