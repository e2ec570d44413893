// The repair run from the main window's command with Ctrl, the sex
// question, the family sort dialog and the bulk data correction dialog;
// with WZK_SCREENSHOT_DIR set the dialogs are saved as pictures in English
// and German, and no text of theirs may be cut.

#include "QualityCommandsFixture.h"
#include "ModalScript.h"
#include "Screenshots.h"

#include "core/AllData.h"
#include "core/Family.h"
#include "core/PersonNames.h"
#include "quality/DataCorrection.h"
#include "quality/RepairRun.h"
#include "settings/Optionen.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/quality/DatenangleicherForm.h"
#include "ui/quality/FamilySortForm.h"
#include "ui/quality/GeschlechterForm.h"
#include "ui/quality/QualityCommands.h"
#include "ui/widgets/CheckGroupBox.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/ProtokollForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace wzk::test {
namespace {

class RepairWindows : public QualityCommandsTest {
protected:
    static void Click(QWidget* dialog, const char* button)
    {
        if (auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(button)))
            b->click();
    }
};

// The repair run with its windows: one-sided links are completed, the
// protocol window shows the lines with the count as title, and the data
// becomes write protected.
TEST_F(RepairWindows, TheRepairCommandShowsTheProtocolAndProtectsTheFile)
{
    // The family of the file names its partners, who do not name it back.
    const TRecordList* families = AllData->GetRecordList(QStringLiteral("FAM"));
    ASSERT_TRUE(families && families->Count() > 0);
    TMyData* family = families->RecordAt(0);
    TPerson* first = GetHusband(family) ? GetHusband(family) : GetWife(family);
    ASSERT_TRUE(first);
    const QString famid = family->GetXrefId();
    delete first->Data->FindChildWithValue(u"FAMS", famid);
    QStringList shown;
    QString note;
    ShippedLanguage english(QStringLiteral("English"));
    ModalScript script({{QStringLiteral("ProtokollForm"), [&](QWidget* w) {
                             shown = static_cast<TProtokollForm*>(w)->Lines();
                             note = static_cast<TProtokollForm*>(w)->Note();
                             EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("_ProtokollNote"))->isVisible());
                             Click(w, "OK");
                             w->close();
                         }}});
    EXPECT_GT(RunRepairCommand(), 0);
    EXPECT_TRUE(shown.contains(GetPersonNameByRecord(first) + QStringLiteral(" (") + first->XrefId +
                               QStringLiteral("): Familienverbindung hinzugefügt (FAMS ") + famid + u')'))
        << shown.join(u'|').toStdString();
    EXPECT_TRUE(first->Data->FindChildWithValue(u"FAMS", famid));
    EXPECT_TRUE(AllData->WriteProtected);
    // The lines stay German; the window says so in the program's language.
    EXPECT_EQ(note, QStringLiteral("The lines of the repair protocol are written in German, whatever the language of the program."));
}

// The sex question shows both partners; a corrected sex reaches the data.
TEST_F(RepairWindows, TheSexQuestionShowsTheCoupleAndTakesTheAnswer)
{
    TGeschlechterForm& form = GeschlechterForm();
    TPerson* a = FirstPerson(PersonListAnchor);
    TPerson* b = a->GetNext();
    TSexQuestion question{a, b, 1, 1, false};
    ModalScript script({{QStringLiteral("GeschlechterForm"), [&](QWidget* w) {
                             auto* f = static_cast<TGeschlechterForm*>(w);
                             EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral(" [1/2]")));
                             EXPECT_EQ(f->Partner1()->text(), GetPersonDisplayNameOpt(a, false));
                             f->Sex2()->setCurrentIndex(1);
                             Click(w, "OK");
                         }}});
    EXPECT_EQ(form.AskSexes(question, 1, 2), 1);
    EXPECT_EQ(question.Sex1, 1);
    EXPECT_EQ(question.Sex2, 2);
}

// The family sort dialog: OK keeps the choices in the options, cancel
// leaves them as they were.
TEST_F(RepairWindows, TheFamilySortDialogSetsTheOptionsOnlyOnOK)
{
    TOptions& o = Options();
    o.SortAllPartners = true;
    o.SortAllChildren = true;
    o.SortAllEvents = false;
    TFamilySortForm& form = FamilySortForm();
    {
        ModalScript script({{QStringLiteral("FamilySortForm"), [&](QWidget* w) {
                                 static_cast<TFamilySortForm*>(w)->SortEvents()->setChecked(true);
                                 Click(w, "Abbruch");
                             }}});
        EXPECT_NE(form.exec(), QDialog::Accepted);
    }
    EXPECT_FALSE(o.SortAllEvents);
    {
        ModalScript script({{QStringLiteral("FamilySortForm"), [&](QWidget* w) {
                                 auto* f = static_cast<TFamilySortForm*>(w);
                                 f->SortEvents()->setChecked(true);
                                 f->SortPartners()->setChecked(false);
                                 Click(w, "OK");
                             }}});
        EXPECT_EQ(form.exec(), QDialog::Accepted);
    }
    EXPECT_TRUE(o.SortAllEvents);
    EXPECT_FALSE(o.SortAllPartners);
}

// The data correction dialog keeps its choices and runs with them; with
// nothing to change it says so.
TEST_F(RepairWindows, TheDataCorrectionDialogStoresItsChoicesAndRuns)
{
    TDatenangleicherForm& form = DatenangleicherForm();
    {
        ModalScript script({{QStringLiteral("DatenangleicherForm"), [&](QWidget* w) {
                                 auto* f = static_cast<TDatenangleicherForm*>(w);
                                 f->TrimFields()->setChecked(false);
                                 f->BirthNames()->SetChecked(true);
                                 f->UpperCase()->setChecked(true);
                                 Click(w, "OK");
                             }}});
        EXPECT_EQ(form.exec(), QDialog::Accepted);
    }
    EXPECT_EQ(Options().Geburtsnamen, 3);
    EXPECT_FALSE(form.Choices().TrimFields);
    TPerson* first = FirstPerson(PersonListAnchor);
    const QString surname = first->GetSurname();
    QStringList shown;
    {
        ModalScript script({{QStringLiteral("ProtokollForm"), [&](QWidget* w) {
                                 shown = static_cast<TProtokollForm*>(w)->Lines();
                                 w->close();
                             }}});
        form.RunCorrection();
    }
    if (!surname.isEmpty() && surname != surname.toUpper()) {
        EXPECT_EQ(first->GetSurname(), surname.toUpper());
        EXPECT_FALSE(shown.isEmpty());
    }
    // Read back when shown again.
    form.show();
    EXPECT_TRUE(form.BirthNames()->Checked());
    EXPECT_TRUE(form.UpperCase()->isChecked());
    EXPECT_FALSE(form.TrimFields()->isChecked());
    form.hide();
}

TEST_F(RepairWindows, ScreenshotsInEnglishAndGerman)
{
    for (const char* language : {"English", "German"}) {
        ShippedLanguage shipped(QString::fromLatin1(language));
        const QString suffix = language[0] == 'E' ? QStringLiteral("-en") : QStringLiteral("-de");
        QList<QDialog*> dialogs{&FamilySortForm(), &DatenangleicherForm(), &GeschlechterForm()};
        GeschlechterForm().Partner1()->setText(QStringLiteral("Adam Alt"));
        GeschlechterForm().Partner2()->setText(QStringLiteral("Bernd Alt"));
        for (QDialog* dialog : dialogs) {
            TranslateForm(dialog);
            dialog->show();
            EXPECT_EQ(ClippedTexts(dialog), QStringList{}) << language << ' ' << dialog->objectName().toStdString();
            SaveScreenshot(dialog, dialog->objectName() + suffix);
            dialog->hide();
        }
    }
}

}  // namespace
}  // namespace wzk::test
