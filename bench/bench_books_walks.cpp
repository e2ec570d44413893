// The books on the generated 200,000-person file: the walks of the ancestor
// book of the deepest person (Kekule and consecutive numbers, repeated
// ancestors written once and up to five times), of the family book (every
// family) and of the descendant book of the person with most children; then
// the ancestor book and the family book of the deepest person's surname
// built into the document and written as PDF and DOCX, and personal sheets
// for every person (they stop after the sheet limit) with progress; by
// option the family book of the whole file.
// Usage: bench_books_walks [--persons N] [--rounds R] [--no-documents]
//        [--whole-family-book [--no-family-tables]] [--only-whole-family-book]
// --only-whole-family-book builds that book alone, so that the peak memory
// printed is the book's; the whole book also prints its time a family,
// which stays the same whatever the size of the file.

#include "BenchSupport.h"
#include "bench_list_support.h"

#include "books/AncestorBook.h"
#include "books/BookDocument.h"
#include "books/BookSheets.h"
#include "books/DescendantBook.h"
#include "books/FamilyBook.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <span>
#include <vector>

using namespace wzk;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::ListBenchSession session;
    if (!session.Open(app.arguments(), false))
        return 1;
    QTemporaryDir& dir = session.dir;
    const int rounds = session.rounds;
    QElapsedTimer timer;
    timer.start();
    int generations = 0;
    TPerson* proband = bench::DeepestPerson(&generations);
    bench::Report(timer, QStringLiteral("deepest person found (%1 generations of ancestors)").arg(generations));
    const bool onlyWhole = app.arguments().contains(QStringLiteral("--only-whole-family-book"));

    struct Case {
        const char* what;
        bool kekule, implex;
    };
    const Case cases[] = {{"ancestor book, Kekule", true, false},
                          {"ancestor book, Kekule, repeated ancestors", true, true},
                          {"ancestor book, consecutive", false, false},
                          {"ancestor book, consecutive, repeated ancestors", false, true}};
    for (const Case& c : onlyWhole ? std::span<const Case>() : std::span<const Case>(cases)) {
        TAncestorBookOptions o;
        o.Kekule = c.kekule;
        o.Implex = c.implex;
        o.FamilyTrees = true;
        o.ColorCoding = true;
        std::vector<double> ms;
        qsizetype places = 0;
        for (int r = 0; r < rounds; ++r) {
            timer.restart();
            places = CollectAncestorBook(proband, o).Entries.size();
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::printf("%s: %lld places\n", c.what, static_cast<long long>(places));
        bench::PrintMedianAndWorst(c.what, ms);
    }
    if (!onlyWhole) {
        std::vector<double> ms;
        TFamilyBook book;
        for (int r = 0; r < rounds; ++r) {
            timer.restart();
            book = CollectFamilyBook(TFamilyBookOptions{});
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::printf("family book: %lld entries, %lld families\n", static_cast<long long>(book.Heads.size()),
                    static_cast<long long>(book.Families.size()));
        bench::PrintMedianAndWorst("family book, whole file", ms);
        TFamilyBookOptions chronological;
        chronological.Sorting = 1;
        ms.clear();
        for (int r = 0; r < rounds; ++r) {
            timer.restart();
            book = CollectFamilyBook(chronological);
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        bench::PrintMedianAndWorst("family book, surname lines in order", ms);
    }
    if (!onlyWhole) {
        TPerson* root = bench::PersonWithMostChildren();
        TDescendantBookOptions o;
        o.Numbering.Partners = true;
        o.Numbering.System = dnDAboville;
        std::vector<double> ms;
        qsizetype places = 0;
        for (int r = 0; r < rounds; ++r) {
            timer.restart();
            places = CollectDescendantBook(root, o).Entries.size();
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::printf("descendant book: %lld descendants\n", static_cast<long long>(places));
        bench::PrintMedianAndWorst("descendant book, d'Aboville with partners", ms);
    }
    if (!app.arguments().contains(QStringLiteral("--no-documents"))) {
        // Whole books into the document, then as files.
        auto write = [&](const TDOCXReadWrite& document, const QString& name) {
            for (const char* ext : {"pdf", "docx"}) {
                const QString path = dir.filePath(name + u'.' + QLatin1String(ext));
                timer.restart();
                QString error;
                if (!WriteBookDocumentFile(document, path, &error))
                    std::printf("%s: %s\n", qUtf8Printable(path), qUtf8Printable(error));
                bench::Report(timer, QStringLiteral("  written as %1 (%2 KiB)").arg(QLatin1String(ext)).arg(QFileInfo(path).size() / 1024));
            }
        };
        Options().VFBKekule = true;
        Options().BookFamilyTrees = true;
        Options().BookTableOfContent = true;
        Options().BookNameIndex = 1;
        if (!onlyWhole) {
            TDOCXReadWrite document;
            timer.restart();
            CreateAncestryBook(120, &document, proband);
            bench::Report(timer, QStringLiteral("ancestor book of the deepest person into the document (%1 paragraphs)")
                                     .arg(document.Editor.Paras.Count()));
            write(document, QStringLiteral("ancestors"));
        }
        if (!onlyWhole) {
            // The family book of the deepest person's surname.
            Options().FBName = proband->GetDisplaySurname();
            Options().FBNameOption = 0;
            TDOCXReadWrite document;
            timer.restart();
            CreateFamilyBook(120, &document);
            bench::Report(timer, QStringLiteral("family book of the name %1 into the document (%2 paragraphs)")
                                     .arg(Options().FBName)
                                     .arg(document.Editor.Paras.Count()));
            write(document, QStringLiteral("families"));
            Options().FBName.clear();
        }
        if (onlyWhole || app.arguments().contains(QStringLiteral("--whole-family-book"))) {
            // Every family of the file: the document alone (its files take
            // many times its memory).
            Options().BookFamilyTrees = !app.arguments().contains(QStringLiteral("--no-family-tables"));
            const qsizetype families = CollectFamilyBook(TFamilyBookOptions::FromOptions()).Families.size();
            TDOCXReadWrite document;
            timer.restart();
            CreateFamilyBook(120, &document);
            const double perFamily = double(timer.nsecsElapsed()) / 1e6 / double(std::max<qsizetype>(1, families));
            bench::Report(timer, QStringLiteral("family book of the whole file into the document (%1 paragraphs)")
                                     .arg(document.Editor.Paras.Count()));
            std::printf("whole family book: %lld families, %.3f ms a family\n", static_cast<long long>(families),
                        perFamily);
        }
        if (!onlyWhole) {
            QList<TPerson*> everyone;
            for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
                everyone << p;
            TDOCXReadWrite document;
            TSheetRun run;
            timer.restart();
            CreatePersonalSheets(120, &document, everyone, &run);
            bench::Report(timer, QStringLiteral("personal sheets for all %1 persons: %2 written, then the limit")
                                     .arg(everyone.size())
                                     .arg(run.Written));
            write(document, QStringLiteral("sheets"));
        }
    }
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}
