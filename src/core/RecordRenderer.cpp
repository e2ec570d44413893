#include "core/RecordRenderer.h"
#include "base/TextCompare.h"
#include "base/TextUtils.h"

#include "base/Coordinates.h"
#include "core/FactTitles.h"
#include "core/AllData.h"
#include "core/CallNames.h"
#include "core/CoreGlobals.h"
#include "core/DatePlaceTexts.h"
#include "core/Family.h"
#include "core/FactLabels.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NodeSearch.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/PlaceIndex.h"
#include "core/Privacy.h"
#include "core/RecordTexts.h"
#include "core/TagInfo.h"
#include "core/ValueTexts.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QHash>
#include <QLocale>
#include <QRecursiveMutex>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace wzk {

namespace {

QRecursiveMutex g_renderMutex;
// The links being followed: the tag and value of each link line, trimmed of
// blanks, compared as the texts "tag value" would be (a tag holds no blank).
// They point at the line's own texts, which stay as they are meanwhile.
struct RenderPathStep {
    QStringView tag;
    QStringView value;
};
thread_local std::vector<RenderPathStep> t_renderPath;
// How deep the renderings of this thread are nested.  A record's own lines
// nest as deep as the file formats allow (99 levels), but links can lead
// from record to record without end (a note naming the next note, thousands
// of times over): past this depth a linked record is not written but shown
// as "...", so that no chain of links can exhaust the stack.
thread_local int t_renderDepth = 0;
constexpr int kMaxRenderDepth = 256;
// The family whose married state a summary has read, and that state.
thread_local const TMyData* t_knownFamily = nullptr;
thread_local bool t_knownMarried = false;
// Guarded by the render lock, like the marks.  A thread with a mark bit of
// its own keeps labels apart; they are dropped when a new scope begins.
std::atomic<int> g_labelScopes{0};
std::atomic<int> g_labelGeneration{0};
QHash<QString, QString> g_labels;
thread_local QHash<QString, QString> t_labels;
thread_local int t_labelGeneration = -1;


[[gnu::noinline]] bool IsUnicodeNoCase(const QString& tag, QStringView wanted)
{
    return tag.compare(wanted, Qt::CaseInsensitive) == 0;
}

// Tags are ASCII almost always: fold A-Z here and leave Unicode folding to
// Qt only when a character outside ASCII turns up.  Folding keeps lengths.
// Inlined: every node of every summary meets dozens of these tests.
[[gnu::always_inline]] inline bool Is(const QString& tag, QStringView wanted)
{
    const qsizetype n = tag.size();
    if (n != wanted.size())
        return false;
    const char16_t* a = reinterpret_cast<const char16_t*>(tag.constData());
    const char16_t* b = wanted.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i];
        char16_t y = b[i];
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80)
            return IsUnicodeNoCase(tag, wanted);
        if (x >= u'a' && x <= u'z')
            x -= 32;
        if (y >= u'a' && y <= u'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

// A literal's length is known when compiling: every node of every summary
// meets dozens of these tests.
template <std::size_t N>
[[gnu::always_inline]] inline bool Is(const QString& tag, const char16_t (&wanted)[N])
{
    return tag.size() == qsizetype(N - 1) && Is(tag, QStringView(wanted, qsizetype(N - 1)));
}

template <std::size_t... N>
bool IsAnyOf(const QString& tag, const char16_t (&... tags)[N])
{
    return (Is(tag, tags) || ...);
}

// A node's tag as the many tests a node meets read it: its fold code
// (TagFoldCode, kept with the shared tag text), so that each test of a
// printable ASCII tag is one comparison; any other tag is compared as Is
// compares texts.
template <std::size_t N>
consteval quint64 RenderTagKey(const char16_t (&wanted)[N])
{
    static_assert(N >= 2 && N - 1 <= 8, "tag literals have one to eight characters");
    const quint64 key = TagFoldCodeOf(wanted, qsizetype(N - 1));
    if (key == 0)
        throw "tag literals are printable ASCII";
    return key;
}

// A tag literal with its fold code made when compiling.
struct RenderTagLiteral {
    quint64 key;
    QStringView text;

    template <std::size_t N>
    consteval RenderTagLiteral(const char16_t (&wanted)[N]) : key(RenderTagKey(wanted)), text(wanted, qsizetype(N - 1))
    {
    }
};

struct RenderTag {
    const QString& text;
    quint64 key;  // 0: not printable ASCII

    explicit RenderTag(const TMyData* node) : text(node->GetTag()), key(node->GetTagText().FoldCode()) {}
    explicit RenderTag(const QString& tag) : text(tag), key(TagFoldCode(tag)) {}
    RenderTag(const QString& tag, quint64 foldCode) : text(tag), key(foldCode) {}
};

[[gnu::always_inline]] inline bool Is(const RenderTag& tag, RenderTagLiteral wanted)
{
    return tag.key ? tag.key == wanted.key : Is(tag.text, wanted.text);
}

// Two tags as Is compares their texts; by their fold codes alone when both
// are packed (printable ASCII of up to eight characters).
[[gnu::always_inline]] inline bool Is(const RenderTag& a, const RenderTag& b)
{
    if ((a.key >> 63) && (b.key >> 63))
        return a.key == b.key;
    return Is(a.text, QStringView(b.text));
}

// The tags of a set that is a table made when compiling: a list written at
// the call was copied onto the stack at every test.
template <std::size_t N>
[[gnu::always_inline]] inline bool IsAnyOf(const RenderTag& tag, const RenderTagLiteral (&tags)[N])
{
    for (const RenderTagLiteral& t : tags)
        if (Is(tag, t))
            return true;
    return false;
}

const QString& EmptyTagText()
{
    static const QString empty;
    return empty;
}

QString LanguageText(const QString& key) { return LookupTranslation(key, false); }

QString WithColonIfAny(const QString& label) { return label.isEmpty() ? label : label + u':'; }

// The language text of the key with its colon; remembered within a label
// scope.  Called under the render lock.
QString LabelOfKey(const QString& key)
{
    if (g_labelScopes == 0)
        return WithColonIfAny(LanguageText(key));
    QHash<QString, QString>* labels = &g_labels;
    if (t_markBit != 1) {
        if (t_labelGeneration != g_labelGeneration) {
            t_labels.clear();
            t_labelGeneration = g_labelGeneration;
        }
        labels = &t_labels;
    }
    auto it = labels->constFind(key);
    if (it == labels->cend())
        it = labels->insert(key, WithColonIfAny(LanguageText(key)));
    return *it;
}

// The label of a node's own tag (LabelOfKey): the shared tag text lives as
// long as the program, so its address names it and the label remembered for
// it is found without hashing the text.
// Within a label scope; the reference holds until the thread's next lookup.
const QString& RememberedLabelOfNodeTag(const QString& sharedTag)
{
    thread_local QHash<const QString*, QString> t_byTag;
    thread_local int t_byTagGeneration = -1;
    // The last label of each of a few slots: nearly every line asks for one
    // of a handful of tags.  Pointers into the hash, dropped when it grows.
    struct Recent {
        const QString* tag = nullptr;
        const QString* label = nullptr;
    };
    thread_local Recent t_recent[16];
    if (t_byTagGeneration != g_labelGeneration) {
        t_byTag.clear();
        std::fill(std::begin(t_recent), std::end(t_recent), Recent());
        t_byTagGeneration = g_labelGeneration;
    }
    Recent& recent = t_recent[(quintptr(&sharedTag) >> 3) % std::size(t_recent)];
    if (recent.tag == &sharedTag)
        return *recent.label;
    auto it = t_byTag.constFind(&sharedTag);
    if (it == t_byTag.cend()) {
        it = t_byTag.insert(&sharedTag, LabelOfKey(sharedTag));
        std::fill(std::begin(t_recent), std::end(t_recent), Recent());
    }
    recent = {&sharedTag, &*it};
    return *it;
}

QString LabelOfNodeTag(const QString& sharedTag)
{
    if (g_labelScopes == 0)
        return LabelOfKey(sharedTag);
    return RememberedLabelOfNodeTag(sharedTag);
}

// Whether LabelOfNodeTag gives a label, without a copy of it.
bool HasLabelOfNodeTag(const QString& sharedTag)
{
    if (g_labelScopes == 0)
        return !LabelOfKey(sharedTag).isEmpty();
    return !RememberedLabelOfNodeTag(sharedTag).isEmpty();
}

// A child's value, cleaned of the output codes.
QString ValueAt(const TMyData* node, QStringView path) { return RemoveOutputCodes(node->GetValueByPath(path)); }

TMyData* FirstUnmarked(const TMyData* node, QStringView tag)
{
    TMyData* child = node->FindChild(tag);
    return child && !child->IsMarked() ? child : nullptr;
}

TMyData* FirstUnmarked(const TMyData* node, const TTagMatch& tag)
{
    TMyData* child = node->FindChild(tag);
    return child && !child->IsMarked() ? child : nullptr;
}

// The lines every event looks for, prepared once.
const TTagMatch kRenderTypeMatch(u"TYPE");
const TTagMatch kPlaceDateTags[] = {TTagMatch(u"PLAC"), TTagMatch(u"DATE")};

struct Switches {
    QList<TPerson*>* personList;
    bool withFactLabels;
    bool forOutput;
    bool withNotes;
    bool withSources;
    bool marriageBreaks;
    QString partnerText;
    bool forWeb;
    int privacyMask;

    int Level() const { return privacyMask & 3; }
};

// AppendJoinedWithSpace(text, Parenthesize(detail)) without a copy of the
// detail: a piece in brackets has no blank at either end to trim.
void AppendParenthesized(QString& text, const QString& detail)
{
    TrimBlanksKeepingRoom(text);
    if (detail.isEmpty())
        return;
    const bool enclosed = IsInParentheses(detail);
    if (!text.isEmpty())
        text += u' ';
    if (!enclosed)
        text += u'(';
    text += detail;
    if (!enclosed)
        text += u')';
}

// The prefix is taken by value: callers move their text in, so it grows in place.
QString Render(TMyData* node, QString prefix, const QString& onlyTag, const Switches& sw);

// The first RELI, ADDR and CAUS lines of a fact, as FindChild finds them,
// in one pass over the entries.
struct FactDetailLines {
    TMyData* religion = nullptr;
    TMyData* address = nullptr;
    TMyData* cause = nullptr;
};

const TTagMatch kFactDetailTags[] = {TTagMatch(u"RELI"), TTagMatch(u"ADDR"), TTagMatch(u"CAUS")};

FactDetailLines FindFactDetailLines(const TMyData* node)
{
    TMyData* found[std::size(kFactDetailTags)] = {};
    FindFirstChildren(node, kFactDetailTags, found);
    return {found[0], found[1], found[2]};
}

// The address of an ADDR line on one line with postal code and town, state
// and country.
QString AddressText(TMyData* addr)
{
    QString text = JoinLinesComma(RemoveOutputCodes(addr->GetValue()));
    AppendJoinedWithComma(text, JoinWithSpace(ValueAt(addr, u"POST"), ValueAt(addr, u"CITY")));
    AppendJoinedWithComma(text, ValueAt(addr, u"STAE"));
    return JoinWithComma(text, ValueAt(addr, u"CTRY"));
}

void MarkAddressParts(TMyData* addr)
{
    for (QStringView tag : {u"POST", u"CITY", u"STAE", u"CTRY"})
        if (TMyData* child = addr->FindChild(tag))
            child->SetMarked(true);
}

QString CoordinateText(const QString& value)
{
    const QString c = NormalizeLatitude(value);
    if (c.isEmpty())
        return QString();
    return QString::number(GetCoordDegrees(c)) + QStringLiteral("\u00b0 ") + QString::number(GetCoordMinutes(c)) +
           QStringLiteral("' ") + QLocale().toString(GetCoordSeconds(c)) + QStringLiteral("\" ") + value.left(1);
}

// The text of a link: the linked record rendered (or a source's short
// title), or the linked person's name.  Null when the link is being
// followed further up already.
QString LinkText(TMyData* node, const Switches& sw, bool* circular)
{
    const TOptions& o = Options();
    const RenderTag tag(node);
    const QString& value = node->GetValue();
    const RenderPathStep step{TrimBlanksView(tag.text), TrimBlanksView(value)};
    for (const RenderPathStep& s : t_renderPath) {
        if (s.tag == step.tag && s.value == step.value) {
            *circular = true;
            return QString();
        }
    }
    t_renderPath.push_back(step);
    QString text;
    TMyData* record = AllData ? AllData->GetRecord(tag.text, value) : nullptr;
    const bool source = Is(tag, u"SOUR");
    if (record && t_renderDepth >= kMaxRenderDepth) {
        text = QStringLiteral("...");
    } else if (record) {
        if (source && o.ListShortenSources) {
            // A short title reads no mark: the one clear below leaves the
            // record as a rendering between two clears does.
            text = RemoveOutputCodes(GetSourceShortTitle(record));
        } else {
            SetMark(record, 0);
            text = Render(record, QString(), QString(), sw);
        }
        if (o.ReplaceNewlines)
            text = JoinLinesComma(text);
        SetMark(record, 0);
        if (source && !o.ListShortenSources) {
            QString details = JoinWithComma(ValueAt(node, u"PAGE"), ValueAt(node, u"DATA.DATE"));
            AppendJoinedWithComma(details, ValueAt(node, u"_LINK"));
            AppendJoinedWithComma(details, ReplaceNewlinesIfOption(ValueAt(node, u"DATA.TEXT")));
            if (sw.withNotes)
                AppendJoinedWithComma(details, ReplaceNewlinesIfOption(ValueAt(node, u"NOTE")));
            if (sw.withNotes)
                SetMarkByTags(node, {u"PAGE", u"_LINK", u"NOTE"}, 1);
            else
                SetMarkByTags(node, {u"PAGE", u"_LINK"}, 1);
            if (TMyData* data = node->FindChild(u"DATA"))
                SetMarkByTags(data, {u"DATE", u"TEXT"}, 1);
            AppendJoinedWithComma(text, details);
        }
    } else if (TPerson* person = AllData ? AllData->GetPerson(value) : nullptr) {
        if ((o.NoPrintPrivacy && IsPrivate(person->Data)) ||
            (sw.forWeb && o.HTMLDatenschutz && !IsDeadLongEnoughPerson(person))) {
            text = QStringLiteral("...");
        } else {
            const bool markup = sw.forOutput && !sw.forWeb;
            text = GetPersonDisplayNameForOutput(person, markup);
            if (!markup)
                text = RemoveOutputCodes(text);
            if (sw.forWeb)
                text = QChar(16) + text + QChar(17);
            if (sw.personList)
                sw.personList->append(person);
        }
    }
    if (!t_renderPath.empty())
        t_renderPath.pop_back();
    return text;
}

// A value that the cleaning below leaves as it is (most are): no output
// code, no "@", no line break at either end.  Taken as it stands, without
// passing it through each cleaning step (each a reference count on a text
// other threads share).
bool IsPlainValue(const QString& value)
{
    if (value.isEmpty())
        return true;
    if (value.front() == u'\r' || value.front() == u'\n' || value.back() == u'\n')
        return false;
    return !HoldsOutputCodesOrAt(value);
}

// The text of a value that is no link.
QString PlainValueText(TMyData* node, const RenderTag& tag, QString& label)
{
    const TMyData* parent = node->GetParent();
    if (Is(tag, u"TYPE"))
        return RemoveOutputCodes(GetTypeDisplayText(node));
    if (Is(tag, u"RELA"))
        return RemoveOutputCodes(GetRelationDisplayText(node));
    if (Is(tag, u"QUAY"))
        return RemoveOutputCodes(GetQualityText(node->GetValue()));
    if ((Is(tag, u"TITL") || Is(tag, u"ABBR")) && parent && Is(parent->GetTag(), u"SOUR")) {
        QString text;
        if (TMyData* title = FirstUnmarked(parent, u"TITL")) {
            text = RemoveOutputCodes(title->GetValue());
            title->SetMarked(true);
        }
        if (TMyData* abbr = FirstUnmarked(parent, u"ABBR")) {
            abbr->SetMarked(true);
            if (text.isEmpty())
                text = RemoveOutputCodes(abbr->GetValue());
        }
        return text;
    }
    if (IsText(label, u":"))
        label.clear();
    QString text;
    if (Is(tag, u"ROLE"))
        text = GetRoleText(node->GetValue());
    else if (Is(tag, u"LATI") || Is(tag, u"LONG"))
        text = CoordinateText(node->GetValue());
    else if (const QString& value = node->GetValue(); IsPlainValue(value))
        return value;
    else
        text = value;
    text = RemoveOutputCodes(text);
    if (text.contains(u'@') && text.contains(u"@@"))
        text = ReplaceAllText(text, QStringLiteral("@@"), QStringLiteral("@"));
    return TrimLineBreaksAtEnds(text);
}

// The sign as this thread's own copy, made again when the option changes:
// the job threads take a sign as the label of nearly every life event, and
// copies of the one option text would all count references in one place.
const QString& OwnSign(const QString& sign, int slot)
{
    thread_local QString copies[5];
    QString& copy = copies[slot];
    if (QStringView(copy) != QStringView(sign))
        copy = QString(sign.constData(), sign.size());
    return copy;
}

// Lines no list shows.
bool IsLeftOutTag(const RenderTag& tag)
{
    static constexpr RenderTagLiteral kLeftOut[] = {u"SEX",  u"RIN",  u"AFN",  u"RFN",  u"REFN", u"RESN",
                                                     u"FORM", u"OBJE", u"BLOB", u"_LOC", u"CHAN", u"NCHI",
                                                     u"NMR",  u"HUSB", u"WIFE", u"CHIL"};
    return IsAnyOf(tag, kLeftOut);
}

// Steps 1-7: the label, or nothing (null) when the node is left out.
bool MakeLabel(TMyData* node, const RenderTag& tag, const QString& onlyTag, const Switches& sw, QString& label)
{
    const TOptions& o = Options();
    if (!onlyTag.isEmpty() && node->Level >= 1 && !Is(tag.text, onlyTag))
        return false;
    if ((Is(tag, u"NOTE") && !sw.withNotes) || (Is(tag, u"SOUR") && !sw.withSources) ||
        (o.NoPrintPrivacy && IsPrivate(node)) || tag.text.isEmpty() ||
        IsLeftOutTag(tag)) {
        SetMark(node, 1);
        return false;
    }
    const TMyData* parent = node->GetParent();
    if (Is(tag, u"BIRT"))
        label = OwnSign(o.geboren, 0);
    else if (Is(tag, u"CHR") || Is(tag, u"BAPM"))
        label = OwnSign(o.getauft, 1);
    else if (Is(tag, u"DEAT"))
        label = OwnSign(o.gestorben, 2);
    else if (Is(tag, u"BURI"))
        label = OwnSign(o.begraben, 3);
    else if (Is(tag, u"DIV")) {
        // "DIV N" tells that the couple was not divorced: no sign, no line.
        if (!IsDivorceLine(node)) {
            SetMark(node, 1);
            return false;
        }
        label = OwnSign(o.geschieden, 4);
    }
    else if (Is(tag, u"MARR")) {
        const TMyData* family = node->GetRoot();
        if (!(family == t_knownFamily ? t_knownMarried : IsMarriedFamily(family))) {
            SetMark(node, 1);
            return false;
        }
        label = PendingMarriageSign();
        ResetPendingMarriageSign();
    } else if (Is(tag, u"EVEN") || Is(tag, u"FACT")) {
        label = RemoveOutputCodes(GetFactLabel(node, true));
        if (TMyData* type = node->FindChild(u"TYPE"))
            type->SetMarked(true);
    } else if (Is(tag, u"ASSO") || Is(tag, u"_ASSO")) {
        if (TMyData* rela = node->FindChild(u"RELA")) {
            label = RemoveOutputCodes(GetRelationDisplayText(rela));
            rela->SetMarked(true);
        } else {
            label = LanguageText(tag.text);
        }
        label += u':';
    } else if (Is(tag, u"NAME")) {
        label = LanguageText(QStringLiteral("NAME"));
        const QString type = RemoveOutputCodes(GetTypeDisplayText(node));
        if (!type.isEmpty())
            AppendJoinedWithSpace(label, u'(' + type + u')');
        label = WithColonIfAny(label);
    } else if (Is(tag, u"TYPE"))
        label = QStringLiteral("(");
    else if (Is(tag, u"_LINK"))
        label = LabelOfKey(QStringLiteral("URL"));
    else {
        const bool witness = Is(tag, u"_WITN") && parent && Is(parent->GetTag(), u"MARR");
        label = witness ? LabelOfKey(QStringLiteral("MARR._WITN")) : LabelOfNodeTag(tag.text);
    }
    if (node->Level >= 1 && label.isEmpty()) {
        SetMark(node, 1);
        return false;
    }
    return true;
}

bool LabelClearedForValue(TMyData* node, const RenderTag& tag, const QString& onlyTag, const Switches& sw)
{
    const TMyData* parent = node->GetParent();
    const RenderTag parentTag = parent ? RenderTag(parent) : RenderTag(EmptyTagText());
    if (!sw.withFactLabels && node->Level <= 1 && (IsInIndiRecord(node) || node->GetRoot()->GetTag() == u"FAM"))
        return true;
    static constexpr RenderTagLiteral kUnlabelled[] = {u"DATE", u"PLAC", u"NOTE", u"RELI", u"NAME", u"ADDR"};
    static constexpr RenderTagLiteral kSourceTitles[] = {u"TITL", u"ABBR", u"PAGE"};
    static constexpr RenderTagLiteral kAddressParts[] = {u"ADR1", u"ADR2", u"ADR3", u"CITY",
                                                         u"STAE", u"POST", u"CTRY"};
    if (IsAnyOf(tag, kUnlabelled))
        return true;
    if (Is(tag, u"SOUR") && Is(tag.text, onlyTag))
        return true;
    if (Is(parentTag, u"SOUR") && IsAnyOf(tag, kSourceTitles))
        return true;
    if (Is(parentTag, u"ADDR") && IsAnyOf(tag, kAddressParts))
        return true;
    return node->Level == 2 && Is(tag, u"_ASSO");
}

// Steps 9.1-9.4 and 10 for a node with a value.  False when the node is
// left out (a link followed further up already).
bool ValueLine(TMyData* node, const RenderTag& tag, QString& prefix, const QString& onlyTag, const Switches& sw,
               const QString& factLabel)
{
    // Most value lines (dates, places) write no label: no copy of it then.
    QString label = LabelClearedForValue(node, tag, onlyTag, sw) ? QString() : factLabel;
    QString text;
    if (coretext::IsXref(node->GetValue()) && node->GetXrefId().isEmpty()) {
        bool circular = false;
        text = LinkText(node, sw, &circular);
        if (circular)
            return false;
    } else {
        text = PlainValueText(node, tag, label);
    }
    if (IsText(label, u"(")) {
        AppendJoinedWithSpace(prefix, u'(' + text + u')');
        label.clear();
    } else {
        if (Is(tag, u"ADDR")) {
            text = JoinLinesComma(text);
            AppendJoinedWithComma(text, JoinWithSpace(ValueAt(node, u"POST"), ValueAt(node, u"CITY")));
            AppendJoinedWithComma(text, ValueAt(node, u"STAE"));
            AppendJoinedWithComma(text, ValueAt(node, u"CTRY"));
            MarkAddressParts(node);
            if (!text.isEmpty())
                text = u'(' + text + u')';
        } else if (Is(tag, u"NOTE") || Is(tag, u"SOUR")) {
            text = RemoveCommentLines(text);
        }
        if (text.isEmpty()) {
            label.clear();
        } else if (node->Level == 1) {
            TMyData* lines[std::size(kPlaceDateTags)] = {};
            FindFirstChildren(node, kPlaceDateTags, lines);
            // Places need privacy level 2, dates level 3.
            const QString place = sw.Level() >= 2 && lines[0] ? RemoveOutputCodes(lines[0]->GetValue()) : QString();
            const QString date = sw.Level() >= 3 && lines[1] ? RemoveOutputCodes(lines[1]->GetValue()) : QString();
            label = AppendDatePlaceValue(QString(), label, place, date, text);
            for (TMyData* line : lines)
                if (line)
                    line->SetMarked(true);
        } else {
            AppendJoinedWithSpace(label, text);
        }
    }
    const TMyData* parent = node->GetParent();
    const bool noteOrSource = Is(tag, u"NOTE") || Is(tag, u"SOUR");
    const bool ownLine =
        (node->Level == 1 && !(parent && (Is(parent->GetTag(), u"NOTE") || Is(parent->GetTag(), u"SOUR")))) ||
        noteOrSource;
    if (ownLine)
        AppendJoined(prefix, label, noteOrSource && node->Level >= 2 ? QStringLiteral("; ") : kCrLf);
    else
        AppendJoinedWithComma(prefix, label);
    return true;
}

// A place or date line below a fact that is a plain leaf (most are): a value
// IsPlainValue takes as it stands, nothing below, a label for its tag.
// Render gives such a line as its value without blanks at the ends, and
// marks it; here without the label and value steps, and read where it lies
// (a copy would count a reference on a text the other job threads share).
// False, nothing done, for any other line.
bool PlainDetailLeafText(TMyData* line, QStringView& text)
{
    if (line->Level < 2 || !line->Children().empty())
        return false;
    const QString& value = line->GetValue();
    if (value.isEmpty() || IsText(value, u"Y") || !IsPlainValue(value) || !HasLabelOfNodeTag(line->GetTag()))
        return false;
    // A leaf holds no privacy line: IsPrivate cannot hide it.
    text = TrimBlanksView(value);
    line->SetMarked(true);
    return true;
}

// A place or date line below a fact as Render gives it, marked done: a view
// of the line's value, or of the rendering kept in owned.
QStringView DetailLineText(TMyData* line, const Switches& sw, QString& owned)
{
    QStringView text;
    if (PlainDetailLeafText(line, text))
        return text;
    owned = Render(line, QString(), QString(), sw);
    SetMark(line, 1);
    return owned;
}

// Steps 9.5 and 11 for a node without a value.
void EventLine(TMyData* node, const RenderTag& tag, QString& prefix, const Switches& sw, const QString& factLabel)
{
    QString town;  // the place of a residence "Y" while the data is read only
    if (Is(tag, u"RESI") && node->GetValue() == u"Y") {
        const QString city = node->GetValueByPath(u"ADDR.CITY");
        if (!city.isEmpty() && DataIsReadOnly()) {
            town = RemoveOutputCodes(city);
        } else if (!city.isEmpty()) {
            const bool changed = node->SetValueByPath(u"PLAC", city);
            if (TPerson* person = node->GetOwnerPerson(); person && changed)
                person->SetModified(true);
            node->SetValue(QString());
        }
    }
    QString placeOwned, dateOwned;
    QStringView placeText, dateText;
    TMyData* placeDate[std::size(kPlaceDateTags)] = {};
    FindFirstChildren(node, kPlaceDateTags, placeDate);
    TMyData* place = placeDate[0];
    TMyData* date = placeDate[1];
    if (place && sw.Level() >= 2 && !place->IsMarked()) {
        placeText = DetailLineText(place, sw, placeOwned);
    } else if (!place && sw.Level() >= 2) {
        placeText = town;
    }
    if (date && sw.Level() >= 3 && !date->IsMarked())
        dateText = DetailLineText(date, sw, dateOwned);
    const bool withLabel = !((!sw.withFactLabels && node->Level <= 1 && IsInIndiRecord(node)) || Is(tag, u"DATA"));
    const QString& label = withLabel ? factLabel : EmptyTagText();
    if (!placeText.isEmpty() || !dateText.isEmpty()) {
        // The line is built in room kept from line to line of this thread.
        thread_local QString t_line;
        QString& line = t_line;
        line.truncate(0);
        AppendDatePlaceOfViews(line, label, placeText, dateText);
        if (Is(tag, u"DEAT")) {
            AppendJoinedWithSpace(line, Parenthesize(GetStillbornText(node)));
            SetMarkByTag(node, u"AGE", 1);
        }
        if (Is(tag, u"DATA"))
            AppendJoinedWithComma(prefix, line);
        else
            AppendJoined(prefix, line, kCrLf);
    } else if (place || date || Is(tag, u"MARR")) {
        AppendJoined(prefix, label, kCrLf);
    } else if (Is(tag, u"DEAT")) {
        const QString stillborn = GetStillbornText(node);
        if (!stillborn.isEmpty()) {
            AppendJoined(prefix, JoinWithSpace(label, stillborn), kCrLf);
            SetMarkByTag(node, u"AGE", 1);
        }
    } else if (node->GetValue() == u"Y") {
        AppendJoined(prefix, JoinWithSpace(label, TranslateKey(QStringLiteral("unknown"))), kCrLf);
    }
    if (TMyData* type = FirstUnmarked(node, kRenderTypeMatch)) {
        const QString text = RemoveOutputCodes(GetTypeDisplayText(type));
        if (!text.isEmpty())
            AppendJoinedWithSpace(prefix, u'(' + text + u')');
        type->SetMarked(true);
    }
    if (Is(tag, u"MARR")) {
        if (sw.marriageBreaks && !sw.partnerText.isEmpty()) {
            if (placeText.isEmpty() && dateText.isEmpty())
                prefix += u' ' + sw.partnerText + kCrLf;
            else
                prefix += kCrLf + kCrLf + sw.partnerText + kCrLf;
        } else {
            // A colon ends date and place, as in the short text: the
            // partner's name must not read as part of the place
            // ("Chapel Royal, St. James Palace: Mary of Teck").
            if (!sw.partnerText.isEmpty() && !(placeText.isEmpty() && dateText.isEmpty()))
                prefix += u':';
            AppendJoinedWithSpace(prefix, sw.partnerText);
        }
        if (sw.personList)
            sw.personList->append(nullptr);
    }
}

QString Render(TMyData* node, QString prefix, const QString& onlyTag, const Switches& swIn)
{
    struct Nesting {
        Nesting() { ++t_renderDepth; }
        ~Nesting() { --t_renderDepth; }
    } nesting;
    const TOptions& o = Options();
    const RenderTag tag(node);

    // The person's own name, surname first.
    if (Is(tag, u"NAME") && node->GetParent() && Is(node->GetParent()->GetTag(), u"INDI")) {
        if (!onlyTag.isEmpty() && node->Level >= 1 && !Is(tag.text, onlyTag))
            return prefix;
        if (!(o.NoPrintPrivacy && IsPrivate(node))) {
            SetMark(node, 1);
            return JoinWithSpace(prefix, GetNameTextSurnameFirst(node, true));
        }
    }
    QString label;
    if (!MakeLabel(node, tag, onlyTag, swIn, label))
        return prefix;

    Switches sw = swIn;
    const bool root = node->Level == 0;
    const qsizetype before = prefix.size();
    if (!root || Is(tag, u"NOTE")) {
        const QString& value = node->GetValue();
        if (!value.isEmpty() && !IsText(value, u"Y")) {
            if (!ValueLine(node, tag, prefix, onlyTag, sw, label))
                return prefix;
        } else {
            EventLine(node, tag, prefix, sw, label);
        }
    }

    // A fact that wrote no line of its own gets one for its details below.
    const bool ownLine = prefix.size() != before;
    if (!sw.withFactLabels && node->Level <= 1 && IsInIndiRecord(node))
        label.clear();

    // The lines below.
    if (!root)
        node->SetMarked(true);
    const bool walk = (!Is(tag, u"PLAC") && sw.Level() == 3) || (!onlyTag.isEmpty() && !Is(tag.text, onlyTag));
    if (!walk)
        return prefix;
    const bool source = Is(tag, u"SOUR");
    // A line with no lines below (most are): of all that follows only the
    // final trims apply.
    if (node->Children().empty()) {
        if (source && o.ReplaceNewlines)
            prefix = JoinLinesComma(prefix);
        TrimBlanksKeepingRoom(prefix);
        return prefix;
    }
    const QString childOnlyTag = root ? onlyTag : QString();

    // Straight over the entries: rendering a child never adds or removes a
    // line of this node (a residence's place goes below the residence).
    QString notes;
    for (const auto& entry : node->Children())
        if (TMyData* child = entry.Node.get(); child && !child->IsMarked() && Is(RenderTag(child), u"NOTE"))
            notes = Render(child, std::move(notes), childOnlyTag, sw);
    if (o.ReplaceNewlines)
        notes = JoinLinesComma(notes);
    QString sources;
    for (const auto& entry : node->Children())
        if (TMyData* child = entry.Node.get(); child && !child->IsMarked() && Is(RenderTag(child), u"SOUR"))
            sources = Render(child, std::move(sources), childOnlyTag, sw);
    if (onlyTag.isEmpty()) {
        for (const auto& entry : node->Children()) {
            TMyData* child = entry.Node.get();
            if (!child || child->IsMarked() || !(Is(RenderTag(child), u"SOUR") || (source && !o.ListShortenSources)))
                continue;
            if (o.ListShortenSources) {
                const QString& value = child->GetValue();
                if (coretext::IsXref(value)) {
                    if (TMyData* record = AllData ? AllData->GetRecord(child->GetTag(), value) : nullptr) {
                        sources = RemoveOutputCodes(GetSourceShortTitle(record));
                        SetMark(record, 1);
                    }
                } else {
                    sources = RemoveOutputCodes(value);
                }
                if (!sources.isEmpty())
                    sources = JoinWithSpace(TranslateKey(QStringLiteral("SOUR")) + u':', sources);
            } else {
                sources = Render(child, std::move(sources), childOnlyTag, sw);
            }
            SetMark(child, 1);
        }
    }
    if (o.ReplaceNewlines)
        sources = JoinLinesComma(sources);

    // Details of a fact.
    QString religion, address, cause, associates;
    bool godparents = false;
    if (node->Level == 1) {
        const FactDetailLines lines = FindFactDetailLines(node);
        if (TMyData* reli = lines.religion) {
            religion = RemoveOutputCodes(reli->GetValue());
            reli->SetMarked(true);
        }
        if (TMyData* addr = lines.address) {
            address = AddressText(addr);
            SetMark(addr, 1);
            if (address == GetPlaceText(node))
                address.clear();
            if (Is(tag, u"RESI"))
                for (const QString& t : {QStringLiteral("PHON"), QStringLiteral("FAX"), QStringLiteral("EMAIL"),
                                         QStringLiteral("WWW")})
                    address = AppendSubRecordText(address, node, t);
        }
        if (TMyData* caus = lines.cause) {
            cause = PrefixWithKeyText(Is(tag, u"DEAT") ? QStringLiteral("CauseOfDeath") : QStringLiteral("CAUS"),
                                      RemoveOutputCodes(caus->GetValue()));
            caus->SetMarked(true);
        }
        const bool personProp = TagInfo && TagInfo->IndiTagProperty(tag.text, 10);
        const bool familyProp = TagInfo && TagInfo->FamTagProperty(tag.text, 10);
        godparents = personProp;
        if (personProp || familyProp) {
            for (const auto& entry : node->Children())
                if (TMyData* child = entry.Node.get(); child && !child->IsMarked() && Is(RenderTag(child), u"_ASSO"))
                    associates = Render(child, std::move(associates), QString(), sw);
            for (const auto& entry : node->Children()) {
                TMyData* child = entry.Node.get();
                if (!child || child->IsMarked())
                    continue;
                if ((personProp && Is(RenderTag(child), u"_GODP")) || (familyProp && Is(RenderTag(child), u"_WITN"))) {
                    AppendJoinedWithComma(associates, RemoveOutputCodes(child->GetValue()));
                    child->SetMarked(true);
                }
            }
        }
    }

    // The record body.
    const qsizetype remembered = prefix.size();
    if (source) {
        for (QStringView t : {u"TITL", u"ABBR"})
            if (TMyData* child = FirstUnmarked(node, t))
                prefix = Render(child, std::move(prefix), childOnlyTag, sw);
        if (!o.ListShortenSources) {
            for (QStringView t : {u"AUTH", u"PUBL", u"PAGE", u"DATA", u"TEXT", u"NOTE"}) {
                TMyData* child = node->FindChild(t);
                if (child && !child->IsMarked())
                    prefix = Render(child, std::move(prefix), childOnlyTag, sw);
                else if (child && Is(RenderTag(child), u"NOTE"))
                    AppendJoined(prefix, notes, QStringLiteral("; "));
            }
        }
    }
    if (!(source && o.ListShortenSources)) {
        for (const auto& entry : node->Children()) {
            TMyData* child = entry.Node.get();
            if (!child || child->IsMarked())
                continue;
            prefix = Render(child, std::move(prefix), childOnlyTag, sw);
            if (Is(RenderTag(child), u"MARR"))
                sw.partnerText.clear();
        }
    }

    // The tail.
    if (source && o.ReplaceNewlines)
        prefix = JoinLinesComma(prefix);
    if (Is(tag, u"MARR") && sw.marriageBreaks && prefix.size() > remembered)
        prefix.insert(remembered, kCrLf);
    if (!associates.isEmpty())
        associates = TranslateKey(godparents ? QStringLiteral("Godparents") : QStringLiteral("WitnessesOfMarriage")) +
                     QStringLiteral(": ") + associates;
    if (node->Level == 1) {
        QString detail = JoinWithComma(religion, cause);
        const QString semicolon = QStringLiteral("; ");
        AppendJoined(detail, associates, semicolon);
        AppendJoined(detail, address, semicolon);
        AppendJoined(detail, notes, semicolon);
        if (o.ListShortenSources)
            AppendJoined(detail, sources, semicolon);
        if (ownLine || detail.isEmpty())
            AppendParenthesized(prefix, detail);
        else
            AppendJoined(prefix, JoinWithSpace(label, Parenthesize(detail)), kCrLf);
        if (!o.ListShortenSources) {
            if (o.ReplaceNewlines)
                prefix = detail.isEmpty() ? JoinWithComma(prefix, sources) : JoinWithSpace(prefix, sources);
            else
                AppendJoined(prefix, sources, kCrLf);
        }
        sources.clear();
    }
    if (!o.ListShortenSources && root && source) {
        AppendJoined(sources, prefix, u"; ");
        return sources;
    }
    AppendJoined(prefix, sources, u"; ");
    return prefix;
}

// Whether a person's or family's own lines of the tags can be rendered
// straight: each tag names lines of the record (no note or source), and
// every line sits below the record.
bool IsPlainRootCase(const TMyData* node, std::span<const QString> tags)
{
    const RenderTag tag(node);
    if (node->Level != 0 || !(Is(tag, u"INDI") || Is(tag, u"FAM")))
        return false;
    for (const QString& onlyTag : tags)
        if (onlyTag.isEmpty() || Is(tag.text, onlyTag) || Is(onlyTag, u"NOTE") || Is(onlyTag, u"SOUR"))
            return false;
    for (const auto& e : node->Children())
        if (e.Node && e.Node->Level < 1)
            return false;
    return true;
}

// A record hidden by the privacy option is only marked done.
bool LeftOutAsPrivate(TMyData* node)
{
    if (!(Options().NoPrintPrivacy && IsPrivate(node)))
        return false;
    SetMark(node, 1);
    return true;
}

// A person's or family's own lines of one tag, as Render gives them for the
// record with that tag: only those lines are rendered, instead of asking
// every line of the record (and the record's label) once per tag.  False
// when the record is not such a plain case; Render handles it then.
bool RenderRootLinesOfTag(TMyData* node, QString& prefix, const QString& onlyTag, const Switches& swIn)
{
    if (!IsPlainRootCase(node, {&onlyTag, 1}))
        return false;
    if (LeftOutAsPrivate(node))
        return true;
    // Straight over the child list: a summary asks each person for five tags.
    const auto& children = node->Children();
    Switches sw = swIn;
    const RenderTag only(onlyTag);
    // Rendering never adds or removes lines of the record, only marks them.
    for (const auto& e : children) {
        TMyData* child = e.Node.get();
        if (!child || child->IsMarked())
            continue;
        const RenderTag childTag(child);
        if (Is(childTag, only))
            prefix = Render(child, std::move(prefix), onlyTag, sw);
        if (Is(childTag, u"MARR"))
            sw.partnerText.clear();
    }
    AppendJoined(prefix, QString(), QStringLiteral("; "));
    return true;
}

// RenderRootLinesOfTag for each tag in turn, the record's lines read once:
// rendering a line marks lines, never adds or removes one of the record, so
// each tag's lines are those the pass found, taken in their order and
// skipped when marked by then.  Only without a partner text (no line's
// rendering depends on a marriage before it).  False, with nothing done,
// when one tag is no plain case.
bool RenderRootLinesOfTags(TMyData* node, QString& prefix, std::span<const QString> tags, const Switches& sw)
{
    if (!sw.partnerText.isEmpty() || !IsPlainRootCase(node, tags))
        return false;
    if (LeftOutAsPrivate(node))
        return true;
    const auto& children = node->Children();
    QVarLengthArray<quint64, 16> wanted;
    for (const QString& onlyTag : tags)
        wanted.push_back(RenderTag(onlyTag).key);
    struct Line {
        qsizetype tag;
        TMyData* node;
    };
    QVarLengthArray<Line, 16> lines;
    for (const auto& e : children) {
        TMyData* child = e.Node.get();
        if (!child)
            continue;
        const RenderTag childTag(child);
        for (qsizetype t = 0; t < wanted.size(); ++t)
            if (Is(childTag, RenderTag(tags[t], wanted[t])))
                lines.push_back({t, child});
    }
    for (qsizetype t = 0; t < qsizetype(tags.size()); ++t) {
        for (const Line& line : lines)
            if (line.tag == t && !line.node->IsMarked())
                prefix = Render(line.node, std::move(prefix), tags[t], sw);
        AppendJoined(prefix, QString(), u"; ");
    }
    return true;
}

}  // namespace

TRenderLock::TRenderLock() : m_locked(t_markBit == 1)
{
    if (m_locked)
        g_renderMutex.lock();
}

TRenderLock::~TRenderLock()
{
    if (m_locked)
        g_renderMutex.unlock();
}

TKnownMarriage::TKnownMarriage(const TMyData* family, bool married)
    : m_family(t_knownFamily), m_married(t_knownMarried)
{
    t_knownFamily = family;
    t_knownMarried = married;
}

TKnownMarriage::~TKnownMarriage()
{
    t_knownFamily = m_family;
    t_knownMarried = m_married;
}

TRenderLabelScope::TRenderLabelScope()
{
    TRenderLock lock;
    if (g_labelScopes++ == 0)
        ++g_labelGeneration;
}

TRenderLabelScope::~TRenderLabelScope()
{
    TRenderLock lock;
    if (--g_labelScopes == 0)
        g_labels.clear();
}

void ClearRenderPath() { t_renderPath.clear(); }

namespace {
std::atomic<int> g_readOnlyScopes{0};
}  // namespace

TReadOnlyDataScope::TReadOnlyDataScope() { ++g_readOnlyScopes; }
TReadOnlyDataScope::~TReadOnlyDataScope() { --g_readOnlyScopes; }
bool DataIsReadOnly() { return g_readOnlyScopes.load(std::memory_order_relaxed) > 0; }

bool RecordTextMayChangeData(const TMyData* record)
{
    if (!record || DataIsReadOnly())
        return false;
    QVarLengthArray<const TMyData*, 32> stack;
    stack.push_back(record);
    while (!stack.empty()) {
        const TMyData* n = stack.back();
        stack.pop_back();
        // The tag first: tags are shared and at hand, values are not.
        if (Is(n->GetTag(), u"RESI") && n->GetValue() == u"Y" && !n->GetValueByPath(u"ADDR.CITY").isEmpty())
            return true;
        for (const auto& e : n->Children())
            if (e.Node)
                stack.push_back(e.Node.get());
    }
    return false;
}

bool RenderingMayChangeData(const TPerson* person, bool withFamilies)
{
    if (!person || !person->Data || DataIsReadOnly())
        return false;
    if (RecordTextMayChangeData(person->Data))
        return true;
    const int families = person->FamilyCount();
    for (int i = 0; i < families; ++i) {
        const TMyData* family = person->FindFamily(i);
        if (!family || (withFamilies && RecordTextMayChangeData(family)))
            return true;
    }
    return false;
}

QString RenderNodeText(TMyData* node, QList<TPerson*>* personList, QString prefix, const QString& onlyTag,
                       bool withFactLabels, bool forOutput, bool withNotes, bool withSources, bool marriageBreaks,
                       const QString& partnerText, bool forWeb, int privacyMask)
{
    if (!node)
        return prefix;
    TRenderLock lock;
    const Switches sw{personList, withFactLabels, forOutput, withNotes,  withSources,
                      marriageBreaks, partnerText, forWeb,  privacyMask};
    // The plain case touches the prefix only once it has taken it on.
    if (RenderRootLinesOfTag(node, prefix, onlyTag, sw))
        return prefix;
    return Render(node, std::move(prefix), onlyTag, sw);
}

QString RenderSubtreeText(TMyData* node, QList<TPerson*>* personList, QString prefix, const QString& onlyTag,
                          bool forOutput, bool withNotes, bool withSources, bool marriageBreaks, bool forWeb,
                          int privacyMask)
{
    return RenderNodeText(node, personList, std::move(prefix), onlyTag, true, forOutput, withNotes, withSources,
                          marriageBreaks, QString(), forWeb, privacyMask);
}

QString RenderSubtreeTextOfTags(TMyData* node, QList<TPerson*>* personList, QString prefix,
                                std::span<const QString> tags, bool forOutput, bool withNotes, bool withSources,
                                bool marriageBreaks, bool forWeb, int privacyMask)
{
    if (!node)
        return prefix;
    TRenderLock lock;
    const Switches sw{personList, true, forOutput, withNotes, withSources, marriageBreaks, QString(), forWeb, privacyMask};
    if (RenderRootLinesOfTags(node, prefix, tags, sw))
        return prefix;
    for (const QString& onlyTag : tags)
        if (!RenderRootLinesOfTag(node, prefix, onlyTag, sw))
            prefix = Render(node, std::move(prefix), onlyTag, sw);
    return prefix;
}

QString RenderSubtreeTextEx(TMyData* node, QList<TPerson*>* personList, QString prefix,
                            const QString& onlyTag, bool forOutput, bool withNotes, bool withSources,
                            bool marriageBreaks, const QString& partnerText, bool forWeb, int privacyMask)
{
    return RenderNodeText(node, personList, std::move(prefix), onlyTag, true, forOutput, withNotes, withSources,
                          marriageBreaks, partnerText, forWeb, privacyMask);
}

QString AppendSubRecordText(const QString& text, TMyData* node, const QString& tag)
{
    TMyData* child = node ? node->FindChild(tag) : nullptr;
    if (!child)
        return text;
    const TOptions& o = Options();
    const QString sub = RenderSubtreeText(child, nullptr, QString(), QString(), true, o.ListNotes, o.ListSources, false,
                                          false, kPrivacyShowAll);
    return JoinWithComma(text, CallNameMarksToBookMarkup(sub));
}

}  // namespace wzk
