// The address and source-link normalisers: the residence form of the
// program (a RESI fact holds place, address and phone) and citation links
// (DATA.WWW of a citation becomes its _LINK).  Both look at the record's
// level-1 lines and the lines directly below them only.

#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "base/TextCompare.h"
#include "core/Person.h"

#include <vector>

namespace wzk {

using namespace normalize;

void TMyData::NormalizeAddresses()
{
    TMyData* target = nullptr;
    // Every address and phone line of the record moves, not only the first:
    // one left behind would move when the file is read again.
    std::vector<TMyData*> addrs;
    std::vector<TMyData*> phones;
    for (int i = ChildCount() - 1; i >= 0; --i) {
        TMyData* line = GetChild(i);
        if (!line)
            continue;
        const QString& tag = line->GetTag();
        if (IsText(tag, u"RESI")) {
            const QString value = line->GetValue();
            if (value.isEmpty() || value == u"Y")
                continue;
            TMyData* plac = FirstSub(line, u"PLAC");
            if (!plac || plac->GetValue().isEmpty())
                SetSub(line, u"PLAC", value);
            else if (value != plac->GetValue())
                line->NewChild(u"NOTE")->SetValue(value);
            line->SetValue(QString());
            ++ImportChangeCount;
            target = line;  // walking backwards: the first in file order wins
        } else if (IsText(tag, u"ADDR")) {
            addrs.push_back(line);
        } else if (IsText(tag, u"PHON")) {
            phones.push_back(line);
        }
    }
    if (addrs.empty() && phones.empty())
        return;
    if (!target) {
        target = FirstSub(this, u"RESI");
        if (!target)
            target = NewChild(u"RESI");
    }
    // In file order.
    for (auto it = addrs.rbegin(); it != addrs.rend(); ++it) {
        TMyData* addr = *it;
        TMyData* homePhone = nullptr;
        if (addr->GetValue() == u"HOME") {
            addr->SetValue(QString());
            if (TMyData* zip = FirstSub(addr, u"ZIP"))
                Retag(zip, QStringLiteral("POST"));
            if (TMyData* strt = FirstSub(addr, u"STRT")) {
                addr->SetValue(strt->GetValue());
                delete strt;
            }
            // The phone of a home address travels with it.
            homePhone = FirstSub(addr, u"PHON");
        }
        MoveUnder(addr, target);
        ++ImportChangeCount;
        if (homePhone) {
            MoveUnder(homePhone, target);
            ++ImportChangeCount;
        }
    }
    for (auto it = phones.rbegin(); it != phones.rend(); ++it) {
        MoveUnder(*it, target);
        ++ImportChangeCount;
    }
}

void TMyData::NormalizeSourceLinks()
{
    for (int i = ChildCount() - 1; i >= 0; --i) {
        TMyData* line = GetChild(i);
        if (!line)
            continue;
        TMyData* citation = FirstSub(line, u"SOUR");
        TMyData* data = citation ? FirstSub(citation, u"DATA") : nullptr;
        TMyData* www = data ? FirstSub(data, u"WWW") : nullptr;
        if (!www || www->GetValue().isEmpty())
            continue;
        SetSub(citation, u"_LINK", www->GetValue());
        delete www;
        if (data->ChildCount() == 0)
            delete data;
        ++ImportChangeCount;
    }
}

void NormalizeAddresses(TPerson* person)
{
    if (person && person->Data)
        person->Data->NormalizeAddresses();
}

void NormalizeSourceLinks(TPerson* person)
{
    if (person && person->Data)
        person->Data->NormalizeSourceLinks();
}

}  // namespace wzk
