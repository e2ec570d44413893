// Every person of the GEDCOM files of other programs renders its summary and
// its subtree, and the texts hold the values of the person's own lines that
// they show: each fact's value, date and place.

#include "../core/CoreFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"
#include "core/NodeSearch.h"
#include "core/PersonList.h"
#include "core/PersonSummary.h"
#include "core/PlaceIndex.h"
#include "core/RecordRenderer.h"
#include "core/TagInfo.h"
#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace wzk::test {
namespace {

class RecordTextsReal : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        info_ = std::make_unique<TGedcomTagInfo>(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")), QString(), 1033);
        TagInfo = info_.get();
    }
    void TearDown() override
    {
        ClearAllData();
        ResetOptionsToDefaults();
        TagInfo = nullptr;
        info_.reset();
        CoreTest::TearDown();
    }

    std::unique_ptr<TGedcomTagInfo> info_;
};

bool Shown(const QString& value) { return !value.isEmpty() && value != u"Y" && !value.startsWith(u'@'); }

// The pieces of a value as a text shows them: each line on its own, the
// doubled "@" single, a place tidied.
QStringList Pieces(const QString& value, bool place)
{
    QString v = RemoveOutputCodes(value);
    v.replace(QStringLiteral("@@"), QStringLiteral("@"));
    if (place)
        v = CleanPlaceParts(v);
    QStringList pieces;
    for (const QString& line : v.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(QStringLiteral("//")))
            pieces << line.trimmed();
    return pieces;
}

// The values a full text (all fields, notes and sources, full source form)
// writes for the person's own facts: value, date and place of every top-level
// line the language names (or that has a sign), but not the name lines,
// notes, citations and links.
QStringList ExpectedPieces(const TPerson* person)
{
    static const QStringList signs = {QStringLiteral("BIRT"), QStringLiteral("CHR"), QStringLiteral("BAPM"), QStringLiteral("DEAT"), QStringLiteral("BURI")};
    static const QStringList left = {QStringLiteral("NAME"), QStringLiteral("NOTE"), QStringLiteral("SOUR"), QStringLiteral("SEX"), QStringLiteral("RIN"), QStringLiteral("AFN"),
                                     QStringLiteral("RFN"),  QStringLiteral("REFN"), QStringLiteral("RESN"), QStringLiteral("OBJE"), QStringLiteral("CHAN"), QStringLiteral("FAMS"),
                                     QStringLiteral("FAMC"), QStringLiteral("_UID")};
    QStringList pieces;
    for (const auto& e : person->Data->Children()) {
        const TMyData* line = e.Node.get();
        if (!line || left.contains(line->GetTag(), Qt::CaseInsensitive))
            continue;
        const bool sign = signs.contains(line->GetTag(), Qt::CaseInsensitive);
        if (!sign && LookupTranslation(line->GetTag(), false).isEmpty())
            continue;
        if (Shown(line->GetValue()))
            pieces << Pieces(line->GetValue(), false);
        // A fact with a value shows only its own date and place; an event
        // without one renders its first of each.
        for (QStringView tag : {u"DATE", u"PLAC"}) {
            const TMyData* child = line->FindChild(tag);
            if (child && Shown(child->GetValue()) && child->ChildCount() == 0)
                pieces << Pieces(child->GetValue(), tag == u"PLAC");
        }
    }
    return pieces;
}

TEST_F(RecordTextsReal, EveryPersonRendersWithItsValues)
{
    ShippedLanguage english(QStringLiteral("English"));
    ResetOptionsToDefaults();
    Options().ListShortenSources = false;
    Options().TextBeforePlace2 = QStringLiteral("in");
    const QStringList files = RealGedcomFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        ImportReport().ClearReport();
        TestUi().Reset();
        TestUi().answers = {IDYES, IDYES};
        ASSERT_TRUE(ImportGedcomFile(path, gimOpen, false));
        int persons = 0;
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next, ++persons) {
            SetMark(p->Data, 0);
            const QString subtree =
                RenderSubtreeText(p->Data, nullptr, QString(), QString(), false, true, true, false, false, 31);
            const QString summary = GetPersonSummary(p->Data, false, true, true, true);
            for (const QString& piece : ExpectedPieces(p)) {
                EXPECT_TRUE(subtree.contains(piece))
                    << p->GetXrefId().toStdString() << " subtree lacks \"" << piece.toStdString() << "\" in\n"
                    << subtree.toStdString();
                EXPECT_TRUE(summary.contains(piece))
                    << p->GetXrefId().toStdString() << " summary lacks \"" << piece.toStdString() << "\" in\n"
                    << summary.toStdString();
            }
            const QString surname = p->GetSurname();
            if (!surname.isEmpty()) {
                EXPECT_TRUE(summary.contains(surname)) << p->GetXrefId().toStdString();
            }
        }
        EXPECT_GT(persons, 0);
        ClearAllData();
    }
}

}  // namespace
}  // namespace wzk::test
