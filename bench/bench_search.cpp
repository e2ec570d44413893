// Search and person choice on a synthetic family tree of 200,000 persons:
// marking all ancestors, all descendants and all relatives of one person
// (and the relatives by distance), building the phonetic keys of every
// name, a phonetic word search over all persons, and the person choice
// list: filling it and the first filter result after a letter is typed.

#include "BenchSupport.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/SortData.h"
#include "search/Phonem.h"
#include "search/PersonMarks.h"
#include "search/WordSearch.h"
#include "settings/Optionen.h"
#include "ui/search/PersonListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <deque>
#include <vector>

using namespace wzk;

namespace {

// The draw below uses bounded(16) for these surnames and bounded(12) for the given names, so a
// changed list needs its bound changed with it; a shorter list would be read past its end. Several
// entries are spellings of one sound, such as Meyer, Maier, Mayer and Meier, which gives the
// phonetic search different texts to bring together.
const char* const kSurnames[] = {"Müller", "Mueller", "Schmidt", "Schmitt", "Meyer", "Maier", "Mayer", "Meier",
                                 "Fischer", "Weber", "Wagner", "Becker", "Schulz", "Hoffmann", "Koch", "Bauer"};
const char* const kGiven[] = {"Anna", "Maria", "Johann", "Karl", "Elisabeth", "Friedrich",
                              "Wilhelm", "Katharina", "Heinrich", "Margarethe", "Georg", "Sophie"};

// One connected family of `count` persons: every child marries a partner
// from outside, and each couple has two or three children, so the lines
// go down about sixteen generations.  Returns the persons in the order
// made (the first couple first).
std::vector<TPerson*> MakeConnectedFamily(int count)
{
    AllData = new TAllData();
    // The fixed seed yields the same sequence of draws on each run, which keeps figures
    // comparable. One draw added or moved shifts all draws after it and makes another family.
    QRandomGenerator rng(11);
    std::vector<TPerson*> persons;
    persons.reserve(size_t(count));
    auto person = [&](int sex) {
        auto* p = new TPerson();
        p->SetGivenNames(QString::fromUtf8(kGiven[rng.bounded(12)]));
        // The number from 0 to 299 behind the name allows up to 16 x 300 = 4,800 different
        // surnames.
        p->SetSurname(QString::fromUtf8(kSurnames[rng.bounded(16)]) + QString::number(rng.bounded(300)));
        p->SetSex(sex);
        p->SetBirthDate(QString::number(1500 + rng.bounded(500)));
        persons.push_back(p);
        return p;
    };
    // Couples wait in a queue and are taken from the front, so one generation is worked off before
    // the next. The braces fix the order of the two calls: the man is made first and becomes the
    // first person returned.
    std::deque<std::pair<TPerson*, TPerson*>> couples{{person(1), person(2)}};
    while (int(persons.size()) < count && !couples.empty()) {
        // The pair is copied, not referenced, because pop_front destroys the element it came from.
        auto [husband, wife] = couples.front();
        couples.pop_front();
        TMyData* fam = AllData->CreateRecord(QStringLiteral("FAM"));
        // Each link is written twice, once in the family record and once in the person's own (HUSB
        // with FAMS, CHIL with FAMC). Both sides must name the same id.
        const QString id = fam->GetXrefId();
        fam->NewChild(QStringLiteral("HUSB"))->SetValueRaw(husband->GetXrefId());
        husband->Data->NewChild(QStringLiteral("FAMS"))->SetValueRaw(id);
        fam->NewChild(QStringLiteral("WIFE"))->SetValueRaw(wife->GetXrefId());
        wife->Data->NewChild(QStringLiteral("FAMS"))->SetValueRaw(id);
        const int children = 2 + int(rng.bounded(2));
        // A child is made only if its partner fits too, so persons grow by two and never pass the
        // count. With 200,000 the last pair fills it exactly and the outer loop ends; the couples
        // still queued get no family record. With an odd count one place stays free, and the outer
        // loop runs on until the queue is empty.
        for (int c = 0; c < children && int(persons.size()) + 2 <= count; ++c) {
            const int sex = 1 + int(rng.bounded(2));
            TPerson* child = person(sex);
            fam->NewChild(QStringLiteral("CHIL"))->SetValueRaw(child->GetXrefId());
            child->Data->NewChild(QStringLiteral("FAMC"))->SetValueRaw(id);
            TPerson* partner = person(3 - sex);
            // The man goes first in the pair, since the first is later written as HUSB and the
            // second as WIFE.
            couples.emplace_back(sex == 1 ? child : partner, sex == 1 ? partner : child);
        }
    }
    bench::LinkPersons(persons);
    SortPersonListSilently();
    return persons;
}

// Counts the persons whose WorkNumber is not 0 by walking the whole person list. The count belongs
// to one marking run only if the numbers were reset before it.
int Marked()
{
    int n = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        n += p->WorkNumber != 0 ? 1 : 0;
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is constructed, so this has to be
    // set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kPersons = 200000;
    QElapsedTimer timer;
    timer.start();
    const std::vector<TPerson*> made = MakeConnectedFamily(kPersons);
    bench::Report(timer, QStringLiteral("make %1 persons in one family").arg(kPersons));

    // The last child made sits at the bottom of a line; the first couple's
    // husband at its top.
    TPerson* leaf = made.back();
    // The last person made is normally a partner from outside, who has no FAMC line. The search
    // therefore goes backwards to the nearest person with parents, usually the last but one.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if ((*it)->ParentFamilyCount() > 0) {
            leaf = *it;
            break;
        }
    TPerson* root = made.front();
    struct Walk {
        const char* label;
        TPerson* start;
        // A plain function pointer, so the lambdas in the tables must not capture anything. They
        // bring marking functions with different parameters to one form.
        void (*mark)(TPerson*);
    };
    const Walk walks[] = {
        {"mark all ancestors of a person at the bottom", leaf, [](TPerson* p) { MarkAllAncestors(p); }},
        {"mark all descendants of the first person", root, [](TPerson* p) { MarkDescendants(p); }},
        {"mark all relatives of a person", leaf, [](TPerson* p) { MarkRelativesOf(p, 1, -1); }},
        {"mark relatives by distance (counting)", leaf, [](TPerson* p) { MarkRelativesByDistance(p, -1); }},
        {"mark relatives within 4 links", leaf, [](TPerson* p) { MarkRelativesByDistance(p, 4); }},
    };
    for (const Walk& w : walks) {
        // Without the reset, marks of the previous walk would be counted again. It runs before the
        // clock is restarted and so is not measured.
        ResetPersonNumbers();
        timer.restart();
        w.mark(w.start);
        // The time is taken before Marked() goes through all persons, which keeps the counting out
        // of the figure.
        const qint64 ms = timer.elapsed();
        std::printf("%-48s %6lld ms   %d marked\n", w.label, ms, Marked());
    }
    timer.restart();
    timer.restart();
    const int keys = PhoneticNameKeys().Build();
    bench::Report(timer, QStringLiteral("phonetic keys of all names (%1 distinct texts)").arg(keys));
    timer.restart();
    PhoneticNameKeys().Build();
    bench::Report(timer, QStringLiteral("phonetic keys again (all kept)"));

    // The search call has no parameters: the switches are set in the shared options and the word
    // is put into AllData, both before the clock starts.
    TOptions& o = Options();
    o.SearchName = true;
    o.MinOneTerm = true;
    o.Phonetic = true;
    AllData->SearchWords.Add(QStringLiteral("Maier"));
    timer.restart();
    SearchAllPersonsForWords();
    bench::Report(timer, QStringLiteral("phonetic search over all persons (%1 hits)").arg(CountPersonSelection()));
    ClearPersonSelection();

    TPersonListModel model;
    timer.restart();
    model.FillAllPersons();
    bench::Report(timer, QStringLiteral("fill the choice list (%1 rows)").arg(model.rowCount()));
    timer.restart();
    model.SetFilter(QStringLiteral("s"));
    // Fetching the text of the first row is part of the measured time. The text is kept because
    // the later filters change what row 0 is; it is printed at the end.
    const QString first = model.data(model.index(0), Qt::DisplayRole).toString();
    bench::Report(timer, QStringLiteral("first filter result after one letter (%1 rows)").arg(model.rowCount()));
    timer.restart();
    model.SetFilter(QStringLiteral("sc"));
    model.data(model.index(0), Qt::DisplayRole);
    bench::Report(timer, QStringLiteral("next letter (%1 rows)").arg(model.rowCount()));
    timer.restart();
    model.SetFilter(QStringLiteral("w"));
    model.data(model.index(0), Qt::DisplayRole);
    bench::Report(timer, QStringLiteral("another first letter (%1 rows)").arg(model.rowCount()));
    std::printf("first row: %s\n", qPrintable(first));

    // One line of 200,000 generations: walked without a deep stack.
    ClearAllData();
    // The pointers in made, leaf, root and walks belong to the first family and must not be used
    // from here on.
    delete AllData;
    AllData = new TAllData();
    std::vector<TPerson*> line;
    line.reserve(kPersons);
    for (int i = 0; i < kPersons; ++i) {
        auto* x = new TPerson(true);
        x->SetSex(1);
        line.push_back(x);
        if (i == 0)
            continue;
        // Each person after the first gets a family with the one before as HUSB and himself as
        // CHIL, so 200,000 persons make 199,999 families. For i = 1, person 0 gets the FAMS line
        // and person 1 the FAMC line.
        TMyData* fam = AllData->CreateRecord(QStringLiteral("FAM"));
        fam->NewChild(QStringLiteral("HUSB"))->SetValueRaw(line[size_t(i) - 1]->GetXrefId());
        line[size_t(i) - 1]->Data->NewChild(QStringLiteral("FAMS"))->SetValueRaw(fam->GetXrefId());
        fam->NewChild(QStringLiteral("CHIL"))->SetValueRaw(x->GetXrefId());
        x->Data->NewChild(QStringLiteral("FAMC"))->SetValueRaw(fam->GetXrefId());
    }
    bench::LinkPersons(line);
    // Each walk starts at an end of the chain, so the marking has the full length of 199,999 links
    // before it.
    const Walk chainWalks[] = {
        {"chain: mark all ancestors of the last", line.back(), [](TPerson* p) { MarkAllAncestors(p); }},
        {"chain: mark all descendants of the first", line.front(), [](TPerson* p) { MarkDescendants(p); }},
        {"chain: mark relatives by distance", line.front(), [](TPerson* p) { MarkRelativesByDistance(p, -1); }},
    };
    for (const Walk& w : chainWalks) {
        ResetPersonNumbers();
        timer.restart();
        w.mark(w.start);
        const qint64 ms = timer.elapsed();
        std::printf("%-48s %6lld ms   %d marked\n", w.label, ms, Marked());
    }
    std::printf("peak memory: %.0f MiB\n", bench::PeakMemoryMiB());
    return 0;
}
