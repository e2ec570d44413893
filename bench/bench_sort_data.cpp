// The sort of the whole data that every descendant and family list runs
// first, on the generated 200,000-person file: the person list, the
// children of every family and every person's partnerships (the default
// options).  The first round sorts the file as opened; the later ones find
// everything in order, as a list made a second time does.  Then a fingerprint
// of the order of persons, child lines, partnership lines and facts, to
// compare two builds.
// Usage: bench_sort_data [--persons N] [--rounds R] [--events] [--dump FILE]
// "--events" sorts every person's facts by date too; "--dump FILE" writes
// the order the fingerprint is made of.

#include "BenchSupport.h"
#include "bench_list_support.h"

#include "core/AllData.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/SortData.h"
#include "settings/Optionen.h"

#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <vector>

using namespace wzk;

namespace {

// Every line of the record and below it, in order.
void AddLines(QByteArray& text, const TMyData* node)
{
    if (node->GetTag() == u"_UID")  // made at random by the import
        return;
    text += QByteArray::number(node->Level) + ' ' + node->GetTag().toUtf8() + ' ' + node->GetValue().toUtf8() + '\n';
    for (const auto& e : node->Children())
        if (e.Node)
            AddLines(text, e.Node.get());
}

// The persons in list order with their numbers and lines, then the families.
QByteArray OrderText()
{
    QByteArray text;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        text += p->Data->GetXrefId().toUtf8() + ' ' + QByteArray::number(p->WorkNumber) + '\n';
        AddLines(text, p->Data);
    }
    if (const TRecordList* families = AllData->GetRecordList(QStringLiteral("FAM")))
        for (int k = 0; k < families->Count(); ++k)
            if (const TMyData* family = families->RecordAt(k))
                AddLines(text, family);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::ListBenchSession session;
    if (!session.Open(app.arguments(), false))
        return 1;
    if (app.arguments().contains(QStringLiteral("--events")))
        Options().SortAllEvents = true;
    std::vector<double> wall, cpu;
    QElapsedTimer timer;
    for (int r = 0; r < std::max(2, session.rounds); ++r) {
        ClearDataModified();
        timer.restart();
        const double cpuStart = bench::ProcessCpuMs();
        SortData(false, false);
        const double ms = double(timer.nsecsElapsed()) / 1e6, cpuMs = bench::ProcessCpuMs() - cpuStart;
        std::printf("sort %s: %.0f ms, cpu %.0f ms, modified %d\n", r == 0 ? "as opened" : "again", ms, cpuMs,
                    int(DataModified));
        std::fflush(stdout);
        if (r > 0) {
            wall.push_back(ms);
            cpu.push_back(cpuMs);
        }
    }
    bench::PrintMedianAndWorst("sort again, wall", wall);
    bench::PrintMedianAndWorst("sort again, cpu", cpu);
    const QByteArray order = OrderText();
    std::printf("order fingerprint: %s\n",
                QCryptographicHash::hash(order, QCryptographicHash::Sha1).toHex().left(16).constData());
    const QStringList args = app.arguments();
    if (const qsizetype dump = args.indexOf(QStringLiteral("--dump")); dump > 0 && dump + 1 < args.size()) {
        QFile file(args.at(dump + 1));
        if (file.open(QIODevice::WriteOnly))
            file.write(order);
    }
    std::fflush(stdout);
    bench::ExitRemoving(session.dir);
}
