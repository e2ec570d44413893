// Place coordinates of whole files from programs with their own forms: what
// the stored form can read arrives in it (also with the hemisphere before
// the degrees), what it cannot read arrives as written, never empty; and
// the program's own file written from it reads back the same.

#include "DialectFileTest.h"

#include "core/MyData.h"
#include "core/Person.h"

#include <QLocale>

namespace wzk::test {
namespace {

struct Expected {
    const char* fact;
    const char* latitude;
    const char* longitude;
};

struct CoordinateFile {
    const char* name;  // tests/fixtures/dialects/coordinates/<name>.ged
    Expected facts[3];
};

const CoordinateFile kCoordinateFiles[] = {
    {"tng",
     {{"BIRT", "50 44 N", "7 06 E"}, {"BAPM", "N50.9425", "E6.958333"}, {"DEAT", "N50.73", "W7.1"}}},
    {"geditcom",
     {{"BIRT", "50 44 N", "7 06 E"}, {"BAPM", "N50.9425", "E6.958333"}, {"DEAT", "N42.36", "W71.06"}}},
    {"heredis",
     {{"BIRT", "50 44 N", "7 06 E"}, {"BAPM", "N50.9425", "E6.958333"}, {"DEAT", "N48.8566", "E2.3522"}}},
};

class DialectCoordinates : public DialectFileTest {
protected:
    static QStringList Coordinates()
    {
        QStringList out;
        TPerson* p = AllData->GetPerson(QStringLiteral("@I1@"));
        if (!p)
            return {QStringLiteral("no person")};
        for (const char* fact : {"BIRT", "BAPM", "DEAT"}) {
            const TMyData* f = p->Data->FindChild(QString::fromLatin1(fact));
            const TMyData* map = f ? f->FindChild(u"PLAC") : nullptr;
            map = map ? map->FindChild(u"MAP") : nullptr;
            out << QStringLiteral("%1 %2 | %3")
                       .arg(QString::fromLatin1(fact), map ? map->GetValueByPath(u"LATI") : QStringLiteral("-"),
                            map ? map->GetValueByPath(u"LONG") : QStringLiteral("-"));
        }
        return out;
    }
};

TEST_F(DialectCoordinates, ReadableCoordinatesAreStoredAndOthersKept)
{
    // The degree form writes the user's decimal separator.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English));
    for (const CoordinateFile& f : kCoordinateFiles) {
        SCOPED_TRACE(f.name);
        QStringList expected;
        for (const Expected& e : f.facts)
            expected << QStringLiteral("%1 %2 | %3").arg(QString::fromLatin1(e.fact), QString::fromUtf8(e.latitude),
                                                         QString::fromUtf8(e.longitude));
        const QString path =
            FixtureDir() + QStringLiteral("/dialects/coordinates/") + QString::fromLatin1(f.name) + QStringLiteral(".ged");
        ASSERT_TRUE(ImportAnswering(path, {IDYES, IDYES}));
        RunAfterReadSteps(gimOpen);
        EXPECT_EQ(Coordinates(), expected);
        const QString written = m_dir.filePath(QString::fromLatin1(f.name) + QStringLiteral(".ged"));
        ASSERT_TRUE(WriteGedcomFile(written, true, true));
        ASSERT_TRUE(ImportAnswering(written, {IDYES, IDYES}));
        RunAfterReadSteps(gimOpen);
        EXPECT_EQ(Coordinates(), expected) << "read again";
    }
    QLocale::setDefault(saved);
}

}  // namespace
}  // namespace wzk::test
