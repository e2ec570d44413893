/*
 * Reads and writes the texts held in the lines beneath one data node, names above all. The name
 * builders collect the lines they need in one pass, choose the surname by the family name options
 * and join the parts in the order of the wanted form, with the GEDCOM form branching off on the
 * way. The setters write the current place of a value and remove the other places the getters
 * would read. Note, source and content texts follow links through the global AllData, and a null
 * there counts as a missing record.
 */
#include "core/Names.h"

#include "core/CallNames.h"
#include "platform/Paths.h"
#include "base/TextCompare.h"
#include "settings/TextLines.h"
#include "base/TextUtils.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/Person.h"
#include "core/RecordTexts.h"
#include "settings/Optionen.h"

#include <QVarLengthArray>

#include <bit>
#include <iterator>

namespace wzk {

namespace {

const QString kNote = QStringLiteral("NOTE");
const QString kSour = QStringLiteral("SOUR");

QString NamePartValue(const TMyData* node, QStringView tag)
{
    const TMyData* child = node->FindChild(tag);
    return child ? child->GetValue() : QString();
}

QString LineValue(const TMyData* line) { return line ? line->GetValue() : QString(); }

// The lines of a NAME line its texts read, each as FindChild finds it, found
// in one pass: every list entry writes a name or two.
const TTagMatch kNameLineTags[] = {TTagMatch(u"NPFX"), TTagMatch(u"GIVN"), TTagMatch(u"NICK"),
                                   TTagMatch(u"SPFX"), TTagMatch(u"SURN"), TTagMatch(u"NSFX"),
                                   TTagMatch(u"_RUFNAME"), TTagMatch(u"_GERN")};

// The indexes used by the accessors are the positions in kNameLineTags, so a tag moved or inserted
// there must be moved here too. The pointers belong to the NAME node and hold only while its lines
// stay in place. The node must not be null, as the search reads its children at once.
struct NameLines {
    TMyData* found[std::size(kNameLineTags)] = {};

    explicit NameLines(const TMyData* name) { FindFirstChildren(name, kNameLineTags, found); }
    const TMyData* Prefix() const { return found[0]; }
    const TMyData* Given() const { return found[1]; }
    const TMyData* Nick() const { return found[2]; }
    const TMyData* SurnamePrefix() const { return found[3]; }
    const TMyData* Surname() const { return found[4]; }
    const TMyData* Suffix() const { return found[5]; }
    // The call name line, else the older one.
    QString CallName() const { return found[6] ? found[6]->GetValue() : LineValue(found[7]); }
};

// Appends a part after one blank (none when the text is still empty).
void AppendWithSpace(QString& text, const QString& part)
{
    // An empty part would still add the blank, so testing for emptiness lies with the caller.
    if (!text.isEmpty())
        text += u' ';
    text += part;
}

QString Apostrophes(const QString& text) { return u'\'' + text + u'\''; }

// With mark-up, a part's own characters of the output codes go first.
QString NamePart(const TMyData* line, bool markup)
{
    const QString value = LineValue(line);
    return markup ? RemoveOutputCodes(value) : value;
}

// Built in one block: every entry of a list encloses a surname or two.
QString Enclosed(const QString& text)
{
    // The text's own codes go first, so that the two marks added here are the only ones a reader
    // of the output meets around this surname.
    const QString clean = RemoveOutputCodes(text);
    QString enclosed;
    enclosed.reserve(clean.size() + 2);
    enclosed.append(kSurnameStart).append(clean).append(kSurnameEnd);
    return enclosed;
}

QString BackslashedSlashes(QString text)
{
    // In the GEDCOM form slashes delimit the surname, so one inside a part would end it too early:
    // "Berg/Tal" becomes "Berg\Tal".
    text.replace(u'/', u'\\');
    return text;
}

bool IsNameLine(const TMyData* node) { return node && node->GetTag() == u"NAME"; }

// The given names for display: the call name marked (or added in
// apostrophes) when asked, the marks removed when not, and with mark-up the
// marks turned into the control characters.
QString DisplayGivenNames(const NameLines& lines, QString given, bool showCallName, bool markup)
{
    if (showCallName || markup) {
        const QString call = lines.CallName();
        // With given names "Riro Maria", the call name "Maria" gives "Riro _Maria_" and "Mia"
        // gives "Riro Maria 'Mia'". The marked form is looked for first because it contains the
        // plain one and would otherwise be marked a second time.
        if (!call.isEmpty()) {
            // Given names that already carry the marks keep them as they are.
            if (given.contains(u'_' + call + u'_'))
                ;
            else if (given.contains(call))
                given = MarkCallName(given, call);
            else
                given += u' ' + Apostrophes(call);
        }
    } else {
        given = RemoveCallNameMarks(given);
    }
    // The order matters: codes that came with the data are removed before the marks turn into
    // control characters, so the new ones cannot be taken for old ones and lost.
    if (markup)
        given = CallNameMarksToControls(RemoveOutputCodes(given));
    return given;
}

struct Surname {
    QString text;     // the surname shown (married or birth surname)
    QString married;  // the married name when one is shown, else empty
};

QString BirthSurname(const NameLines& lines, bool upper)
{
    QString surname = LineValue(lines.Surname());
    if (upper)
        surname = LocaleUpperCase(surname);
    return JoinWithSpace(LineValue(lines.SurnamePrefix()), surname);
}

// The surname by FamilyNameMode; the GEDCOM form always holds the birth
// surname as stored.
Surname SurnameOf(const TMyData* name, const NameLines& lines, bool gedcomForm)
{
    Surname s;
    // Returns before any option is read, which keeps the capitals and the family name mode out of
    // the GEDCOM value.
    if (gedcomForm) {
        s.text = BirthSurname(lines, false);
        return s;
    }
    const bool upper = Options().FNUppercase;
    if (Options().FamilyNameMode == 0) {
        s.text = BirthSurname(lines, upper);
        return s;
    }
    // Trimming makes a married name of nothing but blanks count as none, so the birth surname is
    // shown instead.
    const QString married = GetMarriedNameEx(name, true).trimmed();
    if (married.isEmpty()) {
        s.text = BirthSurname(lines, upper);
        return s;
    }
    s.text = upper ? LocaleUpperCase(married) : married;
    // Filled only on this path. BirthNamePart takes an empty value as the sign that the birth
    // surname is already the one shown and adds nothing.
    s.married = s.text;
    return s;
}

// In mode 2 with a married name: the birth-name prefix and the birth
// surname, unless that is the married name again.
QString BirthNamePart(const NameLines& lines, const Surname& s)
{
    if (Options().FamilyNameMode != 2 || s.married.isEmpty())
        return QString();
    // The comparison takes in the surname prefix and ignores letter case. With the married name
    // "Berg", a birth surname "BERG" adds nothing, while "von Berg" counts as another name and
    // follows the text of the option Geburtsname.
    const QString birth = BirthSurname(lines, Options().FNUppercase);
    if (birth.isEmpty() || SameLocaleNoCase(birth, s.married))
        return QString();
    return JoinWithSpace(Options().Geburtsname, birth);
}

QString RecordNumberOf(const TMyData* name, bool markup, bool withNumber)
{
    const TMyData* record = name->GetParent();
    // The number belongs to the record above the NAME line, so a line without a parent has none.
    // NumInOutputs is asked only for mark-up; plain texts depend on NoAfterName2 alone.
    if (!withNumber || !record || (markup && !Options().NumInOutputs))
        return QString();
    QString number;
    // An XrefId "@I7@" is shown as "[I7]" when shortened and as "[@I7@]" when not. A setting other
    // than 1 to 3 leaves the number empty, and then the brackets are left out as well.
    switch (Options().NoAfterName2) {
    case 1:
        number = record->GetValueByPath(u"RIN");
        if (Options().ShortenRINs)
            number = GetTextAfter(number, QStringLiteral(":"));
        break;
    case 2:
        number = record->GetValueByPath(u"REFN");
        break;
    case 3:
        if (const TPerson* owner = const_cast<TMyData*>(name)->GetOwnerPerson()) {
            number = owner->XrefId;
            if (Options().ShortenRINs)
                number.remove(u'@');
        }
        break;
    default:
        break;
    }
    return number.isEmpty() ? QString() : u'[' + number + u']';
}

}  // namespace

void FindFirstChildren(const TMyData* node, std::span<const TTagMatch> tags, std::span<TMyData*> found)
{
    // One bit stands for each tag still wanted. The limit keeps the shift below the 64 bits of the
    // mask, since shifting by the full width is undefined.
    Q_ASSERT(tags.size() < 64 && found.size() == tags.size());
    for (TMyData*& line : found)
        line = nullptr;
    // A line without a node counts as found too, as FindChild finds it.
    quint64 left = (quint64(1) << tags.size()) - 1;
    for (const auto& e : node->Children()) {
        // The step rest &= rest - 1 clears the lowest set bit, so only open tags are compared.
        // With three tags the mask starts as 111, and a match for the second leaves 101. The loop
        // works on a copy and goes on after a match, so a tag listed twice fills both places.
        for (quint64 rest = left; rest != 0; rest &= rest - 1) {
            const int i = std::countr_zero(rest);
            if (tags[size_t(i)].Matches(e.Tag)) {
                found[size_t(i)] = e.Node.get();
                // Closing the bit is what keeps the first line of a tag: a later line with the
                // same tag is no longer compared with it.
                left &= ~(quint64(1) << i);
            }
        }
        if (left == 0)
            break;
    }
}

// ---- call name, married name, address ------------------------------------------

QString GetCallName(const TMyData* name)
{
    if (!name)
        return QString();
    // The existence of the line decides, not its content: an empty "_RUFNAME" hides a filled
    // "_GERN".
    return NameLines(name).CallName();
}

bool SetCallName(TMyData* name, const QString& text)
{
    // The comparison is with the name as read from either line, so a text equal to the one in
    // "_GERN" leaves that older line where it is.
    if (!name || text == GetCallName(name))
        return false;
    bool changed = name->SetValueByPath(u"_RUFNAME", text);
    if (TMyData* old = name->FindChild(u"_GERN")) {
        delete old;
        changed = true;
    }
    return changed;
}

QString GetAddress(const TMyData* node)
{
    if (!node)
        return QString();
    // One existing ADR line is enough to switch to the split form, and the value of ADDR itself is
    // then not read. With ADR1 "Weg 1", no ADR2 and ADR3 "Ort" the text is two lines, without a
    // gap for the missing one.
    if (node->HasPath(u"ADDR.ADR1") || node->HasPath(u"ADDR.ADR2") || node->HasPath(u"ADDR.ADR3")) {
        const QString crlf = QStringLiteral("\r\n");
        QString text = JoinNonEmpty(node->GetValueByPath(u"ADDR.ADR1"), node->GetValueByPath(u"ADDR.ADR2"), crlf);
        return JoinNonEmpty(text, node->GetValueByPath(u"ADDR.ADR3"), crlf);
    }
    return node->GetValueByPath(u"ADDR");
}

bool SetAddress(TMyData* node, const QString& text)
{
    if (!node || text == GetAddress(node))
        return false;
    node->SetValueByPath(u"ADDR", text);
    if (TMyData* addr = node->FindChild(u"ADDR")) {
        // These lines have to go because GetAddress prefers them: one left behind would hide the
        // text just written to ADDR.
        for (QStringView tag : {u"ADR1", u"ADR2", u"ADR3"})
            if (TMyData* line = addr->FindChild(tag))
                delete line;
        // Tested only after the ADR lines are gone, as until then they would count as content of
        // the line.
        if (IsEmpty(addr))
            delete addr;
    }
    return true;
}

QString GetMarriedName(const TMyData* name) { return GetMarriedNameEx(name, false); }

bool IsSortName(const TMyData* name)
{
    return name && name->GetValueByPath(u"TYPE").compare(u"sort", Qt::CaseInsensitive) == 0;
}

bool SetMarriedName(TMyData* name, const QString& text)
{
    if (!name || text == GetMarriedName(name))
        return false;
    name->SetValueByPath(u"_MARNM", text);
    // Both older places are cleared as well. Otherwise, after writing an empty text, the old
    // married name could be read from them again.
    if (TMyData* old = name->FindChild(u"_MARN"))
        delete old;
    if (TMyData* parent = name->GetParent())
        if (TMyData* old = parent->FindChild(u"_HEIRATNAME"))
            delete old;
    return true;
}

// ---- lines of one tag -----------------------------------------------------------------

QString JoinChildValues(const TMyData* node, QStringView tag)
{
    QString text;
    if (!node)
        return text;
    const QString lf = QStringLiteral("\n");
    for (const auto& e : node->Children())
        if (e.Node && e.Node->GetTag() == tag)
            text = JoinNonEmpty(text, e.Node->GetValue(), lf);
    return text;
}

bool SetSingleChild(TMyData* node, const QString& tag, const QString& value)
{
    if (!node)
        return false;
    TMyData* first = node->FindChild(tag);
    if (!first) {
        // An empty value makes no new line, but it does not remove an existing one: below, that
        // line stays and its value is emptied.
        if (value.isEmpty())
            return false;
        node->AddChildByPath(tag, value);
        return true;
    }
    bool changed = false;
    if (first->GetValue() != value) {
        first->SetValue(value);
        changed = true;
    }
    const int firstIndex = node->IndexOfChild(first);
    // Runs from the end because deleting a child moves the later ones down; going backwards, the
    // indexes still to be visited stay valid. Stopping above firstIndex spares the line just set.
    for (int i = node->ChildCount() - 1; i > firstIndex; --i) {
        const TMyData* child = node->GetChild(i);
        if (child && child->GetTag() == tag) {
            node->DeleteChildAt(i);
            changed = true;
        }
    }
    return changed;
}

QString GetLinkedText(const TMyData* node)
{
    if (!node)
        return QString();
    const QString& value = node->GetValue();
    if (!coretext::IsXref(value))
        return value;
    // The record is looked up by the tag of the linking line together with the xref. A link under
    // a tag other than NOTE or SOUR gives an empty text even when its record exists.
    const TMyData* record = AllData ? AllData->GetRecord(node->GetTag(), value) : nullptr;
    if (!record)
        return QString();
    if (node->GetTag() == kNote)
        return record->GetValue();
    if (node->GetTag() == kSour)
        return GetSourceShortTitle(record);
    return QString();
}

bool SetLinkedText(TMyData* node, const QString& text)
{
    if (!node)
        return false;
    bool changed = false;
    const QString value = node->GetValue();
    if (coretext::IsXref(value)) {
        TMyData* record = AllData ? AllData->GetRecord(node->GetTag(), value) : nullptr;
        if (record && node->GetTag() == kNote) {
            // Clearing takes this line off the shared note; the note's text
            // stays for every other line that links it.
            if (text.isEmpty()) {
                node->SetValue(QString());
                changed = true;
            } else {
                // Compared before the write, since afterwards the two texts would be equal. The
                // text goes into the shared record, so every line linking that note shows the new
                // wording.
                changed = record->GetValue() != text;
                record->SetValue(text);
            }
        } else if (record && node->GetTag() == kSour) {
            // For a source the title of the record is written, not the linking line, so the change
            // reaches the other citations of that source too. A link whose record is missing falls
            // through both branches and nothing is written.
            changed = record->SetValueByPath(u"TITL", text);
        }
    } else {
        changed = value != text;
        node->SetValueRaw(text);
    }
    // Dropped on every path, even when nothing changed, because the line may no longer hold the
    // link the cache was filled for.
    node->SetLinkedCache(nullptr);
    return changed;
}

QString GetTypedTag(const TMyData* node)
{
    if (!node)
        return QString();
    const TMyData* type = node->FindChild(u"TYPE");
    // An EVEN line with TYPE "Umzug" gives "EVEN.TYPE.Umzug"; with no TYPE, an empty one or TYPE
    // "EVEN" it gives just "EVEN".
    if (type && !type->GetValue().isEmpty() && type->GetValue() != node->GetTag())
        return node->GetTag() + QStringLiteral(".TYPE.") + type->GetValue();
    return node->GetTag();
}

// ---- name texts ---------------------------------------------------------------------------

QString BuildNameText(const TMyData* name, bool gedcomForm, bool showCallName, bool markup, bool withNumber)
{
    if (!IsNameLine(name))
        return QString();
    const NameLines lines(name);
    QString r = NamePart(lines.Prefix(), markup);

    const QString given = LineValue(lines.Given());
    if (!given.isEmpty())
        AppendWithSpace(r, gedcomForm ? given : DisplayGivenNames(lines, given, showCallName, markup));

    if (!gedcomForm) {
        const QString nick = NamePart(lines.Nick(), markup);
        if (!nick.isEmpty())
            AppendWithSpace(r, Apostrophes(nick));
    } else {
        // The prefix and given names are converted before the opening slash is added, otherwise
        // the delimiter itself would become a backslash. Given names "Riro Maria" stand here as
        // "Riro Maria /"; the surname, the closing slash and the suffix follow, each part
        // converted on its own.
        r = BackslashedSlashes(r) + QStringLiteral(" /");
    }

    const Surname s = SurnameOf(name, lines, gedcomForm);
    const QString surname = markup ? Enclosed(s.text) : s.text;
    if (!surname.isEmpty()) {
        if (gedcomForm)
            r += BackslashedSlashes(surname);
        else
            AppendWithSpace(r, surname);
    }
    if (gedcomForm)
        r += u'/';

    if (!gedcomForm) {
        // Empty unless SurnameOf has put a married name into s, so the birth surname is not
        // written twice.
        const QString birth = BirthNamePart(lines, s);
        if (!birth.isEmpty())
            AppendWithSpace(r, markup ? Enclosed(birth) : birth);
    }

    const QString suffix = NamePart(lines.Suffix(), markup);
    r = JoinWithSpace(r, gedcomForm ? BackslashedSlashes(suffix) : suffix);

    if (!gedcomForm)
        r = JoinWithSpace(r, RecordNumberOf(name, markup, withNumber));

    if (gedcomForm) {
        // No surname and no suffix: the empty slashes go.
        const qsizetype slashes = r.indexOf(QStringLiteral("//"));
        // Slashes inside the parts are backslashes by now, so the first "//" is the empty surname.
        // At the very end it is cut, and "Riro //" becomes "Riro"; in "Riro // jr." it stays,
        // because it separates the suffix from the given names.
        if (slashes >= 0 && slashes == r.size() - 2) {
            r.chop(2);
            r = TrimBlanks(r);
        }
    }
    return r;
}

QString GetNameTextGedcom(const TMyData* name) { return BuildNameText(name, true, false, false); }

QString GetNameText(const TMyData* name, bool showCallName) { return BuildNameText(name, false, showCallName, false); }

QString GetNameTextMarked(const TMyData* name, bool showCallName, bool markup)
{
    return BuildNameText(name, false, showCallName, markup);
}

QString GetNameTextEx(const TMyData* name, bool gedcomForm, bool showCallName)
{
    return BuildNameText(name, gedcomForm, showCallName, false);
}

QString GetNameTextSurnameFirst(const TMyData* name, bool markup, bool withNumber)
{
    if (!IsNameLine(name))
        return QString();
    // Room for the usual name, so that its parts do not move it piece by piece.
    QString r;
    r.reserve(64);
    const NameLines lines(name);
    r += NamePart(lines.Prefix(), markup);

    const Surname s = SurnameOf(name, lines, false);
    // a surname of nothing but control codes is none ("\x02, Otto")
    if (!TrimBlanksAndControls(s.text).isEmpty())
        AppendWithSpace(r, markup ? Enclosed(s.text) : s.text);
    const QString birth = BirthNamePart(lines, s);
    if (!birth.isEmpty())
        AppendWithSpace(r, markup ? Enclosed(birth) : birth);

    // The comma is owed only when a prefix or surname stands before it, and the first part that is
    // not empty pays it. "Dr.", "Ridav", "Riro", "Rio" and "jr." give "Dr. Ridav, Riro 'Rio' jr.";
    // without prefix and surname the text begins with "Riro" and has no comma.
    bool commaPending = !r.isEmpty();
    auto append = [&](const QString& part) {
        if (part.isEmpty())
            return;
        if (!r.isEmpty()) {
            if (commaPending) {
                r += u',';
                commaPending = false;
            }
            r += u' ';
        }
        r += part;
    };
    QString given = LineValue(lines.Given());
    // Without mark-up the given names go out as stored: no call name is added and marks already in
    // them are kept.
    if (markup && !given.isEmpty())
        given = DisplayGivenNames(lines, given, true, true);
    append(given);
    const QString nick = NamePart(lines.Nick(), markup);
    append(nick.isEmpty() ? QString() : Apostrophes(nick));
    append(NamePart(lines.Suffix(), markup));

    // Joined outside the append helper, so a number directly after the surname gets a blank but no
    // comma.
    return JoinWithSpace(r, RecordNumberOf(name, markup, withNumber));
}

QString GetGivenNamesField(const TMyData* name)
{
    if (!IsNameLine(name))
        return QString();
    QString given = NamePartValue(name, u"GIVN");
    QString nick = NamePartValue(name, u"NICK");
    // Without a "_RUFNAME" line the nickname stands in as the call name. An existing but empty
    // line prevents that, and the nickname is then only added at the end.
    const TMyData* callLine = name->FindChild(u"_RUFNAME");
    QString call = callLine ? callLine->GetValue() : nick;
    if (!call.isEmpty()) {
        // A nickname equal to the call name is dropped here so that it is not written twice.
        if (call == nick)
            nick.clear();
        const qsizetype at = given.indexOf(call);
        if (at >= 0) {
            // The rear mark goes in first, as the front one would shift the text behind it. In
            // "Riro Maria" with "Maria" found at 5, the marks are inserted at 10 and then at 5,
            // giving "Riro _Maria_". Clearing the call name keeps it out of the additions below.
            given.insert(at + call.size(), u'_');
            given.insert(at, u'_');
            call.clear();
        }
    }
    const QString prefix = NamePartValue(name, u"NPFX");
    if (!prefix.isEmpty())
        given = given.isEmpty() ? u'(' + prefix + u')' : u'(' + prefix + QStringLiteral(") ") + given;
    // What is left was not found in the given names or is a separate nickname. The call name comes
    // first, so "Riro" with call name "Max" and nickname "Rio" ends as "Riro 'Max' 'Rio'".
    for (const QString& extra : {call, nick})
        if (!extra.isEmpty())
            given += (given.isEmpty() ? QString() : QStringLiteral(" ")) + Apostrophes(extra);
    return given;
}

QString GetSurnameField(const TMyData* name)
{
    if (!IsNameLine(name))
        return QString();
    QString s;
    const QString prefix = NamePartValue(name, u"SPFX");
    // Parentheses set the prefix and suffix apart from the surname within the one field: "von",
    // "Berg" and "jr." give "(von) Berg (jr.)".
    if (!prefix.isEmpty())
        s = u'(' + prefix + u')';
    if (const TMyData* surname = name->FindChild(u"SURN")) {
        if (!s.isEmpty())
            s += u' ';
        s += surname->GetValue();
    }
    const QString suffix = NamePartValue(name, u"NSFX");
    if (!suffix.isEmpty()) {
        if (!s.isEmpty())
            s += u' ';
        s += u'(' + suffix + u')';
    }
    return s;
}

// ---- places, titles, content -----------------------------------------------------------

const QString& PlaceTextRef(const TMyData* node)
{
    // A reference is returned, so the empty answer needs an object that outlives the call. A
    // reference into the node holds only while that line exists and its value is unchanged;
    // GetPlaceText hands out a copy instead.
    static const QString none;
    if (!node)
        return none;
    if (const TMyData* plac = node->FindChild(u"PLAC"); plac && !plac->GetValue().isEmpty())
        return plac->GetValue();
    if (const TMyData* addr = node->FindChild(u"ADDR"))
        if (const TMyData* city = addr->FindChild(u"CITY"); city && !city->GetValue().isEmpty())
            return city->GetValue();
    // In GEDCOM a bare "Y" only states that the event took place, so it is not shown as a place.
    if (node->GetTag() == u"RESI" && node->GetValue().compare(u"Y", Qt::CaseInsensitive) != 0)
        return node->GetValue();
    return none;
}

QString GetPlaceText(const TMyData* node) { return PlaceTextRef(node); }

QString GetChildPlaceText(const TMyData* node, QStringView tag)
{
    return node ? GetPlaceText(node->FindChild(tag)) : QString();
}

QString GetRecordTitle(const TMyData* record)
{
    if (!record)
        return QString();
    const QString& tag = record->GetTag();
    QStringView paths[3];
    int count = 0;
    if (tag == u"INDI") {
        paths[count++] = u"NAME";
    } else if (tag == u"OBJE") {
        // Only the order differs between an object with its own xref id and one embedded in
        // another record. Both title places are tried either way, so a title in the less usual one
        // still comes before the file name.
        if (record->GetXrefId().isEmpty()) {
            paths[count++] = u"TITL";
            paths[count++] = u"FILE.TITL";
        } else {
            paths[count++] = u"FILE.TITL";
            paths[count++] = u"TITL";
        }
        paths[count++] = u"FILE";
    } else if (tag == u"NOTE" || tag == u"SUBN") {
    } else if (tag == u"SUBM" || tag == u"REPO") {
        paths[count++] = u"NAME";
    } else {
        paths[count++] = u"TITL";
    }
    for (int i = 0; i < count; ++i) {
        const QString value = record->GetValueByPath(paths[i]);
        if (!value.isEmpty())
            return paths[i] == u"FILE" ? ExtractFileNameAny(value) : value;
    }
    // Reached at once by NOTE and SUBN, which list no paths, and by the other tags when all their
    // paths are empty.
    return record->GetValue();
}

namespace {

// The records the walk is inside; a link back into one of them adds nothing.
using RecordStack = QVarLengthArray<const TMyData*, 8>;

const TMyData* LinkedRecord(const TMyData* node)
{
    if (!AllData || !coretext::IsXref(node->GetValue()))
        return nullptr;
    return AllData->GetRecord(node->GetTag(), node->GetValue());
}

QString ContentText(const TMyData* node, QString text, RecordStack& inside);

QString RecordContent(const TMyData* record, const QString& text, RecordStack& inside)
{
    // Two records that link each other would otherwise call this function and ContentText in turn
    // without end.
    if (inside.contains(record))
        return text;
    inside.append(record);
    QString out = ContentText(record, text, inside);
    // Taking the record off again makes the list hold the current path only. A record linked from
    // two separate branches is therefore written out in both, and only nesting within itself is
    // cut.
    inside.removeLast();
    return out;
}

QString ContentText(const TMyData* node, QString text, RecordStack& inside)
{
    const QString& value = node->GetValue();
    if (!value.isEmpty()) {
        // A link is never written as text itself. Its record continues the text without brackets
        // here, unlike a linked record met among the children below.
        if (coretext::IsXref(value)) {
            const TMyData* record = LinkedRecord(node);
            if (record && record != node)
                text = RecordContent(record, text, inside);
        } else {
            text = JoinWithComma(text, value);
        }
    }
    for (const auto& e : node->Children()) {
        const TMyData* child = e.Node.get();
        if (!child)
            continue;
        const bool link = coretext::IsXref(child->GetValue());
        const TMyData* record = link ? LinkedRecord(child) : nullptr;
        // The record's content stands in for the linking line, whose own children are not read.
        // The content is empty when the record is already being walked, and the test then avoids a
        // bare "[]".
        if (record) {
            const QString inner = RecordContent(record, QString(), inside);
            if (!inner.isEmpty())
                text = JoinWithComma(text, u'[' + inner + u']');
        } else if (link) {
            // The record is missing, so the xref adds nothing, but the lines beneath the link
            // still join the running text.
            text = ContentText(child, text, inside);
        } else if (child->ChildCount() > 1) {
            // Brackets hold together a line with several children: value "a" with children "b" and
            // "c" gives "[a, b, c]", while "a" with the single child "b" is written flat as "a,
            // b".
            const QString inner = ContentText(child, QString(), inside);
            if (!inner.isEmpty())
                text = JoinWithComma(text, u'[' + inner + u']');
        } else {
            text = JoinWithComma(text, ContentText(child, QString(), inside));
        }
    }
    return text;
}

}  // namespace

QString GetContentText(const TMyData* node, const QString& textSoFar)
{
    if (!node)
        return textSoFar;
    // A record asked for itself is a record the walk is inside.
    RecordStack inside;
    // Without this, a record that links back to itself would have its whole content repeated once
    // in brackets.
    if (!node->GetXrefId().isEmpty())
        inside.append(node);
    return ContentText(node, textSoFar, inside);
}

}  // namespace wzk
