// The address book and the picture viewer driven offscreen, and pictures of
// both windows in both languages.

#include "../../managers/PlaceFixture.h"
#include "ModalScript.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "core/PersonList.h"
#include "platform/Desktop.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/managers/AdressenForm.h"
#include "ui/managers/PicViewForm.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/LookupEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace wzk::test {
namespace {

// Holds three residences: Anna's with an address but no date or place, Bernd's with a date and
// place, and the family's with a place only. Carl has none. The row counts, the sort order and the
// completion of "Be" to "Berlin" in the cases below depend on this.
const char* kBookFamily = R"(0 HEAD
1 CHAR UTF-8
1 GEDC
2 VERS 5.5.1
0 @I1@ INDI
1 NAME Anna /Alt/
1 RESI
2 ADDR Hauptstr. 1
3 CITY Bonn
2 EMAIL anna@example.org
2 WWW https://example.org/anna
1 FAMS @F1@
0 @I2@ INDI
1 NAME Bernd /Bau/
1 RESI
2 DATE 1950
2 PLAC Köln
1 FAMS @F1@
0 @I3@ INDI
1 NAME Carl /Cramer/
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I1@
1 RESI
2 PLAC Berlin
0 TRLR
)";

// Loads the small family into the PlaceTest environment and replaces the window's static hooks, so
// links are recorded in opened instead of being launched.
class AddressBookWindow : public PlaceTest {
protected:
    void SetUp() override
    {
        PlaceTest::SetUp();
        Load(kBookFamily);
        ClearDataModified();
        // The hook is static but captures this fixture, so TearDown has to replace it before the
        // fixture object is destroyed.
        TAdressenForm::OpenAddress = [this](const QString& a) {
            opened << a;
            return true;
        };
        // Kept because a case may put in its own chooser; the hook is static and would otherwise
        // carry over into later tests.
        savedChoose = TAdressenForm::ChoosePerson;
        form = std::make_unique<TAdressenForm>();
    }
    void TearDown() override
    {
        // The window is destroyed before PlaceTest::TearDown runs, so it does not outlive the
        // environment it was built in.
        form.reset();
        TAdressenForm::OpenAddress = [](const QString& a) { return OpenUrlOrFile(a); };
        TAdressenForm::ChoosePerson = savedChoose;
        PlaceTest::TearDown();
    }
    template <typename T> T* W(const char* name) const
    {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Matches the start of the text in column 0, so a surname is enough. It returns the first hit,
    // or null when no row matches, because value(0) on an empty list gives a default pointer.
    QTreeWidgetItem* Row(const QString& name) const
    {
        const auto items = form->Table()->findItems(name, Qt::MatchStartsWith, 0);
        return items.value(0);
    }
    std::unique_ptr<TAdressenForm> form;
    std::function<TPerson*(const QString&)> savedChoose;
    QStringList opened;
};

TEST_F(AddressBookWindow, ListsEveryResidenceAndOpensLinksThroughTheChecker)
{
    ASSERT_TRUE(form->Prepare());
    form->show();
    // One row each for Anna, Bernd and the family record; Carl has no residence and gets no row.
    EXPECT_EQ(form->RowCount(), 3);
    EXPECT_EQ(W<QLabel>("_AddressCount")->text(), QStringLiteral("3"));
    form->Table()->setCurrentItem(Row(QStringLiteral("Alt")));
    EXPECT_EQ(W<QLineEdit>("_EmailEdit")->text(), QStringLiteral("anna@example.org"));
    EXPECT_FALSE(W<QPushButton>("MailLink")->isHidden());
    // Date and place empty, an address: the box is ticked.
    EXPECT_TRUE(W<QCheckBox>("NoKnownData")->isChecked());
    // The mail link puts "mailto:" before the address, while the web link passes its address
    // unchanged.
    form->MailLinkClick();
    form->WebLinkClick();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("mailto:anna@example.org"), QStringLiteral("https://example.org/anna")}));
    // Sorting by date puts the undated facts first.
    form->SortBy(1);
    // Column 1 is the date. Anna's and the family's facts have none and take rows 0 and 1, which
    // leaves 1950 at row 2.
    EXPECT_EQ(form->Table()->topLevelItem(2)->text(1), QStringLiteral("1950"));
    form->reject();
}

// Covers both ways an edit reaches the record: silently when another row is selected, and after a
// question when the window is about to close.
TEST_F(AddressBookWindow, EditsAreStoredOnLeavingAndAskedForOnCancel)
{
    ASSERT_TRUE(form->Prepare());
    form->show();
    form->Table()->setCurrentItem(Row(QStringLiteral("Bau")));
    auto* phone = W<QLineEdit>("_TelefonEdit");
    phone->setText(QStringLiteral("0221 123"));
    // QLineEdit::setText clears the modified flag, so it is set by hand to make the text count as
    // typed by the user.
    phone->setModified(true);
    // Selecting another row is what stores the phone number in Bernd's record.
    form->Table()->setCurrentItem(Row(QStringLiteral("Alt")));
    EXPECT_EQ(P("@I2@")->Data->GetValueByPath(u"RESI.PHON"), QStringLiteral("0221 123"));
    // The loaded text has no CHAN entry, so finding one shows that storing the edit also marked
    // the record as changed.
    EXPECT_TRUE(P("@I2@")->Data->HasChild(u"CHAN"));

    auto* fax = W<QLineEdit>("_FaxEdit");
    fax->setText(QStringLiteral("0228 9"));
    fax->setModified(true);
    // Cancel must keep the window open with the fax number still pending, so the same question
    // comes up again for the print command below.
    TestUi().answersByKey[QStringLiteral("AddressStoreChanges")] = IDCANCEL;
    form->reject();
    EXPECT_TRUE(form->isVisible());
    TestUi().answersByKey[QStringLiteral("AddressStoreChanges")] = IDYES;
    // With Yes as the answer, the command stores the pending edit, sets ListWanted for the caller
    // and closes the window.
    form->PrintThisListClick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->ListWanted);
    EXPECT_EQ(P("@I1@")->Data->GetValueByPath(u"RESI.FAX"), QStringLiteral("0228 9"));
}

TEST_F(AddressBookWindow, AddsAndDeletesFacts)
{
    // Picks Carl, who has no residence yet, so the new fact is his only one and the row count goes
    // from 3 to 4.
    TAdressenForm::ChoosePerson = [](const QString&) { return P("@I3@"); };
    ASSERT_TRUE(form->Prepare());
    form->show();
    form->AddressAddClick();
    EXPECT_EQ(form->RowCount(), 4);
    EXPECT_EQ(P("@I3@")->CountTag(u"RESI"), 1);
    EXPECT_EQ(W<QTabWidget>("PageControl")->currentWidget()->objectName(), QStringLiteral("TSAdresse"));
    // Deleting the last row selects the one before it.
    QTreeWidget* table = form->Table();
    table->setCurrentItem(table->topLevelItem(table->topLevelItemCount() - 1));
    // Read before the deletion, since the rows shift afterwards. With four rows, row 3 is deleted
    // and the selection must land on row 2, whose name is remembered here.
    const QString before = table->topLevelItem(table->topLevelItemCount() - 2)->text(0);
    TestUi().answersByKey[QStringLiteral("DeleteThisAddress")] = IDYES;
    form->AddressDelClick();
    EXPECT_EQ(form->RowCount(), 3);
    EXPECT_EQ(table->currentItem()->text(0), before);
    // Going to a person closes the window and leaves the person in PersonToOpen for the caller.
    form->GotoPersonClick();
    EXPECT_NE(form->PersonToOpen, nullptr);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(AddressBookWindow, OpensModallyThroughExecute)
{
    // Execute blocks until the window closes, so the step to take inside must be set up
    // beforehand. The script is keyed by the object name AdressenForm, and the cast relies on that
    // name belonging to a TAdressenForm.
    ModalScript script({{QStringLiteral("AdressenForm"), [](QWidget* w) {
                             static_cast<TAdressenForm*>(w)->GotoPersonClick();
                         }}});
    form->Execute();
    EXPECT_NE(form->PersonToOpen, nullptr);
}

// The place field completes from the place index while the lookup lists
// are on; what it completes to is stored as the fact's place.
TEST_F(AddressBookWindow, ThePlaceFieldCompletesFromThePlaceIndex)
{
    // The same two keys are typed in both passes. With the lists on, "Be" becomes "Berlin", the
    // place of the family's residence; with them off it stays "Be".
    const struct {
        bool lists;
        const char* stored;
    } cases[] = {{true, "Berlin"}, {false, "Be"}};
    for (const auto& c : cases) {
        Options().UseLookupLists = c.lists;
        ASSERT_TRUE(form->Prepare());
        form->show();
        form->Table()->setCurrentItem(Row(QStringLiteral("Alt")));
        auto* place = W<TLookupEdit>("_FaktPlace");
        ASSERT_TRUE(place->isVisible());
        // The index may not be ready as soon as the window shows, so the test waits up to 30
        // seconds; keys typed earlier could find nothing to complete from.
        if (c.lists)
            QTRY_VERIFY_WITH_TIMEOUT(place->IndexReady(), 30000);
        place->setFocus();
        QTest::keyClicks(place, QStringLiteral("Be"));
        EXPECT_EQ(place->text(), QString::fromUtf8(c.stored)) << c.lists;
        form->accept();
        EXPECT_EQ(P("@I1@")->Data->GetValueByPath(u"RESI.PLAC"), QString::fromUtf8(c.stored)) << c.lists;
        // Removes the stored place so that the second pass starts with an empty field again.
        P("@I1@")->Data->DeleteByPath(u"RESI.PLAC");
    }
    // The last pass leaves the option off, and Options() is shared beyond this case.
    Options().UseLookupLists = true;
}

TEST_F(AddressBookWindow, AnEmptyFamilyOffersANewAddress)
{
    // Deletes the residences one by one, searching again after each deletion until FindChild
    // returns null. The family's single residence is removed separately below.
    for (const char* id : {"@I1@", "@I2@"})
        while (TMyData* r = P(id)->Data->FindChild(u"RESI"))
            P(id)->Data->DeleteChildAt(P(id)->Data->IndexOfChild(r));
    TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"));
    family->DeleteChildAt(family->IndexOfChild(family->FindChild(u"RESI")));
    // With no residence left, Prepare asks whether to add one; after No it returns false and there
    // is nothing to show.
    TestUi().answersByKey[QStringLiteral("NoAddresses")] = IDNO;
    EXPECT_FALSE(form->Prepare());
}

TEST_F(AddressBookWindow, PicturesInBothLanguages)
{
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang(QString::fromLatin1(language));
        // Uses its own window instead of the fixture's, built after the language is set and
        // destroyed before lang, because locals go in reverse order.
        TAdressenForm f;
        TranslateForm(&f);
        ASSERT_TRUE(f.Prepare());
        f.show();
        f.Table()->setCurrentItem(f.Table()->topLevelItem(0));
        auto* pages = f.findChild<QTabWidget*>(QStringLiteral("PageControl"));
        for (int page = 0; page < pages->count(); ++page) {
            // Hidden tabs are skipped but keep their index, so the numbers in the screenshot names
            // can have gaps.
            if (!pages->isTabVisible(page))
                continue;
            pages->setCurrentIndex(page);
            SaveScreenshot(&f, QStringLiteral("addresses-%1-%2").arg(QString::fromLatin1(language)).arg(page));
            EXPECT_EQ(ClippedTexts(&f), QStringList()) << language << " page " << page;
        }
        f.reject();
    }
}

// ---- picture viewer -----------------------------------------------------------------------------

class PictureViewerWindow : public PlaceTest {
protected:
    void SetUp() override
    {
        PlaceTest::SetUp();
        const QString flower = dir_.filePath(QStringLiteral("flower.png"));
        const QString portrait = dir_.filePath(QStringLiteral("portrait.jpg"));
        const QString notes = dir_.filePath(QStringLiteral("notes.txt"));
        QFile::copy(QStringLiteral(WZK_FIXTURE_DIR "/media/flower.png"), flower);
        QFile::copy(QStringLiteral(WZK_FIXTURE_DIR "/media/exif-portrait.jpg"), portrait);
        QFile::copy(QStringLiteral(WZK_FIXTURE_DIR "/media/notes.txt"), notes);
        // The three-argument form of arg() fills each numbered place in one pass, so %2 serves
        // twice: Anna and Bernd share flower.png under different titles. Anna's first medium is a
        // text document, and Carl's is a web address instead of a file.
        const QByteArray text = QStringLiteral(R"(0 HEAD
1 CHAR UTF-8
1 GEDC
2 VERS 5.5.1
0 @I1@ INDI
1 NAME Anna /Alt/
1 OBJE
2 FILE %1
2 TITL Notizen
1 OBJE
2 FILE %2
2 TITL Blume
1 OBJE
2 FILE %3
2 TITL Hochzeit
0 @I2@ INDI
1 NAME Bernd /Bau/
1 OBJE
2 FILE %2
2 TITL Blume von Bernd
0 @I3@ INDI
1 NAME Carl /Cramer/
1 OBJE
2 FILE https://example.org/bild
2 FORM jpg
2 TITL Netz
0 TRLR
)")
                                   .arg(notes, flower, portrait)
                                   .toUtf8();
        Load(text.constData());
        // Like the address book's hook, this one is static and captures the fixture, so TearDown
        // replaces it.
        TPicViewForm::OpenAddress = [this](const QString& a) {
            opened << a;
            return true;
        };
        form = std::make_unique<TPicViewForm>();
        // The list is taken from the loaded data, so it has to come after Load.
        form->SetList(PicturePersonList(false));
    }
    void TearDown() override
    {
        form.reset();
        TPicViewForm::OpenAddress = [](const QString& a) { return OpenUrlOrFile(a); };
        PlaceTest::TearDown();
    }
    std::unique_ptr<TPicViewForm> form;
    QStringList opened;
};

// The walk crosses from one person to the next in both directions: Anna's flower and portrait,
// Bernd's flower, back to Anna's portrait, then Carl's link at the end.
TEST_F(PictureViewerWindow, WalksThePicturesOfEveryPerson)
{
    ASSERT_EQ(form->PersList()->count(), 3);
    form->show();
    // The document first in Anna's media is not counted.
    EXPECT_EQ(form->PictureIndex, 0);
    EXPECT_TRUE(form->ShownPath().endsWith(QStringLiteral("flower.png")));
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("Blume [flower.png]"))) << form->windowTitle().toStdString();
    // The first picture of the first person has nothing before it, so Previous is disabled; Next
    // is disabled in the same way at the last one.
    EXPECT_FALSE(form->PreviousButton()->isEnabled());
    form->NextClick();
    EXPECT_TRUE(form->ShownPath().endsWith(QStringLiteral("portrait.jpg")));
    form->PictureClick();
    EXPECT_EQ(opened.size(), 1);
    form->NextClick();  // the next person's first picture
    EXPECT_EQ(form->ShownPerson, P("@I2@"));
    form->PreviousClick();  // back to Anna's last picture
    EXPECT_EQ(form->ShownPerson, P("@I1@"));
    // The index counts pictures within the person. The portrait is Anna's third medium, but
    // without the document it is number 1, counted from 0.
    EXPECT_EQ(form->PictureIndex, 1);
    form->LastClick();
    EXPECT_EQ(form->ShownPerson, P("@I3@"));
    EXPECT_FALSE(form->NextButton()->isEnabled());
    // A web address: the browser icon with the address; a click opens it.
    form->PictureClick();
    EXPECT_EQ(opened.last(), QStringLiteral("https://example.org/bild"));
    // Go hands the shown person back in ChosenPerson and closes the window.
    form->GoClick();
    EXPECT_EQ(form->ChosenPerson, P("@I3@"));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(PictureViewerWindow, PicturesInBothLanguages)
{
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang(QString::fromLatin1(language));
        // Here the fixture's one window is translated again for each language, so the second pass
        // also checks that switching an existing window works.
        TranslateForm(form.get());
        form->show();
        SaveScreenshot(form.get(), QStringLiteral("viewer-%1").arg(QString::fromLatin1(language)));
        EXPECT_EQ(ClippedTexts(form.get()), QStringList()) << language;
        // Moves on to Carl's web address, so the link view gets a screenshot of its own.
        form->LastClick();
        SaveScreenshot(form.get(), QStringLiteral("viewer-%1-link").arg(QString::fromLatin1(language)));
        form->reject();
    }
}

}  // namespace
}  // namespace wzk::test
