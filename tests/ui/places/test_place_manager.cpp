// The place manager driven offscreen as a user does: the list and its
// filter, adding, storing (also on leaving a place), removing, pictures,
// coordinates and links, and pictures of the window in both languages.

#include "../managers/PlaceFixture.h"
#include "../managers/StandInServer.h"
#include "ModalScript.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "core/Media.h"
#include "core/MediaAttach.h"
#include "managers/PlaceEditor.h"
#include "services/Language.h"
#include "ui/places/OrtsverwaltungForm.h"
#include "ui/places/PlaceMapView.h"
#include "ui/places/PreviewForm.h"
#include "ui/widgets/FormSupport.h"
#include "platform/Desktop.h"
#include "platform/SettingsFile.h"
#include "ui/places/SearchCoordForm.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace wzk::test {
namespace {

// Runs the real window on the small set of places that PlaceTest loads. The helpers reach the
// widgets by object name and act on them directly, so the form's own signal handling does the
// work, and addresses that would open in a browser are collected in a list instead.
class PlaceManager : public PlaceTest {
protected:
    void SetUp() override
    {
        PlaceTest::SetUp();
        // Forces the state without a map runtime, whatever the machine has installed, so the
        // notice and the disabled search button are predictable. TearDown passes -1 to end the
        // forcing.
        ForceMapRuntime(0);
        Options().InternetMap = true;
        // Some tests compare the complete list of messages, so adding a picture must not bring up
        // a question about copying it.
        Options().AskCopyToMediaDir = false;
        Options().CopyToMediaDir = false;
        Load();
        opened.clear();
        // The opener is a static member shared by all instances of the form, and this lambda holds
        // a pointer to the fixture. TearDown must replace it before the fixture is destroyed.
        TOrtsverwaltungForm::OpenAddress = [this](const QString& a) {
            opened << a;
            return true;
        };
        form = std::make_unique<TOrtsverwaltungForm>();
    }
    void TearDown() override
    {
        // The window goes first, while the data it shows and the opener it may call still exist.
        form.reset();
        ForceMapRuntime(-1);
        TOrtsverwaltungForm::OpenAddress = [](const QString& a) { return OpenUrlOrFile(a); };
        PlaceTest::TearDown();
    }
    // A gtest ASSERT needs a function returning void, so a missing widget is recorded with EXPECT
    // and null is returned. The name must be the widget's object name and T its class or a base of
    // it.
    template <typename T> T* W(const char* name) const
    {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Rows that the filter hides stay in the tree, so they are skipped here; the result is what a
    // user sees, in the order of the rows.
    QStringList ListedPlaces() const
    {
        QStringList out;
        auto* tree = W<QTreeWidget>("FilterTree");
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (!tree->topLevelItem(i)->isHidden())
                out << tree->topLevelItem(i)->text(0);
        return out;
    }
    // Goes through the current row as a click would, so leaving the old place may store it or be
    // refused. The ASSERT ends this helper but not the calling test; tests that depend on the
    // change check Shown() afterwards.
    void Choose(const QString& place)
    {
        auto* tree = W<QTreeWidget>("FilterTree");
        const auto items = tree->findItems(place, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << place.toStdString();
        tree->setCurrentItem(items.first());
    }
    void Type(const char* edit, const QString& text)
    {
        // Typed as a user does (QTest types ASCII only): the field is marked.
        auto* e = W<QLineEdit>(edit);
        e->setFocus();
        // With everything selected, the insert replaces the old text. setText would not do: it
        // clears the modified mark by which the form knows a field was edited.
        e->selectAll();
        e->insert(text);
        e->setModified(true);
    }
    QString Shown() const { return W<QLineEdit>("OrtsnameEdit")->text(); }

    std::unique_ptr<TOrtsverwaltungForm> form;
    // The addresses handed to the opener, in order. Tests clear it or index into it, so an
    // additional opening would show up.
    QStringList opened;
};

TEST_F(PlaceManager, OpensWithEveryPlaceAndFilters)
{
    form->show();
    EXPECT_EQ(ListedPlaces(), (QStringList{QStringLiteral("Berlin"), QStringLiteral("Koeln"), QStringLiteral("Köln"),
                                          QStringLiteral("Leer")}));
    EXPECT_EQ(W<QLabel>("_PlacesCount")->text(), QStringLiteral("4"));
    EXPECT_EQ(Shown(), QStringLiteral("Berlin"));
    EXPECT_EQ(W<QTabWidget>("PageControlMain")->currentIndex(), 1);
    // The filter ignores letter case but does not treat ö as oe: "KÖ" keeps Köln and hides Koeln,
    // though both are in the list.
    Type("FilterEdit", QStringLiteral("KÖ"));
    EXPECT_EQ(ListedPlaces(), QStringList{QStringLiteral("Köln")});
    W<QLineEdit>("FilterEdit")->clear();
    EXPECT_EQ(ListedPlaces().size(), 4);
    Choose(QStringLiteral("Koeln"));
    auto* persons = W<QTreeWidget>("PersonsTree");
    ASSERT_EQ(persons->topLevelItemCount(), 2);
    EXPECT_TRUE(persons->topLevelItem(0)->text(0).startsWith(QStringLiteral("Alt, Anna")));
    EXPECT_EQ(W<QLineEdit>("BreiteGrad")->text(), QStringLiteral("50"));
    EXPECT_EQ(W<QPlainTextEdit>("_NoteMemo")->toPlainText(), QStringLiteral("alte Schreibung"));
    form->reject();
    // LastPlace is filled on closing, also when the window is left by rejecting it.
    EXPECT_EQ(form->LastPlace, QStringLiteral("Koeln"));
}

// Both members are read when the window shows, so they have to be set before show(). The list
// panel is then hidden, and the tab asked for replaces the usual tab 1.
TEST_F(PlaceManager, RequestedPlaceShowsItAloneAndStartTab)
{
    form->RequestedPlace = QStringLiteral("Köln");
    form->StartTab = 4;
    form->show();
    EXPECT_FALSE(W<QWidget>("ListPanel")->isVisible());
    EXPECT_EQ(Shown(), QStringLiteral("Köln"));
    EXPECT_EQ(W<QTabWidget>("PageControlMain")->currentIndex(), 4);
    EXPECT_EQ(W<QLineEdit>("_PlaceZipEdit")->text(), QStringLiteral("50667"));
}

// Without the list the window is as wide as the place's tabs; the next
// opening with the list has the list's width again.
TEST_F(PlaceManager, OnePlaceAloneGetsANarrowWindow)
{
    form->show();
    form->resize(1000, form->height());
    // Read back instead of assuming 1000, since the window's minimum size may not allow exactly
    // that width.
    const int listWidth = form->width();
    form->reject();
    form->RequestedPlace = QStringLiteral("Köln");
    form->show();
    // The window has to shrink by more than the least width of the list; hiding the panel and
    // keeping the room it took would fail here.
    EXPECT_LT(form->width(), listWidth - W<QWidget>("ListPanel")->minimumWidth());
    // The layout settles while events are processed, so the position of the group box is polled,
    // for 30 seconds at most.
    QTRY_VERIFY_WITH_TIMEOUT(W<QGroupBox>("NameGroupBox")->geometry().right() < form->width(), 30000);
    form->reject();
    // RequestedPlace is not reset here, yet the list is back: a request holds for one opening.
    form->show();
    EXPECT_EQ(form->width(), listWidth);
    EXPECT_TRUE(W<QWidget>("ListPanel")->isVisible());
    form->reject();
}

TEST_F(PlaceManager, ANewPlaceIsAddedAndStored)
{
    form->show();
    form->PlaceAddClick();
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(form->Editor().PlaceState, 0);
    form->PlaceAddClick();  // still unnamed
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("PlaceShouldntBeEmpty")});
    Type("OrtsnameEdit", QStringLiteral("Neustadt"));
    W<QPlainTextEdit>("_NoteMemo")->setFocus();
    // The memo is a QPlainTextEdit, which Type() cannot reach, so real key events are sent. Plain
    // ASCII text is enough here.
    QTest::keyClicks(W<QPlainTextEdit>("_NoteMemo"), QStringLiteral("am Fluss"));
    // Stores and leaves the window open, so the list, the count and the modified state can be
    // checked on the same form.
    W<QPushButton>("Uebernahme")->click();
    ASSERT_NE(FindPlaceEntry(QStringLiteral("Neustadt")), nullptr);
    TMyData* record = PlaceRecordOf(FindPlaceEntry(QStringLiteral("Neustadt")));
    // The note needs a record to live in, so storing must have made one as well as the entry in
    // the place list.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetValueByPath(u"NOTE"), QStringLiteral("am Fluss"));
    EXPECT_TRUE(ListedPlaces().contains(QStringLiteral("Neustadt")));
    EXPECT_EQ(W<QLabel>("_PlacesCount")->text(), QStringLiteral("5"));
    EXPECT_FALSE(form->IsModified());
}

// Places used by three persons whose surnames differ in letter case and
// umlauts, and two more places.
const char* kPlaceManagerOrder = R"(0 HEAD
1 CHAR UTF-8
1 GEDC
2 VERS 5.5.1
0 @I1@ INDI
1 NAME Dora /Decker/
1 BIRT
2 PLAC Berg
0 @I2@ INDI
1 NAME Ida /abel/
1 BIRT
2 PLAC Berg
0 @I3@ INDI
1 NAME Ali /Özdemir/
1 BIRT
2 PLAC Berg
0 @I4@ INDI
1 NAME Zoe /Zander/
1 DEAT
2 PLAC zell
1 BIRT
2 PLAC Ärzen
0 TRLR
)";

// Both lists sort by the user's locale without regard to letter case, also
// for a place added or renamed in the window: it goes to its place among the
// others, not to the end.
TEST_F(PlaceManager, ListsSortByTheLocaleIgnoringCase)
{
    // Replaces the data that SetUp loaded, after the form was constructed. This works because the
    // window reads the places when it shows.
    Load(kPlaceManagerOrder);
    form->show();
    // An order by character code would give Berg, zell, Ärzen, as Ä lies behind all ASCII letters.
    // The locale treats it as a kind of A and puts it first.
    EXPECT_EQ(ListedPlaces(), (QStringList{QStringLiteral("Ärzen"), QStringLiteral("Berg"), QStringLiteral("zell")}));
    Choose(QStringLiteral("Berg"));
    auto* persons = W<QTreeWidget>("PersonsTree");
    QStringList names;
    for (int i = 0; i < persons->topLevelItemCount(); ++i)
        names << persons->topLevelItem(i)->text(0);
    // The same rule for surnames: the lower-case one comes first, where a comparison by character
    // code would put it behind the capital D.
    EXPECT_EQ(names, (QStringList{QStringLiteral("abel, Ida"), QStringLiteral("Decker, Dora"), QStringLiteral("Özdemir, Ali")}));

    // The places add up from step to step, so each expected list contains the earlier additions.
    // The names test both ends and the middle: aachen goes before Ärzen, Zeitz before zell because
    // i precedes l, and Öhringen among the names with O.
    const struct {
        const char* typed;
        QStringList listed;
    } steps[] = {
        {"aachen", {"aachen", "Ärzen", "Berg", "zell"}},
        {"Zeitz", {"aachen", "Ärzen", "Berg", "Zeitz", "zell"}},
        {"Öhringen", {"aachen", "Ärzen", "Berg", "Öhringen", "Zeitz", "zell"}},
    };
    for (const auto& step : steps) {
        form->PlaceAddClick();
        Type("OrtsnameEdit", QString::fromUtf8(step.typed));
        W<QPushButton>("Uebernahme")->click();
        EXPECT_EQ(ListedPlaces(), step.listed) << step.typed;
        // Sorting moves the row, and the selection has to move with it; otherwise the fields would
        // show one place and the list mark another.
        EXPECT_EQ(W<QTreeWidget>("FilterTree")->currentItem()->text(0), QString::fromUtf8(step.typed));
    }
    // A rename moves the place too.
    Choose(QStringLiteral("aachen"));
    // The row must travel from the top to between Öhringen and Zeitz and stay the place shown.
    Type("OrtsnameEdit", QStringLiteral("Wien"));
    W<QPushButton>("Uebernahme")->click();
    EXPECT_EQ(ListedPlaces(), (QStringList{QStringLiteral("Ärzen"), QStringLiteral("Berg"), QStringLiteral("Öhringen"),
                                          QStringLiteral("Wien"), QStringLiteral("Zeitz"), QStringLiteral("zell")}));
    EXPECT_EQ(Shown(), QStringLiteral("Wien"));
}

// Starting another new place, or cleaning the list, first stores what was
// typed for the place shown.
TEST_F(PlaceManager, PendingEditsSurviveAddingAndCleaning)
{
    form->show();
    form->PlaceAddClick();
    Type("OrtsnameEdit", QStringLiteral("Neustadt"));
    // The second click finds a named but unstored place. It stores that one and then empties the
    // fields for the next, which is why the name field is blank below.
    form->PlaceAddClick();
    EXPECT_NE(FindPlaceEntry(QStringLiteral("Neustadt")), nullptr);
    EXPECT_TRUE(ListedPlaces().contains(QStringLiteral("Neustadt")));
    EXPECT_TRUE(Shown().isEmpty());

    Choose(QStringLiteral("Berlin"));
    // Left unstored on purpose: cleaning the list must write it before it decides what to remove
    // and rebuilds the rows.
    Type("_PlaceCountryEdit", QStringLiteral("Deutschland"));
    TestUi().Reset();
    {
        // The deletion list is modal and would block the call below, so its answer is prepared
        // beforehand. The script has to live as long as the call, hence the block around both.
        ModalScript script({{QStringLiteral("DelListForm"), [](QWidget* d) {
                                 d->findChild<QPushButton*>(QStringLiteral("ButtonYes"))->click();
                             }}});
        form->PlaceUnusedDelClick();
    }
    EXPECT_EQ(FindPlaceEntry(QStringLiteral("Leer")), nullptr);
    // Neustadt was stored a moment ago but no person uses it, so cleaning removes it together with
    // Leer. Berlin is used and stays.
    EXPECT_EQ(FindPlaceEntry(QStringLiteral("Neustadt")), nullptr);
    const TMyData* berlin = PlaceRecordOf(FindPlaceEntry(QStringLiteral("Berlin")));
    // Berlin starts without a record; the pending country is what makes one, so a record here
    // already shows that the edit was stored.
    ASSERT_NE(berlin, nullptr);
    EXPECT_EQ(berlin->GetValueByPath(u"_CTRY"), QStringLiteral("Deutschland"));
    EXPECT_FALSE(form->IsModified());
}

TEST_F(PlaceManager, LeavingAChangedPlaceStoresIt)
{
    form->show();
    Choose(QStringLiteral("Köln"));
    Type("_PlaceStateEdit", QStringLiteral("Nordrhein-Westfalen"));
    Choose(QStringLiteral("Leer"));
    // No button was pressed: choosing another row wrote the state into the record of Köln, and the
    // window then moved on to Leer.
    EXPECT_EQ(Loc("@L2@")->GetValueByPath(u"_STAE"), QStringLiteral("Nordrhein-Westfalen"));
    EXPECT_EQ(Shown(), QStringLiteral("Leer"));
    // A refused store keeps the window on the place.
    W<QTabWidget>("KoordinatenPageControl")->setCurrentIndex(1);
    // A latitude ends at 90, so 95 cannot be stored. The field is on the decimal page of the
    // coordinates, which is brought up first.
    Type("BreiteDezimalEdit", QStringLiteral("95"));
    Choose(QStringLiteral("Berlin"));
    EXPECT_EQ(Shown(), QStringLiteral("Leer"));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("IncorrectCoord")});
    // After refusing, the window turns to the coordinates tab, so the user sees the field that the
    // message is about.
    EXPECT_EQ(W<QTabWidget>("PageControlMain")->currentIndex(), 5);
}

TEST_F(PlaceManager, CancellingAChangedPlaceAsksFirst)
{
    form->show();
    Choose(QStringLiteral("Leer"));
    W<QPlainTextEdit>("_NoteMemo")->setFocus();
    QTest::keyClicks(W<QPlainTextEdit>("_NoteMemo"), QStringLiteral("!"));
    // Cancel at the question means staying: the window remains open with the edit still pending.
    // That same edit is what the second attempt stores after Yes.
    TestUi().answersByKey[QStringLiteral("PlaceStoreChanges")] = IDCANCEL;
    form->reject();
    EXPECT_TRUE(form->isVisible());
    TestUi().answersByKey[QStringLiteral("PlaceStoreChanges")] = IDYES;
    form->reject();
    EXPECT_FALSE(form->isVisible());
    // Tests for the character anywhere in the note, as the place where the cursor stood when it
    // was typed does not matter.
    EXPECT_TRUE(Loc("@L3@")->GetValueByPath(u"NOTE").contains(u'!'));
}

TEST_F(PlaceManager, ChoosingAPersonReturnsItAfterAsking)
{
    form->show();
    Choose(QStringLiteral("Koeln"));
    Type("_PlaceShortEdit", QStringLiteral("K"));
    TestUi().answersByKey[QStringLiteral("PlaceStoreChanges")] = IDNO;
    auto* persons = W<QTreeWidget>("PersonsTree");
    // The signal is emitted by hand, so the click needs no screen position. Row 1 stands for the
    // second person who uses Koeln.
    emit persons->itemClicked(persons->topLevelItem(1), 0);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->ChosenPerson, P("@I2@"));
    EXPECT_EQ(form->ChosenPlace, QStringLiteral("Koeln"));
    // No discards the edit but not the choice: the person and place are returned, while the short
    // name never reaches the record as ABBR.
    EXPECT_FALSE(Loc("@L1@")->HasChild(u"ABBR"));
}

TEST_F(PlaceManager, RenamingIntoAnotherPlaceJoinsThemInTheList)
{
    form->show();
    Choose(QStringLiteral("Koeln"));
    // Two questions come up on this way, one about changing the name and one about joining, since
    // Köln exists already. Both answers must be in place before the click.
    TestUi().answersByKey[QStringLiteral("ChangePlaceQuestion")] = IDYES;
    TestUi().answersByKey[QStringLiteral("JoinDuplicatePlaces")] = IDYES;
    Type("OrtsnameEdit", QStringLiteral("Köln"));
    EXPECT_TRUE(W<QToolButton>("OKImage")->isEnabled());
    W<QToolButton>("OKImage")->click();
    EXPECT_EQ(ListedPlaces(), (QStringList{QStringLiteral("Berlin"), QStringLiteral("Köln"), QStringLiteral("Leer")}));
    EXPECT_EQ(Shown(), QStringLiteral("Köln"));
    EXPECT_EQ(W<QTreeWidget>("PersonsTree")->topLevelItemCount(), 2);
    // The person's place line has taken over the name, the record link and the coordinates of
    // Köln. The surviving record is @L2@, the one of the name typed, and not @L1@ of the place
    // renamed.
    EXPECT_EQ(PlaceLines(P("@I1@")->Data), QStringList{QStringLiteral("Köln @L2@ N50.9375 E6.96")});
}

TEST_F(PlaceManager, RemovingPlaces)
{
    form->show();
    Choose(QStringLiteral("Koeln"));
    TestUi().answersByKey[QStringLiteral("RemovePlace")] = IDYES;
    form->PlaceDelClick();
    // The question comes first, and the refusal follows even after Yes because persons still use
    // Koeln. The window then turns to tab 0, and the place stays in the list.
    EXPECT_EQ(TestUi().Keys(), (QStringList{QStringLiteral("RemovePlace"), QStringLiteral("PlaceStillInUse")}));
    EXPECT_EQ(W<QTabWidget>("PageControlMain")->currentIndex(), 0);
    Choose(QStringLiteral("Leer"));
    // Leer is unused, so the same answer now removes the entry and its record @L3@.
    form->PlaceDelClick();
    EXPECT_EQ(ListedPlaces(), (QStringList{QStringLiteral("Berlin"), QStringLiteral("Koeln"), QStringLiteral("Köln")}));
    EXPECT_EQ(Shown(), QStringLiteral("Köln"));  // the last one went: the one before
    EXPECT_EQ(Loc("@L3@"), nullptr);

    // The unused ones, through the deletion list.
    form->ShowPlace(QStringLiteral("Zuletzt"));
    TestUi().Reset();
    {
        ModalScript script({{QStringLiteral("DelListForm"), [](QWidget* d) {
                                 auto* list = d->findChild<QListWidget*>(QStringLiteral("_List"));
                                 EXPECT_EQ(list->count(), 1);
                                 d->findChild<QPushButton*>(QStringLiteral("ButtonYes"))->click();
                             }}});
        form->PlaceUnusedDelClick();
    }
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("XDeletedEntries")});
    EXPECT_EQ(FindPlaceEntry(QStringLiteral("Zuletzt")), nullptr);
    TestUi().Reset();
    // With nothing left to delete, no list opens, just the message. That is why no modal script is
    // needed this time.
    form->PlaceUnusedDelClick();
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoDelEntries")});
}

TEST_F(PlaceManager, PicturesAreAddedTitledMovedAndRemoved)
{
    QImage red(300, 200, QImage::Format_RGB32), blue(100, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    const QString a = dir_.filePath(QStringLiteral("a.png"));
    const QString b = dir_.filePath(QStringLiteral("b.png"));
    ASSERT_TRUE(red.save(a));
    ASSERT_TRUE(blue.save(b));
    // The clipboard is shared by the whole process and other tests write to it, so it is emptied
    // to give adding a picture a fixed starting state.
    QApplication::clipboard()->clear();
    form->show();
    Choose(QStringLiteral("Berlin"));  // a place without a record
    // The file dialog takes its answer from this queue, so it must be filled before the click. The
    // 6 is the filter index, which the request is checked against below.
    TestUi().fileAnswers << FileDialogAnswer{a, 6};
    form->PicAddClick();
    ASSERT_EQ(TestUi().fileRequests.size(), 1);
    EXPECT_EQ(TestUi().fileRequests[0].filterIndex, 6);
    TMyData* record = form->Editor().CurrentPlaceRecord;
    // A picture can hang on a record only, so adding one made a record for Berlin and linked the
    // place entry to it at once, before anything was stored.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(FindPlaceEntry(QStringLiteral("Berlin"))->LocId, record->GetXrefId());
    // One file exists and one does not: the missing one is reported, and the other is still added
    // and becomes the current picture.
    form->AddDroppedFiles({b, dir_.filePath(QStringLiteral("gone.png"))});
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("CouldNotFindFile")));
    auto* pics = W<QListWidget>("PicView");
    ASSERT_EQ(pics->count(), 2);
    EXPECT_EQ(pics->currentRow(), 1);
    Type("_PicTitle", QStringLiteral("Blau"));
    // The title was typed but not yet stored. Moving has to save it first and carry it along, or
    // "Blau" would end up on the picture that changes places with b.png.
    form->PicMove(-1);
    EXPECT_EQ(pics->currentRow(), 0);
    EXPECT_EQ(GetMediaTitleAt(record, 0), QStringLiteral("Blau"));
    EXPECT_TRUE(GetMediaPath(record, 0).endsWith(QStringLiteral("b.png")));
    EXPECT_FALSE(W<QToolButton>("PicUp")->isEnabled());
    // Storing keeps the record that the pictures made.
    W<QPushButton>("Uebernahme")->click();
    EXPECT_EQ(PlaceRecordOf(FindPlaceEntry(QStringLiteral("Berlin"))), record);
    // Storing also updates the persons: the place line of the one who uses Berlin now names the
    // new record.
    EXPECT_EQ(PlaceLines(P("@I3@")->Data), QStringList{QStringLiteral("Berlin ") + record->GetXrefId()});

    TestUi().answersByKey[QStringLiteral("RemoveLink")] = IDYES;
    // The answer to the question is kept by key, so it serves both removals. After the first one
    // the remaining picture must become current, or the second click would have nothing to remove.
    form->PicDelClick();
    form->PicDelClick();
    EXPECT_EQ(pics->count(), 0);
    EXPECT_EQ(MediaCount(record), 0);
    // isVisibleTo asks whether the button would show if the form did. isVisible would also be
    // false when another tab is in front and so prove nothing.
    EXPECT_FALSE(W<QToolButton>("PicDel")->isVisibleTo(form.get()));
    EXPECT_FALSE(W<QWidget>("FactPicInfoPanel")->isVisibleTo(form.get()));
}

TEST_F(PlaceManager, PicturePreviewZooms)
{
    QImage big(2000, 1500, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    const QString path = dir_.filePath(QStringLiteral("big.png"));
    ASSERT_TRUE(big.save(path));
    TPreviewForm preview;
    ASSERT_TRUE(preview.ShowPicture(nullptr, path, QRect(0, 0, 300, 200)));
    // The rectangle asks for 300 by 200, which is below the least size of the window, so both
    // sides grow to 400.
    EXPECT_EQ(preview.size(), QSize(400, 400));
    EXPECT_EQ(preview.pos(), QPoint(0, 0));
    EXPECT_TRUE(preview.windowTitle().endsWith(QStringLiteral(" - ") + path));
    const double fit = preview.FitZoom();
    EXPECT_NEAR(preview.Zoom(), fit, 0.01);
    auto* bigger = preview.findChild<QToolButton*>(QStringLiteral("BiggerButton"));
    for (int i = 0; i < 3; ++i)
        bigger->click();
    // Three clicks give position 12, thus 4 a click. The zoom rises by 2 for each position, so 12
    // positions add 24 to the fitting zoom.
    EXPECT_EQ(preview.Position(), 12);
    EXPECT_NEAR(preview.Zoom(), fit + 24, 0.01);
    preview.findChild<QToolButton*>(QStringLiteral("ExpandButton"))->click();
    // 100 is the picture at its own size; collapsing goes back to the fitting zoom and to position
    // 0, from which the steps are counted.
    EXPECT_DOUBLE_EQ(preview.Zoom(), 100);
    preview.findChild<QToolButton*>(QStringLiteral("CollapseButton"))->click();
    EXPECT_NEAR(preview.Zoom(), fit, 0.01);
    EXPECT_EQ(preview.Position(), 0);
    // A broken file is reported.
    const QString broken = dir_.filePath(QStringLiteral("broken.png"));
    WriteBytes(broken, "no picture");
    EXPECT_FALSE(preview.ShowPicture(nullptr, broken, QRect(0, 0, 300, 200)));
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("ErrorWhileOpening")));
}

TEST_F(PlaceManager, CoordinatesFollowEachOtherAndFeedTheLinks)
{
    form->show();
    Choose(QStringLiteral("Leer"));
    W<QTabWidget>("PageControlMain")->setCurrentIndex(5);
    EXPECT_FALSE(W<QPushButton>("OpenstreetmapWeblink")->isEnabled());
    Type("BreiteGrad", QStringLiteral("51"));
    Type("BreiteMinute", QStringLiteral("30"));
    Type("BreiteSekunde", QStringLiteral("15"));
    // 51 + 30/60 + 15/3600 = 51.5041667, shown with six decimals as 51.504167.
    EXPECT_EQ(W<QLineEdit>("BreiteDezimalEdit")->text(), QStringLiteral("51.504167"));
    auto* ns = W<QComboBox>("NordSuedComboBox");
    ns->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends for a choice made by the user, so
    // the test emits it itself. South then turns the decimal value negative.
    emit ns->activated(1);
    EXPECT_EQ(W<QLineEdit>("BreiteDezimalEdit")->text(), QStringLiteral("-51.504167"));
    Type("LaengeGrad", QStringLiteral("7"));
    // A degree in both directions is enough for the links; the minutes and seconds of the
    // longitude are still empty.
    EXPECT_TRUE(W<QPushButton>("OpenstreetmapWeblink")->isEnabled());
    // Leaving a field corrects it.
    Type("LaengeMinute", QStringLiteral("75"));
    // Inserting text does not leave the field, so the signal is sent by hand. The 75 is cut to 59,
    // not carried into the degrees, which gives 7 + 59/60 = 7.983333 in the link.
    emit W<QLineEdit>("LaengeMinute")->editingFinished();
    EXPECT_EQ(W<QLineEdit>("LaengeMinute")->text(), QStringLiteral("59"));

    W<QPushButton>("OpenstreetmapWeblink")->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("https://www.openstreetmap.org/?mlat=-51.504167&mlon=7.983333")));
    W<QLineEdit>("_GOVEdit")->setText(QStringLiteral("LEEER1JO33"));
    W<QPushButton>("GOVDetailsWeblink")->click();
    EXPECT_EQ(opened.value(1), QStringLiteral("https://gov.genealogy.net/item/show/LEEER1JO33?lang=en"));

    W<QPushButton>("Uebernahme")->click();
    // The record keeps the direction as a letter in place of a sign: -51.504167 becomes
    // S51.504167.
    EXPECT_EQ(Loc("@L3@")->GetValueByPath(u"MAP.LATI"), QStringLiteral("S51.504167"));
    EXPECT_EQ(Loc("@L3@")->GetValueByPath(u"MAP.LONG"), QStringLiteral("E7.983333"));

    // Pasted coordinates, and a refused paste.
    QApplication::clipboard()->setText(QStringLiteral("48.137154, 11.575382"));
    form->GetCoordFromClipboardClick();
    // 0.137154 degrees are 8.22924 minutes, and 0.22924 minutes are 13.7544 seconds, rounded to
    // 13.8. The pasted value is positive, so the box returns from south to north.
    EXPECT_EQ(W<QLineEdit>("BreiteSekunde")->text(), QStringLiteral("13.8"));
    EXPECT_EQ(ns->currentIndex(), 0);
    QApplication::clipboard()->setText(QStringLiteral("Köln"));
    form->GetCoordFromClipboardClick();
    EXPECT_EQ(TestUi().Keys().last(), QStringLiteral("IncorrectCoord"));
    // A text without coordinates is reported, and the fields keep the values of the paste before.
    EXPECT_EQ(W<QLineEdit>("BreiteDezimalEdit")->text(), QStringLiteral("48.137154"));

    // Without the map runtime the notice stands where the map would.
    EXPECT_TRUE(W<QWidget>("EdgeInfo")->isVisibleTo(form.get()));
    EXPECT_FALSE(W<QToolButton>("SearchCoord")->isEnabled());
    form->DeleteCoordClick();
    EXPECT_FALSE(W<QToolButton>("DeleteCoord")->isEnabled());
    W<QPushButton>("Uebernahme")->click();
    // Storing with empty coordinates takes the MAP child out of the record instead of leaving it
    // there without values.
    EXPECT_FALSE(Loc("@L3@")->HasChild(u"MAP"));
}

// The five buttons open the shipped templates filled with the place shown;
// the GOV pages follow the interface language.
TEST_F(PlaceManager, EveryWebLinkComesFromTheShippedTemplates)
{
    // A null german means that the address is the same in both languages. Names are sent
    // percent-encoded as UTF-8, so ö appears as %C3%B6.
    struct Case {
        const char* button;
        const char* english;
        const char* german;
    } cases[] = {
        {"OpenstreetmapWeblink", "https://www.openstreetmap.org/?mlat=50.9375&mlon=6.96#map=14/50.9375/6.96", nullptr},
        {"BingmapsWeblink", "https://www.bing.com/maps?cp=50.9375~6.96&lvl=14&sp=point.50.9375_6.96_K%C3%B6ln", nullptr},
        {"GooglemapsWeblink", "https://www.google.com/maps/search/?api=1&query=50.9375,6.96", nullptr},
        {"GOVSearchWeblink", "https://gov.genealogy.net/search/name?name=K%C3%B6ln&lang=en",
         "https://gov.genealogy.net/search/name?name=K%C3%B6ln"},
        {"GOVDetailsWeblink", "https://gov.genealogy.net/item/show/KOELN1JO30LW?lang=en",
         "https://gov.genealogy.net/item/show/KOELN1JO30LW"},
    };
    form->show();
    Choose(QStringLiteral("Koeln"));
    // Typed but never stored: the links are made from what the fields show, not from the record of
    // the place.
    Type("OrtsnameEdit", QStringLiteral("Köln, Rheinland"));  // the name up to the comma
    Type("_GOVEdit", QStringLiteral("KOELN1JO30LW"));
    for (const Case& k : cases) {
        opened.clear();
        W<QPushButton>(k.button)->click();
        EXPECT_EQ(opened, QStringList{QString::fromUtf8(k.english)}) << k.button;
    }
    // The language changes while the form stays open, so the addresses have to be built at the
    // click. The comparison holds the complete list, so one click must open one address.
    ShippedLanguage german(QStringLiteral("German"));
    for (const Case& k : cases) {
        opened.clear();
        W<QPushButton>(k.button)->click();
        EXPECT_EQ(opened, QStringList{QString::fromUtf8(k.german ? k.german : k.english)}) << k.button;
    }
}

TEST_F(PlaceManager, PicturesInBothLanguages)
{
    // A picture on the place, so that its media page shows one.
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    const QString path = dir_.filePath(QStringLiteral("dom.png"));
    ASSERT_TRUE(picture.save(path));
    // Given to @L1@, the record of Koeln, which is the place chosen below for the screenshots.
    ASSERT_TRUE(AddMediaFiles(path, Loc("@L1@")));
    SetMediaTitleAt(Loc("@L1@"), 0, QStringLiteral("Dom"));
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang(QString::fromLatin1(language));
        TOrtsverwaltungForm f;
        TranslateForm(&f);
        f.show();
        auto* pages = f.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
        auto* tree = f.findChild<QTreeWidget*>(QStringLiteral("FilterTree"));
        tree->setCurrentItem(tree->findItems(QStringLiteral("Koeln"), Qt::MatchExactly).value(0));
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            SaveScreenshot(&f, QStringLiteral("places-%1-%2").arg(QString::fromLatin1(language)).arg(page));
            EXPECT_EQ(ClippedTexts(&f), QStringList()) << language << " page " << page;
        }
        // The coordinates have pages of their own, and the loop saw just the one in front. The
        // decimal page is checked separately.
        f.findChild<QTabWidget*>(QStringLiteral("KoordinatenPageControl"))->setCurrentIndex(1);
        SaveScreenshot(&f, QStringLiteral("places-%1-decimal").arg(QString::fromLatin1(language)));
        EXPECT_EQ(ClippedTexts(&f), QStringList()) << language;
        f.reject();
        // One place alone, as the person editor opens it.
        f.RequestedPlace = QStringLiteral("Koeln");
        f.StartTab = 5;
        f.show();
        // The form is the same one as before and still shows the decimal page, so it is switched
        // back. The narrower window is then checked anew, since texts that fitted beside the list
        // may be cut here.
        f.findChild<QTabWidget*>(QStringLiteral("KoordinatenPageControl"))->setCurrentIndex(0);
        for (int page : {1, 5}) {
            pages->setCurrentIndex(page);
            SaveScreenshot(&f, QStringLiteral("places-%1-alone-%2").arg(QString::fromLatin1(language)).arg(page));
            EXPECT_EQ(ClippedTexts(&f), QStringList()) << language << " alone, page " << page;
        }
        f.reject();
    }
}

// Files chosen together: a missing one is reported and the others join;
// a medium that is a web address opens in the browser and has no folder.
TEST_F(PlaceManager, MediaFromTheOpenDialogAndWebAddresses)
{
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString a = dir_.filePath(QStringLiteral("a.png"));
    const QString c = dir_.filePath(QStringLiteral("c.png"));
    ASSERT_TRUE(red.save(a));
    ASSERT_TRUE(red.save(c));
    QApplication::clipboard()->clear();
    form->show();
    Choose(QStringLiteral("Leer"));
    // The third part lists the files chosen together. The second does not exist, so two of the
    // three arrive, and c.png moves up to index 1.
    TestUi().fileAnswers << FileDialogAnswer{a, 6, {a, dir_.filePath(QStringLiteral("b.png")), c}};
    form->PicAddClick();
    ASSERT_EQ(TestUi().fileRequests.size(), 1);
    EXPECT_TRUE(TestUi().fileRequests[0].multiple);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("CouldNotFindFile")});
    ASSERT_EQ(MediaCount(Loc("@L3@")), 2);
    EXPECT_TRUE(GetMediaPath(Loc("@L3@"), 1).endsWith(QStringLiteral("c.png")));
    auto* pics = W<QListWidget>("PicView");
    EXPECT_EQ(pics->currentRow(), 1);

    Loc("@L3@")->NewChild(QStringLiteral("OBJE"))->SetValueByPath(u"FILE", QStringLiteral("https://example.org/karte.jpg"));
    // The address was written straight into the record, past the form, so the place is shown again
    // to make the picture list pick it up.
    form->ShowPlace(QStringLiteral("Leer"));
    ASSERT_EQ(pics->count(), 3);
    pics->setCurrentRow(2);
    EXPECT_TRUE(W<QToolButton>("PicOpenPic")->isEnabled());
    EXPECT_FALSE(W<QToolButton>("PicOpenPath")->isEnabled());
    form->PicOpenPicClick();
    // The address went to the opener of the fixture, and the preview window stayed closed, because
    // a web address is not loaded as a picture.
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/karte.jpg")});
    EXPECT_FALSE(PreviewForm().isVisible());
}

// A picture given to a new place that is never named makes a record only
// until the window is cancelled.
TEST_F(PlaceManager, APictureOnACancelledNewPlaceLeavesNoRecord)
{
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString a = dir_.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(red.save(a));
    // Counted before the window does anything, so the test does not depend on how many records the
    // data brings.
    const int records = AllData->GetRecordList(QStringLiteral("_LOC"))->Count();
    form->show();
    form->PlaceAddClick();
    form->AddDroppedFiles({a});
    EXPECT_EQ(W<QListWidget>("PicView")->count(), 1);
    // The record exists as soon as the picture is added, though the place has no name yet.
    // Cancelling and answering No has to take it away again.
    EXPECT_EQ(AllData->GetRecordList(QStringLiteral("_LOC"))->Count(), records + 1);
    TestUi().answersByKey[QStringLiteral("PlaceStoreChanges")] = IDNO;
    W<QPushButton>("Abbruch")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(AllData->GetRecordList(QStringLiteral("_LOC"))->Count(), records);
}

// The coordinate search from the place manager against a stand-in service
// on 127.0.0.1 that gives a recorded answer: the short name is searched,
// the chosen result is taken over and stored; in both languages.
TEST_F(PlaceManager, CoordinateSearchTakesAResultOver)
{
    StandInServer server;
    QFile recorded(QStringLiteral(WZK_FIXTURE_DIR "/geocoding/frankfurt.json"));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    server.bodies["/search"] = recorded.readAll();
    // The search takes the address of its service from this setting, so it must be written before
    // the first search.
    WriteIniString(QStringLiteral("Karten"), QStringLiteral("GeocodingUrl"), server.Address() + QStringLiteral("/search"));
    const QString place = QStringLiteral("Frankfurt am Main, Hessen");
    qsizetype asked = 0;
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang(QString::fromLatin1(language));
        TranslateForm(&SearchCoordForm());
        // The server collects its requests over both rounds. The expected number grows with them,
        // so the second round cannot mistake the first answer for its own.
        ++asked;
        TOrtsverwaltungForm f;
        f.show();
        f.ShowPlace(place);
        TestUi().Reset();
        // Consent is asked in both rounds. Without this answer the search would not go on to the
        // window that the script waits for.
        TestUi().answersByKey[QStringLiteral("GeocodingConsent")] = IDYES;
        {
            ModalScript script({{QStringLiteral("SearchCoordForm"), [&](QWidget* d) {
                                     auto* list = d->findChild<QListWidget*>(QStringLiteral("ResultList"));
                                     // The window shows its last results until the new answer comes.
                                     ASSERT_TRUE(QTest::qWaitFor(
                                         [&] { return server.requests.size() == asked && list->currentRow() == 0; }, 60000));
                                     EXPECT_EQ(list->count(), 2);
                                     // The title carries the full place name, while the search
                                     // field holds the part before the comma.
                                     EXPECT_EQ(d->windowTitle(), TranslateKeyText(QStringLiteral("SearchCoordFor"), place));
                                     EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("_OrtsnameEdit"))->text(),
                                               QStringLiteral("Frankfurt am Main"));
                                     list->setCurrentRow(1);  // the station: it has a postal code
                                     EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("_PlaceZipEdit"))->text(),
                                               QStringLiteral("60329"));
                                     SaveScreenshot(d, QStringLiteral("coordsearch-%1").arg(QString::fromLatin1(language)));
                                     EXPECT_EQ(ClippedTexts(d), QStringList()) << language;
                                     d->findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
                                 }}});
            f.SearchCoordClick();
        }
        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("GeocodingConsent")});
        EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("_PlaceZipEdit"))->text(), QStringLiteral("60329"));
        // Values set by code do not count as edited in a QLineEdit, so the form must mark the
        // fields it took over; otherwise the result would not be seen as a change.
        EXPECT_TRUE(f.findChild<QLineEdit*>(QStringLiteral("_PlaceStateEdit"))->isModified());
        EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("BreiteGrad"))->text(), QStringLiteral("50"));
        // 0.10667 degrees are 6.4 minutes, so 6 stands in the minutes field.
        EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("BreiteMinute"))->text(), QStringLiteral("6"));
        ASSERT_TRUE(f.StorePlace());
        TMyData* record = PlaceRecordOf(FindPlaceEntry(place));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetValueByPath(u"MAP.LATI"), QStringLiteral("N50.10667"));
        EXPECT_EQ(record->GetValueByPath(u"MAP.LONG"), QStringLiteral("E8.662666"));
        EXPECT_EQ(record->GetValueByPath(u"_STAE"), QStringLiteral("Hessen"));
        EXPECT_EQ(record->GetValueByPath(u"_CTRY"), QStringLiteral("Deutschland"));
        f.reject();
    }
    // One request per language; moving through the results and storing the place send nothing
    // more.
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_TRUE(server.requests[0].query.contains("q=Frankfurt%20am%20Main&"));
    EXPECT_TRUE(server.requests[0].head.contains("User-Agent: Wurzelkorb/"));
    // The server ends with this test, so its address must not stay in the settings for later
    // searches.
    WriteIniString(QStringLiteral("Karten"), QStringLiteral("GeocodingUrl"), QString());
    // The window searches whenever it shows: with no name it asks nobody.
    SearchCoordForm().SetSearchText(QString());
}

TEST_F(PlaceManager, PreviewInBothLanguages)
{
    QImage picture(900, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = dir_.filePath(QStringLiteral("bild.png"));
    ASSERT_TRUE(picture.save(path));
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang(QString::fromLatin1(language));
        TPreviewForm preview;
        TranslateForm(&preview);
        // Both sides are above the least window size of 400, so the picture is taken at the size
        // asked for.
        ASSERT_TRUE(preview.ShowPicture(nullptr, path, QRect(0, 0, 700, 560)));
        // Just the word before the dash depends on the language; the path follows unchanged.
        EXPECT_EQ(preview.windowTitle(), TranslateKey(QStringLiteral("Preview")) + QStringLiteral(" - ") + path);
        SaveScreenshot(&preview, QStringLiteral("preview-%1").arg(QString::fromLatin1(language)));
        EXPECT_EQ(ClippedTexts(&preview), QStringList()) << language;
        preview.close();
    }
}

}  // namespace
}  // namespace wzk::test
