// Whole-data operations on a synthetic family tree of 200,000 persons:
// the full sort (person list, children, partnerships, facts), the same sort
// on sorted data, the walks over relatives, deleting 20,000 persons (as a
// group, and one by one for a sample), and freeing all data.

#include "BenchSupport.h"
#include "core/DeletePerson.h"
#include "core/Godparents.h"
#include "core/KinshipWalks.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonQueries.h"
#include "core/SortData.h"
#include "core/TagInfo.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace wzk;

namespace {

// The seed is fixed and every random draw below goes through this one generator, so runs with the
// same arguments work on the same tree. An extra draw anywhere shifts all later ones and gives
// another tree.
QRandomGenerator rng(7);

// Person draws with the literal bounds 16 for this list and 12 for the next; a shorter list with
// an unchanged bound would be read past its end.
const char* const kSurnames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
                                 "Schulz", "Hoffmann", "Schäfer", "Koch", "Bauer", "Richter", "Klein", "Wolf"};
const char* const kGiven[] = {"Anna", "Maria", "Johann", "Karl", "Elisabeth", "Friedrich",
                              "Wilhelm", "Katharina", "Heinrich", "Margarethe", "Georg", "Sophie"};

// Makes persons and family records and links them on both sides. The pointers in persons stay in
// creation order; last is the tail of the Prev/Next chain, where the next person is hung on.
class Builder {
public:
    std::vector<TPerson*> persons;
    TPerson* last = nullptr;

    TPerson* Person(int sex, int birthYear)
    {
        auto* p = new TPerson(true);
        p->SetGivenNames(QString::fromUtf8(kGiven[rng.bounded(12)]));
        p->SetSurname(QString::fromUtf8(kSurnames[rng.bounded(16)]) + QString::number(rng.bounded(500)));
        p->SetSex(sex);
        p->SetBirthDate(QString::number(birthYear));
        if (rng.bounded(4) == 0)
            p->SetDeathDate(QString::number(birthYear + 40 + int(rng.bounded(40))));
        // Linked as a reader links them; the sort orders the list.
        p->Prev = last;
        if (last)
            last->Next = p;
        last = p;
        persons.push_back(p);
        return p;
    }

    // Each tie is written twice, as HUSB or WIFE in the family record and as FAMS with the
    // record's id in the person.
    TMyData* Family(TPerson* husband, TPerson* wife, int year)
    {
        TMyData* fam = AllData->CreateRecord(QStringLiteral("FAM"));
        const QString id = fam->GetXrefId();
        fam->AddChildByPath(u"HUSB", husband->XrefId);
        husband->AddChildByPath(u"FAMS", id);
        fam->AddChildByPath(u"WIFE", wife->XrefId);
        wife->AddChildByPath(u"FAMS", id);
        TMyData* marr = fam->NewChild(u"MARR");
        marr->NewChild(u"DATE")->SetValueRaw(QString::number(year));
        // Once more than 100 persons exist, about one marriage in five gets a witness picked from
        // everyone made so far. The size test stands first, so no draw is made before that.
        if (persons.size() > 100 && rng.bounded(5) == 0) {
            TMyData* link = marr->NewChild(u"_ASSO");
            link->SetValueRaw(persons[rng.bounded(quint32(persons.size()))]->XrefId);
            link->NewChild(u"RELA")->SetValueRaw(QStringLiteral("Witness_of_Marriage"));
        }
        return fam;
    }

    // CHIL and FAMC are the two sides of the tie. About one child in ten also gets a christening,
    // dated with the birth year, and a linked godparent.
    void Child(TMyData* fam, TPerson* child)
    {
        fam->AddChildByPath(u"CHIL", child->XrefId);
        child->AddChildByPath(u"FAMC", fam->GetXrefId());
        if (persons.size() > 100 && rng.bounded(10) == 0) {
            TMyData* chr = child->Data->NewChild(u"CHR");
            chr->NewChild(u"DATE")->SetValueRaw(child->GetBirthDate());
            TMyData* link = chr->NewChild(u"_ASSO");
            link->SetValueRaw(persons[rng.bounded(quint32(persons.size()))]->XrefId);
            link->NewChild(u"RELA")->SetValueRaw(QStringLiteral("Godparent"));
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Arguments: persons (200000), persons deleted as a group (20000), persons
    // deleted one by one (50).
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    const int groupDeletes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20000;
    const int singleDeletes = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 50;

    AllData = new TAllData();
    // This object lives in main and TagInfo only borrows it, so the pointer is cleared before main
    // returns.
    TGedcomTagInfo tags(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")),
                        QString(), 1033);
    TagInfo = &tags;
    Options().SortAllChildren = true;
    Options().SortAllPartners = true;
    Options().SortAllEvents = true;

    QElapsedTimer timer;
    timer.start();
    Builder b;
    // Generation by generation: each person of the previous generation that
    // is not yet a partner gets a partner from outside, one or two
    // partnerships, and children born in random order.
    std::vector<TPerson*> generation;
    // The founders alternate between sex 1 and 2 and are born 1500 to 1529. A count below 200
    // still gives these 200.
    for (int i = 0; i < 200; ++i)
        generation.push_back(b.Person(1 + i % 2, 1500 + int(rng.bounded(30))));
    // Each person handled adds a partner and at least one child while there is room, so next
    // cannot be empty before count is reached and the loop ends. The tests before each new person
    // make the total exactly count, for a count of 200 or more.
    while (int(b.persons.size()) < count) {
        std::vector<TPerson*> next;
        for (TPerson* p : generation) {
            if (int(b.persons.size()) >= count)
                break;
            const int born = p->GetBirthDate().toInt();
            const int partnerships = rng.bounded(8) == 0 ? 2 : 1;
            for (int k = 0; k < partnerships && int(b.persons.size()) < count; ++k) {
                // The partner has the other sex and is born from three years before p to two years
                // after: 1500 gives 1497 to 1502.
                TPerson* partner = b.Person(p->GetSex() == 1 ? 2 : 1, born + int(rng.bounded(6)) - 3);
                TPerson* husband = p->GetSex() == 1 ? p : partner;
                TPerson* wife = p->GetSex() == 1 ? partner : p;
                TMyData* fam = b.Family(husband, wife, born + 20 + int(rng.bounded(15)));
                const int children = 1 + int(rng.bounded(4));
                for (int c = 0; c < children && int(b.persons.size()) < count; ++c) {
                    // Each birth year is drawn on its own, 22 to 41 years after p's, so siblings
                    // are often out of order in the family record and the sort has work to do.
                    TPerson* child = b.Person(1 + int(rng.bounded(2)), born + 22 + int(rng.bounded(20)));
                    b.Child(fam, child);
                    next.push_back(child);
                }
            }
        }
        generation.swap(next);
    }
    PersonListAnchor = b.last;
    RegisterAllGodparentAndWitnessRefs();
    std::printf("persons: %d, families: %d\n", int(b.persons.size()), AllData->GetRecordList("FAM")->Count());
    bench::Report(timer, QStringLiteral("build the data"));

    // Cleared so that the flag printed below tells what this sort alone changed.
    ClearDataModified();
    SortData(false, false);
    bench::Report(timer, QStringLiteral("full sort (persons, children, partnerships, facts)"));
    std::printf("  data modified by the sort: %s\n", DataModified ? "yes" : "no");
    ClearDataModified();
    SortData(false, false);
    bench::Report(timer, QStringLiteral("full sort of sorted data"));
    std::printf("  data modified by the sort: %s\n", DataModified ? "yes" : "no");

    // Group 0 means not yet visited, so the fields are reset before the walk and the islands are
    // numbered from 1. A person already marked through a relative is skipped, and each island
    // counts once.
    ResetPersonWorkFields();
    int islands = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        if (p->Group == 0)
            MarkConnectedGroup(p, ++islands);
    bench::Report(timer, QStringLiteral("connected groups (%1)").arg(islands));
    ResetPersonNumbers();
    const int depth = AncestorDepth(b.persons.back(), 1);
    QList<TPerson*> ancestors;
    CollectAncestors(b.persons.back(), ancestors);
    bench::Report(timer, QStringLiteral("ancestor depth %1 and %2 ancestors of one person").arg(depth).arg(ancestors.size()));

    // Victims spread over the whole data, each once.
    std::vector<TPerson*> pool = b.persons;
    // Position i swaps with one from 0 to i, itself included, so any slice of the shuffled pool
    // holds distinct persons.
    for (size_t i = pool.size() - 1; i > 0; --i)
        std::swap(pool[i], pool[rng.bounded(quint32(i + 1))]);
    // At most half the persons go as a group: of 1,000 persons, the default 20,000 becomes 500.
    const int group = std::min<int>(groupDeletes, int(pool.size()) / 2);
    QList<TPerson*> victims(pool.begin(), pool.begin() + group);
    timer.restart();
    DeletePersons(victims);
    bench::Report(timer, QStringLiteral("delete %1 persons as a group").arg(group));

    // The first entries of pool now point to deleted persons, so the single deletes start behind
    // them, by default at index 20,000, and are capped by what remains.
    const int singles = std::min<int>(singleDeletes, int(pool.size()) - group);
    for (int i = 0; i < singles; ++i)
        DeletePerson(pool[size_t(group + i)]);
    const qint64 ms = timer.elapsed();
    bench::Report(timer, QStringLiteral("delete %1 persons one by one").arg(singles));
    if (singles > 0)
        std::printf("  one by one: %.2f ms per person\n", double(ms) / singles);
    std::printf("persons left: %d, deleted since save: %d\n", AllData->PersonCount(), DeletedSinceSave);

    ClearAllData();
    bench::Report(timer, QStringLiteral("free all data"));
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    TagInfo = nullptr;
    delete AllData;
    return 0;
}
