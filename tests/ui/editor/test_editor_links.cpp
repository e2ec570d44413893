// The person editor's links from a fact to other records, driven through
// its widgets on the sample family: the notes of a fact (own text and a
// shared note record), citations with page and quality linked to source
// records, godparents and witnesses with their back-references, an address
// with phone, e-mail and web address, the notes and sources pages and the
// life course.  Each table ends with the link check and a GEDCOM write and
// re-read.

#include "../core/GedcomRoundTrip.h"
#include "ModalScript.h"
#include "PersonEditorFixture.h"
#include "Screenshots.h"

#include "app/AppWiring.h"
#include "core/AllData.h"
#include "core/EventLinks.h"
#include "core/FactTree.h"
#include "core/Godparents.h"
#include "core/Names.h"
#include "ui/widgets/ExtendedListBox.h"
#include "core/LinkCheck.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PlaceIndex.h"
#include "core/RelativeLinks.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/DetailsForm.h"
#include "ui/editor/EingabeForm.h"
#include "ui/editor/FactSourceSheets.h"
#include "ui/editor/PersonLinkList.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace wzk::test {
namespace {

// Holds what the link tests share: lookups by record id, drivers that reveal, click and type into
// the editor's widgets by object name, and readers that turn record lines into comparable text.
// The usual course of a test is to change a fact through the widgets, store, compare the lines
// below the fact, then accept and hand AllLinkProblems to the round trip. The hooks of the editor
// are static, so the fixture saves them on construction and TearDown puts them back.
class EditorLinksTest : public PersonEditorFormTest {
protected:
    // The tests install lambdas that capture their own locals by reference. Those locals are gone
    // once the test body ends, so a hook left in place would reach into dead objects from the next
    // test. The base class is torn down last, after the hooks and flags are back.
    void TearDown() override
    {
        TPersonLinkList::ChoosePerson = m_savedChooser;
        TFactSourceSheets::SourceManager = m_savedManager;
        TEingabeForm::OpenLink = m_savedOpener;
        // The life course test switches these two globals through menu entries. They are set to
        // true here rather than to a saved value, so a test that stops halfway through its toggles
        // leaves nothing switched off.
        CVGodparentData = CVWitnessData = true;
        PersonEditorFormTest::TearDown();
    }
    // Looks the person up in the current data at the time of the call, so it finds the new object
    // after a re-read, where a pointer kept from before would not.
    static TPerson* Person(const char* id) { return AllData->GetPerson(QString::fromLatin1(id)); }
    // Johann stood godparent at Heinrich's christening (7 MAR 1858) and
    // witnessed Georg's marriage.
    struct TJohannsRoles {
        TMyData* christening = nullptr;
        TMyData* marriage = nullptr;
    };
    // The date goes in before the link. The last argument of AddPersonLink picks the role: false
    // for the godparent, true for the witness. Both event nodes are returned so that a test can
    // compare them with what the editor selects.
    static TJohannsRoles GiveJohannRoles()
    {
        TPerson* johann = Person("@I1@");
        TJohannsRoles r;
        r.christening = Person("@I8@")->Data->AddChildByPath(u"CHR", QString());
        r.christening->AddChildByPath(u"DATE", QStringLiteral("7 MAR 1858"));
        AddPersonLink(nullptr, r.christening, johann, false);
        // The marriage is one the sample family already has, so its date is left alone. The
        // christening above is made new and needs its own date.
        r.marriage = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F3@"))->FindChild(u"MARR");
        AddPersonLink(nullptr, r.marriage, johann, true);
        return r;
    }
    // Finds a descendant by object name and widget class together, so a right name on another
    // class counts as missing. The check is an EXPECT because googletest allows ASSERT only in
    // functions that return void; the name is printed to tell which widget was meant.
    template <typename W>
    static W* Find(QWidget* form, const char* name)
    {
        W* w = form->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The tabs holding the widget come to the front, as a user turns to them.
    static void Reveal(QWidget* w)
    {
        // A page of a QTabWidget is a child of its internal stack, so the tab widget is the page's
        // grandparent. The walk goes up to the window and so turns nested tab widgets too, the
        // inner one first. The indexOf test skips widgets that have a tab widget as grandparent
        // without being one of its pages.
        for (; w; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                if (tabs->indexOf(w) >= 0)
                    tabs->setCurrentWidget(w);
    }
    // Turns to the button's tab first, because a widget on a page at the back is not visible and a
    // user could not click it there. Without a position the click lands in the middle of the
    // button.
    static void Click(QWidget* form, const char* button)
    {
        auto* b = Find<QToolButton>(form, button);
        Reveal(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Replaces the content of a box. A memo of that name is looked for first and without a check,
    // since its absence just means a line edit; the line edit goes through Find, which reports a
    // name that fits neither. An empty text clears the box: it is selected and deleted, and then
    // no key follows.
    static void Type(QWidget* form, const char* box, const QString& text)
    {
        if (auto* memo = form->findChild<QPlainTextEdit*>(QString::fromLatin1(box))) {
            Reveal(memo);
            memo->selectAll();
            // The old text goes by a key press rather than by clear(), so the box sees the same
            // events as from a user.
            QTest::keyClick(memo, Qt::Key_Delete);
            // Letters beyond ASCII go in as typed text does.
            if (IsAscii(text))
                QTest::keyClicks(memo, text);
            else
                memo->insertPlainText(text);
            return;
        }
        auto* edit = Find<QLineEdit>(form, box);
        Reveal(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        if (IsAscii(text)) {
            QTest::keyClicks(edit, text);
        } else {
            edit->insert(text);
            // Typed keys leave a line edit marked as modified. The flag is set by hand here so
            // that inserted text counts as a user's edit in the same way.
            edit->setModified(true);
        }
    }
    // True for an empty text as well, which sends a clearing call down the key path. "Mühlenhof"
    // gives false, because ü has the code 252.
    static bool IsAscii(const QString& text)
    {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
    }
    // Shows the fact afresh (a store leaves the tabs as they were).
    static void Open(TEingabeForm& form, TMyData* fact)
    {
        // Works on the person the form shows at the moment, so the fact must belong to that
        // person.
        TPerson* p = form.State().CurrentPerson;
        // Another node has to be shown in between for the fact to be loaded anew. For the person's
        // own entry this is the birth, which must therefore exist; for other facts it is the
        // person's entry.
        TMyData* other = fact == p->Data ? p->Data->FindChild(u"BIRT") : p->Data;
        form.ShowIndiData(other);
        form.ShowIndiData(fact);
    }
    // The lines below a node as "tag value", one level down.
    static QStringList Lines(const TMyData* node, const char16_t* tag = nullptr)
    {
        // A null node gives an empty list, and without a tag the children of all tags are listed.
        // Trimming takes off the blank after a tag without a value, so an emptied note reads
        // "NOTE" and not "NOTE ".
        QStringList out;
        for (int i = 0; node && i < node->ChildCount(); ++i)
            if (const TMyData* c = node->GetChild(i); !tag || c->GetTag() == QStringView(tag))
                out << (c->GetTag() + u' ' + c->GetValue()).trimmed();
        return out;
    }
    // Broken links anywhere in the data besides the family links.
    static QStringList AllLinkProblems()
    {
        // Starts from the family link check and appends what ReportBrokenLinks finds in the
        // persons, families, sources and notes. A type without a record list is skipped. An empty
        // result means no problem; the function is passed by address to the round trip.
        QStringList problems = LinkProblems();
        for (const char* type : {"INDI", "FAM", "SOUR", "NOTE"})
            if (const TRecordList* list = AllData->GetRecordList(QString::fromLatin1(type)))
                for (int i = 0; i < list->Count(); ++i)
                    ReportBrokenLinks(list->RecordAt(i), &problems);
        return problems;
    }
    // Filled by the initialisers when the fixture object is built. Googletest builds a new one for
    // every test, before its body runs, so these hold the hooks as they were before the test
    // replaced them.
    std::function<int(bool, TPerson*&)> m_savedChooser = TPersonLinkList::ChoosePerson;
    decltype(TFactSourceSheets::SourceManager) m_savedManager = TFactSourceSheets::SourceManager;
    std::function<void(const QUrl&)> m_savedOpener = TEingabeForm::OpenLink;
};

// ---- the notes of a fact ----------------------------------------------------------------

TEST_F(EditorLinksTest, FactNotesAddClearAndReplaceOwnTextAndSharedRecord)
{
    TPerson* johann = Person("@I1@");
    TMyData* occupation = johann->Data->FindChild(u"OCCU");
    TMyData* shared = AllData->GetRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"));
    // Kept as a copy of the text, to be compared after the link to the record has been cleared.
    const QString sharedText = shared->GetValue();
    TEingabeForm form;
    form.ShowPerson(johann);
    form.show();
    // The steps run in order on the same form and data, and each one starts from the notes the one
    // before has left. Taking a case out or moving it changes what the later ones must expect.
    const struct {
        const char* name;
        std::function<void()> step;
        TMyData* fact;
        QStringList notes;
    } cases[] = {
        {"own text typed into a fact without notes",
         [&] {
             // An ASSERT inside a step leaves that lambda and not the test, so the checks in the
             // loop still run after a failed store.
             Open(form, occupation);
             Type(&form, "FactNoteMemo", QStringLiteral("Hof an der Mühle"));
             ASSERT_TRUE(form.StorePersonFully());
         },
         occupation, {"NOTE Hof an der Mühle"}},
        {"the text replaced",
         [&] {
             Open(form, occupation);
             Type(&form, "FactNoteMemo", QStringLiteral("Mühlenhof"));
             ASSERT_TRUE(form.StorePersonFully());
         },
         occupation, {"NOTE Mühlenhof"}},
        {"a second note added and written",
         [&] {
             Open(form, occupation);
             Click(&form, "FactNoteAdd");
             Type(&form, "FactNoteMemo", QStringLiteral("verpachtet 1850"));
             ASSERT_TRUE(form.StorePersonFully());
         },
         occupation, {"NOTE Mühlenhof", "NOTE verpachtet 1850"}},
        {"the second moved up",
         [&] {
             Open(form, occupation);
             // Rows count from 0, so row 1 is the second note. The move button works on the
             // current row, which is why it is set before the click.
             Find<QListWidget>(&form, "FactNoteList")->setCurrentRow(1);
             Click(&form, "FactNoteUp");
             ASSERT_TRUE(form.StorePersonFully());
         },
         occupation, {"NOTE verpachtet 1850", "NOTE Mühlenhof"}},
        {"the first deleted after the question",
         [&] {
             Open(form, occupation);
             Find<QListWidget>(&form, "FactNoteList")->setCurrentRow(0);
             // The answer is laid down before the click, because the question is asked and
             // answered while the click is being handled.
             TestUi().answers = {IDYES};
             Click(&form, "FactNoteDel");
             ASSERT_TRUE(form.StorePersonFully());
         },
         occupation, {"NOTE Mühlenhof"}},
        {"the shared note cleared on the person's entry: the link goes, the note stays",
         [&] {
             Open(form, johann->Data);
             auto* memo = Find<QPlainTextEdit>(&form, "FactNoteMemo");
             // Both sides are simplified so that line breaks and runs of blanks don't decide the
             // comparison, just the words.
             EXPECT_EQ(memo->toPlainText().simplified(), sharedText.simplified());
             Type(&form, "FactNoteMemo", QString());
             ASSERT_TRUE(form.StorePersonFully());
         },
         johann->Data, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both marks are cleared before the step. Otherwise the DataModified check below would
        // pass on the mark of an earlier step, even if this one had stored nothing.
        johann->Modified = false;
        DataModified = false;
        c.step();
        EXPECT_EQ(Lines(c.fact, u"NOTE"), c.notes);
        EXPECT_TRUE(DataModified);
    }
    // Emptying the memo of a linked note must not write the empty text into the record that other
    // entries may share.
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"))->GetValue(), sharedText);
    // The editor is closed before the data is written and read again, since its fact pointers
    // belong to the records as they are now.
    form.accept();
    ExpectGedcomRoundTrip(&AllLinkProblems);
}

// The facts page keeps its add button beside a single note; the list and
// its delete and move buttons come from two notes on.
TEST_F(EditorLinksTest, FactNotesShowTheListFromTwoNotesOn)
{
    TPerson* johann = Person("@I1@");
    TMyData* occupation = johann->Data->FindChild(u"OCCU");
    TEingabeForm form;
    form.ShowPerson(johann);
    form.show();
    const struct {
        const char* notes;
        // One flag answers for the list and for its delete, up and down buttons, which are
        // expected to come and go together. The add button is expected in all three cases.
        bool list;
    } cases[] = {{"", false}, {"1 NOTE Mühlenhof\n", false}, {"1 NOTE Mühlenhof\n1 NOTE verpachtet 1850\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notes);
        // Takes out the first note until none is found, so that a case starts clean and not with
        // the notes of the one before.
        while (TMyData* note = occupation->FindChild(u"NOTE"))
            occupation->DeleteChildAt(occupation->IndexOfChild(note));
        const QStringList lines = QString::fromUtf8(c.notes).split(u'\n', Qt::SkipEmptyParts);
        // The first 7 characters are the level, the tag and two blanks: "1 NOTE Mühlenhof" leaves
        // "Mühlenhof".
        for (const QString& line : lines)
            occupation->AddChildByPath(u"NOTE", line.mid(7));
        // The notes were changed in the data behind the form's back, so the fact must be loaded
        // again before its widgets mean anything.
        Open(form, occupation);
        // isVisible is false for a widget on a tab at the back, whatever its own state. Without
        // turning to the notes tab the checks for true would fail and those for false would prove
        // nothing.
        Reveal(Find<QPlainTextEdit>(&form, "FactNoteMemo"));
        EXPECT_EQ(Find<QListWidget>(&form, "FactNoteList")->isVisible(), c.list);
        EXPECT_TRUE(Find<QToolButton>(&form, "FactNoteAdd")->isVisible());
        for (const char* button : {"FactNoteDel", "FactNoteUp", "FactNoteDown"})
            EXPECT_EQ(Find<QToolButton>(&form, button)->isVisible(), c.list) << button;
        // With several notes the memo shows the first one, and without a note it is empty.
        EXPECT_EQ(Find<QPlainTextEdit>(&form, "FactNoteMemo")->toPlainText(),
                  lines.isEmpty() ? QString() : lines.first().mid(7));
    }
    // Typing shows the note in its entry at once.
    Type(&form, "FactNoteMemo", QStringLiteral("Hof"));
    // The last case of the table left two notes with the first in the memo, so the typed text
    // belongs to row 0. No store lies between typing and this check.
    EXPECT_EQ(Find<QListWidget>(&form, "FactNoteList")->item(0)->text(), u"Hof");
    form.accept();
}

// The place boxes of the person's and the partnership's fact tabs link to
// the place manager at the place shown; the link shows only beside a place.
TEST_F(EditorLinksTest, PlaceLinksOpenThePlaceManagerAtThePlaceShown)
{
    TPerson* johann = Person("@I1@");
    QStringList opened;
    // TearDown does not restore this hook, so the test keeps the old one and puts it back itself.
    const auto saved = TEingabeForm::PlaceManagerAt;
    // Stands in for the place manager: it notes the place it was asked for and returns null, which
    // says that no person was chosen there. The editor therefore stays with Johann for the second
    // case.
    TEingabeForm::PlaceManagerAt = [&](const QString& place) -> TPerson* {
        opened << place;
        return nullptr;
    };
    TEingabeForm form;
    form.ShowPerson(johann);
    form.show();
    TMyData* family = johann->GetFamily(0);
    ASSERT_NE(family, nullptr);
    TMyData* marriage = family->FindChild(u"MARR");
    ASSERT_NE(marriage, nullptr);
    const struct {
        const char* link;
        const char* box;
        std::function<void()> show;
    } cases[] = {
        {"OrtsOv", "_FaktPlace", [&] { Open(form, johann->Data->FindChild(u"BIRT")); }},
        {"SpouseOrtsOv", "_SpouseFaktPlace", [&] { form.ShowFamData(marriage); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // The list is shared by both cases. Emptied here, it holds just the one call expected of
        // this link.
        opened.clear();
        c.show();
        auto* box = Find<QLineEdit>(&form, c.box);
        Reveal(box);
        // The link is an action owned by the line edit, not a button beside it, so it is looked
        // for below the box and its visibility is that of the action.
        auto* link = box->findChild<QAction*>(QString::fromLatin1(c.link));
        ASSERT_NE(link, nullptr);
        // Clearing and refilling the box tests the link in both states while the same fact stays
        // open. The link must follow the typed text, with no store in between.
        Type(&form, c.box, QString());
        EXPECT_FALSE(link->isVisible());
        Type(&form, c.box, QStringLiteral("Lindenau"));
        EXPECT_TRUE(link->isVisible());
        link->trigger();
        EXPECT_EQ(opened, QStringList{QStringLiteral("Lindenau")});
    }
    TEingabeForm::PlaceManagerAt = saved;
    form.accept();
}

// The place link of the facts page with the program's own wiring: the place
// manager opens at the place typed, and a person chosen there becomes the
// person of the editor.
TEST_F(EditorLinksTest, APlaceLinkOpensThePlaceManagerAndGoesToThePersonChosenThere)
{
    // The wiring below replaces this hook, so the old one is saved before the call.
    const auto saved = TEingabeForm::PlaceManagerAt;
    InstallMainWindowServices();
    // These two hooks are emptied after the wiring has been installed. In the other order the
    // wiring could fill them again.
    ChooseAssociationPersonHook = nullptr;
    TEingabeForm::CheckPersonWhileTyping = nullptr;
    TPerson* johann = Person("@I1@");
    TPerson* anna = Person("@I2@");
    const QString place = johann->Data->GetValueByPath(u"BIRT.PLAC");
    // Anna must share Johann's birthplace, or the place manager opened at his would not list her
    // and there would be no one to choose.
    ASSERT_EQ(anna->Data->GetValueByPath(u"BIRT.PLAC"), place);
    TEingabeForm form;
    form.ShowPerson(johann);
    form.show();
    Open(form, johann->Data->FindChild(u"BIRT"));
    auto* box = Find<QLineEdit>(&form, "_FaktPlace");
    Reveal(box);
    auto* link = box->findChild<QAction*>(QStringLiteral("OrtsOv"));
    ASSERT_TRUE(link && link->isVisible());
    QString shown;
    QStringList persons;
    {
        // The script has to stand ready before the link is triggered, because trigger does not
        // return while the modal dialog is open. It is matched to the dialog by its object name,
        // and the braces end its life as soon as the dialog is done.
        ModalScript script({{QStringLiteral("OrtsverwaltungForm"), [&](QWidget* d) {
                                 shown = d->findChild<QLineEdit*>(QStringLiteral("OrtsnameEdit"))->text();
                                 auto* tree = d->findChild<QTreeWidget*>(QStringLiteral("PersonsTree"));
                                 QTreeWidgetItem* chosen = nullptr;
                                 for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                                     persons << tree->topLevelItem(i)->text(0);
                                     if (tree->topLevelItem(i)->text(0).contains(QStringLiteral("Anna Maria")))
                                         chosen = tree->topLevelItem(i);
                                 }
                                 // The item's signal is emitted in place of a mouse click. If Anna
                                 // is not listed the dialog is closed instead, so the test goes on
                                 // and fails in its checks rather than waiting in the dialog.
                                 if (chosen)
                                     emit tree->itemClicked(chosen, 0);
                                 else
                                     d->close();
                             }}});
        link->trigger();
    }
    // Put back before the checks, which need the program's wiring no longer.
    TEingabeForm::PlaceManagerAt = saved;
    EXPECT_EQ(shown, place);
    // Asks for at least one row, not exactly one, as a person may be listed for more than one
    // event at the place. The rows are printed on failure.
    EXPECT_GE(persons.filter(QStringLiteral("Johann Friedrich")).size(), 1) << persons.join(u'|').toStdString();
    EXPECT_EQ(form.State().CurrentPerson, anna);
    form.accept();
    // Going to a place and on to another person is navigation. Even closing with accept must not
    // mark the data as changed.
    EXPECT_FALSE(DataModified);
}

// ---- citations ---------------------------------------------------------------------------

TEST_F(EditorLinksTest, CitationsWithPageAndQualityLinkedToSourceRecords)
{
    TPerson* johann = Person("@I1@");
    TMyData* occupation = johann->Data->FindChild(u"OCCU");
    const QString existingTitle = AllData->GetRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"))->GetValueByPath(u"TITL");
    ASSERT_FALSE(existingTitle.isEmpty());
    // The source manager takes the record it was given, or cancels.
    bool cancel = false;
    // One entry per call of the source manager, telling whether the editor asked for a new source.
    // The whole sequence is compared at the end of the test.
    QList<bool> startedNew;
    TFactSourceSheets::SourceManager = [&](const TFactSourceSheets::TSourceManagerCall& call, TMyData*& chosen) {
        startedNew << call.StartWithNewSource;
        chosen = call.EditSource;
        return !cancel;
    };
    TEingabeForm form;
    form.ShowPerson(johann);
    form.show();
    // Finds the citation afresh on every call, so no pointer is kept across a store.
    auto citation = [&](int i) { return occupation->FindChildN(u"SOUR", i); };
    // The cases state by how many records the list has grown, which keeps them independent of the
    // number of sources in the sample family.
    const int sourcesBefore = AllData->GetRecordList(QStringLiteral("SOUR"))->Count();
    const struct {
        const char* name;
        std::function<void()> step;
        // Citations and sources are totals after the step, not what the step added. The value and
        // the lines below are those of the last citation.
        int citations;
        QString value;  // "@new@": a record made by the step
        QStringList below;
        int sources;
    } cases[] = {
        {"a text citation with its quality",
         [&] {
             Open(form, occupation);
             Type(&form, "FactSourceMemo", QStringLiteral("Gewerbebuch Lindenau"));
             // Entry 3 of the box is written as "QUAY 2": entry 0 stands for no quality, so the
             // stored number is one less than the entry.
             Find<QComboBox>(&form, "FactSourceQualityComboBox")->setCurrentIndex(3);
             ASSERT_TRUE(form.StorePersonFully());
         },
         1, "Gewerbebuch Lindenau", {"QUAY 2"}, 0},
        {"cancelling the source manager leaves it a text citation",
         [&] {
             Open(form, occupation);
             // The flag is up just for this click, so that the next case finds a manager that
             // accepts again.
             cancel = true;
             Click(&form, "FactSourceAdd2");
             cancel = false;
             ASSERT_TRUE(form.StorePersonFully());
         },
         1, "Gewerbebuch Lindenau", {"QUAY 2"}, 0},
        {"linked to a new record of its text, page typed",
         [&] {
             Open(form, occupation);
             // The citation's text becomes the title of a new record and the citation becomes a
             // pointer to it. Its quality line stays, and the page is added after it, hence the
             // order "QUAY 2", "PAGE S. 12" in the expected lines.
             Click(&form, "FactSourceAdd2");
             Type(&form, "QuelleSeiteEdit", QStringLiteral("S. 12"));
             ASSERT_TRUE(form.StorePersonFully());
         },
         1, "@new@", {"QUAY 2", "PAGE S. 12"}, 1},
        {"a second citation typed with an existing source's title reuses that record",
         [&] {
             Open(form, occupation);
             Click(&form, "FactSourceNew");
             Type(&form, "FactSourceMemo", existingTitle);
             // The typed text equals the title of @S1@, so that record is linked and no second one
             // of the same title is made. The growth therefore stays at 1, the record from the
             // case before.
             Click(&form, "FactSourceAdd2");
             Find<QComboBox>(&form, "FactSourceQualityComboBox")->setCurrentIndex(4);
             ASSERT_TRUE(form.StorePersonFully());
         },
         2, "@S1@", {"QUAY 3"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.step();
        EXPECT_EQ(Lines(occupation, u"SOUR").size(), c.citations);
        // The last citation is the one the step worked on. With two citations this is index 1.
        TMyData* shown = citation(c.citations - 1);
        ASSERT_NE(shown, nullptr);
        // The id of a new record is given out at run time and can't stand in the table. "@new@"
        // therefore asks for a record under the stored pointer that bears the typed title.
        if (QString(c.value) == u"@new@") {
            const TMyData* made = AllData->GetRecord(QStringLiteral("SOUR"), shown->GetValue());
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->GetValueByPath(u"TITL"), QStringLiteral("Gewerbebuch Lindenau"));
        } else {
            EXPECT_EQ(shown->GetValue(), c.value);
        }
        EXPECT_EQ(Lines(shown), c.below);
        EXPECT_EQ(AllData->GetRecordList(QStringLiteral("SOUR"))->Count(), sourcesBefore + c.sources);
    }
    // A linked citation shows the record's title read-only and the source tab.
    Open(form, occupation);
    EXPECT_TRUE(Find<QPlainTextEdit>(&form, "FactSourceMemo")->isReadOnly());
    EXPECT_TRUE(Find<QToolButton>(&form, "FactSourceEdit")->isEnabled());
    // Three calls are expected: the cancelled one, the new record and the reused one. In all three
    // the citation had text, so the editor passed a record to edit and did not ask for a new
    // source.
    EXPECT_EQ(startedNew, (QList<bool>{false, false, false}));
    form.accept();
    ExpectGedcomRoundTrip(&AllLinkProblems);
}

// Cancelling the manager after a record was made from the typed text leaves
// no record and gives the citation its lines back; an empty citation starts a
// new source in the manager's list; editing a linked record renews every
// entry that names it.
TEST_F(EditorLinksTest, SourceManagerCancelNewSourceAndSharedRecordEdit)
{
    TPerson* johann = Person("@I1@");
    TMyData* residence = johann->Data->AddChildByPath(u"RESI", QString());
    TMyData* typed = residence->AddChildByPath(u"SOUR", QStringLiteral("Kirchenbuch Lindenau"));
    // The lines below the citation are there to be lost: cancelling must bring back the text and
    // the note as well as the citation's own value.
    typed->AddChildByPath(u"TEXT", QStringLiteral("Seite 3"));
    typed->AddChildByPath(u"NOTE", QStringLiteral("schwer lesbar"));
    const QStringList typedLines = Lines(typed);
    const int sourcesBefore = AllData->GetRecordList(QStringLiteral("SOUR"))->Count();
    bool cancel = false;
    TFactSourceSheets::TSourceManagerCall seen;
    TMyData* pick = nullptr;
    TFactSourceSheets::SourceManager = [&](const TFactSourceSheets::TSourceManagerCall& call, TMyData*& chosen) {
        seen = call;
        if (call.EditSource)
            call.EditSource->SetValueByPath(u"TITL", QStringLiteral("Kirchenbuch Lindenau 1820-1850"));
        chosen = call.EditSource ? call.EditSource : pick;
        return !cancel;
    };
    TEingabeForm form;
    form.ShowPerson(johann);
    form.show();
    Open(form, residence);
    cancel = true;
    Click(&form, "FactSourceAdd2");
    cancel = false;
    // The record made for the manager must be gone again. The count and the citation's value and
    // lines are read from the data directly, without a store.
    EXPECT_EQ(AllData->GetRecordList(QStringLiteral("SOUR"))->Count(), sourcesBefore);
    EXPECT_EQ(typed->GetValue(), QStringLiteral("Kirchenbuch Lindenau"));
    EXPECT_EQ(Lines(typed), typedLines);
    // A second, empty citation: the manager's list with a new source started.
    TMyData* shared = AllData->GetRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
    pick = shared;
    Click(&form, "FactSourceNew");
    Click(&form, "FactSourceAdd2");
    EXPECT_TRUE(seen.StartWithNewSource);
    // An empty citation has no text to make a record from, so the editor passes no source and asks
    // for a new one to be started.
    EXPECT_EQ(seen.EditSource, nullptr);
    // A third citation links the same record; editing it renews both entries.
    Click(&form, "FactSourceNew");
    Click(&form, "FactSourceAdd2");
    auto* list = Find<QListWidget>(&form, "FactSourceList");
    // One typed citation and two linked to @S1@. The count is asserted because the rows are
    // compared one by one below.
    ASSERT_EQ(list->count(), 3);
    // The third citation is the current one, yet the second names the same record and must show
    // the new title too. The first is plain text that merely resembles the old title, so it stays
    // as it is.
    Click(&form, "FactSourceEdit");
    EXPECT_EQ(seen.EditSource, shared);
    EXPECT_FALSE(seen.StartWithNewSource);
    const QStringList expected{QStringLiteral("Kirchenbuch Lindenau"), QStringLiteral("Kirchenbuch Lindenau 1820-1850"),
                               QStringLiteral("Kirchenbuch Lindenau 1820-1850")};
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    EXPECT_EQ(shown, expected);
    ASSERT_TRUE(form.StorePersonFully());
    // Two citations of one fact may point to the same record. What is stored is the pointer; the
    // title in the list comes from the record.
    EXPECT_EQ(Lines(residence, u"SOUR"), (QStringList{QStringLiteral("SOUR Kirchenbuch Lindenau"), QStringLiteral("SOUR @S1@"),
                                                      QStringLiteral("SOUR @S1@")}));
    form.accept();
    ExpectGedcomRoundTrip(&AllLinkProblems);
}

// The citation buttons follow the list: new, delete and copy with one
// citation, the list with up and down from two; the source tab's labels are
// enabled for a linked citation only.
TEST_F(EditorLinksTest, TheCitationButtonsFollowTheList)
{
    TPerson* johann = Person("@I1@");
    TMyData* residence = johann->Data->AddChildByPath(u"RESI", QString());
    TEingabeForm form;
    form.ShowPerson(johann);
    form.show();
    // isHidden tells the widget's own state and does not depend on which tab is in front, so no
    // tab has to be turned here. isVisible would be false on every page at the back.
    auto shown = [&](const char* name) { return !Find<QWidget>(&form, name)->isHidden(); };
    const struct {
        const char* name;
        std::function<void()> step;
        // Expected state of the list and its buttons. The moves share one flag as they come and go
        // together.
        bool list, add, del, copy, upDown;
    } cases[] = {
        {"no citation", [&] { Open(form, residence); }, false, false, false, false, false},
        {"one typed citation",
         [&] {
             // The typed text is stored and the fact opened again, so the buttons are checked for
             // a citation loaded from the data.
             Type(&form, "FactSourceMemo", QStringLiteral("Kirchenbuch"));
             ASSERT_TRUE(form.StorePersonFully());
             Open(form, residence);
         },
         false, true, true, true, false},
        {"a second, empty citation", [&] { Click(&form, "FactSourceNew"); }, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.step();
        EXPECT_EQ(shown("FactSourceList"), c.list);
        EXPECT_EQ(shown("FactSourceNew"), c.add);
        EXPECT_EQ(shown("FactSourceDel"), c.del);
        EXPECT_EQ(shown("FactSourceCopy"), c.copy);
        // The copy button is checked twice, for being shown and for being enabled.
        EXPECT_EQ(Find<QWidget>(&form, "FactSourceCopy")->isEnabled(), c.copy);
        EXPECT_EQ(shown("FactSourceUp"), c.upDown);
        EXPECT_EQ(shown("FactSourceDown"), c.upDown);
        // None of the three cases has a linked citation, so the label of the page box stays
        // disabled throughout.
        EXPECT_FALSE(Find<QWidget>(&form, "QuelleSeiteLabel")->isEnabled());
    }
    // Text typed into the new entry is asked about before it goes; No keeps it.
    Type(&form, "FactSourceMemo", QStringLiteral("Pfarrbuch"));
    // Emptied before the answer is laid down, so that the keys below list just what this deletion
    // asks.
    TestUi().Reset();
    TestUi().answers = {IDNO};
    Click(&form, "FactSourceDel");
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("RemoveLink")});
    EXPECT_EQ(Find<QListWidget>(&form, "FactSourceList")->count(), 2);
    // From here the manager picks @S1@ whatever it is given. The current entry, with the typed
    // "Pfarrbuch", thereby becomes a linked citation, the one state in which the labels are to be
    // enabled.
    TFactSourceSheets::SourceManager = [&](const TFactSourceSheets::TSourceManagerCall&, TMyData*& chosen) {
        chosen = AllData->GetRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
        return true;
    };
    Click(&form, "FactSourceAdd2");
    for (const char* label : {"QuelleTitelLabel", "QuelleSeiteLabel", "QuelleDatumLabel", "QuelleInternetLabel"})
        EXPECT_TRUE(Find<QWidget>(&form, label)->isEnabled()) << label;
    form.accept();
}

// Checks the quality box in both directions. Writing goes through the widget and a full store;
// reading puts raw values into the record and looks at which entry the box takes.
TEST_F(EditorLinksTest, QualityEntriesMapToQuayValuesBothWays)
{
    TPerson* johann = Person("@I1@");
    TMyData* birth = johann->Data->FindChild(u"BIRT");
    TEingabeForm form;
    form.ShowPerson(johann);
    form.show();
    // Entry 0 deletes the line, entries 1 to 4 write "0" to "3".
    const struct {
        // The deleting entry 0 comes last, so that there is a quality line from the entry before
        // it to delete.
        int entry;
        const char* quay;
    } written[] = {{4, "3"}, {1, "0"}, {2, "1"}, {3, "2"}, {0, ""}};
    for (const auto& w : written) {
        SCOPED_TRACE(w.entry);
        Open(form, birth);
        Find<QComboBox>(&form, "FactSourceQualityComboBox")->setCurrentIndex(w.entry);
        ASSERT_TRUE(form.StorePersonFully());
        EXPECT_EQ(birth->GetValueByPath(u"SOUR.QUAY"), QString::fromLatin1(w.quay));
        // The value alone reads as empty both for a missing line and for one without text.
        // HasChild tells the two apart: entry 0 must leave no line at all.
        EXPECT_EQ(birth->FindChild(u"SOUR")->HasChild(u"QUAY"), w.entry > 0);
    }
    // Stored values read back: a number clamped, anything else as "0".
    const struct {
        // "7" is held to the highest quality 3 and so shows entry 4; "x" is no number, counts as 0
        // and shows entry 1. An empty value shows entry 0, the same as no quality.
        const char* quay;
        int entry;
    } read[] = {{"", 0}, {"0", 1}, {"2", 3}, {"3", 4}, {"7", 4}, {"x", 1}};
    for (const auto& r : read) {
        SCOPED_TRACE(r.quay);
        // Set while another fact is shown: leaving the birth stores its boxes.
        form.ShowIndiData(johann->Data);
        // The value is written past the editor, so that odd values which the box itself could not
        // produce can be read back.
        birth->FindChild(u"SOUR")->SetValueByPath(u"QUAY", QString::fromLatin1(r.quay));
        form.ShowIndiData(birth);
        EXPECT_EQ(Find<QComboBox>(&form, "FactSourceQualityComboBox")->currentIndex(), r.entry);
    }
    birth->FindChild(u"SOUR")->SetValueByPath(u"QUAY", QStringLiteral("1"));
    form.accept();
    ExpectGedcomRoundTrip(&AllLinkProblems);
}

TEST_F(EditorLinksTest, ACitationWhoseSourceWasDeletedShowsAsText)
{
    TPerson* georg = Person("@I4@");
    TMyData* birth = georg->Data->FindChild(u"BIRT");
    // The test rests on Georg's birth citing exactly this record; with another pointer the
    // deletion below would not touch it.
    ASSERT_EQ(birth->GetValueByPath(u"SOUR"), QStringLiteral("@S2@"));
    // The record goes elsewhere; the citation keeps its pointer text.
    AllData->DeleteRecord(QStringLiteral("SOUR"), QStringLiteral("@S2@"));
    TEingabeForm form;
    form.ShowPerson(georg);
    form.show();
    form.ShowIndiData(birth);
    auto* memo = Find<QPlainTextEdit>(&form, "FactSourceMemo");
    // With no record behind it the pointer is treated as typed text: the memo is open for editing
    // and shows "@S2@" as it stands. The edit button is off, as there is no source to open.
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("@S2@"));
    EXPECT_FALSE(Find<QToolButton>(&form, "FactSourceEdit")->isEnabled());
    form.reject();
}

// The partnership's notes: from two notes on a list with its buttons; a
// shared note shows its record's text, and emptying it drops only this link.
TEST_F(EditorLinksTest, PartnershipNotesAreListedMovedAndUnlinked)
{
    TPerson* georg = Person("@I4@");
    TMyData* marriage = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F3@"))->FindChild(u"MARR");
    ASSERT_NE(marriage, nullptr);
    TMyData* shared = AllData->GetRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"));
    ASSERT_NE(shared, nullptr);
    // The text is fetched with GetLinkedText, the way it is read again after the unlinking, so
    // that both sides are made alike.
    const QString sharedText = GetLinkedText(shared);
    // The shared note comes first and the own text second, so the memo starts with the record's
    // text and the own note is the one that can move up.
    marriage->AddChildByPath(u"NOTE", QStringLiteral("@N1@"));
    marriage->AddChildByPath(u"NOTE", QStringLiteral("Aufgebot in Lindenau"));
    TEingabeForm form;
    form.ShowPerson(georg);
    form.show();
    form.ShowFamData(marriage);
    auto* list = Find<QListWidget>(&form, "SpouseNoteList");
    auto* memo = Find<QPlainTextEdit>(&form, "SpouseNoteMemo");
    ASSERT_EQ(list->count(), 2);
    EXPECT_FALSE(Find<QWidget>(&form, "SpouseNoteAddDelPanel")->isHidden());
    // A stored text may break its lines with CR LF, while QPlainTextEdit gives back plain LF. Both
    // sides are brought to LF before they are compared.
    auto lf = [](QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); };
    EXPECT_EQ(lf(memo->toPlainText()), lf(sharedText));

    list->setCurrentRow(1);
    // Changes the second note and moves it without storing in between. The move must save the text
    // in the memo first, or the edit would be lost or end up with the other note.
    memo->setPlainText(QStringLiteral("Aufgebot in Lindenau, 3. Mai"));
    Click(&form, "SpouseNoteUp");
    EXPECT_EQ(Lines(marriage, u"NOTE"),
              (QStringList{QStringLiteral("NOTE Aufgebot in Lindenau, 3. Mai"), QStringLiteral("NOTE @N1@")}));
    // After the move the shared note is in row 1, so it is the one that is emptied.
    list->setCurrentRow(1);
    memo->clear();
    ASSERT_TRUE(form.StoreSpouseFact());
    // The link went; the shared record keeps its text.
    EXPECT_EQ(GetLinkedText(shared), sharedText);
    // Checked by its first line and by the absence of the pointer, not as a whole, because the
    // emptied note still has its row in the list. That row is deleted next.
    EXPECT_EQ(Lines(marriage, u"NOTE").first(), QStringLiteral("NOTE Aufgebot in Lindenau, 3. Mai"));
    EXPECT_FALSE(Lines(marriage, u"NOTE").contains(QStringLiteral("NOTE @N1@")));
    // The marriage belongs to the family record, yet the person shown must be marked as changed
    // too.
    EXPECT_TRUE(georg->Modified);
    // The emptied note goes without a question.
    list->setCurrentRow(1);
    TestUi().Reset();
    Click(&form, "SpouseNoteDel");
    // No key recorded means that no question was asked: there is no text left that could be lost.
    EXPECT_EQ(TestUi().Keys(), QStringList());
    ASSERT_TRUE(form.StoreSpouseFact());
    EXPECT_EQ(Lines(marriage, u"NOTE"), QStringList{QStringLiteral("NOTE Aufgebot in Lindenau, 3. Mai")});
    form.accept();
    ExpectGedcomRoundTrip(&AllLinkProblems);
}

// ---- godparents and witnesses ---------------------------------------------------------

TEST_F(EditorLinksTest, GodparentsAndWitnessesKeepTheirBackReferences)
{
    TPerson* georg = Person("@I4@");
    TMyData* christening = georg->Data->AddChildByPath(u"CHR", QString());
    christening->AddChildByPath(u"DATE", QStringLiteral("20 MAY 1832"));
    TMyData* marriage = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F3@"))->FindChild(u"MARR");
    TPerson* chosen = nullptr;
    // Answers the person choice without a dialog. It hands out whoever chosen names at the time of
    // the click, so the loop sets that variable before it clicks.
    TPersonLinkList::ChoosePerson = [&](bool, TPerson*& out) {
        out = chosen;
        return caTake;
    };
    TEingabeForm form;
    form.ShowPerson(georg);
    form.show();
    // Reads the ids from the record and not from the list widget, in stored order, so that a move
    // shows up as well as an addition or removal.
    auto godparents = [&] {
        QStringList ids;
        for (int i = 0; i < CountGodparents(christening); ++i)
            ids << GetGodparent(christening, i)->XrefId;
        return ids;
    };
    auto witnesses = [&] {
        QStringList ids;
        for (int i = 0; i < CountMarriageWitnesses(marriage); ++i)
            ids << GetMarriageWitness(marriage, i)->XrefId;
        return ids;
    };
    auto godparentsTab = [&] { form.ShowIndiData(christening); };
    auto partnerTab = [&] { form.ShowFamData(marriage); };
    // The cases build on one another, and both id lists give the full state after the click. A
    // refused person or an answer of No must leave them as they were. No row is selected by the
    // table itself: "the second moved up" relies on the godparent just added being the current
    // entry.
    const struct {
        const char* name;
        std::function<void()> show;
        const char* person;
        const char* button;
        QList<int> answers;
        QStringList messages;
        QStringList godparents, witnesses;
    } cases[] = {
        {"the person itself", godparentsTab, "@I4@", "TaufpateAdd", {}, {"PersonNotOwnGodparent"}, {}, {}},
        {"born after the typed date", godparentsTab, "@I7@", "TaufpateAdd", {}, {"PersonNotLivingAtEvent"}, {}, {}},
        {"a godparent", godparentsTab, "@I3@", "TaufpateAdd", {}, {}, {"@I3@"}, {}},
        {"the same again", godparentsTab, "@I3@", "TaufpateAdd", {}, {"PersonIsAlreadyGodparent"}, {"@I3@"}, {}},
        {"a second godparent", godparentsTab, "@I11@", "TaufpateAdd", {}, {}, {"@I3@", "@I11@"}, {}},
        {"the second moved up", godparentsTab, nullptr, "TaufpateUp", {}, {}, {"@I11@", "@I3@"}, {}},
        {"a witness", partnerTab, "@I11@", "TrauzeugeAdd", {}, {}, {"@I11@", "@I3@"}, {"@I11@"}},
        {"a witness born after the marriage", partnerTab, "@I12@", "TrauzeugeAdd", {}, {"PersonNotLivingAtEvent"},
         {"@I11@", "@I3@"}, {"@I11@"}},
        {"removing a witness answered no", partnerTab, nullptr, "TrauzeugeDel", {IDNO}, {"RemoveLink"},
         {"@I11@", "@I3@"}, {"@I11@"}},
        {"the witness removed", partnerTab, nullptr, "TrauzeugeDel", {IDYES}, {"RemoveLink"}, {"@I11@", "@I3@"}, {}},
        {"the first godparent removed", godparentsTab, nullptr, "TaufpateDel", {IDYES}, {"RemoveLink"}, {"@I3@"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        // The cases that move or remove an entry choose nobody, so the person is null there.
        chosen = c.person ? Person(c.person) : nullptr;
        TestUi().Reset();
        TestUi().answers = c.answers;
        Click(&form, c.button);
        EXPECT_EQ(TestUi().Keys(), c.messages);
        EXPECT_EQ(godparents(), c.godparents);
        EXPECT_EQ(witnesses(), c.witnesses);
        // Every linked person holds the event, nobody else does.
        for (const char* id : {"@I3@", "@I11@", "@I7@", "@I12@"}) {
            // Looks at the link from the person's side. The ids include @I7@ and @I12@, who were
            // refused, so a back-reference set before the check of the dates would be noticed. A
            // removed link must have its reference taken away as well.
            TPerson* p = Person(id);
            EXPECT_EQ(p->HasGodparentRef(christening), c.godparents.contains(QString::fromLatin1(id))) << id;
            EXPECT_EQ(p->HasWitnessRef(marriage), c.witnesses.contains(QString::fromLatin1(id))) << id;
        }
    }
    // The message names the person with the life span and the typed date.
    form.ShowIndiData(christening);
    chosen = Person("@I7@");
    TestUi().Reset();
    Click(&form, "TaufpateAdd");
    EXPECT_EQ(TestUi().Keys(), QStringList{"PersonNotLivingAtEvent"});
    // After all additions, moves and removals one link is left on the christening, with its role
    // in a line below it. The refused attempt just before has added nothing.
    EXPECT_EQ(Lines(christening, u"_ASSO"), QStringList{"_ASSO @I3@"});
    EXPECT_EQ(christening->GetValueByPath(u"_ASSO.RELA"), QStringLiteral("Godparent"));
    ASSERT_TRUE(form.StorePersonFully());

    // Katharina's menu of godchildren goes to Georg's christening.
    TPerson* katharina = Person("@I3@");
    // Katharina is shown without a re-read, so the button depends on the back-reference that was
    // set when she was linked.
    form.ShowPerson(katharina);
    auto* at = Find<QToolButton>(&form, "GodparentAt");
    EXPECT_FALSE(at->isHidden());
    EXPECT_TRUE(Find<QToolButton>(&form, "WitnessAt")->isHidden());
    form.FillPateZeugeMenu(1);
    const QList<QAction*> items = form.PateZeugeMenu()->actions();
    // The first entry is a disabled title with the button's hint as its text; the second is the
    // one godchild.
    ASSERT_EQ(items.size(), 2);
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_EQ(items[0]->text(), at->toolTip());
    EXPECT_TRUE(items[1]->text().contains(QStringLiteral("Georg")));
    items[1]->trigger();
    EXPECT_EQ(form.State().CurrentPerson, georg);
    EXPECT_EQ(form.State().SelectedFact, christening);
    // The jump button of a godparent's entry goes back to her.
    auto* list = Find<TExtendedListBox>(&form, "TaufpatenList");
    ASSERT_EQ(list->count(), 1);
    // The list's signal is emitted for row 0 in place of a click on the button drawn within the
    // entry.
    emit list->ButtonClicked(0);
    EXPECT_EQ(form.State().CurrentPerson, katharina);
    form.accept();
    ExpectGedcomRoundTrip(&AllLinkProblems);
    // Read again, the back-reference is there.
    TPerson* again = AllData->GetPerson(QStringLiteral("@I3@"));
    ASSERT_EQ(again->GodparentRefCount(), 1);
    EXPECT_EQ(again->GetGodparentRef(0)->GetTag(), QStringLiteral("CHR"));
}

// A person who cannot have lived at the date in the date box is refused by
// name, life span in brackets and the date as it stands in the box, on every
// list that links persons; chosen in the program's person choice dialog.
TEST_F(EditorLinksTest, APersonNotAliveAtTheTypedDateIsRefusedByNameLifeSpanAndDate)
{
    TPerson* georg = Person("@I4@");
    TMyData* christening = georg->Data->AddChildByPath(u"CHR", QString());
    christening->AddChildByPath(u"DATE", QStringLiteral("20 MAY 1832"));
    TMyData* marriage = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F3@"))->FindChild(u"MARR");
    ASSERT_NE(marriage, nullptr);
    // The refusals are compared word for word below, so the language is set before the windows are
    // built.
    ShippedLanguage english{QStringLiteral("English")};
    TEingabeForm form;
    form.ShowPerson(georg);
    form.show();
    // A second window with its own date box and person list. It needs the person set before a fact
    // is opened in it.
    TDetailsForm details;
    details.Person = georg;
    // The date in the box counts, not the one in the record. Johann lived from 1806 to 1871, so
    // the stored christening date of 1832 would let him pass; the typed "2.1.1872" is what rules
    // him out. The details dialog uses the names _FaktDate, TaufpateAdd and TaufpatenList for
    // witnesses too, hence the last row.
    const struct {
        const char* name;
        std::function<QWidget*()> show;  // the window with the list
        const char* dateBox;
        const char* typed;
        const char* button;
        const char* list;
        const char* chosen;  // as typed into the choice dialog
        const char* message;
    } cases[] = {
        {"godparent born after the date", [&] { form.ShowIndiData(christening); return &form; }, "_FaktDate", "1830",
         "TaufpateAdd", "TaufpatenList", "Haberland, Margarethe",
         "Margarethe Haberland [15.02.1836 - 11.04.1902] cannot have lived on 1830."},
        {"godparent dead before the date, born in the Julian calendar",
         [&] { form.ShowIndiData(christening); return &form; }, "_FaktDate", "2.1.1872", "TaufpateAdd",
         "TaufpatenList", "Kornfeld, Johann Friedrich", "Johann Friedrich Kornfeld [03.02.1806 (Julian) - 14.11.1871] cannot have lived on 2.1.1872."},
        {"witness dead before the date, born about a year", [&] { form.ShowFamData(marriage); return &form; },
         "_SpouseFaktDate", "1890", "TrauzeugeAdd", "TrauzeugenList", "Oberholz, Jakob",
         "Jakob Oberholz [abt. 1830 - 1888] cannot have lived on 1890."},
        {"godparent in the details dialog",
         [&] {
             details.OpenFact(QString(), QStringLiteral("CHR"));
             details.show();
             return &details;
         },
         "_FaktDate", "1850", "TaufpateAdd", "TaufpatenList", "Oberholz, Friedrich",
         "Friedrich Oberholz [09.01.1860 - 14.05.1925] cannot have lived on 1850."},
        {"witness in the details dialog",
         [&] {
             details.OpenFamilyFact(QString(), 0);
             details.show();
             return &details;
         },
         "_FaktDate", "1890", "TaufpateAdd", "TaufpatenList", "Oberholz, Jakob", "Jakob Oberholz [abt. 1830 - 1888] cannot have lived on 1890."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* window = c.show();
        Type(window, c.dateBox, QString::fromUtf8(c.typed));
        TestUi().Reset();
        {
            // Here the real choice dialog opens, so the script must exist before the click, which
            // does not return until the dialog is closed. It types the name into the search box
            // and confirms.
            ModalScript script({{QStringLiteral("PersSuche3Form"), [&](QWidget* d) {
                                     QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("LEPerson")),
                                                      QString::fromUtf8(c.chosen));
                                     QTest::mouseClick(d->findChild<QAbstractButton*>(QStringLiteral("OK")),
                                                       Qt::LeftButton);
                                 }}});
            Click(window, c.button);
        }
        // Asserted, because the next lines read the first message and there must be one.
        ASSERT_EQ(TestUi().messages.size(), 1);
        EXPECT_EQ(TestUi().messages[0].key, QStringLiteral("PersonNotLivingAtEvent"));
        EXPECT_EQ(TestUi().messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(TestUi().messages[0].flags, MB_OK | MB_ICONWARNING);
        // Nothing is linked, in the record or the list.
        EXPECT_EQ(CountGodparents(christening), 0);
        EXPECT_EQ(CountMarriageWitnesses(marriage), 0);
        EXPECT_EQ(Find<QListWidget>(window, c.list)->count(), 0);
    }
    details.reject();
    form.reject();
}

// A witness added to a marriage whose family record names witnesses too
// goes after the marriage's own links and before the family's; its entry is
// the one selected, on the partner page and in the details dialog.
TEST_F(EditorLinksTest, AnAddedWitnessIsSelectedBeforeTheFamilysOwnWitnesses)
{
    TPerson* georg = Person("@I4@");
    TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F3@"));
    TMyData* marriage = family->FindChild(u"MARR");
    ASSERT_NE(marriage, nullptr);
    // Jakob witnessed by the family record, Katharina by the marriage.
    family->AddChildByPath(u"_ASSO", QStringLiteral("@I11@"))->AddChildByPath(u"RELA", QStringLiteral("Witness_of_Marriage"));
    // The witnesses of the marriage now come from two places: @I3@ from the event itself and @I11@
    // from the family record. Counted together, the event's own come first.
    AddPersonLink(nullptr, marriage, Person("@I3@"), true);
    TPerson* chosen = nullptr;
    TPersonLinkList::ChoosePerson = [&](bool, TPerson*& out) {
        out = chosen;
        return caTake;
    };
    TEingabeForm form;
    form.ShowPerson(georg);
    form.show();
    TDetailsForm details;
    details.Person = georg;
    const struct {
        const char* name;
        std::function<QWidget*()> show;
        const char* button;
        const char* list;
        const char* person;
        // The full order after the click. @I6@ goes between the two, giving row 1; @I1@ then
        // follows @I6@ and still stands before the family's @I11@, giving row 2.
        QStringList witnesses;  // in link order
    } cases[] = {
        {"partner page", [&] { form.ShowFamData(marriage); return &form; }, "TrauzeugeAdd", "TrauzeugenList", "@I6@",
         {"@I3@", "@I6@", "@I11@"}},
        {"details dialog",
         [&] {
             details.OpenFamilyFact(QString(), 0);
             details.show();
             return &details;
         },
         "TaufpateAdd", "TaufpatenList", "@I1@", {"@I3@", "@I6@", "@I1@", "@I11@"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* window = c.show();
        chosen = Person(c.person);
        Click(window, c.button);
        QStringList ids;
        for (int i = 0; i < CountMarriageWitnesses(marriage); ++i)
            ids << GetMarriageWitness(marriage, i)->XrefId;
        EXPECT_EQ(ids, c.witnesses);
        auto* list = Find<QListWidget>(window, c.list);
        ASSERT_EQ(list->count(), c.witnesses.size());
        // The expected row is derived from the expected order, so the selection has to follow the
        // place where the link was inserted and not simply the end of the list.
        const int at = int(c.witnesses.indexOf(QString::fromLatin1(c.person)));
        EXPECT_EQ(list->currentRow(), at);
        EXPECT_EQ(list->currentItem()->text(), LinkedPersonText(chosen));
        // The back-reference names the marriage, the event the witness was added to, and not the
        // family record.
        EXPECT_TRUE(chosen->HasWitnessRef(marriage));
        // The family record keeps its own link.
        EXPECT_EQ(Lines(family, u"_ASSO"), QStringList{"_ASSO @I11@"});
    }
    details.reject();
    form.accept();
    ExpectGedcomRoundTrip(&AllLinkProblems);
}

// ---- address and contact ------------------------------------------------------------------

TEST_F(EditorLinksTest, AnAddressCompletedFromThePlaceRecordWithPhoneMailAndWeb)
{
    TPerson* johann = Person("@I1@");
    const QString place = QStringLiteral("Lindenau, Saxony, Germany");
    // The record gives a postal code and a state but no country, so the copy has two boxes to fill
    // and one it must leave alone.
    AddKnownPlace(place, QStringLiteral("@L1@"), {{u"_POST", "04177"}, {u"_STAE", "Sachsen"}});
    TMyData* residence = johann->Data->AddChildByPath(u"RESI", QString());
    residence->AddChildByPath(u"PLAC", place);
    QList<QUrl> opened;
    // Collects the addresses in place of opening them, so that no browser or mail program starts
    // during the test.
    TEingabeForm::OpenLink = [&](const QUrl& url) { opened << url; };
    TEingabeForm form;
    form.ShowPerson(johann);
    form.show();
    form.ShowIndiData(residence);
    // A country typed before stays: the record names none.
    Type(&form, "_AddrCountryEdit", QStringLiteral("Deutschland"));
    Click(&form, "AddrPlaceCopy");
    // The place goes into the city box as a whole, with its commas, and is not cut down to the
    // first part.
    EXPECT_EQ(Find<QLineEdit>(&form, "_AddrPlaceEdit")->text(), place);
    EXPECT_EQ(Find<QLineEdit>(&form, "_AddrZipEdit")->text(), QStringLiteral("04177"));
    EXPECT_EQ(Find<QLineEdit>(&form, "_AddrStateEdit")->text(), QStringLiteral("Sachsen"));
    EXPECT_EQ(Find<QLineEdit>(&form, "_AddrCountryEdit")->text(), QStringLiteral("Deutschland"));
    Type(&form, "_TelefonEdit", QStringLiteral("+49 341 12345"));
    auto* mail = Find<QToolButton>(&form, "MailLink");
    EXPECT_TRUE(mail->isHidden());
    Type(&form, "_EmailEdit", QStringLiteral("hof@example.org"));
    // The icon appears while typing, before anything is stored.
    EXPECT_FALSE(mail->isHidden());
    Type(&form, "_WebsiteEdit", QStringLiteral("www.example.org/hof"));
    // The icons open only checked addresses.
    const struct {
        const char* box;
        const char* text;
        const char* icon;
        const char* url;  // empty: nothing opens
    } links[] = {
        {"_EmailEdit", "hof@example.org", "MailLink", "mailto:hof@example.org"},
        {"_EmailEdit", "hof@example.org?attach=/etc/passwd", "MailLink", ""},
        {"_EmailEdit", "a@b.de, c@d.de", "MailLink", ""},
        {"_WebsiteEdit", "www.example.org/hof", "WebLink", "https://www.example.org/hof"},
        {"_WebsiteEdit", "http://example.org", "WebLink", "http://example.org"},
        {"_WebsiteEdit", "javascript:alert(1)", "WebLink", ""},
        {"_WebsiteEdit", "/usr/bin/xterm", "WebLink", ""},
        // A host name without a scheme is a web page too; a typed "mailto:" a mail.
        {"_WebsiteEdit", "example.org", "WebLink", "https://example.org"},
        {"_WebsiteEdit", "hof.example.org/chronik", "WebLink", "https://hof.example.org/chronik"},
        {"_WebsiteEdit", "hof", "WebLink", ""},
        {"_EmailEdit", "mailto:hof@example.org", "MailLink", "mailto:hof@example.org"},
        {"_EmailEdit", "mailto:hof@example.org?attach=/etc/passwd", "MailLink", ""},
        {"_WebsiteEdit", "www.example.org/hof", "WebLink", "https://www.example.org/hof"},
        {"_EmailEdit", "hof@example.org", "MailLink", "mailto:hof@example.org"},
    };
    // The last two rows of the table put the plain mail and web addresses back after the refused
    // ones, because the store further down is checked against them. New rows belong before these
    // two.
    for (const auto& l : links) {
        SCOPED_TRACE(l.text);
        opened.clear();
        Type(&form, l.box, QString::fromUtf8(l.text));
        Click(&form, l.icon);
        EXPECT_EQ(opened, *l.url ? QList<QUrl>{QUrl(QString::fromLatin1(l.url))} : QList<QUrl>{});
    }
    Type(&form, "_EmailEdit", QString());
    EXPECT_TRUE(mail->isHidden());
    // Typed again after the check of the empty box, as the store must find it.
    Type(&form, "_EmailEdit", QStringLiteral("hof@example.org"));
    ASSERT_TRUE(form.StorePersonFully());
    EXPECT_EQ(residence->GetValueByPath(u"ADDR.CITY"), place);
    EXPECT_EQ(residence->GetValueByPath(u"ADDR.POST"), QStringLiteral("04177"));
    EXPECT_EQ(residence->GetValueByPath(u"ADDR.STAE"), QStringLiteral("Sachsen"));
    EXPECT_EQ(residence->GetValueByPath(u"ADDR.CTRY"), QStringLiteral("Deutschland"));
    // Phone, mail and web address are stored directly below the residence, not below its address
    // line.
    EXPECT_EQ(residence->GetValueByPath(u"PHON"), QStringLiteral("+49 341 12345"));
    EXPECT_EQ(residence->GetValueByPath(u"EMAIL"), QStringLiteral("hof@example.org"));
    EXPECT_EQ(residence->GetValueByPath(u"WWW"), QStringLiteral("www.example.org/hof"));
    form.accept();
    ExpectGedcomRoundTrip(&AllLinkProblems);
}

// ---- the notes and sources pages ----------------------------------------------------------

TEST_F(EditorLinksTest, NotesAndSourcesPagesEditThePersonsFirstLines)
{
    TPerson* johann = Person("@I1@");
    TPerson* georg = Person("@I4@");
    const QString sharedText = AllData->GetRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"))->GetValue();
    // Set before the form is built, so that the form starts in this mode.
    Options().InputMode = imSimple;
    TEingabeForm form;
    form.ShowPerson(georg);
    form.show();
    auto* pages = Find<QTabWidget>(&form, "PageControlMain");
    // A note and a source typed for a person without them; leaving creates the lines.
    pages->setCurrentIndex(epNotes);
    Type(&form, "NoteMemo", QStringLiteral("Schmied und Bauer"));
    // Turning the page is what stores the note; no store is called before the lines are compared.
    // The same holds for the source when the next page comes up.
    pages->setCurrentIndex(epSources);
    Type(&form, "SourceMemo", QStringLiteral("Familienbibel"));
    pages->setCurrentIndex(epBasics);
    EXPECT_EQ(Lines(georg->Data, u"NOTE"), QStringList{"NOTE Schmied und Bauer"});
    EXPECT_EQ(Lines(georg->Data, u"SOUR"), QStringList{"SOUR Familienbibel"});
    // The page's icon shows that there is content: "book" for the filled sources page, "empty" for
    // the cleared notes page further down.
    EXPECT_EQ(EditorTabIconName(pages->widget(epSources)), QStringLiteral("book"));
    // Johann's note links the shared record: cleared, the link goes, the text stays.
    ASSERT_TRUE(form.StorePersonFully());
    form.ShowPerson(johann);
    pages->setCurrentIndex(epNotes);
    EXPECT_EQ(Find<QPlainTextEdit>(&form, "NoteMemo")->toPlainText().simplified(), sharedText.simplified());
    Type(&form, "NoteMemo", QString());
    // Checked before the page is left, so the icon must follow the typing and not the store.
    EXPECT_EQ(EditorTabIconName(pages->widget(epNotes)), QStringLiteral("empty"));
    pages->setCurrentIndex(epBasics);
    // Leaving the page takes the pointer out but keeps the line, which now has no value. Compare
    // this with the record below, whose text must be untouched.
    EXPECT_EQ(Lines(johann->Data, u"NOTE"), QStringList{"NOTE"});
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"))->GetValue(), sharedText);
    form.accept();
    ExpectGedcomRoundTrip(&AllLinkProblems);
}

// ---- the life course ---------------------------------------------------------------------

TEST_F(EditorLinksTest, LifeCourseOrderWithFamilyEventsGodparentAndWitnessRoles)
{
    // The relatives' events have to be on from the start, as the list taken next is the reference
    // for all the later toggles.
    Options().CVRelativesData = true;
    TPerson* johann = Person("@I1@");
    GiveJohannRoles();
    TEingabeForm form;
    form.ShowPerson(johann);
    form.show();
    // Reads the rows in the order shown, with column 1 before column 0. The checks search for
    // parts of this text and don't depend on the order of the columns.
    auto rows = [&] {
        QStringList out;
        QTreeWidget* tree = form.LifeCourseTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(1) + QStringLiteral(" | ") + tree->topLevelItem(i)->text(0);
        return out;
    };
    const QStringList all = rows();
    ASSERT_FALSE(all.isEmpty());
    // In the order of the dates; a child's marriage and the witness role of
    // the same marriage both appear.
    auto index = [&](const QString& part) {
        // Gives the first row with the text, or -1 if there is none, which is also how the test
        // checks that a row is absent.
        for (int i = 0; i < all.size(); ++i)
            if (all[i].contains(part))
                return i;
        return -1;
    };
    const int birth = index(QStringLiteral("03.02.1806"));
    const int firstMarriage = index(QStringLiteral("16.01.1831"));
    const int georgBorn = index(QStringLiteral("12.05.1832"));
    const int annaDied = index(QStringLiteral("02.03.1840"));
    const int secondMarriage = index(QStringLiteral("05.05.1842"));
    // The christening's date was added by the test and is expected as it was written, unlike the
    // sample's dates around it.
    const int godparent = index(QStringLiteral("7 MAR 1858"));
    const int death = index(QStringLiteral("14.11.1871"));
    // Must come before the comparisons: a missing row has index -1 and would pass as lying before
    // any other.
    for (int i : {birth, firstMarriage, georgBorn, annaDied, secondMarriage, godparent, death})
        EXPECT_GE(i, 0) << all.join(u'\n').toStdString();
    EXPECT_LT(birth, firstMarriage);
    EXPECT_LT(firstMarriage, georgBorn);
    EXPECT_LT(georgBorn, annaDied);
    EXPECT_LT(annaDied, secondMarriage);
    EXPECT_LT(secondMarriage, godparent);
    EXPECT_LT(godparent, death);
    EXPECT_EQ(death, all.size() - 1) << all.join(u'\n').toStdString();
    // The marriage is listed twice, once as the marriage of Johann's son and once for his role as
    // a witness. Further down each toggle takes away one of the two reasons.
    EXPECT_EQ(all.filter(QStringLiteral("20.10.1856")).size(), 2) << all.join(u'\n').toStdString();
    EXPECT_TRUE(all[godparent].contains(QStringLiteral("- "))) << all[godparent].toStdString();
    // Relatives' deaths after Johann's own are not listed (Georg died 1899).
    EXPECT_EQ(index(QStringLiteral("30.09.1899")), -1);

    // The menu's toggles take the roles and the family events away and back.
    QMenu* menu = form.LifeCourseFilterMenu();
    auto item = [&](const char* name) { return menu->findChild<QAction*>(QString::fromLatin1(name)); };
    ASSERT_TRUE(item("CVFamEvents") && item("CVPaten") && item("CVTrauzeugen"));
    EXPECT_TRUE(item("CVPaten")->isChecked());
    // Triggering the action flips its check mark, the global flag and the list in one go, without
    // a reload by the test.
    item("CVPaten")->trigger();
    EXPECT_FALSE(CVGodparentData);
    EXPECT_EQ(rows().filter(QStringLiteral("7 MAR 1858")).size(), 0);
    item("CVTrauzeugen")->trigger();
    // Without the witness role one row of the two is left, the one as a relative's event.
    EXPECT_EQ(rows().filter(QStringLiteral("20.10.1856")).size(), 1);
    item("CVFamEvents")->trigger();
    EXPECT_FALSE(Options().CVRelativesData);
    // Anna's death is there as a relative's event, so it goes with the family events.
    EXPECT_EQ(rows().filter(QStringLiteral("02.03.1840")).size(), 0);
    for (const char* name : {"CVFamEvents", "CVPaten", "CVTrauzeugen"})
        item(name)->trigger();
    // Switched once more, all three are on again and the list must be the same as at the start,
    // row for row.
    EXPECT_EQ(rows(), all);
    // The age header twice: by age descending, the column 48 pixels wide.
    form.LifeCourseHeaderClick(3);
    form.LifeCourseHeaderClick(3);
    EXPECT_EQ(form.LifeCourseTree()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(form.LifeCourseTree()->columnWidth(3), 48);
    // The death stands last by date and has the greatest age, so sorting by age downwards brings
    // it to the top.
    EXPECT_EQ(rows().first(), all.last());
    form.accept();
    ExpectGedcomRoundTrip(&AllLinkProblems);
}

// The facts page's role buttons: each pops up its menu under the button with
// the button's hint as title; an entry goes to the person and the event, a
// witness role to the partnership on the partner page.
TEST_F(EditorLinksTest, TheRoleButtonsGoToTheGodchildAndTheWitnessedMarriage)
{
    TPerson* johann = Person("@I1@");
    TPerson* heinrich = Person("@I8@");
    // The names are bound in the order of the struct's members, so the christening must stay
    // declared before the marriage.
    const auto [christening, marriage] = GiveJohannRoles();
    TEingabeForm form;
    form.ShowPerson(johann);
    form.show();
    const struct {
        const char* button;
        const char* entry;  // a part of the one entry's caption
        TPerson* target;
        int page;
        // A pointer to the member of the editor state that must hold the event: the facts page and
        // the partner page keep their selection in different ones. It lets one check serve both
        // cases.
        TMyData* TPersonEditorState::*selected;
        TMyData* event;
    } cases[] = {
        {"GodparentAt", "Heinrich", heinrich, epFacts, &TPersonEditorState::SelectedFact, christening},
        {"WitnessAt", " / ", Person("@I4@"), epPartners, &TPersonEditorState::SelectedSpouseFact, marriage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The case before ended on another person, so Johann is shown again to get his buttons
        // back.
        form.ShowPerson(johann);
        auto* button = Find<QToolButton>(&form, c.button);
        ASSERT_FALSE(button->isHidden());
        QTest::mouseClick(button, Qt::LeftButton);
        QMenu* menu = form.PateZeugeMenu();
        // The click returns while the menu is still open, so it can be looked at without a script,
        // unlike a modal dialog.
        ASSERT_TRUE(menu->isVisible());
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0]->text(), button->toolTip());
        EXPECT_FALSE(items[0]->isEnabled());
        EXPECT_TRUE(items[1]->text().contains(QString::fromLatin1(c.entry))) << items[1]->text().toStdString();
        // Closed before the entry is triggered, so that no open popup stands over the page that
        // comes up.
        menu->hide();
        items[1]->trigger();
        EXPECT_EQ(form.State().CurrentPerson, c.target);
        EXPECT_EQ(Find<QTabWidget>(&form, "PageControlMain")->currentIndex(), c.page);
        // Compares the nodes themselves, so the very event that was linked must be selected and
        // not just one of the same kind.
        EXPECT_EQ(form.State().*c.selected, c.event);
    }
    form.accept();
    ExpectGedcomRoundTrip(&AllLinkProblems);
}

// ---- pictures -----------------------------------------------------------------------------

TEST_F(EditorLinksTest, ScreenshotsOfTheLinkTabsInBothLanguages)
{
    TPerson* georg = Person("@I4@");
    TMyData* christening = georg->Data->AddChildByPath(u"CHR", QString());
    christening->AddChildByPath(u"DATE", QStringLiteral("20 MAY 1832"));
    // Gives the godparents tab an entry to show. The quality below does the same for the citation.
    AddPersonLink(nullptr, christening, Person("@I3@"), false);
    TMyData* birth = georg->Data->FindChild(u"BIRT");
    birth->FindChild(u"SOUR")->AddChildByPath(u"QUAY", QStringLiteral("2"));
    for (const char* language : {"English", "German"}) {
        // Declared before the form, so it is destroyed after it and the language stays in force as
        // long as the window lives.
        ShippedLanguage lang{QString::fromLatin1(language)};
        const QString l = QString::fromLatin1(language);
        Options().InputMode = imComplete;
        TEingabeForm form;
        form.Retranslate();
        // The same size for both languages, because whether a text is cut off depends on the room
        // the window gives it.
        form.resize(960, 640);
        form.ShowPerson(georg);
        form.show();
        auto* tabs = Find<QTabWidget>(&form, "FactsPageControl");
        const struct {
            const char* name;
            TMyData* fact;
            const char* tab;
        } shots[] = {{"godparents", christening, "GodParentsTabSheet"},
                     {"citation", birth, "SourcesTabSheet"},
                     {"contact", birth, "ContactTabSheet"},
                     {"notes", birth, "NotesTabSheet"}};
        for (const auto& s : shots) {
            form.ShowIndiData(s.fact);
            tabs->setCurrentWidget(Find<QWidget>(&form, s.tab));
            // Lets the pending layout and paint events run. Before that the sizes of the new tab
            // are not settled, and neither the check for clipped texts nor the picture would show
            // what a user sees.
            QApplication::processEvents();
            // An empty list means that no text is cut off. The shot and the language are printed,
            // as the same check runs for every picture.
            EXPECT_EQ(ClippedTexts(&form), QStringList()) << s.name << " " << language;
            SaveScreenshot(&form, QStringLiteral("editor-%1-%2").arg(QString::fromLatin1(s.name), l));
        }
        auto* pages = Find<QTabWidget>(&form, "PageControlMain");
        const std::pair<int, const char*> pageShots[] = {
            {epLifeCourse, "life-course"}, {epNotes, "notes-page"}, {epSources, "sources-page"}};
        for (const auto& [page, name] : pageShots) {
            pages->setCurrentIndex(page);
            // Needed here again, since every page is laid out when it first comes to the front.
            QApplication::processEvents();
            EXPECT_EQ(ClippedTexts(&form), QStringList()) << name << " " << language;
            SaveScreenshot(&form, QStringLiteral("editor-%1-%2").arg(QString::fromLatin1(name), l));
        }
        // The life course's menu, opened by its button, in the language of the window.
        pages->setCurrentIndex(epLifeCourse);
        QMenu* menu = form.LifeCourseFilterMenu();
        Click(&form, "CVFilterButton");
        QApplication::processEvents();
        EXPECT_TRUE(menu->isVisible());
        // The comparison goes through QByteArray to compare the characters. Two plain char
        // pointers would be compared by address.
        const QStringList captions = language == QByteArray("English")
                                         ? QStringList{"Family events", "Godparenthoods", "Marriage witnessings"}
                                         : QStringList{"Familienereignisse", "Patenschaften", "Trauzeugenschaften"};
        QStringList shown;
        for (const QAction* a : menu->actions())
            shown << a->text();
        // The order counts as well as the wording, so a new menu entry has to be added to both
        // lists at its place.
        EXPECT_EQ(shown, captions);
        SaveScreenshot(menu, QStringLiteral("editor-life-course-menu-%1").arg(l));
        menu->hide();
        // The second pass works on the same records, so the form is closed without taking anything
        // over.
        form.reject();
    }
}

}  // namespace
}  // namespace wzk::test
