/*
 * Turns the state of a form's edit and check boxes into the fields of one TFactInput, with a flag
 * for each field telling whether its box was on show. The tab flags the caller has put into the
 * input decide that flag, so changing one afterwards leaves the fields out of step with it.
 */
#include "ui/editor/FactInputBoxes.h"

#include <QCheckBox>
#include <QLineEdit>

namespace wzk {

TEditField EditField(const QLineEdit* box, bool shown) { return TEditField{box->text(), shown, box->isModified()}; }

void GatherFactFields(TFactInput& in, const TFactInputBoxes& b)
{
    auto put = [](TEditField& field, const QLineEdit* box, bool shown) {
        if (box)
            field = EditField(box, shown);
    };
    // isHidden() is true only for a box hidden itself, not for one whose tab page is merely behind
    // another, so switching pages does not alter the result.
    auto data = [&](TEditField& field, const QLineEdit* box) { put(field, box, in.dataTab && box && !box->isHidden()); };
    data(in.value, b.value);
    data(in.type, b.type);
    data(in.date, b.date);
    data(in.place, b.place);
    data(in.religion, b.religion);
    data(in.cause, b.cause);
    // A check box keeps its state in the input even when it is not on show; the visible flag
    // beside it tells the two cases apart.
    if (b.noKnownData) {
        in.noKnownDataVisible = in.dataTab && !b.noKnownData->isHidden();
        in.noKnownData = b.noKnownData->isChecked();
    }
    if (b.stillborn) {
        in.stillbornVisible = in.dataTab && !b.stillborn->isHidden();
        in.stillborn = b.stillborn->isChecked();
    }
    put(in.surname, b.surname, in.nameTab);
    put(in.givenNames, b.givenNames, in.nameTab);
    put(in.callName, b.callName, in.nameTab);
    put(in.nickname, b.nickname, in.nameTab);
    put(in.prefix, b.prefix, in.nameTab);
    put(in.suffix, b.suffix, in.nameTab);
    put(in.surnamePrefix, b.surnamePrefix, in.nameTab);
    put(in.marriedName, b.marriedName, in.nameTab);
    put(in.city, b.city, in.otherAddress);
    put(in.postcode, b.postcode, in.otherAddress);
    put(in.state, b.state, in.otherAddress);
    put(in.country, b.country, in.otherAddress);
    put(in.phone, b.phone, in.contactTab);
    put(in.fax, b.fax, in.contactTab);
    put(in.email, b.email, in.contactTab);
    put(in.website, b.website, in.contactTab);
}

}  // namespace wzk
