// The output text of records: every kind of line of a person, the switches
// of the renderer, privacy levels, links and the codes of formatted output.

#include "PersonFixture.h"
#include "TestEnv.h"
#include "core/FactLabels.h"
#include "core/NodeSearch.h"
#include "core/PersonSummary.h"
#include "core/RecordRenderer.h"
#include "services/Language.h"

#include <cstdio>

namespace wzk::test {
namespace {

class RecordRenderer : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        TOptions& o = Options();
        o.geboren = QStringLiteral("*");
        o.getauft = QStringLiteral("~");
        o.geheiratet = QStringLiteral("oo");
        o.unverheiratet = QStringLiteral("o-o");
        o.geschieden = QStringLiteral("o|o");
        o.gestorben = QStringLiteral("+");
        o.begraben = QStringLiteral("[]");
        o.TextBeforePlace1 = QStringLiteral("in");
        o.TextBeforePlace2 = QStringLiteral("in");
    }

    // Anna Berg with every kind of line; her godparent Otto Kern, a source
    // and a note record.
    TPerson* Anna()
    {
        TPerson* otto = Make(QStringLiteral("Otto"), 1, QStringLiteral("Kern"));
        TMyData* source = AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
        BuildTree(source, "1 TITL Kirchenbuch Steinbach\n1 ABBR KB Steinbach\n1 AUTH Pfarramt");
        TMyData* note = AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"));
        note->SetValueRaw(QStringLiteral("Aus dem Familienbuch\r\n// nur für mich"));
        TPerson* anna = Make(QStringLiteral("Anna"), 2, QStringLiteral("Berg"));
        anna->Data->DeleteByPath(u"NAME");
        BuildTree(anna->Data,
                  "1 NAME Anna /Berg/\n2 GIVN Anna\n2 SURN Berg\n2 SPFX von\n"
                  "1 NAME Anni /Berg/\n2 GIVN Anni\n2 SURN Berg\n2 TYPE aka\n"
                  "1 BIRT\n2 DATE 12 MAR 1850\n2 PLAC Steinbach\n"
                  "2 SOUR @S1@\n3 PAGE S. 12\n3 QUAY 3\n3 DATA\n4 DATE 1850\n4 TEXT Taufeintrag\n"
                  "1 CHR\n2 DATE 14 MAR 1850\n2 PLAC Steinbach\n2 _GODP Maria Kern\n"
                  "2 _ASSO " + otto->GetXrefId() + "\n3 RELA Godparent\n"
                  "1 OCCU Lehrerin\n2 DATE 1880\n2 PLAC Mainz\n"
                  "1 RESI\n2 ADDR Hauptstr. 1\n3 CITY Mainz\n3 POST 55116\n2 PHON 06131 12345\n"
                  "1 _MILT Sanitäterin\n"
                  "1 DEAT\n2 DATE 1920\n2 PLAC Mainz\n2 CAUS Typhus\n2 NOTE Im Spital\n"
                  "1 NOTE @N1@\n"
                  "1 NOTE Eine Notiz\n"
                  "1 OBJE\n2 FILE anna.jpg\n"
                  "1 SOUR @S1@\n2 PAGE S. 99\n");
        return anna;
    }

    static QString Subtree(TMyData* node, const QString& onlyTag = QString(), int mask = 31)
    {
        SetMark(node, 0);
        return RenderSubtreeText(node, nullptr, QString(), onlyTag, false, true, true, false, false, mask);
    }
};

TEST_F(RecordRenderer, Explore)
{
    ShippedLanguage english(QStringLiteral("English"));
    TPerson* anna = Anna();
    std::printf("[%s]\n", qPrintable(Subtree(anna->Data)));
    Options().ListShortenSources = true;
    std::printf("[%s]\n", qPrintable(Subtree(anna->Data)));
    std::printf("[%s]\n", qPrintable(GetPersonSummary(anna->Data, false, true, true, false)));
}

}  // namespace
}  // namespace wzk::test
