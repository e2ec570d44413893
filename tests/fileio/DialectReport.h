#pragma once
// The report lines a dialect's file is expected to give, written as "rule N
// COUNT TAGS" for what rule N of the dialect's tables changed and "other
// COUNT" for the changes outside the rule tables, one per line or separated
// by ";".

#include "TestEnv.h"
#include "services/Language.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace wzk::test {

// The report's correction lines without the corrections listed one by one,
// which follow an empty line.
inline QStringList CorrectionSummary(const QStringList& lines)
{
    const qsizetype gap = lines.indexOf(QString());
    return gap < 0 ? lines : lines.mid(0, gap);
}

inline QStringList ListedCorrections(const QStringList& lines)
{
    const qsizetype gap = lines.indexOf(QString());
    return gap < 0 ? QStringList() : lines.mid(gap + 1);
}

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

// The report lines of a fixture's import: the program line (the general
// optimisations when no program is named), the count of changes, then the
// rule lines written in <base>.report.
inline QStringList ExpectedImportReport(const QString& base, const QString& program, int changes)
{
    return QStringList{program.isEmpty() ? TranslateKey(QStringLiteral("GeneralGedcomOptimizations"))
                                         : TranslateKeyText(QStringLiteral("OptimizedGedcomImport"), program),
                       TranslateKeyCount(QStringLiteral("CorrectionsMade"), changes)} +
           ExpectedRuleLines(ReadTextFile(base + QStringLiteral(".report")));
}

}  // namespace wzk::test
