#include "core/RecordRenderer.h"

#include "settings/TextLines.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NodeSearch.h"
#include "settings/Optionen.h"

namespace wzk {

namespace {

struct Switches {
    bool notes;
    bool sources;
};

QString LineText(TMyData* node, const Switches& sw, bool top = false);

// The notes and citations below a line that are not written yet.
QString SubLines(TMyData* node, const Switches& sw)
{
    QString text;
    for (const auto& e : node->Children()) {
        TMyData* child = e.Node.get();
        if (child && (child->GetTag() == u"NOTE" || child->GetTag() == u"SOUR"))
            text = JoinWithComma(text, LineText(child, sw));
    }
    return text;
}

QString CitationText(TMyData* node, const Switches& sw)
{
    const QString& value = node->GetValue();
    if (Options().ListShortenSources)
        return GetLinkedText(node);
    QString text = value;
    if (coretext::IsXref(value)) {
        const TMyData* source = AllData ? AllData->GetRecord(node->GetTag(), value) : nullptr;
        text = source ? ReplaceNewlinesIfOption(source->GetValueByPath(u"TITL")) : QString();
    }
    QString details = JoinWithComma(node->GetValueByPath(u"PAGE"), node->GetValueByPath(u"DATA.DATE"));
    details = JoinWithComma(details, node->GetValueByPath(u"_LINK"));
    details = JoinWithComma(details, ReplaceNewlinesIfOption(node->GetValueByPath(u"DATA.TEXT")));
    for (QStringView tag : {u"PAGE", u"_LINK"})
        SetMarkByTag(node->FindChild(tag), tag, 1);
    if (TMyData* data = node->FindChild(u"DATA"))
        SetMark(data, 1);
    if (sw.notes)
        details = JoinWithComma(details, SubLines(node, Switches{true, false}));
    return JoinWithComma(text, details);
}

// The walks below a line pass over what was written already; the line asked
// for is written whether marked or not.
QString LineText(TMyData* node, const Switches& sw, bool top)
{
    if (!node || (node->Mark && !top))
        return QString();
    if (Options().NoPrintPrivacy && IsPrivate(node))
        return QString();
    const QString& tag = node->GetTag();
    if ((tag == u"NOTE" && !sw.notes) || (tag == u"SOUR" && !sw.sources))
        return QString();
    node->Mark = 1;
    if (tag == u"SOUR")
        return CitationText(node, sw);
    QString text = ReplaceNewlinesIfOption(GetLinkedText(node));
    return JoinWithComma(text, SubLines(node, sw));
}

}  // namespace

QString RenderNodeText(TMyData* node, QList<TPerson*>* /*personList*/, const QString& prefix,
                       const QString& onlyTag, bool /*withFactLabels*/, bool /*forOutput*/, bool withNotes,
                       bool withSources, bool /*marriageBreaks*/, const QString& /*partnerText*/, bool /*forWeb*/,
                       int /*privacyMask*/)
{
    if (!node)
        return prefix;
    const Switches sw{withNotes, withSources};
    if (node->Level == 0 && !onlyTag.isEmpty()) {
        QString text = prefix;
        for (const auto& e : node->Children())
            if (e.Node && e.Node->GetTag() == onlyTag)
                text = JoinNonEmpty(text, LineText(e.Node.get(), sw), QStringLiteral("\r\n"));
        return text;
    }
    return JoinWithComma(prefix, LineText(node, sw, true));
}

}  // namespace wzk
