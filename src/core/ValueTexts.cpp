/*
 * Turns coded values of data lines into texts of the interface language, and a shown relation back
 * into its coded value. The display functions build a dotted key, ask Text for its translation and
 * fall back to the value itself when that is empty. Only SetAssociationRelation writes to the
 * data. The task status is read once as a text and once as a number; both go through
 * TaskStatusValue, so they treat the stored digits alike.
 */
#include "core/ValueTexts.h"

#include "base/TextUtils.h"
#include "core/MyData.h"
#include "services/Language.h"

namespace wzk {

namespace {

bool SameTextNoCase(const QString& a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The node's own tag is tested before its children, and null passes through, so callers need to
// test only the result.
const TMyData* LineOrChild(const TMyData* node, QStringView tag)
{
    if (!node)
        return nullptr;
    return SameTextNoCase(node->GetTag(), tag) ? node : node->FindChild(tag);
}

// "<parent tag>.<tag>[.<value>]"
QString ValueKey(const TMyData* line, QStringView tag, const QString& value)
{
    // A TYPE line with the value RELI below MARR gives "MARR.TYPE.RELI". Without a parent tag the
    // key starts at the tag itself, and an empty value adds no trailing dot.
    QString key;
    if (const TMyData* parent = line->GetParent(); parent && !parent->GetTag().isEmpty())
        key = parent->GetTag() + u'.';
    key += tag;
    if (!value.isEmpty())
        key += u'.' + value;
    return key;
}

// Without loaded language texts every lookup would answer with its key.
QString Text(const QString& key)
{
    return LanguageListsExist() ? LookupTranslation(QStringLiteral("GEDCOM.") + key, false) : QString();
}

QString TaskStatusValue(const QString& value)
{
    if (value == u"0")
        return QStringLiteral("OPEN");
    if (value == u"1")
        return QStringLiteral("COMPLETED");
    return value;
}

}  // namespace

QString GetTypeDisplayText(const TMyData* node)
{
    const TMyData* type = LineOrChild(node, u"TYPE");
    if (!type)
        return QString();
    QString value = type->GetValue();
    const TMyData* parent = type->GetParent();
    // Two English spellings share the code RELI for the lookup only; without a text the value is
    // still returned as stored.
    if (parent && parent->GetTag() == u"MARR" &&
        (SameTextNoCase(value, u"Religious") || SameTextNoCase(value, u"Religious marriage")))
        value = QStringLiteral("RELI");
    const QString text = Text(ValueKey(type, u"TYPE", value));
    return text.isEmpty() ? type->GetValue() : text;
}

QString GetRelationDisplayText(const TMyData* node)
{
    const TMyData* rela = LineOrChild(node, u"RELA");
    if (!rela)
        return QString();
    const QString key = ValueKey(rela, u"RELA", rela->GetValue());
    QString text = Text(key);
    // A parent tag with a leading underscore can borrow the text of the plain tag: "_X.RELA.Y" is
    // tried again as "X.RELA.Y".
    if (text.isEmpty() && key.startsWith(u'_'))
        text = Text(key.mid(1));
    return text.isEmpty() ? rela->GetValue() : text;
}

bool SetAssociationRelation(TMyData* node, const QString& shownText)
{
    if (!node)
        return false;
    const QString prefix = QStringLiteral("GEDCOM.") + node->GetTag() + QStringLiteral(".RELA.");
    QString value = FindKeySuffixByText(prefix, shownText);
    if (value.isEmpty())
        value = shownText;
    // An existing line is overwritten and the setter's result passed on; a newly added line counts
    // as a change.
    if (node->FindChild(u"RELA"))
        return node->SetValueByPath(u"RELA", value);
    node->AddChildByPath(u"RELA", value);
    return true;
}

QString GetQualityText(const QString& value)
{
    const QString v = TrimBlanksAndControls(value);
    const QString text = Text(QStringLiteral("QUAY.") + v);
    return text.isEmpty() ? v : text;
}

QString GetRoleText(const QString& value)
{
    const QString v = TrimBlanksAndControls(value);
    const QString text = Text(QStringLiteral("ROLE.") + v);
    return text.isEmpty() ? v : text;
}

QString GetTaskStatusText(const TMyData* task)
{
    const TMyData* stat = task ? task->FindChild(u"STAT") : nullptr;
    if (!stat)
        return QString();
    const QString text = Text(QStringLiteral("STAT.") + TaskStatusValue(stat->GetValue()));
    return text.isEmpty() ? stat->GetValue() : text;
}

int GetTaskStatusCode(const TMyData* task)
{
    const TMyData* stat = task ? task->FindChild(u"STAT") : nullptr;
    if (!stat)
        return 99;
    // The result is not the stored digit: "1" becomes COMPLETED and gives 2, "0" becomes OPEN and
    // gives 0, while a stored "2" stays as it is and gives 99.
    const QString v = TaskStatusValue(stat->GetValue());
    if (SameTextNoCase(v, u"completed"))
        return 2;
    if (SameTextNoCase(v, u"pending"))
        return 1;
    if (SameTextNoCase(v, u"open"))
        return 0;
    return 99;
}

}  // namespace wzk
