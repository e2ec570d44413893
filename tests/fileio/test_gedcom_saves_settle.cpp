// Generated and damaged GEDCOM files, saved and read again three times: the
// second and the third save are the same bytes, every value of the first
// read is read again from every save, and no save carries a raw control
// code or an id that the next read would take otherwise.  The files are made
// from a seed each (the seed is named when a file fails): long notes full of
// "@" and control codes, long custom tags, lines down to level 105, odd ids,
// stray continuation records, and lines changed, doubled, dropped or split
// as other programs' files have them.

#include "../core/CoreFixture.h"
#include "GedcomSaves.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "core/LinkCheck.h"
#include "core/PersonList.h"
#include "fileio/GedcomReader.h"
#include "fileio/GedcomWriter.h"
#include "importers/ImportReport.h"

#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace wzk::test {
namespace {

class SeededGedcom {
public:
    explicit SeededGedcom(unsigned seed) : m_random(seed) {}

    QByteArray Make()
    {
        QList<QByteArray> lines{"0 HEAD", "1 GEDC", "2 VERS 5.5.1", "1 CHAR UTF-8"};
        // Another program's file, or an older version of this one.
        if (Chance(2))
            lines << (Chance(2) ? QByteArray("1 SOUR WZK") : QByteArray("1 SOUR OTHERPROG")) << "2 VERS 4.10";
        lines << "1 SUBM @U1@" << "0 @U1@ SUBM" << "1 NAME Karl " + Escaped(Text(12)) << "1 EMAIL karl@@example.org";
        const QList<QByteArray> ids = {"@I1@", "@I2@", "@@", "@I4", "I5@", "@I6@", "@" + QByteArray(26, 'X') + "7@"};
        for (int i = 0; i < ids.size(); ++i) {
            lines << "0 " + ids[i] + " INDI" << "1 NAME Anna" + QByteArray::number(i) + " /Berg/";
            lines << "1 BIRT" << "2 DATE " + QByteArray::number(1800 + Number(200)) << "2 PLAC " + Escaped(Text(10));
            lines << "1 NOTE " + Escaped(Text(40 + Number(600)));
            if (Chance(2)) {
                // A custom tag of up to 320 letters.
                lines << "1 _" + QByteArray(1 + Number(320), 'T') + " " + Escaped(Text(Number(40)));
            }
            if (Chance(3)) {
                // A chain of lines down to level 105.
                const int depth = 90 + Number(16);
                for (int level = 1; level <= depth; ++level)
                    lines << QByteArray::number(level) + " _D" + QByteArray::number(level % 7) + " " + Escaped(Text(8));
            }
            if (i < 2)
                lines << "1 FAMS @F1@";
            else if (i == 2)
                lines << "1 FAMC @F1@";
        }
        lines << "0 @F1@ FAM" << "1 HUSB @I1@" << "1 WIFE @I2@" << "1 CHIL @@" << "1 MARR" << "2 PLAC " + Escaped(Text(9));
        for (int n = 1; n <= 2; ++n) {
            lines << "0 @N" + QByteArray::number(n) + "@ NOTE " + Escaped(Text(Number(300)));
            for (int k = Number(4); k > 0; --k)
                lines << (Chance(2) ? "1 CONT " : "1 CONC ") + Escaped(Text(Number(300)));
        }
        if (Chance(2))
            lines << "0 CONC " + Escaped(Text(30)) << "1 CONC " + Escaped(Text(20));
        if (Chance(2))
            lines << "0 _EVENT_DEFN " + Escaped(Text(Number(300)));
        Damage(lines);
        lines << "0 TRLR";
        return lines.join('\n') + '\n';
    }

private:
    int Number(int below) { return int(m_random() % unsigned(below)); }
    bool Chance(int oneIn) { return Number(oneIn) == 0; }

    // Words, addresses, runs of "@" and control codes (never a line end).
    QByteArray Text(int length)
    {
        static const char* const pieces[] = {"Anna ", "Berg ", "K\xC3\xB6ln ", "anna.berg@example.org ", "@", "@@@",
                                             "St. Martin ", "  ", "\t", "Kirchenbuch ", "x@y", "@#DJULIAN@ ", "#X00@"};
        static const char controls[] = {0x00, 0x01, 0x03, 0x04, 0x07, 0x0B, 0x0C, 0x1B, 0x1F, 0x7F};
        QByteArray text;
        while (text.size() < length) {
            if (Chance(9))
                text += controls[Number(int(sizeof controls))];
            else
                text += pieces[Number(int(std::size(pieces)))];
        }
        return text;
    }
    // A value as a file carries it: "@" doubled.
    static QByteArray Escaped(QByteArray text) { return text.replace("@", "@@"); }

    // Lines as other programs' files have them: split into CONC lines
    // anywhere (also inside an escaped "@"), doubled, dropped, a level
    // raised or written with three digits, a stray continuation record.
    void Damage(QList<QByteArray>& lines)
    {
        for (int k = Number(6); k > 0; --k) {
            const int at = 4 + Number(int(lines.size()) - 4);
            QByteArray& line = lines[at];
            const int level = line.left(line.indexOf(' ')).toInt();
            switch (Number(6)) {
            case 0:
                if (line.size() > 12) {
                    const int cut = 8 + Number(int(line.size()) - 8);
                    const QByteArray rest = QByteArray::number(level + 1) + " CONC " + line.mid(cut);
                    line.truncate(cut);
                    lines.insert(at + 1, rest);
                }
                break;
            case 1:
                lines.insert(at, line);
                break;
            case 2:
                if (level > 0)
                    lines.removeAt(at);
                break;
            case 3:
                if (level > 0)
                    line = QByteArray::number(level + 1) + line.mid(line.indexOf(' '));
                break;
            case 4:
                line = "0" + QByteArray::number(level).rightJustified(2, '0') + line.mid(line.indexOf(' '));
                break;
            default:
                lines.insert(at, (Chance(2) ? "0 CONT " : "0 CONC ") + Escaped(Text(Number(60))));
                break;
            }
        }
    }

    std::mt19937 m_random;
};

// Every value of the data: a line per node, its record's type and id, its
// tag path and its value.  A text standing in a record's id place is the
// record's text with its value.  Not the header: the written one is the
// program's own.
QHash<QString, int> ValuesOfTheData()
{
    QHash<QString, int> values;
    std::function<void(const QString&, const TMyData*, const QString&)> walk = [&](const QString& record, const TMyData* node,
                                                                                   const QString& path) {
        for (int i = 0; i < node->ChildCount(); ++i)
            if (const TMyData* child = node->GetChild(i)) {
                const QString childPath = path + u'.' + child->GetTag();
                ++values[record + u' ' + childPath + u'=' + child->GetValue()];
                walk(record, child, childPath);
            }
    };
    for (int t = 0; t < AllData->RecordTypeCount(); ++t) {
        const QString type = AllData->RecordTypeAt(t);
        if (type == u"HEAD")
            continue;
        const TRecordList* list = AllData->RecordListAt(t);
        for (int i = 0; i < list->Count(); ++i) {
            const TMyData* root = list->PersonAt(i) ? list->PersonAt(i)->Data : list->RecordAt(i);
            const QString id = list->IdAt(i);
            const QString record = id.startsWith(u'@') ? type + u' ' + id : type;
            ++values[record + u'=' + (id.startsWith(u'@') ? QString() : id) + root->GetValue()];
            walk(record, root, type);
        }
    }
    return values;
}

// The first value of a that b does not hold as often; empty when none.
QString MissingValue(const QHash<QString, int>& a, const QHash<QString, int>& b)
{
    for (auto it = a.constBegin(); it != a.constEnd(); ++it)
        if (b.value(it.key()) < it.value())
            return it.key().left(300);
    return {};
}

// What no line of a GEDCOM save may hold: a raw control code (a tab is
// text), an id the next read would take otherwise.
QString FaultOfLines(const QByteArray& ged)
{
    if (const int c = RawControlCode(ged); c >= 0)
        return QStringLiteral("raw control code %1").arg(c);
    for (const QByteArray& line : ged.split('\n')) {
        if (!line.startsWith("0 @"))
            continue;
        const QString id = QString::fromUtf8(line.mid(2, line.indexOf(' ', 2) - 2));
        if (NeedsNewXrefId(id))
            return QStringLiteral("id ") + id;
    }
    return {};
}

class SavesSettle : public CoreTest {
protected:
    void TearDown() override
    {
        ClearAllData();
        CurrentFileName.clear();
        CoreTest::TearDown();
    }
    static bool Open(const QString& path)
    {
        ClearAllData();
        ImportReport().ClearReport();
        TestUi().Reset();
        if (!ImportGedcomFile(path, gimOpen, true))
            return false;
        RunAfterReadSteps(gimOpen);
        return true;
    }
    QTemporaryDir m_dir;
};

TEST_F(SavesSettle, GeneratedAndDamagedFilesSettleAfterTheFirstSave)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const QString input = m_dir.filePath(QStringLiteral("generated.ged"));
        WriteBytes(input, SeededGedcom(seed).Make());
        ASSERT_TRUE(Open(input));
        const QHash<QString, int> first = ValuesOfTheData();
        QByteArray saves[3];
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("save " + std::to_string(i + 1));
            const QString path = m_dir.filePath(QStringLiteral("save%1.ged").arg(i + 1));
            ASSERT_TRUE(WriteGedcomFile(path, true, true));
            saves[i] = ReadBytes(path);
            EXPECT_EQ(FaultOfLines(saves[i]), QString());
            ASSERT_TRUE(Open(path));
            EXPECT_EQ(MissingValue(first, ValuesOfTheData()), QString());
        }
        EXPECT_TRUE(WithoutHeaderRecord(saves[1]) == WithoutHeaderRecord(saves[2]));
    }
}

}  // namespace
}  // namespace wzk::test
