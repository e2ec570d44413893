// Hostile inputs at growing sizes: the time and peak memory each takes to
// open, every run in a child process of its own so the peaks do not mix.
// A linear reader doubles its time with the size; a quadratic one
// quadruples it.  Then the outputs of hostile data (books, lists, charts,
// statistics, the web site, the repair) made by the command-line driver beside this
// program: its processor time, peak memory and output size.
// Arguments: [--scale N] multiplies every size.

#include "BenchSupport.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/CsvFormat.h"
#include "fileio/CsvReader.h"
#include "fileio/GedcomReader.h"
#include "fileio/ImportWiring.h"
#include "fileio/NativeReader.h"
#include "fileio/NativeWriter.h"
#include "services/TextConversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wzk;

namespace {

// Two bytes, low byte first: 1252 becomes E4 04. Higher bits are dropped, so 65536 would come out
// as 0; callers must keep counts and lengths below that.
QByteArray Word(int v)
{
    QByteArray d;
    d.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    return d;
}

// Layout of one item: a tag byte, the length as a Word, then the data. "Hans" with its closing
// zero under tag 102 gives 66 05 00 and five bytes; empty data gives just the tag and a zero
// length.
void Item(QByteArray& b, int tag, const QByteArray& data)
{
    b.append(char(tag)).append(Word(int(data.size())));
    b.append(data);
}

// Old layout (format 105): a father whose child list names his children
// last to first, and the children naming him.
QByteArray OldLayoutWithChildren(int children)
{
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    QByteArray b("\x64\x62\x69\x00\x02", 5);
    Item(b, 210, Word(1252));
    // The count includes the father, hence one more than the children.
    Item(b, 204, Word(children + 1));
    // Each person's items stand between a byte 3 and a byte 1; the first byte 1 here comes before
    // the first person.
    b.append('\1').append('\3');
    Item(b, 102, QByteArray("Hans", 5));
    Item(b, 125, Word(1));
    // Persons are numbered from 0 in file order: the father is 0 and the children 1 to n. Three
    // children are listed as 3, 2, 1, so the list runs against the order in which the reader meets
    // them.
    for (int k = children; k >= 1; --k)
        Item(b, 155, Word(k));
    b.append('\1');
    for (int k = 1; k <= children; ++k) {
        b.append('\3');
        // The closing zero is part of the data and counts in the length: child 12 gets length 3.
        Item(b, 102, QByteArray::number(k) + '\0');
        // Refers back to person 0, the father.
        Item(b, 151, Word(0));
        b.append('\1');
    }
    b.append(char(99));
    return b;
}

// A native file whose person has a note read in very many parts.
QByteArray NativeWithContinuations(int parts)
{
    QByteArray b("\x64\x62\x6F\x00\x02", 5);
    Item(b, 210, Word(1252));
    Item(b, 203, {});
    Item(b, 217, {});
    Item(b, 218, {});
    Item(b, 204, Word(1));
    b.append('\1').append('\3');
    // Item 191 holds 0 before INDI and 1 before NOTE, matching the GEDCOM levels of a person and
    // of a line below it.
    Item(b, 191, QByteArray(1, '\0'));
    Item(b, 192, QByteArray("INDI", 5));
    Item(b, 193, QByteArray("@I1@", 5));
    Item(b, 194, {});
    Item(b, 191, QByteArray(1, '\1'));
    Item(b, 192, QByteArray("NOTE", 5));
    Item(b, 194, QByteArray("x", 2));
    // Each part adds ten digits and a closing zero, 14 bytes in the file with tag and length.
    // 100,000 parts make a note of a million characters, and a reader that copies the whole text
    // for each part takes quadratic time.
    for (int k = 0; k < parts; ++k)
        Item(b, 197, QByteArray("0123456789", 11));
    b.append('\1').append(char(99));
    return b;
}

// Two columns with the suffix ".1000" give the header "#REFN;_X0.1000;_X1.1000" and the row
// "I1;v;v". The semicolon must agree with the list separator set in main, and the single data row
// is why the callers expect an import result of 1.
QByteArray CsvWithColumns(int columns, const QByteArray& suffix)
{
    QByteArray header = "#REFN";
    QByteArray row = "I1";
    for (int k = 0; k < columns; ++k) {
        header += ";_X" + QByteArray::number(k) + suffix;
        row += ";v";
    }
    return header + "\r\n" + row + "\r\n";
}

// Common start of most GEDCOM inputs here; the caller adds the records and the closing TRLR. The
// AGES and MyHeritage inputs write their own head because they need another SOUR value.
QByteArray GedcomHead() { return "0 HEAD\n1 SOUR BENCH\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"; }

// persons INDI records all under the id @I1@.
QByteArray PersonsUnderOneId(int persons)
{
    QByteArray b = GedcomHead();
    for (int k = 0; k < persons; ++k)
        b += "0 @I1@ INDI\n1 NAME N" + QByteArray::number(k) + " /S/\n";
    return b + "0 TRLR\n";
}

// families FAM records all under the id @F1@.
QByteArray FamiliesUnderOneId(int families)
{
    QByteArray b = GedcomHead() + "0 @I1@ INDI\n1 NAME A /B/\n";
    for (int k = 0; k < families; ++k)
        b += "0 @F1@ FAM\n1 HUSB @I1@\n";
    return b + "0 TRLR\n";
}

// An AGES task whose text is kilobytes of closing tags "</a ".
QByteArray AgesTaskHtml(int kilobytes)
{
    // "</a " has 4 bytes, so 256 of them make a kilobyte. The single ">" comes after the last one,
    // so a search for the end of any earlier tag runs through all the rest.
    return "0 HEAD\n1 SOUR AGES\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME A /B/\n"
           "0 @T1@ _TASK\n1 TITL t\n1 TEXT " +
           QByteArray("</a ").repeated(kilobytes * 256) + ">\n1 _AUTO\n2 _REC @I1@\n0 TRLR\n";
}

// A MyHeritage note of kilobytes of "<a" without any ">".
QByteArray MyHeritageUnclosedTags(int kilobytes)
{
    // "<a" has 2 bytes, 512 to the kilobyte. With no ">" in the note, each search for one runs to
    // the end of the text.
    return "0 HEAD\n1 SOUR MYHERITAGE\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME A /B/\n"
           "1 NOTE @N1@\n0 @N1@ NOTE " + QByteArray("<a").repeated(kilobytes * 512) + "\n0 TRLR\n";
}

// A godparent value naming a person with a long name thousands of times.
QByteArray GodparentReferences(int kilobytes)
{
    // "@I1@ " has 5 bytes, so 205 of them are about a kilobyte. At 250 KB there are 51,250
    // references to a name of 10,000 letters; writing the name out for each would give over 500
    // million letters.
    return GedcomHead() + "0 @I1@ INDI\n1 NAME " + QByteArray(10000, 'N') + " /S/\n0 @I2@ INDI\n1 NAME G /S/\n1 CHR\n2 _GODP " +
           QByteArray("@I1@ ").repeated(kilobytes * 205) + "\n0 TRLR\n";
}

// One person with a note cell of megabytes.
QByteArray CsvLongCell(int megabytes)
{
    // The repeated piece has 7 bytes, so one unit of size is 917,504 bytes. Inside the quoted cell
    // a doubled quote stands for one quote character, so the reader must undo 131,072 of them per
    // unit.
    return "#REFN;NAME;NOTE\r\nI1;Karl Ridav;\"" + QByteArray("abcd \"\"").repeated(megabytes * 131072) + "\"\r\n";
}

// A chain of notes, each linking the next.
QByteArray NoteChain(int notes)
{
    // For 3 notes the person links N1, N1 links N2 and N2 links N3. The last note is written after
    // the loop, with text and no link, so the chain ends there.
    QByteArray b = GedcomHead() + "0 @I1@ INDI\n1 NAME Anna /Kette/\n1 NOTE @N1@\n";
    for (int k = 1; k < notes; ++k)
        b += "0 @N" + QByteArray::number(k) + "@ NOTE\n1 NOTE @N" + QByteArray::number(k + 1) + "@\n";
    return b + "0 @N" + QByteArray::number(notes) + "@ NOTE Ende\n0 TRLR\n";
}

// One birth place of many repeated comma parts.
QByteArray RepeatedPlaceParts(int parts)
{
    // One "P," fewer than the parts, then a last P without a comma: 3 parts give "P,P,P". There
    // must be at least one part.
    return GedcomHead() + "0 @I1@ INDI\n1 NAME A /B/\n1 BIRT\n2 PLAC " + QByteArray("P,").repeated(parts - 1) +
           "P\n0 TRLR\n";
}

// One person whose family lines all name one family with one child.
QByteArray RepeatedFamilyLines(int lines)
{
    // The data hold just two persons and one family; only the FAMS line is repeated. An output
    // that follows each line without noticing the repeats shows the same child once per line.
    return GedcomHead() + "0 @I1@ INDI\n1 NAME A /B/\n1 SEX M\n" + QByteArray("1 FAMS @F1@\n").repeated(lines) +
           "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 @I2@ INDI\n1 NAME C /B/\n1 FAMC @F1@\n0 TRLR\n";
}

// One man married many times: a wife and a child in each family.
QByteArray ManyMarriages(int families)
{
    // His FAMS lines must all stand before the first FAM record, as a new level 0 record ends his.
    // That is why the families need a second loop over the same numbers.
    QByteArray b = GedcomHead() + "0 @I1@ INDI\n1 NAME A /B/\n1 SEX M\n";
    for (int k = 0; k < families; ++k)
        b += "1 FAMS @F" + QByteArray::number(k) + "@\n";
    for (int k = 0; k < families; ++k) {
        const QByteArray n = QByteArray::number(k);
        // Family k brings its own wife W and child C with the same number, so n families make 2n +
        // 1 persons.
        b += "0 @F" + n + "@ FAM\n1 HUSB @I1@\n1 WIFE @W" + n + "@\n1 CHIL @C" + n + "@\n0 @W" + n + "@ INDI\n1 NAME W" + n +
             " /F/\n1 SEX F\n1 FAMS @F" + n + "@\n0 @C" + n + "@ INDI\n1 NAME C" + n + " /B/\n1 FAMC @F" + n + "@\n";
    }
    return b + "0 TRLR\n";
}

// A family without partners and with many named children.
QByteArray ManyChildren(int children)
{
    // The CHIL lines belong to the family record and must be complete before the first child's
    // record starts, hence two loops. There is no person I1 in this input, so outputs made from it
    // are called without a start person.
    QByteArray b = GedcomHead() + "0 @F1@ FAM\n";
    for (int k = 0; k < children; ++k)
        b += "1 CHIL @C" + QByteArray::number(k) + "@\n";
    for (int k = 0; k < children; ++k)
        b += "0 @C" + QByteArray::number(k) + "@ INDI\n1 NAME K" + QByteArray::number(k) + " /X/\n1 FAMC @F1@\n";
    return b + "0 TRLR\n";
}

// One person with n NAME lines, each of its own.
QByteArray OnePersonNames(int n)
{
    QByteArray b = GedcomHead() + "0 @I1@ INDI\n";
    for (int i = 0; i < n; ++i)
        b += "1 NAME Given" + QByteArray::number(i) + " /Sur" + QByteArray::number(i % 50) + "/\n2 GIVN Given" + QByteArray::number(i) + "\n";
    return b + "1 SEX M\n0 TRLR\n";
}

// One person citing n sources, another citing one source n times with
// different pages.
QByteArray Citations(int n)
{
    // The first person cites S0 to S(n-1) once each; the second cites S0 n times, told apart only
    // by the page. The source records follow at the end, so the citations are read before their
    // targets exist.
    QByteArray b = GedcomHead() + "0 @I1@ INDI\n1 NAME Viel /Zitiert/\n";
    for (int i = 0; i < n; ++i)
        b += "1 SOUR @S" + QByteArray::number(i) + "@\n";
    b += "0 @I2@ INDI\n1 NAME Oft /Zitiert/\n";
    for (int i = 0; i < n; ++i)
        b += "1 SOUR @S0@\n2 PAGE " + QByteArray::number(i) + "\n";
    for (int i = 0; i < n; ++i)
        b += "0 @S" + QByteArray::number(i) + "@ SOUR\n1 TITL Quelle " + QByteArray::number(i) + "\n";
    return b + "0 TRLR\n";
}

// One person whose given name is letters without a blank.
QByteArray LongGivenName(int letters)
{
    // The name offers no place to break a line, so the book's layout has to cope with a single
    // word of this length.
    return GedcomHead() + "0 @I1@ INDI\n1 NAME " + QByteArray(letters, 'x') + " /Lang/\n0 TRLR\n";
}

// The size of a file or of all files below a folder.
qint64 OutputBytes(const QString& path)
{
    // A missing path is not a folder either and has size 0, so a run without output shows 0 KB.
    if (!QFileInfo(path).isDir())
        return QFileInfo(path).size();
    qint64 bytes = 0;
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

// The driver beside this program makes an output of the file: its processor
// time, peak memory and the output's size.
void RunDriver(const char* label, int size, const QString& path, const QByteArray& bytes, QStringList args,
               const QString& out)
{
    // If the input can't be written completely, the run is skipped and prints no row.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return;
    f.close();
    // Removes what an earlier run left, whether folder or file, so that the size measured belongs
    // to this run. Everything at this path is deleted: it must lie in the benchmark's own
    // temporary folder and must not be empty, which QDir takes as the current folder.
    QDir(out).removeRecursively();
    QFile::remove(out);
    // args is a copy, so the caller's list keeps its words. The driver gets the input and then the
    // output as its last two arguments.
    args << path << out;
    // words owns the text and argv merely points into it, so words must stay alive and unchanged
    // until execv has been called.
    QList<QByteArray> words{(QCoreApplication::applicationDirPath() + QStringLiteral("/wzk-out")).toLocal8Bit()};
    for (const QString& a : args)
        words << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The driver's own messages go to /dev/null so that they do not break up the table.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        // Lets the driver run without a display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execv(argv[0], argv.data());
        // Reached only if execv fails, for instance when the driver is missing; the parent then
        // marks the row as failed. Without leaving here the child would go on through the parent's
        // loops.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child; getrusage for all children would keep the highest
    // peak of any earlier run.
    wait4(pid, &status, 0, &usage);
    // User and system time together, in seconds: 1 s and 250,000 µs give 1.25, printed as 1250 ms.
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Linux gives ru_maxrss in KiB, so dividing by 1024 yields MiB. A driver ended by a signal
    // counts as failed, like one with an exit code other than 0.
    std::printf("%-28s %8d  %7.0f KB  %7.0f ms  peak %6.0f MiB  out %8.0f KB%s\n", label, size, bytes.size() / 1024.0,
                cpu * 1000, double(usage.ru_maxrss) / 1024.0, double(OutputBytes(out)) / 1024.0,
                WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "  (failed)");
    std::fflush(nullptr);
}

// Writes the input, then calls open on it in a forked child, which measures itself and prints its
// own row. The loaded data vanish with the child, so the parent stays small and each size starts
// alike.
void Run(const char* label, int size, const QString& path, const QByteArray& bytes,
         const std::function<bool(const QString&)>& open)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return;
    f.close();
    // Text still in the stdio buffer would be copied into the child and printed a second time by
    // the child's own flush.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Each child starts with empty data of its own; nothing frees them, as the process ends
        // right after.
        AllData = new TAllData();
        QElapsedTimer timer;
        timer.start();
        // False from open still prints the row with its time, marked as refused.
        const bool ok = open(path);
        std::printf("%-28s %8d  %7.0f KB  %7lld ms  peak %6.0f MiB%s\n", label, size, bytes.size() / 1024.0,
                    timer.elapsed(), bench::PeakMemoryMiB(), ok ? "" : "  (refused)");
        // _exit does not flush stdio, so the row would be lost without this.
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    // Waiting keeps the runs one after another, so they don't compete for the processor and the
    // rows stay in order. A child that dies while opening leaves no row, and the next size still
    // runs.
    waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallImportSteps();
    // The CSV inputs are built with semicolons, so the separator is fixed here before any child is
    // forked and inherits it.
    SetCsvListSeparator(u';');
    int scale = 1;
    const QStringList args = app.arguments();
    // The bound leaves out a closing "--scale" without a value. Zero, negative numbers and text
    // that is no number all end up as 1.
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == u"--scale")
            scale = std::max(1, args[i + 1].toInt());
    QTemporaryDir dir;
    std::printf("%-28s %8s  %10s  %10s  %s\n", "input", "size", "file", "time", "memory");
    // The old layout stores counts and person numbers in 16 bits, so the children stop at 65,000.
    // At scale 9 the last size would be 72,000 and is cut to that.
    for (int n : {1000, 2000, 4000, 8000})
        Run("old layout children", n * scale, dir.filePath(QStringLiteral("old.wzk")),
            OldLayoutWithChildren(std::min(n * scale, 65000)),
            [](const QString& p) { return LoadNativeFile(p, 0, true); });
    for (int n : {12500, 25000, 50000, 100000})
        Run("CSV columns", n * scale, dir.filePath(QStringLiteral("wide.csv")), CsvWithColumns(n * scale, {}),
            [](const QString& p) { return ImportCsvFile(p, true) == 1; });
    for (int n : {1000, 5000, 20000})
        Run("CSV columns _Xk.1000", n * scale, dir.filePath(QStringLiteral("numbered.csv")),
            CsvWithColumns(n * scale, ".1000"), [](const QString& p) { return ImportCsvFile(p, true) == 1; });
    for (int n : {100000, 200000, 400000})
        Run("native continuation parts", n * scale, dir.filePath(QStringLiteral("parts.wzk")),
            NativeWithContinuations(n * scale), [](const QString& p) { return LoadNativeFile(p, 0, true); });
    for (int n : {5, 20, 50})
        Run("GEDCOM value of MB of @", n * scale, dir.filePath(QStringLiteral("ats.ged")),
            "0 HEAD\n1 SOUR BENCH\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NOTE " +
                QByteArray(n * scale * 1000000, '@') + "\n0 TRLR\n",
            [](const QString& p) { return ImportGedcomFile(p, gimOpen, true); });
    for (int n : {12500, 25000, 50000, 100000})
        Run("GEDCOM persons under one id", n * scale, dir.filePath(QStringLiteral("dup.ged")), PersonsUnderOneId(n * scale),
            [](const QString& p) { return ImportGedcomFile(p, gimOpen, true); });
    for (int n : {12500, 25000, 50000})
        Run("GEDCOM families under one id", n * scale, dir.filePath(QStringLiteral("dupfam.ged")),
            FamiliesUnderOneId(n * scale), [](const QString& p) { return ImportGedcomFile(p, gimOpen, true); });
    for (int n : {40, 80, 160, 320})
        Run("AGES task of KB of </a", n * scale, dir.filePath(QStringLiteral("ages.ged")), AgesTaskHtml(n * scale),
            [](const QString& p) { return ImportGedcomFile(p, gimOpen, true); });
    for (int n : {250, 500, 1000, 2000})
        Run("MyHeritage note KB of <a", n * scale, dir.filePath(QStringLiteral("mh.ged")), MyHeritageUnclosedTags(n * scale),
            [](const QString& p) { return ImportGedcomFile(p, gimOpen, true); });
    // Needs no import: the child reads the file and converts it. The input holds nothing but tags,
    // so the conversion counts as successful when no text is left.
    for (int n : {80, 160, 320})
        Run("HTML to text, KB of </a", n * scale, dir.filePath(QStringLiteral("html.txt")),
            QByteArray("</a ").repeated(n * scale * 256) + ">",
            [](const QString& p) {
                QFile f(p);
                return f.open(QIODevice::ReadOnly) && HtmlToText(QString::fromLatin1(f.readAll())).isEmpty();
            });
    for (int n : {250, 500, 1000})
        Run("GEDCOM godparent KB of xrefs", n * scale, dir.filePath(QStringLiteral("godp.ged")), GodparentReferences(n * scale),
            [](const QString& p) { return ImportGedcomFile(p, gimOpen, true); });
    for (int n : {10, 20, 50})
        Run("CSV cell of MB", n * scale, dir.filePath(QStringLiteral("cell.csv")), CsvLongCell(n * scale),
            [](const QString& p) { return ImportCsvFile(p, true) == 1; });
    // Times the import and the saving together, since both happen inside the one call that Run
    // measures.
    for (int n : {12500, 25000, 50000})
        Run("CSV columns saved as .wzk", n * scale, dir.filePath(QStringLiteral("wide2.csv")), CsvWithColumns(n * scale, {}),
            [&dir](const QString& p) {
                return ImportCsvFile(p, true) == 1 && WriteNativeFile(dir.filePath(QStringLiteral("wide.wzk")), false) == 0;
            });

    // From here on the time is processor time as reported for the driver, not elapsed time as in
    // the table above.
    std::printf("\n%-28s %8s  %10s  %10s  %s\n", "output of", "size", "file", "CPU", "memory, output");
    // All driver runs share this input path; RunDriver writes it anew before each start.
    const QString ged = dir.filePath(QStringLiteral("out.ged"));
    const auto out = [&dir](const char* name) { return dir.filePath(QLatin1String(name)); };
    // I1 is the id the builders give to the person under test, used where an output needs a start
    // person.
    const QStringList first{QStringLiteral("--person"), QStringLiteral("I1")};
    for (int n : {1000, 4000, 16000})
        RunDriver("note chain: personal sheet", n * scale, ged, NoteChain(n * scale),
                  QStringList{QStringLiteral("book"), QStringLiteral("sheets")} << first, out("sheet.docx"));
    for (int n : {12500, 25000, 50000})
        RunDriver("place parts: statistics", n * scale, ged, RepeatedPlaceParts(n * scale), {QStringLiteral("stats")},
                  out("stats.csv"));
    // The input is built once per size and given to three outputs, so their rows can be compared
    // directly.
    for (int n : {50000, 100000, 200000}) {
        const QByteArray lines = RepeatedFamilyLines(n * scale);
        RunDriver("family lines: statistics", n * scale, ged, lines, {QStringLiteral("stats")}, out("stats.csv"));
        RunDriver("family lines: fan chart", n * scale, ged, lines,
                  QStringList{QStringLiteral("chart"), QStringLiteral("fan")} << first, out("fan.svg"));
        RunDriver("family lines: family list", n * scale, ged, lines,
                  {QStringLiteral("list"), QStringLiteral("family-stems")}, out("family.txt"));
    }
    for (int n : {50000, 100000, 200000}) {
        const QByteArray lines = RepeatedFamilyLines(n * scale);
        RunDriver("family lines: kinship chart", n * scale, ged, lines,
                  QStringList{QStringLiteral("chart"), QStringLiteral("kinship")} << first, out("kinship.txt"));
        RunDriver("family lines: descendant book", n * scale, ged, lines,
                  QStringList{QStringLiteral("book"), QStringLiteral("descendant")} << first, out("descendants.docx"));
        RunDriver("family lines: personal sheet", n * scale, ged, lines,
                  QStringList{QStringLiteral("book"), QStringLiteral("sheets")} << first, out("sheet.docx"));
        RunDriver("family lines: family sheets", n * scale, ged, lines,
                  QStringList{QStringLiteral("book"), QStringLiteral("familysheets")} << first, out("families.docx"));
    }
    for (int n : {2500, 5000, 10000})
        RunDriver("marriages: descendant book", n * scale, ged, ManyMarriages(n * scale),
                  QStringList{QStringLiteral("book"), QStringLiteral("descendant")} << first, out("descendants.docx"));
    for (int n : {4000, 8000, 16000})
        RunDriver("children: family facts", n * scale, ged, ManyChildren(n * scale),
                  {QStringLiteral("list"), QStringLiteral("family-facts")}, out("facts.txt"));
    // The output is a folder here, so the size printed is the sum of all files below it.
    for (int n : {1000, 2000, 4000, 10000, 20000})
        RunDriver("children: web site", n * scale, ged, ManyChildren(n * scale), {QStringLiteral("site"), QStringLiteral("--show-living")}, out("site"));
    for (int n : {1000, 2000, 4000, 8000})
        RunDriver("names of one person: repair", n * scale, ged, OnePersonNames(n * scale), {QStringLiteral("repair")},
                  out("repair.txt"));
    for (int n : {1000, 2000, 12500, 25000})
        RunDriver("citations: repair", n * scale, ged, Citations(n * scale), {QStringLiteral("repair")}, out("repair.txt"));
    for (int n : {250000, 500000, 1000000})
        RunDriver("given name: family book", n * scale, ged, LongGivenName(n * scale),
                  {QStringLiteral("book"), QStringLiteral("family")}, out("book.docx"));
    return 0;
}
