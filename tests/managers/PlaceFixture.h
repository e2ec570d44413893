#pragma once
// A small family with places read from GEDCOM text, the place hooks
// installed, and helpers to look at place lines.

#include "../core/CoreFixture.h"
#include "ScriptedUi.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/PersonList.h"
#include "core/PlaceIndex.h"
#include "core/Places.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "fileio/ImportWiring.h"
#include "importers/ImportReport.h"
#include "managers/PlaceRecords.h"
#include "platform/PathsFolders.h"
#include "settings/Optionen.h"

#include <QFile>
#include <QTemporaryDir>

namespace wzk::test {

// Koeln (with a record) for I1 and the family F1, Köln (with a record) for
// I2, Berlin without a record for I3, and an unused place Leer with a record.
inline const char* kPlaceFamily = R"(0 HEAD
1 CHAR UTF-8
1 GEDC
2 VERS 5.5.1
0 @I1@ INDI
1 NAME Anna /Alt/
1 BIRT
2 DATE 1900
2 PLAC Koeln
1 RESI
2 ADDR
3 CITY Koeln
1 FAMS @F1@
0 @I2@ INDI
1 NAME Bernd /Bau/
1 BIRT
2 PLAC Köln
1 FAMS @F1@
0 @I3@ INDI
1 NAME Carl /Cramer/
1 DEAT
2 PLAC Berlin
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I1@
1 MARR
2 PLAC Koeln
0 @L1@ _LOC
1 NAME Koeln
1 NOTE alte Schreibung
1 MAP
2 LATI N50.9375
2 LONG E6.96
0 @L2@ _LOC
1 NAME Köln
1 NOTE Domstadt
1 _POST 50667
0 @L3@ _LOC
1 NAME Leer
1 NOTE nie benutzt
0 TRLR
)";

class PlaceTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallImportSteps();
        InstallFamilyHooks();
        InstallPlaceHooks();
        InstallPlaceManagerHooks();
        CurrentFileName.clear();
        TestUi().Reset();
        Options().ChangePlaceQuestion = true;
    }
    void TearDown() override
    {
        ClearAllData();
        CurrentFileName.clear();
        CoreTest::TearDown();
    }

    bool Read(const QString& path)
    {
        ClearAllData();
        ImportReport().ClearReport();
        TestUi().answers = {IDYES, IDYES};
        if (!ImportGedcomFile(path, gimOpen, true))
            return false;
        RunAfterReadSteps(gimOpen);
        return true;
    }
    void Load(const char* text = kPlaceFamily)
    {
        const QString path = dir_.filePath(QStringLiteral("places.ged"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        ASSERT_TRUE(Read(path));
        TestUi().Reset();
    }
    // Writes the data as GEDCOM and reads it back.
    void WriteAndReadBack()
    {
        const QString path = dir_.filePath(QStringLiteral("written.ged"));
        ASSERT_TRUE(WriteGedcomFile(path, true, true));
        ASSERT_TRUE(Read(path));
    }
    static TPerson* P(const char* id) { return AllData->GetPerson(QString::fromLatin1(id)); }
    static TMyData* Loc(const char* id) { return AllData->GetRecord(QStringLiteral("_LOC"), QString::fromLatin1(id)); }
    // "value _LOC LATI LONG" of every PLAC line of the tree, in order.
    static QStringList PlaceLines(const TMyData* tree)
    {
        QStringList out;
        std::vector<const TMyData*> stack{tree};
        while (!stack.empty()) {
            const TMyData* n = stack.back();
            stack.pop_back();
            if (n->GetTag() == u"PLAC")
                out << QStringList{n->GetValue(), n->GetValueByPath(u"_LOC"), n->GetValueByPath(u"MAP.LATI"),
                                   n->GetValueByPath(u"MAP.LONG")}
                           .join(u' ')
                           .trimmed();
            for (int i = n->ChildCount() - 1; i >= 0; --i)
                stack.push_back(n->GetChild(i));
        }
        return out;
    }
    static QStringList Ids(const QString& name)
    {
        const TOrteBackList* e = FindPlaceEntry(name);
        return e ? e->Ids() : QStringList{QStringLiteral("<none>")};
    }

    QTemporaryDir dir_;
};

}  // namespace wzk::test
