// The person editor's window around its pages: the caption in a closed
// group, the colour mark, where the window opens, the bottom bar's buttons
// and options, the names of relatives in each list, the jumps from the
// lists and the life course, the pictures in the program's preview, what a
// store adds to the lookup lists, and the tasks page's clicks.

#include "ModalScript.h"
#include "PartnerPageFixture.h"
#include "PersonEditorFixture.h"
#include "TestEnv.h"

#include "core/CallNames.h"
#include "core/Family.h"
#include "core/Media.h"
#include "core/Names.h"
#include "core/ParentRelations.h"
#include "core/PersonList.h"
#include "core/PlaceIndex.h"
#include "core/RecordHelpers.h"
#include "core/RelativeLinks.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/EingabeForm.h"
#include "ui/editor/MediaThumbs.h"
#include "ui/places/PreviewForm.h"
#include "ui/widgets/ExtendedListBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// The new-person question answered with the names and sex given; the
// candidate list records its proposals and takes the first.
class EditorWindowDialogs final : public IRelativeDialogs {
public:
    QString surname, given;
    int sex = 1;
    QStringList proposals;
    bool AskNewPerson(const TNewPersonQuestion&, int& chosen) override
    {
        NewPersonSurname = surname;
        NewPersonGivenNames = given;
        chosen = sex;
        return true;
    }
    int ChooseCandidate(const TCandidateChoice& choice, TPerson*& chosen) override
    {
        for (const TPersonEntry& e : choice.Proposals)
            proposals << e.Text;
        chosen = choice.Proposals.isEmpty() ? nullptr : choice.Proposals.first().Person;
        return chosen ? caTake : caNewPerson;
    }
    bool ChooseParents(TParentsChoice&) override { return true; }
    bool ChooseChildren(TChildrenChoice&) override { return true; }
};

class EditorWindowTest : public PersonEditorFormTest {
protected:
    void SetUp() override
    {
        PersonEditorFormTest::SetUp();
        savedCentre_ = TEingabeForm::NavigatorCentre;
        savedPicture_ = TEingabeForm::NavigatorPictureMedium;
        savedOpen_ = OpenMediumHook;
    }
    void TearDown() override
    {
        SetRelativeDialogs(nullptr);
        ClearPersonSelection();
        TEingabeForm::NavigatorCentre = savedCentre_;
        TEingabeForm::NavigatorPictureMedium = savedPicture_;
        OpenMediumHook = savedOpen_;
        if (PreviewForm().isVisible())
            PreviewForm().close();
        PersonEditorFormTest::TearDown();
    }
    static QTabWidget* Pages(TEingabeForm& form) { return Find<QTabWidget>(form, "PageControlMain"); }
    // A picture file of one colour in the data's folder.
    QString Picture(const char* name, Qt::GlobalColor colour)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_dataDir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }
    static void AddMedium(TPerson* p, const QString& path)
    {
        TMyData* obje = p->Data->AddChildByPath(u"OBJE", QString());
        obje->AddChildByPath(u"FILE", path)->AddChildByPath(u"FORM", QStringLiteral("png"));
    }
    // A click on the "..." button of a row of a list of relatives.
    static void ClickJumpButton(QListWidget* list, int row)
    {
        auto* box = static_cast<TExtendedListBox*>(list);
        const QPoint at = box->RowGeometry(box->RowRect(row)).button.center();
        QTest::mouseMove(box->viewport(), at);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, at);
    }

private:
    std::function<TPerson*()> savedCentre_;
    std::function<int()> savedPicture_;
    std::function<void(const QString&)> savedOpen_;
};

// A further pair's parent is chosen without the filter of relatives: the
// grandfather who takes the child in is offered, and no second one is made.
TEST_F(EditorWindowTest, AFurtherPairsParentMayBeARelativeAlready)
{
    TPerson* heinrich = ByGivenName(QStringLiteral("Heinrich"));
    TPerson* johann = ByGivenName(QStringLiteral("Johann Friedrich"));
    ASSERT_EQ(Persons().size(), 41);
    EditorWindowDialogs dialogs;
    dialogs.surname = QStringLiteral("Kornfeld");
    dialogs.given = QStringLiteral("Johann");
    SetRelativeDialogs(&dialogs);
    TEingabeForm form;
    form.ShowPerson(heinrich);
    form.show();
    Pages(form)->setCurrentIndex(epParents);
    Find<QToolButton>(form, "ParentsAdd")->click();
    Find<QPushButton>(form, "MoreVaterButton")->click();
    ASSERT_EQ(dialogs.proposals.size(), 1);
    EXPECT_TRUE(dialogs.proposals[0].contains(QStringLiteral("Johann Friedrich"))) << dialogs.proposals[0].toStdString();
    EXPECT_EQ(Persons().size(), 41);
    ASSERT_EQ(heinrich->ParentFamilyCount(), 2);
    EXPECT_EQ(GetHusband(heinrich->GetParentFamilyN(1)), johann);
    EXPECT_EQ(GetWife(heinrich->GetParentFamilyN(1)), nullptr);
    EXPECT_EQ(heinrich->GetFather(), ByGivenName(QStringLiteral("Georg")));
    EXPECT_TRUE(Find<QLineEdit>(form, "MoreVater")->text().contains(QStringLiteral("Johann Friedrich")));
    form.accept();
    EXPECT_EQ(LinkProblems(), QStringList());
}

// A store offers the person's values for completion at once, while the
// option is on.
TEST_F(EditorWindowTest, AStoreAddsThePersonsValuesToTheLookupLists)
{
    Options().InputMode = imSimple;
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        const QString job = on ? QStringLiteral("Wheelwright") : QStringLiteral("Cooper");
        const QString religion = on ? QStringLiteral("Mennonite") : QStringLiteral("Quaker");
        Options().UseLookupLists = on;
        TEingabeForm form;
        form.ShowPerson(georg);
        form.show();
        Find<QLineEdit>(form, "JobEdit")->setText(job);
        Find<QLineEdit>(form, "ReligionEdit")->setText(religion);
        ASSERT_TRUE(form.StorePerson(true, true));
        EXPECT_EQ(georg->GetOccupation(), job);
        EXPECT_EQ(OccupationLookupList.IndexOf(job) >= 0, on);
        EXPECT_EQ(ReligionLookupList.IndexOf(religion) >= 0, on);
        form.accept();
    }
    Options().UseLookupLists = true;
}

// Opened at a partnership's record, the window shows that partner, the
// record's fact and the tab of its kind; the parents page opens at the tab
// its code names.
TEST_F(EditorWindowTest, TheWindowOpensAtTheRecordsPartnerFactAndTab)
{
    TPerson* johann = ByGivenName(QStringLiteral("Johann Friedrich"));
    TMyData* first = johann->GetFamily(0);
    TMyData* second = johann->GetFamily(1);
    TMyData* note = first->AddChildByPath(u"NOTE", QStringLiteral("Married in the old church"));
    TMyData* marriage = second->FindChild(u"MARR");
    struct OpenAtCase {
        const char* what;
        TMyData* record;
        int row;
        TMyData* fact;
        const char* tab;
    } const cases[] = {
        {"the second marriage's citation", marriage->FindChild(u"SOUR"), 1, marriage, "SpouseSourcesTabSheet"},
        {"the first family's own note", note, 0, first, "SpouseNotesTabSheet"},
    };
    TEingabeForm form;
    for (const OpenAtCase& c : cases) {
        SCOPED_TRACE(c.what);
        form.OpenAtPage = 3;
        form.OpenAtRecord = c.record;
        form.ShowPerson(johann);
        form.show();
        EXPECT_EQ(Pages(form)->currentWidget()->objectName(), QStringLiteral("TSPartner"));
        EXPECT_EQ(Find<QListWidget>(form, "IndiSpouseList")->currentRow(), c.row);
        EXPECT_EQ(form.State().SelectedSpouseFact, c.fact);
        EXPECT_EQ(Find<QTabWidget>(form, "SpousePageControl")->currentWidget()->objectName(),
                  QString::fromLatin1(c.tab));
        EXPECT_EQ(form.OpenAtRecord, nullptr);
        form.accept();
    }

    // A person with siblings and a further pair: 21 the siblings, 2 and 22 the pairs.
    TPerson* heinrich = ByGivenName(QStringLiteral("Heinrich"));
    ASSERT_NE(SetParentOfPair(heinrich, nullptr, 2, ByGivenName(QStringLiteral("Luise"))), nullptr);
    for (const auto& [code, tab] : {std::pair{21, "TSGeschwister"}, std::pair{22, "ParentsTabSheet"},
                                    std::pair{21, "TSGeschwister"}, std::pair{2, "ParentsTabSheet"}}) {
        SCOPED_TRACE(code);
        form.OpenAtPage = code;
        form.ShowPerson(heinrich);
        form.show();
        EXPECT_EQ(Pages(form)->currentWidget()->objectName(), QStringLiteral("TSEltern"));
        EXPECT_EQ(Find<QTabWidget>(form, "ParentsPageControl")->currentWidget()->objectName(),
                  QString::fromLatin1(tab));
        form.accept();
    }
    EXPECT_EQ(LinkProblems(), QStringList());
}

// "Internetsuche zeigen" is checked while the online button is there; a
// click takes a shown button away for good and brings a hidden one always.
TEST_F(EditorWindowTest, TheOnlineSearchOptionFollowsTheButton)
{
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    struct OnlineOptionCase {
        int option;
        bool matches;
        bool shown;
        int optionAfter;
    } const cases[] = {{1, false, false, 2}, {2, false, true, 0}, {1, true, true, 0}, {0, true, false, 2}};
    for (const OnlineOptionCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.option).arg(c.matches).toStdString());
        georg->SetValueByPath(QStringLiteral("_INET._MHRM"), c.matches ? QStringLiteral("3") : QString());
        Options().InternetPersonButton = c.option;
        TEingabeForm form;
        form.ShowPerson(georg);
        form.show();
        auto* button = Find<QToolButton>(form, "SBtnInet");
        auto* item = form.OptionsMenu()->findChild<QAction*>(QStringLiteral("ShowInternetIcon"));
        ASSERT_NE(item, nullptr);
        form.UpdateOptionsMenu();
        EXPECT_EQ(button->isVisible(), c.shown);
        EXPECT_EQ(item->isChecked(), c.shown);
        item->trigger();
        EXPECT_EQ(Options().InternetPersonButton, c.optionAfter);
        EXPECT_EQ(button->isVisible(), !c.shown);
        EXPECT_EQ(item->isChecked(), !c.shown);
        form.accept();
    }
}

// The create-task button is there exactly with the tasks page.
TEST_F(EditorWindowTest, TheCreateTaskButtonGoesWithTheTasksPage)
{
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    for (const auto& [mode, shown] : {std::pair{imComplete, true}, std::pair{imSimple, false},
                                      std::pair{imReadOnly, false}, std::pair{imComplete, true}}) {
        SCOPED_TRACE(int(mode));
        Options().InputMode = mode;
        TEingabeForm form;
        form.ShowPerson(georg);
        form.show();
        EXPECT_EQ(Find<QToolButton>(form, "SBtnTask")->isVisible(), shown);
        EXPECT_EQ(Pages(form)->isTabVisible(epTasks), shown);
        form.accept();
    }
}

// Walking a closed group: the caption counts within it and says so, the
// parents' boxes and the lists lead to nobody outside it.
TEST_F(EditorWindowTest, InAClosedGroupTheCaptionCountsWithinIt)
{
    ShippedLanguage english{QStringLiteral("English")};
    TPerson* lotte = ByGivenName(QStringLiteral("Lotte"));
    TPerson* ludwig = ByGivenName(QStringLiteral("Ludwig"));
    TSelectionNode* last = nullptr;
    TSelectionNode* lotteNode = nullptr;
    for (const char* given : {"Kurt", "Ludwig", "Lotte", "Georg", "Heinrich"}) {
        last = AppendToPersonSelection(last, ByGivenName(QString::fromLatin1(given)));
        if (last->Person == lotte)
            lotteNode = last;
    }
    PersonSelection = lotteNode;
    Options().CVRelativesData = true;
    TEingabeForm form;
    form.ShowPerson(lotte);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Brenner, Lotte (3 of 5) (closed group)"));
    auto* father = Find<QLineEdit>(form, "Vater");
    EXPECT_FALSE(father->isEnabled());
    EXPECT_EQ(father->toolTip(), GetPersonNameAndLifeSpan(ludwig));
    EXPECT_FALSE(Find<QLineEdit>(form, "Mutter")->isEnabled());
    auto* siblings = static_cast<TExtendedListBox*>(Find<QListWidget>(form, "IndiSiblingList"));
    EXPECT_EQ(siblings->ButtonOrientation(), TButtonOrientation::None);
    EXPECT_EQ(static_cast<TExtendedListBox*>(Find<QListWidget>(form, "IndiSpouseList"))->ButtonOrientation(),
              TButtonOrientation::None);
    // The Person column of the father's death leads nowhere.
    QTreeWidget* course = form.LifeCourseTree();
    QTreeWidgetItem* death = nullptr;
    for (int i = 0; i < course->topLevelItemCount(); ++i)
        if (course->topLevelItem(i)->data(0, Qt::UserRole).value<void*>() == ludwig->Data->FindChild(u"DEAT"))
            death = course->topLevelItem(i);
    ASSERT_NE(death, nullptr);
    form.LifeCourseRowClicked(death, 4);
    EXPECT_EQ(form.State().CurrentPerson, lotte);
    form.accept();

    // Outside the group the boxes lead to the parents again.
    ClearPersonSelection();
    form.ShowPerson(lotte);
    form.show();
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Brenner, Lotte (")));
    EXPECT_FALSE(form.windowTitle().contains(QStringLiteral("closed group")));
    EXPECT_TRUE(Find<QLineEdit>(form, "Vater")->isEnabled());
    EXPECT_EQ(siblings->ButtonOrientation(), TButtonOrientation::Right);
    form.accept();
}

// A person's colour mark fills the strip beside the name, with a black
// border; a person without one shows no strip.
TEST_F(EditorWindowTest, AColourMarkIsShownBesideTheName)
{
    TPerson* lotte = ByGivenName(QStringLiteral("Lotte"));
    lotte->Color = 0xFFD9FF;
    TEingabeForm form;
    for (const auto& [given, marked] : {std::pair{"Lotte", true}, std::pair{"Georg", false}}) {
        SCOPED_TRACE(given);
        form.ShowPerson(ByGivenName(QString::fromLatin1(given)));
        form.show();
        auto* strip = Find<QLabel>(form, "ColorCoding");
        EXPECT_EQ(strip->isVisible(), marked);
        if (marked) {
            const QImage shown = strip->pixmap().toImage();
            ASSERT_FALSE(shown.isNull());
            EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), ColorFromValue(0xFFD9FF));
            EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));
        }
        form.accept();
    }
}

// Siblings and children in the family's short form, partners and parents
// in the navigator's form, each with the call name alone when asked.
TEST_F(EditorWindowTest, RelativesAreNamedInTheFormsOfTheirLists)
{
    TPerson* elisabeth = ByGivenName(QStringLiteral("Elisabeth"));
    TMyData* name = elisabeth->Data->FindChild(u"NAME");
    name->SetValueByPath(u"GIVN", QStringLiteral("Anna Elisabeth"));
    SetCallName(name, QStringLiteral("Elisabeth"));
    Options().RufnameOnly = true;
    Options().VornamenZuerstImNavigator = false;
    auto entry = [](QListWidget* list, const TPerson* p) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).value<void*>() == p)
                return list->item(i)->text();
        return QStringLiteral("<none>");
    };
    auto treeRow = [](QTreeWidget* tree, const TPerson* p) {
        for (int g = 0; g < tree->topLevelItemCount(); ++g)
            for (int i = 0; i < tree->topLevelItem(g)->childCount(); ++i)
                if (tree->topLevelItem(g)->child(i)->data(0, Qt::UserRole).value<void*>() == p)
                    return tree->topLevelItem(g)->child(i)->text(0);
        return QStringLiteral("<none>");
    };
    struct RelativeNameCase {
        const char* shown;
        const char* where;
        std::function<QString(TEingabeForm&)> text;
    };
    const RelativeNameCase cases[] = {
        {"Georg", "sibling list", [&](TEingabeForm& f) { return entry(Find<QListWidget>(f, "IndiSiblingList"), elisabeth); }},
        {"Georg", "sibling row", [&](TEingabeForm& f) { return treeRow(f.RelativesTree(), elisabeth); }},
        {"Johann Friedrich", "child list", [&](TEingabeForm& f) { return entry(Find<QListWidget>(f, "KinderChildList"), elisabeth); }},
        {"Jakob", "partner list", [&](TEingabeForm& f) { return entry(Find<QListWidget>(f, "IndiSpouseList"), elisabeth); }},
        {"Friedrich", "mother's box", [&](TEingabeForm& f) { return Find<QLineEdit>(f, "Mutter")->text(); }},
    };
    for (const bool givenOnly : {false, true}) {
        Options().NoSurname3 = givenOnly;
        for (const RelativeNameCase& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QString::fromLatin1(c.where)).arg(givenOnly).toStdString());
            TEingabeForm form;
            form.ShowPerson(ByGivenName(QString::fromLatin1(c.shown)));
            form.show();
            const bool family = QByteArray(c.where).startsWith("sibling") || QByteArray(c.where).startsWith("child");
            EXPECT_EQ(c.text(form), givenOnly && family ? QStringLiteral("Elisabeth") : QStringLiteral("Kornfeld, Elisabeth"));
            form.accept();
        }
    }
}

// The "..." button of a sibling or partner stores without checks: the
// question about a missing sex does not keep the user.
TEST_F(EditorWindowTest, TheJumpsFromSiblingsAndPartnersStoreWithoutChecks)
{
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    georg->Data->FindChild(u"SEX")->SetValue(QString());
    struct JumpCase {
        int page;
        const char* list;
        const char* target;
    } const cases[] = {{epParents, "IndiSiblingList", "Elisabeth"}, {epPartners, "IndiSpouseList", "Margarethe"}};
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.list);
        TestUi().Reset();
        TEingabeForm form;
        form.ShowPerson(georg);
        form.show();
        Pages(form)->setCurrentIndex(c.page);
        auto* list = Find<QListWidget>(form, c.list);
        int row = -1;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).value<void*>() == ByGivenName(QString::fromLatin1(c.target)))
                row = i;
        ASSERT_GE(row, 0);
        ClickJumpButton(list, row);
        EXPECT_EQ(form.State().CurrentPerson, ByGivenName(QString::fromLatin1(c.target)));
        EXPECT_FALSE(TestUi().Keys().contains(QStringLiteral("MissingGender")));
        form.accept();
    }
}

// A click on an event of the life course goes to the relative and shows
// the event on the facts or the partnership page.
TEST_F(EditorWindowTest, ALifeCourseEventIsShownOnItsPage)
{
    TPerson* johann = ByGivenName(QStringLiteral("Johann Friedrich"));
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    TMyData* secondMarriage = johann->GetFamily(1)->FindChild(u"MARR");
    Options().CVRelativesData = true;
    struct CourseClickCase {
        const char* what;
        TMyData* event;
        TPerson* shownAfter;
        const char* page;
    } const cases[] = {
        {"the second marriage", secondMarriage, johann, "TSPartner"},
        {"a son's birth", georg->Data->FindChild(u"BIRT"), georg, "TSDaten"},
    };
    for (const CourseClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        TEingabeForm form;
        form.ShowPerson(johann);
        form.show();
        // The page's entering fills the table anew: its rows are taken after.
        Pages(form)->setCurrentIndex(epLifeCourse);
        QTreeWidget* course = form.LifeCourseTree();
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; i < course->topLevelItemCount(); ++i)
            if (course->topLevelItem(i)->data(0, Qt::UserRole).value<void*>() == c.event)
                row = course->topLevelItem(i);
        ASSERT_NE(row, nullptr);
        form.LifeCourseRowClicked(row, 0);
        EXPECT_EQ(form.State().CurrentPerson, c.shownAfter);
        EXPECT_EQ(Pages(form)->currentWidget()->objectName(), QString::fromLatin1(c.page));
        if (c.event == secondMarriage) {
            EXPECT_EQ(Find<QListWidget>(form, "IndiSpouseList")->currentRow(), 1);
            EXPECT_EQ(form.State().SelectedSpouseFact, secondMarriage);
        } else {
            EXPECT_EQ(form.State().SelectedFact, c.event);
        }
        form.accept();
    }
}

// Pictures open in the program's preview over the editor; an open preview
// follows each picture clicked; a closed one stays closed; closing the
// editor closes it.
TEST_F(EditorWindowTest, PicturesOpenInThePreviewOverTheEditor)
{
    QStringList desktop;
    OpenMediumHook = [&](const QString& path) { desktop << path; };
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    const QString red = Picture("red.png", Qt::red), blue = Picture("blue.png", Qt::blue);
    AddMedium(georg, red);
    AddMedium(georg, blue);
    TEingabeForm form;
    form.ShowPerson(georg);
    form.show();
    Pages(form)->setCurrentIndex(epMedia);
    auto* view = Find<QListWidget>(form, "PicView");
    ASSERT_EQ(view->count(), 2);
    auto click = [view](int row) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(row)).center());
    };
    click(1);
    EXPECT_FALSE(PreviewForm().isVisible());
    click(0);
    Find<QToolButton>(form, "PicOpenPic")->click();
    EXPECT_TRUE(PreviewForm().isVisible());
    EXPECT_EQ(PreviewForm().PreviewFileName(), red);
    click(1);
    EXPECT_EQ(PreviewForm().PreviewFileName(), blue);
    EXPECT_EQ(desktop, QStringList());
    form.accept();
    EXPECT_FALSE(PreviewForm().isVisible());
}

// What was typed about a medium goes with the person when the editor moves
// on, as the other pages' edits do.
TEST_F(EditorWindowTest, TheMediaPagesEditsAreStoredWithThePerson)
{
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    AddMedium(georg, Picture("red.png", Qt::red));
    TEingabeForm form;
    form.ShowPerson(georg);
    form.show();
    Pages(form)->setCurrentIndex(epMedia);
    QTest::keyClicks(Find<QLineEdit>(form, "_PicTitle"), QStringLiteral("The farm in winter"));
    form.MovePerson(TMove::Next);
    EXPECT_NE(form.State().CurrentPerson, georg);
    EXPECT_EQ(GetMediaTitleAt(georg->Data, 0), QStringLiteral("The farm in winter"));
    form.accept();
}

// Opened from the navigator's picture, the media page shows the medium the
// navigator shows.
TEST_F(EditorWindowTest, TheMediaPageOpensAtTheNavigatorsPicture)
{
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    AddMedium(georg, Picture("red.png", Qt::red));
    AddMedium(georg, Picture("blue.png", Qt::blue));
    TEingabeForm::NavigatorPictureMedium = [] { return 1; };
    for (const auto& [centre, row] : {std::pair{"Georg", 1}, std::pair{"Heinrich", 0}}) {
        SCOPED_TRACE(centre);
        TPerson* inNavigator = ByGivenName(QString::fromLatin1(centre));
        TEingabeForm::NavigatorCentre = [inNavigator] { return inNavigator; };
        TEingabeForm form;
        form.OpenAtPage = 8;
        form.ShowPerson(georg);
        form.show();
        EXPECT_EQ(Pages(form)->currentWidget()->objectName(), QStringLiteral("TSBilder"));
        EXPECT_EQ(Find<QListWidget>(form, "PicView")->currentRow(), row);
        form.accept();
    }
}

// The basics page writes what it shows: a place read from the address's
// city becomes the event's place, without marking the person changed.
TEST_F(EditorWindowTest, TheBasicsPageStoresTheCityItShowsAsThePlace)
{
    Options().InputMode = imSimple;
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    TMyData* birth = georg->Data->FindChild(u"BIRT");
    TMyData* marriage = georg->GetFamily(0)->FindChild(u"MARR");
    for (TMyData* event : {birth, marriage}) {
        delete event->FindChild(u"PLAC");
        event->AddChildByPath(u"ADDR", QString())->AddChildByPath(u"CITY", QStringLiteral("Zwickau"));
    }
    TEingabeForm form;
    form.ShowPerson(georg);
    form.show();
    EXPECT_EQ(Find<QLineEdit>(form, "GeburtOrtEdit")->text(), QStringLiteral("Zwickau"));
    EXPECT_EQ(Find<QLineEdit>(form, "MarriageOrtEdit")->text(), QStringLiteral("Zwickau"));
    ASSERT_TRUE(form.StorePerson(true, true));
    EXPECT_EQ(birth->GetValueByPath(u"PLAC"), QStringLiteral("Zwickau"));
    EXPECT_EQ(marriage->GetValueByPath(u"PLAC"), QStringLiteral("Zwickau"));
    EXPECT_EQ(georg->Data->GetValueByPath(u"CHAN.DATE"), QString());
    form.accept();
}

// The sex changed in the name's details dialog: the header's silhouette
// is the new sex's.
TEST_F(EditorWindowTest, TheHeaderSilhouetteFollowsASexChangedInTheDetails)
{
    Options().InputMode = imSimple;
    TPerson* kurt = ByGivenName(QStringLiteral("Kurt"));
    TEingabeForm form;
    form.ShowPerson(kurt);
    form.show();
    auto* header = Find<QLabel>(form, "ProfileImage");
    const auto figure = [header](const char* name) {
        return EditorTabIcon(QString::fromLatin1(name)).pixmap(header->size()).toImage();
    };
    ASSERT_NE(figure("user"), figure("user_female"));
    EXPECT_EQ(header->pixmap().toImage(), figure("user"));
    ModalScript script({{QStringLiteral("DetailsForm"), [](QWidget* dialog) {
                             auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("FactsPageControl"));
                             tabs->setCurrentWidget(dialog->findChild<QWidget*>(QStringLiteral("SexTabSheet")));
                             dialog->findChild<QRadioButton*>(QStringLiteral("FemaleButton"))->click();
                             dialog->findChild<QPushButton*>(QStringLiteral("CloseButton"))->click();
                         }}});
    Find<QToolButton>(form, "BasicsNameMore")->click();
    EXPECT_EQ(kurt->GetSex(), 2);
    EXPECT_EQ(header->pixmap().toImage(), figure("user_female"));
    form.accept();
}

// A click on a task goes on to its name; the picture-only priority column
// widens while it is the sort column.
TEST_F(EditorWindowTest, TheTasksPageFocusesTheTaskAndWidensThePriority)
{
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    for (const char* name : {"Find the baptism", "Ask the parish"}) {
        TMyData* task = georg->Data->AddChildByPath(u"_TODO", QString());
        task->AddChildByPath(u"DESC", QString::fromLatin1(name));
        task->AddChildByPath(u"PRTY", QStringLiteral("5"));
        task->AddChildByPath(u"STAT", QStringLiteral("open"));
    }
    TEingabeForm form;
    form.ShowPerson(georg);
    form.show();
    Pages(form)->setCurrentIndex(epTasks);
    auto* tree = Find<QTreeWidget>(form, "IndiTaskDataTree");
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    tree->setFocus();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(1)).center());
    EXPECT_EQ(form.focusWidget(), Find<QLineEdit>(form, "_TaskTitel"));
    QHeaderView* header = tree->header();
    auto clickColumn = [header](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
    };
    for (const auto& [column, width] : {std::pair{0, 48}, std::pair{0, 48}, std::pair{3, 28}}) {
        clickColumn(column);
        EXPECT_EQ(tree->columnWidth(0), width) << column;
    }
    form.accept();
}

// A double-click on a splitter gives its parts back their places: the
// detail tabs their least height, the partners and the partnership's facts
// half the page each.
TEST_F(EditorWindowTest, ADoubleClickOnASplitterRestoresItsParts)
{
    TEingabeForm form;
    form.ShowPerson(ByGivenName(QStringLiteral("Johann Friedrich")));
    form.show();
    form.resize(1000, 1200);
    struct SplitterCase {
        int page;
        const char* splitter;
        bool halves;
    } const cases[] = {{epFacts, "FactSplitter", false}, {epPartners, "SpousesSplitter", false},
                       {epPartners, "LittleSpousesSplitter", true}};
    for (const SplitterCase& c : cases) {
        SCOPED_TRACE(c.splitter);
        Pages(form)->setCurrentIndex(c.page);
        QApplication::processEvents();
        auto* split = Find<QSplitter>(form, c.splitter);
        const int total = split->sizes().value(0) + split->sizes().value(1);
        split->setSizes({total / 8, total - total / 8});
        const QList<int> before = split->sizes();
        QTest::mouseDClick(split->handle(1), Qt::LeftButton);
        const QList<int> after = split->sizes();
        // As near the aim as the parts' own least sizes let them come.
        if (c.halves)
            EXPECT_LT(std::abs(after[0] - after[1]), std::abs(before[0] - before[1]));
        else
            EXPECT_LT(after[1], before[1]);
    }
    form.accept();
}

// Turning to another sub-page of a citation puts the typing into its first
// field.
TEST_F(EditorWindowTest, ACitationsSubPageTakesTheTyping)
{
    TPerson* johann = ByGivenName(QStringLiteral("Johann Friedrich"));
    TEingabeForm form;
    form.OpenAtPage = 1;
    form.OpenAtRecord = johann->Data->FindChild(u"BIRT")->FindChild(u"SOUR");
    form.ShowPerson(johann);
    form.show();
    auto* tabs = Find<QTabWidget>(form, "FactsPageControl");
    ASSERT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("SourcesTabSheet"));
    auto* sub = Find<QTabWidget>(form, "FactSourcePageControl");
    int other = -1;
    for (int i = 0; i < sub->count(); ++i)
        if (sub->isTabVisible(i) && i != sub->currentIndex() && other < 0)
            other = i;
    ASSERT_GE(other, 0);
    Find<QWidget>(form, "IndiBasicDataTree")->setFocus();
    sub->setCurrentIndex(other);
    QWidget* focus = form.focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(sub->widget(other)->isAncestorOf(focus)) << focus->objectName().toStdString();
    form.accept();
}

class EditorWindowPartnerTest : public PartnerPageTest {};

// A marriage's religion belongs to the religious ceremony: its box comes
// with "kirchlich" and goes with "standesamtlich"; a religion already
// written stays in sight and in the record.
TEST_F(EditorWindowPartnerTest, TheReligionGoesWithTheReligiousCeremony)
{
    Editor e(Johann(), 0);
    e.Click(Family("@F1@")->FindChild(u"MARR"));
    auto* civil = e.form.findChild<QCheckBox*>(QStringLiteral("SpouseCivilCheckBox"));
    auto* religious = e.form.findChild<QCheckBox*>(QStringLiteral("SpouseReliCheckBox"));
    auto* religion = e.form.findChild<QLineEdit*>(QStringLiteral("_SpouseFaktReli"));
    ASSERT_TRUE(civil && religious && religion);
    ASSERT_TRUE(civil->isVisible() && religious->isVisible());
    EXPECT_FALSE(religion->isVisible());
    religious->click();
    EXPECT_TRUE(religion->isVisible());
    civil->click();
    EXPECT_FALSE(religious->isChecked());
    EXPECT_FALSE(religion->isVisible());
    TMyData* second = Family("@F2@")->FindChild(u"MARR");
    second->AddChildByPath(u"RELI", QStringLiteral("Lutheran"));
    e.ChoosePartner(1);
    e.Click(second);
    // No religious ceremony: its religion is not shown, and looking at it
    // does not drop it.
    EXPECT_FALSE(religion->isVisible());
    e.ChoosePartner(0);
    EXPECT_EQ(second->GetValueByPath(u"RELI"), QStringLiteral("Lutheran"));
    e.form.accept();
}

// The frame: the person boxes read like links under the mouse, the status
// line says what a click on the mode does, the lists of godparents and
// witnesses are striped, the move buttons tell only what they can do, and
// the options that change names show the person again under the hourglass.
TEST_F(EditorWindowTest, TheFrameAnswersTheMouseAndPaintsItsLists)
{
    ShippedLanguage english{QStringLiteral("English")};
    TPerson* first = FirstPerson(PersonListAnchor);
    TEingabeForm form;
    form.ShowPerson(first);
    form.show();
    auto hover = [](QWidget* w, QEvent::Type type) {
        QEvent e(type);
        QApplication::sendEvent(w, &e);
    };
    auto* father = Find<QLineEdit>(form, "Vater");
    hover(father, QEvent::Enter);
    EXPECT_TRUE(father->font().underline());
    hover(father, QEvent::Leave);
    EXPECT_FALSE(father->font().underline());
    auto* mode = Find<QLabel>(form, "_StatusMode");
    hover(mode, QEvent::Enter);
    EXPECT_EQ(mode->text(), QStringLiteral("Set input mode..."));
    hover(mode, QEvent::Leave);
    EXPECT_EQ(mode->text(), QStringLiteral("complete input"));
    auto* godparents = static_cast<TExtendedListBox*>(Find<QListWidget>(form, "TaufpatenList"));
    auto* witnesses = static_cast<TExtendedListBox*>(Find<QListWidget>(form, "TrauzeugenList"));
    auto* children = static_cast<TExtendedListBox*>(Find<QListWidget>(form, "KinderChildList"));
    for (TExtendedListBox* list : {godparents, witnesses})
        EXPECT_EQ(list->AlternatingColor(), ColorFromValue(0xFFFFE0)) << list->objectName().toStdString();
    EXPECT_EQ(static_cast<TExtendedListBox*>(Find<QListWidget>(form, "IndiSiblingList"))->AlternatingColor(),
              ColorFromValue(0xF0F0F0));
    // A change to a high-contrast scheme: no stripes, the system's selection.
    {
        const QByteArray theme = qgetenv("GTK_THEME");
        qputenv("GTK_THEME", "HighContrast");
        QEvent change(QEvent::PaletteChange);
        QApplication::sendEvent(&form, &change);
        for (TExtendedListBox* list : {godparents, witnesses, children})
            EXPECT_EQ(list->AlternatingColor(), list->palette().color(QPalette::Base)) << list->objectName().toStdString();
        EXPECT_EQ(children->HighlightColor(), form.palette().color(QPalette::Highlight));
        if (theme.isNull())
            qunsetenv("GTK_THEME");
        else
            qputenv("GTK_THEME", theme);
        QApplication::sendEvent(&form, &change);
        EXPECT_EQ(godparents->AlternatingColor(), ColorFromValue(0xFFFFE0));
    }
    EXPECT_TRUE(Find<QToolButton>(form, "SBtnZurueck")->toolTip().isEmpty());
    EXPECT_FALSE(Find<QToolButton>(form, "SBtnVor")->toolTip().isEmpty());
    // Page Up on the first person does nothing, not even a store.
    QTest::keyClick(&form, Qt::Key_PageUp);
    EXPECT_EQ(form.State().CurrentPerson, first);
    EXPECT_TRUE(form.State().PersonHistory.isEmpty());
    form.MovePerson(TMove::Next);
    EXPECT_FALSE(Find<QToolButton>(form, "SBtnZurueck")->toolTip().isEmpty());
    for (const auto& [option, busy] : {std::pair{"VornamenZuerst", true}, std::pair{"AutoCompleteWhileEntering", false}}) {
        TestUi().busyStarts = 0;
        form.OptionsMenu()->findChild<QAction*>(QString::fromLatin1(option))->trigger();
        EXPECT_EQ(TestUi().busyStarts > 0, busy) << option;
    }
    form.accept();
}

}  // namespace
}  // namespace wzk::test
