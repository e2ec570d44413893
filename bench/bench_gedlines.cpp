// Reads the lines of a generated GEDCOM file of N persons (default 200,000,
// about 25 lines each) with the GEDCOM line reader, in UTF-8, in ANSI and in
// UTF-16, from memory and from a file.  Usage: bench_gedlines [N [quick]] or
// bench_gedlines FILE (reads the lines of that file only)

#include "BenchSupport.h"
#include "fileio/GedcomHeader.h"
#include "fileio/GedcomLineReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cstdio>

using namespace wzk;

namespace {

// N persons of about 25 lines each (names, birth and death with dates,
// places and source citations, notes with CONC and CONT, families, change
// dates) and 100 sources; UTF-8 with some non-ASCII letters.
QByteArray GenerateLines(int persons)
{
    QByteArray out;
    // The cast comes before the multiplication, so the product is formed in 64 bits; in int it
    // would overflow above 3,067,833 persons.
    out.reserve(qsizetype(persons) * 700);
    auto num = [](qint64 n) { return QByteArray::number(n); };
    // main() replaces the words CHAR UTF-8 here to label the ANSI copy, so they must stay exactly
    // as they are and occur only once.
    out += "0 HEAD\r\n1 SOUR BENCH\r\n2 NAME Benchmark generator\r\n2 VERS 1.0\r\n1 DATE 15 JAN 2026\r\n"
           "1 GEDC\r\n2 VERS 5.5.1\r\n2 FORM LINEAGE-LINKED\r\n1 CHAR UTF-8\r\n";
    // Some literals are split because a hex escape takes in every hex digit that follows: without
    // the break, the d after \xB3 or the b after \x9F would become part of the escape. The second
    // place has letters that windows-1252 lacks, so the ANSI copy cannot hold it unchanged.
    static const char* const places[] = {"M\xC3\xBClheim, Baden", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "Berlin", "Hamburg",
                                         "K\xC3\xB6ln", "Z\xC3\xBCrich", "Wien", "Stra\xC3\x9F" "burg"};
    for (int i = 1; i <= persons; ++i) {
        const QByteArray n = num(i);
        const QByteArray surname = "Muster" + num(i % 5000);
        const QByteArray given = (i % 2 ? "Anna" : "J\xC3\xBCrgen") + num(i % 300);
        // Two neighbours share a family: persons 1 and 2 get F1, 3 and 4 get F2.
        const int fam = (i + 1) / 2;
        out += "0 @I" + n + "@ INDI\r\n";
        out += "1 NAME " + given + " /" + surname + "/\r\n";
        out += "2 GIVN " + given + "\r\n";
        out += "2 SURN " + surname + "\r\n";
        out += QByteArray("1 SEX ") + (i % 2 ? "F" : "M") + "\r\n";
        out += "1 BIRT\r\n";
        // The day stays within 1 to 28. Birth, marriage and death years use the same i % 300, so
        // their order holds: person 30 is born on 3 MAR 1730 and dies about 1790.
        out += "2 DATE " + num(1 + i % 28) + " MAR " + num(1700 + i % 300) + "\r\n";
        out += QByteArray("2 PLAC ") + places[i % 8] + "\r\n";
        // Gives S1 to S100, exactly the source records written after the persons.
        out += "2 SOUR @S" + num(1 + i % 100) + "@\r\n";
        out += "3 PAGE p. " + num(i % 700) + "\r\n";
        out += "1 DEAT\r\n";
        out += "2 DATE ABT " + num(1760 + i % 300) + "\r\n";
        out += QByteArray("2 PLAC ") + places[(i + 3) % 8] + "\r\n";
        out += "1 OCCU Bauer und Gastwirt\r\n";
        out += "1 NOTE Aus dem Kirchenbuch der Gemeinde, Eintrag " + n + ", mit einer langen Bemerkung\r\n";
        // The first blank separates tag and value, the second belongs to the value: CONC joins
        // without a space, so the words would otherwise run together.
        out += "2 CONC  \xC3\xBC" "ber die Familie und ihre Herkunft.\r\n";
        out += "2 CONT Zweite Zeile der Notiz.\r\n";
        out += "1 FAMS @F" + num(fam) + "@\r\n";
        // For persons 1 and 2 fam / 2 is 0, and no family F0 is written.
        if (i > 2)
            out += "1 FAMC @F" + num(fam / 2) + "@\r\n";
        out += "1 RESI\r\n";
        out += "2 ADDR Hauptstra\xC3\x9F" "e " + num(i % 200) + "\r\n";
        out += "3 CITY Berlin\r\n";
        out += "1 _UID " + QByteArray::number(0x1000000000LL + i, 16).toUpper() + "\r\n";
        out += "1 CHAN\r\n2 DATE 1 JAN 2020\r\n3 TIME 12:00:00\r\n";
        // The even person completes the couple, so the family follows both partners: i = 4 writes
        // F2 with husband I4 and wife I3.
        if (i % 2 == 0) {
            out += "0 @F" + num(fam) + "@ FAM\r\n";
            out += "1 HUSB @I" + n + "@\r\n1 WIFE @I" + num(i - 1) + "@\r\n";
            out += "1 MARR\r\n2 DATE " + num(1720 + i % 300) + "\r\n";
            // The second condition keeps CHIL links within the persons written: with 10 persons,
            // F2 tries c = 5 (I10) and stops at c = 6 (I12).
            for (int c = 2 * fam + 1; c <= 2 * fam + 2 && 2 * c <= persons; ++c)
                out += "1 CHIL @I" + num(2 * c) + "@\r\n";
        }
    }
    for (int s = 1; s <= 100; ++s)
        out += "0 @S" + num(s) + "@ SOUR\r\n1 TITL Kirchenbuch " + num(s) + "\r\n1 AUTH Pfarramt\r\n";
    out += "0 TRLR\r\n";
    return out;
}

struct Totals {
    qint64 lines = 0;
    qint64 chars = 0;
};

// Expects a reader that is already opened. The three header steps share info and run before the
// loop, so lines they have passed are not in the totals.
Totals ReadAll(GedcomReader& reader)
{
    GedcomHeaderInfo info;
    GedcomHeaderOptions options;
    DetectGedcomEncoding(reader, info);
    FindGedcomHeader(reader, info, options);
    ReadGedcomHeader(reader, info, options);
    Totals t;
    while (!reader.AtEnd()) {
        // Counts the line the reader stands on before moving on, so the one current after the
        // header steps is included.
        ++t.lines;
        t.chars += reader.Value().size() + reader.Path().size();
        reader.ReadGedcomLine();
    }
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    // An existing file wins over a number, even if its name consists of digits. Text that is
    // neither gives 0 persons below, hence a file with only header, sources and trailer.
    if (argc > 1 && QFile::exists(QString::fromLocal8Bit(argv[1]))) {
        // A given file: read its lines, nothing else.
        GedcomReader reader;
        reader.OpenFile(QString::fromLocal8Bit(argv[1]));
        const Totals t = ReadAll(reader);
        std::printf("%lld lines\n", t.lines);
        bench::Report(timer, QStringLiteral("read lines from the file"));
        return 0;
    }
    const int persons = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    const QByteArray utf8 = GenerateLines(persons);
    std::printf("%d persons, %.1f MiB UTF-8\n", persons, utf8.size() / 1048576.0);
    bench::Report(timer, QStringLiteral("generate"));

    {
        GedcomReader reader;
        reader.OpenBytes(utf8);
        const Totals t = ReadAll(reader);
        std::printf("UTF-8 from memory: %lld lines, %lld characters\n", t.lines, t.chars);
        bench::Report(timer, QStringLiteral("read lines, UTF-8, memory"));
    }
    // Any second argument has this effect, whatever its text.
    if (argc > 2)  // "quick": the first figure only
        return 0;

    QTemporaryDir dir;
    // The variable only has to be set, even to nothing, for the folder with the generated file to
    // remain.
    if (qEnvironmentVariableIsSet("WZK_BENCH_KEEP"))
        dir.setAutoRemove(false);
    const QString path = dir.filePath(QStringLiteral("bench.ged"));
    {
        // The block closes the file, which flushes its buffer, before the passes below open it.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(utf8);
    }
    // Leaves the writing of the file out of the next figure.
    timer.restart();
    {
        GedcomReader reader;
        reader.OpenFile(path);
        const Totals t = ReadAll(reader);
        std::printf("UTF-8 from the file: %lld lines\n", t.lines);
        bench::Report(timer, QStringLiteral("read lines, UTF-8, file in blocks"));
    }
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        GedcomReader reader;
        // Here readAll() is part of the measured time, unlike in the first pass, where the bytes
        // were already in memory.
        reader.OpenBytes(file.readAll());
        const Totals t = ReadAll(reader);
        std::printf("UTF-8 read into memory first: %lld lines\n", t.lines);
        bench::Report(timer, QStringLiteral("read file + lines, UTF-8"));
    }
    timer.restart();
    std::printf("persons counted: %d\n", CountGedcomPersons(path));
    bench::Report(timer, QStringLiteral("count persons (file)"));

    QString text = QString::fromUtf8(utf8);
    // The replacement works on a temporary copy, so text keeps its header for the UTF-16 versions.
    // The type must be QByteArray, not auto: encode() returns a proxy that converts only on
    // assignment, and by then the encoder and the text must still exist.
    QByteArray ansi = QStringEncoder("windows-1252").encode(QString(text).replace(QStringLiteral("CHAR UTF-8"), QStringLiteral("CHAR ANSI")));
    // The header inside still says UTF-8, so the byte order mark is what shows the real encoding;
    // Qt writes none without this flag.
    QByteArray utf16 = QStringEncoder(QStringEncoder::Utf16LE, QStringConverter::Flag::WriteBom).encode(text);
    QByteArray utf16be = QStringEncoder(QStringEncoder::Utf16BE, QStringConverter::Flag::WriteBom).encode(text);
    text.clear();
    timer.restart();
    // The pairs hold pointers because an initializer list would otherwise copy the large arrays.
    for (const auto& [label, bytes] : {std::pair{"ANSI", &ansi}, std::pair{"UTF-16LE", &utf16}, std::pair{"UTF-16BE", &utf16be}}) {
        GedcomReader reader;
        reader.OpenBytes(*bytes);
        const Totals t = ReadAll(reader);
        std::printf("%s: %lld lines\n", label, t.lines);
        bench::Report(timer, QStringLiteral("read lines, %1, memory").arg(QLatin1String(label)));
    }
    return 0;
}
