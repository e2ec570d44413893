#include "core/FactLabels.h"

#include "base/TextCompare.h"
#include "settings/TextLines.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/NodeSearch.h"
#include "core/TagInfo.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "settings/Optionen.h"

namespace wzk {

namespace {

bool TagIs(const QString& tag, QStringView wanted) { return coretext::SameTextLocale(tag, wanted); }

QString WithColon(QString label, bool withSigns)
{
    if (withSigns && !label.endsWith(u':'))
        label += u':';
    return label;
}

QString Sign(const QString& tag)
{
    const TOptions& o = Options();
    if (TagIs(tag, u"BIRT"))
        return o.geboren;
    if (TagIs(tag, u"CHR") || TagIs(tag, u"BAPM"))
        return o.getauft;
    if (TagIs(tag, u"DEAT"))
        return o.gestorben;
    if (TagIs(tag, u"BURI"))
        return o.begraben;
    if (TagIs(tag, u"DIV"))
        return o.geschieden;
    if (TagIs(tag, u"MARR"))
        return o.geheiratet;
    return QString();
}

}  // namespace

QString GetFactLabel(const TMyData* node, bool withSigns)
{
    if (!node)
        return QString();
    const QString& tag = node->GetTag();
    if (withSigns) {
        const QString sign = Sign(tag);
        if (!sign.isEmpty())
            return sign;
    }
    if (TagIs(tag, u"EVEN") || TagIs(tag, u"FACT")) {
        const QString type = node->GetValueByPath(u"TYPE");
        if (type.isEmpty())
            return WithColon(TranslateKey(tag), withSigns);
        const QString key = JoinNonEmpty(tag, type, QStringLiteral("."));
        QString label = key.mid(key.indexOf(u'.') + 1);
        if (TagInfo) {
            const TMyData* root = const_cast<TMyData*>(node)->GetRoot();
            const TTagList& list = root->GetTag() == u"INDI" ? TagInfo->IndiFactTexts : TagInfo->FamFactTexts;
            const QString entry = UnescapeLanguageText(list.ValueOf(key));
            if (entry.contains(u'\t'))
                label = entry.left(entry.indexOf(u'\t'));
        }
        return WithColon(label, withSigns);
    }
    if (TagIs(tag, u"ASSO") || TagIs(tag, u"_ASSO")) {
        const TMyData* rela = node->FindChild(u"RELA");
        return WithColon(rela ? rela->GetValue() : LookupTranslation(tag, false), withSigns);
    }
    if (TagIs(tag, u"TYPE"))
        return WithColon(node->GetValue(), withSigns);
    if (TagIs(tag, u"RESI") && IsContactOnly(node))
        return WithColon(TranslateKey(QStringLiteral("Contact")), withSigns);
    QString label = LookupTranslation(tag, false);
    if (withSigns)
        return label.isEmpty() ? label : WithColon(label, true);
    const QString type = GetTypeDisplayText(node);
    if (!type.isEmpty() && !TagIs(type, tag))
        label = JoinWithSpace(label, u'(' + type + u')');
    return label;
}

}  // namespace wzk
