// What the start-up wires between the main window and the model: the title
// of the output shown (the proposed name of a saved chart) and the person
// editor seen by a pasted picture.

#include "MainCommandsFixture.h"
#include "ModalScript.h"

#include "core/MediaAttach.h"
#include "core/PersonNames.h"
#include "core/MediaLocations.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"
#include "ui/charts/ChartCommands.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/editor/EingabeForm.h"

#include <QFileInfo>
#include <QImage>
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

}  // namespace
}  // namespace wzk::test
