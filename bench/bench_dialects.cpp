// The dialect normalisers on a large file: one generated file imported with
// each source id of the dialect table in its header, against the same file
// with an id no dialect knows.  Prints the time of each import and its ratio
// to the plain import (at most 1.5 is the aim), and the changes counted.
// Usage: bench_dialects [--persons N] [--only ID] [--repeat N]
// (--repeat: the best of N imports each, for a busy machine; each dialect's
// ratio is to the plain imports run beside it)
// bench_dialects --pictures N [N...]: a GENPROFI file whose one fact holds N
// pictures with their descriptions, imported; the time per size shows
// whether the picture step grows with N or faster.

#include "BenchSupport.h"
#include "GedcomGenerator.h"

#include "core/AllData.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/GedcomReader.h"
#include "fileio/ImportWiring.h"
#include "importers/Normalizers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace wzk;

namespace {

// The import of the file with the source id in its header; seconds.
double ImportWith(const QByteArray& generated, const QString& path, const QString& sourceId, qint32* changes)
{
    QByteArray bytes = generated;
    const QByteArray plain = "1 SOUR BENCHGEN";
    const qsizetype at = bytes.indexOf(plain);
    if (at >= 0)
        bytes.replace(at, plain.size(), "1 SOUR " + sourceId.toUtf8());
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return -1;
    }
    QElapsedTimer timer;
    timer.start();
    const bool ok = ImportGedcomFile(path, gimOpenByName, true);
    RunAfterReadSteps(gimOpenByName);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    *changes = ok ? ImportChangeCount : -1;
    ClearAllData();
    return seconds;
}

// One person with one picture fact of `count` pictures, in GENPROFI's form.
int PictureImports(const QStringList& counts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pictures.ged"));
    AllData = new TAllData();
    for (const QString& text : counts) {
        const int count = text.toInt();
        QByteArray bytes = "0 HEAD\n1 SOUR GENPROFI\n1 GEDC\n2 VERS 5.5\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n0 @I1@ INDI\n1 GP_NAME Ridav\n1 GP_SACH_#BLD\n";
        for (int i = 0; i < count; ++i)
            bytes += "2 GP_BILD Bild" + QByteArray::number(i) + ".jpg\n2 GP_BILD_BESCH Beschreibung " +
                     QByteArray::number(i) + "\n";
        bytes += "0 TRLR\n";
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
        f.close();
        QElapsedTimer timer;
        timer.start();
        const bool ok = ImportGedcomFile(path, gimOpenByName, true);
        RunAfterReadSteps(gimOpenByName);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        TPerson* p = AllData->GetPerson(QStringLiteral("@I1@"));
        const TMyData* fact = p && p->Data ? p->Data->FindChild(u"OBJE") : nullptr;
        std::printf("%7d pictures in one fact: %6.3f s  (%s, %d media lines)\n", count, seconds, ok ? "read" : "failed",
                    fact ? fact->ChildCount() : 0);
        std::fflush(stdout);
        ClearAllData();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallImportSteps();
    const QStringList args = app.arguments();
    if (args.size() > 2 && args[1] == u"--pictures")
        return PictureImports(args.mid(2));
    bench::TGedcomGeneratorOptions options;
    options.Persons = 100000;
    QString only;
    int repeat = 1;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--persons" && i + 1 < args.size())
            options.Persons = args[++i].toInt();
        else if (args[i] == u"--only" && i + 1 < args.size())
            only = args[++i];
        else if (args[i] == u"--repeat" && i + 1 < args.size())
            repeat = std::max(1, args[++i].toInt());
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dialect.ged"));
    QByteArray generated;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || !bench::TGedcomGenerator(options).Write(f))
            return 1;
    }
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        generated = f.readAll();
    }
    std::printf("%d persons, %lld bytes\n", options.Persons, (long long)generated.size());

    AllData = new TAllData();
    qint32 changes = 0, ignored = 0;
    // The first import warms the caches; the plain figure is the second.
    (void)ImportWith(generated, path, QStringLiteral("BENCHGEN"), &changes);
    auto best = [&](const QString& sourceId) {
        double s = ImportWith(generated, path, sourceId, &changes);
        for (int r = 1; r < repeat; ++r)
            s = std::min(s, ImportWith(generated, path, sourceId, &changes));
        return s;
    };
    const double plain = best(QStringLiteral("BENCHGEN"));
    std::printf("%-50s %7.2f s  ratio 1.00  changes %d\n", "(no dialect)", plain, int(changes));
    int over = 0;
    for (const TImportDialect& row : ImportDialects()) {
        for (const char16_t* id : row.Ids) {
            if (!id)
                continue;
            const QString sourceId = QString::fromUtf16(id);
            if (!only.isEmpty() && sourceId != only)
                continue;
            // The plain import again beside each dialect: on a busy machine
            // the pair sees the same load.
            double s = ImportWith(generated, path, sourceId, &changes);
            double near = ImportWith(generated, path, QStringLiteral("BENCHGEN"), &ignored);
            for (int r = 1; r < repeat; ++r) {
                s = std::min(s, ImportWith(generated, path, sourceId, &changes));
                near = std::min(near, ImportWith(generated, path, QStringLiteral("BENCHGEN"), &ignored));
            }
            const double ratio = near > 0 ? s / near : 0;
            if (ratio > 1.5)
                ++over;
            std::printf("%-50s %7.2f s  plain %5.2f s  ratio %.2f  changes %d%s\n", qPrintable(sourceId), s, near, ratio, int(changes),
                        ratio > 1.5 ? "  OVER 1.5" : "");
            std::fflush(stdout);
        }
    }
    std::printf("%d dialects over 1.5 times the plain import\n", over);
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}
