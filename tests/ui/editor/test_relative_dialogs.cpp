// Linking relatives through the person editor's pages and dialogs, typed
// and clicked as a user does: an existing father found by typing part of
// his name, a new daughter made from the child list's sex menu.

#include "../core/PersonFixture.h"
#include "ScriptedUi.h"
#include "ModalScript.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "base/Clock.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "ui/editor/EingabeForm.h"
#include "ui/editor/RelativeDialogs.h"
#include "fileio/GedcomReader.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace wzk::test {
namespace {

template <typename T>
T* Child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

void Click(QWidget* w, const char* name)
{
    if (auto* b = Child<QAbstractButton>(w, name))
        QTest::mouseClick(b, Qt::LeftButton);
}

void Type(QWidget* w, const char* name, const QString& text)
{
    if (auto* e = Child<QLineEdit>(w, name)) {
        e->clear();
        QTest::keyClicks(e, text);
    }
}

class RelativeDialogsTest : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        TestUi().Reset();
        SetFixedNow(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0)));
        Options().InputMode = imComplete;
        Options().AskNewPersonChange = true;
        InstallRelativeDialogs();
    }
    void TearDown() override
    {
        SetRelativeDialogs(nullptr);
        ClearFixedNow();
        PersonTest::TearDown();
    }
    void Load()
    {
        ClearAllData();
        TestUi().answers = {IDYES, IDYES};
        ASSERT_TRUE(ImportGedcomFile(QStringLiteral(WZK_FIXTURE_DIR "/person-editor/family.ged"), gimOpen, true));
        RunAfterReadSteps(gimOpen);
        TestUi().Reset();
        TestUi().answersByKey["OpenNewPerson"] = IDNO;
    }
    static TPerson* Named(const QString& given, const QString& surname)
    {
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
            if (p->GetGivenNames() == given && p->GetSurname() == surname)
                return p;
        return nullptr;
    }
    static QString Shot(const char* lang, const char* what)
    {
        return QStringLiteral("relatives-%1-%2").arg(QString::fromLatin1(lang), QString::fromLatin1(what));
    }
};

TEST_F(RelativeDialogsTest, AnExistingFatherIsFoundByTypingPartOfHisName)
{
    for (const char* lang : {"English", "German"}) {
        SCOPED_TRACE(lang);
        ShippedLanguage language{QString::fromLatin1(lang)};
        Load();
        TPerson* margarethe = Named("Margarethe", "Haberland");
        TPerson* christian = Named("Christian", "Kornfeld");
        ASSERT_TRUE(margarethe && christian);
        TEingabeForm form;
        form.Retranslate();
        form.ShowPerson(margarethe);
        form.resize(900, 620);
        form.show();
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
        pages->setCurrentWidget(form.findChild<QWidget*>(QStringLiteral("TSEltern")));
        QStringList proposals;
        {
            ModalScript script({
                {"PersSuche1Form",
                 [&](QWidget* d) {
                     // The child's surname is proposed: she has no mother.
                     EXPECT_EQ(Child<QLineEdit>(d, "EditGeburtsname")->text(), "Haberland");
                     EXPECT_TRUE(Child<QRadioButton>(d, "MaleButton")->isChecked());
                     Type(d, "EditGeburtsname", "korn");
                     Type(d, "EditVornamen", "Chr");
                     SaveScreenshot(d, Shot(lang, "new-person"));
                     Click(d, "OKButton");
                 }},
                {"PersonenAuswahlForm",
                 [&](QWidget* d) {
                     auto* list = Child<QListWidget>(d, "ProposalList");
                     for (int i = 0; i < list->count(); ++i)
                         proposals << list->item(i)->text();
                     SaveScreenshot(d, Shot(lang, "candidates"));
                     Click(d, "OKButton");
                 }},
                {"ElternForm",
                 [&](QWidget* d) {
                     EXPECT_EQ(Child<QComboBox>(d, "CBVater")->count(), 1);
                     SaveScreenshot(d, Shot(lang, "parents"));
                     Click(d, "OKButton");
                 }},
            });
            // A click into the empty father box, as a user does.
            QTest::mouseClick(Child<QLineEdit>(&form, "Vater"), Qt::LeftButton);
        }
        ASSERT_EQ(proposals.size(), 1);
        EXPECT_TRUE(proposals[0].startsWith(QStringLiteral("Kornfeld"))) << proposals[0].toStdString();
        EXPECT_EQ(margarethe->GetFather(), christian);
        EXPECT_EQ(Child<QLineEdit>(&form, "Vater")->text(), GetPersonDisplayNameOpt(christian, false));
        EXPECT_TRUE(TestUi().Keys().contains("OpenNewPerson"));
        EXPECT_EQ(LinkProblems(), QStringList());
        SaveScreenshot(&form, Shot(lang, "parents-page"));
        form.hide();
    }
}

TEST_F(RelativeDialogsTest, ANewDaughterIsMadeFromTheChildListsSexMenu)
{
    for (const char* lang : {"English", "German"}) {
        SCOPED_TRACE(lang);
        ShippedLanguage language{QString::fromLatin1(lang)};
        Load();
        TPerson* georg = Named("Georg", "Kornfeld");
        ASSERT_NE(georg, nullptr);
        const int before = AllData->PersonCount();
        TEingabeForm form;
        form.Retranslate();
        form.ShowPerson(georg);
        form.resize(900, 620);
        form.show();
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
        pages->setCurrentWidget(form.findChild<QWidget*>(QStringLiteral("TSPartner")));
        auto* children = Child<QListWidget>(&form, "KinderChildList");
        const int childrenBefore = children->count();
        ASSERT_GT(childrenBefore, 0);
        SaveScreenshot(&form, Shot(lang, "partners-page"));
        {
            ModalScript script({
                {"PersSuche1Form",
                 [&](QWidget* d) {
                     EXPECT_EQ(Child<QLineEdit>(d, "EditGeburtsname")->text(), "Kornfeld");
                     EXPECT_TRUE(Child<QRadioButton>(d, "FemaleButton")->isChecked());
                     Type(d, "EditVornamen", "Lotte");
                     Click(d, "OKButton");
                 }},
                {"ElternForm",
                 [&](QWidget* d) {
                     auto* father = Child<QComboBox>(d, "CBVater");
                     auto* mother = Child<QComboBox>(d, "CBMutter");
                     EXPECT_EQ(father->currentText(), GetPersonDisplayNameOpt(georg, false));
                     EXPECT_EQ(mother->currentText(),
                               GetPersonDisplayNameOpt(Named("Margarethe", "Haberland"), false));
                     // The same person twice is refused; the dialog stays.
                     const int chosen = mother->currentIndex();
                     mother->setCurrentIndex(0);
                     Click(d, "OKButton");
                     EXPECT_TRUE(d->isVisible());
                     EXPECT_TRUE(TestUi().Keys().contains("ParentsMustDiffer"));
                     mother->setCurrentIndex(chosen);
                     Click(d, "OKButton");
                 }},
            });
            auto* menu = form.findChild<QMenu*>(QStringLiteral("PopupMenuGeschlecht"), Qt::FindChildrenRecursively);
            ASSERT_NE(menu, nullptr);
            QAction* female = nullptr;
            for (QAction* a : form.findChildren<QAction*>(QStringLiteral("GeschlechtWeiblich")))
                if (a->parent() && a->parent()->parent() &&
                    a->parent()->parent()->objectName() == QStringLiteral("PartnersPanel"))
                    female = a;
            ASSERT_NE(female, nullptr);
            female->trigger();
        }
        EXPECT_EQ(AllData->PersonCount(), before + 1);
        ASSERT_EQ(children->count(), childrenBefore + 1);
        TPerson* lotte = Named("Lotte", "Kornfeld");
        ASSERT_NE(lotte, nullptr);
        EXPECT_EQ(lotte->GetFather(), georg);
        EXPECT_EQ(lotte->GetSex(), 2);
        EXPECT_EQ(children->currentItem()->text().contains(QStringLiteral("Lotte")), true);
        EXPECT_EQ(LinkProblems(), QStringList());
        form.hide();
    }
}

}  // namespace
}  // namespace wzk::test

namespace wzk::test {
namespace {

TEST_F(RelativeDialogsTest, TheChildChoiceReadsBackWhatIsTicked)
{
    for (const char* lang : {"English", "German"}) {
        SCOPED_TRACE(lang);
        ShippedLanguage language{QString::fromLatin1(lang)};
        Load();
        TChildrenChoice choice;
        choice.CommonChildrenMode = true;
        choice.LabelFather = QStringLiteral("Kornfeld, Georg");
        choice.LabelMother = QStringLiteral("Haberland, Margarethe");
        for (const char* given : {"Heinrich", "Sophie", "Wilhelm"})
            choice.Children << TPersonEntry{QString::fromLatin1(given), Named(QString::fromLatin1(given), "Kornfeld")};
        choice.Children[2].Enabled = choice.Children[2].Checked = false;
        TKinderForm form;
        form.Setup(choice);
        form.show();
        EXPECT_TRUE(Child<QWidget>(&form, "GemeinsameKinder")->isVisible());
        EXPECT_FALSE(Child<QWidget>(&form, "Kinder")->isVisible());
        auto* list = Child<QListWidget>(&form, "KinderListe");
        EXPECT_FALSE(list->item(2)->flags() & Qt::ItemIsEnabled);
        list->item(0)->setCheckState(Qt::Unchecked);  // as a click on its box does
        SaveScreenshot(&form, Shot(lang, "children"));
        form.Read(choice);
        EXPECT_FALSE(choice.Children[0].Checked);
        EXPECT_TRUE(choice.Children[1].Checked);
        EXPECT_FALSE(choice.Children[2].Checked);
    }
}

}  // namespace
}  // namespace wzk::test
