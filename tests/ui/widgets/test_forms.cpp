/*
 * Drives real dialogs and windows through the event loop and checks what the user sees and what
 * the caller gets back. A modal dialog gets its action queued before it opens; the action runs
 * inside the dialog's own loop, notes buttons, icon or height while they are on screen, and then
 * closes it, so that the checks can follow. The protocol window is tested against a scripted user
 * interface that supplies answers and records message keys. The last test uses the real widget
 * interface, with timers that press the buttons.
 */
#include "TestEnv.h"
#include "ScriptedUi.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/MsgBoxForm.h"
#include "ui/widgets/ProgressForm.h"
#include "ui/widgets/ProtokollForm.h"
#include "ui/widgets/WidgetUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace wzk;
using namespace Qt::StringLiterals;

namespace {

// Delivers the press straight to the widget and returns once it is handled, whatever has the
// focus. No release event follows.
void PressKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// Shows a dialog modally and runs the action once it is up.
int ExecWith(QDialog& dialog, const std::function<void()>& action)
{
    // The timer cannot fire before exec() runs its event loop, so the action finds the dialog
    // open. The action has to close the dialog, or exec() does not return.
    QTimer::singleShot(0, &dialog, action);
    return dialog.exec();
}

// Has to be called while the dialog is up: once it is hidden, its children no longer count as
// visible and the list is empty.
QStringList VisibleButtons(const QDialog& d)
{
    QStringList names;
    for (const QPushButton* b : d.findChildren<QPushButton*>())
        if (b->isVisible())
            names << b->objectName();
    // Sorting makes the result independent of the order in which the buttons were created; the
    // expected lists are therefore alphabetical, Cancel or No first.
    names.sort();
    return names;
}

// Skips hidden buttons even if they carry the default mark, and gives an empty string when no
// visible button has it.
QString DefaultButton(const QDialog& d)
{
    for (const QPushButton* b : d.findChildren<QPushButton*>())
        if (b->isVisible() && b->isDefault())
            return b->objectName();
    return {};
}

}  // namespace

// One box serves all seven cases with both keys, fourteen showings in a row, so a setting that
// leaks from one showing into the next makes a later case fail.
TEST(MsgBoxForm, EachKindShowsItsButtonsIconAndKeys)
{
    enum Prep { Info, Question, QuestionYes, QuestionNo, OkCancel, OkCancelCancelDefault, NoticeWithOkCancelFlag };
    struct Case {
        Prep prep;
        QStringList buttons;
        QString defaultButton;
        // The results expected from Escape and from Return.
        int escape, enter;
        QString icon;
    };
    const Case cases[] = {
        {Info, {u"MsgBoxOK"_s}, u"MsgBoxOK"_s, IDOK, IDOK, u"information"_s},
        {Question, {u"MsgBoxNo"_s, u"MsgBoxYes"_s}, u"MsgBoxNo"_s, IDNO, IDNO, u"question"_s},
        {QuestionYes, {u"MsgBoxNo"_s, u"MsgBoxYes"_s}, u"MsgBoxYes"_s, IDNO, IDYES, u"question"_s},
        {QuestionNo, {u"MsgBoxNo"_s, u"MsgBoxYes"_s}, u"MsgBoxNo"_s, IDNO, IDNO, u"question"_s},
        {OkCancel, {u"MsgBoxCancel"_s, u"MsgBoxOK"_s}, u"MsgBoxOK"_s, IDCANCEL, IDOK, u"information"_s},
        {OkCancelCancelDefault, {u"MsgBoxCancel"_s, u"MsgBoxOK"_s}, u"MsgBoxCancel"_s, IDCANCEL, IDCANCEL, u"information"_s},
        {NoticeWithOkCancelFlag, {u"MsgBoxOK"_s}, u"MsgBoxOK"_s, IDOK, IDOK, u"information"_s},
    };
    TMsgBoxForm box;
    for (const Case& c : cases) {
        for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
            // The setup is repeated for each key, because closing the box drops the default choice
            // and the OK/Cancel variant.
            switch (c.prep) {
            case Info: box.SetupInfo(true, u"Done."_s); break;
            case Question: box.SetupQuestion(true, u"Go on?"_s); break;
            // Choice 1 makes Yes the default and choice 2 No. This changes what Return gives,
            // while Escape means No in both cases.
            case QuestionYes: box.SetupQuestionDefault(true, u"Go on?"_s, 1); break;
            case QuestionNo: box.SetupQuestionDefault(true, u"Go on?"_s, 2); break;
            case OkCancel: box.SetupEx(true, 2, u"Stop the search?"_s, true); break;
            case OkCancelCancelDefault:
                box.SetupEx(true, 2, u"Stop the search?"_s, true);
                // Moves the default from OK to Cancel, so Return gives IDCANCEL here, where the
                // plain OK/Cancel case gives IDOK.
                box.SetDefaultChoice(2);
                break;
            // With kind 1 the same trailing true brings no Cancel button: OK stands alone and
            // Escape gives IDOK.
            case NoticeWithOkCancelFlag: box.SetupEx(true, 1, u"Done."_s, true); break;
            }
            QStringList buttons;
            QString def, icon;
            int okLeft = -1;
            // Everything is read before the key is pressed, since the key closes the box and hides
            // its buttons.
            const int result = ExecWith(box, [&] {
                buttons = VisibleButtons(box);
                def = DefaultButton(box);
                icon = box.findChild<QLabel*>(u"IconPaintBox"_s)->property("iconKind").toString();
                okLeft = box.findChild<QPushButton*>(u"MsgBoxOK"_s)->x();
                PressKey(&box, key);
            });
            EXPECT_EQ(buttons, c.buttons) << c.prep;
            EXPECT_EQ(def, c.defaultButton) << c.prep;
            EXPECT_EQ(icon, c.icon) << c.prep;
            EXPECT_EQ(result, key == Qt::Key_Escape ? c.escape : c.enter) << c.prep << " key " << key;
            if (c.prep == OkCancel || c.prep == OkCancelCancelDefault) {
                // Beside Cancel, OK stands 90 further left than alone: 245 instead of 335.
                EXPECT_EQ(okLeft, 245);
            } else if (c.prep == Info) {
                EXPECT_EQ(okLeft, 335);
            }
        }
    }
}

TEST(MsgBoxForm, TextIsTrimmedAndTakesAtLeastTwoLines)
{
    TMsgBoxForm box;
    // White space goes from both ends, then a line break and a space are added, so that even a
    // single line takes up two: the text becomes "Short notice.", a break and one blank.
    box.SetupInfo(false, u"  \r\n Short notice.\t\n "_s);
    int height = 0;
    const int result = ExecWith(box, [&] {
        height = box.height();
        box.findChild<QPushButton*>(u"MsgBoxOK"_s)->click();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(box.MessageText(), u"Short notice.\n "_s);
    EXPECT_FALSE(box.GetShowAlways());
    // The sum is 121, the least height for a two-line text.
    EXPECT_GE(height, 51 + 33 + 37);

    // A long text makes the box taller.
    box.SetupInfo(true, QString(u"A rather long message text. "_s).repeated(20));
    int tallHeight = 0;
    // Twenty copies of a 28-character sentence make 560 characters. done() closes the box without
    // any button.
    ExecWith(box, [&] {
        tallHeight = box.height();
        box.done(IDOK);
    });
    EXPECT_GT(tallHeight, height);
}

TEST(MsgBoxForm, CheckBoxStateAndHelpContextPerShowing)
{
    TMsgBoxForm box;
    box.SetupQuestion(true, u"Show again?"_s);
    box.SetHelpContext(4159);
    bool helpShown = false;
    const int result = ExecWith(box, [&] {
        // Read while the box is open, because closing it takes the help button away again.
        helpShown = box.windowFlags().testFlag(Qt::WindowContextHelpButtonHint);
        // The box was set up with "show always" on, so one click turns it off.
        box.findChild<QCheckBox*>(u"MsgOption"_s)->click();
        box.findChild<QPushButton*>(u"MsgBoxYes"_s)->click();
    });
    EXPECT_EQ(result, IDYES);
    EXPECT_TRUE(helpShown);
    EXPECT_FALSE(box.GetShowAlways());
    // Closing resets the help context, the default choice and the OK/Cancel variant.
    EXPECT_EQ(box.HelpContext(), 0);
    EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(box.DefaultChoiceValue(), 0);
    EXPECT_EQ(box.MessageText(), u"Show again?\n "_s);  // text and kind stay
    EXPECT_EQ(box.Kind(), 2);

    box.SetupInfo(true, u"Closed by the title bar."_s);
    // Closing by the title bar gives IDCANCEL even for a notice with OK alone, where Escape gives
    // IDOK.
    EXPECT_EQ(ExecWith(box, [&] { box.close(); }), IDCANCEL);
}

TEST(ProgressForm, BarFollowsUpdatesAndEscapeOnlyRequestsCancel)
{
    TProgressForm form;
    form.StepBy(1);  // before a total: the bar stays
    EXPECT_EQ(form.ProgressBar()->value(), 0);
    form.show();
    EXPECT_FALSE(form.CancelRequested);
    form.SetTotal(3);
    // Each step is rounded to the nearest percent: 1 of 3 is 33.3 and shows 33, 2 of 3 is 66.7 and
    // shows 67.
    const int expected[] = {33, 67, 100};
    for (int position : expected) {
        form.StepBy(1);
        EXPECT_EQ(form.ProgressBar()->value(), position);
    }
    // Position 5 of 10 in the second of two passes: the first pass counts for a full half, so (1 +
    // 0.5) / 2 gives 75.
    form.SetTotal(10).SetProgress(5, 2, 2);
    EXPECT_EQ(form.ProgressBar()->value(), 75);

    // Escape sets the request and leaves the window open; the work in progress has to look at the
    // flag and stop by itself.
    PressKey(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.CancelRequested);
    EXPECT_TRUE(form.isVisible());
    // A value other than zero, to show that closing resets it.
    form.Tag = 5;
    form.close();
    EXPECT_EQ(form.Tag, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    form.show();  // showing again clears the request and the bar
    EXPECT_FALSE(form.CancelRequested);
    EXPECT_EQ(form.ProgressBar()->value(), 0);
    form.close();
}

TEST(ProtokollForm, CopiesLinesAndSavesTheProtocol)
{
    auto& ui = test::TestUi();
    TProtokollForm form;
    form.Clear();
    for (const QString& line : {u"zeta"_s, u"alpha"_s})
        form.AddLine(line);
    // Sorting is switched on between the lines: it has to reorder the two already there and put
    // the next one in its place.
    form.SetSorted(true);
    form.AddLine(u"Müller"_s);
    form.SetTitle(u"3 links point nowhere"_s);

    form.CopyTextClick();
    // Each line ends in CR LF, the last one too.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"alpha\r\nMüller\r\nzeta\r\n"_s);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"Familie - Protocol.txt"_s);
    // Saving ends with a question whether to open the file; this answer is queued for it before
    // the call.
    ui.answers = {IDNO};  // do not open the file
    EXPECT_TRUE(form.SaveProtocolTo(path));
    QFile f(path);
    // Opened without the text flag, so that the line ends are compared byte for byte.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds a UTF-8 byte order mark, the title, a blank line, the lines indented by two
    // blanks and a closing blank line. The literal is split after the mark because the "3" would
    // otherwise be read as part of the hex escape.
    EXPECT_EQ(f.readAll(),
              QByteArray("\xEF\xBB\xBF" "3 links point nowhere\r\n\r\n  alpha\r\n  M\xC3\xBCller\r\n  zeta\r\n\r\n"));
    EXPECT_EQ(ui.Keys(), QStringList{u"OpenOutputFileNow"_s});

    // A file that cannot be written is reported, and nothing is offered to open.
    ui.Reset();
    EXPECT_FALSE(form.SaveProtocolTo(dir.filePath(u"missing/folder/p.txt"_s)));
    EXPECT_EQ(ui.Keys(), QStringList{u"ProblemWhileSaving"_s});
    // The mask leaves the icon bits alone, so the buttons of the message do not matter. value(0)
    // gives an empty message instead of failing when none was recorded.
    EXPECT_EQ(ui.messages.value(0).flags & MB_ICONMASK, int(MB_ICONWARNING));
}

// Two rules are told apart here: an object name decides whether the walk enters a widget, and the
// widget's type decides whether its own font changes. The unnamed frame shields the label in it,
// whereas the progress bar keeps its font but its button still gets the new one.
TEST(FormSupport, FaceNameReachesNamedTextControlsOnly)
{
    QDialog form;
    const QFont courier(u"Courier"_s, 10);
    auto make = [&](QWidget* w, QWidget* parent, const QString& name) {
        w->setParent(parent);
        w->setObjectName(name);
        // A font set on the widget itself is not overridden by the parent's, so a changed family
        // comes from the function under test and not from Qt's inheritance.
        w->setFont(courier);
        return w;
    };
    auto* tabs = static_cast<QTabWidget*>(make(new QTabWidget, &form, u"PageControl1"_s));
    auto* page = make(new QWidget, nullptr, u"TabSheet1"_s);
    tabs->addTab(page, u"Page"_s);
    auto* panel = make(new QFrame, page, u"Panel1"_s);
    auto* nested = make(new QLabel, panel, u"Label1"_s);
    auto* unnamed = make(new QFrame, &form, QString());
    auto* hidden = make(new QLabel, unnamed, u"Label2"_s);
    auto* bar = make(new QProgressBar, &form, u"Bar"_s);
    auto* inner = make(new QPushButton, bar, u"Inner"_s);

    SetFormFontName(&form, u"TestFace"_s);
    EXPECT_EQ(form.font().family(), u"TestFace"_s);
    for (QWidget* w : {static_cast<QWidget*>(tabs), panel, nested, inner})
        EXPECT_EQ(w->font().family(), u"TestFace"_s) << w->objectName().toStdString();
    for (QWidget* w : {unnamed, hidden, bar})
        EXPECT_EQ(w->font().family(), u"Courier"_s) << w->objectName().toStdString();
    // The family changes, the size stays.
    EXPECT_EQ(nested->font().pointSize(), 10);

    // Declared after the form, so it is destroyed first and leaves the form's child list; the form
    // would otherwise delete an object on the stack.
    QLabel notAForm;
    notAForm.setParent(&form);
    // Taken after the label has its parent, because joining the form can already change the
    // inherited font.
    const QFont before = notAForm.font();
    ApplyFormFont(&notAForm);
    EXPECT_EQ(notAForm.font(), before);
}

TEST(FormSupport, FormsTakeTheirTextsFromTheLanguageFile)
{
    struct Case {
        QString language, yes, option, close, copyHint, dialogTitle, filter;
    };
    const Case cases[] = {
        {u"English"_s, u"&Yes"_s, u"Show always"_s, u"Close"_s, u"Copy protocol"_s, u"Save protocol"_s, u"Text file (*.txt)"_s},
        {u"German"_s, u"&Ja"_s, u"immer anzeigen"_s, u"Schließen"_s, u"Protokoll kopieren"_s, u"Protokoll speichern"_s,
         u"Textdatei (*.txt)"_s},
    };
    for (const Case& c : cases) {
        // The language has to be in place before the forms are built. Being declared first, it
        // also outlives both of them.
        test::ShippedLanguage scope(c.language);
        TMsgBoxForm box;
        EXPECT_EQ(box.findChild<QPushButton*>(u"MsgBoxYes"_s)->text(), c.yes);
        EXPECT_EQ(box.findChild<QCheckBox*>(u"MsgOption"_s)->text(), c.option);
        TProtokollForm protocol;
        EXPECT_EQ(protocol.findChild<QPushButton*>(u"OK"_s)->text(), c.close);
        EXPECT_EQ(protocol.findChild<QToolButton*>(u"CopyText"_s)->toolTip(), c.copyHint);
        EXPECT_EQ(protocol.SaveDialog()->windowTitle(), c.dialogTitle);
        EXPECT_EQ(protocol.SaveDialog()->nameFilters(), QStringList{c.filter});
        // Components whose name begins with "_" keep their design text.
        EXPECT_EQ(protocol.findChild<QGroupBox*>(u"_ProtokollTitelLabel"_s)->title(), u"x Personen ..."_s);
    }
}

TEST(WidgetUi, MessagesProgressAndBusyCursorReachTheWindows)
{
    WidgetUserInterface ui;

    // A question with a "don't show again" choice goes to the program's own box.
    bool dontShowAgain = false;
    QString shownIn;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        shownIn = modal ? modal->objectName() : QString();
        if (auto* box = qobject_cast<TMsgBoxForm*>(modal)) {
            // The box asks whether to show the message again, the caller's flag whether to drop
            // it: an unchecked box therefore comes back as true.
            box->findChild<QCheckBox*>(u"MsgOption"_s)->setChecked(false);
            box->findChild<QPushButton*>(u"MsgBoxNo"_s)->click();
        }
    });
    UiMessage question{u"Ask"_s, u"Copy the pictures too?"_s, {}, MB_YESNO | MB_ICONQUESTION, u"Allgemein/Ask"_s};
    
    EXPECT_EQ(ui.ShowMessage(question, &dontShowAgain), IDNO);
    EXPECT_EQ(shownIn, u"MsgBoxForm"_s);
    EXPECT_TRUE(dontShowAgain);

    // Other messages go to the platform's box, captioned with the product name.
    QString caption;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            box->button(QMessageBox::Cancel)->click();
        }
    });
    UiMessage changed;
    changed.key = u"ChangedFile"_s;
    changed.text = u"Save?"_s;
    changed.flags = MB_YESNOCANCEL | MB_ICONQUESTION;
    // No flag is passed this time, which leads to the platform's box.
    EXPECT_EQ(ui.ShowMessage(changed), IDCANCEL);
    EXPECT_EQ(caption, u"Wurzelkorb"_s);

    // Nested progress phases share the one dialog and restore the outer caption.
    TProgressForm& progress = ProgressForm();
    ui.ProgressBegin(u"Loading"_s);
    EXPECT_TRUE(progress.isVisible());
    ui.ProgressSetTotal(4);
    ui.ProgressSetPass(2, 2);
    ui.ProgressSetPosition(2);
    // Position 2 of 4 in pass 2 of 2: (1 + 0.5) / 2 is 75 percent.
    EXPECT_EQ(progress.ProgressBar()->value(), 75);
    ui.ProgressBegin(u"Freeing"_s);
    EXPECT_EQ(progress.windowTitle(), u"Freeing"_s);
    // Begin and end calls have to be paired: this one ends the inner phase, and the window is
    // hidden by the end of the outer one.
    ui.ProgressEnd();
    EXPECT_EQ(progress.windowTitle(), u"Loading"_s);
    EXPECT_TRUE(progress.isVisible());
    PressKey(&progress, Qt::Key_Escape);
    EXPECT_TRUE(ui.ProgressCancelled());
    ui.ProgressEnd();
    EXPECT_FALSE(progress.isVisible());

    // Busy calls are counted: after two switches on, the first switch off leaves the cursor busy
    // and the second restores it.
    ui.SetBusy(true);
    ui.SetBusy(true);
    ui.SetBusy(false);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    ui.SetBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
