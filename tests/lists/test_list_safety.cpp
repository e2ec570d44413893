// What every list kind and the web site must hold whatever the data: making
// them leaves the file as it was; values from the file stay text in every
// format; living persons stay private.

#include "ListFixture.h"

#include "core/AllData.h"
#include "core/PersonList.h"
#include "fileio/GedcomWriter.h"
#include "lists/DataLists.h"
#include "lists/DescendantList.h"
#include "lists/EventList.h"
#include "lists/FamilyFactsList.h"
#include "lists/GenerationTables.h"
#include "lists/ListChoices.h"
#include "lists/PersonPages.h"
#include "lists/RecordLists.h"
#include "lists/TaskList.h"
#include "lists/WitnessLists.h"
#include "platform/SettingsFile.h"
#include "render/PagePrinter.h"
#include "core/PlaceIndex.h"

#include <QBuffer>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace wzk::test {
namespace {

TPerson* SafetyXref(const char* xref)
{
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        if (p->GetXrefId() == QString::fromLatin1(xref))
            return p;
    return nullptr;
}

// Every list kind, with the options that make it show the most.  The
// ancestor lists start at `youngest`, the descendant lists at `oldest`.
struct EveryListCase {
    const char* name;
    std::function<bool(int target)> run;
    std::function<void()> setup = [] {};
};

std::vector<EveryListCase> EveryList(const char* youngest = "@I7@", const char* oldest = "@I1@")
{
    const auto young = [youngest] { return SafetyXref(youngest); };
    const auto old = [oldest] { return SafetyXref(oldest); };
    return {
        {"ancestors-by-numbers", [=](int t) { return WriteAncestorList(young(), t, 1); }},
        {"ancestors-by-stems", [=](int t) { return WriteAncestorList(young(), t, 2); }},
        {"descendants", [=](int t) { return WriteDescendantListEntry(old(), t, 1, 0); }},
        {"descendants-partners-in-text", [=](int t) { return WriteDescendantListEntry(old(), t, 2, 0); }},
        {"family-alphabetical", [](int t) { return WriteDescendantFamilyList(nullptr, t, 4, 0, false); }},
        {"family-stems", [](int t) { return WriteDescendantFamilyList(nullptr, t, 5, 0, false); }},
        {"events-by-years", [](int t) { return WriteEventList(t); },
         [] {
             ListRunChoices().AllEvents = true;
             ListRunChoices().EventGrouping = 0;
         }},
        {"events-by-months", [](int t) { return WriteEventList(t); },
         [] { Options().GlHochzeitstage = Options().GlTodestage = true; }},
        {"names", [](int t) { return WriteNamesList(t); }},
        {"places-surnames", [](int t) { return WritePlacesList(t); },
         [] {
             Options().OLOrtsDetails = true;
             Options().OLOption = 1;
         }},
        {"places-persons", [](int t) { return WritePlacesList(t); }, [] { Options().OLOption = 2; }},
        {"places-events", [](int t) { return WritePlacesList(t); }, [] { Options().OLOption = 3; }},
        {"tasks", [](int t) { return WriteTaskList(t); }},
        {"sources-by-persons", [](int t) { return WriteSourcesList(t, 0); }},
        {"sources-by-sources", [](int t) { return WriteSourcesList(t, 1); }},
        {"family-facts", [](int t) { return WriteFamilyFactsList(t, 2, false); }},
        {"godparents", [](int t) { return WriteGodparentList(t, 0); }},
        {"witnesses", [](int t) { return WriteWitnessList(t, 0); }},
        {"completeness", [=](int t) { return CreateCompletenessList(young(), t, true, true, 1); }},
        {"descendant-summary", [=](int t) { return CreateDescendantSummaryList(old(), t, true, true); }},
        {"addresses", [](int t) { return CreateAddressList(t, 0); }},
        {"addresses-last-per-person", [](int t) { return CreateAddressList(t, 0); },
         [] { Options().AdrLastAddresses = true; }},
        {"change-history", [](int t) { return CreateChangeHistoryList(t, 1); }},
        {"causes-of-death", [](int t) { return WriteCausesOfDeathList(t, 0); }},
        {"religions", [](int t) { return WriteReligionsList(t, 0); }},
    };
}

class ListSafetyTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ListRunChoices() = TListRunChoices{};
        WriteIniInteger(QStringLiteral("Druck"), QStringLiteral("ZuDruckendeNF"), 2);
    }

    // The records as the GEDCOM writer would save them, without the header
    // (which carries the time of saving).
    static QByteArray SavedRecords()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(WriteGedcomToDevice(buffer, QStringLiteral("same.ged"), true));
        const QByteArray all = buffer.data();
        return all.mid(all.indexOf("\n0 @"));
    }
};

TEST_F(ListSafetyTest, MakingEveryListLeavesTheFileAsItWas)
{
    // Children and partnerships out of date order (the lists show them
    // sorted), a residence "Y" with a town, and a family line naming a
    // family that is missing.
    ShowLivingPersonsInFull();
    ASSERT_TRUE(OpenFixture("untidy.ged"));
    FillLookupLists(true);
    SafetyXref("@I7@")->Data->AddChildByPath(u"FAMS", QStringLiteral("@F77@"));
    ClearDataModified();
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        p->ClearModified();
    const QByteArray before = SavedRecords();
    ASSERT_TRUE(before.contains("1 CHIL @I8@\r\n1 CHIL @I7@") || before.contains("1 CHIL @I8@\n1 CHIL @I7@"));
    const int families = AllData->GetRecordList(QStringLiteral("FAM"))->Count();

    TPagePrinter printer;
    const TOptions defaults = Options();
    QString descendants;
    for (const EveryListCase& c : EveryList()) {
        SCOPED_TRACE(c.name);
        for (int format : {lfText, lfHtml, lfRtf, lfLatex}) {
            Options() = defaults;
            ListRunChoices() = TListRunChoices{};
            c.setup();
            const QByteArray out = WriteListFile(format, [&] { return c.run(ltFile); });
            EXPECT_FALSE(out.isEmpty()) << format;
            if (format == lfText && QByteArray(c.name) == "descendants")
                descendants = QString::fromUtf8(out);
        }
        ListPagePrinter = &printer;
        EXPECT_TRUE(c.run(ltPrinter));
        ListPagePrinter = nullptr;
        EXPECT_FALSE(DataModified);
        EXPECT_EQ(SavedRecords(), before);
    }
    for (const int kind : {ppSinglePage, ppWebSite, ppHandheldSite}) {
        SCOPED_TRACE(kind);
        const QString folder = m_dir.filePath(QStringLiteral("site%1").arg(kind));
        QDir().mkpath(folder);
        ASSERT_TRUE(ExportPersonPages(kind, folder + QStringLiteral("/index.htm")));
        EXPECT_FALSE(DataModified);
        EXPECT_EQ(SavedRecords(), before);
    }
    EXPECT_EQ(AllData->GetRecordList(QStringLiteral("FAM"))->Count(), families);
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        EXPECT_FALSE(p->Modified) << p->GetXrefId().toStdString();
    // The list still shows the sorted order: the families by date, the
    // children by birth.
    const qsizetype paul = descendants.indexOf(QStringLiteral("Meyer, Paul"));
    const qsizetype fritz = descendants.indexOf(QStringLiteral("Meyer, Fritz"));
    const qsizetype emma = descendants.indexOf(QStringLiteral("Meyer, Emma"));
    EXPECT_TRUE(paul >= 0 && paul < fritz && fritz < emma) << descendants.toStdString();
    EXPECT_TRUE(descendants.contains(QStringLiteral("Mainz"))) << descendants.toStdString();
}

// ---- values from the file stay text ----

// Every element name of the HTML; the program writes only these.
void ExpectOnlyOwnElements(const QString& html, const char* where)
{
    static const QSet<QString> own{
        QStringLiteral("html"),  QStringLiteral("head"),  QStringLiteral("meta"),       QStringLiteral("title"),
        QStringLiteral("style"), QStringLiteral("link"),  QStringLiteral("body"),       QStringLiteral("table"),
        QStringLiteral("tr"),    QStringLiteral("td"),    QStringLiteral("th"),         QStringLiteral("b"),
        QStringLiteral("u"),     QStringLiteral("br"),    QStringLiteral("a"),          QStringLiteral("font"),
        QStringLiteral("h1"),    QStringLiteral("h2"),    QStringLiteral("h3"),         QStringLiteral("center"),
        QStringLiteral("hr"),    QStringLiteral("div"),   QStringLiteral("blockquote"), QStringLiteral("p"),
        QStringLiteral("span"),  QStringLiteral("small"), QStringLiteral("big")};
    static const QRegularExpression attributes(
        QStringLiteral("^(\\s+[A-Za-z-]+(=(\"[^\"<>]*\"|[^\\s\"'<>]+))?)*\\s*/?$"));
    static const QRegularExpression element(QStringLiteral("<\\s*/?\\s*([A-Za-z][A-Za-z0-9]*)([^>]*)>"));
    for (auto m = element.globalMatch(html); m.hasNext();) {
        const auto found = m.next();
        EXPECT_TRUE(own.contains(found.captured(1).toLower()))
            << where << ": " << qPrintable(found.captured(0).left(200));
        // Attributes only as the program writes them: a quote of a value
        // never ends one early.
        EXPECT_TRUE(attributes.match(found.captured(2)).hasMatch())
            << where << ": " << qPrintable(found.captured(0).left(200));
    }
}

// The braces of an RTF or LaTeX text pair up (an escaped brace is text).
bool BracesBalance(const QByteArray& text, QByteArray* where = nullptr)
{
    std::vector<qsizetype> open;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            ++i;
        } else if (c == '{') {
            open.push_back(i);
        } else if (c == '}') {
            if (open.empty()) {
                if (where)
                    *where = text.mid(qMax<qsizetype>(0, i - 60), 120);
                return false;
            }
            open.pop_back();
        }
    }
    // A brace left open: where the outermost of them stands.
    if (!open.empty() && where)
        *where = text.mid(qMax<qsizetype>(0, open.size() > 1 ? open[1] - 60 : open[0] - 60), 120);
    return open.empty();
}

// A character that LaTeX reads as markup, unescaped after the preamble.
qsizetype UnescapedLatexMarkup(const QByteArray& tex)
{
    const qsizetype body = tex.indexOf("\\begin{document}");
    for (qsizetype i = qMax<qsizetype>(0, body); i < tex.size(); ++i) {
        if (tex[i] == '\\') {
            ++i;
            continue;
        }
        if (tex[i] == '%' || tex[i] == '#')
            return i;
    }
    return -1;
}

void ExpectNoControlCodes(const QByteArray& out, const char* where)
{
    for (const char c : out)
        if (uchar(c) < 32 && c != '\t' && c != '\r' && c != '\n') {
            ADD_FAILURE() << where << ": control code " << int(c);
            return;
        }
}

// The lists that begin with the submitter's text block.
bool WritesCreatorBlock(const EveryListCase& c)
{
    const QByteArray name(c.name);
    return name.startsWith("ancestors") || name.startsWith("descendants") || name == "family-alphabetical" ||
           name == "family-stems";
}

TEST_F(ListSafetyTest, HostileValuesStayTextInEveryListAndFormat)
{
    // Names, places, causes, religions, task texts, source fields, citation
    // pages, witnesses, godparents and the submitter's name and address lines
    // (in the text block and, by its name, in every title) carry codes 3 and
    // 4 around an element, a script element, quotes, braces, a backslash and
    // TeX's specials; the submitter also the codes 1, 5, 7 and 16/17.
    ShowLivingPersonsInFull();
    ASSERT_TRUE(OpenFixture("hostile.ged"));
    FillLookupLists(true);
    Options().PbAuthor = true;
    const TOptions defaults = Options();
    for (const EveryListCase& c : EveryList()) {
        for (int format : {lfText, lfHtml, lfRtf, lfWordDoc, lfLatex}) {
            const std::string where = std::string(c.name) + " format " + std::to_string(format);
            SCOPED_TRACE(where);
            Options() = defaults;
            ListRunChoices() = TListRunChoices{};
            c.setup();
            const QByteArray out = WriteListFile(format, [&] { return c.run(ltFile); });
            ASSERT_FALSE(out.isEmpty());
            // The values reached the file: the block's first and last line,
            // the title's submitter.
            if (WritesCreatorBlock(c)) {
                EXPECT_TRUE(out.contains("Subfirst"));
                EXPECT_TRUE(out.contains("Sublast"));
            }
            if (format != lfRtf && format != lfWordDoc) {
                EXPECT_TRUE(out.contains("Subfirst")) << "the creator line in the title";
            }
            ExpectNoControlCodes(out, where.c_str());
            if (format == lfHtml) {
                ExpectOnlyOwnElements(QString::fromUtf8(out), where.c_str());
            } else if (format == lfRtf || format == lfWordDoc) {
                QByteArray at;
                EXPECT_TRUE(BracesBalance(out, &at)) << at.toStdString();
            } else if (format == lfLatex) {
                QByteArray at;
                EXPECT_TRUE(BracesBalance(out, &at)) << at.toStdString();
                const qsizetype bad = UnescapedLatexMarkup(out);
                EXPECT_LT(bad, 0) << out.mid(qMax<qsizetype>(0, bad - 60), 120).toStdString();
            } else {
                EXPECT_TRUE(out.contains("<script>")) << "the text keeps the value as it is";
            }
        }
    }
    Options() = defaults;
    TOptions& o = Options();
    o.HTMLNotes = o.HTMLSources = true;
    o.HTMLDatenschutz = false;
    o.HTMLWithAuthorsAdress = true;
    for (const int kind : {ppSinglePage, ppWebSite, ppHandheldSite, ppHelpSource}) {
        SCOPED_TRACE(kind);
        const QString folder = m_dir.filePath(QStringLiteral("site%1").arg(kind));
        QDir().mkpath(folder);
        ASSERT_TRUE(ExportPersonPages(
            kind, folder + (kind == ppHelpSource ? QStringLiteral("/help.hpj") : QStringLiteral("/index.htm"))));
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        int pages = 0;
        QByteArray all;
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray page = f.readAll();
            const std::string where = QDir(folder).relativeFilePath(path).toStdString();
            if (path.endsWith(u".bmp"))
                continue;
            ExpectNoControlCodes(page, where.c_str());
            if (kind == ppHelpSource) {
                QByteArray at;
                EXPECT_TRUE(BracesBalance(page, &at)) << where << ": " << at.toStdString();
            } else {
                ExpectOnlyOwnElements(QString::fromUtf8(page), where.c_str());
            }
            all += page;
            ++pages;
        }
        EXPECT_GE(pages, 1);
        // The address lines, first and last, are on the start page.
        EXPECT_TRUE(all.contains("Subfirst"));
        EXPECT_TRUE(all.contains("Sublast"));
    }
}

// ---- valid HTML ----

// What "tidy -errors" says about the file (empty when it is valid); null
// when tidy is not installed.
std::optional<QString> TidyComplaints(const QString& path)
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tidy, {QStringLiteral("-errors"), QStringLiteral("-q"), path});
    if (!process.waitForFinished(60000))
        return QStringLiteral("tidy did not finish");
    return QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput()).trimmed();
}

TEST_F(ListSafetyTest, EveryHtmlListIsValid)
{
    // Headings of surname and place groups are bold across both cells.
    ShowLivingPersonsInFull();
    const TOptions defaults = Options();
    bool checked = false;
    const struct {
        QString file;
        const char* youngest;
        const char* oldest;
        bool everyList;  // royal92 has no tasks, witnesses, godparents...
    } files[] = {
        {FixtureDir() + QStringLiteral("/lists/untidy.ged"), "@I7@", "@I1@", true},
        {FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged"), "@I115@", "@I1@", false},
    };
    for (const auto& f : files) {
        ASSERT_TRUE(Open(f.file));
        FillLookupLists(true);
        for (const EveryListCase& c : EveryList(f.youngest, f.oldest)) {
            SCOPED_TRACE(std::string(c.name) + " of " + f.file.toStdString());
            Options() = defaults;
            ListRunChoices() = TListRunChoices{};
            c.setup();
            const QString name = QString::fromLatin1(c.name);
            const QByteArray out = WriteListFile(lfHtml, [&] { return c.run(ltFile); }, name);
            if (out.isEmpty()) {
                EXPECT_FALSE(f.everyList);
                continue;
            }
            // Every element opened in a cell is closed in it.
            for (const QByteArray& row : out.split('\n')) {
                const qsizetype bold = row.indexOf("<b>");
                const qsizetype cellEnd = bold < 0 ? -1 : row.indexOf("</td>", bold);
                EXPECT_FALSE(cellEnd >= 0 && cellEnd < row.indexOf("</b>", bold)) << row.toStdString();
            }
            const std::optional<QString> complaints = TidyComplaints(m_dir.filePath(name + QStringLiteral(".htm")));
            if (!complaints)
                continue;
            checked = true;
            // Errors and nesting warnings; the hint that a table could
            // describe itself is no fault of the mark-up.
            for (const QString& line : complaints->split(u'\n', Qt::SkipEmptyParts))
                EXPECT_TRUE(line.contains(QStringLiteral("lacks \"summary\" attribute"))) << qPrintable(line);
        }
    }
    if (!checked)
        GTEST_SKIP() << "tidy is not installed";
}

// ---- living persons stay private ----

TEST_F(ListSafetyTest, LivingPersonsStayPrivateInEveryList)
{
    // Lena (born 14 JUN 1990, christened, an occupation since 2015, married
    // 2018, a source cited at her birth, a note, a source cited with a page,
    // an address, a task), Jan (born 1988 at a place only he uses) and Rita
    // (born 1945, a note; the wife of Paul, dead long enough, their marriage
    // of 1966 with a place, a note and a source of its own) live; the privacy
    // options are at their defaults: names only, no dates, notes or sources
    // of the living.
    ASSERT_TRUE(OpenFixture("privacy.ged"));
    FillLookupLists(true);
    const QStringList secrets{QStringLiteral("1990"),        QStringLiteral("1988"),
                              QStringLiteral("2018"),        QStringLiteral("2015"),
                              QStringLiteral("2019"),        QStringLiteral("1945"),
                              QStringLiteral("1966"),        QStringLiteral("geheime Notiz"),
                              QStringLiteral("Geheimseite"), QStringLiteral("Ritas Notiz"),
                              QStringLiteral("Familiengeheimnis"), QStringLiteral("Neuer Weg"),
                              QStringLiteral("Hafenstra")};
    // Places and sources name only who may be tied to them (the places lists
    // show the places themselves, the sources lists the source records).
    const QStringList tiedSecrets{QStringLiteral("Lena"), QStringLiteral("Meier"), QStringLiteral("Sommer")};
    const QString placeOnlyOfTheLiving = QStringLiteral("Laboe");
    const QStringList citedOnlyWithTheLiving{QStringLiteral("Klinikakte"), QStringLiteral("Scheidungsakte")};
    // Paul's only citation is the one of the family he shares with Rita.
    const QString citingOnlyWithTheLiving = QStringLiteral("Vogel, Paul");
    // Citations with their pages.
    Options().ListShortenSources = false;
    const TOptions defaults = Options();
    for (const EveryListCase& c : EveryList("@I6@", "@I1@")) {
        for (int format : {lfText, lfHtml}) {
            SCOPED_TRACE(std::string(c.name) + " format " + std::to_string(format));
            Options() = defaults;
            ListRunChoices() = TListRunChoices{};
            c.setup();
            const QString out = QString::fromUtf8(WriteListFile(format, [&] { return c.run(ltFile); }));
            ASSERT_FALSE(out.isEmpty());
            for (const QString& secret : secrets)
                EXPECT_FALSE(out.contains(secret)) << qPrintable(secret) << "\n" << qPrintable(out);
            const QByteArray name(c.name);
            if (name.startsWith("places") || name.startsWith("sources")) {
                for (const QString& secret : tiedSecrets)
                    EXPECT_FALSE(out.contains(secret)) << qPrintable(secret) << "\n" << qPrintable(out);
            }
            if (!name.startsWith("places")) {
                EXPECT_FALSE(out.contains(placeOnlyOfTheLiving)) << qPrintable(out);
            }
            // Sorted by sources, the list shows every source record.
            if (name != "sources-by-sources") {
                for (const QString& secret : citedOnlyWithTheLiving)
                    EXPECT_FALSE(out.contains(secret)) << qPrintable(secret) << "\n" << qPrintable(out);
            }
            if (name.startsWith("sources")) {
                EXPECT_FALSE(out.contains(citingOnlyWithTheLiving)) << qPrintable(out);
            }
        }
    }
    // Shown in full, the same lists carry each of these texts: the fixture
    // holds what the defaults keep back.
    ShowLivingPersonsInFull();
    const TOptions full = Options();
    const QString family = WriteListText([] { return WriteDescendantFamilyList(nullptr, ltFile, 4, 0, false); });
    for (const char* shown : {"1990", "geheime Notiz", "Klinikakte", "Geheimseite", "Neuer Weg", "1966", "Laboe",
                              "Familiengeheimnis", "Scheidungsakte"})
        EXPECT_TRUE(family.contains(QString::fromLatin1(shown))) << shown << "\n" << qPrintable(family);
    Options() = full;
    Options().OLOption = 2;
    const QString places = WriteListText([] { return WritePlacesList(ltFile); });
    EXPECT_TRUE(places.contains(QStringLiteral("Meier, Jan"))) << qPrintable(places);
    Options() = full;
    const QString sources = WriteListText([] { return WriteSourcesList(ltFile, 0); });
    for (const QString& shown : citedOnlyWithTheLiving + QStringList{QStringLiteral("Vogel, Lena"),
                                                                      citingOnlyWithTheLiving})
        EXPECT_TRUE(sources.contains(shown)) << qPrintable(shown) << "\n" << qPrintable(sources);

    // The event list of the living shows their birthdays: that is its use.
    Options() = defaults;
    ListRunChoices() = TListRunChoices{};
    ListRunChoices().PersonGroup = 1;
    const QString birthdays = QString::fromUtf8(WriteListFile(lfText, [] { return WriteEventList(ltFile); }));
    EXPECT_TRUE(birthdays.contains(QStringLiteral("Lena"))) << qPrintable(birthdays);

    // The web site with its privacy option leaves the living out, also from
    // the families they share with the dead; without it the site shows them.
    const QStringList sharedFamily{QStringLiteral("1966"), placeOnlyOfTheLiving,
                                   QStringLiteral("Familiengeheimnis"), QStringLiteral("Scheidungsakte")};
    for (const bool privacy : {true, false}) {
        Options() = defaults;
        Options().HTMLDatenschutz = privacy;
        for (const int kind : {ppSinglePage, ppWebSite, ppHandheldSite}) {
            SCOPED_TRACE("site " + std::to_string(kind) + (privacy ? " private" : " open"));
            const QString folder = m_dir.filePath(QStringLiteral("site%1-%2").arg(kind).arg(privacy));
            QDir().mkpath(folder);
            ASSERT_TRUE(ExportPersonPages(kind, folder + QStringLiteral("/index.htm")));
            QString pages;
            QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                pages += QString::fromUtf8(f.readAll());
            }
            for (const QString& secret : privacy ? secrets + sharedFamily + citedOnlyWithTheLiving : sharedFamily)
                EXPECT_EQ(pages.contains(secret), !privacy) << qPrintable(secret);
        }
    }
}

// The lines below a place's heading in the text form of the places list.
QStringList SafetyLinesUnderPlace(const QString& list, const QString& heading)
{
    QStringList below;
    bool in = false;
    for (const QString& line : list.split(u'\n')) {
        if (!line.startsWith(u' ') && !line.trimmed().isEmpty())
            in = line.trimmed() == heading;
        else if (in && !line.trimmed().isEmpty())
            below << line.trimmed();
    }
    return below;
}

// A dead partner is named under the place of his marriage with a living
// partner only where the family's stricter privacy shows its facts; under
// his own places he stays named.
TEST_F(ListSafetyTest, APlaceOfAFamilyWithTheLivingNamesNoPartner)
{
    const struct {
        const char* file;
        int option;
        const char* heading;
        const char* named;  // "|"-joined lines below the heading
        bool full;          // the living shown in full
    } cases[] = {
        {"living-widow-privacy.ged", 1, "Wedplacesecret [2]", "", false},
        {"living-widow-privacy.ged", 2, "Wedplacesecret [2]", "", false},
        {"living-widow-privacy.ged", 3, "Wedplacesecret [2]", "", false},
        {"living-widow-privacy.ged", 1, "Oldtown [1]", "Olden [1]", false},
        {"living-widow-privacy.ged", 2, "Oldtown [1]", "Olden, Otto [1820 - 1900 (1 Child)]", false},
        {"living-mother-places.ged", 1, "Wedtown [2]", "", false},
        {"living-mother-places.ged", 2, "Wedtown [2]", "", false},
        {"living-mother-places.ged", 3, "Wedtown [2]", "", false},
        {"living-mother-places.ged", 1, "Mumtown [1]", "", false},
        // Shown in full, the family's place names both partners.
        {"living-widow-privacy.ged", 1, "Wedplacesecret [2]", "Livingston [1], Olden [1]", true},
        {"living-widow-privacy.ged", 2, "Wedplacesecret [2]",
         "Livingston, Lena Elfriede [14.06.1990]|Olden, Otto [1820 - 1900 (1 Child)]", true},
        {"living-mother-places.ged", 1, "Wedtown [2]", "Dead [1], Mum [1]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " option " + std::to_string(c.option) + " " + c.heading);
        ASSERT_TRUE(OpenFixture(c.file));
        FillLookupLists(true);
        if (c.full)
            ShowLivingPersonsInFull();
        Options().OLOrtsDetails = false;
        Options().OLOption = c.option;
        const QString list = WriteListText([] { return WritePlacesList(ltFile); });
        ASSERT_TRUE(list.contains(QStringLiteral("\n") + QString::fromLatin1(c.heading))) << qPrintable(list);
        EXPECT_EQ(SafetyLinesUnderPlace(list, QString::fromLatin1(c.heading)).join(u'|'), QString::fromUtf8(c.named))
            << qPrintable(list);
        ResetOptionsToDefaults();
    }
}

}  // namespace
}  // namespace wzk::test
