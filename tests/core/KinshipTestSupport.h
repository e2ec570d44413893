#pragma once
// Families built line by line for the tests of walks, sorting and deletion.

#include "PersonFixture.h"

namespace wzk::test {

class FamilyTest : public PersonTest {
protected:
    // A family record; the partners get their FAMS lines, the children their
    // FAMC lines (a null child is a CHIL line naming nobody).
    static TMyData* Family(TPerson* husband, TPerson* wife, const QList<TPerson*>& children)
    {
        TMyData* fam = AllData->CreateRecord("FAM");
        const QString id = fam->GetXrefId();
        if (husband) {
            fam->AddChildByPath(u"HUSB", husband->XrefId);
            husband->AddChildByPath(u"FAMS", id);
        }
        if (wife) {
            fam->AddChildByPath(u"WIFE", wife->XrefId);
            wife->AddChildByPath(u"FAMS", id);
        }
        for (TPerson* c : children) {
            fam->AddChildByPath(u"CHIL", c ? c->XrefId : QStringLiteral("@I99999@"));
            if (c)
                c->AddChildByPath(u"FAMC", id);
        }
        return fam;
    }
    static QString Name(const TPerson* p) { return p ? p->GetGivenNames() : QStringLiteral("-"); }
    static QStringList Names(const QList<TPerson*>& persons)
    {
        QStringList out;
        for (TPerson* p : persons)
            out << Name(p);
        return out;
    }
    // Given names of the persons in person-list order.
    static QStringList ListOrder()
    {
        QStringList out;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
            out << p->GetGivenNames();
        return out;
    }
};

}  // namespace wzk::test
