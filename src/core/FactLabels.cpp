/*
 * Builds the label that stands in front of a fact: a configured sign for a main event, otherwise a
 * translated tag name, a user-defined type or the relation of an association. The plain and the
 * book functions share GetFactLabelEx; the book one turns aside only for main events with signs,
 * to take EventSign's book set. Although the nodes arrive as const, building a label has side
 * effects: it marks lines done and can use up the thread's pending marriage sign. So a label
 * should be built once per rendered line and not merely to probe it.
 */
#include "core/FactLabels.h"

#include "settings/BookMarkup.h"

#include "base/TextCompare.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/NodeSearch.h"
#include "core/NodeUtils.h"
#include "core/PersonNames.h"
#include "core/TagInfo.h"
#include "core/ValueTexts.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <optional>

namespace wzk {

namespace {

// Unset stands for the married sign of the options, read anew at each call. A sign set to an empty
// string still counts as set.
thread_local std::optional<QString> t_pendingMarriageSign;

bool TagIs(const QString& tag, QStringView wanted) { return coretext::SameTextLocale(tag, wanted); }
bool SameNoCase(const QString& a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// An empty label becomes a lone ":", so a caller that wants nothing shown must test for empty
// first, as the end of GetFactLabelEx does.
QString WithColon(QString label)
{
    if (!label.endsWith(u':'))
        label += u':';
    return label;
}

void MarkChild(const TMyData* node, QStringView tag)
{
    if (TMyData* child = node->FindChild(tag))
        child->SetMarked(true);
}

// The sign of the main events; empty for other tags.  A MARR of a couple
// that is not married is marked done with its subtree.
QString EventSign(const TMyData* node, bool book)
{
    const TOptions& o = Options();
    const QString& tag = node->GetTag();
    if (TagIs(tag, u"BIRT"))
        return book ? o.GenSignBorn : o.geboren;
    if (TagIs(tag, u"CHR") || TagIs(tag, u"BAPM"))
        return book ? o.GenSignChristened : o.getauft;
    if (TagIs(tag, u"DEAT"))
        return book ? o.GenSignDied : o.gestorben;
    if (TagIs(tag, u"BURI"))
        return book ? o.GenSignBurried : o.begraben;
    if (TagIs(tag, u"DIV"))
        return book ? o.GenSignDivorced : o.geschieden;
    if (TagIs(tag, u"MARR")) {
        TMyData* line = const_cast<TMyData*>(node);
        // This branch and the book branch return before the pending sign is touched, so a sign
        // that was set stays for the next plain label of a married couple on this thread.
        if (!IsMarriedFamily(line->GetRoot())) {
            SetMark(line, 1);
            return book ? o.GenSignUnmarried : o.unverheiratet;
        }
        if (book)
            return o.GenSignMarried;
        // Taken before the reset, as the sign serves one label: after SetPendingMarriageSign("oo
        // II") the first MARR shows "oo II" and the next one the sign of the options.
        const QString sign = PendingMarriageSign();
        ResetPendingMarriageSign();
        return sign;
    }
    return QString();
}

// Must name the same tags as EventSign. A tag missing here never gets its sign, and one added only
// here would get an empty label.
bool IsMainEventTag(const QString& tag)
{
    for (QStringView t : {u"BIRT", u"CHR", u"BAPM", u"DEAT", u"BURI", u"DIV", u"MARR"})
        if (TagIs(tag, t))
            return true;
    return false;
}

// "(value)" behind the label for a value other than "Y".
QString WithOwnValue(QString label, const TMyData* node)
{
    const QString& v = node->GetValue();
    // In GEDCOM "Y" merely states that the event took place, so it is not worth showing. The label
    // "Occupation" with the value "Baker" becomes "Occupation (Baker)".
    if (!v.isEmpty() && !SameNoCase(v, u"Y")) {
        label = JoinWithSpace(label, u'(' + v + u')');
        MarkChild(node, u"RELA");
    }
    return label;
}

}  // namespace

// Reading leaves the sign in place; EventSign resets it by a call of its own.
QString PendingMarriageSign() { return t_pendingMarriageSign ? *t_pendingMarriageSign : Options().geheiratet; }
void SetPendingMarriageSign(const QString& sign) { t_pendingMarriageSign = sign; }
void ResetPendingMarriageSign() { t_pendingMarriageSign.reset(); }

QString GetEventFactKey(const TMyData* node)
{
    if (!node)
        return QString();
    const QString& tag = node->GetTag();
    // The dot stays when TYPE is missing: an untyped EVEN gives "EVEN.", a FACT of type "Hobby"
    // gives "FACT.Hobby".
    if (TagIs(tag, u"EVEN") || TagIs(tag, u"FACT"))
        return tag + u'.' + node->GetValueByPath(u"TYPE");
    return tag;
}

// The order of the tests matters, as each special tag returns before the general path. withValue
// takes effect only at the last line, thus never together with signs; GetFactBookLabelEx adds the
// value to a sign itself.
QString GetFactLabelEx(const TMyData* node, bool withSigns, bool withValue)
{
    if (!node)
        return QString();
    const QString& tag = node->GetTag();
    if (withSigns && IsMainEventTag(tag))
        return EventSign(node, false);
    if (TagIs(tag, u"EVEN") || TagIs(tag, u"FACT")) {
        const QString type = node->GetValueByPath(u"TYPE");
        QString label;
        if (type.isEmpty()) {
            label = TranslateKey(tag);
        } else {
            const QString key = JoinNonEmpty(tag, type, QStringLiteral("."));
            // Cut at the first dot, so a type with dots of its own stays whole: "EVEN.St. Martin"
            // gives "St. Martin".
            label = key.mid(key.indexOf(u'.') + 1);
            if (TagInfo) {
                const TMyData* root = const_cast<TMyData*>(node)->GetRoot();
                const TTagList& list = root->GetTag() == u"INDI" ? TagInfo->IndiFactTexts : TagInfo->FamFactTexts;
                const QString entry = UnescapeLanguageText(list.ValueOf(key));
                // An entry counts only when it holds a tab, and the label is the part before it.
                // Otherwise the type as stored remains the label.
                if (entry.contains(u'\t'))
                    label = entry.left(entry.indexOf(u'\t'));
            }
        }
        if (withSigns)
            return WithColon(label);
        if (TagInfo && TagInfo->IndiTagProperty(GetTagWithType(node), 16))
            label = JoinWithSpace(label, Parenthesize(node->GetValueByPath(u"RELI")));
        return label;
    }
    if (TagIs(tag, u"ASSO") || TagIs(tag, u"_ASSO")) {
        QString label;
        if (TMyData* rela = node->FindChild(u"RELA")) {
            label = GetRelationDisplayText(rela);
            rela->SetMarked(true);
        } else {
            label = LookupTranslation(tag, false);
        }
        return withSigns ? WithColon(label) : label;
    }
    if (TagIs(tag, u"TYPE"))
        return withSigns ? WithColon(node->GetValue()) : node->GetValue();
    if (TagIs(tag, u"RESI")) {
        const QString label = IsContactOnly(node) ? TranslateKey(QStringLiteral("Contact"))
                                                  : LookupTranslation(QStringLiteral("RESI"), false);
        return withSigns ? WithColon(label) : label;
    }
    QString label = LookupTranslation(tag, false);
    if (withSigns)
        return label.isEmpty() ? label : WithColon(label);
    const QString type = GetTypeDisplayText(node);
    if (!type.isEmpty() && !SameNoCase(type, tag)) {
        label = JoinWithSpace(label, u'(' + type + u')');
        MarkChild(node, u"RELA");
    }
    const QString religion = node->GetValueByPath(u"RELI");
    if (!religion.isEmpty() && !SameNoCase(religion, u"Y")) {
        // The religion takes the place of a type in brackets: "Baptism (adult)" with the religion
        // "Catholic" becomes "Baptism (Catholic)". Brackets that came with the translation are cut
        // as well.
        if (label.contains(u'('))
            label = label.left(label.indexOf(u'(')).trimmed();
        label = JoinWithSpace(label, u'(' + religion + u')');
        MarkChild(node, u"RELA");
    }
    return withValue ? WithOwnValue(label, node) : label;
}

QString GetFactLabel(const TMyData* node, bool withSigns) { return GetFactLabelEx(node, withSigns, false); }

QString GetFactLabelWithSigns(const TMyData* node) { return GetFactLabel(node, true); }

QString GetFactLabelOrTag(const TMyData* node, bool withSigns)
{
    // A main event whose configured sign is empty also ends up with its tag. The marks set while
    // building the label remain even then.
    const QString label = GetFactLabel(node, withSigns);
    return label.isEmpty() && node ? node->GetTag() : label;
}

QString GetFactBookLabelEx(const TMyData* node, bool withSigns, bool withValue)
{
    if (!node)
        return QString();
    if (withSigns && IsMainEventTag(node->GetTag())) {
        const bool unmarried = TagIs(node->GetTag(), u"MARR") && !IsMarriedFamily(const_cast<TMyData*>(node)->GetRoot());
        // A sign in a font of its own switches back to the print font after it.
        const QString sign = ApplyFontMarkup(EventSign(node, true));
        // For an unmarried couple EventSign has already marked the whole MARR subtree done, so its
        // value is not added to the sign.
        if (unmarried || !withValue)
            return sign;
        return WithOwnValue(sign, node);
    }
    return GetFactLabelEx(node, withSigns, withValue);
}

QString GetFactBookLabel(const TMyData* node, bool withSigns) { return GetFactBookLabelEx(node, withSigns, false); }

}  // namespace wzk
