#pragma once
// The report lines a dialect's file is expected to give, written as "rule N
// COUNT TAGS" for what rule N of the dialect's tables changed and "other
// COUNT" for the changes outside the rule tables, one per line or separated
// by ";".

#include "services/Language.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace wzk::test {

inline QStringList ExpectedRuleLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\n;]")), Qt::SkipEmptyParts)) {
        const QStringList f = line.trimmed().split(u' ');
        if (f.size() >= 4 && f[0] == u"rule")
            lines << TranslateKeyIntIntText(QStringLiteral("RuleChanges"), f[2].toInt(), f[1].toInt(),
                                            f.mid(3).join(u' '));
        else if (f.size() == 2 && f[0] == u"other")
            lines << TranslateKeyCount(QStringLiteral("OtherImportChanges"), f[1].toInt());
        else if (!line.trimmed().isEmpty())
            ADD_FAILURE() << "report line " << line.toStdString();
    }
    return lines;
}

}  // namespace wzk::test
