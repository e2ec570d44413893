// wzk-dump [--quiet] [--ansi] [--save OUT] FILE
//
// Reads FILE through the reader the program uses for its extension, with a
// user interface that answers every question with its default button and
// prints each message key to stderr.  Unless --quiet, prints the canonical
// dump of the data (fileio/DataDump.h) to stdout.  With --save, writes the
// data with the writer that OUT's extension selects.  The last line on
// stderr: "persons=N families=M records=K changes=C".  ".ged" is written in
// UTF-8, with --ansi in the ANSI code page; ".txt" and ".tt" are the
// surname summary (Tiny Tafel); ".csv" is the person table in UTF-16 with
// TAB, with --ansi in the ANSI code page with the list separator.  Exit status 0 on
// success; otherwise the message key and a non-zero status.

#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/CsvReader.h"
#include "fileio/CsvWriter.h"
#include "fileio/DataDump.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "fileio/NativeReader.h"
#include "fileio/NativeWriter.h"
#include "fileio/TinyTafel.h"
#include "fileio/XmlWriter.h"
#include "importers/Normalizers.h"
#include "services/UiService.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

using namespace wzk;

class DumpUi final : public IUserInterface {
public:
    int ShowMessage(const UiMessage& msg, bool*) override
    {
        lastKey = msg.key.isEmpty() ? msg.text : msg.key;
        std::fprintf(stderr, "%s\n", qUtf8Printable(lastKey));
        return DefaultAnswer(msg.flags);
    }
    void ProgressBegin(const QString&) override {}
    void ProgressSetTotal(qint64) override {}
    void ProgressStepBy(qint64) override {}
    void ProgressSetPosition(qint64) override {}
    void ProgressSetPass(int, int) override {}
    bool ProgressCancelled() override { return false; }
    void ProgressEnd() override {}
    void SetStatusText(const QString&) override {}
    void SetBusy(bool) override {}

    QString lastKey;
};

// The readers by extension (lower case); each returns true on success.
struct Reader {
    const char* extension;
    bool (*read)(const QString& file);
};

bool ReadGedcom(const QString& file)
{
    if (!ImportGedcomFile(file, gimOpenByName, false))
        return false;
    RunAfterReadSteps(gimOpenByName);
    return true;
}

bool ReadNative(const QString& file)
{
    if (!LoadNativeFile(file, 2, false))
        return false;
    RunAfterReadSteps(gimOpenByName);
    return true;
}

bool ReadCsv(const QString& file)
{
    if (!ImportCsvFile(file, false))
        return false;
    RunAfterReadSteps(gimOpenByName);
    return true;
}

const Reader kReaders[] = {
    {"ged", ReadGedcom},
    {"gdf", ReadGedcom},
    {"wzk", ReadNative},
    {"csv", ReadCsv},
};

// The writers by extension.
struct Writer {
    const char* extension;
    bool (*write)(const QString& file);
};

bool g_ansi = false;
bool WriteNative(const QString& file) { return SaveWzkFile(file, false, false); }
bool WriteGedcom(const QString& file) { return WriteGedcomFile(file, true, !g_ansi); }
bool WriteSurnames(const QString& file) { return WriteTinyTafel(file); }
bool WriteCsv(const QString& file) { return WriteCsvFile(file, !g_ansi) != 0; }

bool WriteGedcomXml(const QString& file) { return WriteXmlFile(file, xkGedcomXml, true, true); }
bool WriteGedml(const QString& file) { return WriteXmlFile(file, xkGedml, true, true); }

const Writer kWriters[] = {
    {"wzk", WriteNative},
    {"xml", WriteGedcomXml},
    {"gedml", WriteGedml},
    {"ged", WriteGedcom},
    {"txt", WriteSurnames},
    {"tt", WriteSurnames},
    {"csv", WriteCsv},
};

int Fail(const QString& key)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(key));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool quiet = false;
    QString saveTo, file;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--quiet")
            quiet = true;
        else if (args[i] == u"--ansi")
            g_ansi = true;
        else if (args[i] == u"--save" && i + 1 < args.size())
            saveTo = args[++i];
        else if (file.isEmpty())
            file = args[i];
        else
            file.clear(), i = int(args.size());
    }
    if (file.isEmpty()) {
        std::fprintf(stderr, "usage: wzk-dump [--quiet] [--ansi] [--save OUT] FILE\n");
        return 2;
    }

    DumpUi ui;
    SetUserInterface(&ui);
    AllData = new TAllData();

    const QString ext = QFileInfo(file).suffix().toLower();
    const Reader* reader = nullptr;
    for (const Reader& r : kReaders)
        if (ext == QLatin1String(r.extension))
            reader = &r;
    if (!reader)
        return Fail(QStringLiteral("NoKnownFileFormat"));
    if (!QFileInfo::exists(file))
        return Fail(QStringLiteral("CouldNotFindFile"));
    if (!reader->read(file))
        return Fail(ui.lastKey.isEmpty() ? QStringLiteral("CouldNotOpenFile") : ui.lastKey);

    if (!quiet) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || !WriteDataDump(*AllData, out))
            return Fail(QStringLiteral("ProblemWhileSaving"));
        out.flush();
        std::fflush(stdout);
    }

    if (!saveTo.isEmpty()) {
        const QString outExt = QFileInfo(saveTo).suffix().toLower();
        const Writer* writer = nullptr;
        for (const Writer& w : kWriters)
            if (outExt == QLatin1String(w.extension))
                writer = &w;
        if (!writer)
            return Fail(QStringLiteral("NoKnownFileFormat"));
        if (!writer->write(saveTo))
            return Fail(ui.lastKey.isEmpty() ? QStringLiteral("ProblemWhileSaving") : ui.lastKey);
    }

    const TDataCounts counts = CountData(*AllData);
    std::fprintf(stderr, "persons=%d families=%d records=%d changes=%d\n", counts.Persons, counts.Families,
                 counts.Records, int(ImportChangeCount));
    std::fflush(stderr);
    // The data goes with the process: no need to free millions of nodes.
    std::_Exit(0);
}
