// Linking many children to their parents in one pass gives exactly what
// linking them one by one with SetParents gives: the same families, ids,
// lines and line order, also when children had other parents before.

#include "KinshipTestSupport.h"
#include "core/ParentLinker.h"

#include <QRandomGenerator>

namespace wzk::test {
namespace {

class ParentLinker : public FamilyTest {
protected:
    struct Link {
        int father;  // index into the persons, -1 none
        int mother;
        int child;
    };
    // A generated family: two fathers, two mothers, many children, a few of
    // them already children of another couple or of a lone parent; the
    // links name couples, lone fathers and lone mothers in random order.
    std::vector<Link> Generate(std::vector<TPerson*>& persons, int children)
    {
        QRandomGenerator rng(11);
        persons.clear();
        for (int i = 0; i < 4; ++i)
            persons.push_back(Make(QStringLiteral("P%1").arg(i), i < 2 ? 1 : 2));
        for (int i = 0; i < children; ++i)
            persons.push_back(Make(QStringLiteral("C%1").arg(i)));
        // Some children start in a family of their own parents or of others.
        Family(persons[0], persons[2], {persons[4], persons[5]});
        Family(persons[1], nullptr, {persons[6]});
        Family(nullptr, persons[3], {persons[7], persons[8]});
        std::vector<Link> links;
        for (int i = 0; i < children; ++i) {
            const int kind = int(rng.bounded(10));
            const int father = kind < 8 ? 0 : (kind == 8 ? 1 : -1);
            const int mother = kind < 6 ? 2 : (kind < 8 ? -1 : 3);
            links.push_back({father, mother, 4 + i});
        }
        // A child linked twice, the second time to other parents.
        links.push_back({1, 3, 4 + children / 2});
        return links;
    }
    QString DumpAll()
    {
        QStringList out;
        for (const QString& type : {QStringLiteral("INDI"), QStringLiteral("FAM")}) {
            const TRecordList* list = AllData->GetRecordList(type);
            for (int i = 0; list && i < list->Count(); ++i) {
                const TMyData* record = type == u"INDI" ? list->PersonAt(i)->Data : list->RecordAt(i);
                // Every person is made with a new random "_UID".
                QStringList lines = DumpTree(record).split(u'\n');
                lines.removeIf([](const QString& l) { return l.startsWith(u"1 _UID "); });
                out << record->GetXrefId() + u'\n' + lines.join(u'\n');
            }
        }
        out.sort();
        return out.join(u'\n');
    }
    QString Run(int children, bool oneByOne)
    {
        ClearAllData();
        std::vector<TPerson*> persons;
        const std::vector<Link> links = Generate(persons, children);
        auto at = [&](int i) { return i < 0 ? nullptr : persons[size_t(i)]; };
        TParentLinker linker;
        for (const Link& l : links) {
            TPerson* father = at(l.father);
            TPerson* mother = at(l.mother);
            TPerson* child = at(l.child);
            TMyData* family = oneByOne ? AllData->SetParents(father, mother, child, false)
                                       : linker.SetParents(father, mother, child);
            EXPECT_EQ(family, AllData->FindOrCreateFamily(father, mother));
        }
        for (TPerson* p : persons)
            p->RebuildChildList();
        EXPECT_TRUE(LinkProblems().isEmpty()) << LinkProblems().join(u'|').toStdString();
        return DumpAll();
    }
};

TEST_F(ParentLinker, GivesWhatSetParentsGivesOneByOne)
{
    for (const int children : {5, 300}) {
        SCOPED_TRACE(children);
        const QString expected = Run(children, true);
        const QString got = Run(children, false);
        EXPECT_EQ(got, expected);

    }
}

}  // namespace
}  // namespace wzk::test
