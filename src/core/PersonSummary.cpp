/*
 * Builds text about one person from its record tree: a long summary, a few short lines for the
 * navigator, a single partnership line and the surname in its chosen form. The long summary goes
 * from the names over simple facts and life events to the remaining facts and the partnerships,
 * and each partnership may in turn build the partner's summary. Done marks on the record lines tie
 * these steps together, since a written line is marked and later steps skip it, so marks must be
 * cleared before a summary and the steps kept in order. The pending marriage sign is a second
 * shared state, set before a family is rendered and reset afterwards.
 */
#include "core/PersonSummary.h"
#include "base/TextUtils.h"

#include "base/FileNames.h"
#include "base/TextCompare.h"
#include "core/AllData.h"
#include "core/CallNames.h"
#include "core/CoreGlobals.h"
#include "core/DatePlaceTexts.h"
#include "core/Family.h"
#include "core/FactLabels.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NodeSearch.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/Privacy.h"
#include "core/RecordRenderer.h"
#include "core/ValueTexts.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <utility>

namespace wzk {

namespace {

// An empty line, set before the block of remaining facts and before each partnership or partner
// paragraph.
const QString kParagraph = QStringLiteral("\r\n\r\n");
// Room reserved for a person's text and for a family's: most fit, so they
// are not copied into a larger block piece by piece.
constexpr qsizetype kEntryTextRoom = 1024;
constexpr qsizetype kFamilyTextRoom = 512;

// The settings of one summary, handed unchanged through the helpers. withNotes and withSources
// already have the mask's bits 4 and 8 worked in when BuildPersonSummary fills this, so the
// helpers need not test those bits again for the person's own lines.
struct SummaryOptions {
    QList<TPerson*>* personList;
    bool forOutput, withNotes, withSources, withPartners, forWeb;
    int privacyMask;
    // The caller applies privacy: the partners' masks count too.  The mask
    // alone cannot say so (a person dead long enough has the open mask).
    bool privacyOn;

    // Callers move their text in, so it grows in place.
    QString Render(TMyData* node, QString prefix, const QString& onlyTag) const
    {
        return RenderSubtreeText(node, personList, std::move(prefix), onlyTag, forOutput, withNotes, withSources,
                                 withPartners, forWeb, privacyMask);
    }
    // Render for each tag in turn.
    QString RenderTags(TMyData* node, QString prefix, std::span<const QString> tags) const
    {
        return RenderSubtreeTextOfTags(node, personList, std::move(prefix), tags, forOutput, withNotes, withSources,
                                       withPartners, forWeb, privacyMask);
    }
};

// Applied to finished note and source texts only; with ReplaceNewlines on, their line breaks
// become commas so that a long note takes less room.
QString FlatIfOption(const QString& text) { return Options().ReplaceNewlines ? JoinLinesComma(text) : text; }

// The children with the tag rendered alone, one per line, each marked done.
QString SummaryChildren(TMyData* node, QStringView tag, const SummaryOptions& so)
{
    QString text;
    // Rendering a note or source never adds or removes lines of the node.
    for (const auto& entry : node->Children()) {
        TMyData* child = entry.Node.get();
        if (!child || child->GetTag() != tag)
            continue;
        // The mark comes after the rendering and does not depend on its result. Callers run this
        // even when notes or sources are not wanted, because the marks keep those lines out of the
        // remaining facts.
        AppendJoined(text, so.Render(child, QString(), QString()), kCrLf);
        child->SetMarked(true);
    }
    return text;
}

// A value line that holds nothing but its value (notes and sources counted
// as asked): joined to the name line and marked done.
QString AppendBareValue(const QString& text, TMyData* line, const SummaryOptions& so)
{
    // A line with more than a value, such as a date, is left unmarked here, so the loop over the
    // remaining facts can still write it in full at level 3.
    if (!line || !IsEmptyWith(line, false, so.withNotes, so.withSources, false))
        return text;
    line->SetMarked(true);
    return JoinWithComma(text, RemoveOutputCodes(line->GetValue()));
}

// The options for a family's own lines: with privacy on, the family is
// shown only as far as every partner's mask allows.
SummaryOptions FamilyOptions(TMyData* fam, TMyData* record, const SummaryOptions& so)
{
    // With privacy off, the mask stays as the caller gave it and no partner is asked.
    if (!so.privacyOn)
        return so;
    SummaryOptions fo = so;
    // If the family's mask comes out as 6, for example, the level is 6 & 3 = 2, notes stay
    // possible because 6 & 4 is set, and sources are dropped because 6 & 8 is 0. Notes or sources
    // already switched off for the person are not switched on again.
    fo.privacyMask = FamilyPrivacyMask(fam, record->GetOwnerPerson(), so.privacyMask);
    fo.withNotes = so.withNotes && (fo.privacyMask & 4) != 0;
    fo.withSources = so.withSources && (fo.privacyMask & 8) != 0;
    return fo;
}

// The partner's own summary: its tree with its partnerships marked done.
// The partner is shown as the partner's own privacy allows, not as the
// person's (a living partner of a dead person stays private).
QString PartnerSummary(TPerson* partner, const SummaryOptions& so)
{
    // The families are cleared where they are written.
    TMyData* root = partner->Data;
    SetMarkWithinRecord(root, 0);
    // Marked FAMS lines are skipped by BuildPersonSummary. Without this the partner's text would
    // write the same marriage again, seen from the other side. It must follow the clearing above,
    // which would undo it.
    for (int i = 0; i < root->ChildCount(); ++i)
        if (TMyData* child = root->GetChild(i); child && child->GetTag() == u"FAMS")
            child->SetMarked(true);
    // The stricter of the two masks is handed on, so a partner never shows more than the person's
    // own summary was allowed to.
    const int mask = so.privacyOn ? StricterPrivacyMask(so.privacyMask, GetPrivacyMask(partner)) : so.privacyMask;
    return BuildPersonSummary(root, so.personList, so.forOutput, so.withNotes, so.withSources, false, so.forWeb,
                              mask, so.privacyOn);
}

// Fills the first null slot, else appends: [A, null] with B becomes [A, B], and [A, B] with C
// becomes [A, B, C]. A null partner is accepted too and leaves a null slot, which the next call
// fills. The list belongs to the caller and may be missing.
void PutPartnerInList(QList<TPerson*>* list, TPerson* partner)
{
    if (!list)
        return;
    const qsizetype empty = list->indexOf(nullptr);
    if (empty >= 0)
        (*list)[empty] = partner;
    else
        list->append(partner);
}

// Returns the marriage with the family's events, notes and sources, and hands back in partnerText
// the partner's name or, if one was built, the partner's summary. Both are empty when the family
// record is not found. The ordinal is shared by the calls for one person and counts the numbered
// marriages.
QString FamilyText(TMyData* record, TMyData* famsLine, int count, int& ordinal, const SummaryOptions& so,
                   QString& partnerText)
{
    const TOptions& o = Options();
    famsLine->SetMarked(true);
    partnerText.clear();
    TMyData* fam = AllData ? AllData->GetRecord(QStringLiteral("FAM"), famsLine->GetValue()) : nullptr;
    if (!fam)
        return QString();
    // Both partners refer to the same family record, so marks left from writing it for the other
    // partner must go first.
    SetMark(fam, 0);
    TPerson *husband = nullptr, *wife = nullptr;
    GetPartners(fam, husband, wife);
    // The partner is whichever spouse is not this record, compared by xref id. If the record is
    // neither husband nor wife of the family, there is no partner.
    const QString& self = record->GetXrefId();
    TPerson* partner = nullptr;
    if (husband && husband->GetXrefId() == self)
        partner = wife;
    else if (wife && wife->GetXrefId() == self)
        partner = husband;
    // A private partner is handled from here on as if the family had none, so neither name nor
    // summary is written and the list gets no entry for the person.
    if (partner && o.NoPrintPrivacy && partner->IsPrivate())
        partner = nullptr;
    QString partnerSummary;
    if (partner) {
        // Web pages get the plain name, because the link characters are put around it below and it
        // must be found again in the summary text.
        const bool markup = so.forOutput && !so.forWeb;
        QString name = GetPersonNameSurnameFirstEx(partner, markup);
        partnerText = DotsIfEmpty(markup ? name : RemoveOutputCodes(name));
        if (so.withPartners) {
            partnerSummary = PartnerSummary(partner, so);
            // Cleared once more so that nothing the partner's rendering may have marked in the
            // family is lost from the marriage text.
            SetMark(fam, 0);
        }
        if (so.forWeb) {
            // This web option works apart from the privacy mask: it replaces the name by dots and
            // drops the whole summary, and no link characters are written.
            if (o.HTMLDatenschutz && !IsDeadLongEnoughPerson(partner)) {
                partnerText = QStringLiteral("...");
                partnerSummary.clear();
            } else {
                const QString linked = QChar(16) + partnerText + QChar(17) + u' ';
                // Only the first occurrence is linked, normally the one in the heading: 7 Doe,
                // Jane 8 becomes 7 16 Doe, Jane 17 space 8. If the name is not found in that form,
                // or no summary was asked for, the linked name goes in front.
                const qsizetype at = so.withPartners ? partnerSummary.indexOf(partnerText) : -1;
                if (at >= 0)
                    partnerSummary.replace(at, partnerText.size(), linked);
                else
                    partnerSummary = linked + partnerSummary;
            }
        }
        if (!partnerSummary.isEmpty())
            partnerText = partnerSummary;
    }
    const bool married = IsMarriedFamily(fam);
    // A named object, so that it lives until the function returns and covers the renderings below;
    // a temporary would be gone at the end of this statement.
    const TKnownMarriage knownMarriage(fam, married);
    if (married) {
        SetPendingMarriageSign(o.geheiratet);
        // The count takes in unmarried partnerships, but only marriages use up a numeral. With an
        // unmarried partnership followed by two marriages the count is 3 and the signs read none,
        // I. and II.; a sole partnership gets no numeral, and the ordinal stays 0.
        if (count > 1)
            SetPendingMarriageSign(JoinWithSpace(IntToRoman(++ordinal) + u'.', o.geheiratet));
    } else {
        SetPendingMarriageSign(o.unverheiratet);
    }
    // The marriage, family events, notes and sources are the partner's too.
    const SummaryOptions fo = FamilyOptions(fam, record, so);
    // The family's text grows in one block through all its renderings.
    QString start;
    start.reserve(kFamilyTextRoom);
    // With partners' summaries asked for, the partner is left out of this line, as the caller adds
    // the partner's text as a paragraph of its own.
    QString marriage = RenderSubtreeTextEx(fam, fo.personList, std::move(start), QStringLiteral("MARR"), fo.forOutput,
                                           fo.withNotes, fo.withSources, fo.withPartners,
                                           fo.withPartners ? QString() : partnerText, fo.forWeb, fo.privacyMask);
    // For an unmarried couple the rendered text is replaced by the sign for unmarried couples and
    // the partner, with dots where no partner is known or may be shown.
    if (!married)
        marriage = JoinWithSpace(PendingMarriageSign(), partnerText.isEmpty() ? QStringLiteral("...") : partnerText);
    PutPartnerInList(so.personList, partner);
    // Notes and sources are taken out before the family's other lines are rendered, so that they
    // are marked by then and can be placed at the end.
    const QString famNotes = SummaryChildren(fam, u"NOTE", fo);
    const QString famSources = SummaryChildren(fam, u"SOUR", fo);
    QString famText;
    // Below level 2 the family shows its marriage line only, without engagement, divorce or other
    // events.
    if ((fo.privacyMask & 3) < 2) {
        AppendJoinedWithSpace(famText, marriage);
    } else {
        // Each tag is rendered in turn, so the events appear in this order whatever their order in
        // the record.
        static const QString kFamilyEvents[] = {QStringLiteral("ENGA"), QStringLiteral("MARL"),
                                                QStringLiteral("MARB"), QStringLiteral("MARC"),
                                                QStringLiteral("MARS"), QStringLiteral("DIVF"),
                                                QStringLiteral("DIV"),  QStringLiteral("ANUL")};
        marriage = fo.RenderTags(fam, std::move(marriage), kFamilyEvents);
        AppendJoined(famText, fo.Render(fam, std::move(marriage), QString()), kCrLf);
    }
    if (fo.withNotes)
        AppendJoined(famText, FlatIfOption(famNotes), kCrLf);
    if (fo.withSources) {
        // The join below adds a line break of its own, so on web pages the sources stand after an
        // empty line.
        if (fo.forWeb && !famText.isEmpty() && !famSources.isEmpty())
            famText += kCrLf;
        AppendJoined(famText, FlatIfOption(famSources), kCrLf);
    }
    // Each path that sets a sign in this function ends here; a sign left over would otherwise show
    // up at the next family rendered.
    ResetPendingMarriageSign();
    return famText;
}

}  // namespace

QString JoinSubRecordTextsEx(TMyData* node, const QString& tag, const QString& separator, bool forOutput,
                             bool forWeb, bool render)
{
    QString text;
    if (!node)
        return text;
    for (int i = 0; i < node->ChildCount(); ++i) {
        TMyData* child = node->GetChild(i);
        if (!child || child->GetTag() != tag)
            continue;
        // With render off the lines are still marked, so notes that are not wanted do not turn up
        // in a later step. The open mask is used here, so the caller must have applied privacy
        // through render.
        if (render)
            text = JoinNonEmpty(text,
                                RenderSubtreeText(child, nullptr, QString(), QString(), forOutput, true, true, false,
                                                  forWeb, kPrivacyShowAll),
                                separator);
        child->SetMarked(true);
    }
    return text;
}

QString JoinSubRecordTexts(TMyData* node, const QString& tag, const QString& separator, bool forOutput, bool forWeb)
{
    return JoinSubRecordTextsEx(node, tag, separator, forOutput, forWeb, true);
}

QString GetNamesTextEx(TMyData* record, const QString& textIn, bool forOutput, bool surnameFirst,
                       const QString& separator, bool withNotesSources)
{
    QString text = textIn;
    if (!record)
        return text;
    bool first = true;
    for (int i = 0; i < record->ChildCount(); ++i) {
        TMyData* name = record->GetChild(i);
        if (!name || name->GetTag() != u"NAME")
            continue;
        // The first NAME line uses up the number even when it is skipped below. After a summary
        // has written and marked it, the further names therefore come without the number.
        const bool withNumber = first;
        first = false;
        if (name->IsMarked() || IsSortName(name))
            continue;
        const QString nameText = surnameFirst ? GetNameTextSurnameFirst(name, forOutput, withNumber)
                                              : CallNameMarksToControls(BuildNameText(name, false, true, forOutput,
                                                                                      withNumber));
        AppendJoined(text, forOutput ? nameText : RemoveOutputCodes(nameText), separator);
        name->SetMarked(true);
        const QString type = RemoveOutputCodes(GetTypeDisplayText(name));
        if (!type.isEmpty())
            AppendJoinedWithSpace(text, u'(' + type + u')');
        if (withNotesSources) {
            text = JoinWithComma(text, JoinSubRecordTexts(name, QStringLiteral("NOTE"), QStringLiteral(", "),
                                                          forOutput, false));
            text = JoinWithComma(text, JoinSubRecordTexts(name, QStringLiteral("SOUR"), QStringLiteral(", "),
                                                          forOutput, false));
        }
    }
    return text;
}

QString GetNamesText(TMyData* record, const QString& text, bool forOutput, bool surnameFirst,
                     const QString& separator)
{
    return GetNamesTextEx(record, text, forOutput, surnameFirst, separator, false);
}

QString BuildPersonSummary(TMyData* record, QList<TPerson*>* personList, bool forOutput, bool withNotes,
                           bool withSources, bool withPartners, bool forWeb, int privacyMask, bool privacyOn)
{
    if (!record)
        return QString();
    // Nested calls take this lock again, from GetPersonSummaryEx and for each partner's summary,
    // so it has to be one that the same thread can take repeatedly.
    TRenderLock lock;
    const TOptions& o = Options();
    // Notes and sources are permissions of their own: the level alone
    // would show a living person's notes and sources.
    withNotes = withNotes && (privacyMask & 4) != 0;
    withSources = withSources && (privacyMask & 8) != 0;
    const SummaryOptions so{personList, forOutput, withNotes, withSources,
                            withPartners, forWeb, privacyMask, privacyOn};
    // A mask of 13 (1 + 4 + 8) gives level 1: religion, occupation, notes and sources are written,
    // but no life events and no other facts.
    const int level = privacyMask & 3;
    // The whole record is marked done as well, so a later step cannot pick up single lines of it.
    if (o.NoPrintPrivacy && IsPrivate(record)) {
        SetMark(record, 1);
        return QString();
    }
    QString text, type, heading;
    TMyData* name = record->FindChild(u"NAME");
    if (name) {
        // Without formatted output no code stays: neither the name's mark-up
        // nor one the data holds.
        text = GetNameTextSurnameFirst(name, forOutput);
        if (!forOutput)
            text = RemoveOutputCodes(text);
        type = RemoveOutputCodes(GetTypeDisplayText(name));
        if (!type.isEmpty())
            AppendJoinedWithSpace(text, u'(' + type + u')');
        name->SetMarked(true);
    }
    // An entry has dots for a missing name, so it never begins with nothing.
    if (text.isEmpty())
        text = QStringLiteral("...");
    // The heading is kept apart until the return. The text starts empty again, so the separators
    // below are set as if no name stood before them.
    if (forWeb) {
        heading = QChar(7) + text + QChar(8);
        text.clear();
    }
    if (!type.isEmpty())
        AppendJoinedWithSpace(text, u'[' + type + u']');
    if (name) {
        // Called even when notes are off, since the name's notes must be marked done either way.
        const QString nameNotes =
            FlatIfOption(JoinSubRecordTextsEx(name, QStringLiteral("NOTE"), QStringLiteral(", "), forOutput, false,
                                              withNotes));
        const QString nameSources =
            FlatIfOption(JoinSubRecordTextsEx(name, QStringLiteral("SOUR"), QStringLiteral(", "), forOutput, false,
                                              withSources));
        AppendJoinedWithSpace(text, Parenthesize(JoinNonEmpty(nameNotes, nameSources, QStringLiteral("; "))));
    }
    // The first name is marked by now, so this adds only the other names.
    text = GetNamesText(record, text, forOutput, true, QStringLiteral(", "));
    if (level >= 1) {
        text = AppendBareValue(text, record->FindChild(u"RELI"), so);
        if (TPerson* person = record->GetOwnerPerson())
            text = AppendBareValue(text, person->GetFact(u"OCCU", person->PrimaryOccupationIndex()), so);
    }
    // The entry grows in one block through the renderings that follow.
    if (text.capacity() < kEntryTextRoom)
        text.reserve(kEntryTextRoom);
    if (level >= 2) {
        static const QString kLifeEvents[] = {QStringLiteral("BIRT"), QStringLiteral("CHR"), QStringLiteral("CONF"),
                                              QStringLiteral("DEAT"), QStringLiteral("BURI")};
        text = so.RenderTags(record, std::move(text), kLifeEvents);
    }
    // Must run before the loop over the remaining facts, which would otherwise write the notes and
    // sources in among them.
    const QString notes = SummaryChildren(record, u"NOTE", so);
    const QString sources = SummaryChildren(record, u"SOUR", so);
    if (level == 3) {
        QString others;
        others.reserve(kEntryTextRoom);
        for (int i = 0; i < record->ChildCount(); ++i) {
            TMyData* child = record->GetChild(i);
            // Names left unwritten by now are the sort names.
            if (child && !child->IsMarked() && child->GetTag() != u"FAMS" && child->GetTag() != u"NAME")
                others = so.Render(child, std::move(others), QString());
        }
        AppendJoined(text, others, kParagraph);
    }
    // Runs exactly once, either before the partnerships or after them. It works on the text as it
    // stands at the call.
    auto appendNotesAndSources = [&] {
        if (withNotes)
            AppendJoined(text, FlatIfOption(notes), kCrLf);
        if (withSources) {
            if (forWeb && !text.isEmpty() && !sources.isEmpty())
                text += kCrLf;
            AppendJoined(text, FlatIfOption(sources), kCrLf);
        }
    };
    if (!o.ListNoteSourceAtEnd)
        appendNotesAndSources();
    const int count = CountChildren(record, u"FAMS");
    int ordinal = 0;
    for (int i = 0; i < record->ChildCount(); ++i) {
        TMyData* fams = record->GetChild(i);
        // Callers leave partnerships out by marking their FAMS lines beforehand, as PartnerSummary
        // and GetSummaryTextWithoutFamilies do.
        if (!fams || fams->IsMarked() || fams->GetTag() != u"FAMS")
            continue;
        QString partnerText;
        const QString famText = FamilyText(record, fams, count, ordinal, so, partnerText);
        AppendJoined(text, famText, kParagraph);
        if (withPartners)
            AppendJoined(text, partnerText, kParagraph);
    }
    if (o.ListNoteSourceAtEnd) {
        // The ordinal is above 0 only if a marriage was numbered, so a person with a single
        // marriage gets no extra line break.
        if (ordinal > 0)
            text += kCrLf;
        appendNotesAndSources();
    }
    return forWeb ? heading + text : text;
}

QString GetPersonSummaryEx(TMyData* record, QList<TPerson*>* personList, bool forOutput, bool withNotes,
                           bool withSources, bool withPartners, bool forWeb, int privacyMask, bool privacyOn)
{
    if (!record)
        return QString();
    TRenderLock lock;
    // Path and marks are shared state, so both are reset only once the lock is held.
    ClearRenderPath();
    // Each family is cleared when its partnership is written.
    SetMarkWithinRecord(record, 0);
    return BuildPersonSummary(record, personList, forOutput, withNotes, withSources, withPartners, forWeb,
                              privacyMask, privacyOn);
}

QString GetPersonSummaryList(TMyData* record, QList<TPerson*>* personList, bool forOutput, bool withNotes,
                             bool withSources, bool withPartners, bool forWeb)
{
    return GetPersonSummaryEx(record, personList, forOutput, withNotes, withSources, withPartners, forWeb,
                              kPrivacyShowAll, false);
}

QString GetPersonSummary(TMyData* record, bool forOutput, bool withNotes, bool withSources, bool withPartners)
{
    return GetPersonSummaryList(record, nullptr, forOutput, withNotes, withSources, withPartners, false);
}

// ---- the person's own texts ----

QString BuildPersonShortText(TPerson* person)
{
    if (!person || !person->Data)
        return QString();
    TRenderLock lock;
    const TOptions& o = Options();
    TMyData* root = person->Data;
    SetMark(root, 0);
    QString s = o.VornamenZuerstImNavigator ? GetPersonNameByRecord(person) : GetPersonNameSurnameFirst(person);
    QString details;
    if (TMyData* reli = root->FindChild(u"RELI")) {
        details = reli->GetValue();
        SetMark(reli, 1);
    }
    if (TMyData* occu = person->GetFact(u"OCCU", person->PrimaryOccupationIndex())) {
        AppendJoinedWithComma(details, occu->GetValue());
        SetMark(occu, 1);
    }
    s = JoinNonEmpty(s, details, kCrLf);
    s = AppendEventLine(root, s, o.geboren, QStringLiteral("BIRT"));
    s = AppendEventLine(root, s, o.getauft, QStringLiteral("CHR"));
    // Death and burial are gathered in a text of their own, because they are appended only after
    // the partnerships.
    QString death = AppendEventLine(root, QString(), o.gestorben, QStringLiteral("DEAT"));
    death = AppendEventLine(root, death, o.begraben, QStringLiteral("BURI"));
    const int families = person->FamilyCount();
    int marriages = 0;
    // Unlike the long summary, this counts marriages only: one marriage beside an unmarried
    // partnership gets no numeral.
    for (int i = 0; i < families; ++i)
        if (person->IsFamilyMarriage(i))
            ++marriages;
    int k = 0;
    for (int i = 0; i < families; ++i) {
        QString partner = person->GetSpouseName(i);
        if (partner.isEmpty())
            partner = QStringLiteral("...");
        const TMyData* line = person->GetFamilyLine(i);
        TMyData* fam = line && AllData ? AllData->GetRecord(QStringLiteral("FAM"), line->GetValue()) : nullptr;
        if (!fam)
            continue;
        QString familyLine;
        bool withEvent = false;
        if (IsMarriedFamily(fam)) {
            QString sign = o.geheiratet;
            // Here the numeral follows the sign, while the long summary puts it in front. A family
            // whose record is not found has been skipped before this and uses up no numeral.
            if (marriages > 1)
                AppendJoinedWithSpace(sign, IntToRoman(++k) + u'.');
            SetPendingMarriageSign(sign);
            familyLine = AppendEventLine(fam, QString(), sign, QStringLiteral("MARR"));
            // True only if the line holds more than the sign itself, such as a date or place. A
            // bare sign is followed by the partner without a colon.
            withEvent = !familyLine.isEmpty() && familyLine.trimmed() != sign.trimmed();
            if (familyLine.isEmpty())
                familyLine = sign;
        } else {
            familyLine = o.unverheiratet;
        }
        AppendJoined(s, familyLine, kCrLf);
        // A colon ends date and place: the partner's name must not read as
        // part of the place ("London, England: Earl of Snowdon").
        if (withEvent)
            s += u':';
        AppendJoinedWithSpace(s, partner);
        if (person->IsFamilyDivorced(i))
            s = JoinWithSpace(s, u'(' + o.geschieden + u')');
    }
    // A sign no label took must not reach the next marriage line elsewhere.
    ResetPendingMarriageSign();
    AppendJoined(s, death, kCrLf);
    s.replace(QChar(0x00A0), u' ');
    return s;
}

QString BuildPartnershipHintLine(TPerson* person, TPerson* partner)
{
    if (!person || !partner || !AllData)
        return QString();
    // The index serves the family line, the partner's name and the divorce alike, so the three
    // belong to the same partnership.
    const int i = person->IndexOfSpouse(partner);
    const TMyData* line = i >= 0 ? person->GetFamilyLine(i) : nullptr;
    TMyData* fam = line ? AllData->GetRecord(QStringLiteral("FAM"), line->GetValue()) : nullptr;
    if (!fam)
        return QString();
    TRenderLock lock;
    const TOptions& o = Options();
    QString s;
    if (IsMarriedFamily(fam)) {
        // Set without a numeral, since the line stands alone, and reset at once after the event
        // line.
        SetPendingMarriageSign(o.geheiratet);
        s = AppendEventLine(fam, QString(), o.geheiratet, QStringLiteral("MARR"));
        ResetPendingMarriageSign();
        if (s.isEmpty())
            s = o.geheiratet;
    } else {
        s = o.unverheiratet;
    }
    const QString name = person->GetSpouseName(i);
    s = JoinWithSpace(s, name.isEmpty() ? QStringLiteral("...") : name);
    if (person->IsFamilyDivorced(i))
        s = JoinWithSpace(s, u'(' + o.geschieden + u')');
    return s.replace(QChar(0x00A0), u' ');
}

QString GetPersonMarriedName(const TPerson* person, bool useTypedName)
{
    const TMyData* name = person && person->Data ? person->Data->FindChild(u"NAME") : nullptr;
    return name ? GetMarriedNameEx(name, useTypedName) : QString();
}

QString TPerson::GetSummaryText(bool forOutput, bool withNotes, bool withSources)
{
    return GetSummaryTextEx(forOutput, withNotes, withSources, false);
}

QString TPerson::GetSummaryTextEx(bool forOutput, bool withNotes, bool withSources, bool withPartners)
{
    return GetPersonSummary(Data, forOutput, withNotes, withSources, withPartners);
}

QString TPerson::GetSummaryTextWithList(QList<TPerson*>* list, bool forOutput, bool withNotes, bool withSources,
                                        bool forWeb, int privacyMask, bool privacyOn)
{
    // Partners' own summaries are always off here; partnerships still name the partner and enter
    // them in the list.
    return GetPersonSummaryEx(Data, list, forOutput, withNotes, withSources, false, forWeb, privacyMask, privacyOn);
}

QString TPerson::GetSummaryTextWithoutFamilies(QList<TPerson*>* list, bool forOutput, bool withNotes,
                                               bool withSources, bool forWeb, int privacyMask)
{
    if (!Data)
        return QString();
    TRenderLock lock;
    ClearRenderPath();
    SetMark(Data, 0);
    // Has to come after the clearing, which would take these marks away again. The marked FAMS
    // lines then pass the partnership loop unwritten.
    SetMarkByTag(Data, u"FAMS", 1);
    // Without partnerships and partners no other person's mask counts.
    return BuildPersonSummary(Data, list, forOutput, withNotes, withSources, false, forWeb, privacyMask, false);
}

QString TPerson::GetOtherNamesText(const QString& text)
{
    // The parameter serves as the separator, and the result starts empty. Marks are not cleared
    // here: names an earlier text has written stay out, and those written now are marked in turn.
    return GetNamesText(Data, QString(), true, !Options().VornamenZuerstImNavigator, text);
}

QString TPerson::GetSurnameAsShown() const
{
    const TOptions& o = Options();
    QString surname = GetSurname();
    if (o.FNUppercase)
        surname = LocaleUpperCase(surname);
    // Mode 0 shows the surname alone and mode 2 the married name, the Geburtsname word and the
    // surname; other modes show the married name alone. With Smith, married name Jones, mode 2 and
    // FNUppercase the result is JONES, the word as set, then SMITH. Without a married name the
    // surname is used in each mode.
    if (o.FamilyNameMode == 0)
        return surname;
    QString married = GetMarriedName();
    if (o.FNUppercase)
        married = LocaleUpperCase(married);
    if (married.isEmpty())
        return surname;
    if (o.FamilyNameMode == 2 && !surname.isEmpty())
        return JoinWithSpace(JoinWithSpace(married, o.Geburtsname), surname);
    return married;
}

QString TPerson::GetCallName() const { return wzk::GetCallName(this); }
QString TPerson::GetCallNameOrFirstGiven() const { return wzk::GetCallNameOrFirstGiven(this); }

int TPerson::OnlineMatchCount() const
{
    // A missing value or one that is not a number counts as -1, to tell it from a stored 0.
    auto number = [this](QStringView path) {
        bool ok = false;
        const int n = GetValueByPath(path).toInt(&ok);
        return ok ? n : -1;
    };
    const int a = number(u"_INET._MHRM");
    const int b = number(u"_INET._MHSM");
    // Only when both numbers are missing is the count unknown. With 3 and a missing value the
    // result is 3 + 0 = 3, and with 0 and a missing value it is 0.
    if (a < 0 && b < 0)
        return -1;
    return qMax(a, 0) + qMax(b, 0);
}

QString TPerson::GetOnlineMatchHint() const
{
    const int count = OnlineMatchCount();
    // An unknown count shows as a question mark, so it cannot be taken for a search that found
    // nothing.
    return TranslateKey(QStringLiteral("InternetSearch")) + QStringLiteral("\nMyHeritage: ") +
           (count < 0 ? QStringLiteral("?") : QString::number(count));
}

}  // namespace wzk
