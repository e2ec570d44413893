/*
 * Tests the lookup of interface texts, first on small language files written to a temporary folder
 * and then on the shipped English and German files. A lookup goes to the table of the loaded
 * language, whose empty texts were filled from a fallback language, and ends at the key itself
 * when no text is found. The lists, the folder, the interface language and the default locale are
 * shared by the whole process. That is why the lists are freed before the folder changes and
 * created again after it, and why tests put changed settings back.
 */
#include "TestEnv.h"
#include "base/IniFile.h"
#include "services/Language.h"
#include "services/LanguageKeys.h"
#include "services/TextFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace wzk;
using namespace Qt::StringLiterals;

namespace {

using test::WriteBytes;

// Three small language files: English without byte-order mark, German with
// one, and a third language that falls back to English.
class LanguageFiles : public ::testing::Test {
protected:
    // The lists are freed before the folder is switched and created after it, so that no table
    // read from another folder is left when a test starts.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // C++ halves the backslashes, so the file holds \n, \\n and \~ in "Escaped". Keys that are
        // empty, doubled or present in one file only are there on purpose: the lookup cases depend
        // on each of them.
        WriteBytes(m_dir.filePath(u"English.lng"_s),
                  "[General]\r\nLangName=English\r\nLangID=1033\r\n\r\n[$CONSTANTS]\r\n"
                  "Hello=Hello\r\n"
                  "Empty=\r\n"
                  "BothEmpty=\r\n"
                  "Escaped=Line1\\nLine2 \\\\n stays \\~ %programname%\r\n"
                  "Count=%d persons\r\n"
                  "Width=%5d persons\r\n"
                  "TwoTexts=%s and %s\r\n"
                  "Removal=File %s removed\r\n"
                  "Umlaut=M\xC3\xBCller\r\n"
                  "DupKey=first\r\n"
                  "dupkey=second\r\n"
                  "GEDCOM.INDI.ASSO.RELA.Godfather=godfather\r\n"
                  "GEDCOM.INDI.ASSO.RELA.Witness=Witness\r\n"
                  "GEDCOM.INDI.ASSO.RELA.Friend=good\\~friend\r\n"
                  "GEDCOM.INDI.NAME=Name\r\n");
        WriteBytes(m_dir.filePath(u"German.lng"_s),
                  "\xEF\xBB\xBF[General]\r\nLangName=Deutsch\r\nLangID=1031\r\n\r\n[$CONSTANTS]\r\n"
                  "Hello=Hallo\r\n"
                  "Empty=Leer\r\n"
                  "BothEmpty=\r\n"
                  "OnlyGerman=Nur deutsch\r\n");
        WriteBytes(m_dir.filePath(u"Other.lng"_s),
                  "[General]\r\nLangName=Other\r\nLangID=1036\r\n\r\n[$CONSTANTS]\r\n"
                  "Hello=\r\n"
                  "Empty=\r\n");
        FreeLanguageLists();
        SetLanguageFolder(m_dir.path());
        CreateLanguageLists();
    }
    void TearDown() override
    {
        FreeLanguageLists();
        SetLanguageFolder(QString());
        // Choosing an interface language also changes Qt's default locale, so it is put back for
        // the tests that follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The test framework makes a new fixture object for each test, so every test gets its own
    // folder, removed after TearDown.
    QTemporaryDir m_dir;
};

TEST_F(LanguageFiles, LookupUsesTheLanguageThenItsFallback)
{
    struct Case {
        QString language;
        QString key;
        // Decides what a key without text gives: the key itself when true, an empty text when
        // false.
        bool keyWhenMissing;
        QString expected;
    };
    // The fallback goes one step only. "Empty" in Other is also empty in English, and the German
    // "Leer" is not tried after that, so the key comes back. "Umlaut" in German shows the key
    // because a key must exist in the language itself before its fallback counts.
    const Case cases[] = {
        {u"English"_s, u"Hello"_s, true, u"Hello"_s},
        {u"English"_s, u"hELLO"_s, true, u"Hello"_s},           // keys ignore letter case
        {u"English"_s, u"Empty"_s, true, u"Leer"_s},            // English falls back to German
        {u"English"_s, u"BothEmpty"_s, true, u"BothEmpty"_s},   // empty in both: the key
        {u"English"_s, u"BothEmpty"_s, false, QString()},
        {u"English"_s, u"OnlyGerman"_s, true, u"OnlyGerman"_s}, // keys only the fallback has are not taken
        {u"English"_s, u"Missing"_s, false, QString()},
        {u"English"_s, u"Umlaut"_s, true, u"Müller"_s},         // UTF-8 without byte-order mark
        {u"English"_s, u"DupKey"_s, true, u"first"_s},
        // An escaped backslash before "n" stays a backslash and an "n".
        {u"English"_s, u"Escaped"_s, true, u"Line1\nLine2 \\n stays = Wurzelkorb"_s},
        {u"German"_s, u"Hello"_s, true, u"Hallo"_s},
        {u"German"_s, u"Umlaut"_s, true, u"Umlaut"_s},
        {u"Other"_s, u"Hello"_s, true, u"Hello"_s},              // other languages fall back to English
        {u"Other"_s, u"Empty"_s, true, u"Empty"_s},
        {u"Klingon"_s, u"Hello"_s, true, u"Hello"_s},           // no file: every key shows as itself
    };
    for (const Case& c : cases) {
        LoadLanguageTexts(c.language);
        // The requested name is kept even for Klingon, which has no file.
        EXPECT_EQ(LoadedLanguageName(), c.language);
        EXPECT_EQ(LookupTranslation(c.key, c.keyWhenMissing), c.expected)
            << c.language.toStdString() << " " << c.key.toStdString();
    }
}

TEST_F(LanguageFiles, NothingIsLoadedBeforeTheListsExistOrForAnEmptyKey)
{
    FreeLanguageLists();
    EXPECT_EQ(TranslateKey(u"Hello"_s), u"Hello"_s);
    EXPECT_EQ(LookupTranslation(u"A\\nB"_s, false), u"A\nB"_s);  // the key, decoded
    EXPECT_TRUE(LoadedLanguageName().isEmpty());

    CreateLanguageLists();
    // An empty key returns before anything is loaded. This must be checked before the first real
    // lookup, since that one loads the configured language.
    EXPECT_EQ(TranslateKeyInt(QString(), 5), QString());
    EXPECT_TRUE(LoadedLanguageName().isEmpty());
    EXPECT_EQ(TranslateKey(u"Hello"_s), u"Hello"_s);  // the first lookup loads the configured language
    EXPECT_EQ(LoadedLanguageName(), ConfiguredLanguageName());
}

TEST_F(LanguageFiles, FormattingVariantsInsertTheirArguments)
{
    LoadLanguageTexts(u"English"_s);
    EXPECT_EQ(TranslateKeyCount(u"Count"_s, 1234567), u"1,234,567 persons"_s);
    EXPECT_EQ(TranslateKeyInt(u"Count"_s, 1234567), u"1234567 persons"_s);
    // Counts follow the interface language, not the system's locale.
    SetUiLangID(1031);
    // Only the separators change with the id; the loaded table stays English, so the word is still
    // "persons".
    EXPECT_EQ(TranslateKeyCount(u"Count"_s, 1234567), u"1.234.567 persons"_s);
    // The id is put back here because the last check of this test expects the English "1,000".
    SetUiLangID(kDefaultLangId);

    EXPECT_EQ(TranslateKeyText2(u"TwoTexts"_s, u"Anna"_s, u"Paul"_s), u"Anna and Paul"_s);
    EXPECT_EQ(TranslateKeyText(u"Removal"_s, u"a.txt"_s), u"File a.txt removed"_s);
    EXPECT_EQ(TranslateKeyText(u"Removal"_s, QString()), u"File  removed"_s);  // every "%s" removed
    // Texts whose placeholders do not fit come back unformatted.
    EXPECT_EQ(TranslateKeyText(u"TwoTexts"_s, u"x"_s), u"%s and %s"_s);
    // A width such as "%5d" does not fit a grouped count, so even the number is left out.
    EXPECT_EQ(TranslateKeyCount(u"Width"_s, 5), u"%5d persons"_s);
    EXPECT_EQ(TranslateKeyInt2(u"Removal"_s, 1, 2), u"File %s removed"_s);
    // A key without text is used as its own format.
    EXPECT_EQ(TranslateKeyTextNumber(u"%s: %d"_s, u"Persons"_s, 3), u"Persons: 3"_s);
    EXPECT_EQ(TranslateKeyIntTextText(u"%d %s %s"_s, 1, u"a"_s, u"b"_s), u"1 a b"_s);
    EXPECT_EQ(TranslateKeyTextCount(u"%s %d"_s, u"n"_s, 1000), u"n 1,000"_s);
}

TEST_F(LanguageFiles, ReverseLookupFindsTheKeyOfAStoredText)
{
    LoadLanguageTexts(u"English"_s);
    const QString prefix = u"GEDCOM.INDI.ASSO.RELA."_s;
    // Text is compared without regard to letter case, but the suffix comes back as the key is
    // written in the file.
    EXPECT_EQ(FindKeySuffixByText(prefix, u"WITNESS"_s), u"Witness"_s);
    EXPECT_EQ(FindKeySuffixByText(prefix, u"good\\~friend"_s), u"Friend"_s);  // compared as stored
    EXPECT_EQ(FindKeySuffixByText(prefix, u"good=friend"_s), QString());
    // GEDCOM.INDI.NAME does hold the text "Name", but its key does not start with the prefix.
    EXPECT_EQ(FindKeySuffixByText(prefix, u"Name"_s), QString());  // beyond the prefix
}

TEST_F(LanguageFiles, DirectLookupReadsTheConfiguredFile)
{
    // Only English.lng has "Umlaut", so this test needs English as the configured language.
    EXPECT_EQ(TranslateKeyDirect(u"Umlaut"_s), u"Müller"_s);
    EXPECT_EQ(TranslateKeyDirect(u"NoSuchKey"_s), u"NoSuchKey"_s);
    EXPECT_EQ(UiLangName(), ConfiguredLanguageName());
}

// Once a language is active, a text read directly (an option's default
// loaded later, a run without the window that chose its language) comes
// from that language and leaves it, its id and the number formats as they
// are; before, the configured language becomes the interface language.
TEST_F(LanguageFiles, DirectLookupKeepsTheActiveInterfaceLanguage)
{
    SetUiLangName(u"German"_s);
    SetUiLangID(1031);
    EXPECT_EQ(TranslateKeyDirect(u"Hello"_s), u"Hallo"_s);
    EXPECT_EQ(UiLangName(), u"German"_s);
    EXPECT_EQ(UiLangID(), 1031);
    EXPECT_EQ(QLocale().language(), QLocale::German);
    // Freeing the lists also ends the active interface language, so the next direct read chooses
    // the configured one again.
    FreeLanguageLists();
    TranslateKeyDirect(u"Hello"_s);
    EXPECT_EQ(UiLangName(), ConfiguredLanguageName());
    EXPECT_EQ(UiLangID(), ConfiguredLanguageId());
    SetUiLangName(QString());
    SetUiLangID(kDefaultLangId);
}

TEST_F(LanguageFiles, ReadersOnOtherThreadsSeeOneWholeTable)
{
    LoadLanguageTexts(u"English"_s);
    std::atomic<bool> stop{false};
    // Readers only count wrong texts in an atomic, and the main thread checks the sum once they
    // have ended.
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const QString s = TranslateKey(u"Hello"_s);
                // Either language's text is right, since the table may be replaced at any moment;
                // anything else would come from a half-built table.
                if (s != u"Hello"_s && s != u"Hallo"_s)
                    ++bad;
            }
        });
    }
    for (int i = 0; i < 300; ++i)
        LoadLanguageTexts(i % 2 ? u"English"_s : u"German"_s);
    // The flag must be set before the joins, or the readers would loop on and join would never
    // return. The joins must come before the end of the test, because the threads use its local
    // variables by reference.
    stop = true;
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(bad.load(), 0);
}

TEST(LanguageText, EscapingAndUnescapingAreInverse)
{
    struct Case {
        QString text;
        QString escaped;
    };
    // In the file "=" is written as \~, a backslash as two, and line ends as \n and \r. The C++
    // literals double each backslash once more, so u"a\\~b" is the text a\~b.
    const Case cases[] = {
        {u"a=b"_s, u"a\\~b"_s},
        {u"C:\\new"_s, u"C:\\\\new"_s},
        {u"one\ntwo"_s, u"one\\ntwo"_s},
        {u"cr\rlf"_s, u"cr\\rlf"_s},
        {u"\\n literally"_s, u"\\\\n literally"_s},
        {u"\\\\"_s, u"\\\\\\\\"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeLanguageText(c.text), c.escaped) << c.text.toStdString();
        EXPECT_EQ(UnescapeLanguageText(c.escaped), c.text) << c.escaped.toStdString();
    }
    // A CR LF pair counts as one line end. Of two line feeds only the last is cut, and the first
    // one is escaped.
    EXPECT_EQ(EscapeLanguageText(u"end\r\n"_s), u"end"_s);  // one trailing line end is cut
    EXPECT_EQ(EscapeLanguageText(u"end\n\n"_s), u"end\\n"_s);
    // Decoding also fills in the program name, which escaping does not turn back, and leaves an
    // unknown escape such as \x as it is.
    EXPECT_EQ(UnescapeLanguageText(u"%programname% 4 \\x"_s), u"Wurzelkorb 4 \\x"_s);
}

TEST(LanguageText, LanguageIdsAndIsoCodes)
{
    struct Case {
        int id;
        QLocale locale;
        QString iso;
    };
    // An id holds the language in its low ten bits and the region above them: 1031 is 1 * 1024 + 7
    // and 2055 is 2 * 1024 + 7, so both give "de".
    const Case cases[] = {
        {1033, QLocale(QLocale::English, QLocale::UnitedStates), u"en"_s},
        {1031, QLocale(QLocale::German, QLocale::Germany), u"de"_s},
        {2055, QLocale(QLocale::German, QLocale::Switzerland), u"de"_s},
        {1036, QLocale(QLocale::French, QLocale::France), u"fr"_s},
    };
    const int saved = UiLangID();
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageIdOfLocale(c.locale), c.id);
        EXPECT_EQ(LocaleOfLanguageId(c.id), c.locale);
        SetUiLangID(c.id);
        EXPECT_EQ(GetUiLanguageIsoCode(), c.iso);
    }
    SetUiLangID((23 << 10) | 0x07);  // an unknown German sublanguage: still German
    EXPECT_EQ(GetUiLanguageIsoCode(), u"de"_s);
    SetUiLangID(999);
    EXPECT_EQ(GetUiLanguageIsoCode(), QString());
    SetUiLangID(saved);
}

// Both shipped language files hold every registered key with matching
// placeholders, and nothing else.
TEST(ShippedLanguageFiles, HoldEveryRegisteredKeyWithItsPlaceholders)
{
    const QString folder = QCoreApplication::applicationDirPath();
    struct File {
        QString name;
        int id;
    };
    for (const File& file : {File{u"English"_s, 1033}, File{u"German"_s, 1031}}) {
        const IniFile ini(QDir(folder).filePath(file.name + u".lng"_s), IniEncoding::Utf8);
        // Without the file every key below would fail, so the test stops here with one clear
        // message.
        ASSERT_TRUE(ini.LoadedFromDisk()) << file.name.toStdString();
        EXPECT_EQ(ini.ReadInteger(u"General"_s, u"LangID"_s, 0), file.id);
        // Collects section and key in lower case while the registry is walked, for the reverse
        // check further down.
        QSet<QString> registered;
        for (const LanguageKey& k : LanguageKeys()) {
            const QString section = QString::fromUtf16(k.section);
            const QString key = QString::fromUtf16(k.key);
            const QString where = file.name + u" ["_s + section + u"] "_s + key;
            registered.insert(section.toLower() + u'/' + key.toLower());
            ASSERT_TRUE(ini.ValueExists(section, key)) << where.toStdString();
            const QString text = UnescapeLanguageText(ini.ReadString(section, key));
            EXPECT_FALSE(text.isEmpty()) << where.toStdString();
            const QString args = QString::fromUtf16(k.args);
            QString signature;
            try {
                signature = FormatSignature(text);
            } catch (const ConversionError&) {
                // A text without placeholders is never formatted; a stray "%" is fine there.
                EXPECT_TRUE(args.isEmpty()) << where.toStdString();
                // The signature was never set in this case, so the comparison below must be
                // skipped.
                continue;
            }
            EXPECT_EQ(signature.toStdString(), args.toStdString()) << where.toStdString();
        }
        // The reverse direction: whatever a file holds must be registered too. The General section
        // is left out because it describes the file itself, with entries such as LangName.
        for (const QString& section : ini.ReadSections()) {
            if (section.compare(u"General"_s, Qt::CaseInsensitive) == 0)
                continue;
            for (const QString& key : ini.ReadSection(section))
                EXPECT_TRUE(registered.contains(section.toLower() + u'/' + key.toLower()))
                    << file.name.toStdString() << " has unregistered [" << section.toStdString() << "] "
                    << key.toStdString();
        }
    }
}

TEST(ShippedLanguageFiles, ActivationLoadsTextsAndMonthNames)
{
    FreeLanguageLists();
    SetLanguageFolder(QString());
    CreateLanguageLists();
    LoadLanguageTexts(u"German"_s);
    SetUiLangID(1031);
    // The month names are taken from the loaded texts, so the language has to be loaded first.
    // Freeing the lists further down empties them again.
    FillMonthNameList();
    const QStringList months = MonthNameList();
    ASSERT_EQ(months.size(), 12);
    // The list counts from 0, so index 2 is March; its umlaut also shows that the file was read as
    // UTF-8.
    EXPECT_EQ(months[2], u"März"_s);
    EXPECT_EQ(TranslateKeyText(u"ProblemWhileSaving"_s, u"/tmp/x.wzk"_s),
              u"Beim Speichern der Datei ist ein Problem aufgetreten:\n/tmp/x.wzk"_s);
    FreeLanguageLists();
    EXPECT_TRUE(MonthNameList().isEmpty());
    SetUiLangID(kDefaultLangId);
}

}  // namespace
