/*
 * Checks how chart options are loaded from and saved to the settings file, using a real file on
 * disk. The fixture gives each of its tests no settings file, fresh shared Options() and an empty
 * record of messages; a test then writes settings text, loads a TChartOptions and compares the
 * fields, or saves one and inspects the file. Saving also reaches the shared Options(), so
 * leftovers there could hide a value missing from the file. The plain TESTs at the end touch no
 * file and check only index, tag and width mappings.
 */
#include "ScriptedUi.h"
#include "charts/ChartOptions.h"
#include "platform/SettingsFile.h"
#include "settings/Optionen.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class ChartOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = GetSettingsIniPath(true);
        QFile::remove(m_path);
        ResetSettingsFailureReport();
        Options() = TOptions();
        TestUi().Reset();
    }
    void TearDown() override
    {
        // One test leaves a folder at this path, which QFile::remove doesn't delete. rmdir takes
        // only an empty folder and merely fails on a file, so both calls are needed to cover both
        // cases.
        QDir().rmdir(m_path);
        QFile::remove(m_path);
        Options() = TOptions();
    }
    void WriteSettings(const QString& content)
    {
        QFile f(m_path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // UTF-16LE with a byte order mark; FileText relies on the same layout when it skips two
        // bytes.
        QStringEncoder enc(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        f.write(enc.encode(content));
    }
    QString FileText() const
    {
        QFile f(m_path);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray bytes = f.readAll();
        // Skips the two-byte mark, then halves the remaining byte count to get UTF-16 units.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    }
    QString m_path;
};

TEST_F(ChartOptionsTest, DataItemsComeFromTheNewestKeyOrTheOlderForms)
{
    // Each digit switches one item, and codes follow digit order: position 0 is 172, 5 is 201, 12
    // is 202. The ten digits of TafelDaten2 fill positions 1 to 4 and 6 to 11, leaving 0 and 5
    // off. With TafelDaten3, missing digits count as off and those after the thirteenth yield no
    // code.
    struct Case {
        const char* file;
        const char* items;
        QList<int> codes;
    } cases[] = {
        {"", "011000101010", {102, 101, 103, 113, 109}},
        {"[Tafel]\r\nTafelDaten2=1111111111\r\n", "011110111111", {102, 101, 105, 115, 103, 104, 113, 114, 109, 110}},
        {"[Tafel]\r\nTafelDaten=11110000\r\n", "011110000010", {102, 101, 105, 115, 109}},
        {"[Tafel]\r\nTafelDaten3=1\r\n", "100000000000", {172}},
        {"[Tafel]\r\nTafelDaten3=00000100000011111\r\n", "0000010000001", {201, 202}},
        {"[tafel]\r\nTafelDaten3=0000000000001\r\n", "0000000000001", {202}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSettings(QString::fromUtf8(c.file));
        TChartOptions o;
        o.Load();
        // Only as many digits as the case lists are compared; the codes below cover the rest.
        EXPECT_EQ(o.DataItemText().left(int(qstrlen(c.items))), QString::fromLatin1(c.items));
        EXPECT_EQ(o.DataItemCodes(), c.codes);
    }
}

TEST_F(ChartOptionsTest, AFileWithoutChartKeysGivesTheDefaults)
{
    TChartOptions o;
    o.Load();
    EXPECT_EQ(o.PosterFrameWidth, 40);
    EXPECT_EQ(o.FrameDesign, QStringLiteral("Standard"));
    EXPECT_EQ(o.MaleLineStartPos, spBottom);
    EXPECT_EQ(o.FemaleLineStartPos, spBottom);
    EXPECT_EQ(o.OldestAncestorStartPos, spBottom);
    EXPECT_EQ(o.AncestorStartPos, spTop);
    EXPECT_EQ(o.HourglassStartPos, spTop);
    EXPECT_TRUE(o.OrtstexteKuerzen);
    EXPECT_TRUE(o.NurErsterVorname);
    EXPECT_FALSE(o.NurJahreszahlen);
    EXPECT_FALSE(o.FrameFont.isEmpty());
    EXPECT_EQ(o.Fan.FrameWidth, 30);
    EXPECT_EQ(o.Fan.StartAngle, -10);
}

TEST_F(ChartOptionsTest, OlderHomesOfTheTextOptionsAreReadButOnlyTheChartSectionIsWritten)
{
    WriteSettings(QStringLiteral("[Ahnentafel]\r\nOrtstexteKuerzen=0\r\nNurJahreszahlen=1\r\n"));
    TChartOptions o;
    o.Load();
    EXPECT_FALSE(o.OrtstexteKuerzen);
    EXPECT_TRUE(o.NurJahreszahlen);
    EXPECT_TRUE(o.NurErsterVorname);
    ASSERT_TRUE(o.Save());
    const QString text = FileText();
    EXPECT_TRUE(text.contains(QStringLiteral("[Tafel]")));
    EXPECT_TRUE(text.contains(QStringLiteral("OrtstexteKuerzen=0")));
    // The older section must survive saving unchanged, with its two lines still adjacent.
    EXPECT_TRUE(text.contains(QStringLiteral("[Ahnentafel]\r\nOrtstexteKuerzen=0\r\nNurJahreszahlen=1")));
}

TEST_F(ChartOptionsTest, SavedOptionsAreReadBackAlike)
{
    TChartOptions o;
    o.Load();
    o.FrameFontColor = 255;  // pure red
    // Three different bytes, so a swap of colour bytes on only one side of the round trip would
    // show.
    o.HeaderColor = 0x123456;
    o.DataItemChecked.fill(false);
    o.DataItemChecked[0] = o.DataItemChecked[5] = true;
    o.PosterFrameWidth = 55;
    o.MaleLineStartPos = spTop;
    o.GeburtsnameZuerst = true;
    o.ChartPageTag = 2;
    o.Fan.SetDegreeIndex(6);
    o.Fan.SetDistanceIndex(2);
    ASSERT_TRUE(o.Save());
    const QString text = FileText();
    EXPECT_TRUE(text.contains(QStringLiteral("FontColor=0x0000ff"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("TafelDaten3=1000010000000")));

    // Without this reset, values that Save left in the shared options could pass for values read
    // from the file.
    Options() = TOptions();
    TChartOptions back;
    back.Load();
    EXPECT_EQ(back.FrameFontColor, 255);
    EXPECT_EQ(back.HeaderColor, 0x123456);
    EXPECT_EQ(back.DataItemCodes(), QList<int>({172, 201}));
    EXPECT_EQ(back.PosterFrameWidth, 55);
    EXPECT_EQ(back.MaleLineStartPos, spTop);
    EXPECT_TRUE(back.GeburtsnameZuerst);
    EXPECT_EQ(back.ChartPageTag, 2);
    EXPECT_EQ(back.Fan.StartAngle, -90);
    EXPECT_TRUE(back.Fan.Spacing);
    EXPECT_FALSE(back.Fan.MiniSpacing);
}

TEST_F(ChartOptionsTest, SettingsThatCannotBeWrittenAreReported)
{
    QDir().mkpath(m_path);  // a folder where the file should be
    TChartOptions o;
    o.PosterFrameWidth = 77;
    EXPECT_FALSE(o.Save());
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("SettingsNotSaved")));
    // this run still uses the new value
    EXPECT_EQ(Options().RahmenBreite, 77);
}

TEST(ChartPageTag, StoredTagsOpenTheirPages)
{
    // Tag 0 opens page 3, tags 1 to 3 open the page one lower, and from 4 on tag and page agree,
    // capped at the last index: 99 gives 11.
    const int pages = 12;
    const std::pair<int, int> cases[] = {{0, 3}, {1, 0}, {2, 1}, {3, 2}, {4, 4}, {11, 11}, {12, 11}, {99, 11}};
    for (auto [tag, page] : cases)
        EXPECT_EQ(TChartOptions::PageIndexFromTag(tag, pages), page) << tag;
}

TEST(FanChartControls, DegreesAndDistancesMapToTheirOptions)
{
    // 15 is not one of the offered angles: it reads as index 2, and setting that index back turns
    // it into 0.
    const std::pair<int, int> angles[] = {{45, 0}, {30, 1}, {0, 2}, {-10, 3}, {-20, 4}, {-40, 5}, {-90, 6}, {15, 2}};
    for (auto [angle, index] : angles) {
        TFanChartOptions f;
        f.StartAngle = angle;
        EXPECT_EQ(f.DegreeIndex(), index) << angle;
        f.Partner = f.Children = true;
        f.SetDegreeIndex(f.DegreeIndex());
        EXPECT_EQ(f.StartAngle, angle == 15 ? 0 : angle);
        // Index 6, the -90 degree setting, switches partners off; the other indexes leave the flag
        // as it was.
        EXPECT_EQ(f.Partner, index != 6);
    }
    for (int i = 0; i < 3; ++i) {
        TFanChartOptions f;
        f.SetDistanceIndex(i);
        EXPECT_EQ(f.DistanceIndex(), i);
    }
}

TEST(ChartFrameWidth, TheFanChartPageKeepsItsOwnWidth)
{
    TChartOptions o;
    o.SetFrameWidthForPage(true, 50);
    EXPECT_EQ(o.Fan.FrameWidth, 50);
    EXPECT_EQ(o.PosterFrameWidth, 40);
    EXPECT_EQ(o.FrameWidthForPage(false), 40);
}

}  // namespace
}  // namespace wzk::test
