#pragma once
// The data written as GEDCOM and read again is what was held, and every link
// has its other half before and after: the check that follows every editing
// step of the editor's tests.

#include "ScriptedUi.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "dates/DateKeywords.h"
#include "fileio/DataDump.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "services/UiService.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace wzk::test {

// The data without the header, as a list of lines; dates by their GEDCOM
// form (the held text of a date read from a file may be another form of it).
inline QStringList DumpWithoutHeader()
{
    QStringList lines;
    bool header = false;
    for (const QString& l : DataDumpText(*AllData).split(u'\n')) {
        if (l.startsWith(QStringLiteral("0 ")))
            header = l == u"0 HEAD" || l.startsWith(QStringLiteral("0 HEAD "));
        if (header || l.isEmpty())
            continue;
        const int at = l.indexOf(QStringLiteral(" DATE "));
        lines << (at > 0 && at < 3 ? l.left(at + 6) + HeldDateToGedcom(l.mid(at + 6)) : l);
    }
    return lines;
}

// linkProblems lists links without their other half (PersonTest::LinkProblems).
// folder: where the file is written (media folders relative to the family
// file come out as they were held only when it is written beside it).
inline void ExpectGedcomRoundTrip(const std::function<QStringList()>& linkProblems, const QString& folder = QString())
{
    EXPECT_EQ(linkProblems(), QStringList());
    // Without the empty facts the writer leaves out.
    const QStringList all = DumpWithoutHeader();
    QStringList held;
    for (int i = 0; i < all.size(); ++i) {
        const bool emptyFact = all[i].startsWith(QStringLiteral("1 ")) && !all[i].mid(2).contains(u' ') &&
                               (i + 1 == all.size() || !all[i + 1].startsWith(QStringLiteral("2 ")));
        if (!emptyFact)
            held << all[i];
    }
    QTemporaryDir dir;
    const QString path = (folder.isEmpty() ? dir.path() : folder) + QStringLiteral("/roundtrip.ged");
    ASSERT_TRUE(WriteGedcomFile(path, true, true));
    TestUi().answers = {IDYES, IDYES};
    ASSERT_TRUE(ImportGedcomFile(path, gimOpen, true));
    RunAfterReadSteps(gimOpen);
    EXPECT_EQ(DumpWithoutHeader(), held);
    EXPECT_EQ(linkProblems(), QStringList());
}

}  // namespace wzk::test
