// The media page, dropped files and the tasks page of the person editor,
// driven offscreen with the sample family and two real pictures.

#include "PersonEditorFixture.h"
#include "Screenshots.h"

#include "core/EditorTasks.h"
#include "core/FactDetailRules.h"
#include "core/FactLabels.h"
#include "core/PersonEditorState.h"
#include "core/Media.h"
#include "core/MediaAttach.h"
#include "core/MediaEdits.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "services/Language.h"
#include "ui/editor/CopyDataForm.h"
#include "ui/editor/DetailsForm.h"
#include "ui/editor/FactSourceSheets.h"
#include "ui/editor/MediaSheet.h"
#include "ui/editor/MediaThumbs.h"
#include "ui/editor/PersonMediaPage.h"
#include "ui/editor/TasksPage.h"
#include "ui/places/PreviewForm.h"
#include "ui/widgets/FormSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class EditorMediaPageTest : public PersonEditorFormTest {
protected:
    // The new-task dialog cancelled, the note it was given kept.
    static std::function<bool(QString&, QString&, int&)> CatchProposedNote(QString& proposed)
    {
        return [&proposed](QString&, QString& note, int&) {
            proposed = note;
            return false;
        };
    }
    void SetUp() override
    {
        PersonEditorFormTest::SetUp();
        // Linked where they are: no question, no copy.
        Options().AskCopyToMediaDir = false;
        Options().CopyToMediaDir = false;
        Options().RemovableDrivePicCopy = false;
        QDir().mkpath(m_dataDir.filePath(QStringLiteral("pics")));
        png = m_dataDir.filePath(QStringLiteral("pics/flower.png"));
        jpg = m_dataDir.filePath(QStringLiteral("pics/Grandma_and_Grandpa.jpg"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(WZK_FIXTURE_DIR "/media/flower.png"), png));
        ASSERT_TRUE(QFile::copy(QStringLiteral(WZK_FIXTURE_DIR "/media/Grandma_and_Grandpa.jpg"), jpg));
        missing = m_dataDir.filePath(QStringLiteral("pics/gone.png"));
        johann = ByGivenName(QStringLiteral("Johann Friedrich"));
        ASSERT_NE(johann, nullptr);
    }
    // Drops the files on the list's window as the desktop does.
    static void Drop(QListWidget* view, const QStringList& files)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& f : files)
            urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
        const QPoint at = view->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &drop);
    }
    static QColor CentreOf(const QListWidgetItem* item, QSize size)
    {
        return item->icon().pixmap(size).toImage().pixelColor(size.width() / 2, size.height() / 2);
    }
    // The window on Johann's death on the facts page; its sources and media.
    TFactSourceSheets* OpenAtDeath(TEingabeForm& form) const
    {
        form.resize(900, 640);
        form.ShowPerson(johann);
        form.show();
        form.BasicsMoreClick(QStringLiteral("DEAT"));
        for (auto* s : form.findChildren<TFactSourceSheets*>())
            if (s->Media->View->objectName() == u"FactPicView")
                return s;
        return nullptr;
    }
    QString png, jpg, missing;
    TPerson* johann = nullptr;
};

// A filled list waits with its pictures until it is drawn, and one that is
// never drawn gets them all the same; filling it anew before either drops
// the first filling's pictures.
TEST_F(EditorMediaPageTest, AFilledListTakesItsPicturesInShownOrNot)
{
    TMyData* first = johann->Data->AddChildByPath(u"RESI", QString());
    first->AddChildByPath(u"OBJE", QString())->AddChildByPath(u"FILE", png);
    TMyData* second = johann->Data->AddChildByPath(u"EVEN", QString());
    second->AddChildByPath(u"OBJE", QString())->AddChildByPath(u"FILE", jpg);
    second->AddChildByPath(u"OBJE", QString())->AddChildByPath(u"FILE", png);
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "never shown");
        QListWidget view;
        SetUpThumbList(&view);
        view.resize(400, 300);
        FillMediaThumbnails(&view, first);
        FillMediaThumbnails(&view, second);
        if (shown)
            view.show();
        ASSERT_TRUE(WaitFor([&] { return PendingThumbnails(&view) == 0; }));
        ASSERT_EQ(view.count(), 2);
        const QColor blue = CentreOf(view.item(0), view.iconSize());
        EXPECT_GT(blue.blue(), blue.red() + 60);
        const QColor green = CentreOf(view.item(1), view.iconSize());
        EXPECT_GT(green.green(), green.red() + 60);
    }
}

// Three files dropped on the media page, the middle one gone: two are
// attached in drop order, one warning; the thumbnails come in from the
// workers; moving and the main-picture box change the record at once.
TEST_F(EditorMediaPageTest, DroppedFilesShowInOrderWithTheirThumbnails)
{
    TEingabeForm form;
    form.resize(900, 640);
    form.ShowPerson(johann);
    form.show();
    TPersonMediaPage* page = form.MediaPage();
    QListWidget* view = page->PicView;
    const int before = johann->MediaCount();
    ASSERT_EQ(view->count(), before);
    TestUi().Reset();
    Drop(view, {png, missing, jpg});
    EXPECT_EQ(TestUi().Keys(), QStringList{"CouldNotFindFile"});
    ASSERT_EQ(johann->MediaCount(), before + 2);
    ASSERT_EQ(view->count(), before + 2);
    EXPECT_EQ(view->item(before)->text(), QStringLiteral("flower"));
    EXPECT_EQ(view->item(before + 1)->text(), QStringLiteral("Grandma and Grandpa"));
    EXPECT_EQ(view->currentRow(), before + 1);
    // The details of the selected JPEG.
    EXPECT_EQ(page->PicFilename->text(), QStringLiteral("Grandma_and_Grandpa.jpg"));
    EXPECT_EQ(page->PicFormat->text(), QStringLiteral("16 x 12"));
    EXPECT_FALSE(page->PrimPic->isHidden());
    // The pictures arrive: the JPEG is blue, the PNG's middle green.
    ASSERT_TRUE(WaitFor([&] { return PendingThumbnails(view) == 0; }));
    const QColor blue = CentreOf(view->item(before + 1), view->iconSize());
    EXPECT_GT(blue.blue(), blue.red() + 60);
    const QColor green = CentreOf(view->item(before), view->iconSize());
    EXPECT_GT(green.green(), green.red() + 60);

    // Moved forward: record and list follow, the thumbnail goes along.
    QTest::mousePress(page->PicUp, Qt::LeftButton);
    QTest::mouseRelease(page->PicUp, Qt::LeftButton);
    EXPECT_EQ(QFileInfo(GetMediaFileNameAt(johann->Data, before)).fileName(), QStringLiteral("Grandma_and_Grandpa.jpg"));
    EXPECT_EQ(view->item(before)->text(), QStringLiteral("Grandma and Grandpa"));
    EXPECT_GT(CentreOf(view->item(before), view->iconSize()).blue(), 150);
    EXPECT_EQ(view->currentRow(), before);
    // An entry's hint is read when it is first shown, for the medium now there.
    {
        view->scrollToItem(view->item(before));
        const QPoint at = view->visualItemRect(view->item(before)).center();
        QHelpEvent ask(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &ask);
        EXPECT_TRUE(view->item(before)->toolTip().contains(QStringLiteral("Grandma_and_Grandpa.jpg")))
            << view->item(before)->toolTip().toStdString();
    }

    // The main picture: one mark, the header follows.
    page->PrimPic->click();
    EXPECT_TRUE(IsMainPictureLine(johann, before));
    EXPECT_EQ(johann->PrimaryPictureIndex(), before);
    view->setCurrentRow(before + 1);
    page->PrimPic->click();
    EXPECT_FALSE(IsMainPictureLine(johann, before));
    EXPECT_TRUE(IsMainPictureLine(johann, before + 1));

    // A typed title is stored when another medium is chosen.
    page->PicTitle->setFocus();
    QTest::keyClicks(page->PicTitle, QStringLiteral(" rot"));
    view->setCurrentRow(before);
    EXPECT_EQ(johann->GetMediaTitleAt(before + 1), QStringLiteral("flower rot"));
    EXPECT_EQ(view->item(before + 1)->text(), QStringLiteral("flower rot"));

    // Removed after the question (the Delete key): the other keeps its title.
    TestUi().answersByKey[QStringLiteral("RemoveLink")] = IDYES;
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(johann->MediaCount(), before + 1);
    EXPECT_EQ(johann->GetMediaTitleAt(before), QStringLiteral("flower rot"));
    form.accept();
}

// Dropped on a fact's media and on the media of a fact without citations:
// the second makes the citation, named after its picture.
TEST_F(EditorMediaPageTest, FilesDroppedOnAFactAndItsCitation)
{
    TEingabeForm form;
    TMyData* death = johann->Data->FindChild(u"DEAT");
    ASSERT_NE(death, nullptr);
    TFactSourceSheets* sheets = OpenAtDeath(form);
    ASSERT_NE(sheets, nullptr);
    ASSERT_EQ(sheets->Media->Node(), death);
    TestUi().Reset();
    Drop(sheets->Media->View, {png});
    EXPECT_EQ(MediaCount(death), 1);
    EXPECT_EQ(sheets->Media->View->count(), 1);
    EXPECT_EQ(death->GetValueByPath(u"OBJE.FILE.FORM"), QStringLiteral("png"));

    TFactSourceSheets::AskSourceNameHook = [](QString& name) {
        EXPECT_EQ(name, QStringLiteral("Grandma and Grandpa"));
        return true;
    };
    Drop(sheets->CitationMedia->View, {missing, jpg});
    EXPECT_EQ(TestUi().Keys(), QStringList{"CouldNotFindFile"});
    TMyData* citation = death->FindChild(u"SOUR");
    ASSERT_NE(citation, nullptr);
    EXPECT_EQ(MediaCount(citation), 1);
    EXPECT_EQ(sheets->SourceMemo->toPlainText(), QStringLiteral("Grandma and Grandpa"));
    ASSERT_TRUE(form.StorePersonFully());
    EXPECT_EQ(citation->GetValue(), QStringLiteral("Grandma and Grandpa"));
    TFactSourceSheets::AskSourceNameHook = nullptr;
    form.accept();
}

// The media page's copy button goes to relatives and facts: it is offered
// in complete input only.
TEST_F(EditorMediaPageTest, TheMediaPagesCopyButtonBelongsToCompleteInput)
{
    AttachMediaFileList({png}, nullptr, johann, {});
    for (int mode : {int(imComplete), int(imSimple)}) {
        SCOPED_TRACE(mode);
        Options().InputMode = mode;
        TEingabeForm form;
        form.ShowPerson(johann);
        form.show();
        form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->setCurrentIndex(epMedia);
        auto* copy = form.findChild<QToolButton*>(QStringLiteral("PicCopy"));
        ASSERT_NE(copy, nullptr);
        ASSERT_GT(form.MediaPage()->PicView->count(), 0);
        EXPECT_EQ(copy->isVisible(), mode == imComplete);
        form.accept();
    }
    Options().InputMode = imComplete;
}

// Declining the source name of the first picture of a new citation takes
// that picture off again: no medium, no list item; the empty citation is
// gone once the fact is stored.  A second file asks again only while the
// citation has no text.
TEST_F(EditorMediaPageTest, DecliningTheSourceNameTakesThePictureBack)
{
    TEingabeForm form;
    TMyData* death = johann->Data->FindChild(u"DEAT");
    TFactSourceSheets* sheets = OpenAtDeath(form);
    ASSERT_NE(sheets, nullptr);
    int asked = 0;
    TFactSourceSheets::AskSourceNameHook = [&asked](QString&) {
        ++asked;
        return false;
    };
    TestUi().Reset();
    Drop(sheets->CitationMedia->View, {png});
    EXPECT_EQ(asked, 1);
    TMyData* citation = death->FindChild(u"SOUR");
    ASSERT_NE(citation, nullptr);
    EXPECT_EQ(MediaCount(citation), 0);
    EXPECT_EQ(sheets->CitationMedia->View->count(), 0);
    EXPECT_FALSE(TestUi().Keys().contains(QStringLiteral("RemoveLink")));
    ASSERT_TRUE(form.StorePersonFully());
    EXPECT_EQ(death->FindChild(u"SOUR"), nullptr);
    form.ShowPerson(johann);
    form.BasicsMoreClick(QStringLiteral("DEAT"));
    // Named at the first of two files: one question.
    asked = 0;
    TFactSourceSheets::AskSourceNameHook = [&asked](QString& name) {
        ++asked;
        name = QStringLiteral("Kirchenbuch Lindenau");
        return true;
    };
    Drop(sheets->CitationMedia->View, {png, jpg});
    EXPECT_EQ(asked, 1);
    citation = death->FindChild(u"SOUR");
    ASSERT_NE(citation, nullptr);
    EXPECT_EQ(MediaCount(citation), 2);
    EXPECT_EQ(sheets->SourceMemo->toPlainText(), QStringLiteral("Kirchenbuch Lindenau"));
    TFactSourceSheets::AskSourceNameHook = nullptr;
    form.accept();
}

// A picture opens in the program's own preview window over the window it
// was opened from (the fact's media, a citation's, the details dialog's);
// a document goes to the checked opener.
TEST_F(EditorMediaPageTest, PicturesOpenInThePreviewWindow)
{
    const QString document = m_dataDir.filePath(QStringLiteral("pics/letter.pdf"));
    WriteBytes(document, "%PDF-1.4\n");
    QStringList opened;
    OpenMediumHook = [&opened](const QString& path) { opened << path; };
    TMyData* death = johann->Data->FindChild(u"DEAT");
    TMyData* citation = death->AddChildByPath(u"SOUR", QStringLiteral("Kirchenbuch"));
    AttachMediaFileList({png, document}, death, nullptr, {});
    AttachMediaFileList({jpg}, citation, nullptr, {});
    TEingabeForm form;
    form.resize(900, 640);
    form.ShowPerson(johann);
    form.show();
    form.BasicsMoreClick(QStringLiteral("DEAT"));
    TDetailsForm details;
    details.Person = johann;
    details.OpenFact(QStringLiteral("Tod"), QStringLiteral("DEAT"));
    details.show();
    struct Case {
        QWidget* window;
        const char *view, *open;
        int row;
        QString path;
        bool preview;
    };
    const Case cases[] = {
        {&form, "FactPicView", "FactPicOpenPic", 0, png, true},
        {&form, "FactPicView", "FactPicOpenPic", 1, document, false},
        {&form, "FactSourcePicView", "FactSourcePicOpenPic", 0, jpg, true},
        {&details, "FactPicView", "FactPicOpenPic", 0, png, true},
        {&details, "FactSourcePicView", "FactSourcePicOpenPic", 0, jpg, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " " + QFileInfo(c.path).fileName().toStdString());
        PreviewForm().close();
        opened.clear();
        auto* view = c.window->findChild<QListWidget*>(QString::fromLatin1(c.view));
        ASSERT_NE(view, nullptr);
        view->setCurrentRow(c.row);
        QTest::mouseClick(c.window->findChild<QToolButton*>(QString::fromLatin1(c.open)), Qt::LeftButton);
        EXPECT_EQ(PreviewForm().isVisible(), c.preview);
        if (c.preview) {
            EXPECT_EQ(PreviewForm().PreviewFileName(), c.path);
            EXPECT_EQ(PreviewForm().CallerForm(), c.window);
            EXPECT_TRUE(opened.isEmpty());
        } else {
            EXPECT_EQ(opened, QStringList{c.path});
        }
    }
    PreviewForm().close();
    OpenMediumHook = nullptr;
    details.accept();
    form.accept();
}

// A pasted picture on a citation without text names the citation: its text
// box and its own value take the title typed for the picture, which is the
// medium's title too (in the editor and in the details dialog).
TEST_F(EditorMediaPageTest, APastedPictureNamesItsCitation)
{
    const TMediaAttachHooks hooks = MediaAttachHooks;
    MediaAttachHooks.AskPictureTitle = [](const QImage&, QString& title) {
        title = QStringLiteral("Sterbebuch");
        return true;
    };
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    for (bool inDetails : {false, true}) {
        SCOPED_TRACE(inDetails ? "details dialog" : "editor");
        TMyData* death = johann->Data->FindChild(u"DEAT");
        while (death->FindChild(u"SOUR"))
            death->DeleteByPath(u"SOUR");
        QGuiApplication::clipboard()->setImage(picture);
        TestUi().Reset();
        TestUi().answersByKey[QStringLiteral("PictureInClipboardFound")] = IDYES;
        TEingabeForm form;
        TDetailsForm details;
        QWidget* window = &form;
        if (inDetails) {
            details.Person = johann;
            details.OpenFact(QStringLiteral("Tod"), QStringLiteral("DEAT"));
            details.show();
            window = &details;
        } else {
            form.resize(900, 640);
            form.ShowPerson(johann);
            form.show();
            form.BasicsMoreClick(QStringLiteral("DEAT"));
        }
        QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("FactSourcePicAdd")), Qt::LeftButton);
        TMyData* citation = death->FindChild(u"SOUR");
        ASSERT_NE(citation, nullptr);
        EXPECT_EQ(citation->GetValue(), QStringLiteral("Sterbebuch"));
        EXPECT_EQ(window->findChild<QPlainTextEdit*>(QStringLiteral("FactSourceMemo"))->toPlainText(),
                  QStringLiteral("Sterbebuch"));
        EXPECT_EQ(GetMediaTitleAt(citation, 0), QStringLiteral("Sterbebuch"));
        EXPECT_EQ(window->findChild<QListWidget*>(QStringLiteral("FactSourceList"))->item(0)->text(),
                  QStringLiteral("Sterbebuch"));
        if (inDetails)
            details.accept();
        else
            form.accept();
        EXPECT_EQ(citation->GetValue(), QStringLiteral("Sterbebuch"));
    }
    MediaAttachHooks = hooks;
}

// The tasks page: a task added, named, completed and deleted; a blank task
// is not added twice; a note without a name cannot be left.
TEST_F(EditorMediaPageTest, TheTasksPageAddsEditsAndDeletesTasks)
{
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    TEingabeForm form;
    form.resize(900, 640);
    form.ShowPerson(georg);
    form.show();
    TTasksPage* page = form.TasksPage();
    ASSERT_EQ(page->Tree->topLevelItemCount(), 0);
    EXPECT_TRUE(page->TaskDel->isHidden());
    page->TaskAdd->click();
    page->TaskAdd->click();
    ASSERT_EQ(page->Tree->topLevelItemCount(), 1);
    TMyData* line = georg->Data->FindChild(u"_TODO");
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(page->TaskTitle, QStringLiteral("Taufbuch"));
    EXPECT_EQ(line->GetValueByPath(u"DESC"), QStringLiteral("Taufbuch"));
    EXPECT_EQ(page->Tree->topLevelItem(0)->text(3), QStringLiteral("Taufbuch"));
    page->TaskStatus->setCurrentIndex(2);
    emit page->TaskStatus->activated(2);
    EXPECT_EQ(line->GetValueByPath(u"STAT"), QStringLiteral("completed"));
    EXPECT_EQ(page->LowestStatus(), 2);
    ASSERT_TRUE(page->StoreTask());
    EXPECT_FALSE(line->GetValueByPath(u"_CDATE").isEmpty());

    // A second task with a note only cannot be left for the first.
    page->TaskAdd->click();
    ASSERT_EQ(page->Tree->topLevelItemCount(), 2);
    page->TaskDetails->setPlainText(QStringLiteral("nur eine Notiz"));
    TestUi().Reset();
    EXPECT_FALSE(page->StoreTask());
    EXPECT_EQ(TestUi().Keys(), QStringList{"MissingTaskName"});
    page->TaskDetails->clear();
    // Left empty, it goes.
    EXPECT_TRUE(page->StoreTask());
    EXPECT_EQ(page->Tree->topLevelItemCount(), 1);
    EXPECT_EQ(georg->CountTag(u"_TODO"), 1);

    TestUi().answersByKey[QStringLiteral("DeleteThisTask")] = IDYES;
    page->Tree->setCurrentItem(page->Tree->topLevelItem(0));
    page->TaskDel->click();
    EXPECT_EQ(page->Tree->topLevelItemCount(), 0);
    EXPECT_EQ(georg->Data->FindChild(u"_TODO"), nullptr);
    form.accept();
}

// The create-task button proposes where the user is and what is selected.
TEST_F(EditorMediaPageTest, TheCreateTaskButtonNamesThePlace)
{
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    TEingabeForm form;
    form.ShowPerson(georg);
    form.show();
    form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->setCurrentIndex(epMedia);
    QString proposed;
    TEingabeForm::AskNewTask = [&](QString& name, QString& note, int& priority) {
        proposed = note;
        name = QStringLiteral("Bild suchen");
        priority = 0;
        return true;
    };
    form.SBtnTaskClick();
    TEingabeForm::AskNewTask = nullptr;
    EXPECT_TRUE(proposed.startsWith(form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->tabText(epMedia)));
    const TMyData* task = georg->Data->FindChild(u"_TODO");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetValueByPath(u"DESC"), QStringLiteral("Bild suchen"));
    EXPECT_EQ(task->GetValueByPath(u"PRTY"), QStringLiteral("1"));
    form.accept();
}

// The proposed note names the partner and the partnership fact on the
// partner page, and the entry with its date on the life-course page.
TEST_F(EditorMediaPageTest, TheCreateTaskNoteNamesThePartnerAndTheLifeCourseEntry)
{
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    TEingabeForm form;
    form.resize(900, 640);
    form.ShowPerson(georg);
    form.show();
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
    QString proposed;
    TEingabeForm::AskNewTask = CatchProposedNote(proposed);
    pages->setCurrentIndex(epPartners);
    auto* partners = form.findChild<QListWidget*>(QStringLiteral("IndiSpouseList"));
    ASSERT_NE(partners, nullptr);
    ASSERT_GT(partners->count(), 0);
    partners->setCurrentRow(0);
    form.SBtnTaskClick();
    EXPECT_TRUE(proposed.startsWith(partners->item(0)->text())) << proposed.toStdString();

    pages->setCurrentIndex(epLifeCourse);
    QTreeWidget* course = form.LifeCourseTree();
    QTreeWidgetItem* birth = nullptr;
    for (int i = 0; i < course->topLevelItemCount() && !birth; ++i)
        if (course->topLevelItem(i)->data(0, Qt::UserRole).value<void*>() == georg->Data->FindChild(u"BIRT"))
            birth = course->topLevelItem(i);
    ASSERT_NE(birth, nullptr);
    course->setCurrentItem(birth);
    form.SBtnTaskClick();
    TEingabeForm::AskNewTask = nullptr;
    const TMyData* birt = georg->Data->FindChild(u"BIRT");
    EXPECT_TRUE(proposed.startsWith(GetFactLabel(birt, false) + QStringLiteral(", ") + birt->GetValueByPath(u"DATE") +
                                    QStringLiteral(", ") + FactValueText(birt)))
        << proposed.toStdString();
    EXPECT_FALSE(proposed.startsWith(pages->tabText(epLifeCourse)));
    form.accept();
}

// On the partner page with a partnership fact shown, the note names the
// partner, the fact and the detail tab; a child's event in the life course
// is named as the son's, with its date, place and the son.
TEST_F(EditorMediaPageTest, TheCreateTaskNoteNamesThePartnershipFactAndTheChildsEvent)
{
    Options().CVRelativesData = true;
    TPerson* johann = ByGivenName(QStringLiteral("Johann Friedrich"));
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    ASSERT_TRUE(johann && georg);
    TEingabeForm form;
    form.resize(900, 640);
    form.ShowPerson(johann);
    form.show();
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
    QString proposed;
    TEingabeForm::AskNewTask = CatchProposedNote(proposed);
    TMyData* marriage = johann->FindFamily(0)->FindChild(u"MARR");
    form.ShowFamData(marriage);
    ASSERT_EQ(pages->currentIndex(), int(epPartners));
    auto* partners = form.findChild<QListWidget*>(QStringLiteral("IndiSpouseList"));
    auto* spouseTabs = form.findChild<QTabWidget*>(QStringLiteral("SpousePageControl"));
    form.SBtnTaskClick();
    EXPECT_EQ(proposed, partners->currentItem()->text() + QStringLiteral(": ") + GetFactLabel(marriage, false) +
                            QStringLiteral(" / ") + spouseTabs->tabText(spouseTabs->currentIndex()))
        << proposed.toStdString();

    pages->setCurrentIndex(epLifeCourse);
    QTreeWidget* course = form.LifeCourseTree();
    const TMyData* birth = georg->Data->FindChild(u"BIRT");
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < course->topLevelItemCount() && !row; ++i)
        if (course->topLevelItem(i)->data(0, Qt::UserRole).value<void*>() == birth)
            row = course->topLevelItem(i);
    ASSERT_NE(row, nullptr);
    course->setCurrentItem(row);
    form.SBtnTaskClick();
    TEingabeForm::AskNewTask = nullptr;
    EXPECT_EQ(proposed, TranslateKey(QStringLiteral("Son")) + QStringLiteral(" (") + GetFactLabel(birth, false) +
                            QStringLiteral("), ") + birth->GetValueByPath(u"DATE") + QStringLiteral(", ") +
                            FactValueText(birth) + QStringLiteral(", ") + LifeCourseOtherPersonText(johann, birth))
        << proposed.toStdString();
    EXPECT_TRUE(proposed.contains(QStringLiteral("Georg"))) << proposed.toStdString();
    form.accept();
}

// A click on another column keeps the direction, on the same column turns it.
TEST_F(EditorMediaPageTest, TheTaskListKeepsItsSortDirectionOnEveryColumn)
{
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    const struct {
        const char *name, *status, *date;
    } tasks[] = {{"Bahnakten", "open", "1 JAN 2000"}, {"Amtsblatt", "completed", "1 JAN 1990"}, {"Chronik", "open", "1 JAN 2010"}};
    for (const auto& t : tasks) {
        TMyData* line = georg->Data->AddChildByPath(u"_TODO", QString());
        line->SetValueByPath(u"DESC", QString::fromLatin1(t.name));
        line->SetValueByPath(u"STAT", QString::fromLatin1(t.status));
        line->SetValueByPath(u"DATE", QString::fromLatin1(t.date));
    }
    TEingabeForm form;
    form.resize(900, 640);
    form.ShowPerson(georg);
    form.show();
    form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->setCurrentIndex(epTasks);
    QTreeWidget* tree = form.TasksPage()->Tree;
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QHeaderView* header = tree->header();
    auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    };
    auto names = [&] {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(3);
        return out;
    };
    click(1);  // the sort column: now descending
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    const struct {
        int column;
        Qt::SortOrder order;
        QStringList names;
    } steps[] = {
        {3, Qt::DescendingOrder, {"Chronik", "Bahnakten", "Amtsblatt"}},
        {2, Qt::DescendingOrder, {"Chronik", "Bahnakten", "Amtsblatt"}},
        {2, Qt::AscendingOrder, {"Amtsblatt", "Bahnakten", "Chronik"}},
        {3, Qt::AscendingOrder, {"Amtsblatt", "Bahnakten", "Chronik"}},
        {0, Qt::AscendingOrder, {}},
        {3, Qt::AscendingOrder, {"Amtsblatt", "Bahnakten", "Chronik"}},
        {3, Qt::DescendingOrder, {"Chronik", "Bahnakten", "Amtsblatt"}},
    };
    for (const auto& step : steps) {
        click(step.column);
        EXPECT_EQ(header->sortIndicatorSection(), step.column);
        EXPECT_EQ(header->sortIndicatorOrder(), step.order) << step.column;
        if (!step.names.isEmpty()) {
            EXPECT_EQ(names(), step.names) << step.column;
        }
    }
    form.accept();
}

// The details dialog: a picture dropped on the citation pictures of a fact
// without citations makes the citation; a missing file only warns; the
// fact's own pictures take a drop too.
TEST_F(EditorMediaPageTest, TheDetailsDialogTakesDroppedPictures)
{
    TDetailsForm details;
    details.Person = johann;
    details.resize(720, 420);
    details.OpenFact(QStringLiteral("Tod"), QStringLiteral("DEAT"));
    details.show();
    TMyData* death = details.ShownNode;
    ASSERT_NE(death, nullptr);
    ASSERT_EQ(death->FindChild(u"SOUR"), nullptr);
    auto* citationPics = details.findChild<QListWidget*>(QStringLiteral("FactSourcePicView"));
    auto* ownPics = details.findChild<QListWidget*>(QStringLiteral("FactPicView"));
    ASSERT_TRUE(citationPics && ownPics);
    TestUi().Reset();
    Drop(citationPics, {missing});
    EXPECT_EQ(TestUi().Keys(), QStringList{"CouldNotFindFile"});
    EXPECT_EQ(death->FindChild(u"SOUR"), nullptr);
    Drop(citationPics, {png});
    TMyData* citation = death->FindChild(u"SOUR");
    ASSERT_NE(citation, nullptr);
    EXPECT_EQ(MediaCount(citation), 1);
    EXPECT_EQ(citationPics->count(), 1);
    Drop(ownPics, {jpg});
    EXPECT_EQ(MediaCount(death), 1);
    EXPECT_EQ(ownPics->count(), 1);
    // The dialog's attach writes the file and its title, no format line.
    for (const TMyData* owner : {citation, death}) {
        const TMyData* file = owner->FindChild(u"OBJE")->FindChild(u"FILE");
        ASSERT_NE(file, nullptr);
        EXPECT_FALSE(file->HasChild(u"FORM"));
        EXPECT_FALSE(owner->FindChild(u"OBJE")->GetValueByPath(u"TITL").isEmpty());
    }
    details.accept();
}

// The copy dialog: OK only with a tick; with the partnership option a
// ticked partner's target is the family with the person; a ticked marriage
// unticks its partner.
TEST_F(EditorMediaPageTest, TheCopyDialogChoosesTargets)
{
    TCopyDataForm copy;
    Options().CopyPersonOption = 1;
    copy.Fill(johann, johann->Data->FindChild(u"BIRT"), ckMedium);
    EXPECT_FALSE(copy.OK->isEnabled());
    QListWidgetItem* partner = nullptr;
    for (int i = 0; i < copy.PersonsListBox->count(); ++i)
        if (copy.PersonsListBox->item(i)->text().contains(u"Anna Maria"))
            partner = copy.PersonsListBox->item(i);
    ASSERT_NE(partner, nullptr);
    partner->setCheckState(Qt::Checked);
    EXPECT_TRUE(copy.OK->isEnabled());
    const TCopyTargets t = copy.Targets();
    ASSERT_EQ(t.persons.size(), 1);
    EXPECT_EQ(t.families.value(0), johann->GetFamily(johann->IndexOfSpouse(t.persons[0])));
    partner->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(copy.OK->isEnabled());
    // A ticked marriage with Anna Maria: she has it already.
    for (int i = 0; i < copy.FactsListBox->count(); ++i)
        if (copy.FactsListBox->item(i)->text().contains(u"Anna Maria"))
            copy.FactsListBox->item(i)->setCheckState(Qt::Checked);
    partner->setCheckState(Qt::Checked);
    copy.OKClick();
    EXPECT_EQ(partner->checkState(), Qt::Unchecked);
}

// A file of imported data that could run is opened only after the user
// says so: answered No, nothing is handed on.
TEST_F(EditorMediaPageTest, AProgramFileIsNotOpenedWithoutConsent)
{
    for (const char* name : {"setup.sh", "launcher.desktop"}) {
        SCOPED_TRACE(name);
        const QString file = m_dataDir.filePath(QString::fromLatin1(name));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        TestUi().Reset();
        TestUi().answersByKey[QStringLiteral("OpenProgramFile")] = IDNO;
        OpenMediumChecked(file);
        EXPECT_EQ(TestUi().Keys(), QStringList{"OpenProgramFile"});
    }
}

TEST_F(EditorMediaPageTest, ScreenshotsOfMediaTasksAndCopy)
{
    TMyData* task = AddTask(johann, QStringLiteral("Kirchenbuch Sarata"), QStringLiteral("Taufe 1806"), 0);
    (void)task;
    AttachMediaFileList({png, jpg}, nullptr, johann, {});
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang{QString::fromLatin1(language)};
        const QString l = QString::fromLatin1(language);
        TEingabeForm form;
        form.Retranslate();
        form.resize(960, 640);
        form.ShowPerson(johann);
        form.show();
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
        pages->setCurrentIndex(epMedia);
        ASSERT_TRUE(WaitFor([&] { return PendingThumbnails(form.MediaPage()->PicView) == 0; }));
        SaveScreenshot(&form, QStringLiteral("editor-media-%1").arg(l));
        pages->setCurrentIndex(epTasks);
        SaveScreenshot(&form, QStringLiteral("editor-tasks-%1").arg(l));
        form.BasicsMoreClick(QStringLiteral("BIRT"));
        auto* factTabs = form.findChild<QTabWidget*>(QStringLiteral("FactsPageControl"));
        factTabs->setCurrentWidget(form.findChild<QWidget*>(QStringLiteral("SourcesTabSheet")));
        auto* citationPages = factTabs->findChild<QTabWidget*>(QStringLiteral("FactSourcePageControl"));
        citationPages->setCurrentWidget(citationPages->findChild<QWidget*>(QStringLiteral("FactSourcesPicsTabSheet")));
        SaveScreenshot(&form, QStringLiteral("editor-citation-media-%1").arg(l));
        TCopyDataForm copy;
        TranslateForm(&copy);
        copy.Fill(johann, johann->Data->FindChild(u"BIRT"), ckMedium);
        copy.resize(640, 420);
        copy.show();
        EXPECT_GE(copy.PersonsListBox->count(), 2);
        SaveScreenshot(&copy, QStringLiteral("copy-data-%1").arg(l));
        copy.hide();
        form.accept();
    }
}

}  // namespace
}  // namespace wzk::test
