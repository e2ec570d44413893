// The facts page's rules as the user meets them: a value without a box is
// moved where it can be seen, the kind's label, the silhouette after a
// change of sex, the association's hint, the pages shown after a fact is
// added or replaced, the focus after a declined delete, the copy dialog's
// refusal and labels, and a kind of the user's own made in the chooser.

#include "ModalScript.h"
#include "PartnerPageFixture.h"

#include "core/FactTypeModel.h"
#include "core/FactEdits.h"
#include "core/PersonList.h"
#include "core/RecordHelpers.h"
#include "core/TagInfo.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "ui/editor/CopyDataForm.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/FactSelectForm.h"
#include "ui/editor/PersonMediaPage.h"
#include "ui/options/NewFactForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

namespace wzk::test {
namespace {

TPerson* g_factPageRulesChosen = nullptr;

class FactPageRulesTest : public PartnerPageTest {
protected:
    void TearDown() override
    {
        ChooseAssociationPersonHook = nullptr;
        PartnerPageTest::TearDown();
    }
    template <typename W>
    static W* Find(QWidget* form, const char* name)
    {
        W* w = form->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The window on the person's facts page.
    static void OpenFacts(TEingabeForm& form, TPerson* p)
    {
        form.resize(1000, 720);
        form.ShowPerson(p);
        form.show();
        Find<QTabWidget>(&form, "PageControlMain")->setCurrentIndex(epFacts);
    }
    static bool Inside(const QWidget* w, const QWidget* container)
    {
        for (; w; w = w->parentWidget())
            if (w == container)
                return true;
        return false;
    }
};

// A value that the kind has no box for goes into the type of a fact with
// lines below it, or into a note of its own, when the fact is shown; a
// plain "Y" stays.
TEST_F(FactPageRulesTest, AValueWithoutItsBoxIsMovedWhereItCanBeSeen)
{
    struct Case {
        const char* name;
        const char* value;
        bool date, type;
        const char *ownAfter, *typeAfter, *noteAfter;
        bool modified;
    };
    const Case cases[] = {
        {"with a date: the type", "in der Kirche", true, false, "", "in der Kirche", "", true},
        {"alone: a note", "in der Kirche", false, false, "", "", "in der Kirche", true},
        {"with a type: a note", "in der Kirche", true, true, "", "Haustaufe", "in der Kirche", true},
        {"known to have happened", "Y", false, false, "Y", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPerson* georg = AllData->GetPerson(QStringLiteral("@I4@"));
        TMyData* birth = georg->Data->FindChild(u"BIRT");
        birth->DeleteByPath(u"DATE");
        birth->DeleteByPath(u"TYPE");
        while (birth->FindChild(u"NOTE"))
            birth->DeleteByPath(u"NOTE");
        birth->DeleteByPath(u"PLAC");
        birth->DeleteByPath(u"SOUR");
        if (c.date)
            birth->SetValueByPath(u"DATE", QStringLiteral("12 MAY 1832"));
        if (c.type)
            birth->SetValueByPath(u"TYPE", QStringLiteral("Haustaufe"));
        birth->SetValue(QString::fromUtf8(c.value));
        georg->Modified = false;
        TEingabeForm form;
        OpenFacts(form, georg);
        form.ShowIndiData(birth);
        ASSERT_EQ(form.State().SelectedFact, birth);
        EXPECT_FALSE(Find<QLineEdit>(&form, "_FaktValue")->isVisible());
        EXPECT_EQ(birth->GetValue(), QString::fromUtf8(c.ownAfter));
        EXPECT_EQ(birth->GetValueByPath(u"TYPE"), QString::fromUtf8(c.typeAfter));
        EXPECT_EQ(birth->GetValueByPath(u"NOTE"), QString::fromUtf8(c.noteAfter));
        EXPECT_EQ(georg->Modified, c.modified);
        // The kind names the boxes.
        EXPECT_EQ(Find<QLabel>(&form, "_FaktLabel")->text(), TranslateKey(QStringLiteral("BIRT")) + u':');
        form.accept();
    }
}

// A man made a woman on the sex tab, without pictures of his own: the
// header's picture is the woman's silhouette once the fact is left.
TEST_F(FactPageRulesTest, AChangeOfSexShowsTheOtherSilhouette)
{
    TPerson* georg = AllData->GetPerson(QStringLiteral("@I4@"));
    TestUi().answersByKey[QStringLiteral("ChangeGenderAtRelatives")] = IDNO;
    TestUi().answersByKey[QStringLiteral("SameSexPartnership")] = IDNO;
    TEingabeForm form;
    OpenFacts(form, georg);
    QLabel* picture = form.MediaPage()->ProfileImage;
    auto silhouette = [&](const char* name) {
        return EditorTabIcon(QString::fromLatin1(name)).pixmap(picture->size()).toImage();
    };
    EXPECT_EQ(picture->pixmap().toImage(), silhouette("user"));
    form.ShowIndiData(georg->Data->FindChild(u"SEX"));
    Find<QRadioButton>(&form, "FemaleButton")->click();
    form.ShowIndiData(georg->Data->FindChild(u"BIRT"));
    EXPECT_EQ(georg->GetSex(), 2);
    EXPECT_EQ(picture->pixmap().toImage(), silhouette("user_female"));
    form.accept();
}

// The person box of an association keeps the chosen person's name and life
// span as its hint.
TEST_F(FactPageRulesTest, TheAssociationKeepsItsNameAndLifeSpanHint)
{
    g_factPageRulesChosen = AllData->GetPerson(QStringLiteral("@I4@"));
    ChooseAssociationPersonHook = [](TPerson*& chosen) {
        chosen = g_factPageRulesChosen;
        return int(caTake);
    };
    TEingabeForm form;
    form.ChooseFactKind = [](TPerson*) { return QStringLiteral("ASSO"); };
    OpenFacts(form, Johann());
    QTest::mouseClick(Find<QToolButton>(&form, "FactAdd"), Qt::LeftButton);
    TMyData* asso = form.State().SelectedFact;
    ASSERT_NE(asso, nullptr);
    EXPECT_EQ(asso->GetValue(), QStringLiteral("@I4@"));
    auto* box = Find<QLineEdit>(&form, "FactAssoPersonEdit");
    EXPECT_FALSE(box->text().isEmpty());
    EXPECT_EQ(box->toolTip(), GetPersonNameAndLifeSpan(g_factPageRulesChosen));
    EXPECT_TRUE(box->toolTip().contains(u"1832"));
    form.accept();
}

// The association's buttons: going to the person only when one is named,
// the person box not inside a person selection.
TEST_F(FactPageRulesTest, TheAssociationsBoxAndButtonsFollowItsPerson)
{
    TMyData* named = Johann()->Data->AddChildByPath(u"ASSO", QStringLiteral("@I4@"));
    named->AddChildByPath(u"RELA", QStringLiteral("Pate"));
    for (bool selection : {false, true}) {
        SCOPED_TRACE(selection);
        ClearPersonSelection();
        if (selection)
            AppendToPersonSelection(nullptr, Johann());
        TMyData* nobody = Johann()->Data->AddChildByPath(u"ASSO", QString());
        TEingabeForm form;
        OpenFacts(form, Johann());
        for (TMyData* asso : {named, nobody}) {
            form.ShowIndiData(asso);
            Find<QTabWidget>(&form, "FactsPageControl")->setCurrentWidget(Find<QWidget>(&form, "AssoTabSheet"));
            EXPECT_EQ(Find<QToolButton>(&form, "GoToAssoButton")->isEnabled(), asso == named);
            EXPECT_EQ(Find<QLineEdit>(&form, "FactAssoPersonEdit")->isEnabled(), !selection);
        }
        form.accept();
    }
    ClearPersonSelection();
}

// A fact added or given another kind opens on the first page of its tabs,
// of its citation's pages and of its godparents' pages.
TEST_F(FactPageRulesTest, AnAddedOrReplacedFactOpensOnTheFirstPages)
{
    TestUi().answersByKey[QStringLiteral("ChangeEventNow")] = IDYES;
    TestUi().answersByKey[QStringLiteral("ReplaceThisFact")] = IDYES;
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "added");
        TEingabeForm form;
        form.ChooseFactKind = [](TPerson*) { return QStringLiteral("CHR"); };
        TPerson* georg = AllData->GetPerson(QStringLiteral("@I4@"));
        OpenFacts(form, georg);
        TMyData* birth = georg->Data->FindChild(u"BIRT");
        form.ShowIndiData(birth);
        auto* facts = Find<QTabWidget>(&form, "FactsPageControl");
        auto* sources = Find<QTabWidget>(&form, "FactSourcePageControl");
        auto* godparents = Find<QTabWidget>(&form, "GodParentsPageControl");
        facts->setCurrentWidget(Find<QWidget>(&form, "SourcesTabSheet"));
        sources->setCurrentWidget(Find<QWidget>(&form, "FactSourcesQualityTabSheet"));
        godparents->setCurrentIndex(1);
        QTest::mouseClick(Find<QToolButton>(&form, replace ? "FactReplace" : "FactAdd"), Qt::LeftButton);
        ASSERT_EQ(form.State().SelectedFact->GetTag(), QStringLiteral("CHR"));
        EXPECT_EQ(replace, form.State().SelectedFact == birth);
        for (QTabWidget* tabs : {facts, sources, godparents}) {
            SCOPED_TRACE(tabs->objectName().toStdString());
            int first = 0;
            while (first < tabs->count() && !tabs->isTabVisible(first))
                ++first;
            EXPECT_EQ(tabs->currentIndex(), first);
        }
        form.accept();
    }
}

// Whatever the answer to the delete question, the user goes on in the
// fact's boxes.
TEST_F(FactPageRulesTest, ADeclinedDeleteGoesBackToTheFactsBoxes)
{
    TEingabeForm form;
    OpenFacts(form, Johann());
    QApplication::setActiveWindow(&form);
    form.ShowIndiData(Johann()->Data->FindChild(u"OCCU"));
    auto* tree = Find<QTreeView>(&form, "IndiBasicDataTree");
    tree->setFocus();
    ASSERT_EQ(form.focusWidget(), tree);
    TestUi().Reset();
    TestUi().answersByKey[QStringLiteral("DeleteThisFact")] = IDNO;
    QTest::mouseClick(Find<QToolButton>(&form, "FactDel"), Qt::LeftButton);
    EXPECT_EQ(TestUi().Keys(), QStringList{"DeleteThisFact"});
    EXPECT_NE(Johann()->Data->FindChild(u"OCCU"), nullptr);
    EXPECT_TRUE(Inside(form.focusWidget(), Find<QTabWidget>(&form, "FactsPageControl")));
    form.accept();
}

// Copying a citation of the partnership shows the new counts in the
// partnership's fact list.
TEST_F(FactPageRulesTest, ACopiedPartnershipCitationRefreshesThePartnershipsList)
{
    TMyData* marr = Family("@F2@")->FindChild(u"MARR");
    Editor e(Johann(), 1);
    e.Click(marr);
    auto* tabs = Find<QTabWidget>(&e.form, "SpousePageControl");
    tabs->setCurrentWidget(Find<QWidget>(&e.form, "SpouseSourcesTabSheet"));
    // Counted from the copy dialog on: the fact shown is stored before it.
    std::unique_ptr<QSignalSpy> refreshed, personReset;
    ModalScript script({{QStringLiteral("CopyDataForm"), [&](QWidget* dialog) {
                             refreshed = std::make_unique<QSignalSpy>(e.form.SpouseFactModel(),
                                                                      &QAbstractItemModel::dataChanged);
                             personReset = std::make_unique<QSignalSpy>(e.form.FactModel(),
                                                                        &QAbstractItemModel::modelReset);
                             auto* facts = dialog->findChild<QListWidget*>(QStringLiteral("FactsListBox"));
                             ASSERT_NE(facts, nullptr);
                             ASSERT_GT(facts->count(), 0);
                             facts->item(0)->setCheckState(Qt::Checked);
                             QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("OK")),
                                               Qt::LeftButton);
                         }}});
    QTest::mouseClick(Find<QToolButton>(&e.form, "SpouseSourceCopy"), Qt::LeftButton);
    ASSERT_TRUE(refreshed && personReset);
    EXPECT_GT(refreshed->count(), 0);
    EXPECT_EQ(personReset->count(), 0);
    e.form.accept();
}

// The notes of a fact and of a partnership fact: from two notes on the list
// stands right of the memo behind its splitter, each entry with its whole
// text; with one note list and splitter go.
TEST_F(FactPageRulesTest, NoteEntriesShowTheirWholeTextBesideTheirSplitter)
{
    TMyData* occupation = Johann()->Data->FindChild(u"OCCU");
    TMyData* marriage = Family("@F2@")->FindChild(u"MARR");
    for (TMyData* fact : {occupation, marriage}) {
        fact->AddChildByPath(u"NOTE", QStringLiteral("Hofbesitzer\nseit 1840"));
        fact->AddChildByPath(u"NOTE", QStringLiteral("Schulze"));
    }
    struct Case {
        const char *prefix, *page;
        TMyData* fact;
    };
    const Case cases[] = {{"Fact", "NotesTabSheet", occupation}, {"Spouse", "SpouseNotesTabSheet", marriage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        Editor e(Johann(), 1);
        if (c.fact == occupation) {
            Find<QTabWidget>(&e.form, "PageControlMain")->setCurrentIndex(epFacts);
            e.form.ShowIndiData(occupation);
            Find<QTabWidget>(&e.form, "FactsPageControl")->setCurrentWidget(Find<QWidget>(&e.form, c.page));
        } else {
            e.Click(marriage);
            Find<QTabWidget>(&e.form, "SpousePageControl")->setCurrentWidget(Find<QWidget>(&e.form, c.page));
        }
        const QByteArray prefix(c.prefix);
        auto* list = Find<QListWidget>(&e.form, prefix + "NoteList");
        auto* memo = Find<QPlainTextEdit>(&e.form, prefix + "NoteMemo");
        auto* splitter = Find<QWidget>(&e.form, prefix + "NoteSplitter");
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Hofbesitzer\nseit 1840"));
        EXPECT_TRUE(list->isVisible());
        EXPECT_TRUE(splitter->isVisible());
        const QPoint handle = splitter->mapTo(&e.form, QPoint(0, 0));
        EXPECT_LE(memo->mapTo(&e.form, QPoint(memo->width(), 0)).x(), handle.x());
        EXPECT_LE(handle.x() + splitter->width(), list->mapTo(&e.form, QPoint(0, 0)).x());
        // Typed: the entry follows, whole.
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("und Richter"));
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Hofbesitzer\nseit 1840\nund Richter"));
        // One note left: no list, no splitter.
        list->setCurrentRow(1);
        TestUi().answersByKey[QStringLiteral("RemoveLink")] = IDYES;
        QTest::mouseClick(Find<QToolButton>(&e.form, prefix + "NoteDel"), Qt::LeftButton);
        EXPECT_EQ(list->count(), 1);
        EXPECT_FALSE(list->isVisible());
        EXPECT_FALSE(splitter->isVisible());
        e.form.accept();
        EXPECT_EQ(c.fact->GetValueByPath(u"NOTE"), QStringLiteral("Hofbesitzer\nseit 1840\nund Richter"));
    }
}

// The list of citations stands right of the citation's pages behind its
// splitter from two citations on; with one, list and splitter go.
TEST_F(FactPageRulesTest, TheCitationListHasItsSplitterFromTwoCitations)
{
    TMyData* occupation = Johann()->Data->FindChild(u"OCCU");
    occupation->AddChildByPath(u"SOUR", QStringLiteral("Kirchenbuch"));
    TEingabeForm form;
    OpenFacts(form, Johann());
    for (int count : {1, 2}) {
        SCOPED_TRACE(count);
        if (count == 2)
            occupation->AddChildByPath(u"SOUR", QStringLiteral("Steuerliste"));
        form.ShowIndiData(Johann()->Data->FindChild(u"BIRT"));
        form.ShowIndiData(occupation);
        Find<QTabWidget>(&form, "FactsPageControl")->setCurrentWidget(Find<QWidget>(&form, "SourcesTabSheet"));
        auto* list = Find<QListWidget>(&form, "FactSourceList");
        auto* splitter = Find<QWidget>(&form, "FactSourceSplitter");
        auto* pages = Find<QTabWidget>(&form, "FactSourcePageControl");
        EXPECT_EQ(list->isVisible(), count == 2);
        EXPECT_EQ(splitter->isVisible(), count == 2);
        if (count == 2) {
            const int handle = splitter->mapTo(&form, QPoint(0, 0)).x();
            EXPECT_LE(pages->mapTo(&form, QPoint(pages->width(), 0)).x(), handle);
            EXPECT_LE(handle + splitter->width(), list->mapTo(&form, QPoint(0, 0)).x());
        }
    }
    form.accept();
}

// The mouse's side buttons, pressed anywhere in the editor, go one person
// back and forward as the editor's buttons do; on the first person back
// does nothing.
TEST_F(FactPageRulesTest, TheMouseSideButtonsMoveBetweenPersons)
{
    TEingabeForm form;
    TPerson* start = AllData->GetPerson(QStringLiteral("@I4@"));
    OpenFacts(form, start);
    QWidget* target = Find<QTreeView>(&form, "IndiBasicDataTree")->viewport();
    auto side = [&](Qt::MouseButton button) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), button,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    };
    side(Qt::BackButton);
    TPerson* previous = form.State().CurrentPerson;
    EXPECT_NE(previous, start);
    side(Qt::ForwardButton);
    EXPECT_EQ(form.State().CurrentPerson, start);
    form.MovePerson(TMove::First);
    TPerson* first = form.State().CurrentPerson;
    ASSERT_FALSE(Find<QToolButton>(&form, "SBtnZurueck")->isEnabled());
    side(Qt::BackButton);
    EXPECT_EQ(form.State().CurrentPerson, first);
    form.accept();
}

// "Weiteres Ereignis..." of the copy dialog: a kind that cannot take the
// data is refused in words naming what is copied and the kind chosen; the
// relatives of a christening carry the godparent and grandparent labels.
TEST_F(FactPageRulesTest, TheCopyDialogNamesWhatItCannotTakeAndItsRelatives)
{
    ShippedLanguage english{QStringLiteral("English")};
    TPerson* friedrich = AllData->GetPerson(QStringLiteral("@I8@"));
    ASSERT_NE(friedrich, nullptr);
    TCopyDataForm copy;
    copy.Fill(friedrich, friedrich->Data->FindChild(u"BIRT"), ckAddress);
    TMyData* made = nullptr;
    copy.NewFact = [&]() { return made; };
    made = friedrich->Data->AddChildByPath(u"NAME", QString());
    TestUi().Reset();
    copy.NewFactButtonClick();
    ASSERT_EQ(TestUi().messages.size(), 1);
    EXPECT_EQ(TestUi().messages[0].key, QStringLiteral("TabNotPossible"));
    EXPECT_EQ(TestUi().messages[0].text, QStringLiteral("Address cannot be added to \"Name\"."));

    TMyData* christening = friedrich->Data->AddChildByPath(u"CHR", QString());
    christening->AddChildByPath(u"_ASSO", QStringLiteral("@I5@"))->AddChildByPath(u"RELA", QStringLiteral("Godparent"));
    copy.Fill(friedrich, christening, ckMedium);
    QStringList labels;
    for (int i = 0; i < copy.PersonsListBox->count(); ++i)
        labels << copy.PersonsListBox->item(i)->text().section(u':', 0, 0);
    EXPECT_EQ(labels.count(QStringLiteral("Godparent")), 1);
    EXPECT_EQ(labels.count(QStringLiteral("Grandparents")), 2);
}

// "Eigenes Ereignis/Fakt erstellen...": a warning the user may silence; a
// name that a kind of the catalogue has is refused and that kind chosen; a
// new kind is chosen in the list, and the chooser stays open.
TEST_F(FactPageRulesTest, AKindOfTheUsersOwnIsMadeInTheChooser)
{
    ShippedLanguage english{QStringLiteral("English")};
    ASSERT_NE(TagInfo, nullptr);
    struct Keep {
        bool shown = Options().ShowUserdefinedEventMessage;
        ~Keep()
        {
            Options().ShowUserdefinedEventMessage = shown;
            const QString path = TagInfo->RemoveFactType(QStringLiteral("EVEN.Pilgrimage"), true);
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } keep;
    Options().ShowUserdefinedEventMessage = true;
    TFactSelectForm form(nullptr, false);
    form.Setup(Johann()->Data);
    form.show();
    auto* own = Find<QPushButton>(&form, "EVENButton");
    auto* tree = Find<QTreeView>(&form, "FactListTree");
    auto name = [](const char* typed) {
        return ModalScript::Step{QStringLiteral("NewFactForm"), [typed](QWidget* w) {
                                     auto* f = static_cast<TNewFactForm*>(w);
                                     f->EventButton()->setChecked(true);
                                     f->NameEdit()->setText(QString::fromLatin1(typed));
                                     f->DescriptionEdit()->setPlainText(QStringLiteral("A journey"));
                                     f->accept();
                                 }};
    };

    // The warning answered No: no type dialog.
    TestUi().Reset();
    TestUi().answersByKey[QStringLiteral("UserdefinedEventMessage")] = IDNO;
    own->click();
    ASSERT_EQ(TestUi().messages.size(), 1);
    EXPECT_EQ(TestUi().messages[0].key, QStringLiteral("UserdefinedEventMessage"));
    EXPECT_TRUE(TestUi().messages[0].text.contains(QString::number(form.AllModel()->rowCount())));
    EXPECT_FALSE(TestUi().messages[0].dontShowAgainKey.isEmpty());
    EXPECT_TRUE(Options().ShowUserdefinedEventMessage);

    // Yes, and not again: the name of a kind of the catalogue is refused.
    TestUi().Reset();
    TestUi().answersByKey[QStringLiteral("UserdefinedEventMessage")] = IDYES;
    TestUi().dontShowAgainAnswer = true;
    {
        ModalScript script({name("christening")});
        own->click();
    }
    EXPECT_FALSE(Options().ShowUserdefinedEventMessage);
    EXPECT_EQ(TestUi().Keys(), (QStringList{"UserdefinedEventMessage", "FactAlreadyExists"}));
    EXPECT_EQ(TestUi().messages.value(1).text, QStringLiteral("An event or fact named \"christening\" exists already."));
    EXPECT_EQ(form.AllModel()->KeyAt(tree->currentIndex().row()), QStringLiteral("CHR"));
    EXPECT_TRUE(TagInfo->IndiFactFiles.ValueOf(QStringLiteral("EVEN.christening")).isEmpty());

    // A new name: no warning any more, the kind is made and chosen.
    TestUi().Reset();
    {
        ModalScript script({name("Pilgrimage")});
        own->click();
    }
    EXPECT_EQ(TestUi().Keys(), QStringList{});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.SelectedTag, QStringLiteral("EVEN.Pilgrimage"));
    EXPECT_EQ(form.AllModel()->KeyAt(tree->currentIndex().row()), QStringLiteral("EVEN.Pilgrimage"));
    EXPECT_TRUE(QFile::exists(TagInfo->IndiFactFiles.ValueOf(QStringLiteral("EVEN.Pilgrimage"))));
    form.reject();
}

}  // namespace
}  // namespace wzk::test
