// Hostile inputs at growing sizes: the time and peak memory each takes to
// open, every run in a child process of its own so the peaks do not mix.
// A linear reader doubles its time with the size; a quadratic one
// quadruples it.  Arguments: [--scale N] multiplies every size.

#include "BenchSupport.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/CsvFormat.h"
#include "fileio/CsvReader.h"
#include "fileio/GedcomReader.h"
#include "fileio/ImportWiring.h"
#include "fileio/NativeReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace wzk;

namespace {

QByteArray Word(int v)
{
    QByteArray d;
    d.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    return d;
}

void Item(QByteArray& b, int tag, const QByteArray& data)
{
    b.append(char(tag)).append(Word(int(data.size())));
    b.append(data);
}

// Old layout (format 105): a father whose child list names his children
// last to first, and the children naming him.
QByteArray OldLayoutWithChildren(int children)
{
    QByteArray b("\x64\x62\x69\x00\x02", 5);
    Item(b, 210, Word(1252));
    Item(b, 204, Word(children + 1));
    b.append('\1').append('\3');
    Item(b, 102, QByteArray("Hans", 5));
    Item(b, 125, Word(1));
    for (int k = children; k >= 1; --k)
        Item(b, 155, Word(k));
    b.append('\1');
    for (int k = 1; k <= children; ++k) {
        b.append('\3');
        Item(b, 102, QByteArray::number(k) + '\0');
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
    Item(b, 191, QByteArray(1, '\0'));
    Item(b, 192, QByteArray("INDI", 5));
    Item(b, 193, QByteArray("@I1@", 5));
    Item(b, 194, {});
    Item(b, 191, QByteArray(1, '\1'));
    Item(b, 192, QByteArray("NOTE", 5));
    Item(b, 194, QByteArray("x", 2));
    for (int k = 0; k < parts; ++k)
        Item(b, 197, QByteArray("0123456789", 11));
    b.append('\1').append(char(99));
    return b;
}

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

void Run(const char* label, int size, const QString& path, const QByteArray& bytes,
         const std::function<bool(const QString&)>& open)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return;
    f.close();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        AllData = new TAllData();
        QElapsedTimer timer;
        timer.start();
        const bool ok = open(path);
        std::printf("%-28s %8d  %7.0f KB  %7lld ms  peak %6.0f MiB%s\n", label, size, bytes.size() / 1024.0,
                    timer.elapsed(), bench::PeakMemoryMiB(), ok ? "" : "  (refused)");
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallImportSteps();
    SetCsvListSeparator(u';');
    int scale = 1;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == u"--scale")
            scale = std::max(1, args[i + 1].toInt());
    QTemporaryDir dir;
    std::printf("%-28s %8s  %10s  %10s  %s\n", "input", "size", "file", "time", "memory");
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
    return 0;
}
