// What the start-up wires between the main window and the model: the title
// of the output shown (the proposed name of a saved chart), the person
// editor seen by a pasted picture, and the recovery copy behind the status
// bar's progress.

#include "MainCommandsFixture.h"
#include "ModalScript.h"

#include "core/MediaAttach.h"
#include "app/AppWiring.h"
#include "fileio/RecoveryCopy.h"
#include "settings/OptionMap.h"
#include "settings/TempFiles.h"
#include "core/PersonNames.h"
#include "core/MediaLocations.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"
#include "ui/charts/ChartCommands.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/editor/EingabeForm.h"

#include <QFileInfo>
#include <QImage>
#include <QProgressBar>
#include <QStackedWidget>

namespace wzk::test {
namespace {

using MainWiringTest = WiredMainTest;

// A poster is proposed under its chart's title (its headline, else the kind
// of chart), not under the title of a list.
TEST_F(MainWiringTest, APosterIsProposedUnderItsChartsTitle)
{
    TPerson* anna = Person("@I1@");
    for (const bool headline : {true, false}) {
        SCOPED_TRACE(headline);
        Options().TafelUeberschrift = headline;
        Options().TafelUeberschriftEigene = false;
        ASSERT_TRUE(ShowChart(cpAncestor, anna, false));
        ASSERT_EQ(m_form->Views()->currentWidget(), m_form->PaintPreviewPanel());
        TestUi().Reset();  // no file answer: the dialog is cancelled
        EXPECT_FALSE(SaveChartCommand(15));
        ASSERT_EQ(TestUi().fileRequests.size(), 1);
        const QString proposed = TestUi().fileRequests.first().fileName;
        const QString kind = TafelDruckForm().Pages()->tabText(cpAncestor);
        if (headline) {
            EXPECT_TRUE(proposed.contains(anna->GetGivenNames())) << proposed.toStdString();
        } else {
            EXPECT_EQ(proposed, kind + QStringLiteral(".pdf"));
        }
        EXPECT_TRUE(proposed.endsWith(QStringLiteral(".pdf"))) << proposed.toStdString();
        MainFormHooks().Commands.value(QStringLiteral("PPClose"))();
    }
}

// A picture pasted while the person editor is open is named after the
// person shown there.
TEST_F(MainWiringTest, APicturePastedInTheEditorIsNamedAfterItsPerson)
{
    TPerson* anna = Person("@I1@");
    MediaAttachHooks.AskPictureTitle = [](const QImage&, QString& title) {
        title = QStringLiteral("Wedding");
        return true;
    };
    TestUi().answersByKey[QStringLiteral("PictureInClipboardFound")] = IDYES;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QString inEditor;
    Options().InputmodeQuestion = true;  // no first-opening question
    CurrentPerson = anna;  // the editor opens on the current person
    {
        ModalScript script({{QStringLiteral("EingabeForm"), [&](QWidget* w) {
                                 inEditor = PastePicture(picture);
                                 static_cast<QDialog*>(w)->reject();
                             }}});
        TEingabeForm::Edit(anna);
    }
    const QString folder = GetMediaFolder(GetDataFilePath());
    EXPECT_EQ(inEditor, JoinPath(folder, GetPersonDisplayName(anna) + QStringLiteral(" - Wedding.jpg")))
        << inEditor.toStdString();
    EXPECT_TRUE(QFileInfo::exists(inEditor));
    // without the editor the title alone names it
    EXPECT_EQ(PastePicture(picture), JoinPath(folder, QStringLiteral("Wedding.jpg")));
    MediaAttachHooks.AskPictureTitle = nullptr;
    TestUi().answersByKey.clear();
}

// The copy is written only when the data changed since the last one: the
// status bar's progress shows while it is written, a save makes it wait for
// the next change, and switching the option off stops the timer.
TEST_F(MainWiringTest, TheRecoveryCopyFollowsTheChangesAndShowsItsProgress)
{
    Options().AutoSpeichern = true;
    Options().AutoSpeichernMinuten = 7;
    m_form->RecoveryFileName = MainFormHooks().StartRecoveryCopies();
    const QString copy = GetUserDataPath(m_form->RecoveryFileName);
    QProgressBar* bar = m_form->ProgressBar();
    EXPECT_TRUE(RecoveryCopies().Timer()->isActive());
    EXPECT_EQ(RecoveryCopies().Timer()->interval(), 7 * 60000);

    // Nothing changed since the file was read.
    EXPECT_FALSE(RecoveryCopies().WriteNow());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(QFileInfo(copy).size(), 0);

    Person("@I1@")->SetGivenNames(QStringLiteral("Typed"));
    SetDataModified(true);
    ASSERT_TRUE(RecoveryCopies().WriteNow());
    EXPECT_FALSE(bar->isHidden());
    ASSERT_TRUE(RecoveryCopies().WaitForCopy());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_GT(QFileInfo(copy).size(), 0);
    EXPECT_EQ(FindRecoveryFile(), m_form->RecoveryFileName);
    // The copy is no file of the family's: it names neither the file nor the change.
    EXPECT_EQ(CurrentFileName, m_family);
    EXPECT_TRUE(DataModified);

    // Saved: no copy until the next change.
    Trigger("DateiSpeichern");
    ASSERT_FALSE(DataModified);
    EXPECT_FALSE(RecoveryCopies().WriteNow());
    Person("@I1@")->SetGivenNames(QStringLiteral("Typed again"));
    SetDataModified(true);
    EXPECT_TRUE(RecoveryCopies().WriteNow());
    ASSERT_TRUE(RecoveryCopies().WaitForCopy());

    Options().AutoSpeichern = false;
    TOptionsApplied what;
    what.autoSave = true;
    ApplyChangedOptions(what);
    EXPECT_FALSE(RecoveryCopies().Timer()->isActive());
    RecoveryCopies().Finish();
    EXPECT_FALSE(QFileInfo::exists(copy));
}

}  // namespace
}  // namespace wzk::test
