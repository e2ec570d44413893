#pragma once
// Cases of the program normalisers: a record's lines before and after, the
// changes counted, another record the rule writes, and a second run that
// changes nothing.

#include "../core/CoreFixture.h"

#include "core/AllData.h"
#include "importers/Normalizers.h"

#include <span>

namespace wzk::test {

struct RuleCase {
    const char* title;
    const char* record;  // "INDI @I3@", "FAM @F1@", "SOUR @S1@", ...
    const char* before;
    const char* after;
    int changes;
    const char* other = nullptr;       // another record the rule writes ("_LOC @L1@")
    const char* otherAfter = nullptr;  // its lines afterwards
    const char* otherBefore = nullptr; // its lines before, when the case makes it
};

class DialectRuleTest : public CoreTest {
protected:
    void AddPerson(const char* id, const char* lines)
    {
        auto* p = new TPerson(false);
        p->SetXrefId(QString::fromLatin1(id));
        while (p->Data->ChildCount() > 0)  // the made _UID and RIN lines
            p->Data->DeleteChildAt(0);
        ASSERT_TRUE(AllData->AddPerson(QString::fromLatin1(id), p));
        BuildTree(p->Data, QString::fromUtf8(lines));
    }
    TMyData* Record(const QString& typeAndId)
    {
        const QString type = typeAndId.section(u' ', 0, 0), id = typeAndId.section(u' ', 1, 1);
        if (TMyData* r = AllData->GetRecord(type, id))
            return r;
        if (type == u"INDI") {
            AddPerson(id.toLatin1().constData(), "");
            return AllData->GetRecord(type, id);
        }
        return AllData->NewRecord(type, id);
    }
    int RecordCount()
    {
        int n = 0;
        for (const char* type : {"_LOC", "REPO", "NOTE", "FAM"})
            if (TRecordList* list = AllData->GetRecordList(QString::fromLatin1(type)))
                n += list->Count();
        return n;
    }
    // "|" in a value stands for a line break (as DumpTree shows it).
    static void LineBreaksIn(TMyData* node)
    {
        if (node->GetValue().contains(u'|'))
            node->SetValueRaw(QString(node->GetValue()).replace(u'|', QStringLiteral("\r\n")));
        for (int i = 0; i < node->ChildCount(); ++i)
            LineBreaksIn(node->GetChild(i));
    }
    // Every case on fresh data holding two persons (@I1@ Karl Ridav, @I2@
    // Eva Kozir), a family @F1@ of the two and a note record @N1@.
    void RunCases(TNormalizer fn, std::span<const RuleCase> cases)
    {
        RunCasesWith([fn](TMyData* record) { (void)(record->*fn)(); }, cases);
    }
    // The same with a pass of several normalisers.
    template <class Run>
    void RunCasesWith(Run run, std::span<const RuleCase> cases)
    {
        for (const RuleCase& c : cases) {
            SCOPED_TRACE(c.title);
            TearDown();
            SetUp();
            AddPerson("@I1@", "1 NAME Karl /Ridav/\n2 GIVN Karl\n2 SURN Ridav\n1 SEX M\n1 FAMS @F1@");
            AddPerson("@I2@", "1 NAME Eva /Kozir/\n1 FAMS @F1@");
            Record(QStringLiteral("NOTE @N1@"))->SetValueRaw(QStringLiteral("Text"));
            if (c.other && c.otherBefore)
                BuildTree(Record(QString::fromLatin1(c.other)), QString::fromUtf8(c.otherBefore));
            TMyData* record = Record(QString::fromLatin1(c.record));
            BuildTree(record, QString::fromUtf8(c.before));
            LineBreaksIn(record);
            ImportChangeCount = 0;
            run(record);
            EXPECT_EQ(DumpTree(record), QString::fromUtf8(c.after));
            EXPECT_EQ(ImportChangeCount, c.changes);
            if (c.other) {
                const QString other = QString::fromLatin1(c.other);
                TMyData* o = AllData->GetRecord(other.section(u' ', 0, 0), other.section(u' ', 1, 1));
                ASSERT_NE(o, nullptr) << c.other;
                EXPECT_EQ(DumpTree(o), QString::fromUtf8(c.otherAfter));
            }
            const int records = RecordCount();
            ImportChangeCount = 0;
            run(record);
            EXPECT_EQ(DumpTree(record), QString::fromUtf8(c.after)) << "second run";
            EXPECT_EQ(ImportChangeCount, 0) << "second run";
            EXPECT_EQ(RecordCount(), records) << "second run made records";
        }
    }
};

}  // namespace wzk::test
