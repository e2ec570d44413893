// "Settings.ini", the settings that come with the program: the copy beside
// the program is the shipped one, and the loader and the readers of single
// values find in it the signs, the fact order, the map and media links.

#include "SettingsFixture.h"

#include "TestEnv.h"
#include "core/FactOrder.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "core/CoreGlobals.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace wzk::test {
namespace {

using ProgramSettings = SettingsTest;

const QString kShipped = QStringLiteral(WZK_SOURCE_DIR "/resources/Settings.ini");

TEST_F(ProgramSettings, TheCopyBesideTheProgramIsTheShippedOne)
{
    const QString beside = GetAppFilePath(QStringLiteral("Settings.ini"));
    ASSERT_TRUE(QFile::exists(beside)) << beside.toStdString();
    EXPECT_EQ(ReadBytes(beside), ReadBytes(kShipped));
}

TEST_F(ProgramSettings, SignsFactOrderAndIgnoredDescriptions)
{
    // What the program loads at start, from beside itself.
    SetProgramSettingsPath(std::nullopt);
    LoadSettings();
    const TOptions& o = Options();
    EXPECT_EQ(o.GenSignBorn, QStringLiteral("*"));
    EXPECT_EQ(o.GenSignChristened, QStringLiteral("~"));
    EXPECT_EQ(o.GenSignMarried, QStringLiteral("⚭"));
    EXPECT_EQ(o.GenSignUnmarried, QStringLiteral("⚯"));
    EXPECT_EQ(o.GenSignDivorced, QStringLiteral("⚮"));
    EXPECT_EQ(o.GenSignDied, QStringLiteral("†"));
    EXPECT_EQ(o.GenSignBurried, QStringLiteral("⚰"));
    EXPECT_EQ(o.GenSignMale, QStringLiteral("♂"));
    EXPECT_EQ(o.GenSignFemale, QStringLiteral("♀"));
    for (const QString& list : o.TextModules)
        EXPECT_GE(list.split(u',').size(), 2) << list.toStdString();  // a choice for every sign
    EXPECT_TRUE(o.IgnoreExifDescriptions.contains(QStringLiteral("OLYMPUS DIGITAL CAMERA")));

    // Life order; an unnamed fact kind stands where OTHER does.
    const QStringList& order = o.FactOrder;
    ASSERT_TRUE(order.contains(QStringLiteral("OTHER")));
    EXPECT_EQ(order.mid(0, 3), QStringList({"NAME", "SEX", "BIRT"}));
    EXPECT_EQ(order.last(), QStringLiteral("BURI"));
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"BIRT", "DEAT", -1},       {"BURI", "DEAT", 1},       {"chr", "CHR", 0},
        {"EVEN.Taufe", "_MILT", 0}, {"_MILT", "RESI", 1},      {"_MILT", "RETI", -1},
        {"MARR", "DIV", -1},        {"DEAT", "EVEN.Taufe", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareFactOrder(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.expected) << c.a << " " << c.b;

    // The program hands it to the core's fact sorts at start.
    const auto saved = CoreHooks.CompareFactOrder;
    InstallFactOrder();
    ASSERT_TRUE(CoreHooks.CompareFactOrder);
    EXPECT_EQ(CoreHooks.CompareFactOrder(QStringLiteral("DEAT"), QStringLiteral("BIRT")), 1);
    CoreHooks.CompareFactOrder = saved;
}

TEST_F(ProgramSettings, MapGazetteerAndMediaLinkTemplates)
{
    auto value = [](const char* section, const char* key) {
        return ReadProgramIniString(QStringLiteral("Settings.ini"), QString::fromLatin1(section), QString::fromLatin1(key));
    };
    for (const char* key : {"Openstreetmap", "Bing", "Google"}) {
        const QString link = value("MapLinks", key);
        EXPECT_TRUE(link.startsWith(QLatin1String("https://")) && link.contains(QLatin1String("<LATI>")) &&
                    link.contains(QLatin1String("<LONG>")))
            << key << ": " << link.toStdString();
    }
    for (const char* section : {"GOV", "GOV.en"}) {
        EXPECT_TRUE(value(section, "Search").contains(QLatin1String("<NAME>"))) << section;
        EXPECT_TRUE(value(section, "Show").contains(QLatin1String("<GOV>"))) << section;
    }

    // Pictures of an online family tree: one "%s" for the media id, on the
    // service that the "guid=" links of its exports name.
    const QString media = value("General", "AncestryMediaLink");
    EXPECT_EQ(media.count(QLatin1String("%s")), 1);
    const QUrl url(media);
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_TRUE(url.host().endsWith(QLatin1String(".ancestry.com"))) << media.toStdString();
}

// The first entry of a sign list, trimmed, is the sign's default; an empty
// list leaves the sign empty; a missing fact order is "OTHER" alone.
TEST_F(ProgramSettings, DefaultsFromAnotherProgramSettingsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settings.ini"));
    WriteBytes(path, QByteArray("[TextModules]\nmarried= \xE2\x9A\xAD , oo\ndied=\n"));
    SetProgramSettingsPath(path);
    LoadSettings();
    EXPECT_EQ(Options().GenSignMarried, QStringLiteral("⚭"));
    EXPECT_EQ(Options().GenSignDied, QString());
    EXPECT_EQ(Options().GenSignBorn, QString());
    EXPECT_EQ(Options().FactOrder, QStringList{"OTHER"});
    EXPECT_TRUE(Options().IgnoreExifDescriptions.isEmpty());
    EXPECT_EQ(CompareFactOrder(QStringLiteral("DEAT"), QStringLiteral("BIRT")), 0);
}

}  // namespace
}  // namespace wzk::test
