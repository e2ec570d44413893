// Files of Heredis, GEDitCOM, Family Historian and Synium through the real
// reader: each small file arrives in the program's own forms (the .dump
// beside it), the report names the program and counts the changes, and the
// file written from it reads back without further change.

#include "../core/CoreFixture.h"

#include "ScriptedUi.h"
#include "TestEnv.h"

#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "fileio/DataDump.h"
#include "DialectFileTest.h"
#include "DialectReport.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "importers/ImportReport.h"
#include "importers/Normalizers.h"
#include "services/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace wzk::test {
namespace {

struct IntlFileCase {
    const char* name;     // tests/fixtures/dialects/<name>.ged and .dump
    const char* program;  // of the report line; empty: no program named
    int changes;
};

// Each count is the program's changes plus one per name written as a value
// (the name normaliser every file runs splits it into its parts):
// heredis      15 + 3: time, place commas, health, occupation, primary
//              YES; sex "?", filiation note; stillborn child; status MARRIED;
//              media record form and title; call number, named repository,
//              source kind, quality.
// heredis-2021 11 + 2: two types, religion cause, association title,
//              filiation note, SIGN; age note; status note; source date,
//              archive, web address; submitter web address.
// geditcom     12 + 4: alias, coordinates, age, creation date, e-mail;
//              married name; adoption, "None" children; source address,
//              date, type; repository e-mail.
// family-historian 11 + 1: call name, sentence, note citation, creation
//              date, flags, _FILE, form; source address, type, date;
//              repository address.
// synium       13 + 4: second given name, place commas (the reader trims
//              the blank), dead date, military, eyes, FamilySearch id,
//              creation line; both pedigrees, age word and its note; civil
//              marriage; source date, agency.  The every-file steps count 4
//              here with another source id too.
// Heredis names no program in the report.
const IntlFileCase kIntlFiles[] = {
    {"heredis", "", 18},
    {"heredis-2021", "", 13},
    {"geditcom", "GEDitCOM", 16},
    {"family-historian", "Family Historian", 12},
    {"synium", "MacFamilyTree", 17},
};

class InternationalFiles : public DialectFileTest {
protected:
    static bool Import(const QString& path) { return ImportAnswering(path, {IDYES, IDYES}); }
    // The dump without the header record, and without the record number and
    // the unique id every new person is given; line breaks in values (which
    // the dump writes as \r\n) as "|".
    static QString Records()
    {
        const QString all = DataDumpText(*AllData).replace(QStringLiteral("\\r\\n"), QStringLiteral("|"));
        const qsizetype at = all.indexOf(QStringLiteral("\n0 @"));
        QStringList lines;
        for (const QString& line : all.mid(at + 1).split(u'\n', Qt::SkipEmptyParts))
            if (!line.startsWith(u"1 RIN ZQ:") && !line.startsWith(u"1 _UID "))
                lines << line;
        return lines.join(u'\n');
    }

};

TEST_F(InternationalFiles, ArriveInTheProgramsForms)
{
    for (const IntlFileCase& c : kIntlFiles) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(CheckDialectFile(c.name, c.program, c.changes, &Import, &Records));
    }
}

}  // namespace
}  // namespace wzk::test
