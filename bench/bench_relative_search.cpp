// The first result list of the relative choice on the generated
// 200,000-person file: the first name match, the proposals after it with
// every relationship filter, and their texts, for a few typed names (an
// empty name walks the whole list).
// Usage: bench_relative_search [--persons N]

#include "BenchSupport.h"
#include "GedcomGenerator.h"

#include "core/Ages.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/RelativeLinks.h"
#include "fileio/GedcomReader.h"
#include "fileio/ImportWiring.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace wzk;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallImportSteps();
    bench::TGedcomGeneratorOptions options;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i)
        if (args[i] == u"--persons" && i + 1 < args.size())
            options.Persons = args[++i].toInt();
    QTemporaryDir dir;
    if (!bench::OpenGeneratedGedcom(dir, options))
        return 1;

    // A current person in the middle of the list, with parents and children:
    // its relatives are left out of the proposals.
    TPerson* current = nullptr;
    int n = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p && !current; p = p->Next)
        if (++n > AllData->PersonCount() / 2 && p->GetFather() && p->HasChildren())
            current = p;
    if (!current)
        return 1;
    const QString surname = current->GetSurname();
    const QString given = current->GetGivenNames();
    struct Query {
        const char* what;
        QString surname, given;
        int sex;
    };
    const Query queries[] = {
        {"empty names (the whole list)", QString(), QString(), 1},
        {"first two letters of a surname", surname.left(2), QString(), 1},
        {"a whole surname", surname, QString(), current->GetSex()},
        {"surname and given name", surname, given.left(3), current->GetSex()},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Query& q : queries) {
            NewPersonSurname = q.surname;
            NewPersonGivenNames = q.given;
            QElapsedTimer t;
            t.start();
            TPerson* first = FindFirstNameMatch(q.sex, current);
            const qint64 findNs = t.nsecsElapsed();
            const QList<TPerson*> found = CollectRelativeCandidates(first, current, nullptr, false, q.sex);
            const qint64 collectNs = t.nsecsElapsed();
            QStringList texts;
            texts.reserve(found.size());
            for (TPerson* p : found)
                texts << GetNameWithLifeSpan(p);
            const qint64 allNs = t.nsecsElapsed();
            std::printf("%s %-32s: %7lld proposals, first match %.1f ms, proposals %.1f ms, with texts %.1f ms\n",
                        round == 0 ? "cold" : "warm", q.what, static_cast<long long>(found.size()), findNs / 1e6,
                        (collectNs - findNs) / 1e6, allNs / 1e6);
        }
    }
    std::fflush(stdout);
    bench::ExitRemoving(dir);
}
