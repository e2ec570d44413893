#pragma once
// A fresh store with the shipped tag catalogue and an empty person list for
// every test of persons and families, a link checker and a readable
// description of all families.

#include "CoreFixture.h"
#include "core/Family.h"
#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <memory>

namespace wzk::test {

class PersonTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallFamilyHooks();
        tagInfo_ = std::make_unique<TGedcomTagInfo>(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")), QString(), 1033);
        TagInfo = tagInfo_.get();
        PersonHooks = TPersonHooks{};
        PersonListHooks = TPersonListHooks{};
        Options() = TOptions{};
        DataModified = false;
        ChangedSinceRecovery = false;
        SelectionWindowsStale = false;
    }
    void TearDown() override
    {
        ClearAllData();
        TagInfo = nullptr;
        tagInfo_.reset();
        CoreTest::TearDown();
    }

    // A registered person with given name (also its label in descriptions),
    // surname and sex, linked into the person list.
    TPerson* Make(const QString& given, int sex = 0, const QString& surname = QString())
    {
        auto* p = new TPerson(true);
        p->SetGivenNames(given);
        if (!surname.isEmpty())
            p->SetSurname(surname);
        if (sex)
            p->SetSex(sex);
        InsertPersonSorted(p);
        return p;
    }

    // Links the persons into the list in the given order, as the readers do
    // before they sort; the anchor goes on the first or the last of them.
    enum class Anchor { First, Last };
    template <typename List>
    static void LinkInOrder(const List& persons, Anchor anchor)
    {
        TPerson* first = nullptr;
        TPerson* last = nullptr;
        for (TPerson* p : persons) {
            p->Prev = last;
            p->Next = nullptr;
            if (last)
                last->Next = p;
            else
                first = p;
            last = p;
        }
        PersonListAnchor = anchor == Anchor::First ? first : last;
    }

    // Every family as "husband+wife:children" by given names ("-" for a
    // missing partner, "?" for a CHIL line naming nobody), sorted.
    static QStringList Families()
    {
        QStringList out;
        const TRecordList* list = AllData->GetRecordList(QStringLiteral("FAM"));
        for (int i = 0; list && i < list->Count(); ++i) {
            const TMyData* fam = list->RecordAt(i);
            auto name = [](TPerson* p) { return p ? p->GetGivenNames() : QStringLiteral("-"); };
            QStringList children;
            for (const auto& e : fam->Children())
                if (e.Node && e.Node->GetTag() == u"CHIL") {
                    TPerson* c = AllData->GetPerson(e.Node->GetValue());
                    children << (c ? c->GetGivenNames() : QStringLiteral("?"));
                }
            out << name(GetHusband(fam)) + u'+' + name(GetWife(fam)) + u':' + children.join(u',');
        }
        out.sort();
        return out;
    }

    // Both halves of every link: each FAMS line names a family whose HUSB or
    // WIFE names the person, each FAMC line a family with a CHIL line for
    // it, and back from every HUSB, WIFE and CHIL line naming a person.
    static QStringList LinkProblems()
    {
        QStringList problems;
        const QString fam = QStringLiteral("FAM");
        auto hasLine = [](const TMyData* node, QStringView tag, const QString& value) {
            return node && node->FindChildWithValue(tag, value) != nullptr;
        };
        const TRecordList* persons = AllData->GetRecordList(QStringLiteral("INDI"));
        for (int i = 0; persons && i < persons->Count(); ++i) {
            TPerson* p = persons->PersonAt(i);
            for (const auto& e : p->Data->Children()) {
                if (!e.Node)
                    continue;
                const QString& tag = e.Node->GetTag();
                const TMyData* f = AllData->GetRecord(fam, e.Node->GetValue());
                if (tag == u"FAMS" && !hasLine(f, u"HUSB", p->XrefId) && !hasLine(f, u"WIFE", p->XrefId))
                    problems << p->GetGivenNames() + QStringLiteral(" FAMS ") + e.Node->GetValue();
                if (tag == u"FAMC" && !hasLine(f, u"CHIL", p->XrefId))
                    problems << p->GetGivenNames() + QStringLiteral(" FAMC ") + e.Node->GetValue();
            }
        }
        const TRecordList* families = AllData->GetRecordList(fam);
        for (int i = 0; families && i < families->Count(); ++i) {
            const TMyData* f = families->RecordAt(i);
            for (const auto& e : f->Children()) {
                if (!e.Node)
                    continue;
                const QString& tag = e.Node->GetTag();
                TPerson* p = AllData->GetPerson(e.Node->GetValue());
                if (!p)
                    continue;
                if ((tag == u"HUSB" || tag == u"WIFE") && !hasLine(p->Data, u"FAMS", f->GetXrefId()))
                    problems << f->GetXrefId() + u' ' + tag + u' ' + p->GetGivenNames();
                if (tag == u"CHIL" && !hasLine(p->Data, u"FAMC", f->GetXrefId()))
                    problems << f->GetXrefId() + QStringLiteral(" CHIL ") + p->GetGivenNames();
            }
        }
        return problems;
    }

private:
    std::unique_ptr<TGedcomTagInfo> tagInfo_;
};

}  // namespace wzk::test
