// Display names of tag paths: the shipped German and English files and the
// lookup rules of the tag-name catalogue.

#include "TestEnv.h"
#include "core/TagInfo.h"
#include "dates/DateKeywords.h"
#include "core/TagNames.h"
#include "services/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wzk;

namespace {

QString AppDir() { return QCoreApplication::applicationDirPath(); }

using test::WriteBytes;

}  // namespace

TEST(TagNames, ShippedGermanAndEnglishNames)
{
    const TGedcomTagNames de(1031, AppDir());
    const TGedcomTagNames en(1033, AppDir());
    const TGedcomTagNames swiss(2055, AppDir());  // no file of its own: German
    const TGedcomTagNames french(1036, AppDir());  // no file at all: the paths themselves
    struct {
        const char* path;
        const char* german;
        const char* english;
    } rows[] = {
        {"BIRT", "Geburt", "Birth"},
        {"birt", "Geburt", "Birth"},
        {"MARR", "Heirat", "Marriage"},
        {"_UID", "Eindeutige ID", "Unique ID"},
        {"BIRT.DATE", "Geburtsdatum", "Date of birth"},
        {"INDI.CHR._GODP", "Taufpaten", "Godparents"},
        {"EVEN.TYPE.Emigration", "Ereignis (Emigration)", "Event (Emigration)"},
        {"BIRT.SOUR.PAGE", "Geburt (PAGE)", "Birth (PAGE)"},
        {"XYZ.ABC.DEF", "XYZ (DEF)", "XYZ (DEF)"},
        {"XYZ", "XYZ", "XYZ"},
    };
    for (const auto& r : rows) {
        const QString path = QString::fromLatin1(r.path);
        EXPECT_EQ(de.GetTagPathText(path), QString::fromUtf8(r.german)) << r.path;
        EXPECT_EQ(en.GetTagPathText(path), QString::fromUtf8(r.english)) << r.path;
        EXPECT_EQ(swiss.GetTagPathText(path), QString::fromUtf8(r.german)) << r.path;
    }
    EXPECT_EQ(french.TagNameCount(), 0);
    EXPECT_EQ(french.GetTagPathText(QStringLiteral("BIRT.DATE")), QStringLiteral("BIRT (DATE)"));
    EXPECT_EQ(de.GetTagPathText(QStringLiteral("CREM")), QStringLiteral("Einäscherung"));
}

// Every tag of the catalogue's person and family tables and every field of
// the native table has a name in both languages, and both files name the
// same paths.
TEST(TagNames, ShippedFilesCoverTheCatalogue)
{
    const TGedcomTagNames de(1031, AppDir());
    const TGedcomTagNames en(1033, AppDir());
    ASSERT_GT(de.TagNameCount(), 0);
    ASSERT_EQ(de.TagNameCount(), en.TagNameCount());
    for (int i = 0; i < de.TagNameCount(); ++i) {
        EXPECT_EQ(de.TagNameAt(i).first, en.TagNameAt(i).first);
        EXPECT_FALSE(de.TagNameAt(i).second.isEmpty()) << de.TagNameAt(i).first.toStdString();
        EXPECT_FALSE(en.TagNameAt(i).second.isEmpty()) << en.TagNameAt(i).first.toStdString();
    }

    const TGedcomTagInfo info(QDir(AppDir()).filePath(QStringLiteral("GedcomTags.ini")), {}, 1033);
    QStringList paths = info.IndiTags.Names() + info.FamTags.Names() + info.GedcomKinds.Names();
    const TWzkTagTexts fields;
    for (int i = 0; i < fields.Count(); ++i)
        paths << fields.Path(i);
    for (const QString& p : paths) {
        // an own entry, not the fallback built from the path
        EXPECT_NE(de.GetTagPathText(p), p) << p.toStdString();
        EXPECT_FALSE(de.GetTagPathText(p).contains(QLatin1Char('('))) << p.toStdString();
        EXPECT_FALSE(en.GetTagPathText(p).contains(QLatin1Char('('))) << p.toStdString();
    }
}

TEST(TagNames, LookupRules)
{
    QTemporaryDir dir;
    WriteBytes(dir.filePath(QStringLiteral("Gedcom_1031.ini")),
              "\xEF\xBB\xBF[GEDCOM]\r\n"
              "EVEN=Ereignis\r\n"
              "EVEN.TYPE.Auswanderung=Auswanderung\r\n"
              "EMPTY=\r\n"
              "FIRST=erster\r\n"
              "first=zweiter\r\n"
              "[OTHER]\r\n"
              "BIRT=nicht gelesen\r\n");
    const TGedcomTagNames names(1031, dir.path());
    struct {
        const char* path;
        const char* expected;
    } rows[] = {
        {"EVEN.TYPE.Auswanderung", "Auswanderung"},   // an entry of its own
        {"even.type.auswanderung", "Auswanderung"},   // letter case ignored
        {"EVEN.TYPE.Hochzeit", "Ereignis (Hochzeit)"},
        {"EMPTY", "EMPTY"},                            // an empty entry does not count
        {"EMPTY.DATE", "EMPTY (DATE)"},
        {"First", "erster"},                           // the first entry of a name
        {"BIRT", "BIRT"},                              // only section GEDCOM is read
        {"", ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(names.GetTagPathText(QString::fromUtf8(r.path)), QString::fromUtf8(r.expected)) << r.path;
    EXPECT_EQ(names.TagNameCount(), 5);
    EXPECT_EQ(names.TagNameAt(0).first, QStringLiteral("EVEN"));  // file order
}

// The date keyword words come from the language texts; a keyword the language
// file lacks keeps the words built in for the language.
TEST(TagNames, KeywordWordsFollowTheLanguageTexts)
{
    QTemporaryDir dir;
    WriteBytes(dir.filePath(QStringLiteral("Other.lng")),
              "[General]\r\nLangName=Other\r\nLangID=1036\r\n\r\n[$CONSTANTS]\r\n"
              "GEDCOM.BEF=avant, av.\r\n");
    struct {
        const char* folder;  // empty: the shipped language files
        const char* language;
        int langId;
        const char* key;
        const char* expected;
    } rows[] = {
        {"", "German", 1031, "GEDCOM.ABT", "ca."},
        {"", "German", 1031, "gedcom.to", "bis"},
        {"", "German", 1031, "GEDCOM.FROM2", "seit"},
        {"", "English", 1033, "GEDCOM.BET", "bet."},
        {"", "English", 1033, "GEDCOM.XYZ", ""},
        {"", "English", 1033, "ABT", ""},
        {"tmp", "Other", 1036, "GEDCOM.BEF", "avant"},
        {"tmp", "Other", 1036, "GEDCOM.ABT", "abt."},
    };
    for (const auto& r : rows) {
        FreeLanguageLists();
        SetLanguageFolder(*r.folder ? dir.path() : QString());
        CreateLanguageLists();
        LoadLanguageTexts(QString::fromLatin1(r.language));
        SetUiLangID(r.langId);
        const TGedcomTagNames names(r.langId, AppDir());
        EXPECT_EQ(names.GetKeywordText(QString::fromLatin1(r.key)), QString::fromUtf8(r.expected))
            << r.language << " " << r.key;
    }
    FreeLanguageLists();
    SetLanguageFolder(QString());
    SetUiLangID(1033);
    SetCurrentDateKeywords(DateKeywordTable::BuiltIn(1033));
}
