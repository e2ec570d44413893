// Small files of the online trees, web programs, EasyTree and the program's
// own older files through the real reader: each arrives in the program's own
// forms (the dump beside the file), the report names the program and counts
// the changes, and the file written from it reads back unchanged.  The real
// EasyTree file with and without its normaliser.

#include "../core/CoreFixture.h"

#include "ScriptedUi.h"
#include "TestEnv.h"

#include "base/Product.h"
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
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace wzk::test {
namespace {

class OnlineDialectFiles : public DialectFileTest {
protected:
    static bool Import(const QString& path) { return ImportAnswering(path, {}); }
    // The records without the header and without the ids every new person
    // is given.
    static QString Records()
    {
        QStringList out;
        bool inHead = false;
        for (const QString& line : DataDumpText(*AllData).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u"0 "))
                inHead = line == u"0 HEAD";
            if (!inHead && !line.startsWith(u"1 _UID ") && !line.startsWith(u"1 RIN ZQ:"))
                out << line;
        }
        return out.join(u'\n');
    }

};

struct OnlineFileCase {
    const char* name;     // tests/fixtures/dialects/<name>.ged and .dump
    const char* program;  // of the report line; empty: general optimisations
    int changes;
};

// Every file also counts one change per NAME line that the name normaliser
// of every file splits into its parts (the NAME lines without GIVN).
// TNG: trimmed EMIG value, latitude, longitude, age notes of DEAT and of the
// HUSB of the marriage, STILLBORN, ORDN type (the event stays as "Y"), RETI
// cause, EMIG note; 2 names.  WZK: latitude, longitude, the event's and the
// place record's links to missing place records; 1 name.  Padded WZK: eight
// padded values of persons, the family and the place records, latitude,
// longitude, the surnames and the suffix inside four names, the call name
// marked in a GIVN line; 4 names, of which one given name behind the
// surname, and the two marked call names with their given names.  Ancestry: the
// date in the held form, WWW of the citation as _LINK; 1 name.  GEDBAS: the
// child naming nobody, the two FAMC links (one beside a link to another
// family), the family with only a NOTE (its rule and its removal); 4 names.
// webtrees: TYPE birth, married name, starred call name, place as BIRT
// value, TIME into the note, _WT_USER, link to the empty note (the record
// goes), _PREF, _STAT as MARR type, second ABBR, two repository names,
// RESN; the CONT line is folded by the reader.  MyHeritage: range of two
// "about" dates, two PAGE lines, QUAY 4, EVEN "Smart Matching", the service
// event and its value, the person's MARR, address lines, HTML of the note,
// the family's CHIL for the PEDI, _UPD as change stamp, the former name, age
// note, family RIN and _UID, MARR "Y", source _TYPE and title "...", the
// ALBUM record and the empty submitter.  EasyTree: CAUS, CLAW, WITN, EMAL,
// PHON, citation TEXT, the family's URL, joined titles, TYPE of the source,
// NAME as title, EMAL and URL of the submitter; 2 names.
const OnlineFileCase kOnlineFiles[] = {
    {"tng", "The Next Generation of Genealogy Sitebuilding", 11},
    {"wzk", "Wurzelkorb", 5},
    {"wzk-padded", "Wurzelkorb", 23},
    {"ancestry", "Ancestry.com Family Trees", 3},
    {"gedbas", "", 9},
    {"webtrees", "webtrees", 13},
    {"myheritage", "MyHeritage", 23},
    {"easytree", "EasyTree/Mein Stammbaum", 14},
};

TEST_F(OnlineDialectFiles, ArriveInTheProgramsForms)
{
    for (const OnlineFileCase& c : kOnlineFiles) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(CheckDialectFile(c.name, c.program, c.changes, &Import, &Records));
    }
}

// An older own file is what the program's own older versions wrote: its
// values padded, the trim of every value meant for it.  One read leaves
// nothing that trim would change: the file written from it, read as an older
// file again, gives the same data with no change counted.
TEST_F(OnlineDialectFiles, OlderOwnFileSettlesInOneRead)
{
    for (const char* name : {"wzk", "wzk-padded"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Import(FixtureDir() + QStringLiteral("/dialects/%1.ged").arg(QLatin1String(name))));
        const QString once = Records();
        const QString written = m_dir.filePath(QStringLiteral("written.ged"));
        ASSERT_TRUE(WriteGedcomFile(written, true, true));
        QByteArray bytes = ReadBytes(written);
        const QByteArray version = "1 SOUR WZK\r\n2 VERS " + ProgramVersionText().toLatin1() + "\r\n";
        ASSERT_TRUE(bytes.contains(version));
        bytes.replace(version, "1 SOUR WZK\r\n2 VERS 4.10\r\n");
        WriteBytes(written, bytes);
        ASSERT_TRUE(Import(written));
        EXPECT_EQ(Records(), once);
        EXPECT_EQ(ImportChangeCount, 0);
    }
}

// A web media link of an online tree is fetched only when the user agrees,
// and the normaliser never fetches by itself: declined, the link stays.
TEST_F(OnlineDialectFiles, WebMediaOfAnOnlineTreeOnlyWhenTheUserAgrees)
{
    ASSERT_TRUE(Import(FixtureDir() + QStringLiteral("/dialects/ancestry.ged")));
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("XInternetFilesDownloadNow")));
    EXPECT_TRUE(Records().contains(QStringLiteral("\n2 FILE http://127.0.0.1:9/bild.jpg\n")));
    EXPECT_FALSE(QDir(FixtureDir() + QStringLiteral("/dialects/ancestry.pics")).exists());
}

// Person, family and record counts, and level-1 lines per tag of persons
// and families (the facts).
struct Counts {
    TDataCounts data;
    QMap<QString, int> facts;
};
Counts CountAll()
{
    Counts c{CountData(*AllData), {}};
    QString type;
    for (const QString& line : DataDumpText(*AllData).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u"0 "))
            type = line.section(u' ', -1);
        else if ((type == u"INDI" || type == u"FAM") && line.startsWith(u"1 ") && !line.startsWith(u"1 _UID"))
            ++c.facts[type + u'.' + line.section(u' ', 1, 1)];
    }
    return c;
}

TEST_F(OnlineDialectFiles, RealEasyTreeFileWithAndWithoutItsNormaliser)
{
    const QString path = FixtureDir() + QStringLiteral("/real-gedcom/kennedy-easytree.ged");
    ASSERT_TRUE(Import(path));
    const Counts with = CountAll();
    const QString sources = Records().mid(Records().indexOf(QStringLiteral("0 @S1@ SOUR")));
    // The same file from an unknown program.
    QByteArray bytes = ReadBytes(path);
    const qsizetype at = bytes.indexOf("1 SOUR EasyTree");
    ASSERT_GE(at, 0);
    bytes.insert(at + 7, "X");
    const QString plain = m_dir.filePath(QStringLiteral("plain.ged"));
    WriteBytes(plain, bytes);
    ASSERT_TRUE(Import(plain));
    const Counts without = CountAll();
    // The normaliser adds, moves and removes no person, family, record or
    // fact of this file: it has no cause of death, CLAW, witness, contact
    // line or citation text of EasyTree's own.
    EXPECT_EQ(with.data.Persons, without.data.Persons);
    EXPECT_EQ(with.data.Families, without.data.Families);
    EXPECT_EQ(with.data.Records, without.data.Records);
    EXPECT_EQ(with.facts, without.facts);
    // The one difference: EasyTree writes a source's title as its NAME.
    // With the normaliser each of the 11 sources has that text as its title;
    // without it the NAME stays and the reader gives the source "ABBR ." as
    // it does for any source without title.
    EXPECT_EQ(sources.count(QStringLiteral("\n1 TITL ")), 11);
    EXPECT_FALSE(sources.contains(QStringLiteral("1 NAME ")));
    EXPECT_TRUE(sources.contains(QStringLiteral("0 @S1@ SOUR\n1 TITL Joseph P. Kennedy, A Life and Times, by David E. Koskoff.")));
    const QString plainSources = Records().mid(Records().indexOf(QStringLiteral("0 @S1@ SOUR")));
    EXPECT_EQ(plainSources.count(QStringLiteral("\n1 ABBR .")), 11);
    EXPECT_EQ(plainSources.count(QStringLiteral("\n1 TITL ")), 0);
}

}  // namespace
}  // namespace wzk::test
