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
#include "core/PlaceIndex.h"
#include "services/Language.h"
#include "ui/widgets/LookupEdit.h"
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

void ClickNamed(QWidget* w, const char* name)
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

TEST_F(RelativeDialogsTest, TheNewPersonDialogProposesChecksAndTrimsTheNames)
{
    TPersSuche1Form form;
    NewPersonSurname = QStringLiteral("Kornfeld");
    NewPersonGivenNames = QStringLiteral("Lotte");
    TNewPersonQuestion father;
    father.Mode = npmFather;
    father.SexPreset = 1;
    form.Setup(father);
    QString caption = TranslateKey(QStringLiteral("Father"));
    caption[0] = caption[0].toUpper();
    {
        ModalScript script({{"PersSuche1Form", [&](QWidget* d) {
                                 EXPECT_EQ(d->windowTitle(), caption);
                                 EXPECT_EQ(Child<QLineEdit>(d, "EditNachnamen")->text(), "Kornfeld");
                                 // With a birth name the caret waits after the given names.
                                 auto* given = Child<QLineEdit>(d, "EditVornamen");
                                 EXPECT_EQ(d->focusWidget(), given);
                                 EXPECT_EQ(given->cursorPosition(), 5);
                                 auto* sex = Child<QComboBox>(d, "GeschlechtCB");
                                 EXPECT_EQ(sex->currentIndex(), 0);
                                 // The options button drops its menu just below itself.
                                 auto* button = Child<QAbstractButton>(d, "OptionenButton");
                                 ClickNamed(d, "OptionenButton");
                                 EXPECT_TRUE(form.OptionsMenu()->isVisible());
                                 EXPECT_EQ(form.OptionsMenu()->pos(), button->mapToGlobal(QPoint(0, button->height() + 3)));
                                 form.OptionsMenu()->close();
                                 Type(d, "EditNachnamen", QString());
                                 Type(d, "EditVornamen", QStringLiteral("  "));
                                 ClickNamed(d, "OK");
                                 EXPECT_TRUE(d->isVisible());
                                 EXPECT_EQ(d->focusWidget(), Child<QLineEdit>(d, "EditNachnamen"));
                                 Child<QLineEdit>(d, "EditNachnamen")->setText(QStringLiteral(" Zander\t"));
                                 sex->setCurrentIndex(-1);
                                 ClickNamed(d, "OK");
                                 EXPECT_TRUE(d->isVisible());
                                 EXPECT_EQ(d->focusWidget(), sex);
                                 sex->setCurrentIndex(1);
                                 ClickNamed(d, "OK");
                             }}});
        EXPECT_EQ(form.exec(), QDialog::Accepted);
    }
    EXPECT_EQ(TestUi().Keys(), (QStringList{"NoNameEntered", "SelectGender"}));
    EXPECT_EQ(NewPersonSurname, QStringLiteral("Zander"));
    EXPECT_EQ(NewPersonGivenNames, QString());
    EXPECT_EQ(form.Sex(), 2);

    // Switched off, the proposal empties the boxes at once and stays off.
    NewPersonGivenNames = QStringLiteral("Otto");
    SurnameLookupList.Add(QStringLiteral("Haberland"));
    TNewPersonQuestion plain;
    form.Setup(plain);
    EXPECT_EQ(form.SurnameEdit()->text(), QStringLiteral("Zander"));
    EXPECT_EQ(form.Sex(), -1);
    auto* propose = form.OptionsMenu()->findChild<QAction*>(QStringLiteral("AutoGebNameOption"));
    ASSERT_NE(propose, nullptr);
    ASSERT_TRUE(propose->isChecked());
    propose->trigger();
    EXPECT_TRUE(form.SurnameEdit()->text().isEmpty());
    EXPECT_TRUE(form.GivenEdit()->text().isEmpty());
    form.Setup(plain);
    EXPECT_TRUE(form.SurnameEdit()->text().isEmpty());
    propose->trigger();
    EXPECT_EQ(form.GivenEdit()->text(), QStringLiteral("Otto"));
    // The birth name completes from the family's surnames.
    EXPECT_EQ(form.SurnameEdit()->CompletionOf(QStringLiteral("Habe")), QStringLiteral("rland"));
    SurnameLookupList.Clear();
}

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
                     EXPECT_EQ(Child<QLineEdit>(d, "EditNachnamen")->text(), "Haberland");
                     EXPECT_EQ(Child<QComboBox>(d, "GeschlechtCB")->currentIndex(), 0);  // male
                     Type(d, "EditNachnamen", "korn");
                     Type(d, "EditVornamen", "Chr");
                     SaveScreenshot(d, Shot(lang, "new-person"));
                     EXPECT_EQ(ClippedTexts(d), QStringList());
                     ClickNamed(d, "OK");
                 }},
                {"PersonenAuswahlForm",
                 [&](QWidget* d) {
                     auto* list = Child<QListWidget>(d, "ProposalList");
                     for (int i = 0; i < list->count(); ++i)
                         proposals << list->item(i)->text();
                     SaveScreenshot(d, Shot(lang, "candidates"));
                     EXPECT_EQ(ClippedTexts(d), QStringList());
                     ClickNamed(d, "OKButton");
                 }},
                {"ElternForm",
                 [&](QWidget* d) {
                     EXPECT_EQ(Child<QComboBox>(d, "CBVater")->count(), 1);
                     SaveScreenshot(d, Shot(lang, "parents"));
                     EXPECT_EQ(ClippedTexts(d), QStringList());
                     ClickNamed(d, "OKButton");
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
        EXPECT_EQ(ClippedTexts(&form), QStringList());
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
        EXPECT_EQ(ClippedTexts(&form), QStringList());
        {
            ModalScript script({
                {"PersSuche1Form",
                 [&](QWidget* d) {
                     EXPECT_EQ(Child<QLineEdit>(d, "EditNachnamen")->text(), "Kornfeld");
                     EXPECT_EQ(Child<QComboBox>(d, "GeschlechtCB")->currentIndex(), 1);  // female
                     Type(d, "EditVornamen", "Lotte");
                     ClickNamed(d, "OK");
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
                     ClickNamed(d, "OKButton");
                     EXPECT_TRUE(d->isVisible());
                     EXPECT_TRUE(TestUi().Keys().contains("ParentsMustDiffer"));
                     mother->setCurrentIndex(chosen);
                     ClickNamed(d, "OKButton");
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
        EXPECT_EQ(ClippedTexts(&form), QStringList());
        form.Read(choice);
        EXPECT_FALSE(choice.Children[0].Checked);
        EXPECT_TRUE(choice.Children[1].Checked);
        EXPECT_FALSE(choice.Children[2].Checked);
    }
}

}  // namespace
}  // namespace wzk::test
