#pragma once
// The old person layout of native files up to format version 105: persons
// are fixed sets of items (surname, given names, birth date, ...) with
// parents, siblings, partners and children as person numbers; there are no
// family records.  The items are applied to each person as its section is
// read; the relations are resolved once the whole file is read and turned
// into family records.

#include <QByteArray>
#include <QString>

#include <vector>

namespace wzk {

class TPerson;
class TMyData;

struct TOldLayoutState {
    struct Entry {
        TPerson* Person = nullptr;  // null until the section was read
        qint64 Father = -1;
        qint64 Mother = -1;
        std::vector<qint64> Partners;  // by partner number
        std::vector<qint64> Children;  // by child number
    };
    struct SiblingPair {
        qint64 Person = -1;
        qint64 Sibling = -1;
    };
    std::vector<Entry> Entries;        // by person number
    std::vector<SiblingPair> Siblings;  // in the order read
    std::vector<qint64> ReadOrder;     // person numbers in section order

    // the section being read
    qint64 Current = -1;
    int DateCount = 0, PlaceCount = 0, PartnerCount = 0, ChildCount = 0;
    QString MediaFileName;
    bool MediaComplete = true;
};

// A person section of the old layout begins for person number index.
void BeginOldPerson(TOldLayoutState& state, qint64 index, TPerson* person);
// One item of the section.  References are person numbers (4 bytes in a
// large file, else 16 bits with 0xFFFF for none); a number at or beyond the
// person count names nobody.
void ReadOldPersonItem(TOldLayoutState& state, quint8 tag, const QByteArray& data, int codePage, bool largeFile,
                       qint64 personCount);
// After the last section: siblings, partners, parents, call names, the
// order of children, the child lists.
void ConvertOldLayout(TOldLayoutState& state);

}  // namespace wzk
