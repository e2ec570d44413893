// wzk-dump [--quiet] [--ansi] [--lang en|de] [--save OUT] FILE
//
// Prepares the language (default English), the options and the tag
// catalogue as the program does (WzkSession.h), then opens FILE through the
// open dispatcher (the reader its extension names:
// ".wzk", ".ged"/".gdf", ".csv", ".bak" tried with each), with a user
// interface that answers every question with its default button (but never
// downloads the internet files a GEDCOM file names: WzkBatchAnswers.h) and
// prints each message key to stderr.  Unless --quiet, prints the canonical dump of
// the data (fileio/DataDump.h) to stdout.  With --save, writes the data
// through the save dispatcher in the format OUT's extension names.  The last line on
// stderr: "persons=N families=M records=K changes=C".  ".ged" is written in
// UTF-8, with --ansi in the ANSI code page; ".txt" and ".tt" are the
// surname summary (Tiny Tafel); ".xml" GEDCOM-XML, ".gedml" GedML, ".csv" CSV.  Exit status 0 on
// success; otherwise the message key and a non-zero status.

#include "core/CoreMessages.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/DataDump.h"
#include "fileio/FileTypes.h"
#include "fileio/ImportWiring.h"
#include "fileio/OpenDispatcher.h"
#include "fileio/SaveDispatcher.h"
#include "importers/Normalizers.h"
#include "services/UiService.h"

#include "WzkBatchAnswers.h"
#include "WzkSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

using namespace wzk;

class DumpUi final : public SilentUserInterface {
public:
    int ShowMessage(const UiMessage& msg, bool* dontShowAgain) override
    {
        lastKey = msg.key.isEmpty() ? msg.text : msg.key;
        std::fprintf(stderr, "%s\n", qUtf8Printable(lastKey));
        if (const int answer = BatchAnswer(msg))
            return answer;
        return SilentUserInterface::ShowMessage(msg, dontShowAgain);
    }

    QString lastKey;
};

// The save formats by the extension of OUT.
struct Writer {
    const char* extension;
    int code;
};

const Writer kWriters[] = {
    {"wzk", dfNative},  {"xml", dfGedcomXml}, {"gedml", dfGedml}, {"ged", dfGedcomUtf8},
    {"csv", dfCsv},     {"txt", dfTinyTafel}, {"tt", dfTinyTafel},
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
    bool ansi = false;
    QString saveTo, file;
    QString lang = QStringLiteral("en");
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--quiet")
            quiet = true;
        else if (args[i] == u"--ansi")
            ansi = true;
        else if (args[i] == u"--lang" && i + 1 < args.size())
            lang = args[++i];
        else if (args[i] == u"--save" && i + 1 < args.size())
            saveTo = args[++i];
        else if (file.isEmpty())
            file = args[i];
        else
            file.clear(), i = int(args.size());
    }
    if (file.isEmpty() || (lang != u"en" && lang != u"de")) {
        std::fprintf(stderr, "usage: wzk-dump [--quiet] [--ansi] [--lang en|de] [--save OUT] FILE\n");
        return 2;
    }

    DumpUi ui;
    SetUserInterface(&ui);
    PrepareSession(lang);
    InstallImportSteps();
    AllData = new TAllData();

    PendingFileName = QFileInfo(file).absoluteFilePath();
    if (!OpenDataFileEx(omOpenByName, QString()))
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
        // Written through the save dispatcher, to OUT in the format its
        // extension names, without the dialog.
        FileFormatCode = writer->code == dfGedcomUtf8 && ansi ? int(dfGedcomAnsi) : writer->code;
        DialogFileType = DialogTypeOfFormat(FileFormatCode);
        CurrentFileName = QFileInfo(saveTo).absoluteFilePath();
        ui.lastKey.clear();
        if (!SaveDataFileAs(false, true, false, true))
            return Fail(ui.lastKey.isEmpty() ? QStringLiteral("ProblemWhileSaving") : ui.lastKey);
    }

    const TDataCounts counts = CountData(*AllData);
    std::fprintf(stderr, "persons=%d families=%d records=%d changes=%d\n", counts.Persons, counts.Families,
                 counts.Records, int(ImportChangeCount));
    std::fflush(stderr);
    // The data goes with the process: no need to free millions of nodes.
    std::_Exit(0);
}
