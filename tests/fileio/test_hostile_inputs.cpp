// Hostile inputs: files a few lines of code make big enough that a
// quadratic reader takes minutes or a careless one exhausts memory.  Each
// case runs in a child process under a guard against a runaway: ten times
// its CPU figure on a quiet machine and never under 30 s, and the memory
// its sound figure allows.  The quadratic paths these cases catch took
// minutes or gigabytes, so the guard still fails them, while a busy
// machine (shared cores, a cold cache) cannot.  CPU time, not the clock;
// the clock only ends a case that hangs.  These are no speed checks: the
// figures live in bench/bench_hostile.

#include "GedcomSaves.h"
#include "NativeTestSupport.h"
#include "ScriptedUi.h"

#include "core/Ages.h"
#include "core/Family.h"
#include "core/LinkCheck.h"
#include "fileio/CsvFormat.h"
#include "fileio/CsvReader.h"
#include "fileio/CsvWriter.h"
#include "fileio/DataDump.h"
#include "fileio/GedcomLineReader.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "fileio/NativeReader.h"
#include "fileio/NativeWriter.h"
#include "fileio/XmlWriter.h"
#include "importers/ImportReport.h"
#include "platform/Pictures.h"
#include "services/Language.h"
#include "services/TextConversion.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <functional>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <arpa/inet.h>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wzk::test {
namespace {

// What a case takes: its CPU seconds on a quiet machine (as bench_hostile
// prints them) and the megabytes of data memory it may use (for a check in
// this process, on top of what the process holds already).  Data, not
// address space, and never below 1 GB in this process: thread stacks and
// heaps and Qt's start reserve hundreds of MB that stay untouched.
struct Bound {
    double quiet = 0.1;
    unsigned megabytes = 1024;
};

// The CPU guard of a case: ten times its quiet figure, never under 30 s.
rlim_t CpuGuardSeconds(const Bound& bound)
{
    return std::max<rlim_t>(30, rlim_t(std::ceil(10 * bound.quiet)));
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers make the program a few times slower.
constexpr unsigned kSlowdown = 5;
#else
constexpr unsigned kSlowdown = 1;
#endif

// The child's limits: CPU time (the soft limit sends SIGXCPU), the clock
// for a case that waits instead of working, and the data memory.
void LimitChild(const Bound& bound, rlim_t data)
{
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer maps terabytes of shadow memory up front.
    const rlimit memory{data, data};
    setrlimit(RLIMIT_DATA, &memory);
#else
    (void)data;
#endif
    const rlimit noCore{0, 0};  // SIGXCPU would leave a core file
    setrlimit(RLIMIT_CORE, &noCore);
    const rlim_t seconds = CpuGuardSeconds(bound) * kSlowdown;
    const rlimit cpu{seconds, seconds + 2};
    setrlimit(RLIMIT_CPU, &cpu);
    alarm(unsigned(4 * seconds + 30));
}

// The data memory the process holds already: the forked child inherits
// it (memory kept by the earlier tests of this binary), and the limit is
// for what the check itself takes.
rlim_t DataInUse()
{
    unsigned long long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmData: %llu kB", &kb) == 1)
                break;
        std::fclose(f);
    }
    return rlim_t(kb) << 10;
}

// Waits for the child: "" when it ended with status 0, else what went
// wrong (a limit, a signal, or what `failed` tells of its status) with the
// CPU time it took.
std::string OutcomeOf(pid_t pid, std::string (*failed)(int status))
{
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return "waitpid failed";
    }
    std::string problem;
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        problem = signal == SIGXCPU   ? "over the CPU time limit"
                  : signal == SIGALRM ? "over the time limit (waiting, not working)"
                                      : "killed by signal " + std::to_string(signal);
    } else if (WEXITSTATUS(status) != 0) {
        problem = failed(WEXITSTATUS(status));
    }
    if (problem.empty())
        return problem;
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    char figures[48];
    std::snprintf(figures, sizeof figures, " (%.1f s CPU)", cpu);
    return problem + figures;
}

// Runs the check in a forked child under the bound.  Returns "" when it
// held, else what went wrong (a limit, out of memory, failed).
std::string RunBounded(const std::function<bool()>& check, const Bound& bound)
{
    fflush(nullptr);
    const rlim_t inUse = DataInUse();
    const pid_t pid = fork();
    if (pid < 0)
        return "fork failed";
    if (pid == 0) {
        LimitChild(bound, inUse + (rlim_t(bound.megabytes) << 20));
        bool ok = false;
        try {
            ok = check();
        } catch (const std::bad_alloc&) {
            _exit(3);
        } catch (...) {
            _exit(4);  // never back into the test runner's loop
        }
        _exit(ok ? 0 : 1);
    }
    return OutcomeOf(pid, [](int status) {
        return std::string(status == 3 ? "out of memory" : status == 4 ? "an exception" : "wrong result");
    });
}

// An old-layout native file (format 105, 16-bit person numbers): a father
// whose child list names his children last to first, and the children, each
// naming him as father.
QByteArray OldLayoutWithChildren(int children)
{
    auto word = [](int v) {
        QByteArray d;
        d.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        return d;
    };
    Bytes b;
    b.raw({0x64, 0x62, 105, 0, 2}).word(210, 1252).word(204, children + 1).raw({1});
    b.raw({3}).text(101, "Vater").text(102, "Hans").item(125, word(1));
    for (int k = children; k >= 1; --k)
        b.item(155, word(k));
    b.raw({1});
    for (int k = 1; k <= children; ++k)
        b.raw({3}).text(102, QByteArray::number(k).constData()).item(151, word(0)).raw({1});
    b.raw({99});
    return b.get();
}

// A CSV of one person with the given number of distinct fact columns.
QByteArray CsvWithColumns(int columns)
{
    QByteArray header = "#REFN";
    QByteArray row = "I1";
    for (int k = 0; k < columns; ++k) {
        header += ";_X" + QByteArray::number(k);
        row += ";v";
    }
    return header + "\r\n" + row + "\r\n";
}

// A CSV of two persons whose columns each ask for the last occurrence of a
// tag of their own.
QByteArray CsvWithNumberedColumns(int columns)
{
    QByteArray header = "#REFN";
    QByteArray rows[2] = {"I1", "I2"};
    for (int k = 0; k < columns; ++k) {
        header += ";_X" + QByteArray::number(k) + ".1000";
        for (QByteArray& row : rows)
            row += ";v";
    }
    return header + "\r\n" + rows[0] + "\r\n" + rows[1] + "\r\n";
}

// A native file whose person has a note read in very many parts.
QByteArray NativeWithContinuations(int parts)
{
    Bytes b;
    b.raw({0x64, 0x62, 0x6F, 0x00, 0x02});
    b.word(210, 1252).empty(203).empty(217).empty(218).word(204, 1).raw({1});
    b.raw({3}).node(0, "INDI", "@I1@").empty(194);
    b.node(1, "NOTE").value("x");
    for (int k = 0; k < parts; ++k)
        b.text(197, "0123456789");
    b.raw({1}).raw({99});
    return b.get();
}

// An ANSEL GEDCOM whose person's note runs over the given CONC lines.
QByteArray AnselWithNote(const QByteArray& first, const QList<QByteArray>& conc)
{
    QByteArray d = "0 HEAD\n1 SOUR TESTPROG\n1 GEDC\n2 VERS 5.5.1\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NOTE " + first + "\n";
    for (const QByteArray& line : conc)
        d += "2 CONC " + line + "\n";
    return d + "0 TRLR\n";
}

// The lines of the node with the tag.
int CountTextLines(const TMyData* node, QStringView tag)
{
    int n = 0;
    while (node && node->FindChildN(tag, n))
        ++n;
    return n;
}

// Child ids of the family in line order.
QString ChildOrder(const TMyData* family)
{
    QStringList ids;
    for (int i = 0; i < FamilyChildCount(family); ++i)
        ids << GetFamilyChild(family, i)->XrefId;
    return ids.join(u' ');
}

// What the driver may take for a small file's chart, list, book or site
// (a Qt program starts with 150 to 400 MB of data, with its threads).
constexpr Bound kSmallOutput{0.2, 1024};

// The command-line driver (beside the test binary) in a process of its
// own, under the bound (for its whole data memory).  Returns "" when it
// ended with status 0, else what went wrong.
std::string RunDriver(const QStringList& args, const Bound& bound)
{
    QList<QByteArray> bytes{(QCoreApplication::applicationDirPath() + QStringLiteral("/wzk-out")).toLocal8Bit()};
    for (const QString& a : args)
        bytes << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return "fork failed";
    if (pid == 0) {
        LimitChild(bound, rlim_t(bound.megabytes) << 20);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return OutcomeOf(pid, [](int status) { return "exit status " + std::to_string(status); });
}

// What a well-formed output of each format is.  HTML: only the elements the
// program writes.
bool OnlyProgramElements(const QByteArray& html)
{
    static const QSet<QString> known{
        QStringLiteral("html"),  QStringLiteral("head"),  QStringLiteral("body"), QStringLiteral("meta"),
        QStringLiteral("title"), QStringLiteral("style"), QStringLiteral("link"), QStringLiteral("table"),
        QStringLiteral("tr"),    QStringLiteral("td"),    QStringLiteral("th"),   QStringLiteral("a"),
        QStringLiteral("b"),     QStringLiteral("u"),     QStringLiteral("i"),    QStringLiteral("br"),
        QStringLiteral("hr"),    QStringLiteral("h1"),    QStringLiteral("h2"),   QStringLiteral("h3"),
        QStringLiteral("p"),     QStringLiteral("div"),   QStringLiteral("span"), QStringLiteral("font"),
        QStringLiteral("center"), QStringLiteral("blockquote"), QStringLiteral("img"), QStringLiteral("ul"),
        QStringLiteral("li")};
    static const QRegularExpression tag(QStringLiteral("<\\s*/?\\s*([A-Za-z][A-Za-z0-9]*)"));
    bool any = false;
    for (auto it = tag.globalMatch(QString::fromUtf8(html)); it.hasNext();) {
        any = true;
        if (!known.contains(it.next().captured(1).toLower()))
            return false;
    }
    return any;
}

// RTF: every group closed, none closed before it opened.
bool RtfGroupsBalance(const QByteArray& rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '\\')
            ++i;  // an escaped brace or backslash, or the first letter of a word
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            return false;
    }
    return depth == 0 && rtf.startsWith("{\\rtf");
}

// LaTeX: braces balance, outside escapes and comments; the document ends.
bool LatexBracesBalance(const QByteArray& tex)
{
    int depth = 0;
    for (qsizetype i = 0; i < tex.size(); ++i) {
        const char c = tex[i];
        if (c == '\\')
            ++i;
        else if (c == '%')
            while (i + 1 < tex.size() && tex[i + 1] != '\n')
                ++i;
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            return false;
    }
    return depth == 0 && tex.contains("\\end{document}") && !tex.contains('\0');
}

bool WellFormedXml(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError() && !xml.isEmpty();
}

// One part of a DOCX file; empty when it is missing.
QByteArray DocxPart(const QString& path, const QString& name)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(name))
        return {};
    QuaZipFile part(&zip);
    return part.open(QIODevice::ReadOnly) ? part.readAll() : QByteArray();
}

// Every XML part of a DOCX file parses.
bool DocxPartsWellFormed(const QString& path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    int parts = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        if (!name.endsWith(u".xml") && !name.endsWith(u".rels"))
            continue;
        QuaZipFile part(&zip);
        if (!part.open(QIODevice::ReadOnly) || !WellFormedXml(part.readAll()))
            return false;
        ++parts;
    }
    return parts > 0;
}

// Every file the web site wrote: only the program's elements.
bool SiteHasOnlyProgramElements(const QString& dir)
{
    int pages = 0;
    QDirIterator it(dir, {QStringLiteral("*.htm")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (!OnlyProgramElements(ReadBytes(it.next())))
            return false;
        ++pages;
    }
    return pages > 1;
}

class HostileInputs : public NativeTest {
protected:
    void SetUp() override
    {
        NativeTest::SetUp();
        SetCsvListSeparator(u';');
        ImportReport().ClearReport();
    }
    void TearDown() override
    {
        SetCsvListSeparator(QChar());
        ImportReport().ClearReport();
        NativeTest::TearDown();
    }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        WriteBytes(path, bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(HostileInputs, EachOpensWithinTimeAndMemory)
{
    struct Case {
        const char* name;
        Bound bound;
        std::function<bool()> check;
    };
    const int children = 2000;
    const int columns = 50000;
    const QString oldLayout = Write(QStringLiteral("children.wzk"), OldLayoutWithChildren(children));
    const QString wide = Write(QStringLiteral("wide.csv"), CsvWithColumns(columns));
    const int parts = 200000;
    const QString continued = Write(QStringLiteral("parts.wzk"), NativeWithContinuations(parts));
    const int ats = 20'000'000;
    const QString atValue = Write(QStringLiteral("ats.ged"), "0 HEAD\n1 SOUR TESTPROG\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NOTE " +
                                                                 QByteArray(ats, '@') + "\n0 TRLR\n");
    const QString numbered = Write(QStringLiteral("numbered.csv"), CsvWithNumberedColumns(5000));
    const int marks = 700000;
    const QString carried = Write(QStringLiteral("marks.ged"), AnselWithNote("x", QList<QByteArray>(marks, "\xE2") << "e"));
    // Every godparent list names one person with a huge name many times.
    const int lists = 2000, perList = 200;
    QByteArray godparents = "0 HEAD\n1 SOUR TESTPROG\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME " +
                            QByteArray(300000, 'n') + " /Huge/\n";
    for (int i = 0; i < lists; ++i) {
        godparents += "0 @I" + QByteArray::number(i + 2) + "@ INDI\n1 NAME Kind /Klein/\n1 CHR\n2 _GODP ";
        for (int j = 0; j < perList; ++j)
            godparents += "@I1@, ";
        godparents += "\n";
    }
    const QString godparentFile = Write(QStringLiteral("godparents.ged"), godparents + "0 TRLR\n");
    const Case cases[] = {
        {"godparent lists naming one huge name very often", {0.1, 1024},
         [&] {
             if (!ImportGedcomFile(godparentFile, gimOpen, true) || AllData->PersonCount() != lists + 1)
                 return false;
             // The name would make every list thousands of times longer: the
             // lists keep their references, whole.
             const QString first = AllData->GetPerson(QStringLiteral("@I2@"))->GetGodparents();
             const QString last = AllData->GetPerson(QStringLiteral("@I%1@").arg(lists + 1))->GetGodparents();
             return !first.contains(u"nnnnnnnnnn") && first.count(u"@I1@") == perList && last.count(u"@I1@") == perList;
         }},
        {"old layout, one family of many children in reverse order", {0.1, 1024},
         [&] {
             if (!LoadNativeFile(oldLayout, 0, true))
                 return false;
             const TMyData* family = AllData->GetPerson(QStringLiteral("@I2@"))->GetParentFamily();
             return family && FamilyChildCount(family) == children &&
                    GetFamilyChild(family, 0)->XrefId == QStringLiteral("@I%1@").arg(children + 1);
         }},
        {"CSV with very many columns", {0.4, 1024},
         [&] {
             if (ImportCsvFile(wide, true) != 1)
                 return false;
             TPerson* p = FirstPerson(PersonListAnchor);
             return p && p->GetValueByPath(QStringLiteral("_X%1").arg(columns - 1)) == u"v";
         }},
        {"native value in very many continuation parts", {0.1, 1024},
         [&] {
             if (!LoadNativeFile(continued, 0, true))
                 return false;
             TPerson* p = AllData->GetPerson(QStringLiteral("@I1@"));
             return p && p->Data->GetValueByPath(u"NOTE").size() == 1 + 10 * parts;
         }},
        {"GEDCOM value of millions of @", {0.2, 1536},
         [&] {
             if (!ImportGedcomFile(atValue, gimOpen, true))
                 return false;
             TPerson* p = AllData->GetPerson(QStringLiteral("@I1@"));
             return p && p->GetNote().size() == ats / 2;
         }},
        {"CSV whose columns each make a thousand empty lines", {0.1, 1024},
         [&] { return ImportCsvFile(numbered, true) == 1 && AllData->PersonCount() == 2; }},
        {"ANSEL marks carried over very many CONC lines", {0.4, 1536},
         [&] {
             if (!ImportGedcomFile(carried, gimOpen, true))
                 return false;
             TPerson* p = AllData->GetPerson(QStringLiteral("@I1@"));
             return p && p->GetNote().size() == 1 + marks;  // the last mark joins the "e"
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunBounded(c.check, c.bound), "") << c.name;
}

// The damaged and generated files of tests/fixtures/hostile, each under
// the bound its sound figure allows, with the result a sound reader gives.
TEST_F(HostileInputs, DamagedAndGeneratedFilesGiveTheSoundResult)
{
    auto fixture = [](const char* name) { return FixtureDir() + QStringLiteral("/hostile/") + QLatin1String(name); };
    auto openGedcom = [&](const char* name) { return ImportGedcomFile(fixture(name), gimOpen, true); };
    auto note = [](const char* id) {
        const TRecordList* notes = AllData->GetRecordList(QStringLiteral("NOTE"));
        for (int i = 0; notes && i < notes->Count(); ++i)
            if (notes->IdAt(i) == QLatin1String(id))
                return notes->RecordAt(i)->GetValue();
        return QStringLiteral("(none)");
    };
    // The family lines after every one of three CSV saves and reads.
    auto familyAfterCsvRounds = [&](const char* name, QStringView tag, QStringView sub, int subs) {
        if (!openGedcom(name))
            return false;
        const QString csv = Write(QStringLiteral("round.csv"), {});
        for (int round = 0; round < 3; ++round) {
            if (WriteCsvFile(csv, false) != 1)
                return false;
            ClearAllData();
            if (ImportCsvFile(csv, true) != 1 || AllData->PersonCount() != 2)
                return false;
            const TMyData* family = AllData->GetPerson(QStringLiteral("@I1@"))->FindFamily(0);
            if (!family || CountTextLines(family, tag) != 1 || CountTextLines(family->FindChild(tag), sub) != subs)
                return false;
        }
        return true;
    };
    // Well-formed XML, whatever the data.
    auto wellFormedGedml = [] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!WriteXmlToDevice(buffer, QStringLiteral("x.gedml"), xkGedml, true))
            return false;
        QXmlStreamReader xml(buffer.data());
        while (!xml.atEnd())
            xml.readNext();
        return !xml.hasError();
    };
    // The outputs, each written by the driver under the case's bound.
    Bound bound;
    auto driver = [&](const char* name, QStringList args, const QString& out) {
        args.insert(args.size(), fixture(name));
        args << m_dir.filePath(out);
        const std::string problem = RunDriver(args, bound);
        if (!problem.empty())
            std::fprintf(stderr, "%s %s: %s\n", name, qUtf8Printable(args.join(u' ')), problem.c_str());
        return problem.empty();
    };
    auto output = [&](const QString& out) { return ReadBytes(m_dir.filePath(out)); };
    struct Case {
        const char* name;
        Bound bound;
        std::function<bool()> check;
    };
    const Case cases[] = {
        {"html-script-via-control-chars.ged", {0.1, 1024},
         [&] {
             // The codes around the text stay out: no element of the file's own.
             const char* name = "html-script-via-control-chars.ged";
             return driver(name, {QStringLiteral("site"), QStringLiteral("--show-living")}, QStringLiteral("site")) &&
                    SiteHasOnlyProgramElements(m_dir.filePath(QStringLiteral("site"))) &&
                    driver(name, {QStringLiteral("list"), QStringLiteral("ancestors"), QStringLiteral("--person"), QStringLiteral("I1")},
                           QStringLiteral("a.htm")) &&
                    OnlyProgramElements(output(QStringLiteral("a.htm"))) && output(QStringLiteral("a.htm")).contains("alert(1)");
         }},
        {"rtf-control-chars-in-name.ged", {0.1, 1024},
         [&] {
             return driver("rtf-control-chars-in-name.ged", {QStringLiteral("list"), QStringLiteral("names")}, QStringLiteral("n.rtf")) &&
                    RtfGroupsBalance(output(QStringLiteral("n.rtf"))) && output(QStringLiteral("n.rtf")).contains("gel");
         }},
        {"tex-nul-in-name.ged", {0.1, 1024},
         [&] {
             // The NUL no longer ends the line: the name's groups close.
             const QByteArray tex = driver("tex-nul-in-name.ged", {QStringLiteral("list"), QStringLiteral("names")}, QStringLiteral("n.tex"))
                                        ? output(QStringLiteral("n.tex"))
                                        : QByteArray();
             return LatexBracesBalance(tex) && tex.contains("gel");
         }},
        {"svg-control-char-in-name.ged", {0.1, 1024},
         [&] {
             const QByteArray svg = driver("svg-control-char-in-name.ged",
                                           {QStringLiteral("chart"), QStringLiteral("ancestor"), QStringLiteral("--person"), QStringLiteral("I1")},
                                           QStringLiteral("a.svg"))
                                        ? output(QStringLiteral("a.svg"))
                                        : QByteArray();
             return WellFormedXml(svg) && svg.contains("Anna") && svg.contains("Maria");
         }},
        {"docx-index-astral-surname.ged", {0.1, 1024},
         [&] {
             // The index letter is the whole character, not half its pair.
             return driver("docx-index-astral-surname.ged", {QStringLiteral("book"), QStringLiteral("family")}, QStringLiteral("f.docx")) &&
                    DocxPartsWellFormed(m_dir.filePath(QStringLiteral("f.docx")));
         }},
        {"hang-chart-5000-children.ged", {1.8, 1024},
         [&] {
             // One father of 5,000 children: the charts are drawn whole, in
             // about two seconds each with their SVG files (the descendant
             // chart ran past six minutes).
             for (const char* kind : {"descendant", "kinship"}) {
                 const QString out = QStringLiteral("wide-%1.svg").arg(QLatin1String(kind));
                 if (!driver("hang-chart-5000-children.ged",
                             {QStringLiteral("chart"), QLatin1String(kind), QStringLiteral("--person"), QStringLiteral("I1")}, out) ||
                     !output(out).contains("K4999"))
                     return false;
             }
             return true;
         }},
        {"slow-long-surname-16000.ged", {0.4, 1024},
         [&] {
             // The name is fitted to its frame and wrapped in the book
             // without measuring it again for every letter or page.
             const char* name = "slow-long-surname-16000.ged";
             const QStringList person{QStringLiteral("--person"), QStringLiteral("I1")};
             if (!driver(name, QStringList{QStringLiteral("chart"), QStringLiteral("ancestor")} << person, QStringLiteral("s.svg")) ||
                 !driver(name, QStringList{QStringLiteral("book"), QStringLiteral("ancestor")} << person, QStringLiteral("s.docx")) ||
                 !driver(name, QStringList{QStringLiteral("book"), QStringLiteral("ancestor")} << person, QStringLiteral("s.pdf")))
                 return false;
             const QByteArray svg = output(QStringLiteral("s.svg"));
             const QByteArray document = DocxPart(m_dir.filePath(QStringLiteral("s.docx")), QStringLiteral("word/document.xml"));
             return WellFormedXml(svg) && svg.contains("NNNN") && DocxPartsWellFormed(m_dir.filePath(QStringLiteral("s.docx"))) &&
                    document.contains(QByteArray(16000, 'N')) && output(QStringLiteral("s.pdf")).startsWith("%PDF-");
         }},
        {"memory-descendant-book-4000-generations.ged", {5.2, 2048},
         [&] {
             // Every generation is in the book; the number texts stop
             // growing (the consecutive numbers stand in past their length).
             const QString docx = QStringLiteral("d.docx");
             if (!driver("memory-descendant-book-4000-generations.ged",
                         {QStringLiteral("book"), QStringLiteral("descendant"), QStringLiteral("--person"), QStringLiteral("I3999")}, docx))
                 return false;
             const QByteArray document = DocxPart(m_dir.filePath(docx), QStringLiteral("word/document.xml"));
             return WellFormedXml(document) && document.contains("G3999") && document.contains("G0 ") &&
                    document.contains("1.1.1.1") && !document.contains(QByteArray("1.").repeated(130));
         }},
        {"roundtrip-level0-cont-loses-text.ged", {0.1, 1024},
         [&] {
             // Stray continuation records keep their lines and their text through saves.
             auto records = [] { return DataDumpText(*AllData).split(u'\n').filter(QRegularExpression(QStringLiteral("^0 "))); };
             if (!openGedcom("roundtrip-level0-cont-loses-text.ged"))
                 return false;
             const QStringList read = records();
             const QString ged = Write(QStringLiteral("c.ged"), {});
             for (int round = 0; round < 2; ++round) {
                 if (!WriteGedcomFile(ged, true, true))
                     return false;
                 ClearAllData();
                 if (!ImportGedcomFile(ged, gimOpen, true) || records() != read)
                     return false;
             }
             return read.size() == 4 && read.join(u'\n').contains(u"2 DATE 1959");
         }},
        {"ages-task-html-memory.ged", {0.1, 1024},
         [&] {
             // The task's text is nothing but closing tags: nothing is left of it.
             if (!openGedcom("ages-task-html-memory.ged"))
                 return false;
             const TMyData* todo = AllData->GetPerson(QStringLiteral("@I1@"))->Data->FindChild(u"_TODO");
             return todo && todo->GetValueByPath(u"DESC") == u"t" && todo->GetValueByPath(u"NOTE").isEmpty();
         }},
        {"myheritage-note-unclosed-tags.ged", {0.1, 1024},
         [&] { return openGedcom("myheritage-note-unclosed-tags.ged") && note("@N1@").startsWith(u"<a<a<a") &&
                      note("@N1@").size() > 900000; }},
        {"htmltotext-80k-closing-tags.txt", {0.1, 1024},
         [&] { return HtmlToText(QString::fromLatin1(ReadBytes(fixture("htmltotext-80k-closing-tags.txt")))).isEmpty(); }},
        {"ged-40000-persons-one-xref.ged", {0.7, 1536},
         [&] {
             if (!openGedcom("ged-40000-persons-one-xref.ged") || AllData->PersonCount() != 40000)
                 return false;
             QSet<QString> ids;
             for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
                 ids.insert(p->XrefId);
             return ids.size() == 40000 && ImportReport().ErsetztList.Lines.size() >= 39999;
         }},
        {"ged-godparent-xrefs-1mb.ged", {0.1, 1536},
         [&] {
             // The name would make the value thousands of times longer: it stays whole.
             if (!openGedcom("ged-godparent-xrefs-1mb.ged"))
                 return false;
             const QString godparents = AllData->GetPerson(QStringLiteral("@I2@"))->GetGodparents();
             return godparents.startsWith(u"@I1@ @I1@") && !godparents.contains(u"NNNN");
         }},
        {"ged-person-without-xref-lost.ged", {0.1, 1024},
         [&] {
             // The person gets a free id, the report says which, and every writer keeps it.
             if (!openGedcom("ged-person-without-xref-lost.ged") || AllData->PersonCount() != 2)
                 return false;
             TPerson* second = FirstPerson(PersonListAnchor);
             while (second && second->XrefId == u"@I1@")
                 second = second->Next;
             if (!second || second->GetBirthDate() != u"1900" ||
                 !ImportReport().ErsetztList.Lines.contains(TranslateKeyText(QStringLiteral("RecordWithoutId"), second->XrefId)))
                 return false;
             const QString ged = Write(QStringLiteral("p.ged"), {});
             const QString wzk = Write(QStringLiteral("p.wzk"), {});
             if (!WriteGedcomFile(ged, true, true) || WriteNativeFile(wzk, false) != 0)
                 return false;
             for (const QString& path : {ged, wzk}) {
                 ClearAllData();
                 const bool read = path.endsWith(u".ged") ? ImportGedcomFile(path, gimOpen, true) : LoadNativeFile(path, 0, true);
                 if (!read || AllData->PersonCount() != 2)
                     return false;
             }
             return true;
         }},
        {"ged-note-without-xref-loses-text.ged", {0.1, 1536},
         [&] {
             if (!openGedcom("ged-note-without-xref-loses-text.ged"))
                 return false;
             const QString ged = Write(QStringLiteral("n.ged"), {});
             if (!WriteGedcomFile(ged, true, true))
                 return false;
             ClearAllData();
             return ImportGedcomFile(ged, gimOpen, true) && note("") == u"first line\r\nsecond line";
         }},
        {"ged-date-cont-grows.ged", {0.1, 1024},
         [&] { return openGedcom("ged-date-cont-grows.ged") &&
                      AllData->GetPerson(QStringLiteral("@I1@"))->GetBirthDate() == u"1850\r\nabc"; }},
        {"ged-cont-with-subline-grows.ged", {0.1, 1024},
         [&] {
             // The line below the CONT line belongs to the note.
             if (!openGedcom("ged-cont-with-subline-grows.ged"))
                 return false;
             const TMyData* record = AllData->GetRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"));
             return record && record->GetValue() == u"First\r\n" && record->GetValueByPath(u"TIME") == u"x" &&
                    !record->FindChild(u"CONT");
         }},
        {"gedml-empty-element-name.ged", {0.1, 1024}, [&] { return openGedcom("gedml-empty-element-name.ged") && wellFormedGedml(); }},
        {"csv-family-event-doubles.ged", {0.1, 1024}, [&] { return familyAfterCsvRounds("csv-family-event-doubles.ged", u"MARR", u"SOUR", 2); }},
        {"csv-family-media-doubles.ged", {0.1, 1024}, [&] { return familyAfterCsvRounds("csv-family-media-doubles.ged", u"OBJE", u"FILE", 2); }},
        {"csv-family-place-doubles.ged", {0.1, 1024},
         [&] {
             if (!familyAfterCsvRounds("csv-family-place-doubles.ged", u"MARR", u"PLAC", 1))
                 return false;
             const TMyData* place = AllData->GetPerson(QStringLiteral("@I1@"))->FindFamily(0)->FindChild(u"MARR")->FindChild(u"PLAC");
             return place->GetValue() == u"Versailles" && CountTextLines(place, u"NOTE") == 2;
         }},
        {"j2k-huge-declared-size.j2k", {0.1, 1024},
         [&] { return DecodeJpeg2000(fixture("j2k-huge-declared-size.j2k")).isNull(); }},
        {"j2k-one-flipped-byte.j2k", {0.1, 1024},
         [&] { return DecodeJpeg2000(fixture("j2k-one-flipped-byte.j2k")).isNull(); }},
        {"csv-refn-with-linebreak.csv", {0.1, 1024},
         [&] {
             // The save writes the id on its line; the file opens again.
             if (ImportCsvFile(fixture("csv-refn-with-linebreak.csv"), true) != 1)
                 return false;
             const QString ged = Write(QStringLiteral("r.ged"), {});
             if (!WriteGedcomFile(ged, true, true) || ReadBytes(ged).contains("@I1\r\n"))
                 return false;
             ClearAllData();
             return ImportGedcomFile(ged, gimOpen, true) && AllData->PersonCount() == 1;
         }},
        {"csv-50000-columns.csv", {0.8, 1024},
         [&] {
             if (ImportCsvFile(fixture("csv-50000-columns.csv"), true) != 1 || AllData->PersonCount() != 3)
                 return false;
             const QString wzk = Write(QStringLiteral("wide.wzk"), {});
             if (WriteNativeFile(wzk, false) != 0)
                 return false;
             ClearAllData();
             return LoadNativeFile(wzk, 0, true) && AllData->PersonCount() == 3;
         }},
        {"slow-repair-duplicates-2000-marriages.ged", {0.4, 1024},
         [&] {
             // One husband in 2,000 families: the repair and the duplicate
             // search end in seconds (they took about a minute each).
             const QString file = fixture("slow-repair-duplicates-2000-marriages.ged");
             const QString pairs = m_dir.filePath(QStringLiteral("marriages-pairs.txt"));
             const QString protocol = m_dir.filePath(QStringLiteral("marriages-repair.txt"));
             for (const QStringList& args : {QStringList{QStringLiteral("repair"), file, protocol},
                                             QStringList{QStringLiteral("duplicates"), file, pairs}})
                 if (const std::string problem = RunDriver(args, bound); !problem.empty()) {
                     std::fprintf(stderr, "%s: %s\n", qUtf8Printable(args[0]), problem.c_str());
                     return false;
                 }
             return ReadBytes(protocol).contains("Total: 0") && QFileInfo::exists(pairs);
         }},
        {"repair-one-person-2000-names.ged", {0.2, 1024},
         [&] {
             // One person with 2,000 names: the repair pairs each name only
             // with those it could be merged with, and keeps them all.
             const QString protocol = m_dir.filePath(QStringLiteral("names-2000-repair.txt"));
             const QString saved = m_dir.filePath(QStringLiteral("names-2000-repaired.ged"));
             return RunDriver({QStringLiteral("repair"), fixture("repair-one-person-2000-names.ged"), protocol, QStringLiteral("--save"), saved},
                              bound) == "" &&
                    ReadBytes(protocol).endsWith("Total: 1\n") && ReadBytes(saved).count("\n1 NAME Given") == 2000;
         }},
        {"repair-one-person-4000-names-cubic.ged", {0.2, 1024},
         [&] {
             const QString protocol = m_dir.filePath(QStringLiteral("names-4000-repair.txt"));
             const QString saved = m_dir.filePath(QStringLiteral("names-4000-repaired.ged"));
             return RunDriver({QStringLiteral("repair"), fixture("repair-one-person-4000-names-cubic.ged"), protocol, QStringLiteral("--save"),
                               saved},
                              bound) == "" &&
                    ReadBytes(protocol).endsWith("Total: 1\n") && ReadBytes(saved).count("\n1 NAME Given") == 4000;
         }},
        {"(generated) one person citing 12,500 sources, one source cited 12,500 times", {0.4, 1024},
         [&] {
             // Citations of different sources, and of one source with
             // different pages: none is a duplicate, none is lost.
             QByteArray text = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Viel /Zitiert/\n";
             for (int i = 0; i < 12500; ++i)
                 text += "1 SOUR @S" + QByteArray::number(i) + "@\n";
             text += "0 @I2@ INDI\n1 NAME Oft /Zitiert/\n";
             for (int i = 0; i < 12500; ++i)
                 text += "1 SOUR @S0@\n2 PAGE " + QByteArray::number(i) + "\n";
             for (int i = 0; i < 12500; ++i)
                 text += "0 @S" + QByteArray::number(i) + "@ SOUR\n1 TITL Quelle " + QByteArray::number(i) + "\n";
             const QString file = Write(QStringLiteral("citations.ged"), text + "0 TRLR\n");
             const QString protocol = m_dir.filePath(QStringLiteral("citations-repair.txt"));
             const QString saved = m_dir.filePath(QStringLiteral("citations-repaired.ged"));
             if (RunDriver({QStringLiteral("repair"), file, protocol, QStringLiteral("--save"), saved}, bound) != "")
                 return false;
             const QByteArray out = ReadBytes(saved);
             return ReadBytes(protocol) == "=== Durchlauf Nr. 1 ===\nTotal: 0\n" && out.count("\n1 SOUR @S") == 25000 &&
                    out.count("\n2 PAGE ") == 12500;
         }},
        {"crash-note-chain-4000-stack-overflow.ged", {0.3, 1024},
         [&] {
             // 4,000 notes, each linking the next: the book, the site and the
             // personal sheet are written (the record texts overflowed the stack).
             const char* name = "crash-note-chain-4000-stack-overflow.ged";
             const QStringList person{QStringLiteral("--person"), QStringLiteral("I1")};
             const QString sheet = QStringLiteral("chain-sheet.docx");
             return driver(name, {QStringLiteral("book"), QStringLiteral("family")}, QStringLiteral("chain-book.docx")) &&
                    DocxPartsWellFormed(m_dir.filePath(QStringLiteral("chain-book.docx"))) &&
                    driver(name, {QStringLiteral("site"), QStringLiteral("--show-living")}, QStringLiteral("chain-site")) &&
                    SiteHasOnlyProgramElements(m_dir.filePath(QStringLiteral("chain-site"))) &&
                    driver(name, QStringList{QStringLiteral("book"), QStringLiteral("sheets")} << person, sheet) &&
                    DocxPartsWellFormed(m_dir.filePath(sheet)) &&
                    DocxPart(m_dir.filePath(sheet), QStringLiteral("word/document.xml")).contains("Kette");
         }},
        {"slow-place-50000-repeated-parts.ged", {0.2, 1024},
         [&] {
             // One place of 50,000 equal parts is tidied to the one part in a
             // single pass (the statistics and the site took 88 s).
             const char* name = "slow-place-50000-repeated-parts.ged";
             if (!driver(name, {QStringLiteral("stats")}, QStringLiteral("place.csv")) ||
                 !driver(name, {QStringLiteral("site"), QStringLiteral("--show-living")}, QStringLiteral("place-site")))
                 return false;
             QByteArray pages;
             for (QDirIterator it(m_dir.filePath(QStringLiteral("place-site")), {QStringLiteral("*.htm")}, QDir::Files,
                                  QDirIterator::Subdirectories);
                  it.hasNext();)
                 pages += ReadBytes(it.next());
             return output(QStringLiteral("place.csv")).contains("\"4\tP\";\"1\"") && pages.contains("&#xA0;P") &&
                    !pages.contains("P,P");
         }},
        {"hang-40000-duplicate-fams-lines.ged", {0.3, 1024},
         [&] {
             // One person with 40,000 lines naming one family: the age
             // estimate reads each line once (the statistics took 57 s), and
             // the person, whose one child has no dates, counts as living.
             const char* name = "hang-40000-duplicate-fams-lines.ged";
             return driver(name, {QStringLiteral("stats")}, QStringLiteral("lines.csv")) &&
                    output(QStringLiteral("lines.csv")).contains("\"7\tliving\";\"2\"") &&
                    driver(name, {QStringLiteral("list"), QStringLiteral("family-facts")}, QStringLiteral("lines-facts.txt")) &&
                    output(QStringLiteral("lines-facts.txt")).contains("Persons: 2");
         }},
        {"200,000 lines naming one family: charts and lists", {3.2, 1024},
         [&] {
             // Every family, partner and child asked by its position: each
             // search goes on from the last, so the charts and lists read
             // the lines a few times, not once per line (all ran past 120 s).
             const QString file = Write(QStringLiteral("lines-200000.ged"),
                                        "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME A /B/\n1 SEX M\n" +
                                            QByteArray("1 FAMS @F1@\n").repeated(200000) +
                                            "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 @I2@ INDI\n1 NAME C /B/\n"
                                            "1 FAMC @F1@\n0 TRLR\n");
             const QStringList father{QStringLiteral("--person"), QStringLiteral("I1")};
             const QStringList both = QStringList(father) << QStringLiteral("--person2") << QStringLiteral("I2");
             struct Run {
                 QStringList args;
                 const char* out;
                 const char* shows;  // what the sound output holds
             };
             const Run runs[] = {
                 {QStringList{QStringLiteral("chart"), QStringLiteral("fan")} << father, "lines-fan.svg", ">A<"},
                 {QStringList{QStringLiteral("chart"), QStringLiteral("common")} << both, "lines-common.svg", ">C<"},
                 {QStringList{QStringLiteral("chart"), QStringLiteral("ancestor")} << QStringLiteral("--person") << QStringLiteral("I2"),
                  "lines-ancestor.svg", ">A<"},
                 {QStringList{QStringLiteral("list"), QStringLiteral("descendants")} << father, "lines-descendants.txt", "B, A"},
                 {{QStringLiteral("list"), QStringLiteral("family-stems")}, "lines-family.txt", "B, A"},
                 {{QStringLiteral("list"), QStringLiteral("family-facts")}, "lines-facts.txt", "Persons: 2"},
                 {{QStringLiteral("stats")}, "lines-stats.csv", "\"7\tliving\";\"2\""},
             };
             for (const Run& run : runs) {
                 const QString out = m_dir.filePath(QLatin1String(run.out));
                 if (const std::string problem = RunDriver(QStringList(run.args) << file << out, bound); !problem.empty()) {
                     std::fprintf(stderr, "%s: %s\n", run.out, problem.c_str());
                     return false;
                 }
                 const QByteArray bytes = ReadBytes(out);
                 if ((out.endsWith(u".svg") && !WellFormedXml(bytes)) || !bytes.contains(run.shows)) {
                     std::fprintf(stderr, "%s: not the sound output\n", run.out);
                     return false;
                 }
             }
             return true;
         }},
        {"own child through 100 family lines", {0.1, 1024},
         [&] {
             // The age estimate takes each person once a generation, not once
             // for every way to it (100 ways a generation made 10^12 calls):
             // six generations of 20 years.
             const QString file = Write(QStringLiteral("own-child.ged"),
                                        "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME A /B/\n1 SEX M\n" +
                                            QByteArray("1 FAMS @F1@\n").repeated(100) +
                                            "1 FAMC @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I1@\n0 TRLR\n");
             if (!ImportGedcomFile(file, gimOpen, true))
                 return false;
             TPerson* p = AllData->GetPerson(QStringLiteral("@I1@"));
             return p && p->FamilyCount() == 100 && EstimateAgeOfPerson(p) == 120;
         }},
        {"memory-family-facts-16000-siblings.ged", {0.3, 1024},
         [&] {
             // 16,000 children of one family: the walk over the connected
             // persons takes each once (it held 2 GB of siblings of siblings).
             const char* name = "memory-family-facts-16000-siblings.ged";
             if (!driver(name, {QStringLiteral("list"), QStringLiteral("family-facts")}, QStringLiteral("siblings.txt")))
                 return false;
             const QByteArray list = output(QStringLiteral("siblings.txt"));
             return list.contains("Persons: 16,000") && list.contains("Generations: 1");
         }},
        {"book-given-name-400k-quadratic.ged", {2.4, 1024},
         [&] {
             // A given name of 400,000 letters without a blank is laid out in
             // one pass and written whole (the layout measured it again for
             // every line: 7 s, a megabyte 38 s).
             const char* name = "book-given-name-400k-quadratic.ged";
             const QString docx = QStringLiteral("name.docx");
             if (!driver(name, {QStringLiteral("book"), QStringLiteral("family")}, docx) || !DocxPartsWellFormed(m_dir.filePath(docx)) ||
                 !DocxPart(m_dir.filePath(docx), QStringLiteral("word/document.xml")).contains(QByteArray(400000, 'x')))
                 return false;
             // The same with a megabyte.
             const QString longer = Write(QStringLiteral("name-1mb.ged"),
                                          ReadBytes(fixture(name)).replace(QByteArray(400000, 'x'), QByteArray(1000000, 'x')));
             const QString out = m_dir.filePath(QStringLiteral("name-1mb.docx"));
             return RunDriver({QStringLiteral("book"), QStringLiteral("family"), longer, out}, bound).empty() &&
                    DocxPart(out, QStringLiteral("word/document.xml")).contains(QByteArray(1000000, 'x'));
         }},
        {"site-2000-siblings-quadratic-size.ged", {1.0, 1024},
         [&] {
             // 2,000 children of one family: a page names the first hundred
             // siblings and counts the others (every page named all: 266 MB).
             const QString site = m_dir.filePath(QStringLiteral("children-site"));
             if (!driver("site-2000-siblings-quadratic-size.ged", {QStringLiteral("site"), QStringLiteral("--show-living")}, QStringLiteral("children-site")) ||
                 !SiteHasOnlyProgramElements(site))
                 return false;
             qint64 bytes = 0;
             int pages = 0;
             for (QDirIterator it(site, {QStringLiteral("*.htm")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
                 bytes += QFileInfo(it.next()).size();
                 ++pages;
             }
             const QByteArray page = ReadBytes(site + QStringLiteral("/index/zq_C5.htm"));
             return pages == 2001 && bytes < 40'000'000 && page.count("<tr>") == 101 &&
                    page.contains("1,899 further siblings") && page.contains(">K0 X<");
         }},
        {"one family of 10,000 children: web site", {1.2, 1024},
         [&] {
             // Every page names the first hundred siblings, read once for the
             // family (every child's page walked all siblings again: 15.7 s).
             QByteArray ged = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @F1@ FAM\n";
             for (int k = 0; k < 10000; ++k)
                 ged += "1 CHIL @C" + QByteArray::number(k) + "@\n";
             for (int k = 0; k < 10000; ++k)
                 ged += "0 @C" + QByteArray::number(k) + "@ INDI\n1 NAME K" + QByteArray::number(k) + " /X/\n1 FAMC @F1@\n";
             const QString file = Write(QStringLiteral("children-10000.ged"), ged + "0 TRLR\n");
             const QString site = m_dir.filePath(QStringLiteral("children-10000-site"));
             if (const std::string problem = RunDriver({QStringLiteral("site"), QStringLiteral("--show-living"), file, site}, bound); !problem.empty()) {
                 std::fprintf(stderr, "site: %s\n", problem.c_str());
                 return false;
             }
             qint64 bytes = 0;
             int pages = 0;
             for (QDirIterator it(site, {QStringLiteral("*.htm")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
                 bytes += QFileInfo(it.next()).size();
                 ++pages;
             }
             const auto page = [&](const char* id) { return ReadBytes(site + QStringLiteral("/index/zq_%1.htm").arg(QLatin1String(id))); };
             for (const char* id : {"C0", "C5000", "C9999"})
                 if (!OnlyProgramElements(page(id)) || page(id).count("<tr>") != 101 || !page(id).contains("9,899 further siblings"))
                     return false;
             return pages == 10001 && bytes < 100'000'000 && OnlyProgramElements(ReadBytes(site + QStringLiteral("/index.htm"))) &&
                    page("C0").contains(">K1 X<") && !page("C0").contains(">K0 X<") && page("C9999").contains(">K0 X<") &&
                    page("C5000").contains(">K99 X<") && !page("C5000").contains(">K100 X<");
         }},
        {"hang-40000-duplicate-fams-lines.ged: descendant book", {4.3, 1024},
         [&] {
             // One person of 40,000 lines naming one family: the one
             // partnership is written once, found without walking the
             // person's lines each time (12 s).
             const QString docx = QStringLiteral("lines-descendants.docx");
             if (!driver("hang-40000-duplicate-fams-lines.ged",
                         {QStringLiteral("book"), QStringLiteral("descendant"), QStringLiteral("--person"), QStringLiteral("I1")}, docx) ||
                 !DocxPartsWellFormed(m_dir.filePath(docx)))
                 return false;
             const QByteArray document = DocxPart(m_dir.filePath(docx), QStringLiteral("word/document.xml"));
             return document.count("A B / ...") == 1 && document.contains(">B1.1.<") && document.contains(">B, C<");
         }},
        {"hang-40000-duplicate-fams-lines.ged: personal and family sheets", {7.2, 1536},
         [&] {
             // The personal sheet lists the one partnership and its child
             // once, however often the lines name it (past 60 s); the family
             // sheets write the one family once.
             const char* name = "hang-40000-duplicate-fams-lines.ged";
             const QStringList person{QStringLiteral("--person"), QStringLiteral("I1")};
             const QString sheet = QStringLiteral("lines-sheet.docx");
             const QString families = QStringLiteral("lines-family-sheets.docx");
             if (!driver(name, QStringList{QStringLiteral("book"), QStringLiteral("sheets")} << person, sheet) ||
                 !DocxPartsWellFormed(m_dir.filePath(sheet)) ||
                 !driver(name, QStringList{QStringLiteral("book"), QStringLiteral("familysheets")} << person, families) ||
                 !DocxPartsWellFormed(m_dir.filePath(families)))
                 return false;
             const QByteArray document = DocxPart(m_dir.filePath(sheet), QStringLiteral("word/document.xml"));
             const QByteArray familySheet = DocxPart(m_dir.filePath(families), QStringLiteral("word/document.xml"));
             return document.count(">Partner:<") == 1 && document.count("C B") == 1 &&
                    familySheet.count(">Child:<") == 1 && familySheet.count("C B") == 2;
         }},
        {"make-sparse-picture.sh: a picture of one header and 2 GB of nothing", {0.2, 1024},
         [&] {
             // Header and size are checked before the picture is read: the
             // books and the site leave it out, in bounded memory, and the
             // site copies nothing of it.
             const QString folder = m_dir.filePath(QStringLiteral("sparse"));
             QDir().mkpath(folder);
             QProcess make;
             make.start(QStringLiteral("bash"), {fixture("make-sparse-picture.sh"), folder});
             if (!make.waitForFinished(60000) || make.exitCode() != 0)
                 return false;
             const QString ged = QDir(folder).filePath(QStringLiteral("picture-2gb-sparse.ged"));
             const QString site = m_dir.filePath(QStringLiteral("sparse-site"));
             const QString docx = m_dir.filePath(QStringLiteral("sparse.docx"));
             const QString sheets = m_dir.filePath(QStringLiteral("sparse-sheets.docx"));
             if (!RunDriver({QStringLiteral("book"), QStringLiteral("family"), ged, docx}, bound).empty() ||
                 !RunDriver({QStringLiteral("book"), QStringLiteral("sheets"), QStringLiteral("--person"), QStringLiteral("I1"),
                             ged, sheets},
                            bound)
                      .empty() ||
                 // the one person has no dates: presumed living, so shown only when asked
                 !RunDriver({QStringLiteral("site"), QStringLiteral("--show-living"), ged, site}, bound).empty())
                 return false;
             qint64 copied = 0;
             for (QDirIterator it(site, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
                 copied = std::max(copied, QFileInfo(it.next()).size());
             return DocxPartsWellFormed(docx) && DocxPartsWellFormed(sheets) &&
                    DocxPart(docx, QStringLiteral("word/document.xml")).contains("Pic") &&
                    !DocxPart(docx, QStringLiteral("word/document.xml")).contains("<w:drawing") &&
                    QFileInfo::exists(QDir(site).filePath(QStringLiteral("index.htm"))) && copied < 1024 * 1024;
         }},
        {"(generated) 200,000 family lines naming one family: sheet, descendant book, kinship chart", {0.7, 1024},
         [&] {
             // The family once, as if one line named it (22 s and 3.1 GB for
             // the sheet, 15 s for the book, minutes for the kinship chart
             // when every line was a partnership of its own).
             const auto family = [&](int lines) {
                 QByteArray ged = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Otto /Viel/\n1 SEX M\n";
                 ged += QByteArray("1 FAMS @F1@\n").repeated(lines);
                 ged += "0 @I2@ INDI\n1 NAME Eva /Frau/\n1 SEX F\n1 FAMS @F1@\n0 @I3@ INDI\n1 NAME Kind /Viel/\n"
                        "1 FAMC @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 TRLR\n";
                 return Write(QStringLiteral("fams-%1.ged").arg(lines), ged);
             };
             const QStringList person{QStringLiteral("--person"), QStringLiteral("I1")};
             const QList<QStringList> outputs{QStringList{QStringLiteral("book"), QStringLiteral("sheets")} << person,
                                              QStringList{QStringLiteral("book"), QStringLiteral("descendant")} << person,
                                              QStringList{QStringLiteral("chart"), QStringLiteral("kinship")} << person};
             for (const QStringList& args : outputs) {
                 const QString ext = args[0] == u"chart" ? QStringLiteral("txt") : QStringLiteral("docx");
                 QList<QByteArray> made;
                 for (const int lines : {1, 200000}) {
                     const QString out = m_dir.filePath(QStringLiteral("fams-%1-%2.%3").arg(args[1]).arg(lines).arg(ext));
                     const std::string problem = RunDriver(QStringList(args) << family(lines) << out, bound);
                     if (!problem.empty()) {
                         std::fprintf(stderr, "%s: %s\n", qUtf8Printable(args.join(u' ')), problem.c_str());
                         return false;
                     }
                     made << (ext == u"txt" ? ReadBytes(out) : DocxPart(out, QStringLiteral("word/document.xml")));
                 }
                 if (made[0].isEmpty() || made[0] != made[1] || !made[0].contains("Eva Frau") || !made[0].contains("Kind"))
                     return false;
             }
             return true;
         }},
    };
    for (const Case& c : cases) {
        ClearAllData();
        ImportReport().ClearReport();
        bound = c.bound;
        EXPECT_EQ(RunBounded(c.check, c.bound), "") << c.name;
    }
}

// No raw control code in the lines (a tab is text), and every record line's
// id one that reads back as it stands.
bool HoldsOnlyWholeLines(const QByteArray& ged)
{
    if (RawControlCode(ged) >= 0)
        return false;
    for (const QByteArray& line : ged.split('\n')) {
        if (!line.startsWith("0 @"))
            continue;
        const qsizetype end = line.indexOf(' ', 2);
        if (!coretext::IsXref(QString::fromUtf8(line.mid(2, end < 0 ? -1 : end - 2))))
            return false;
    }
    return true;
}

// The files whose saves once changed what they held, a damaged native file
// and the command-line driver offline, each under its bound.  A GEDCOM file
// is saved and read three times: every read holds what the first held, the
// three saves are alike, carry no raw control code and only valid ids.
TEST_F(HostileInputs, SavesSettleDamageIsReportedAndTheDriverStaysOffline)
{
    auto fixture = [](const char* name) { return FixtureDir() + QStringLiteral("/hostile/") + QLatin1String(name); };
    auto open = [&](const QString& path) {
        if (!ImportGedcomFile(path, gimOpen, true))
            return false;
        RunAfterReadSteps(gimOpen);
        return true;
    };
    auto settles = [&](const char* name, const std::function<bool()>& holds) {
        if (!open(fixture(name)) || !holds())
            return false;
        QByteArray saves[3];
        for (int i = 0; i < 3; ++i) {
            const QString ged = m_dir.filePath(QStringLiteral("settle%1.ged").arg(i));
            if (!WriteGedcomFile(ged, true, true))
                return false;
            saves[i] = ReadBytes(ged);
            ClearAllData();
            if (!HoldsOnlyWholeLines(saves[i]) || !open(ged) || !holds()) {
                std::fprintf(stderr, "%s, save %d:\n%s\n", name, i + 1, WithoutHeaderRecord(saves[i]).left(3000).constData());
                return false;
            }
        }
        return WithoutHeaderRecord(saves[0]) == WithoutHeaderRecord(saves[1]) &&
               WithoutHeaderRecord(saves[1]) == WithoutHeaderRecord(saves[2]);
    };
    auto person = [](const char* id) { return AllData->GetPerson(QString::fromLatin1(id)); };
    // The first line of the fixture that starts so, without its start.
    auto lineOf = [&](const char* name, const QByteArray& start) {
        for (const QByteArray& line : ReadBytes(fixture(name)).split('\n'))
            if (line.startsWith(start))
                return QString::fromUtf8(line.mid(start.size())).trimmed();
        return QString();
    };
    // The intact native file opens without a word and holds what holds
    // says; the damaged one is refused with "CorruptWzkFile", before the
    // open data changes.
    auto damagedRefused = [&](const char* damaged, const char* intact, const std::function<bool()>& holds) {
        TestUi().Reset();
        TestUi().answersByKey[QStringLiteral("OpenBackupFileInstead")] = IDNO;
        if (!LoadNativeFile(fixture(intact), 0, false) || !TestUi().Keys().isEmpty() || !holds())
            return false;
        const QString before = DataDumpText(*AllData);
        const bool read = LoadNativeFile(fixture(damaged), 0, false);
        return !read && TestUi().Keys().contains(QStringLiteral("CorruptWzkFile")) && DataDumpText(*AllData) == before;
    };
    // The import report names the line of the file as unused.
    auto reportsUnused = [](int line, const QString& text) {
        const QStringList& unused = ImportReport().IgnoriertList.Lines;
        const QString heading = TranslateKeyInt(QStringLiteral("UncorrectLineFound"), line);
        for (qsizetype at = 0; at + 1 < unused.size(); ++at)
            if (unused.at(at) == heading && unused.at(at + 1) == text)
                return true;
        return false;
    };
    struct Case {
        const char* name;
        Bound bound;
        std::function<bool()> check;
    };
    const Case cases[] = {
        {"note-email-at-split-grows-each-save.ged", {0.1, 1024},
         [&] {
             // The escaped "@" stands at the end of the first line's room.
             const QString note = lineOf("note-email-at-split-grows-each-save.ged", "1 NOTE ").replace(QStringLiteral("@@"), QStringLiteral("@"));
             return note.size() > 260 && note.count(u'@') == 1 &&
                    settles("note-email-at-split-grows-each-save.ged", [&] { return person("@I1@")->GetNote() == note; });
         }},
        {"roundtrip-tag-300-chars-grows.ged", {0.1, 1024},
         [&] {
             const QString line = lineOf("roundtrip-tag-300-chars-grows.ged", "1 _");
             const QString tag = u'_' + line.section(u' ', 0, 0);
             return tag.size() == 301 && settles("roundtrip-tag-300-chars-grows.ged", [&] {
                        const TMyData* custom = person("@I1@")->Data->FindChild(tag);
                        return custom && custom->GetValue() == u"value";
                    });
         }},
        {"roundtrip-level-100-line-grows.ged", {0.1, 1024},
         [&] {
             // Lines of level 100 and deeper continue the text of the deepest
             // line a tree may have.
             return settles("roundtrip-level-100-line-grows.ged", [&] {
                 const TMyData* node = person("@I1@")->Data;
                 while (node->FindChild(u"EVEN"))
                     node = node->FindChild(u"EVEN");
                 return node->Level == native::kMaxLevel &&
                        node->GetValue() == u"x99\r\n100 EVEN x100\r\n101 EVEN x101";
             });
         }},
        {"gedcom-writer-malformed-xrefs.ged", {0.1, 1024},
         [&] {
             // Every person keeps its name under a valid id.
             return settles("gedcom-writer-malformed-xrefs.ged", [&] {
                 QStringList surnames;
                 for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
                     if (!coretext::IsXref(p->XrefId) || NeedsNewXrefId(p->XrefId))
                         return false;
                     surnames << p->GetValueByPath(u"NAME.SURN");
                 }
                 surnames.sort();
                 return surnames == QStringList{"B", "D", "F", "H"};
             });
         }},
        {"gedcom-writer-raw-nul.ged", {0.1, 1024},
         [&] {
             const QString note = QStringLiteral("x") + QChar(0) + u'y' + QChar(0);
             return settles("gedcom-writer-raw-nul.ged", [&] { return person("@I1@")->GetNote() == note; });
         }},
        {"level0-conc-text-lost.ged", {0.1, 1024},
         [&] {
             // The stray sentence stays a record of its own, whole.
             return settles("level0-conc-text-lost.ged", [&] {
                 const TRecordList* stray = AllData->GetRecordList(QStringLiteral("CONC"));
                 return stray && stray->Count() == 1 &&
                        stray->IdAt(0) + stray->RecordAt(0)->GetValue() ==
                            u"Grandmother was born in the old mill near the river.";
             });
         }},
        {"wzk-one-byte-loses-5-of-6-persons.wzk", {0.1, 1024},
         [&] {
             // Reported before anything changes; the open data stays.
             TestUi().Reset();
             TestUi().answersByKey[QStringLiteral("OpenBackupFileInstead")] = IDNO;
             if (!LoadNativeFile(fixture("wzk-one-byte-loses-5-of-6-persons.intact.wzk"), 0, false) ||
                 AllData->PersonCount() != 6 || AllData->GetRecordList(QStringLiteral("FAM"))->Count() != 3 ||
                 !TestUi().Keys().isEmpty())
                 return false;
             const QString before = DataDumpText(*AllData);
             const bool read = LoadNativeFile(fixture("wzk-one-byte-loses-5-of-6-persons.wzk"), 0, false);
             return !read && TestUi().Keys().contains(QStringLiteral("CorruptWzkFile")) && DataDumpText(*AllData) == before;
         }},
        {"wzk-length-byte-swallows-fams.wzk", {0.1, 1024},
         [&] {
             // Read on, Otto's SEX value held the bytes of his birth and his
             // FAMS line, which were lost while his family still named him.
             return damagedRefused("wzk-length-byte-swallows-fams.wzk", "wzk-length-byte-swallows-fams.intact.wzk", [&] {
                 const TPerson* otto = person("@I1@");
                 return AllData->PersonCount() == 2 && otto && otto->GetValueByPath(u"SEX") == u"M" &&
                        otto->GetValueByPath(u"BIRT.DATE") == u"01.01.1900" && otto->GetValueByPath(u"FAMS") == u"@F1@";
             });
         }},
        {"wzk-version-byte-old-layout-garbage.wzk", {0.1, 1024},
         [&] {
             // Read in the old layout, families were made up and every id renumbered.
             return damagedRefused("wzk-version-byte-old-layout-garbage.wzk", "wzk-version-byte-old-layout-garbage.intact.wzk",
                                   [] {
                                       return AllData->PersonCount() == 69 &&
                                              AllData->GetRecordList(QStringLiteral("FAM"))->Count() == 19;
                                   });
         }},
        {"wzk-length-byte-swallows-fams.intact.wzk, FAM changed to FA", {0.1, 1024},
         [&] {
             // The family's type text with its last letter zero: the family
             // was read as a record of another type, its partners' FAMS
             // lines naming none.
             QByteArray bytes = ReadBytes(fixture("wzk-length-byte-swallows-fams.intact.wzk"));
             const qsizetype at = bytes.indexOf(QByteArray("FAM\0", 4));
             if (at < 0 || bytes.indexOf(QByteArray("FAM\0", 4), at + 1) >= 0)
                 return false;
             bytes[at + 2] = '\0';
             const QString damaged = Write(QStringLiteral("family-type.wzk"), bytes);
             TestUi().Reset();
             TestUi().answersByKey[QStringLiteral("OpenBackupFileInstead")] = IDNO;
             return !LoadNativeFile(damaged, 0, false) && TestUi().Keys().contains(QStringLiteral("CorruptWzkFile"));
         }},
        {"wzk-save-unreadable-tag-32767.ged", {0.1, 1024},
         [&] {
             // The native file holds the tag in two parts and opens again
             // with it (the save succeeded, the file was refused).
             const QString tag(32767, u'T');
             auto holds = [&] {
                 const TMyData* custom = person("@I1@") ? person("@I1@")->Data->FindChild(tag) : nullptr;
                 return AllData->PersonCount() == 2 && custom && custom->GetValue() == u"value";
             };
             const QString wzk = m_dir.filePath(QStringLiteral("long-tag.wzk"));
             if (!open(fixture("wzk-save-unreadable-tag-32767.ged")) || !holds() || !SaveWzkFile(wzk, false, false))
                 return false;
             ClearAllData();
             TestUi().Reset();
             return LoadNativeFile(wzk, 0, false) && TestUi().Keys().isEmpty() && holds();
         }},
        {"bom-mid-file-merges-two-persons.ged", {0.1, 1024},
         [&] {
             // The mark before Anna's record line glued it to Otto's last
             // value: two persons, Otto holding Anna's lines.
             return settles("bom-mid-file-merges-two-persons.ged", [&] {
                 const TPerson* anna = person("@I2@");
                 const TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"));
                 return AllData->PersonCount() == 3 && anna && anna->GetValueByPath(u"NAME.GIVN") == u"Anna" &&
                        anna->GetValueByPath(u"FAMS") == u"@F1@" && anna->GetNote() == u"first line\r\nsecond line" &&
                        person("@I1@")->GetValueByPath(u"FAMS") == u"@F1@" && !person("@I1@")->Data->FindChildN(u"FAMS", 1) &&
                        family && GetWife(family) == anna && GetHusband(family) == person("@I1@");
             });
         }},
        {"stray-trlr-drops-rest-of-file.ged", {0.1, 1024},
         [&] {
             // The records after the trailer are read, and the trailer is
             // named as an unused line.
             const ShippedLanguage english(QStringLiteral("English"));
             auto holds = [&] {
                 const TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"));
                 return AllData->PersonCount() == 2 && person("@I2@") && family && GetHusband(family) == person("@I2@");
             };
             if (!open(fixture("stray-trlr-drops-rest-of-file.ged")) || !reportsUnused(7, QStringLiteral("0 TRLR")))
                 return false;
             ClearAllData();
             if (!settles("stray-trlr-drops-rest-of-file.ged", holds))
                 return false;
             // With no person before it the file was refused as one of none.
             QByteArray bytes = ReadBytes(fixture("stray-trlr-drops-rest-of-file.ged"));
             bytes.replace("0 @I1@ INDI\n1 NAME Anna /Alt/\n", "");
             const QString first = Write(QStringLiteral("trailer-first.ged"), bytes);
             ClearAllData();
             TestUi().Reset();
             return ImportGedcomFile(first, gimOpen, false) && AllData->PersonCount() == 1 && person("@I2@") &&
                    !TestUi().Keys().contains(QStringLiteral("GedcomFileWithoutPersons"));
         }},
        {"record-without-type-dropped-on-ged-save.ged", {0.1, 1024},
         [&] {
             // Its lines landed in the header, and a GEDCOM save dropped
             // them without a word: they are named as unused lines.
             const ShippedLanguage english(QStringLiteral("English"));
             auto holds = [&] {
                 const TMyData* head = AllData->GetRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD"));
                 return AllData->PersonCount() == 1 && head && !head->FindChild(u"NAME") && !head->FindChild(u"SEX");
             };
             if (!open(fixture("record-without-type-dropped-on-ged-save.ged")) || !holds() ||
                 !reportsUnused(8, QStringLiteral("0 @I2@")) || !reportsUnused(9, QStringLiteral("1 NAME George /Washington/")) ||
                 !reportsUnused(10, QStringLiteral("1 SEX M")))
                 return false;
             ClearAllData();
             return settles("record-without-type-dropped-on-ged-save.ged", holds);
         }},
        {"wzk-out-fetches-links-stall-90s.ged", {0.1, 1024},
         [&] {
             // A listener that takes every connection and never answers.
             const int listener = socket(AF_INET, SOCK_STREAM, 0);
             sockaddr_in address{};
             address.sin_family = AF_INET;
             address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
             socklen_t size = sizeof address;
             if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                 listen(listener, 8) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
                 return false;
             QByteArray ged = ReadBytes(fixture("wzk-out-fetches-links-stall-90s.ged"));
             ged.replace("127.0.0.1:18766", "127.0.0.1:" + QByteArray::number(ntohs(address.sin_port)));
             const QString file = Write(QStringLiteral("links.ged"), ged);
             const QString out = m_dir.filePath(QStringLiteral("links.txt"));
             const std::string problem = RunDriver({QStringLiteral("check"), file, out}, {0.1, 1024});
             fcntl(listener, F_SETFL, O_NONBLOCK);
             const int connection = accept(listener, nullptr, nullptr);
             if (connection >= 0)
                 close(connection);
             close(listener);
             if (!problem.empty())
                 std::fprintf(stderr, "check: %s\n", problem.c_str());
             return problem.empty() && connection < 0 && QFileInfo::exists(out) &&
                    !QFileInfo::exists(m_dir.filePath(QStringLiteral("links.pics")));
         }},
    };
    for (const Case& c : cases) {
        ClearAllData();
        ImportReport().ClearReport();
        EXPECT_EQ(RunBounded(c.check, c.bound), "") << c.name;
    }
}

// Names, places and notes full of mark-up, special and control characters
// through every chart kind, list kind and format, book kind and the web
// site: each output well-formed for its format, the characters shown as
// text.
TEST_F(HostileInputs, MarkupAndControlCharactersKeepEveryOutputWellFormed)
{
    const QString file = FixtureDir() + QStringLiteral("/hostile/control-and-markup-characters.ged");
    QString place;
    for (const QByteArray& line : ReadBytes(file).split('\n'))
        if (place.isEmpty() && line.startsWith("2 PLAC "))
            place = QString::fromUtf8(line.mid(7)).trimmed();
    ASSERT_FALSE(place.isEmpty());
    const QString person = QStringLiteral("I1");
    auto wellFormed = [&](const QString& path) -> bool {
        const QByteArray out = ReadBytes(path);
        const QString ext = QFileInfo(path).suffix();
        if (ext == u"htm")
            return OnlyProgramElements(out) && !out.contains("<script");
        if (ext == u"rtf")
            return RtfGroupsBalance(out);
        if (ext == u"tex")
            return LatexBracesBalance(out);
        if (ext == u"svg")
            return WellFormedXml(out);
        if (ext == u"docx")
            return DocxPartsWellFormed(path);
        if (ext == u"pdf")
            return out.startsWith("%PDF-") && out.trimmed().endsWith("%%EOF");
        // Plain text: no control character but tab and line breaks.
        static const QRegularExpression control(QStringLiteral("[\\x00-\\x08\\x0B-\\x0C\\x0E-\\x1F]"));
        return !out.isEmpty() && !QString::fromUtf8(out).contains(control);
    };
    struct Run {
        QStringList args;  // before FILE and OUT
        QString out;
        const char* refusal = nullptr;  // a key the driver may answer instead (no such data)
    };
    std::vector<Run> runs;
    for (const char* kind : {"ancestor", "hourglass", "descendant", "kinship", "pages", "common", "line", "male", "female",
                             "oldest", "fan", "fanpages"}) {
        const bool two = QByteArray(kind) == "common" || QByteArray(kind) == "line";
        for (const char* ext : {"svg", "pdf"})
            runs.push_back({{QStringLiteral("chart"), QLatin1String(kind), QStringLiteral("--person"), two ? QStringLiteral("I3") : person,
                             QStringLiteral("--person2"), QStringLiteral("I4")},
                            QStringLiteral("chart-%1.%2").arg(QLatin1String(kind), QLatin1String(ext))});
    }
    for (const char* kind : {"ancestors", "ancestors-stems", "top-ancestors", "paternal-line", "maternal-line", "descendants",
                             "completeness", "descendant-summary", "family", "family-stems", "events", "events-by-years",
                             "names", "places", "tasks", "sources", "sources-by-sources", "family-facts", "godparents",
                             "witnesses", "addresses", "changes", "causes", "religions"}) {
        // The file's godparents and witnesses are texts and links of the
        // kinds these lists do not gather.
        const char* refusal = QByteArray(kind) == "godparents" ? "NoGodparentsFound"
                              : QByteArray(kind) == "witnesses" ? "NoWitnessesFound"
                                                                : nullptr;
        for (const char* ext : {"txt", "htm", "tex", "rtf", "pdf"})
            runs.push_back({{QStringLiteral("list"), QLatin1String(kind), QStringLiteral("--person"), person},
                            QStringLiteral("list-%1.%2").arg(QLatin1String(kind), QLatin1String(ext)), refusal});
    }
    for (const char* kind : {"sample", "ancestor", "descendant", "family", "village", "sheets", "familysheets"})
        for (const char* ext : {"docx", "pdf"})
            runs.push_back({{QStringLiteral("book"), QLatin1String(kind), QStringLiteral("--person"), person, QStringLiteral("--place"), place},
                            QStringLiteral("book-%1.%2").arg(QLatin1String(kind), QLatin1String(ext))});
    int written = 0;
    for (const Run& run : runs) {
        const QString out = m_dir.filePath(run.out);
        const std::string problem = RunDriver(QStringList(run.args) << file << out, kSmallOutput);
        if (run.refusal && !problem.empty() && !QFileInfo::exists(out))
            continue;
        EXPECT_EQ(problem, "") << run.out.toStdString();
        EXPECT_TRUE(problem.empty() && wellFormed(out)) << run.out.toStdString();
        ++written;
    }
    EXPECT_GE(written, int(runs.size()) - 10);
    const QString site = m_dir.filePath(QStringLiteral("site"));
    ASSERT_EQ(RunDriver({QStringLiteral("site"), QStringLiteral("--show-living"), file, site}, kSmallOutput), "");
    EXPECT_TRUE(SiteHasOnlyProgramElements(site));
    EXPECT_FALSE(ReadBytes(site + QStringLiteral("/index.htm")).contains("<script"));
    EXPECT_TRUE(ReadBytes(site + QStringLiteral("/index.htm")).contains("&lt;script&gt;"));
}

// A CSV cell of many megabytes opens in time.
// The driver's charts of a real file: the line of the oldest ancestor, a
// chart hundreds of times higher than wide, as a picture of the proposed
// size (within the sides a picture may have); poster PDFs titled with the
// chart; the page-based chart landscape as the option has it, portrait
// when asked.
TEST_F(HostileInputs, TheChartDriverKeepsPicturesWithinLimitsAndTitlesItsPdfs)
{
    const QString file = FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged");
    const auto chart = [&](const QString& kind, const QString& person, const QString& out, const QStringList& more = {}) {
        return RunDriver(QStringList{QStringLiteral("chart"), kind, QStringLiteral("--person"), person} << more << file
                             << m_dir.filePath(out),
                         kSmallOutput);
    };
    ASSERT_EQ(chart(QStringLiteral("oldest"), QStringLiteral("I1"), QStringLiteral("oldest.png")), "");
    const QImage oldest(m_dir.filePath(QStringLiteral("oldest.png")));
    ASSERT_FALSE(oldest.isNull());
    EXPECT_LE(std::max(oldest.width(), oldest.height()), 32767);
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    const auto info = [&](const QString& out) {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {m_dir.filePath(out)});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const auto landscape = [&](const QString& out) {
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info(out));
        return size.hasMatch() && size.captured(1).toDouble() > size.captured(2).toDouble();
    };
    for (const QString& kind : {QStringLiteral("ancestor"), QStringLiteral("fan"), QStringLiteral("pages")}) {
        SCOPED_TRACE(kind.toStdString());
        const QString out = kind + QStringLiteral(".pdf");
        ASSERT_EQ(chart(kind, QStringLiteral("I115"), out), "");
        EXPECT_TRUE(info(out).contains(QRegularExpression(QStringLiteral("Title:\\s+\\S.*William Windsor"))))
            << info(out).toStdString();
        EXPECT_TRUE(info(out).contains(QRegularExpression(QStringLiteral("Subject:\\s+Chart"))));
    }
    EXPECT_TRUE(landscape(QStringLiteral("pages.pdf")));
    ASSERT_EQ(chart(QStringLiteral("pages"), QStringLiteral("I115"), QStringLiteral("upright.pdf"), {QStringLiteral("--portrait")}),
              "");
    EXPECT_FALSE(landscape(QStringLiteral("upright.pdf")));
}

TEST_F(HostileInputs, LongCsvCellOpensWithinTimeAndMemory)
{
    const int size = 20'000'000;
    const QString path = Write(QStringLiteral("long.csv"), "#REFN;NOTE\r\nI1;\"" + QByteArray("ab\r\n\"\"").repeated(size / 6) + "\"\r\n");
    EXPECT_EQ(RunBounded([&] {
                  if (ImportCsvFile(path, true) != 1)
                      return false;
                  const QString note = FirstPerson(PersonListAnchor)->GetNote();
                  return note.size() == 5 * (size / 6) && note.startsWith(u"ab\r\n\"ab");
              }, {1.6, 1024}),
              "");
}

// Occurrence numbers make empty lines before them; the columns of a row
// together make at most the occurrence limit of them, so a column that
// would pass it is ignored and named in the report.
TEST_F(HostileInputs, CsvColumnsMakeBoundedEmptyLines)
{
    struct Case {
        const char* header;
        const char* refused;  // the column names in the report, "" for none
        const char* lines;    // number of lines below the person's root
    };
    const Case cases[] = {
        {"#REFN;EVEN.1000", "", "1000"},
        {"#REFN;EVEN.1;EVEN.2;EVEN.3;EVEN.3.DATE", "", "4"},
        {"#REFN;_A.1000;_B.2", "", "1002"},   // 999 + 1 empty lines: within
        {"#REFN;_A.1000;_B.3", "_B.3", "1000"},
        {"#REFN;_A.500;_B.500;_C.4;_A.501", "_C.4", "1001"},
        {"#REFN;_A.990.NOTE.11;_B.1", "", "1002"},
    };
    for (const Case& c : cases) {
        ClearAllData();
        ImportReport().ClearReport();
        QByteArray header(c.header);
        QByteArray row = "I1" + QByteArray(";v").repeated(int(header.count(';')));
        ASSERT_EQ(ImportCsvFile(Write(QStringLiteral("n.csv"), header + "\r\n" + row + "\r\n"), true), 1) << c.header;
        TPerson* p = FirstPerson(PersonListAnchor);
        ASSERT_TRUE(p) << c.header;
        int lines = 0;
        std::function<void(const TMyData*)> count = [&](const TMyData* n) {
            for (int i = 0; i < n->ChildCount(); ++i) {
                ++lines;
                count(n->GetChild(i));
            }
        };
        for (int i = 0; i < p->Data->ChildCount(); ++i)
            if (QStringList{"EVEN", "_A", "_B", "_C"}.contains(p->Data->GetChild(i)->GetTag())) {
                ++lines;
                count(p->Data->GetChild(i));
            }
        EXPECT_EQ(QString::number(lines), QString::fromLatin1(c.lines)) << c.header;
        const QString report = ImportReport().IgnoriertList.Lines.join(u'\n');
        EXPECT_EQ(report.contains(u"ColumnsMakeTooManyLines"), *c.refused != 0) << c.header;
        if (*c.refused) {
            EXPECT_TRUE(report.contains(QString::fromLatin1(c.refused))) << c.header;
        }
    }
}

// Marks at the end of a line belong to the letter the next CONC line starts
// with: the note reads as if written on one line.
TEST_F(HostileInputs, AnselMarksCarriedOverConcReadAsOneLine)
{
    struct Case {
        QByteArray first;
        QList<QByteArray> conc;
    };
    const Case cases[] = {
        {"Caf\xE2", {"e au lait"}},
        {"Caf\xE2", {"\xE3", "\xE8", "e"}},
        {"a\xE2", {"\xE3" "b\xE8", "\xE2", "c"}},
    };
    for (const Case& c : cases) {
        QByteArray joined = c.first;
        for (const QByteArray& line : c.conc)
            joined += line;
        ClearAllData();
        ASSERT_TRUE(ImportGedcomFile(Write(QStringLiteral("one.ged"), AnselWithNote(joined, {})), gimOpen, true));
        const QString expected = AllData->GetPerson(QStringLiteral("@I1@"))->GetNote();
        ClearAllData();
        ASSERT_TRUE(ImportGedcomFile(Write(QStringLiteral("conc.ged"), AnselWithNote(c.first, c.conc)), gimOpen, true));
        EXPECT_EQ(AllData->GetPerson(QStringLiteral("@I1@"))->GetNote(), expected) << joined.toHex().constData();
        EXPECT_FALSE(expected.contains(QChar(u'\xE2'))) << joined.toHex().constData();
    }
}

TEST(UndoubleAts, PairsLeftToRight)
{
    const char* cases[][2] = {{"", ""}, {"a@b", "a@b"}, {"@@", "@"}, {"@@@", "@@"}, {"@@@@", "@@"},
                              {"x@@y@@@z", "x@y@@z"}, {"@a@@", "@a@"}};
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c[0]);
        UndoubleAts(text);
        EXPECT_EQ(text, QString::fromLatin1(c[1])) << c[0];
    }
}

// The order of the children the father's list does not name is the one the
// exchange of lines leaves: the named ones first, in list order, then the
// others as the exchanges moved them.
TEST_F(HostileInputs, OldLayoutChildOrderKeepsTheExchangeOrder)
{
    auto word = [](int v) {
        QByteArray d;
        d.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        return d;
    };
    Bytes b;
    b.raw({0x64, 0x62, 105, 0, 2}).word(210, 1252).word(204, 5).raw({1});
    b.raw({3}).text(102, "Hans").item(125, word(1)).item(155, word(2)).item(155, word(4)).raw({1});
    for (int k = 1; k <= 4; ++k)
        b.raw({3}).text(102, QByteArray::number(k).constData()).item(151, word(0)).raw({1});
    b.raw({99});
    ASSERT_TRUE(LoadNativeFile(Write(QStringLiteral("ties.wzk"), b.get()), 0, true));
    EXPECT_EQ(ChildOrder(AllData->GetPerson(QStringLiteral("@I2@"))->GetParentFamily()),
              QStringLiteral("@I3@ @I5@ @I4@ @I2@"));
}

}  // namespace
}  // namespace wzk::test
