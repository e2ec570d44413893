#pragma once
// wzk-out chart KIND --person XREF [--person2 XREF] [--generations N]
//               [--landscape | --portrait] [--lang en|de] FILE OUT
//
// Writes a chart of FILE without the window.  KIND: "ancestor",
// "hourglass", "descendant", "kinship", "pages" (the page-based ancestor
// chart), "common" (common ancestor of --person and --person2), "line"
// (their relationship line), "male", "female" (the male or female line),
// "oldest" (the line to the oldest ancestor), "fan" (the fan chart poster,
// --generations its rings) or "fanpages" (the page-based fan chart).  OUT's extension chooses the format: ".pdf", ".svg", ".png",
// ".jpg" (a picture of the recommended size), or ".txt" (the chart's grid,
// one frame per line, for the tests).  The chart options are the defaults;
// --generations sets the last generation.  The page-based charts are
// printed landscape as the chart option says (on by default); --landscape
// and --portrait set it.  A PDF is an archivable PDF/A file with the chart's
// title, "Sheet" as subject, the submitter as author; a poster too large
// for a PDF page is made with a smaller frame width (as the program offers,
// "ResizeBigPdfGraphic" on stderr), or refused when even that does not fit.  The size question above 2,500
// frames is answered Yes; a refusal exits non-zero with its key on stderr.
// Included by wzk-out.cpp only.

#include "WzkSession.h"
#include "charts/AncestorPages.h"
#include "charts/ChartGenerators.h"
#include "charts/ChartOptions.h"
#include "charts/ChartPages.h"
#include "charts/FanChart.h"
#include "charts/FrameDesigns.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/ImportWiring.h"
#include "fileio/OpenDispatcher.h"
#include "render/PagePrinter.h"
#include "render/PrintPdf.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include "WzkBatchAnswers.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace wzk::chartout {

class ChartOutUi final : public SilentUserInterface {
public:
    int ShowMessage(const UiMessage& msg, bool* dontShowAgain) override
    {
        const QString key = msg.key.isEmpty() ? msg.text : msg.key;
        if (msg.key == u"GedcomFileWithoutVersion" || msg.key == u"TafelTooBigContinue"
            || msg.key == u"TafelVeryBigContinue" || msg.key == u"OverwriteFile")
            return IDYES;
        if (msg.key == u"TafelVeryBigSaveNow")
            return IDNO;
        lastKey = key;
        std::fprintf(stderr, "%s\n", qUtf8Printable(key));
        if (const int answer = BatchAnswer(msg))
            return answer;
        return SilentUserInterface::ShowMessage(msg, dontShowAgain);
    }
    void SetStatusText(const QString&) override {}
    QString lastKey;
};

inline constexpr const char* kChartUsage =
    "wzk-out chart ancestor|hourglass|descendant|kinship|pages|common|line|male|female|oldest|fan|fanpages "
    "--person XREF [--person2 XREF] [--generations N] "
    "[--landscape|--portrait] [--lang en|de] FILE OUT";

inline TPerson* FindPersonByXref(const QString& xref)
{
    QString id = xref.trimmed();
    if (!id.startsWith(u'@'))
        id = u'@' + id + u'@';
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        if (p->GetXrefId() == id)
            return p;
    return nullptr;
}

// The chart command of the driver; args are the arguments after "chart".
inline int RunChartCommand(const QStringList& args)
{
    QString kind, xref, xref2, lang = QStringLiteral("en");
    int generations = -1;
    int landscape = -1;  // -1: as the option says
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--landscape" || args[i] == u"--portrait")
            landscape = args[i] == u"--landscape" ? 1 : 0;
        else if (args[i] == u"--person" && i + 1 < args.size())
            xref = args[++i];
        else if (args[i] == u"--person2" && i + 1 < args.size())
            xref2 = args[++i];
        else if (args[i] == u"--lang" && i + 1 < args.size())
            lang = args[++i];
        else if (args[i] == u"--generations" && i + 1 < args.size())
            generations = args[++i].toInt();
        else if (kind.isEmpty())
            kind = args[i];
        else
            files << args[i];
    }
    const QStringList kinds{QStringLiteral("ancestor"), QStringLiteral("hourglass"), QStringLiteral("descendant"),
                            QStringLiteral("kinship"), QStringLiteral("pages"), QStringLiteral("common"),
                            QStringLiteral("line"), QStringLiteral("male"), QStringLiteral("female"),
                            QStringLiteral("oldest"), QStringLiteral("fan"), QStringLiteral("fanpages")};
    const bool twoPersons = kind == u"common" || kind == u"line";
    if (!kinds.contains(kind) || xref.isEmpty() || (twoPersons && xref2.isEmpty()) || files.size() != 2
        || (lang != u"en" && lang != u"de")) {
        std::fprintf(stderr, "usage: %s\n", kChartUsage);
        return 2;
    }
    static ChartOutUi ui;
    SetUserInterface(&ui);
    PrepareLanguage(lang);

    InstallImportSteps();
    AllData = new TAllData();
    PendingFileName = QFileInfo(files[0]).absoluteFilePath();
    // a message the run showed has been written already: once is enough
    auto fail = [&](const QString& fallback) {
        if (ui.lastKey.isEmpty())
            std::fprintf(stderr, "%s\n", qUtf8Printable(fallback));
        return 1;
    };
    // A poster larger than a PDF page may be is made again with the frame
    // width that fits, as the program offers ("ResizeBigPdfGraphic"); one
    // that still does not fit is refused with that message.
    const bool pdf = QFileInfo(files[1]).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    auto fitPdfPage = [&](const TChartSizes& sizes, int& frameWidth, const std::function<bool(int)>& makeAgain) {
        for (int round = 0; pdf && !sizes.FitsPdfPage(); ++round) {
            const int width = sizes.FrameWidthForPdfPage(frameWidth, Options().MindestRandAbstand);
            if (round == 0)
                std::fprintf(stderr, "%s\n", "ResizeBigPdfGraphic");
            if (round == 3 || width >= frameWidth || !makeAgain(width)) {
                ui.lastKey = QStringLiteral("ResizeBigPdfGraphic");
                return false;
            }
            frameWidth = width;
        }
        return true;
    };
    if (!OpenDataFileEx(omOpenByName, QString()))
        return fail(QStringLiteral("CouldNotOpenFile"));
    TPerson* proband = FindPersonByXref(xref);
    if (!proband)
        return fail(QStringLiteral("PersonDoesNotExist"));
    TPerson* second = twoPersons ? FindPersonByXref(xref2) : nullptr;
    if (twoPersons && !second)
        return fail(QStringLiteral("PersonDoesNotExist"));

    TOptions& o = Options();
    if (landscape >= 0)
        o.TPLandscape = landscape == 1;
    ChartOptions().LoadFromOptions();
    TChartOptions options = ChartOptions();
    if (generations > 0) {
        o.ATNichtAlleGen = o.STNichtAlleGen = true;
        o.ATMaxAnzGen = o.STMaxAnzGen = generations;
        options.NichtAlleGen = true;
        options.MaxAnzGen = generations;
    }
    const QString out = QFileInfo(files[1]).absoluteFilePath();
    const QString ext = QFileInfo(out).suffix().toLower();
    const TFrameDesign design = FindFrameDesign(options.FrameDesign, UiLangID());

    if (generations > 0)
        options.Fan.Generations = std::clamp(generations, 2, 8);
    auto writeText = [&](const QString& text) {
        QFile f(out);
        if (!f.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("ProblemWhileSaving"));
        f.write(text.toUtf8());
        return 0;
    };
    if (kind == u"fan" || kind == u"fanpages") {
        TFanChartRun fan;
        fan.Root = proband;
        if (kind == u"fanpages") {
            TPagePrinter printer;
            printer.SetOrientation(o.TPLandscape ? poLandscape : poPortrait);
            CreateFanChartPages(fan, options, printer);
            if (ext == u"txt") {
                QString text;
                for (int i = 0; i < fan.PageStarts.size(); ++i)
                    text += QStringLiteral("page %1: %2\n").arg(i + 1).arg(fan.PageStarts[i]->GetXrefId());
                return writeText(text);
            }
            if (ext == u"pdf")
                return PrintPagesToPdf(printer, out, ProgramPdfInfo(fan.Title, TranslateKey(QStringLiteral("Sheet"))))
                           ? 0
                           : fail(QStringLiteral("ProblemWhileSaving"));
            return SaveChartFile(printer.GetPages(1), out, QSize(), fan.Title) ? 0
                                                                               : fail(QStringLiteral("ProblemWhileSaving"));
        }
        CreateFanChart(fan, options);
        const auto fanSizes = [&] {
            TChartSizes sizes;
            sizes.Device.DpiX = sizes.Device.DpiY = fan.Dpi;
            sizes.ChartWidth = fan.PosterSize.width();
            sizes.ChartHeight = fan.PosterSize.height();
            return sizes;
        };
        TChartSizes sizes = fanSizes();
        if (!fitPdfPage(sizes, options.Fan.FrameWidth, [&](int width) {
                options.Fan.FrameWidth = width;
                fan = TFanChartRun();
                fan.Root = proband;
                CreateFanChart(fan, options);
                sizes = fanSizes();
                return fan.Page != nullptr;
            }))
            return fail(QStringLiteral("ResizeBigPdfGraphic"));
        if (ext == u"txt")
            return writeText(QStringLiteral("%1 x %2, %3 persons, %4 frames, %5 generations\n")
                                 .arg(fan.PosterSize.width())
                                 .arg(fan.PosterSize.height())
                                 .arg(fan.Persons)
                                 .arg(fan.Frames)
                                 .arg(fan.Generations)
                             + fan.Page->Texts().join(u'\n') + u'\n');
        return SaveChartFile(*fan.Page, out, QSize(), fan.Title) ? 0 : fail(QStringLiteral("ProblemWhileSaving"));
    }

    if (kind == u"pages") {
        TPagePrinter printer;
        printer.SetOrientation(o.TPLandscape ? poLandscape : poPortrait);
        TAncestorPagesRun pages;
        pages.Proband = proband;
        pages.Printer = &printer;
        if (!CreateAncestorPages(pages, options, design))
            return fail(QStringLiteral("ProblemWhileSaving"));
        if (ext == u"pdf")
            return PrintPagesToPdf(printer, out, ProgramPdfInfo(pages.Title, TranslateKey(QStringLiteral("Sheet"))))
                       ? 0
                       : fail(QStringLiteral("ProblemWhileSaving"));
        if (ext == u"txt") {
            QFile f(out);
            if (!f.open(QIODevice::WriteOnly))
                return fail(QStringLiteral("ProblemWhileSaving"));
            f.write(pages.Text.toUtf8());
            return 0;
        }
        if (printer.PageCount() == 0)
            return fail(QStringLiteral("ProblemWhileSaving"));
        return SaveChartFile(printer.GetPages(1), out, QSize(), pages.Title) ? 0
                                                                             : fail(QStringLiteral("ProblemWhileSaving"));
    }

    TChartRun run;
    run.Proband = proband;
    run.Kind = kind == u"hourglass" ? ckHourglass
             : kind == u"descendant" ? ckDescendant
             : kind == u"kinship"    ? ckKinship
             : kind == u"common"     ? ckCommonAncestor
             : kind == u"line"       ? ckRelationship
             : kind == u"male"       ? ckMaleLine
             : kind == u"female"     ? ckFemaleLine
             : kind == u"oldest"     ? ckOldestAncestor
                                     : ckAncestor;
    run.Person2 = second;
    run.Notify = false;
    run.KeepGridText = ext == u"txt";
    run.StartPos = 0;
    if (!CreateChart(run, options, design) || !run.Page)
        return fail(run.FailureKey.isEmpty() ? QStringLiteral("TafelTooBigStop") : run.FailureKey);
    if (!fitPdfPage(run.Sizes, options.PosterFrameWidth, [&](int width) {
            options.PosterFrameWidth = width;
            return CreateChart(run, options, design) && run.Page;
        }))
        return fail(QStringLiteral("ResizeBigPdfGraphic"));
    if (ext == u"txt") {
        QFile f(out);
        if (!f.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("ProblemWhileSaving"));
        f.write(run.GridText.toUtf8());
        return 0;
    }
    return SaveChartFile(*run.Page, out, QSize(), run.Title) ? 0 : fail(QStringLiteral("ProblemWhileSaving"));
}

}  // namespace wzk::chartout
