// A second family file opened over the first: nothing the program keeps
// (the navigator and its boxes, its cache and history, the watch list, the
// selection, the remembered persons, the editor's history, the choices of
// the kept windows, the rows of every list view, the numbers of the last
// book) may still name a person of the first file, whatever kinds of file
// the two are.  A person kept across the open would be read after it was
// freed: the navigator's name fitting did that once, and the program ended.

#include "QuietStart.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "app/AppWiring.h"
#include "books/BookBlocks.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/NaviCache.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/CsvWriter.h"
#include "fileio/FileTypes.h"
#include "fileio/NativeWriter.h"
#include "fileio/RecoveryCopy.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "ui/editor/EingabeForm.h"
#include "ui/main/MainForm.h"
#include "ui/main/MerklisteForm.h"
#include "ui/managers/QuellenverwaltungForm.h"
#include "ui/navigator/Navigator.h"
#include "ui/quality/GemVorfahrForm.h"
#include "ui/quality/HistorieForm.h"
#include "ui/quality/InselnForm.h"
#include "ui/search/ChoiceLists.h"
#include "ui/search/PersonChoiceForm.h"
#include "ui/search/SearchForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace wzk;
using namespace wzk::test;

namespace {

// The ways a family can reach the program. FileOfKind makes a file of each kind and Open reads it;
// the two GEDCOM kinds differ only in the version lines of the header.
enum class Kind { GedcomWithVersion, GedcomWithoutVersion, Native, Csv, RecoveryCopy };

// These texts also end up in the names of the test cases through KindsName, so two kinds must not
// share one.
const char* KindName(Kind k)
{
    switch (k) {
    case Kind::GedcomWithVersion: return "GEDCOM";
    case Kind::GedcomWithoutVersion: return "GEDCOM without version";
    case Kind::Native: return ".wzk";
    case Kind::Csv: return "CSV";
    case Kind::RecoveryCopy: return "recovery copy";
    }
    return "";
}

// The result holds addresses only. It may be kept after the persons are freed, as long as its
// entries are compared and not followed.
QSet<const TPerson*> PersonsOfData()
{
    QSet<const TPerson*> persons;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        persons.insert(p);
    return persons;
}

// Every pointer a list view's rows carry in their own roles.
void RowPointers(const QAbstractItemModel* model, const QModelIndex& parent, QList<const void*>& out, int depth)
{
    // Child rows are sought under column 0 only and down to depth 4, counting the top rows as 0,
    // so at most five levels are read. The limit also ends the walk in a model that nests without
    // end.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            // Looks through 41 roles from Qt::UserRole on. Only values stored as void* are taken,
            // so a pointer that a view keeps in another type or a higher role would go unnoticed.
            for (int role = Qt::UserRole; role <= Qt::UserRole + 40; ++role) {
                const QVariant v = index.data(role);
                if (v.metaType().id() == QMetaType::VoidStar)
                    out << v.value<void*>();
            }
            if (column == 0 && depth < 4 && model->hasChildren(index))
                RowPointers(model, index, out, depth + 1);
        }
    }
}

// The parameter is a pair: the kind of the first file and the kind of the second one opened over
// it in the same main window. The fixture makes both files, fills everything that can remember a
// person, and collects those pointers again.
class SecondFile : public ::testing::TestWithParam<std::pair<Kind, Kind>> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Saved before the window services are installed and before Open sets its own hook, so
        // that TearDown can put back the whole table as it was.
        m_hooks = MainFormHooks();
        AllData = new TAllData();
        CurrentFileName.clear();
        FileFormatCode = DialogFileType = OpenDialogFileType = 1;
        SetQuietStartOptions();
        Options().InputmodeQuestion = true;
        Options().InputMode = 2;
        Options().AutoCheckUpdates = false;
        m_form = std::make_unique<TMainForm>();
        m_form->resize(1200, 800);
        InstallMainWindowServices();
        // Must follow the installation of the services, so that an entry made there does not stay
        // and start a probe during the test.
        MainFormHooks().StartPrinterProbe = nullptr;
        TestUi().Reset();
    }
    void TearDown() override
    {
        // The editor is reached through a global function and is not freed with the main window
        // here, so it is closed while the persons it shows still exist.
        if (EingabeForm().isVisible())
            EingabeForm().done(QDialog::Rejected);
        // The window goes before the data, because its navigator holds pointers to persons.
        // ClearAllData then empties the data before the object itself is deleted.
        m_form.reset();
        RecoveryCopies().Finish();
        ClearAllData();
        delete AllData;
        AllData = nullptr;
        CurrentFileName.clear();
        MainFormHooks() = m_hooks;
        FreeLanguageLists();
        SetUiLangName(QString());
    }

    // The fixture family as a file of the kind; the recovery copy is made
    // the way the program makes it, from the data read.
    QString FileOfKind(Kind kind, const QString& fixture, const QString& name)
    {
        const QString ged = m_dir.filePath(name + QStringLiteral(".ged"));
        QByteArray bytes = ReadBytes(FixtureDir() + QStringLiteral("/gedcom/") + fixture);
        EXPECT_FALSE(bytes.isEmpty()) << fixture.toStdString();
        if (kind == Kind::GedcomWithoutVersion) {
            // The replacement needs these exact bytes, line ends included, and would silently
            // change nothing otherwise. The check after it catches a fixture whose header has been
            // edited.
            bytes.replace("1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n", "");
            EXPECT_FALSE(bytes.contains("GEDC"));
        }
        // Written for every kind: the native file, the CSV file and the recovery copy are made by
        // reading this GEDCOM file first.
        WriteBytes(ged, bytes);
        if (kind == Kind::GedcomWithVersion || kind == Kind::GedcomWithoutVersion)
            return ged;
        // Read by the program's own reader, then written as the kind asks.
        TestUi().answersByKey.insert(QStringLiteral("GedcomFileWithoutVersion"), IDYES);
        EXPECT_TRUE(m_form->OpenFileByName(ged));
        QString path;
        if (kind == Kind::Native) {
            path = m_dir.filePath(name + QStringLiteral(".wzk"));
            // The two writers report differently: the native one is expected to return 0, the CSV
            // one a number above 0.
            EXPECT_EQ(WriteNativeFile(path, false), 0);
        } else if (kind == Kind::Csv) {
            path = m_dir.filePath(name + QStringLiteral(".csv"));
            EXPECT_GT(WriteCsvFile(path, true), 0);
        } else {
            StartRecoveryCopies();
            // A recovery copy is written only for data changed since the last one, and here the
            // file has just been read, so the change is declared by hand.
            ChangedSinceRecovery = true;
            EXPECT_TRUE(WriteRecoveryCopyNow());
            // WriteRecoveryCopyNow can return before the copy is finished. Waiting here keeps the
            // data from being cleared while it is still being written out.
            RecoveryCopies().WaitForCopy();
            path = GetUserDataPath(RecoveryCopies().FileName());
        }
        // Making the file opened a family in the same window. It is cleared away so that the
        // test's own first open starts without persons.
        ResetForTheRealOpen();
        return path;
    }
    // Brings data, file name, window and scripted answers back to an empty start. Open sets the
    // answers it needs again by itself.
    void ResetForTheRealOpen()
    {
        ClearAllData();
        CurrentFileName.clear();
        m_form->ResetForNewData();
        TestUi().Reset();
    }

    // Opens a file of the kind as a user does: a recovery copy only at the
    // start, when the program offers it.
    void Open(Kind kind, const QString& path)
    {
        // Yes lets a GEDCOM file without version be read. The other two are answered no, so the
        // changes UseTheData made to the first family are dropped and do not hold up the second
        // open.
        TestUi().answersByKey.insert(QStringLiteral("GedcomFileWithoutVersion"), IDYES);
        TestUi().answersByKey.insert(QStringLiteral("ChangedFile"), IDNO);
        TestUi().answersByKey.insert(QStringLiteral("SaveNewFamily"), IDNO);
        if (kind == Kind::RecoveryCopy) {
            // The offer is made while the window first shows, so the hook has to be set before
            // FormShow. It is taken out straight after, so that the file is not offered again.
            MainFormHooks().OfferRecoveryCopy = [path](const std::function<void()>&) { return path; };
            m_form->show();
            m_form->FormShow();
            MainFormHooks().OfferRecoveryCopy = nullptr;
        } else {
            // Only the first open shows the window. The second one meets it as it stands, with all
            // it has remembered, which is the situation under test.
            if (!m_form->isVisible()) {
                m_form->show();
                m_form->FormShow();
            }
            // A failed ASSERT leaves only this helper, not the test that called it; the test goes
            // on with whatever data is loaded.
            ASSERT_TRUE(m_form->OpenFileByName(path)) << path.toStdString();
        }
        // Called directly, so that the timer's work is done at a known point and not at some later
        // moment of the test.
        m_form->TippTimerTimer();
        ASSERT_NE(PersonListAnchor, nullptr);
        ASSERT_NE(CurrentPerson, nullptr);
    }

    // What a user of the first file leaves behind: a walk through the
    // navigator, the watch list, a selection, remembered and chosen persons,
    // lists in the kept windows, the editor's history, a book's numbers.
    void UseTheData()
    {
        QList<TPerson*> persons;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
            persons << p;
        // The persons with index 0 to 3 are used below, so fewer than four would read past the end
        // of the list.
        ASSERT_GE(persons.size(), 4);
        TNavigator* nav = m_form->findChild<TNavigator*>();
        ASSERT_NE(nav, nullptr);
        // Each step shows another person and the last one returns to the first, so the navigator
        // has passed through several persons and has a history to forget.
        for (TPerson* p : persons.mid(0, 4))
            nav->ShowPerson(p);
        nav->ShowPerson(persons[0]);
        WatchList << persons[1] << persons[2];
        PersonSelection = AddToPersonSelection(PersonSelection, persons[3], false);
        RememberedPersons[0] = persons[1];
        LastChosenPerson = persons[2];
        StartPerson = persons[0];
        ColorRootPerson = persons[1];
        // The number 7 only has to differ from 0, which is what the test expects for a person who
        // is gone.
        SetBookSequenceNumber(persons[2], 7);
        PersSuche3Form().ChosenPerson = persons[1];
        SuchNachForm().HitList().ChosenPerson = persons[1];
        MerklisteForm().ChosenPerson = persons[1];
        InselnForm().ChosenPerson = persons[1];
        HistorieForm().SelectedPerson = persons[1];
        // Two persons receive a change date, and the list must then have exactly two rows. More
        // would mean that the fixture brought dates of its own.
        persons[1]->SetValueByPath(QStringLiteral("CHAN.DATE"), QStringLiteral("3 MAR 2020"));
        persons[2]->SetValueByPath(QStringLiteral("CHAN.DATE"), QStringLiteral("4 MAR 2020"));
        HistorieForm().BuildChangeList();
        ASSERT_EQ(HistorieForm().Tree()->topLevelItemCount(), 2);
        // The source manager keeps records and not persons, so one source is added for it. The
        // three pointers set to it are checked on their own at the end of the test, since
        // KeptPersons does not report them.
        TMyData* source = AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
        source->SetValueByPath(QStringLiteral("TITL"), QStringLiteral("Kirchenbuch"));
        QuellenverwaltungForm().LastSource = QuellenverwaltungForm().ChosenSource = source;
        QuellenverwaltungForm().RequestedSource = source;
        GVAuswahlForm().ChosenPerson1 = persons[1];
        AuswahlPersonForm().AddPerson(persons[1]);
        AuswahlPersonForm().ChosenPerson = persons[1];
        PersonenAuswahlForm2().FillPersons({persons[0], persons[1], persons[2]});
        // The editor's state is filled directly, without opening the editor, so no dialog has to
        // be answered.
        EingabeForm().State().CurrentPerson = persons[2];
        EingabeForm().State().PersonHistory = {persons[1], persons[3]};
    }

    // Every person pointer the program keeps, by where it is kept.
    QList<std::pair<QString, const void*>> KeptPersons()
    {
        // Each entry pairs a place with a pointer, and the place is what a failure prints. After
        // the second open a pointer may lead to freed memory, so it is passed on untouched. A new
        // place in the program that keeps a person needs a line here and one in UseTheData.
        QList<std::pair<QString, const void*>> kept;
        // Empty places are left out, so an entry always holds a pointer and the count taken after
        // the first file is not raised by nulls.
        const auto add = [&kept](const QString& where, const void* p) {
            if (p)
                kept.append({where, p});
        };
        add(QStringLiteral("CurrentPerson"), CurrentPerson);
        add(QStringLiteral("StartPerson"), StartPerson);
        add(QStringLiteral("ColorRootPerson"), ColorRootPerson);
        add(QStringLiteral("LastChosenPerson"), LastChosenPerson);
        for (TPerson* p : RememberedPersons)
            add(QStringLiteral("RememberedPersons"), p);
        for (TPerson* p : WatchList)
            add(QStringLiteral("WatchList"), p);
        for (const THistoryEntry& h : HistoryBack)
            add(QStringLiteral("HistoryBack"), h.Person);
        for (const THistoryEntry& h : HistoryForward)
            add(QStringLiteral("HistoryForward"), h.Person);
        // The global may point into the middle of the chain, so the walk first goes back to its
        // start. With no selection both loops do nothing.
        TSelectionNode* first = PersonSelection;
        while (first && first->Prev)
            first = first->Prev;
        for (TSelectionNode* n = first; n; n = n->Next)
            add(QStringLiteral("PersonSelection"), n->Person);
        if (TNavigator* nav = m_form->findChild<TNavigator*>()) {
            // Slots and boxes are read separately, because a box can still hold a person after its
            // slot was emptied, or the other way round.
            for (int slot = 0; slot < 64; ++slot) {
                add(QStringLiteral("navigator slot"), nav->SlotPerson(slot));
                add(QStringLiteral("navigator box ") + nav->SlotBox(slot)->objectName(), nav->SlotBox(slot)->Person());
            }
            for (int k = 0; k < 10; ++k) {
                add(QStringLiteral("navigator child"), nav->ChildAt(k));
                add(QStringLiteral("navigator child box"), nav->ChildBox(k)->Person());
            }
            add(QStringLiteral("navigator popup person"), nav->ContextPerson());
        }
        add(QStringLiteral("person choice"), PersSuche3Form().ChosenPerson);
        add(QStringLiteral("search"), SuchNachForm().HitList().ChosenPerson);
        add(QStringLiteral("watch list window"), MerklisteForm().ChosenPerson);
        add(QStringLiteral("islands"), InselnForm().ChosenPerson);
        add(QStringLiteral("change history"), HistorieForm().SelectedPerson);
        add(QStringLiteral("common ancestor choice"), GVAuswahlForm().ChosenPerson1);
        for (int i = 0; i < 16; ++i)
            add(QStringLiteral("common ancestor line"), GemVorfahrForm().LineBoxPerson(i));
        add(QStringLiteral("choice of two"), AuswahlPersonForm().ChosenPerson);
        add(QStringLiteral("editor"), EingabeForm().State().CurrentPerson);
        for (TPerson* p : EingabeForm().State().PersonHistory)
            add(QStringLiteral("editor's last persons"), p);
        // Takes in every widget of the program, also hidden windows that are kept for later use,
        // so a new list view is covered without being named here. Views without a model are passed
        // over.
        for (QWidget* w : QApplication::allWidgets()) {
            auto* view = qobject_cast<QAbstractItemView*>(w);
            if (!view || !view->model())
                continue;
            QList<const void*> rows;
            RowPointers(view->model(), QModelIndex(), rows, 0);
            const QString where = QStringLiteral("rows of ") + view->window()->objectName() + u'/' + view->objectName();
            // Rows may carry pointers to things other than persons. They do no harm, since the
            // test only looks the addresses up in sets of persons.
            for (const void* p : rows)
                add(where, p);
        }
        return kept;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
    TMainFormHooks m_hooks;
};

// Opens the first file, spreads its persons over every place known to the fixture, opens the
// second and looks for addresses that belong to the first file alone.
TEST_P(SecondFile, KeepsNoPersonOfTheFirst)
{
    const auto [first, second] = GetParam();
    // Both files are made before either is really opened, because making one may read a family and
    // then clear all data, which would wipe out what the test wants to find.
    const QString a = FileOfKind(first, QStringLiteral("main-form-family.ged"), QStringLiteral("first"));
    const QString b = FileOfKind(second, QStringLiteral("navigator-family.ged"), QStringLiteral("second"));
    Open(first, a);
    UseTheData();
    // Taken while the first family is loaded; later it serves as a list of addresses only. The
    // size of 15 shows that the chosen kind carried the whole family over.
    const QSet<const TPerson*> ofFirst = PersonsOfData();
    ASSERT_EQ(ofFirst.size(), 15);
    // The first file's persons are all in use somewhere.
    int keptOfFirst = 0;
    // Counts places and not persons: one person remembered in six places adds six.
    for (const auto& [where, p] : KeptPersons())
        keptOfFirst += ofFirst.contains(static_cast<const TPerson*>(p)) ? 1 : 0;
    // Guards the test itself. If UseTheData left hardly anything behind, the search after the
    // second open would pass without having proved anything.
    ASSERT_GT(keptOfFirst, 20);

    Open(second, b);
    const QSet<const TPerson*> ofSecond = PersonsOfData();
    ASSERT_EQ(ofSecond.size(), 25);
    for (const auto& [where, p] : KeptPersons()) {
        // The cast only gives the address the right type for the lookup. The person must not be
        // read here, as it may be freed.
        const auto* person = static_cast<const TPerson*>(p);
        // A pointer into freed memory may meet a new person at the same
        // address; one of the first file's that is not one of the second
        // is certainly left over.
        EXPECT_FALSE(ofFirst.contains(person) && !ofSecond.contains(person))
            << where.toStdString() << " still names a person of the first file";
    }
    // The second file holds no source: the source manager names none.
    const TRecordList* sources = AllData->GetRecordList(QStringLiteral("SOUR"));
    // A missing list and an empty one both mean that there is no source, so any pointer left in
    // the manager would be one of the first file's.
    ASSERT_TRUE(!sources || sources->Count() == 0);
    EXPECT_EQ(QuellenverwaltungForm().LastSource, nullptr);
    EXPECT_EQ(QuellenverwaltungForm().ChosenSource, nullptr);
    EXPECT_EQ(QuellenverwaltungForm().RequestedSource, nullptr);
    EXPECT_EQ(QuellenverwaltungForm().CurrentSource(), nullptr);
    for (const TPerson* p : ofFirst) {
        // An address that the second file uses again is skipped, since a number or cache entry
        // found there may rightly belong to the new person.
        if (ofSecond.contains(p))
            continue;
        EXPECT_EQ(BookSequenceNumber(p), 0) << "a book number outlives its person";
        EXPECT_EQ(FindNaviCacheEntry(p), nullptr) << "the navigator's cache outlives its person";
    }

    // The navigator draws the second file's persons at every size without
    // reaching back into the first.
    TNavigator* nav = m_form->findChild<TNavigator*>();
    // Smaller, larger and back to the size from SetUp. Each change makes the navigator lay out its
    // boxes anew, and processing the events lets that happen before the boxes are read.
    for (const QSize size : {QSize(600, 400), QSize(1600, 1000), QSize(1200, 800)}) {
        m_form->resize(size);
        QApplication::processEvents();
        for (int slot = 0; slot < 64; ++slot) {
            const TPerson* p = nav->SlotBox(slot)->Person();
            EXPECT_TRUE(!p || ofSecond.contains(p)) << "box " << slot;
        }
    }
}

// Test names in GoogleTest may hold only letters, digits and underscores, so all else becomes an
// underscore: ".wzk then CSV" turns into "_wzk_then_CSV". The names must also differ within the
// suite, which holds as long as no pair is listed twice.
std::string KindsName(const ::testing::TestParamInfo<std::pair<Kind, Kind>>& info)
{
    std::string name = std::string(KindName(info.param.first)) + " then " + KindName(info.param.second);
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // can have.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// A recovery copy stands only in first place, because Open can offer it only while the window
// starts. A pair with it in second place would not be the way the program opens one.
INSTANTIATE_TEST_SUITE_P(Kinds, SecondFile,
                         ::testing::Values(std::pair{Kind::GedcomWithVersion, Kind::Native},
                                           std::pair{Kind::GedcomWithoutVersion, Kind::Native},
                                           std::pair{Kind::Native, Kind::GedcomWithoutVersion},
                                           std::pair{Kind::Native, Kind::Native},
                                           std::pair{Kind::Csv, Kind::GedcomWithVersion},
                                           std::pair{Kind::Native, Kind::Csv},
                                           std::pair{Kind::RecoveryCopy, Kind::Native},
                                           std::pair{Kind::RecoveryCopy, Kind::Csv}),
                         KindsName);

}  // namespace
