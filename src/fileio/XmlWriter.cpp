/*
 * Exports the open family data as XML in one of two dialects, chosen by the kind: GEDML or GEDCOM
 * XML. The writer half walks persons and families and emits GEDCOM-like lines of level, tag and
 * value; the TXmlLineSyntax set on the file turns such lines into elements. It keeps a stack of
 * open elements and closes them when a line of the same or a higher rank arrives, so lines must
 * come in document order. XmlContext carries export numbers and link counters through the passes.
 * The passes that write linked records count again from 1, so they must visit the same data in the
 * same order, with the same tests, as the passes that wrote the links.
 */
#include "fileio/XmlWriter.h"

#include "settings/AppServices.h"
#include "base/Encoding.h"
#include "platform/Paths.h"
#include "core/CoreMessages.h"
#include "core/MediaFiles.h"
#include "core/Family.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "dates/DateKeywords.h"
#include "importers/FormatText.h"
#include "fileio/GedcomHeader.h"
#include "fileio/NativeFormat.h"
#include "fileio/Stamps.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <vector>

namespace wzk {

namespace {

// Lines end with CR LF on every platform.
const QString kNl = QStringLiteral("\r\n");

void Put(TGedcomFile& file, const QString& text) { file.WriteText(text, true); }

// At least one character must stand between the two signs, so "@@" is ordinary text and Inner
// gives a non-empty id for each accepted value: "@I12@" gives "I12".
bool IsPointer(const QString& v) { return v.size() > 2 && v.startsWith(u'@') && v.endsWith(u'@'); }
QString Inner(const QString& v) { return v.mid(1, v.size() - 2); }
QString Attr(const QString& v) { return EscapeXmlText(v); }

}  // namespace

// ---- the line syntaxes ---------------------------------------------------------------

void TXmlLineSyntax::WritePrologue(TGedcomFile& file, int syntax, bool)
{
    // Starts with no open elements, so that closeFrom cannot write end tags that belong to an
    // earlier file.
    m_stack.clear();
    // The writer always puts UTF-8 bytes into the file, so that is what is declared.
    Put(file, QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + kNl);
    if (syntax == gsGedcomXml)
        Put(file, QStringLiteral("<!DOCTYPE GEDCOM SYSTEM \"GEDCOM60.dtd\">") + kNl + QStringLiteral("<GEDCOM>") + kNl);
    else
        Put(file, QStringLiteral("<!DOCTYPE GED SYSTEM \"gedml.dtd\">") + kNl + QStringLiteral("<GED>") + kNl);
}

void TXmlLineSyntax::WriteTrailer(TGedcomFile& file, int syntax)
{
    // After a write error no end tags are attempted, but the stack is emptied either way. Level 0
    // closes all open elements, which has to happen before the end tag of the root.
    if (!file.HasError()) {
        closeFrom(file, syntax, 0);
        Put(file, (syntax == gsGedcomXml ? QStringLiteral("</GEDCOM>") : QStringLiteral("</GED>")) + kNl);
    }
    m_stack.clear();
}

// The stack index of an element is the level of the line that opened it. Closing from level 1 with
// INDI, NAME and a sub element open therefore ends the sub element and NAME, and leaves INDI open.
// A negative level counts as 0.
void TXmlLineSyntax::closeFrom(TGedcomFile& file, int syntax, int level)
{
    const int from = qMax(level, 0);
    while (m_stack.size() > from) {
        QString entry = m_stack.takeLast();
        // One GEDCOM XML entry may stand for two nested elements, written as "inner outer".
        // Replacing the blank turns the single entry into both end tags, the inner one first. A
        // name pushed in the opposite order would give badly nested XML.
        if (syntax == gsGedcomXml)
            entry.replace(u' ', QStringLiteral("></"));
        Put(file, QStringLiteral("</") + entry + u'>' + kNl);
    }
}

// Elements at this level or deeper are closed before anything is written, so afterwards the
// innermost open element is the parent of the new line. The two dialect methods rely on this when
// they look at first() and second().
void TXmlLineSyntax::WriteLine(TGedcomFile& file, int syntax, int level, const QString& tag, const QString& value)
{
    if (file.HasError())
        return;
    closeFrom(file, syntax, level);
    if (syntax == gsGedcomXml)
        writeGedcomXml(file, level, tag, value);
    else
        writeGedml(file, level, tag, value);
}

// A push leaves the element open for sub lines and continuation text; a branch that writes a
// finished element returns without one. The order of the tests matters: vendor tags and events are
// handled before the empty-value case, which would otherwise write them as elements with their
// plain tag names.
void TXmlLineSyntax::writeGedml(TGedcomFile& file, int level, const QString& tag, const QString& value)
{
    const QString v = EscapeXmlText(value);
    if (tag.startsWith(u'_')) {
        Put(file, QStringLiteral("<VENDOR TAG=\"") + Attr(tag.mid(1)) + QStringLiteral("\">") + v + kNl);
        m_stack.append(QStringLiteral("VENDOR"));
        return;
    }
    // Event tags directly below a record become EVEN elements with the tag in the EV attribute,
    // except EVEN itself, which needs none. Media records are left out, so their tags stay plain
    // elements; the test uses "OBJECT" because the record branch below renames OBJE before it is
    // pushed.
    if (level == 1 && IsEventTag(tag) && first() != u"OBJECT") {
        QString open = tag == u"EVEN" ? QStringLiteral("<EVEN>")
                                      : QStringLiteral("<EVEN EV=\"") + Attr(tag) + QStringLiteral("\">");
        Put(file, open + v + kNl);
        m_stack.append(QStringLiteral("EVEN"));
        return;
    }
    // Lines that only group sub lines, such as HEAD, GEDC and CHAN, arrive without a value. Their
    // element is opened and pushed so that the sub lines land inside it.
    if (v.isEmpty()) {
        Put(file, u'<' + tag + u'>' + kNl);
        m_stack.append(tag);
        return;
    }
    // Continuations are text of the parent element, which is still open because closeFrom stopped
    // at their level. Nothing is pushed, so the next continuation goes into the same parent.
    if (tag == u"CONT") {
        Put(file, QStringLiteral("<BR/>") + v + kNl);
        return;
    }
    if (tag == u"CONC") {
        Put(file, QStringLiteral("<CC/>") + v + kNl);
        return;
    }
    // On a record line the tag holds the id and the value holds the record type: "@I3@" with
    // "INDI" gives an INDI element with the ID "I3".
    if (level == 0 && (tag.startsWith(u'@') || tag.isEmpty())) {
        QString type = value;
        if (type == u"SUBM")
            type = QStringLiteral("SUBMITTER");
        else if (type == u"OBJE")
            type = QStringLiteral("OBJECT");
        // A record without id is still an element (the writers give every
        // record they write an id; this only keeps the file well-formed).
        const QString id = tag.isEmpty() ? QString() : QStringLiteral(" ID=\"") + Attr(Inner(tag)) + u'"';
        Put(file, u'<' + type + id + u'>' + kNl);
        m_stack.append(type);
        return;
    }
    // A link is a finished, empty element. The raw value is tested and stripped first, and only
    // the id inside the signs is escaped.
    if (IsPointer(value)) {
        Put(file, u'<' + tag + QStringLiteral(" REF=\"") + Attr(Inner(value)) + QStringLiteral("\"/>") + kNl);
        return;
    }
    QString element = tag;
    QString text = v;
    // The changed element name is also the one pushed, so that the end tag matches the start tag.
    if (level == 1 && tag == u"SOUR" && first() == u"HEAD") {
        element = QStringLiteral("SOURCE");
    } else if (level == 2 && tag == u"NAME" && first() == u"HEAD") {
        return;
    } else if (level == 1 && tag == u"NAME" && first() == u"INDI") {
        // The surname between the slashes; a lone slash stays text so that
        // no element is left open.
        const int a = text.indexOf(u'/');
        const int b = text.lastIndexOf(u'/');
        // For "Anna /Berg/" the slashes are at 5 and 10. The later one is replaced first, because
        // the replacement is longer than one character and would move the other position. The
        // result is Anna followed by an S element holding Berg.
        if (a >= 0 && b > a) {
            text.replace(b, 1, QStringLiteral("</S>"));
            text.replace(a, 1, QStringLiteral("<S>"));
        }
    }
    Put(file, u'<' + element + u'>' + text + kNl);
    m_stack.append(element);
}

// Element names come from GetXmlElementName; an empty name means that the tag has no element here.
// The special cases come before the general mapping at the end, and several depend on the record
// or parent that is open, since the same tag is written differently in different places.
void TXmlLineSyntax::writeGedcomXml(TGedcomFile& file, int level, const QString& tag, const QString& value)
{
    const QString v = EscapeXmlText(value);
    auto word = [](const QString& name, int i) { return name.section(u' ', i, i); };
    // Writes an element that needs no attributes. Without a value it is closed at once and not
    // pushed, so there is no end tag left to write.
    auto withValue = [&](const QString& name) {
        if (v.isEmpty()) {
            Put(file, u'<' + name + QStringLiteral("/>") + kNl);
        } else {
            Put(file, u'<' + name + u'>' + v + kNl);
            m_stack.append(name);
        }
    };

    if (tag == u"HEAD") {
        const QString name = GetXmlElementName(QStringLiteral("HEAD"));
        Put(file, u'<' + name + u'>' + kNl);
        m_stack.append(name);
        return;
    }
    // The looked-up name has two words, the inner element first. The outer one takes today's date
    // and the time as attributes, the inner one is opened inside it, and the pair is pushed as one
    // entry, so closeFrom ends both together. The product id is finished on the spot.
    if (tag == u"SOUR" && first() == GetXmlElementName(QStringLiteral("HEAD"))) {
        const QString n = GetXmlElementName(QStringLiteral("HEAD.SOUR"));
        Put(file, u'<' + word(n, 1) + QStringLiteral(" Date=\"") + Attr(GetTodayGedcomDate()) +
                      QStringLiteral("\" Time=\"") + Attr(FormatTimeOfDay()) + QStringLiteral("\">") + kNl);
        Put(file, u'<' + word(n, 0) + u'>' + kNl);
        if (!v.isEmpty())
            Put(file, QStringLiteral("<ProductId>") + v + QStringLiteral("</ProductId>") + kNl);
        m_stack.append(n);
        return;
    }
    // The comparison with the whole two-word name works because the pair was pushed as a single
    // stack entry.
    if (level == 2 && tag == u"VERS" && second() == GetXmlElementName(QStringLiteral("HEAD.SOUR"))) {
        withValue(GetXmlElementName(QStringLiteral("VERS")));
        return;
    }
    if (tag == u"NAME") {
        if (level == 1 && first() == u"IndividualRec") {
            const QString element = GetXmlElementName(QStringLiteral("INDI.NAME"));
            QString text = v;
            // The first slash divides given names from surname. "Anna /Berg/" has it at 5; slash
            // and preceding blank are removed, which leaves p at 4, and the change of name part is
            // inserted there. The given name part then holds "Anna" without a trailing blank. A
            // name without slashes is written as plain text.
            int p = text.indexOf(u'/');
            if (p >= 0) {
                text.remove(p, 1);
                // The test for p > 0 covers a name that begins with the surname, where there is no
                // character before the slash to look at.
                if (p > 0 && text.at(p - 1) == u' ') {
                    text.remove(p - 1, 1);
                    --p;
                }
                text.insert(p, QStringLiteral("</NamePart><NamePart Type=\"surname\">"));
                text.prepend(QStringLiteral("<NamePart Type=\"given name\">"));
                const int last = text.lastIndexOf(u'/');
                // Without a closing slash the surname part is closed at the end.
                if (last > p)
                    text.replace(last, 1, QStringLiteral("</NamePart>"));
                else
                    text.append(QStringLiteral("</NamePart>"));
            }
            if (text.isEmpty()) {
                Put(file, u'<' + element + QStringLiteral("/>") + kNl);
            } else {
                Put(file, u'<' + element + u'>' + text + kNl);
                m_stack.append(element);
            }
            return;
        }
        withValue(GetXmlElementName(QStringLiteral("NAME")));
        return;
    }
    if (tag == u"TITL") {
        // Only a title below a person's name gets the type attribute. Other titles, such as those
        // of sources and media, take the general element.
        if (level == 2 && second() == u"IndivName") {
            const QString element = GetXmlElementName(QStringLiteral("INDI.TITL"));
            Put(file, u'<' + element + QStringLiteral(" Type=\"title\">") + v + kNl);
            m_stack.append(element);
            return;
        }
        withValue(GetXmlElementName(QStringLiteral("TITL")));
        return;
    }
    if (tag == u"_MARNM" || tag == u"NICK") {
        const bool married = tag == u"_MARNM";
        const QString element = GetXmlElementName(married ? QStringLiteral("INDI._MARNM") : QStringLiteral("INDI.NICK"));
        Put(file, u'<' + element + (married ? QStringLiteral(" Type=\"married\">") : QStringLiteral(" Type=\"nickname\">")) +
                      v + kNl);
        m_stack.append(element);
        return;
    }
    // Inside an event record an address is a typed part of the place. An empty one is left out
    // altogether.
    if (tag == u"ADDR" && first() == u"EventRec") {
        if (v.isEmpty())
            return;
        const QString element = GetXmlElementName(QStringLiteral("PLAC.ADDR"));
        Put(file, u'<' + element + QStringLiteral(" Type=\"") + Attr(GetXmlElementName(QStringLiteral("T-ADDR"))) +
                      QStringLiteral("\">") + v + kNl);
        m_stack.append(element);
        return;
    }
    // Both elements are finished here, so nothing is pushed and the next line at level 1 has
    // nothing of theirs to close.
    if (tag == u"OCCU" || tag == u"RELI") {
        Put(file, QStringLiteral("<PersInfo Type =\"") + (tag == u"OCCU" ? QStringLiteral("occupation") : QStringLiteral("religion")) +
                      QStringLiteral("\">") + kNl + QStringLiteral("<Information>") + v + QStringLiteral("</Information>") + kNl +
                      QStringLiteral("</PersInfo>") + kNl);
        return;
    }
    // In an address each continuation ends the current AddrLine and opens the next, so exactly one
    // stays open and the stack need not change. In a note the text is simply added to the open
    // element. Under other parents the line is dropped.
    if (tag == u"CONT") {
        if (m_stack.size() >= 2 && second() == GetXmlElementName(QStringLiteral("ADDR")))
            Put(file, QStringLiteral("</AddrLine>") + kNl + QStringLiteral("<AddrLine>") + v);
        else if (m_stack.size() >= 2 && second() == GetXmlElementName(QStringLiteral("NOTE")))
            Put(file, v + kNl);
        return;
    }
    if (tag == u"CONC") {
        if (m_stack.size() >= 2 && second() == GetXmlElementName(QStringLiteral("NOTE")))
            Put(file, v + kNl);
        return;
    }
    // The value selects the record element and, through the "T-" and "VT-" names, its optional
    // type attributes. This is how event records, whose value is an event tag, get their type.
    if (level == 0 && (tag.startsWith(u'@') || tag.isEmpty())) {
        const QString r = GetXmlElementName(u'@' + value);
        const QString t = GetXmlElementName(QStringLiteral("T-") + value);
        const QString vt = GetXmlElementName(QStringLiteral("VT-") + value);
        // A record type without an element still needs a well-formed element.
        const QString element = r.isEmpty() ? QStringLiteral("Record") : r;
        QString head = u'<' + element;
        if (!tag.isEmpty())
            head += QStringLiteral(" Id=\"") + Attr(Inner(tag)) + u'"';
        if (!t.isEmpty())
            head += QStringLiteral(" Type=\"") + Attr(t) + u'"';
        if (!t.isEmpty() && !vt.isEmpty())
            head += QStringLiteral(" VitalType=\"") + Attr(vt) + u'"';
        Put(file, head + u'>' + kNl);
        m_stack.append(element);
        return;
    }
    // The link itself is a finished Link element, but the element around it stays open and is
    // pushed, so sub lines of the link line can follow inside it.
    if (IsPointer(value)) {
        const QString n = GetXmlElementName(tag);
        if (n.isEmpty())
            return;
        // The target names the kind of record the link leads to. Tags without a target of their
        // own are taken as links to a person.
        QString target = GetXmlElementName(u'@' + tag);
        if (target.isEmpty())
            target = QStringLiteral("IndividualRec");
        if (n.contains(u' '))
            Put(file, u'<' + word(n, 1) + QStringLiteral("><") + word(n, 0) + u'>' + kNl);
        else
            Put(file, u'<' + n + u'>' + kNl);
        Put(file, QStringLiteral("<Link Target=\"") + Attr(target) + QStringLiteral("\" Ref=\"") + Attr(Inner(value)) +
                      QStringLiteral("\"/>") + kNl);
        m_stack.append(n);
        return;
    }
    // Tags without an element are dropped silently, so a new tag in the writer below appears in
    // this dialect only when GetXmlElementName knows it or a branch above handles it.
    const QString n = GetXmlElementName(tag);
    if (n.isEmpty())
        return;
    // For a two-word name the second word is opened first, matching the order in which closeFrom
    // ends the pair.
    const bool twoWords = n.contains(u' ');
    if (!v.isEmpty()) {
        if (twoWords)
            Put(file, u'<' + word(n, 1) + QStringLiteral("><") + word(n, 0) + u'>' + v + kNl);
        else
            Put(file, u'<' + n + u'>' + v + kNl);
        m_stack.append(n);
    } else if (twoWords) {
        // Both elements, the inner one empty.
        Put(file, u'<' + word(n, 1) + QStringLiteral("><") + word(n, 0) + QStringLiteral("/></") + word(n, 1) + u'>' + kNl);
    } else {
        Put(file, u'<' + n + QStringLiteral("/>") + kNl);
    }
}

// ---- the writer ---------------------------------------------------------------------------

namespace {

// State shared by the passes of one export. WriteWholeXml fills it by position, so a new field
// among the first ones, or a change of their order, must be matched there.
struct XmlContext {
    TGedcomFile& File;
    int Kind;
    bool Utf8;
    QString FileName;
    QString MediaTarget;
    QHash<const TPerson*, int> Numbers;           // export numbers, from 1
    // Filled by WriteXmlFamilies and read by WriteMarriageEvents, so the families have to be
    // written first.
    QHash<const TMyData*, int> MarriageNumbers;   // family -> its marriage event number
    std::vector<const TMyData*> MarriedFamilies;  // families with a marriage link, in order
    // Numbers given to links so far. Each is increased just before use, so the first link of a
    // kind has number 1.
    int Events = 0, Godparents = 0, Sources = 0, Media = 0, Marriages = 0;

    bool Xml2() const { return Kind == xkGedcomXml; }
    void Line(int level, const QString& tag) { WriteGedcomLine(File, Kind, level, tag); }
    // An empty value selects the call without a value, so the line is written as a bare tag.
    void Line(int level, const QString& tag, const QString& value)
    {
        if (value.isEmpty())
            WriteGedcomLine(File, Kind, level, tag);
        else
            WriteGedcomLine(File, Kind, level, tag, value);
    }
    // Like Line, but it also passes the Utf8 flag on. It is used for texts from the data, such as
    // names, places and notes; ids and fixed words go through Line.
    void LineU(int level, const QString& tag, const QString& value)
    {
        if (value.isEmpty())
            WriteGedcomLine(File, Kind, level, tag, Utf8);
        else
            WriteGedcomLine(File, Kind, level, tag, value, Utf8);
    }
    // Gives an empty string for null and for a person without an export number, since both look up
    // as 0. Callers use this to leave out links that would lead nowhere.
    QString Id(const TPerson* p) const
    {
        const int n = Numbers.value(p, 0);
        return n > 0 ? QStringLiteral("@I%1@").arg(n) : QString();
    }
};

// Each pass walks the list through this function, which is what keeps link numbers and record
// numbers in step. The next person is read after the call, so f must not remove the current one
// from the list.
template <typename F>
void ForEachPerson(F f)
{
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        f(p);
}

// With a media target folder the file refers to the copy there, otherwise to the stored path or,
// when that is empty, to folder plus file name. Links and media records both skip an empty result,
// so both must ask this function.
QString MediaPathOf(const XmlContext& ctx, const TPerson* p, int i)
{
    if (!ctx.MediaTarget.isEmpty())
        return JoinPath(ctx.MediaTarget, CopiedMediaNameOf(p->GetMediaPath(i), p->GetMediaFileNamePart(i)));
    QString h = p->GetMediaPath(i);
    if (h.isEmpty())
        h = p->GetMediaFolderPart(i) + p->GetMediaFileNamePart(i);
    return h;
}

// A long text as a first line and CONT/CONC continuations: a CR within
// crBound characters ends a piece, else pieces of 188 characters.
void WritePieces(XmlContext& ctx, const QString& tag, const QString& text, int crBound)
{
    QString rest = text;
    QString pieceTag = tag;
    int level = 1;
    while (!rest.isEmpty()) {
        // One past the position of the CR, so 0 means that there is none. A line feed without a CR
        // does not end a piece.
        const int p = int(rest.indexOf(u'\r')) + 1;
        QString piece;
        QString nextTag;
        // The bound must not be below 188: then a CR in a rest of up to 188 characters is always
        // caught here, and the last branch never writes one. An empty piece is possible and gives
        // a bare tag, which keeps blank lines.
        if (p >= 1 && p <= crBound) {
            piece = rest.left(p - 1);
            rest.remove(0, p);
            // The line feed of a CR LF pair is removed with its CR, or it would begin the next
            // piece.
            if (rest.startsWith(u'\n'))
                rest.remove(0, 1);
            nextTag = QStringLiteral("CONT");
        } else if (rest.size() > 188) {
            // A text of 400 characters without a CR gives pieces of 188, 188 and 24. If character
            // 188 is the first half of a surrogate pair the piece has 187, and the pair moves to
            // the next one.
            int cut = 188;
            if (rest.at(cut - 1).isHighSurrogate())
                --cut;  // never split a surrogate pair
            piece = rest.left(cut);
            rest.remove(0, cut);
            nextTag = QStringLiteral("CONC");
        } else {
            piece = rest;
            rest.clear();
        }
        ctx.LineU(level, pieceTag, piece);
        // The kind of break just found decides the tag of the following piece: CONT where a line
        // ended, CONC where the text was merely cut. Only the first piece has the caller's tag and
        // level 1.
        pieceTag = nextTag;
        level = 2;
    }
}

// The person's first note or source as text.  The file holds no note or
// source records of the data, so a link gives the record's text (a note's
// text, a source's title) and a link to nothing gives nothing.
QString FirstText(const TPerson* p, const QString& tag)
{
    const QString value = p->GetValueByPath(tag);
    if (!coretext::IsXref(value))
        return value;
    const TMyData* record = AllData ? AllData->GetRecord(tag, value) : nullptr;
    if (!record)
        return QString();
    if (tag == u"NOTE")
        return record->GetValue();
    // The abbreviation stands in for a source without a title. If both are empty the person counts
    // as having no source, and no number is used.
    const QString title = record->GetValueByPath(u"TITL");
    return title.isEmpty() ? record->GetValueByPath(u"ABBR") : title;
}

// Builds the GEDCOM form with the surname between slashes: "Anna" and "Berg" give "Anna /Berg/",
// and a surname alone gives "/Berg/". Slashes inside the names become semicolons, because the line
// syntax takes slashes as the limits of the surname.
QString NameLine(const TPerson* p)
{
    const QString given = p->GetGivenNames().replace(u'/', u';').trimmed();
    QString surname = p->GetSurname();
    if (given.isEmpty() && surname.isEmpty())
        return QString();
    QString name = given;
    if (!surname.isEmpty())
        name += QStringLiteral(" /") + surname.replace(u'/', u';') + u'/';
    return name.trimmed();
}

// Writes one event in one of two shapes. In the event pass it is a record of its own that points
// back to the person with ASSO; otherwise it is a level 1 line inside the open person record. A
// null address or godparents pointer means that the event has no such detail.
void WriteEvent(XmlContext& ctx, bool eventPass, const TPerson* p, const QString& tag, const QString& date,
                const QString& place, const QString* address, const QString* godparents)
{
    const bool hasAddress = address && !address->isEmpty();
    const bool hasGodparents = godparents && !godparents->isEmpty();
    // Nothing known means no event. The return comes before the counter is touched, so event
    // numbers have no gaps.
    if (date.isEmpty() && place.isEmpty() && !hasAddress && !hasGodparents)
        return;
    const int sub = eventPass ? 1 : 2;
    if (eventPass) {
        ctx.Line(0, QStringLiteral("@EV%1@").arg(++ctx.Events), tag);
        ctx.Line(1, QStringLiteral("ASSO"), ctx.Id(p));
    } else {
        ctx.Line(1, tag);
    }
    // The event record gets only a link; WriteXmlGodparentGroups writes the text later under the
    // same number. Godparents alone are enough to write a christening, so no number is lost.
    if (hasGodparents) {
        if (eventPass)
            ctx.Line(sub, QStringLiteral("_GODP"), QStringLiteral("@GP%1@").arg(++ctx.Godparents));
        else
            ctx.LineU(sub, QStringLiteral("_GODP"), *godparents);
    }
    if (!date.isEmpty())
        ctx.LineU(sub, QStringLiteral("DATE"), DateKeywordsToGedcom(date));
    if (!place.isEmpty())
        ctx.LineU(sub, QStringLiteral("PLAC"), place);
    if (hasAddress) {
        if (ctx.Xml2()) {
            // The address is a sub line of the place. A blank instead of an empty value keeps the
            // place element open, since an element without a value is closed at once and the
            // address would not be inside it.
            if (place.isEmpty())
                ctx.Line(sub, QStringLiteral("PLAC"), QStringLiteral(" "));
            ctx.LineU(sub + 1, QStringLiteral("ADDR"), *address);
        } else {
            ctx.LineU(sub, QStringLiteral("ADDR"), *address);
        }
    }
}

// The address and godparent texts are held in locals because WriteEvent takes pointers to them,
// which must stay valid during the call.
void WriteEvents(XmlContext& ctx, bool eventPass, TPerson* p)
{
    WriteEvent(ctx, eventPass, p, QStringLiteral("BIRT"), p->GetBirthDate(), p->GetBirthPlace(), nullptr, nullptr);
    const QString chrAddress = p->GetChristeningAddress();
    const QString godparents = p->GetGodparents();
    WriteEvent(ctx, eventPass, p, QStringLiteral("CHR"), p->GetChristeningDate(), p->GetChristeningPlace(), &chrAddress,
               &godparents);
    const QString confAddress = p->GetConfirmationAddress();
    WriteEvent(ctx, eventPass, p, QStringLiteral("CONF"), p->GetConfirmationDate(), p->GetConfirmationPlace(),
               &confAddress, nullptr);
    WriteEvent(ctx, eventPass, p, QStringLiteral("DEAT"), p->GetDeathDate(), p->GetDeathPlace(), nullptr, nullptr);
    WriteEvent(ctx, eventPass, p, QStringLiteral("BURI"), p->GetBurialDate(), p->GetBurialPlace(), nullptr, nullptr);
}

// Runs in two modes: with eventPass only the event records are written, without it the person
// records. The caller sets the progress total beforehand; here only the pass and the position are
// reset.
void WriteXmlPersons(XmlContext& ctx, int pass, int passes, bool eventPass)
{
    Ui().ProgressSetPass(pass, passes);
    Ui().ProgressSetPosition(0);
    ForEachPerson([&](TPerson* p) {
        Ui().ProgressStepBy(1);
        if (eventPass) {
            WriteEvents(ctx, true, p);
            return;
        }
        ctx.Line(0, ctx.Id(p), QStringLiteral("INDI"));
        ctx.Line(1, QStringLiteral("_UID"), p->GetValueByPath(u"_UID"));
        const QString name = NameLine(p);
        if (!name.isEmpty())
            ctx.LineU(1, QStringLiteral("NAME"), name);
        // Index 0 has no letter; the range check below keeps it and unexpected values from being
        // used, and then no SEX line is written.
        static const char* const kSex[] = {nullptr, "M", "F", "U"};
        const int sex = p->GetSex();
        if (sex >= 1 && sex <= 3)
            ctx.Line(1, QStringLiteral("SEX"), QString::fromLatin1(kSex[sex]));
        const QString religion = p->GetReligion();
        if (!religion.isEmpty())
            ctx.LineU(1, QStringLiteral("RELI"), religion);
        // In GEDCOM XML events are separate records, written by a later call with eventPass set.
        if (!ctx.Xml2())
            WriteEvents(ctx, false, p);
        const QString occupation = p->GetOccupation();
        if (!occupation.isEmpty())
            ctx.LineU(1, QStringLiteral("OCCU"), occupation);
        // Family links are copied as stored, first all families as partner, then all as child.
        for (const char* linkTag : {"FAMS", "FAMC"}) {
            const QString t = QString::fromLatin1(linkTag);
            for (int i = 0, n = p->CountTag(t); i < n; ++i)
                if (const TMyData* line = p->Data->FindChildN(t, i))
                    ctx.Line(1, t, line->GetValue());
        }
        const QString note = FirstText(p, QStringLiteral("NOTE"));
        if (!note.isEmpty())
            WritePieces(ctx, QStringLiteral("NOTE"), note, 190);
        const QString source = FirstText(p, QStringLiteral("SOUR"));
        if (!source.isEmpty()) {
            // Takes the next number for each person with a source. WriteXmlSources makes the same
            // test in the same order, so its nth record is the nth link written here.
            if (ctx.Xml2())
                ctx.Line(1, QStringLiteral("SOUR"), QStringLiteral("@S%1@").arg(++ctx.Sources));
            else
                WritePieces(ctx, QStringLiteral("SOUR"), source, 189);
        }
        // The test for an empty path must match the one in WriteMediaRecords, or the links after a
        // skipped entry would point to the wrong records.
        for (int i = 0, n = p->MediaCount(); i < n; ++i)
            if (!MediaPathOf(ctx, p, i).isEmpty())
                ctx.Line(1, QStringLiteral("OBJE"), QStringLiteral("@O%1@").arg(++ctx.Media));
        const QString changeDate = p->GetValueByPath(u"CHAN.DATE");
        const QString changeTime = p->GetValueByPath(u"CHAN.DATE.TIME");
        if (!changeDate.isEmpty() || !changeTime.isEmpty()) {
            ctx.Line(1, QStringLiteral("CHAN"));
            // DATE is written even when only the time is known, because TIME is a sub line of it.
            ctx.Line(2, QStringLiteral("DATE"), DateKeywordsToGedcom(changeDate));
            if (!changeTime.isEmpty())
                ctx.Line(3, QStringLiteral("TIME"), changeTime);
        }
    });
}

// The partners by sex: a female husband with a male wife swap roles.
void OrderedPartners(const TMyData* family, TPerson*& husband, TPerson*& wife)
{
    GetPartners(family, husband, wife);
    // One partner in the fitting role is enough to keep the order, so two men or two women stay as
    // stored. A man stored alone as wife becomes the husband.
    const bool keep = (husband && husband->GetSex() == 1) || (wife && wife->GetSex() == 2);
    if (!keep)
        std::swap(husband, wife);
}

void WriteXmlFamilyLinks(XmlContext& ctx, const TMyData* family)
{
    TPerson* husband = nullptr;
    TPerson* wife = nullptr;
    OrderedPartners(family, husband, wife);
    if (!ctx.Id(husband).isEmpty())
        ctx.Line(1, QStringLiteral("HUSB"), ctx.Id(husband));
    if (!ctx.Id(wife).isEmpty())
        ctx.Line(1, QStringLiteral("WIFE"), ctx.Id(wife));
    for (int i = 0, n = FamilyChildCount(family); i < n; ++i) {
        const QString id = ctx.Id(GetFamilyChild(family, i));
        if (!id.isEmpty())
            ctx.Line(1, QStringLiteral("CHIL"), id);
    }
}

// Accepts a null node, so a missing parent and a missing child both give an empty text.
QString ChildValue(const TMyData* node, QStringView tag)
{
    const TMyData* child = node ? node->FindChild(tag) : nullptr;
    return child ? child->GetValue() : QString();
}

// Writes the family records and, for GEDCOM XML, notes which families need a marriage event. The
// progress total is changed to the number of families, so a pass over persons that follows must
// set it again.
void WriteXmlFamilies(XmlContext& ctx, int pass, int passes)
{
    const TRecordList* list = AllData->GetRecordList(QStringLiteral("FAM"));
    const int count = list ? list->Count() : 0;
    Ui().ProgressSetPass(pass, passes);
    Ui().ProgressSetTotal(count);
    Ui().ProgressSetPosition(0);
    // A family without id gets one no family holds, for this file only: the
    // document types want an id on every record.
    qsizetype withoutId = 0;
    for (int i = 0; i < count; ++i)
        if (const TMyData* family = list->RecordAt(i); family && family->GetXrefId().isEmpty() && list->IdAt(i).isEmpty())
            ++withoutId;
    const QStringList freeIds = AllData->NewFreeRecordIds(QStringLiteral("FAM"), withoutId);
    qsizetype nextFree = 0;
    for (int i = 0; i < count; ++i) {
        Ui().ProgressStepBy(1);
        const TMyData* family = list->RecordAt(i);
        if (!family)
            continue;
        QString id = family->GetXrefId().isEmpty() ? list->IdAt(i) : family->GetXrefId();
        // Uses up the free ids one by one. The condition is the same as in the counting loop
        // above, so as many are taken as were asked for.
        if (id.isEmpty())
            id = freeIds[nextFree++];
        ctx.Line(0, id, QStringLiteral("FAM"));
        WriteXmlFamilyLinks(ctx, family);
        if (const TMyData* marr = family->FindChild(u"MARR")) {
            const QString date = ChildValue(marr, u"DATE");
            const QString place = ChildValue(marr, u"PLAC");
            // A marriage without date and place is still stated in GEDML, as "Y". GEDCOM XML gets
            // no link for it, and so no event record either.
            if (date.isEmpty() && place.isEmpty()) {
                if (!ctx.Xml2())
                    ctx.Line(1, QStringLiteral("MARR"), QStringLiteral("Y"));
            } else if (ctx.Xml2()) {
                // The number belongs to the family; its event record carries the same one.
                const int k = ++ctx.Marriages;
                ctx.MarriageNumbers.insert(family, k);
                ctx.MarriedFamilies.push_back(family);
                ctx.Line(1, QStringLiteral("MARR"), QStringLiteral("@M%1@").arg(k));
            } else {
                ctx.Line(1, QStringLiteral("MARR"));
                if (!date.isEmpty())
                    ctx.LineU(2, QStringLiteral("DATE"), DateKeywordsToGedcom(date));
                if (!place.isEmpty())
                    ctx.LineU(2, QStringLiteral("PLAC"), place);
            }
        } else if (IsNotMarriedFamily(family)) {
            ctx.Line(1, QStringLiteral("_MARR"), QStringLiteral("N"));
            ctx.Line(1, QStringLiteral("_STAT"), QStringLiteral("NOT MARRIED"));
        }
    }
}

// One event record per marriage link, under the family's own number.
void WriteMarriageEvents(XmlContext& ctx)
{
    for (const TMyData* family : ctx.MarriedFamilies) {
        const TMyData* marr = family->FindChild(u"MARR");
        TPerson* a = nullptr;
        TPerson* b = nullptr;
        OrderedPartners(family, a, b);
        // The partner with the lower export number is named first. With a missing partner there is
        // nothing to order, and the empty id is skipped below.
        if (a && b && ctx.Numbers.value(b) < ctx.Numbers.value(a))
            std::swap(a, b);
        ctx.Line(0, QStringLiteral("@M%1@").arg(ctx.MarriageNumbers.value(family)), QStringLiteral("MARR"));
        for (const TPerson* p : {a, b})
            if (!ctx.Id(p).isEmpty())
                ctx.Line(1, QStringLiteral("ASSO"), ctx.Id(p));
        const QString date = ChildValue(marr, u"DATE");
        const QString place = ChildValue(marr, u"PLAC");
        if (!date.isEmpty())
            ctx.LineU(1, QStringLiteral("DATE"), DateKeywordsToGedcom(date));
        if (!place.isEmpty())
            ctx.LineU(1, QStringLiteral("PLAC"), place);
    }
}

// The id must be the one that WriteHeader put into its SUBM link. The record is written even
// without any text, so that this link has a target.
void WriteSubmitterRecord(XmlContext& ctx)
{
    ctx.Line(0, ctx.Xml2() ? QStringLiteral("@CN1@") : AllData->GetSubmitterId(), QStringLiteral("SUBM"));
    const QString text = AllData->GetSubmitterText();
    if (text.isEmpty())
        return;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        // The first line of the text is the name, the second begins the address and the others
        // continue it. Four lines therefore give NAME, ADDR and two CONT lines.
        if (i == 0)
            ctx.LineU(1, QStringLiteral("NAME"), line);
        else
            ctx.LineU(i == 1 ? 1 : 2, i == 1 ? QStringLiteral("ADDR") : QStringLiteral("CONT"), line);
    }
}

// Writes one source record per person with a source, even when persons share the same text. The
// local counter repeats the numbers that WriteXmlPersons gave to the links.
void WriteXmlSources(XmlContext& ctx, int pass, int passes)
{
    Ui().ProgressSetPass(pass, passes);
    int k = 0;
    ForEachPerson([&](TPerson* p) {
        const QString source = FirstText(p, QStringLiteral("SOUR"));
        if (source.isEmpty())
            return;
        ctx.Line(0, QStringLiteral("@S%1@").arg(++k), QStringLiteral("SOUR"));
        QString title = source;
        // A title of 200 characters becomes its first 125 and three dots, 128 in all; one of
        // exactly 128 stays whole.
        if (title.size() > 128)
            title = title.left(125) + QStringLiteral("...");
        // The title is a single line, so it ends at the first line break of either kind, with dots
        // to show that more follows. The full text is kept in NOTE.
        for (QChar stop : {QChar(u'\r'), QChar(u'\n')}) {
            const int at = int(title.indexOf(stop));
            if (at >= 0)
                title = title.left(at) + QStringLiteral("...");
        }
        ctx.LineU(1, QStringLiteral("TITL"), title);
        QString note = source;
        note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        ctx.LineU(1, QStringLiteral("NOTE"), note);
    });
}

// The targets of the _GODP links in the christening records. A person counts here exactly when
// WriteEvent took a number for the godparents.
void WriteXmlGodparentGroups(XmlContext& ctx, int pass, int passes)
{
    Ui().ProgressSetPass(pass, passes);
    int k = 0;
    ForEachPerson([&](TPerson* p) {
        const QString godparents = p->GetGodparents();
        if (godparents.isEmpty())
            return;
        ctx.Line(0, QStringLiteral("@GP%1@").arg(++k), QStringLiteral("_GODP"));
        ctx.LineU(1, QStringLiteral("NAME"), godparents);
    });
}

void WriteMediaRecords(XmlContext& ctx, int pass, int passes)
{
    Ui().ProgressSetPass(pass, passes);
    int k = 0;
    ForEachPerson([&](TPerson* p) {
        for (int i = 0, n = p->MediaCount(); i < n; ++i) {
            const QString h = MediaPathOf(ctx, p, i);
            if (h.isEmpty())
                continue;
            ctx.Line(0, QStringLiteral("@O%1@").arg(++k), QStringLiteral("OBJE"));
            const QString title = p->GetMediaTitleAt(i);
            // GEDCOM XML gets a TITL line even without a title; GEDML leaves an empty one out.
            if (!title.isEmpty() || ctx.Xml2())
                ctx.LineU(1, QStringLiteral("TITL"), title);
            ctx.LineU(1, QStringLiteral("FILE"), h);
            // The format is the file extension in lower case: "Foto.JPG" gives "jpg".
            const QString ext = QFileInfo(h).suffix().toLower();
            ctx.Line(1, QStringLiteral("FORM"), ext.isEmpty() ? QStringLiteral("unknown") : ext);
        }
    });
}

// Leaves the header element open at the end, so that WriteStartPerson can add its level 1 lines to
// it. GEDCOM XML gets only the program and submitter lines; date and time are attributes there,
// added by the line syntax.
void WriteHeader(XmlContext& ctx)
{
    const bool gedml = !ctx.Xml2();
    ctx.Line(0, QStringLiteral("HEAD"));
    ctx.Line(1, QStringLiteral("SOUR"), QStringLiteral("WZK"));
    ctx.Line(2, QStringLiteral("VERS"), ProgramVersionText());
    ctx.Line(2, QStringLiteral("NAME"), ProductName());
    ctx.Line(2, QStringLiteral("CORP"), MakerName());
    if (gedml) {
        ctx.Line(1, QStringLiteral("DATE"), GetTodayGedcomDate());
        ctx.Line(2, QStringLiteral("TIME"), FormatTimeOfDay());
    }
    ctx.Line(1, QStringLiteral("SUBM"), gedml ? AllData->GetSubmitterId() : QStringLiteral("@CN1@"));
    if (!gedml)
        return;
    ctx.LineU(1, QStringLiteral("FILE"), QFileInfo(ctx.FileName).fileName());
    ctx.Line(1, QStringLiteral("GEDC"));
    ctx.Line(2, QStringLiteral("VERS"), QStringLiteral("5.5.1"));
    ctx.Line(2, QStringLiteral("FORM"), QStringLiteral("LINEAGE-LINKED"));
    if (ctx.Utf8) {
        ctx.Line(1, QStringLiteral("CHAR"), QStringLiteral("UTF-8"));
    } else {
        ctx.Line(1, QStringLiteral("CHAR"), QStringLiteral("ANSI"));
        ctx.Line(2, QStringLiteral("VERS"), QString::number(AnsiCodePage()));
    }
    // The origin is named only when the data came from another program; the own name is recognised
    // in upper or lower case.
    if (!OriginSourceIds.isEmpty() && OriginSourceIds.compare(u"WZK", Qt::CaseInsensitive) != 0) {
        ctx.Line(1, QStringLiteral("_ORGSOUR"), OriginSourceIds);
        ctx.Line(2, QStringLiteral("NAME"), OriginNames);
        ctx.Line(2, QStringLiteral("VERS"), OriginVersions);
    }
}

// Must follow WriteHeader directly, since its lines belong to the header that is still open. It
// also settles the global start person settings: a kind of 0 becomes 1, and a missing start person
// becomes the current one.
void WriteStartPerson(XmlContext& ctx)
{
    if (StartPersonKind == 0)
        StartPersonKind = 1;
    if (!StartPerson)
        StartPerson = CurrentPerson;
    // Only kind 2 uses the fixed start person; any other kind follows the current one.
    const TPerson* start = StartPersonKind == 2 ? StartPerson : CurrentPerson;
    // The start person as the file numbers it, so that the reference names a record of the file.
    const QString id = ctx.Id(start);
    ctx.Line(1, QStringLiteral("_NAVM"), QString::number(StartPersonKind));
    ctx.Line(2, QStringLiteral("_NAVI"), id);
    ctx.Line(1, QStringLiteral("_HOME"), id);
}

// Runs a whole export on an open file. Both entry points check AllData and the kind first, which
// the functions called here rely on.
void WriteWholeXml(TGedcomFile& file, const QString& fileName, int kind, bool utf8)
{
    TXmlLineSyntax syntax;
    // The file holds a pointer to this local object, so it is detached again before the function
    // returns, after the trailer has closed the remaining elements.
    file.SetLineSyntax(&syntax);
    XmlContext ctx{file, kind, utf8, fileName, MediaTargetFolder, {}, {}, {}};
    int persons = 0;
    // All persons are numbered before the first line, because the header and the families refer to
    // persons whose records come later.
    ForEachPerson([&](TPerson* p) { ctx.Numbers.insert(p, ++persons); });

    WriteFilePrologue(file, kind, utf8);
    WriteHeader(ctx);
    if (!ctx.Xml2()) {
        WriteStartPerson(ctx);
        WriteSubmitterRecord(ctx);
    }
    Ui().ProgressSetTotal(persons + 1);
    if (ctx.Xml2()) {
        WriteXmlFamilies(ctx, 1, 7);
        // The family pass has set the total to its own count, so the total for the person passes
        // is restored.
        Ui().ProgressSetTotal(persons + 1);
        WriteXmlPersons(ctx, 2, 7, false);
        // Needs the marriage numbers collected by WriteXmlFamilies, so it cannot move before that
        // call.
        WriteMarriageEvents(ctx);
        WriteXmlPersons(ctx, 3, 7, true);
        WriteSubmitterRecord(ctx);
        WriteXmlSources(ctx, 4, 7);
        WriteMediaRecords(ctx, 5, 7);
        WriteXmlGodparentGroups(ctx, 6, 7);
    } else {
        WriteXmlPersons(ctx, 1, 3, false);
        WriteXmlFamilies(ctx, 2, 3);
        WriteMediaRecords(ctx, 3, 3);
    }
    WriteFileTrailer(file, kind);
    file.Flush();
    file.SetLineSyntax(nullptr);
}

// Puts the document type file next to the XML file, because the DOCTYPE line names it without a
// folder. The names here must match those in WritePrologue.
void CopyDocumentType(const QString& path, int kind)
{
    const QString name = kind == xkGedcomXml ? QStringLiteral("GEDCOM60.dtd") : QStringLiteral("gedml.dtd");
    const QString from = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    const QString to = QFileInfo(path).absoluteDir().filePath(name);
    // When the export goes into the program folder both paths are the same file, and the removal
    // below would delete the only copy.
    if (!QFileInfo::exists(from) || QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return;
    // QFile::copy does not overwrite an existing file, so an older copy is removed first.
    QFile::remove(to);
    QFile::copy(from, to);  // the XML file is useful without it
}

}  // namespace

// Writes to any device and leaves out the document type file, as there need not be a folder. The
// file name is only used for the FILE line of the header.
bool WriteXmlToDevice(QIODevice& device, const QString& fileName, int kind, bool utf8)
{
    if (!AllData || (kind != xkGedml && kind != xkGedcomXml))
        return false;
    TGedcomFile file(&device);
    WriteWholeXml(file, fileName, kind, utf8);
    return !file.HasError();
}

// Refuses missing data or an unknown kind before WriteGedcomFileSafely is called, so the target is
// not touched in that case.
bool WriteXmlFile(const QString& path, int kind, bool keepCurrentName, bool utf8)
{
    if (!AllData || (kind != xkGedml && kind != xkGedcomXml))
        return false;
    return WriteGedcomFileSafely(
        path, keepCurrentName,
        [&](TGedcomFile& file, bool) {
            CopyDocumentType(path, kind);
            WriteWholeXml(file, path, kind, utf8);
        },
        &ShowProblemWhileSaving, &ShowProblemWhileSaving);
}

}  // namespace wzk
