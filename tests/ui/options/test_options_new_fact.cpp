// The dialog for own fact types: it refuses empty texts, saves a new type,
// edits it without losing what it does not show, and the type is used on a
// person that is saved and read again.

#include "../core/PersonFixture.h"
#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"
#include "base/IniFile.h"
#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "ui/options/NewFactForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wzk;
using namespace wzk::test;

namespace {

// Saving in these tests writes real INI files into the user's fact type folder, and a new
// catalogue reads that folder when it is built. The fixture therefore adds a cleanup to the person
// fixture, so that a type made by one test cannot turn up in the next.
class NewFactFormTest : public PersonTest {
protected:
    void TearDown() override
    {
        // Goes before the base teardown, while the environment that the fixture set up is still in
        // place.
        QDir(UserFactTypeFolder(true)).removeRecursively();
        PersonTest::TearDown();
    }
};

TEST_F(NewFactFormTest, EmptyNameOrDescriptionKeepsTheDialogOpen)
{
    struct Case { const char* name; const char* description; const char* key; };
    // A null key means that no message is expected and the dialog closes. The third row shows that
    // the check is for empty texts, not blank ones: a single space in both fields is accepted.
    const Case cases[] = {{"", "x", "EnterFactName"}, {"Lehre", "", "EnterFactDesc"}, {" ", " ", nullptr}};
    TNewFactForm& f = NewFactForm();
    for (const Case& c : cases) {
        // The same form and the same message log serve all three rows, so both are emptied first;
        // otherwise the exact comparison of the keys would also see the messages of the row
        // before.
        TestUi().Reset();
        f.Clear();
        f.show();
        f.NameEdit()->setText(QString::fromUtf8(c.name));
        f.DescriptionEdit()->setPlainText(QString::fromUtf8(c.description));
        f.ButtonOKClick();
        EXPECT_EQ(f.isVisible(), c.key != nullptr) << c.name;
        EXPECT_EQ(TestUi().Keys(), c.key ? QStringList{QString::fromLatin1(c.key)} : QStringList()) << c.name;
        // A refused row leaves the dialog open. Hiding it lets the next row start from a closed
        // window, so that its visibility check means something.
        f.hide();
    }
}

TEST_F(NewFactFormTest, ATypeIsCreatedEditedUsedSavedAndReadAgain)
{
    TNewFactForm& f = NewFactForm();
    f.Clear();
    f.NameEdit()->setText(QStringLiteral("Lehre/Ausbildung"));
    f.DescriptionEdit()->setPlainText(QStringLiteral("Lehrzeit\nbei einem Meister"));
    f.FactButton()->setChecked(true);
    // The returned key is the tag of the chosen button, a dot and the name as typed. The slash
    // stays in the key but cannot stand in a file name, where a space replaces it.
    EXPECT_EQ(f.SaveIndiFact(), QStringLiteral("FACT.Lehre/Ausbildung"));
    const QString file = f.FactFileName;
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("Lehre Ausbildung.ini"));

    // a key the dialog does not show, then an edit: an event now
    {
        // Appended lines belong to the section that ends the file, here the one saved for the
        // fact. The inner block closes the file, so the text is on disk before the form loads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::Append));
        out.write("Attr=11110000\r\nName.1031=Lehrzeit\r\n");
    }
    f.Clear();
    ASSERT_TRUE(f.LoadFactFile(file));
    EXPECT_TRUE(f.FactButton()->isChecked());
    // An INI value is a single line, so the line break has to be encoded on saving and restored on
    // loading.
    EXPECT_EQ(f.DescriptionEdit()->toPlainText(), QStringLiteral("Lehrzeit\nbei einem Meister"));
    f.EventButton()->setChecked(true);
    f.DescriptionEdit()->setPlainText(QStringLiteral("Lehrzeit"));
    EXPECT_EQ(f.SaveIndiFact(), QStringLiteral("EVEN.Lehre/Ausbildung"));
    // The name did not change, so the edit writes to the same file although the key now begins
    // with EVEN.
    EXPECT_EQ(f.FactFileName, file);
    const IniFile ini(file, IniEncoding::Utf8OrAnsi);
    // Both keys were appended while the type was a fact. Finding them under EVEN shows that saving
    // carries unknown keys over to the new section instead of dropping them or leaving them
    // behind.
    EXPECT_EQ(ini.ReadString(QStringLiteral("EVEN"), QStringLiteral("Attr")), QStringLiteral("11110000"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("EVEN"), QStringLiteral("Name.1031")), QStringLiteral("Lehrzeit"));

    // the catalogue knows the type, with the properties the file gives
    TagInfo->AddIndiFactType(file);
    EXPECT_EQ(TagInfo->IndiFactFiles.ValueOf(QStringLiteral("EVEN.Lehre/Ausbildung")), file);
    EXPECT_EQ(TagInfo->IndiPropertyString(QStringLiteral("EVEN.Lehre/Ausbildung")), QStringLiteral("11110000"));

    // used on a person, saved and read again
    TPerson* p = Make(QStringLiteral("Hans"), 1, QStringLiteral("Meier"));
    // In the person's data the own type is an EVEN with its name in a TYPE child; the two together
    // correspond to the catalogue key EVEN.Lehre/Ausbildung.
    TMyData* even = p->Data->NewChild(QStringLiteral("EVEN"));
    even->NewChild(QStringLiteral("TYPE"))->SetValue(QStringLiteral("Lehre/Ausbildung"));
    even->NewChild(QStringLiteral("PLAC"))->SetValue(QStringLiteral("Ulm"));
    QTemporaryDir dir;
    const QString ged = dir.filePath(QStringLiteral("lehre.ged"));
    ASSERT_TRUE(WriteGedcomFile(ged, false, true));
    // Without this the person found below could be the one made in memory. From here on p and even
    // must not be used.
    ClearAllData();
    ASSERT_TRUE(ImportGedcomFile(ged, gimOpen, true));
    TPerson* back = FirstPerson(PersonListAnchor);
    ASSERT_NE(back, nullptr);
    TMyData* read = back->Data->FindChild(u"EVEN");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->FindChild(u"TYPE")->GetValue(), QStringLiteral("Lehre/Ausbildung"));
    EXPECT_EQ(read->FindChild(u"PLAC")->GetValue(), QStringLiteral("Ulm"));

    // a new catalogue (start, change of language) reads the folder again
    TGedcomTagInfo fresh(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")),
                         GetDocumentsDataPath(QString()), UiLangID());
    // Nobody calls AddIndiFactType on this catalogue, so the entry can come just from the file,
    // which stays in the folder until TearDown.
    EXPECT_EQ(fresh.IndiFactFiles.ValueOf(QStringLiteral("EVEN.Lehre/Ausbildung")), file);
}

TEST_F(NewFactFormTest, Pictures)
{
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang(QString::fromLatin1(language));
        // Built anew inside the loop, after the language is set, so its texts are made in that
        // language and no text typed in the earlier round is left.
        TNewFactForm f;
        f.NameEdit()->setText(QStringLiteral("Lehre"));
        f.DescriptionEdit()->setPlainText(QStringLiteral("Lehrzeit bei einem Meister"));
        f.show();
        SaveScreenshot(&f, QStringLiteral("newfact-%1").arg(QString::fromLatin1(language)));
        EXPECT_EQ(ClippedTexts(&f), QStringList());
    }
}

}  // namespace
