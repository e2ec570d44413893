/*
 * Builds the texts under which a person is shown in lists, displays, outputs and navigators, and
 * decides from family lines whether a couple counts as married. ReadParts collects the fields of
 * the first NAME line, SurnameParts and RecordNumber apply the options, and ComposeList (surname
 * first) or ComposeDisplay (given names first) joins the result. With a control, FitToControl
 * shortens the parts and composes again until the text fits. Most public name functions only
 * choose arguments for the two Build functions, while the ByRecord and SurnameFirst ones hand the
 * first NAME line to the name text functions. The options are read on each call, so a changed
 * setting shows in the next name built.
 */
#include "core/PersonNames.h"

#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/LineCursors.h"
#include "core/Names.h"
#include "core/Person.h"
#include "settings/Optionen.h"

#include "base/TextCompare.h"
#include "base/TextUtils.h"
#include "settings/TextLines.h"
#include "core/CallNames.h"
#include "core/CoreMessages.h"
#include "services/TextFit.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace wzk {

namespace {

QString Upper(const QString& s) { return LocaleUpperCase(s); }

struct NameParts {
    QString given;
    QString surname;
    QString surnamePrefix;
    QString prefix;
    // Stays null until a TITL line has given a value, which is how ReadParts knows that it still
    // needs one.
    QString title;
    QString suffix;
    QString married;   // typed married name included
};

// A tag as the list lookup compares it: letter case ignored.
bool TagIsSameText(const TMyData* line, const TTagMatch& wanted)
{
    return line->GetTag().size() == wanted.Tag().size() && wanted.Matches(line->GetTagText());
}

// The parts of the first NAME line, read in one pass over its lines (the
// first line of each tag counts, as a path lookup would find it).  The list
// of all persons builds these names for every person it passes.
NameParts ReadParts(const TPerson* p, bool withTitleAndMarried)
{
    // Built once and kept until the program ends, so the lambdas below may hold references to
    // them.
    static const TTagMatch kName(u"NAME"), kTitle(u"TITL"), kGiven(u"GIVN"), kSurname(u"SURN"),
        kSurnamePrefix(u"SPFX"), kPrefix(u"NPFX"), kSuffix(u"NSFX");
    NameParts n;
    const TMyData* name = nullptr;
    const auto& lines = p->Data->Children();
    if (const auto index = linecursor::TagLinesOf(p->Data)) {
        // A long record asked again and again: the lines of the two tags only.
        const auto sameText = [](const TTagMatch& wanted) {
            return [&wanted](const TTagText& tag) { return tag.Text().size() == wanted.Tag().size() && wanted.Matches(tag); };
        };
        // The callback returns true to ask for the next line, so the search ends at the first NAME
        // entry that has a node.
        index->ForLines(sameText(kName), [&](std::size_t k) {
            name = lines[k].Node.get();
            return !name;
        });
        if (withTitleAndMarried)
            index->ForLines(sameText(kTitle), [&](std::size_t k) {
                if (const TMyData* line = lines[k].Node.get())
                    n.title = line->GetValue();
                return n.title.isNull();
            });
    } else {
        for (const auto& e : lines) {
            const TMyData* line = e.Node.get();
            if (!line)
                continue;
            // The loop does not stop at NAME, because a TITL line may come after it.
            if (!name && TagIsSameText(line, kName))
                name = line;
            else if (withTitleAndMarried && n.title.isNull() && TagIsSameText(line, kTitle))
                n.title = line->GetValue();
        }
    }
    // Without a NAME line only the title can be filled.
    if (!name)
        return n;
    // Flags rather than a test for empty text: with an empty GIVN followed by "GIVN Otto" the
    // first one counts and the given name stays empty.
    bool given = false, surname = false, spfx = false, npfx = false, nsfx = false;
    for (const auto& e : name->Children()) {
        const TMyData* line = e.Node.get();
        if (!line)
            continue;
        // All five tags wanted here have four letters, so other lengths drop out early. A field
        // with a longer or shorter tag would have to be read before this check.
        if (line->GetTag().size() != 4)
            continue;
        if (!given && TagIsSameText(line, kGiven)) {
            given = true;
            n.given = line->GetValue();
        } else if (!surname && TagIsSameText(line, kSurname)) {
            surname = true;
            n.surname = line->GetValue();
        } else if (!spfx && TagIsSameText(line, kSurnamePrefix)) {
            spfx = true;
            n.surnamePrefix = line->GetValue();
        } else if (!npfx && TagIsSameText(line, kPrefix)) {
            npfx = true;
            n.prefix = line->GetValue();
        } else if (!nsfx && TagIsSameText(line, kSuffix)) {
            nsfx = true;
            n.suffix = line->GetValue();
        }
    }
    // SurnameParts uses the married name only in modes 1 and 2, so the list form saves the lookup
    // in the others.
    if (withTitleAndMarried || Options().FamilyNameMode == 1 || Options().FamilyNameMode == 2)
        n.married = GetMarriedNameEx(name, true);
    return n;
}

// "[number]" by the identifier option; empty when the caller takes the
// identifier as 0 for this one call.
QString RecordNumber(const TPerson* p, bool withNumber = true)
{
    QString number;
    switch (withNumber ? Options().NoAfterName2 : 0) {
    case 1: {
        number = p->Data->GetValueByPath(u"RIN");
        if (Options().ShortenRINs) {
            // "AB:123" becomes "123"; a number without a colon stays whole.
            const qsizetype colon = number.indexOf(u':');
            number = (colon >= 0 ? number.mid(colon + 1) : number).trimmed();
        }
        break;
    }
    case 2:
        number = p->Data->GetValueByPath(u"REFN");
        break;
    case 3:
        number = p->XrefId;
        // "@I12@" is shown as "[I12]".
        if (Options().ShortenRINs)
            number.remove(u'@');
        break;
    default:
        break;
    }
    // Trimming comes before the test, so a number of blanks gives no empty brackets. FitToControl
    // relies on a non-empty result having exactly one bracket at each end.
    number = number.trimmed();
    return number.isEmpty() ? QString() : u'[' + number + u']';
}

// Surname, married-name flag and the birth-name part by FamilyNameMode.
void SurnameParts(const NameParts& n, const QString& surnameText, bool upperBirthName, QString& surname,
                  QString& surnamePrefix, QString& birthPart)
{
    const QString ownSurname = surnameText.isEmpty() ? n.surname : surnameText;
    surnamePrefix = n.surnamePrefix;
    birthPart.clear();
    bool hasMarried = false;
    // Modes 1 and 2 show the married name as the surname and fall back to the person's own surname
    // when there is none.
    if (Options().FamilyNameMode == 1 || Options().FamilyNameMode == 2) {
        surname = n.married.trimmed();
        hasMarried = !surname.isEmpty();
        if (!hasMarried)
            surname = ownSurname;
    } else {
        surname = ownSurname;
    }
    if (Options().FNUppercase)
        surname = Upper(surname);
    // Mode 2 adds the birth name. With surname Weber, prefix "von" and married name Klein, the
    // surname is "Klein" and the birth part is the Geburtsname text followed by "von Weber".
    if (Options().FamilyNameMode == 2 && hasMarried) {
        QString joined = JoinWithSpace(n.surnamePrefix, ownSurname);
        if (upperBirthName && Options().FNUppercase)
            joined = Upper(joined);
        // No birth part when it would only repeat the surname. Letter case is ignored because the
        // surname may have been raised to capitals and the joined text not.
        if (!ownSurname.isEmpty() && !SameLocaleNoCase(joined, surname)) {
            birthPart = JoinWithSpace(Options().Geburtsname, joined);
            // The prefix now stands inside the birth part and would otherwise appear twice.
            surnamePrefix.clear();
        }
    }
}

}  // namespace

QString GetCallName(const TPerson* person)
{
    if (!person)
        return QString();
    static const TTagMatch kName(u"NAME");
    return wzk::GetCallName(person->Data->FindChild(kName));
}

QString GetCallNameOrFirstGiven(const TPerson* person)
{
    const QString call = GetCallName(person);
    if (!call.isEmpty() || !person)
        return call;
    // Without a call name the text up to the first blank serves: "Karl Otto" gives "Karl".
    const QString given = person->GetGivenNames();
    const qsizetype blank = given.indexOf(u' ');
    return blank >= 0 ? given.left(blank) : given;
}

namespace {

// The three full stops stand for a person without a name, the single ellipsis character below for
// text cut to fit a control.
const QString kDots = QStringLiteral("...");
const QString kEllipsis = QString(QChar(0x2026));

// The parts a name is composed from; the fitting loop changes them one by
// one and composes again.
struct ComposedParts {
    // The number carries its brackets already, and the birth part its leading Geburtsname text.
    QString prefix, given, surnamePrefix, surname, birthPart, suffix, number;
};

// Name parts joined in one text as JoinWithSpace and JoinWithComma join them
// one after another, without a new text for every join: every list line
// composes a name.  The text is always trimmed of blanks, as each join's
// result is.
class TNameJoin {
public:
    explicit TNameJoin(const ComposedParts& c)
    {
        // Seven parts have at most six joins of two characters, comma and blank, so 12 more units
        // are enough and the text need not grow while joining.
        text_.reserve(c.prefix.size() + c.given.size() + c.surnamePrefix.size() + c.surname.size() +
                      c.birthPart.size() + c.suffix.size() + c.number.size() + 12);
    }
    TNameJoin& Space(const QString& part) { return join(part, u' '); }
    TNameJoin& Comma(const QString& part) { return join(part, u','); }
    QString Take() { return std::move(text_); }

private:
    TNameJoin& join(const QString& part, char16_t mark)
    {
        const QStringView piece = TrimBlanksView(part);
        // a part of nothing but control codes is no part ("\x02, Otto")
        if (std::all_of(piece.begin(), piece.end(), [](QChar c) { return c.unicode() <= 0x20; }))
            return *this;
        // The first part that has content goes in without a mark, so a missing surname leaves no
        // comma at the front.
        if (text_.isEmpty()) {
            text_.append(piece);
            return *this;
        }
        // A blank is added without looking at the end of the text. A comma is not doubled:
        // "Weber," and "Otto" give "Weber, Otto". After a line break the comma join adds neither
        // comma nor blank.
        if (mark == u' ') {
            text_.append(u' ');
        } else if (!text_.endsWith(u'\r') && !text_.endsWith(u'\n')) {
            if (!text_.endsWith(QChar(mark)))
                text_.append(QChar(mark));
            text_.append(u' ');
        }
        text_.append(piece);
        return *this;
    }
    QString text_;
};

QString ComposeDisplay(const ComposedParts& c)
{
    // Space joins of trimmed texts: the non-empty parts in order, one blank apart.
    return TNameJoin(c)
        .Space(c.prefix)
        .Space(c.given)
        .Space(c.surnamePrefix)
        .Space(c.surname)
        .Space(c.birthPart)
        .Space(c.suffix)
        .Space(c.number)
        .Take();
}

QString ComposeList(const ComposedParts& c, bool withControl)
{
    TNameJoin r(c);
    // For surname Weber, prefix "von", given name Otto and number [12], a control gets "von Weber,
    // Otto [12]" and the plain list "Weber, von, Otto [12]". Empty parts add no comma.
    if (withControl)
        r.Space(c.surnamePrefix).Space(c.surname).Space(c.birthPart);
    else
        r.Space(c.surname).Space(c.birthPart).Comma(c.surnamePrefix);
    return r.Comma(c.given).Comma(c.prefix).Comma(c.suffix).Space(c.number).Take();
}

// Shortens the parts step by step until the composed name fits the control.
template <typename Compose>
QString FitToControl(const TPerson* person, ComposedParts c, const TextFitControl& control, Compose compose)
{
    QString name = compose(c);
    // A name that fits is returned whole, before any part is touched.
    const int available = control.Width();
    if (control.TextWidth(name) <= available)
        return name;
    int words = CountNameWords(c.given);
    const QString call = GetCallNameOrFirstGiven(person);
    const QString savedGiven = c.given;
    const QString savedSurnamePrefix = c.surnamePrefix;
    // Each turn takes one step, composes again and stops as soon as the text fits, so the order of
    // the steps decides what is lost first. Changes add up from step to step unless a later one
    // restores a part.
    int step = 0;
    while (control.TextWidth(name) > available) {
        // The given-name steps repeat while words are left to abbreviate.
        if (!((step == 4 || step == 14) && words > 0))
            ++step;
        switch (step) {
        case 1:
            // A suffix of up to four characters is left as it is here and dropped whole in the
            // next step.
            if (c.suffix.size() > 4)
                c.suffix = FormatNameWords(c.suffix);
            break;
        case 2: c.suffix.clear(); break;
        case 3: c.surnamePrefix = FormatNameWords(c.surnamePrefix); break;
        // Both steps repeat until words is 0, so they depend on the call lowering that count;
        // otherwise the loop could not move on.
        case 4:
        case 14: c.given = FormatNameByWordCount(c.given, words, call); break;
        case 7: c.birthPart = FormatNameWords(c.birthPart); break;
        case 8: c.birthPart.clear(); break;
        case 9: c.given = call; break;
        case 11: c.given = AbbreviateNamePart(call); break;
        case 12:
            // A second round starts: given names and surname prefix come back in full and the
            // surname is abbreviated instead. Suffix and birth part stay removed.
            c.given = savedGiven;
            c.surnamePrefix = savedSurnamePrefix;
            c.surname = FormatNameWords(c.surname);
            break;
        case 13:
            c.surnamePrefix = FormatNameWords(c.surnamePrefix);
            // Counted anew from the restored given names, so that step 14 has words to work on
            // again.
            words = CountNameWords(c.given);
            break;
        case 15: c.given = call; break;
        case 16: c.given = FormatNameWords(call); break;
        case 17:
            // From here on the surname is given up; only the surname prefix, the call name and the
            // number remain.
            c.surname.clear();
            c.given = call;
            break;
        case 18: c.given = FormatNameWords(call); break;
        case 19: c.given = kEllipsis; break;
        case 20:
            if (!c.number.isEmpty()) {
                // The brackets are taken off before fitting and their width is subtracted, so that
                // they survive when the number itself is cut.
                const QString inner = c.number.mid(1, c.number.size() - 2);
                c.number = u'[' +
                           FitTextWithEllipsis(control, inner, available - control.TextWidth(QStringLiteral("[]"))) +
                           u']';
            }
            break;
        // Returned without measuring, which ends the loop even for a control narrower than the
        // ellipsis.
        case 21: return kEllipsis;
        default: break;  // steps without a change (no prefix with a control)
        }
        name = compose(c);
    }
    return name;
}

}  // namespace

QString BuildPersonListName(const TPerson* person, const TextFitControl* control, bool callNameOnly, bool sortForm,
                            bool withNumber)
{
    // The sort form gives an empty text where the others show dots, here and at the end.
    if (!person)
        return sortForm ? QString() : kDots;
    const NameParts n = ReadParts(person, false);
    ComposedParts c;
    c.given = callNameOnly ? GetCallNameOrFirstGiven(person) : n.given;
    if (!control && !sortForm)
        c.prefix = n.prefix;
    // The false keeps the birth name in its own letter case even when the surname is put in
    // capitals; the display name passes true.
    SurnameParts(n, QString(), false, c.surname, c.surnamePrefix, c.birthPart);
    if (!sortForm) {
        c.suffix = n.suffix;
        c.number = RecordNumber(person, withNumber);
    } else {
        // Must follow SurnameParts, which sets the prefix. The sort form is thus "Weber, Otto"
        // where the plain list has "Weber, von, Otto [12]".
        c.surnamePrefix.clear();
    }
    const QString result = control ? FitToControl(person, c, *control,
                                                  [](const ComposedParts& p) { return ComposeList(p, true); })
                                   : ComposeList(c, false);
    if (result.isEmpty() && !sortForm)
        return kDots;
    return result;
}

QString BuildPersonDisplayName(const TPerson* person, const QString& givenNames, const QString& surnameText,
                               const TextFitControl* control, bool callNameOnly, bool withTitle, bool forOutput,
                               bool withNumber)
{
    if (!person)
        return kDots;
    const NameParts n = ReadParts(person, true);
    ComposedParts c;
    if (callNameOnly) {
        c.given = GetCallNameOrFirstGiven(person);
    } else {
        c.given = givenNames.isEmpty() ? n.given : givenNames;
        if (forOutput) {
            // The order matters: the data's own codes are removed first, then the call name is
            // marked and the marks become control codes. Removing codes afterwards would delete
            // the marks as well.
            c.given = CallNameMarksToControls(MarkCallName(RemoveOutputCodes(c.given), GetCallName(person)));
        }
    }
    // The title serves only when the NAME line has no prefix of its own. With a control both are
    // left out to save width.
    if (!control && withTitle)
        c.prefix = n.prefix.isEmpty() ? n.title : n.prefix;
    SurnameParts(n, surnameText, true, c.surname, c.surnamePrefix, c.birthPart);
    // For output both NumInOutputs and withNumber must allow the number; otherwise withNumber
    // alone decides.
    if (!forOutput || Options().NumInOutputs)
        c.number = RecordNumber(person, withNumber);
    c.suffix = n.suffix;
    if (forOutput) {
        // The data's own characters of the output codes never reach a formatted text.
        for (QString* part : {&c.prefix, &c.surnamePrefix, &c.surname, &c.birthPart, &c.suffix})
            *part = RemoveOutputCodes(*part);
        // Only the call name alone is cleaned here; the other branch has cleaned the given names
        // already, and they now hold the call-name codes that must stay.
        if (callNameOnly)
            c.given = RemoveOutputCodes(c.given);
    }
    const QString result = control ? FitToControl(person, c, *control, ComposeDisplay) : ComposeDisplay(c);
    return result.isEmpty() ? kDots : result;
}

QString GetPersonListNameOpt(const TPerson* person, bool callNameOnly)
{
    return BuildPersonListName(person, nullptr, callNameOnly, false);
}

QString GetPersonListName(const TPerson* person) { return GetPersonListNameOpt(person, false); }

QString GetPersonDisplayNameEx(const TPerson* person, const TextFitControl* control, bool callNameOnly,
                               bool withTitle, bool forOutput)
{
    return BuildPersonDisplayName(person, QString(), QString(), control, callNameOnly, withTitle, forOutput);
}

QString GetPersonDisplayNameOpt(const TPerson* person, bool callNameOnly)
{
    return GetPersonDisplayNameEx(person, nullptr, callNameOnly, true, false);
}

QString GetPersonDisplayName(const TPerson* person)
{
    return GetPersonDisplayNameOpt(person, Options().RufnameOnly);
}

QString GetPersonShortNameOpt(const TPerson* person, bool givenNamesOnly)
{
    if (!givenNamesOnly)
        return GetPersonDisplayName(person);
    if (!person)
        return kDots;
    // Given names "Otto" with suffix "jr." give "Otto jr."; the call name is shown without a
    // suffix.
    const QString text = Options().RufnameOnly
                             ? GetCallNameOrFirstGiven(person)
                             : JoinWithSpace(person->GetGivenNames(), person->GetValueByPath(u"NAME.NSFX"));
    return text.isEmpty() ? kDots : text;
}

QString GetPersonShortName(const TPerson* person)
{
    return GetPersonShortNameOpt(person, Options().NoSurname3);
}

QString GetPersonDisplayNameNoNumberOpt(const TPerson* person, bool callNameOnly)
{
    return BuildPersonDisplayName(person, QString(), QString(), nullptr, callNameOnly, true, false, false);
}

QString GetPersonDisplayNameNoNumber(const TPerson* person)
{
    return GetPersonDisplayNameNoNumberOpt(person, Options().RufnameOnly);
}

QString GetPersonDisplayNameForBook(const TPerson* person, bool callNameOnly)
{
    // Passes forOutput as false, so no call-name codes enter the text, yet the number follows the
    // output option.
    return BuildPersonDisplayName(person, QString(), QString(), nullptr, callNameOnly, true, false,
                                  Options().NumInOutputs);
}

QString GetPersonDisplayNameForOutput(const TPerson* person, bool forOutput)
{
    return GetPersonDisplayNameEx(person, nullptr, Options().RufnameOnly, true, forOutput);
}

QString GetPersonDisplayNameVariant(const TPerson* person, bool forOutput, bool callNameOnly)
{
    return GetPersonDisplayNameEx(person, nullptr, callNameOnly, true, forOutput);
}

QString GetPersonDisplayNameForNavigator(const TPerson* person, const TextFitControl* control, bool callNameOnly)
{
    return BuildPersonDisplayName(person, QString(), QString(), control, callNameOnly, true, false,
                                  Options().NumInNavigator);
}

QString GetPersonDisplayNameFromParts(const TPerson* person, const QString& givenNames, const QString& surname)
{
    // An empty given name or surname falls back to the one in the record.
    return BuildPersonDisplayName(person, givenNames, surname, nullptr, false, true, false);
}

QString GetPersonListNameNoNumber(const TPerson* person)
{
    return BuildPersonListName(person, nullptr, false, false, false);
}

QString GetPersonListNameForPrint(const TPerson* person, bool callNameOnly)
{
    return BuildPersonListName(person, nullptr, callNameOnly, false, Options().NumInOutputs);
}

QString GetPersonListNameForNavigator(const TPerson* person, const TextFitControl* control, bool callNameOnly)
{
    return BuildPersonListName(person, control, callNameOnly, false, Options().NumInNavigator);
}

namespace {

const TMyData* FirstNameLine(const TPerson* person)
{
    return person ? person->GetFact(u"NAME", 0) : nullptr;
}

}  // namespace

QString GetPersonNameByRecordEx(const TPerson* person, bool markup)
{
    const TMyData* name = FirstNameLine(person);
    // Without a NAME line the result is empty, not the dots of the composed names.
    return name ? GetNameTextMarked(name, false, markup) : QString();
}

QString GetPersonNameByRecord(const TPerson* person) { return GetPersonNameByRecordEx(person, false); }

QString GetPersonNameByRecordNoNumber(const TPerson* person)
{
    const TMyData* name = FirstNameLine(person);
    return name ? BuildNameText(name, false, false, false, false) : QString();
}

QString GetPersonNameSurnameFirstEx(const TPerson* person, bool markup)
{
    const TMyData* name = FirstNameLine(person);
    return name ? GetNameTextSurnameFirst(name, markup) : QString();
}

QString GetPersonNameSurnameFirst(const TPerson* person) { return GetPersonNameSurnameFirstEx(person, false); }

QString GetPersonNameSurnameFirstNoNumber(const TPerson* person, bool markup)
{
    const TMyData* name = FirstNameLine(person);
    return name ? GetNameTextSurnameFirst(name, markup, false) : QString();
}

namespace {

// The wanted texts are ASCII: a text equal to one ignoring case has as many
// units, so most texts are told apart by their length alone.
bool EqualNoCase(const QString& a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

const TTagMatch kMarriageDetailTags[] = {TTagMatch(u"DATE"), TTagMatch(u"TYPE")};

bool IsNotMarriedText(const QString& v)
{
    return EqualNoCase(v, u"NOT MARRIED") || EqualNoCase(v, u"NOT_MARRIED");
}

bool MarrHasContent(const TMyData* marr)
{
    // A MARR line that lacks date and place still has content when it carries a value, such as
    // "Y".
    return marr && (!LacksDateAndPlace(marr) || !marr->GetValue().isEmpty());
}

}  // namespace

bool IsMarriedFamily(const TMyData* node)
{
    if (!node)
        return false;
    // The node may be the family record or the MARR line itself.
    const TMyData* marr = node->GetTag() == u"MARR" ? node : node->FindChild(u"MARR");
    // A MARR line with content decides alone, and _MARR and _STAT are not asked. Its value is
    // tested first, so "N" means not married even beside a date.
    if (MarrHasContent(marr)) {
        if (EqualNoCase(marr->GetValue(), u"N"))
            return false;
        if (EqualNoCase(marr->GetValue(), u"Y"))
            return true;
        TMyData* lines[std::size(kMarriageDetailTags)] = {};
        // Fills one slot per tag in the order of the table; a slot whose tag is absent stays null
        // and is skipped.
        FindFirstChildren(marr, kMarriageDetailTags, lines);
        for (const TMyData* line : lines)
            if (line && IsNotMarriedText(line->GetValue()))
                return false;
        return true;
    }
    // Reached when MARR is absent or bare. An "N" here is tested before _STAT and so outweighs a
    // "MARRIED" there.
    if (EqualNoCase(node->GetValueByPath(u"_MARR"), u"N"))
        return false;
    const QString stat = node->GetValueByPath(u"_STAT");
    if (IsNotMarriedText(stat) || EqualNoCase(stat, u"NOTMARRIED"))
        return false;
    if (EqualNoCase(stat, u"MARRIED"))
        return true;
    // Without any statement the couple does not count as married.
    return false;
}

bool IsMarriedFamilyEx(const TMyData* node, bool /*editorFlag*/) { return IsMarriedFamily(node); }

bool IsNotMarriedFamily(const TMyData* family)
{
    // Null gives false here as in IsMarriedFamily, so a false from one must not be read as a true
    // from the other.
    if (!family)
        return false;
    const TMyData* marr = family->FindChild(u"MARR");
    // The _STAT and _MARR texts count only while MARR has no content of its own.
    if (!MarrHasContent(marr)) {
        const QString stat = family->GetValueByPath(u"_STAT");
        if (IsNotMarriedText(stat) || EqualNoCase(stat, u"NOTMARRIED"))
            return true;
        if (EqualNoCase(family->GetValueByPath(u"_MARR"), u"N"))
            return true;
    }
    return !marr || IsEmpty(marr);
}

}  // namespace wzk
