/*
 * Turns a person's record tree into the text of JSON members, without the braces around them, so
 * the caller has to supply the enclosing object. BuildMatchPersonJson() reads the name parts and
 * the sex by path and can append the array that GetEventsJson() builds from the node's direct
 * child lines. Values pass through EscapeJsonText() on their way into a line, while keys are
 * written as given. Empty text stands for "nothing to send" throughout, and a null node gives it
 * too.
 */
#include "research/MatchRequestJson.h"

#include "settings/TextLines.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/Person.h"
#include "dates/DateKeywords.h"

namespace wzk {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QString kJoin = QStringLiteral(",\r\n");

// indent, two blanks, "key" : "value"
QString FieldLine(const QString& lead, const QString& key, const QString& value)
{
    return lead + u'"' + key + QStringLiteral("\" : \"") + EscapeJsonText(value) + u'"';
}

bool IsMatchEvent(QStringView tag)
{
    return tag == u"BIRT" || tag == u"CHR" || tag == u"OCCU" || tag == u"DEAT" || tag == u"BURI" || tag == u"MARR";
}

}  // namespace

QString EscapeJsonText(const QString& text)
{
    // The backslash has to go first: after the quote's turn it would double the backslash just
    // added, and \" would become \\", which ends the string early.
    QString out = text;
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'"', QStringLiteral("\\\""));
    out.replace(u'\t', QStringLiteral("\\t"));
    out.replace(u'\r', QStringLiteral("\\r"));
    out.replace(u'\n', QStringLiteral("\\n"));
    out.replace(u'\f', QStringLiteral("\\f"));
    out.replace(u'\b', QStringLiteral("\\b"));
    return out;
}

QString GetEventsJson(const TMyData* node, const QString& indent, const QString& key)
{
    if (!node)
        return QString();
    QString text;
    for (const TMyData::Entry& e : node->Children()) {
        const TMyData* line = e.Node.get();
        if (!line || !IsMatchEvent(line->GetTag()))
            continue;
        const bool occupation = line->GetTag() == u"OCCU";
        const QString date = line->GetValueByPath(u"DATE");
        const QString place = GetPlaceText(line);
        // An occupation stays without date and place because its own value is sent as "header".
        if (!occupation && date.isEmpty() && place.isEmpty())
            continue;
        // Empty text also marks the first event: the key and bracket are opened only here, so a
        // node without a qualifying event yields no empty array.
        if (text.isEmpty())
            text = indent + QStringLiteral("  \"") + key + QStringLiteral("\" : [");
        else
            text += u',';
        const QString lead = indent + QStringLiteral("      ");
        QString fields = FieldLine(lead, QStringLiteral("event_type"), line->GetTag());
        if (!date.isEmpty())
            fields = JoinNonEmptyRaw(fields, FieldLine(lead, QStringLiteral("date"), DateKeywordsToGedcom(date)), kJoin);
        if (!place.isEmpty())
            fields = JoinNonEmptyRaw(fields, FieldLine(lead, QStringLiteral("place"), place), kJoin);
        // The plain join is enough, as fields already holds at least the event_type line.
        if (occupation)
            fields += kJoin + FieldLine(lead, QStringLiteral("header"), line->GetValue());
        text += kLineEnd + indent + QStringLiteral("    {") + kLineEnd + fields + kLineEnd + indent +
                QStringLiteral("    }");
    }
    if (!text.isEmpty())
        text += kLineEnd + indent + QStringLiteral("  ]");
    return text;
}

QString BuildMatchPersonJson(const TMyData* node, const QString& indent, bool events)
{
    if (!node)
        return QString();
    const QString lead = indent + QStringLiteral("  ");
    struct Member {
        const char16_t* key = nullptr;
        const char16_t* path = nullptr;
    };
    // The order here is the order of the members in the output.
    static const Member members[] = {
        {u"first_name", u"NAME.GIVN"},  {u"last_name", u"NAME.SURN"},
        {u"name_prefix", u"NAME.NPFX"}, {u"name_suffix", u"NAME.NSFX"},
        {u"married_last_name", u"NAME._MARNM"}, {u"gender", u"SEX"},
    };
    QString text;
    for (const Member& m : members) {
        const QString value = node->GetValueByPath(QStringView(m.path));
        if (!value.isEmpty())
            text = JoinNonEmptyRaw(text, FieldLine(lead, QString::fromUtf16(m.key), value), kJoin);
    }
    // Passes indent, not lead, since GetEventsJson() adds the two blanks itself; with lead the
    // array would sit two columns too deep.
    if (events)
        text = JoinNonEmptyRaw(text, GetEventsJson(node, indent, QStringLiteral("events")), kJoin);
    return text;
}

// The person's members (core/Person.h) live here with the JSON they give.
QString TPerson::GetMatchPersonJson() const { return BuildMatchPersonJson(Data, QString(), true); }

// Leaves the events out, unlike GetMatchPersonJson().
QString TPerson::GetMatchPersonJsonIndented(const QString& indent) const
{
    return BuildMatchPersonJson(Data, indent, false);
}

}  // namespace wzk
