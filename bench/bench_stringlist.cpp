// Sorted string lists at the size of the largest family files: a million ids
// added in file order to a case-blind sorted list (the order of record lists),
// looked up, walked by index and deleted; a lookup list of surnames with
// exact case and duplicates ignored; and a sort of a million unsorted keys.

#include "BenchSupport.h"
#include "base/StringList.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>
#include <random>

using namespace wzk;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    QElapsedTimer t;
    t.start();

    TStringList ids(true);
    for (int i = 1; i <= n; ++i)
        ids.AddObject(QStringLiteral("@I%1@").arg(i), reinterpret_cast<void*>(qintptr(i)));
    bench::Report(t, QStringLiteral("add %1 ids, sorted ignoring case").arg(n));

    qint64 sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += ids.IndexOf(QStringLiteral("@i%1@").arg(i));
    bench::Report(t, QStringLiteral("look up every id in lower case"));

    for (int i = 0; i < ids.Count(); ++i)
        sum += ids.ObjectInt(i);
    bench::Report(t, QStringLiteral("walk by index"));

    std::mt19937 rng(1);
    while (ids.Count() > n / 2)
        ids.Delete(int(rng() % quint32(ids.Count())));
    bench::Report(t, QStringLiteral("delete half at random"));

    TStringList surnames(true, dupIgnore, true);
    for (int i = 0; i < n; ++i)
        surnames.Add(QStringLiteral("Name%1").arg(rng() % 50000));
    bench::Report(t, QStringLiteral("add %1 surnames (%2 distinct), exact case").arg(n).arg(surnames.Count()));

    TStringList keys;
    for (int i = 0; i < n; ++i)
        keys.Add(QStringLiteral("Müller, Anna %1").arg(rng() % 1000000));
    bench::Report(t, QStringLiteral("append %1 person keys").arg(n));
    keys.Sort();
    bench::Report(t, QStringLiteral("sort them"));

    std::printf("peak memory: %.1f MiB (check %lld)\n", bench::PeakMemoryMiB(), static_cast<long long>(sum % 7));
    return 0;
}
