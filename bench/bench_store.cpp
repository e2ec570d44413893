// Builds the trees of N synthetic persons line by line through
// AddChildByPath (as the GEDCOM reader does), registers them, looks each up
// by id and frees everything.  Usage: bench_store [N]

#include "BenchSupport.h"
#include "core/Person.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <vector>

using namespace wzk;

namespace {

struct Line {
    int level;
    const char* tag;
    QString value;
};

// About 25 lines of a typical person, with CONC, CONT and repeated tags.
std::vector<Line> PersonLines(int i)
{
    const QString n = QString::number(i);
    return {
        {1, "NAME", "Anna" + n + " /Muster" + QString::number(i % 5000) + "/"},
        {2, "GIVN", "Anna" + n},
        {2, "SURN", "Muster" + QString::number(i % 5000)},
        {1, "SEX", i % 2 ? "F" : "M"},
        {1, "BIRT", ""},
        {2, "DATE", QString::number(1 + i % 28) + " JAN " + QString::number(1700 + i % 300)},
        {2, "PLAC", "Ort" + QString::number(i % 20000)},
        {2, "SOUR", "@S" + QString::number(1 + i % 100) + "@"},
        {3, "PAGE", "Seite " + n},
        {1, "CHR", ""},
        {2, "DATE", "2 FEB " + QString::number(1700 + i % 300)},
        {2, "PLAC", "Kirche" + QString::number(i % 3000)},
        {1, "OCCU", "Bauer"},
        {1, "OCCU", "Müller"},
        {2, "DATE", "ABT 1750"},
        {1, "DEAT", ""},
        {2, "DATE", "3 MAR " + QString::number(1760 + i % 300)},
        {2, "PLAC", "Ort" + QString::number((i * 7) % 20000)},
        {1, "NOTE", "Eine längere Notiz über die Person " + n + ", "},
        {2, "CONC", "die in der nächsten Zeile weitergeht"},
        {2, "CONT", "und eine zweite Zeile hat."},
        {1, "FAMS", "@F" + QString::number(1 + i / 2) + "@"},
        {1, "FAMC", "@F" + QString::number(1 + i / 4) + "@"},
        {1, "_UID", QString::number(qHash(n), 16).toUpper().rightJustified(36, u'0')},
        {1, "RIN", "ZQ:I" + n},
    };
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    std::printf("bench_store: %d persons\n", n);

    // Prepare the input lines first, so that only the store is timed.
    std::vector<std::vector<std::pair<QString, QString>>> input(static_cast<size_t>(n));
    qint64 lineCount = 0;
    for (int i = 0; i < n; ++i) {
        QStringList tags;
        for (const Line& line : PersonLines(i)) {
            tags.resize(line.level - 1);
            tags << QString::fromLatin1(line.tag);
            input[size_t(i)].emplace_back(tags.join(u'.'), line.value);
            ++lineCount;
        }
    }
    std::printf("lines: %lld\n", static_cast<long long>(lineCount));

    QElapsedTimer timer;
    timer.start();
    bench::Report(timer, "input prepared");
    AllData = new TAllData();
    std::vector<TPerson*> persons;
    persons.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        auto* person = new TPerson(false);
        for (const auto& [path, value] : input[size_t(i)])
            person->Data->AddChildByPath(path, value);
        persons.push_back(person);
    }
    bench::Report(timer, "build trees (AddChildByPath)");

    for (int i = 0; i < n; ++i) {
        const QString id = QStringLiteral("@I%1@").arg(i + 1);
        persons[size_t(i)]->SetXrefId(id);
        if (!AllData->AddPerson(id, persons[size_t(i)]))
            std::printf("refused %s\n", qPrintable(id));
    }
    bench::Report(timer, "register");

    qint64 found = 0;
    for (int i = 0; i < n; ++i)
        if (AllData->GetPerson(QStringLiteral("@i%1@").arg(i + 1)) == persons[size_t(i)])
            ++found;
    bench::Report(timer, "look up each by id (other case)");
    std::printf("found: %lld\n", static_cast<long long>(found));

    qint64 dates = 0;
    for (TPerson* p : persons)
        if (!p->Data->GetValueByPath(u"DEAT.DATE").isEmpty())
            ++dates;
    bench::Report(timer, "GetValueByPath DEAT.DATE for each");

    TRecordList* list = AllData->GetRecordList("INDI");
    const QString firstId = list->IdAt(0);
    bench::Report(timer, "first walk in id order (sort)");
    AllData->SortRecordListsNaturally();
    bench::Report(timer, "natural order");
    AllData->RestoreRecordListOrder();
    (void)list->IdAt(0);
    bench::Report(timer, "restore collation order");
    std::printf("first id: %s, dated deaths: %lld\n", qPrintable(firstId), static_cast<long long>(dates));

    // Deleting persons one by one (as a group delete does): every second one
    // by a walk from the end, then every tenth of the rest in another order.
    for (int i = list->Count() - 1; i >= 0; i -= 2)
        delete list->PersonAt(i);
    bench::Report(timer, "delete every 2nd person (walk from end)");
    for (int i = 0; i < n; i += 20)
        if (TPerson* p = AllData->GetPerson(QStringLiteral("@I%1@").arg(i + 1)))
            delete p;
    (void)list->IdAt(0);
    bench::Report(timer, "delete persons by id, walk again");
    std::printf("left: %d\n", list->Count());

    // New ids where the list holds a long run of numbers above its size (a
    // file with high ids): each new id starts its search at the size.
    const int newIds = 200000;
    for (int i = 0; i < newIds; ++i)
        AllData->NewRecord("NOTE", QStringLiteral("@N%1@").arg(newIds + 1 + i));
    bench::Report(timer, "200000 NOTE records numbered above their count");
    QString lastId;
    for (int i = 0; i < newIds; ++i)
        lastId = AllData->CreateRecordId("NOTE");
    bench::Report(timer, "200000 new ids (CreateRecordId) past the taken run");
    for (int i = 0; i < newIds; ++i)
        lastId = AllData->NewFreeRecordId("NOTE");
    bench::Report(timer, "200000 new ids (NewFreeRecordId) past the taken run");
    std::printf("last new id: %s\n", qPrintable(lastId));

    FreeingAll = true;
    AllData->FreeAll();
    FreeingAll = false;
    bench::Report(timer, "free all");
    delete AllData;
    AllData = nullptr;
    std::printf("peak memory: %.1f MiB\n", bench::PeakMemoryMiB());
    return 0;
}
