// The source manager driven offscreen: the list with its citation counts and
// filter, editing and storing (also on leaving), deleting with citations,
// cleaning, merging, media, and pictures of the window in both languages.

#include "../../managers/PlaceFixture.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "core/Media.h"
#include "core/NodeUtils.h"
#include "core/PersonList.h"
#include "managers/SourceRecords.h"
#include "platform/Desktop.h"
#include "ui/managers/QuellenverwaltungForm.h"
#include "ui/widgets/FormSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace wzk::test {
namespace {

// Runs the source window against a small GEDCOM text held in memory. The fixture loads these
// records, swaps the window's static hooks for recording ones and builds the window. A test then
// shows it, selects rows, sets fields and calls the click handlers directly, and reads the result
// from the widgets and from AllData. Message boxes are answered through TestUi().answersByKey, so
// an answer has to be set before the command that asks. Changes to records are usually followed by
// a search for broken links, and in two tests by writing the data out and reading it back.
const char* kManagerSources = R"(0 HEAD
1 CHAR UTF-8
1 GEDC
2 VERS 5.5.1
0 @I1@ INDI
1 NAME Anna /Alt/
1 BIRT
2 DATE 1900
2 SOUR @S1@
1 FAMS @F1@
0 @I2@ INDI
1 NAME Bernd /Bau/
1 SOUR @S1@
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I1@
1 MARR
2 SOUR @S2@
0 @S1@ SOUR
1 TITL Kirchenbuch Köln
1 TEXT Taufe 1900
0 @S2@ SOUR
1 ABBR Standesamt
1 TITL Standesamt Berlin
0 @S3@ SOUR
1 ABBR Zeitung
1 TITL Kölner Zeitung
0 TRLR
)";

// Shared setup for the window tests. The hooks are static members of the form class, so whatever a
// test installs outlives that test unless TearDown() puts it back.
class SourceManager : public PlaceTest {
protected:
    void SetUp() override
    {
        PlaceTest::SetUp();
        // With both copy options off, an attached file keeps its own path; the media test relies
        // on this when it expects exactly that path to be opened.
        Options().AskCopyToMediaDir = false;
        Options().CopyToMediaDir = false;
        Load(kManagerSources);
        ClearDataModified();
        // Records the address instead of starting a program. The lambda holds this fixture's
        // pointer, so TearDown() must replace it before the fixture is gone.
        TQuellenverwaltungForm::OpenAddress = [this](const QString& a) {
            opened << a;
            return true;
        };
        // Kept because tests overwrite these two hooks, one of them with a lambda that refers to a
        // local variable of the test body.
        savedConfirm = TQuellenverwaltungForm::ConfirmList;
        savedChoose = TQuellenverwaltungForm::ChooseMergeTarget;
        form = std::make_unique<TQuellenverwaltungForm>();
    }
    void TearDown() override
    {
        // The window goes first, while the records and hooks it was built with are still in place.
        form.reset();
        TQuellenverwaltungForm::ConfirmList = savedConfirm;
        TQuellenverwaltungForm::ChooseMergeTarget = savedChoose;
        TQuellenverwaltungForm::OpenAddress = [](const QString& a) { return OpenUrlOrFile(a); };
        PlaceTest::TearDown();
    }
    // Finds a child of the window by object name. ASSERT cannot be used in a function that returns
    // a value, so an unknown name is reported as a failure and null is returned.
    template <typename T> T* W(const char* name) const
    {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Returns the visible rows as "title|count". Rows hidden by the filter are skipped, and a
    // source without citations has an empty count, which gives "Zeitung|".
    QStringList Listed() const
    {
        QStringList out;
        auto* tree = W<QTreeWidget>("FilterTree");
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (!tree->topLevelItem(i)->isHidden())
                out << tree->topLevelItem(i)->text(0) + u'|' + tree->topLevelItem(i)->text(1);
        return out;
    }
    // Selects the row with exactly this title, as a click would, which also makes the window leave
    // the source shown before. The assertion leaves only this helper; the calling test goes on.
    void Choose(const QString& title)
    {
        auto* tree = W<QTreeWidget>("FilterTree");
        const auto items = tree->findItems(title, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << title.toStdString();
        tree->setCurrentItem(items.first());
    }
    void Type(const char* edit, const QString& text)
    {
        auto* e = W<QLineEdit>(edit);
        e->setText(text);
        // QLineEdit::setText() clears the modified flag, so it is set afterwards to make the text
        // count as typed by the user.
        e->setModified(true);
    }
    // Looks the record up anew on each call and gives null once it is deleted. Tests use it
    // instead of keeping a pointer across a delete or merge.
    static TMyData* S(const char* id) { return AllData->GetRecord(QStringLiteral("SOUR"), QString::fromLatin1(id)); }
    // Fails with the list of broken links as its message, for instance when a deleted source is
    // still cited somewhere.
    static void ExpectNoBrokenLinks()
    {
        QStringList broken;
        AllData->ReportBrokenLinks(&broken);
        EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
    }

    std::unique_ptr<TQuellenverwaltungForm> form;
    QStringList opened;
    std::function<bool(const QString&, const QStringList&)> savedConfirm;
    std::function<TMyData*(const QList<TMyData*>&)> savedChoose;
};

TEST_F(SourceManager, ListsSourcesWithTheirCitingPersons)
{
    form->show();
    // Anna cites the first source under her birth and Bernd cites it directly, which makes 2. The
    // second is cited only by the marriage, yet counts for both partners. The first source has no
    // ABBR, so its title comes from TITL.
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("Kirchenbuch Köln|2"), QStringLiteral("Standesamt|2"),
                                     QStringLiteral("Zeitung|")}));
    EXPECT_EQ(W<QLabel>("_SourcesCount")->text(), QStringLiteral("3"));
    EXPECT_EQ(W<QLineEdit>("QuelleTitelEdit")->text(), QStringLiteral("Kirchenbuch Köln"));
    EXPECT_EQ(W<QPlainTextEdit>("SourceCitationMemo")->toPlainText(), QStringLiteral("Taufe 1900"));
    EXPECT_EQ(W<QTreeWidget>("PersonsTree")->topLevelItemCount(), 2);
    EXPECT_FALSE(W<QToolButton>("SourceCitationDel")->isVisible());  // only with Shift at opening
    // Upper case finds "Standesamt", so the filter ignores letter case. The count label still says
    // 3 below, because it counts the sources and not the visible rows.
    W<QLineEdit>("FilterEdit")->setText(QStringLiteral("AMT"));
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("Standesamt|2")});
    EXPECT_EQ(W<QLabel>("_SourcesCount")->text(), QStringLiteral("3"));
    W<QLineEdit>("FilterEdit")->clear();
    // Through the family both partners cite the registry office.
    Choose(QStringLiteral("Standesamt"));
    EXPECT_EQ(W<QTreeWidget>("PersonsTree")->topLevelItemCount(), 2);
    form->reject();
    // Closing with Cancel also remembers the source shown last.
    EXPECT_EQ(form->LastSource, S("@S2@"));
}

TEST_F(SourceManager, EditsAreStoredOrAskedForNeverLost)
{
    form->show();
    // Leaving a changed source stores it.
    Type("QuelleAutorEdit", QStringLiteral("Pfarrer"));
    Choose(QStringLiteral("Zeitung"));
    EXPECT_EQ(S("@S1@")->GetValueByPath(u"AUTH"), QStringLiteral("Pfarrer"));
    // The file gave this source only a TITL; storing it also writes the short title that was made
    // from it.
    EXPECT_EQ(S("@S1@")->GetValueByPath(u"ABBR"), QStringLiteral("Kirchenbuch Köln"));
    // Cancel with pending edits asks: Cancel stays, No drops, Yes stores.
    Type("QuellePublikationEdit", QStringLiteral("Köln 1888"));
    // The same pending edit is used for both answers: after Cancel it is still in the field, and
    // Yes then stores it in the Zeitung source selected above.
    TestUi().answersByKey[QStringLiteral("SourceStoreChanges")] = IDCANCEL;
    form->reject();
    EXPECT_TRUE(form->isVisible());
    TestUi().answersByKey[QStringLiteral("SourceStoreChanges")] = IDYES;
    form->reject();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(S("@S3@")->GetValueByPath(u"PUBL"), QStringLiteral("Köln 1888"));
    // A new source without title is refused with its message; OK keeps the window.
    form->show();
    form->SourceAddClick();
    Type("QuelleAutorEdit", QStringLiteral("ohne Titel"));
    form->accept();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("MissingSourceTitle")));
    Type("QuelleTitelEdit", QStringLiteral("Neue Quelle"));
    form->accept();
    EXPECT_FALSE(form->isVisible());
    ASSERT_NE(form->ChosenSource, nullptr);
    // Only the short title was typed, and TITL is filled from it too.
    EXPECT_EQ(form->ChosenSource->GetValueByPath(u"TITL"), QStringLiteral("Neue Quelle"));
    // Three sources from the file and one new one: the refused attempt left no extra record
    // behind.
    EXPECT_EQ(AllSources().size(), 4);
    ExpectNoBrokenLinks();
}

// A source with a long title only shows a short title made from it; Cancel
// on it untouched asks nothing and leaves the source as it was.
TEST_F(SourceManager, CancelOnAnUntouchedSourceAsksNothing)
{
    form->show();
    // The church book is already current after opening, and selecting the current row again
    // changes nothing. Going to another row and back makes the window load it once more.
    Choose(QStringLiteral("Zeitung"));
    Choose(QStringLiteral("Kirchenbuch Köln"));
    ASSERT_EQ(W<QLineEdit>("QuelleTitelEdit")->text(), QStringLiteral("Kirchenbuch Köln"));
    // Forgets the messages so far, so that the check below sees only what this Cancel asked.
    TestUi().Reset();
    form->reject();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(TestUi().Keys().contains(QStringLiteral("SourceStoreChanges")));
    EXPECT_TRUE(S("@S1@")->GetValueByPath(u"ABBR").isEmpty());
    // A short title the user typed is a change.
    form->show();
    Choose(QStringLiteral("Kirchenbuch Köln"));
    Type("QuelleTitelEdit", QStringLiteral("KB Köln"));
    TestUi().answersByKey[QStringLiteral("SourceStoreChanges")] = IDNO;
    form->reject();
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("SourceStoreChanges")));
}

TEST_F(SourceManager, DeletesASourceWithItsCitations)
{
    form->show();
    Choose(QStringLiteral("Kirchenbuch Köln"));
    TestUi().answersByKey[QStringLiteral("DeleteThisPerson")] = IDYES;
    // Deleting a cited source asks twice: first whether to delete at all, then because it is in
    // use. No to the second keeps the source and turns to the page with the citing persons.
    TestUi().answersByKey[QStringLiteral("SourceInUseDeleteAnyway")] = IDNO;
    form->SourceDelClick();
    EXPECT_NE(S("@S1@"), nullptr);
    EXPECT_EQ(W<QTabWidget>("SourcePageControl")->currentWidget()->objectName(), QStringLiteral("TSPersonen"));
    TestUi().answersByKey[QStringLiteral("SourceInUseDeleteAnyway")] = IDYES;
    form->SourceDelClick();
    EXPECT_EQ(S("@S1@"), nullptr);
    EXPECT_FALSE(P("@I2@")->Data->HasChild(u"SOUR"));
    // Anna's citation stood under BIRT, so the whole depth of her record is searched; for Bernd
    // the direct children are enough.
    EXPECT_FALSE(P("@I1@")->Data->HasDescendant(u"SOUR"));
    // After the deletion the window shows a remaining source instead of empty fields.
    EXPECT_EQ(W<QLineEdit>("QuelleTitelEdit")->text(), QStringLiteral("Standesamt"));
    EXPECT_EQ(W<QLabel>("_SourcesCount")->text(), QStringLiteral("2"));
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("DeleteThisPerson")));
    ExpectNoBrokenLinks();
    // The round trip shows that the written data holds neither the source nor a link to it.
    WriteAndReadBack();
    EXPECT_EQ(AllSources().size(), 2);
    ExpectNoBrokenLinks();
}

TEST_F(SourceManager, RemovesUnusedSourcesAfterTheList)
{
    QStringList shown;
    // Takes the place of the confirmation list, keeps the names offered and agrees.
    TQuellenverwaltungForm::ConfirmList = [&shown](const QString&, const QStringList& names) {
        shown = names;
        return true;
    };
    form->show();
    form->SourceUnusedDelClick();
    // Only the Zeitung source has no citation; one cited solely through a family counts as used.
    EXPECT_EQ(shown, QStringList{QStringLiteral("Zeitung")});
    EXPECT_EQ(S("@S3@"), nullptr);
    EXPECT_EQ(TestUi().Keys().last(), QStringLiteral("XDeletedEntries"));
    TestUi().Reset();
    form->SourceUnusedDelClick();
    // With nothing left to remove, a single message appears and no other question is asked.
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoDelEntries")});
    form->reject();
}

TEST_F(SourceManager, MergesTheShownSourceIntoAnother)
{
    TQuellenverwaltungForm::ChooseMergeTarget = [](const QList<TMyData*>& candidates) {
        // Three sources less the one shown: a source is not offered as its own target.
        EXPECT_EQ(candidates.size(), 2);
        return S("@S1@");
    };
    TestUi().answersByKey[QStringLiteral("MergeSourceQuestion")] = IDYES;
    form->show();
    Choose(QStringLiteral("Standesamt"));
    form->SourceMergeClick();
    EXPECT_EQ(S("@S2@"), nullptr);
    // The marriage citation now points to the target, so merging moves citations where deleting
    // would remove them.
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"))->GetValueByPath(u"MARR.SOUR"),
              QStringLiteral("@S1@"));
    EXPECT_EQ(W<QLineEdit>("QuelleTitelEdit")->text(), QStringLiteral("Kirchenbuch Köln"));
    ExpectNoBrokenLinks();
    WriteAndReadBack();
    ExpectNoBrokenLinks();
    form->reject();
}

TEST_F(SourceManager, MediaAreAttachedMovedAndOpenedThroughTheChecker)
{
    const QString a = dir_.filePath(QStringLiteral("a.png"));
    const QString b = dir_.filePath(QStringLiteral("b.pdf"));
    QFile::copy(QStringLiteral(WZK_FIXTURE_DIR "/media/flower.png"), a);
    WriteBytes(b, "%PDF-1.4\n");
    form->show();
    Choose(QStringLiteral("Zeitung"));
    // The two existing files are attached although the third path does not exist; that one only
    // causes the message.
    form->AddMediaFilesToSource({a, b, dir_.filePath(QStringLiteral("missing.jpg"))});
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("CouldNotFindFile")));
    ASSERT_EQ(MediaCount(S("@S3@")), 2);
    EXPECT_EQ(GetMediaCategoryAt(S("@S3@"), 1), 5);  // a PDF is a document
    auto* pics = W<QListWidget>("SourcePicView");
    EXPECT_EQ(pics->currentRow(), 1);
    // The combo box row is one above the stored category: category 5 stands in row 6.
    EXPECT_EQ(W<QComboBox>("SourcePicCategoryCB")->currentIndex(), 6);
    form->SourcePicOpenPicClick();
    EXPECT_EQ(opened, QStringList{b});
    // Moves the selected entry up from row 1 to row 0, and the selection goes with it, so the
    // delete below removes the PDF's link.
    form->SourcePicMove(-1);
    EXPECT_TRUE(GetMediaPath(S("@S3@"), 0).endsWith(QStringLiteral("b.pdf")));
    EXPECT_EQ(pics->currentRow(), 0);
    TestUi().answersByKey[QStringLiteral("RemoveLink")] = IDYES;
    form->SourcePicDelClick();
    EXPECT_EQ(MediaCount(S("@S3@")), 1);
    form->reject();
}

// The cleaning commands store what was typed before they change the list.
TEST_F(SourceManager, CleaningKeepsPendingEdits)
{
    form->show();
    Type("QuelleAutorEdit", QStringLiteral("Küster"));
    TestUi().answersByKey[QStringLiteral("RemoveAllCitations")] = IDYES;
    form->SourceCitationDelClick();
    EXPECT_EQ(S("@S1@")->GetValueByPath(u"AUTH"), QStringLiteral("Küster"));
    EXPECT_TRUE(S("@S1@")->GetValueByPath(u"TEXT").isEmpty());
    // This source had no TEXT in the file, so the command leaves a TEXT entry even in sources that
    // had none.
    EXPECT_TRUE(S("@S3@")->HasChild(u"TEXT"));
    // Only sources with an empty long title go, with their citations.
    S("@S2@")->SetValueByPath(u"TITL", QString());
    TestUi().answersByKey[QStringLiteral("RemoveEmptyTitleSources")] = IDYES;
    form->SourceEmptyTitleDelClick();
    EXPECT_EQ(S("@S2@"), nullptr);
    // The citation under the marriage went together with its source.
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"))->GetValueByPath(u"MARR.SOUR"), QString());
    EXPECT_EQ(W<QLabel>("_SourcesCount")->text(), QStringLiteral("2"));
    ExpectNoBrokenLinks();
    form->reject();
}

// The person editor's call: one source alone, a picked person does not close.
TEST_F(SourceManager, ShowsARequestedSourceAlone)
{
    // Both values are set before show(), which reads them for this one opening.
    form->RequestedSource = S("@S2@");
    form->JumpToPerson = false;
    form->show();
    EXPECT_FALSE(W<QWidget>("SourcesGroupBox")->isVisible());
    EXPECT_EQ(W<QLineEdit>("QuelleTitelEdit")->text(), QStringLiteral("Standesamt"));
    auto* persons = W<QTreeWidget>("PersonsTree");
    ASSERT_GT(persons->topLevelItemCount(), 0);
    // Emits the tree's signal directly, which reaches the window as a click on the first person
    // would.
    emit persons->itemClicked(persons->topLevelItem(0), 0);
    EXPECT_TRUE(form->isVisible());
    Type("QuelleAutorEdit", QStringLiteral("Amt"));
    form->accept();
    EXPECT_EQ(form->ChosenSource, S("@S2@"));
    EXPECT_EQ(S("@S2@")->GetValueByPath(u"AUTH"), QStringLiteral("Amt"));
    // Closing resets both values, so the next plain opening shows the list again and a picked
    // person closes the window as usual.
    EXPECT_EQ(form->RequestedSource, nullptr);
    EXPECT_TRUE(form->JumpToPerson);
}

// Sources and citing persons whose names differ in letter case and umlauts.
const char* kSourceManagerOrder = R"(0 HEAD
1 CHAR UTF-8
1 GEDC
2 VERS 5.5.1
0 @I1@ INDI
1 NAME Dora /Decker/
1 SOUR @S1@
0 @I2@ INDI
1 NAME Ida /abel/
1 BIRT
2 SOUR @S1@
0 @I3@ INDI
1 NAME Ali /Özdemir/
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I3@
1 MARR
2 SOUR @S1@
0 @S1@ SOUR
1 TITL zeitung
0 @S2@ SOUR
1 TITL Ärzteblatt
0 @S3@ SOUR
1 ABBR Birnbaum
0 @S4@ SOUR
1 TITL apfelchronik
0 TRLR
)";

// Both lists sort by the user's locale without regard to letter case, also
// after a new source was stored.
TEST_F(SourceManager, ListsSortByTheLocaleIgnoringCase)
{
    // Replaces the fixture's data after the window was built but before it is shown; the list is
    // filled on showing.
    Load(kSourceManagerOrder);
    form->show();
    auto titles = [this] {
        QStringList out;
        for (const QString& row : Listed())
            out << row.section(u'|', 0, 0);
        return out;
    };
    // By plain character codes "Birnbaum" would come first and "Ärzteblatt" last. By locale Ä
    // sorts with a, so "ap" comes before "Är" and both before "B".
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("apfelchronik"), QStringLiteral("Ärzteblatt"),
                                     QStringLiteral("Birnbaum"), QStringLiteral("zeitung")}));
    Choose(QStringLiteral("zeitung"));
    auto* persons = W<QTreeWidget>("PersonsTree");
    QStringList names;
    for (int i = 0; i < persons->topLevelItemCount(); ++i)
        names << persons->topLevelItem(i)->text(0);
    // The three persons cite the source directly, under a birth and through a family's marriage.
    EXPECT_EQ(names, (QStringList{QStringLiteral("abel, Ida"), QStringLiteral("Decker, Dora"), QStringLiteral("Özdemir, Ali")}));

    form->SourceAddClick();
    Type("QuelleTitelEdit", QStringLiteral("adressbuch"));
    // Stores the new source while the window stays open; "ad" sorts before "ap", so it has to
    // appear at the top and not at the end.
    form->UebernahmeClick();
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("adressbuch"), QStringLiteral("apfelchronik"), QStringLiteral("Ärzteblatt"),
                                     QStringLiteral("Birnbaum"), QStringLiteral("zeitung")}));
}

// One source alone gets a window as wide as its tabs; the next opening with
// the list has the list's width again.
TEST_F(SourceManager, OneSourceAloneGetsANarrowWindow)
{
    form->show();
    form->resize(1000, form->height());
    // Reads the width back, since the window need not get exactly the 1000 pixels asked for.
    const int listWidth = form->width();
    form->reject();
    form->RequestedSource = S("@S2@");
    form->show();
    // Half the list's width is the margin: the window must lose at least that much without the
    // test depending on exact layout sizes.
    EXPECT_LT(form->width(), listWidth - W<QWidget>("SourcesGroupBox")->width() / 2);
    // Equal limits mean the width is fixed; the check after the next opening makes sure this limit
    // is lifted again.
    EXPECT_EQ(form->minimumWidth(), form->maximumWidth());
    form->reject();
    form->show();
    EXPECT_EQ(form->width(), listWidth);
    EXPECT_GT(form->maximumWidth(), listWidth);
    form->reject();
}

// Entering a field, also by the Tab key, puts the caret after its text with
// nothing selected.
TEST_F(SourceManager, EnteringAFieldPutsTheCaretAtItsEnd)
{
    form->show();
    form->activateWindow();
    // Widgets get the keyboard focus only in an active window, and activation can arrive late.
    QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), 30000);
    Choose(QStringLiteral("Standesamt"));
    W<QLineEdit>("QuellePublikationEdit")->setText(QStringLiteral("Berlin 1900"));
    for (const char* name : {"QuelleTitelEdit", "QuellePublikationEdit"}) {
        auto* edit = W<QLineEdit>(name);
        // The caret starts at the front and the focus elsewhere, so a caret at the end can only
        // come from entering the field. On its own QLineEdit selects all its text when entered by
        // Tab.
        edit->setCursorPosition(0);
        W<QTreeWidget>("FilterTree")->setFocus();
        edit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), 30000);
        EXPECT_FALSE(edit->hasSelectedText()) << name;
        EXPECT_EQ(edit->cursorPosition(), edit->text().size()) << name;
    }
    auto* memo = W<QPlainTextEdit>("QuelleTitelMemo");
    memo->moveCursor(QTextCursor::Start);
    memo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(memo->hasFocus(), 30000);
    EXPECT_TRUE(memo->textCursor().atEnd());
    form->reject();
}

TEST_F(SourceManager, PicturesInBothLanguages)
{
    for (const char* language : {"English", "German"}) {
        // Declared before the window, so the language outlives it: locals are destroyed in reverse
        // order.
        ShippedLanguage lang(QString::fromLatin1(language));
        TQuellenverwaltungForm f;
        TranslateForm(&f);
        f.show();
        auto* pages = f.findChild<QTabWidget*>(QStringLiteral("SourcePageControl"));
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            SaveScreenshot(&f, QStringLiteral("sources-%1-%2").arg(QString::fromLatin1(language)).arg(page));
            // An empty list means no text was found cut off on this page; long labels in one
            // language show up here.
            EXPECT_EQ(ClippedTexts(&f), QStringList()) << language << " page " << page;
        }
        f.reject();
        // One source alone, as the person editor opens it.
        f.RequestedSource = S("@S2@");
        f.show();
        // Uses the same tab widget after the reopening, now in the narrow window, where texts have
        // less room.
        for (int page : {0, 3}) {
            pages->setCurrentIndex(page);
            SaveScreenshot(&f, QStringLiteral("sources-%1-alone-%2").arg(QString::fromLatin1(language)).arg(page));
            EXPECT_EQ(ClippedTexts(&f), QStringList()) << language << " alone, page " << page;
        }
        f.reject();
    }
}

}  // namespace
}  // namespace wzk::test
