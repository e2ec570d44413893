// One damaged byte in a native family file: the file is refused with a
// message, or it opens with every record it holds, or with a message naming
// the persons it lacks.  Never does a record go missing without a word (the
// next save would make the loss permanent).  A file written today carries
// a checksum of its bytes: no byte of it may change a value without a word.
// One written before lacks it: there the items' own form must tell every
// change that loses or moves a line.

#include "NativeTestSupport.h"
#include "ScriptedUi.h"

#include "fileio/DataDump.h"
#include "fileio/NativeReader.h"

#include <QTemporaryDir>

#include <algorithm>

namespace wzk::test {
namespace {

struct StoredRecords {
    int Persons = 0;
    int Families = 0;
    int All = 0;  // every record, the header too
};

StoredRecords CountStoredRecords()
{
    StoredRecords n;
    for (int t = 0; t < AllData->RecordTypeCount(); ++t) {
        const int count = AllData->RecordListAt(t)->Count();
        const QString type = AllData->RecordTypeAt(t);
        n.Persons += type == u"INDI" ? count : 0;
        n.Families += type == u"FAM" ? count : 0;
        n.All += count;
    }
    return n;
}

class NativeDamage : public NativeTest {
protected:
    void SetUp() override
    {
        NativeTest::SetUp();
        TestUi().Reset();
    }
    void TearDown() override
    {
        TestUi().Reset();
        NativeTest::TearDown();
    }
    // Opened as the user opens it: its messages are the test UI's keys.
    static bool Open(const QString& path)
    {
        ClearAllData();
        ResetProgramState();
        TestUi().Reset();
        return LoadNativeFile(path, 0, false);
    }
    QTemporaryDir m_dir;
};

// A file as a writer before the checksum wrote it: the same bytes without
// the checksum's item.
QByteArray WithoutChecksum(const QByteArray& sealed)
{
    const qint64 item = native::kChecksumOffset - 3;
    EXPECT_EQ(quint8(sealed[item]), native::kChecksum);
    return sealed.left(item) + sealed.mid(native::kChecksumOffset + 4);
}

// Every byte of a small file of every record kind (a submitter, persons
// with notes, sources and pictures, families, a note, a source, a
// repository, a media record, long values with "@"), as written before the
// checksum, changed to a few values (one bit up or down, the top bit, all
// bits): the changes of a length, a level, a section code, a tag letter, an
// id and a number all occur among them.
TEST_F(NativeDamage, NoSingleByteLosesARecordWithoutAWord)
{
    ASSERT_TRUE(ImportGedcomFile(FixtureDir() + QStringLiteral("/hostile/wzk-sweep-family.ged"), gimOpen, true));
    const QString intactPath = m_dir.filePath(QStringLiteral("intact.wzk"));
    ASSERT_EQ(WriteNativeFile(intactPath, false), 0);
    const QByteArray intact = WithoutChecksum(ReadBytes(intactPath));
    WriteBytes(intactPath, intact);
    ASSERT_TRUE(Open(intactPath));
    EXPECT_TRUE(TestUi().Keys().isEmpty()) << TestUi().Keys().join(u',').toStdString();
    const StoredRecords whole = CountStoredRecords();
    ASSERT_EQ(whole.Persons, 4);
    ASSERT_EQ(whole.Families, 2);

    const QString path = m_dir.filePath(QStringLiteral("damaged.wzk"));
    QStringList silent;
    for (qsizetype at = 0; at < intact.size(); ++at) {
        const quint8 was = quint8(intact[at]);
        for (const int to : {was ^ 0x01, was ^ 0x80, 0xFF}) {
            if (to == was)
                continue;
            QByteArray bytes = intact;
            bytes[at] = char(to);
            WriteBytes(path, bytes);
            if (!Open(path)) {
                if (TestUi().Keys().isEmpty())
                    silent << QStringLiteral("%1: %2 -> %3 refused without a message").arg(at).arg(was).arg(to);
                continue;
            }
            if (TestUi().Keys().contains(QStringLiteral("WzkFilePersonsMissing")))
                continue;
            const StoredRecords read = CountStoredRecords();
            // A changed letter of a record's type is a record of another
            // type, no record lost: the records are counted together.
            if (read.Persons < whole.Persons || read.All < whole.All)
                silent << QStringLiteral("%1: %2 -> %3 read %4 persons, %5 families, %6 records")
                              .arg(at)
                              .arg(was)
                              .arg(to)
                              .arg(read.Persons)
                              .arg(read.Families)
                              .arg(read.All);
        }
    }
    EXPECT_TRUE(silent.isEmpty()) << intact.size() << " bytes; " << silent.size() << " silent losses:\n"
                                  << silent.mid(0, 40).join(u'\n').toStdString();
}

// What a read gives the user: every record's lines and what the header
// sets (start and colour person, watch list, origins, date format).
QString ReadSnapshot()
{
    auto id = [](const TPerson* p) { return p ? p->XrefId : QStringLiteral("-"); };
    QStringList watched;
    for (const TPerson* p : std::as_const(WatchList))
        watched << id(p);
    return DataDumpText(*AllData) +
           QStringLiteral("start %1 %2, colour %3, watched %4, origins %5 / %6 / %7, dates %8 %9")
               .arg(id(StartPerson))
               .arg(StartPersonKind)
               .arg(id(ColorRootPerson), watched.join(u' '), OriginSourceIds, OriginNames, OriginVersions,
                    ShortDateFormat(), QString(DateSeparator()));
}

// The lines of the first dump that the second lacks (a line changed in
// place, moved to another level or lost); lines the second has beyond
// them were made from the others (a person's RIN from its id).
qsizetype LinesLost(QStringList whole, QStringList read)
{
    whole.sort();
    read.sort();
    QStringList lost;
    std::set_difference(whole.begin(), whole.end(), read.begin(), read.end(), std::back_inserter(lost));
    return lost.size();
}

// A file of every record kind and item: persons with the fields of every
// number (names with prefixes, suffixes and call names, christening with
// godparents, confirmation, burial, notes and sources as links and as text,
// a media link and a picture with folder and title, change date, unique
// id), parents, siblings, children and partners, a person on the watch
// list, the start and the colour person, families, a note, a source, a
// repository, a media record, a record of a type of its own, the header
// with its note, copyright and submitter.  Each byte changed once, the kind
// of change turning from byte to byte (one bit, the top bit, all bits,
// none): every change the file's checksum does not report would have to
// read as the intact file, value for value.  The same file as an older
// writer wrote it, without the checksum, each byte changed in each way: a read
// without a word keeps every line, at most one changed in place (a letter or
// a digit, which only a checksum can tell).
TEST_F(NativeDamage, NoSingleByteChangesAValueWithoutAWord)
{
    ASSERT_TRUE(ImportGedcomFile(FixtureDir() + QStringLiteral("/hostile/wzk-sweep-every-item.ged"), gimOpen, true));
    TPerson* anna = AllData->GetPerson(QStringLiteral("@I1@"));
    ASSERT_TRUE(anna);
    WatchList = {anna};
    CurrentPerson = anna;
    StartPersonKind = 1;
    ColorRootPerson = AllData->GetPerson(QStringLiteral("@I2@"));
    const QString sealedPath = m_dir.filePath(QStringLiteral("sealed.wzk"));
    ASSERT_EQ(WriteNativeFile(sealedPath, false), 0);
    const QByteArray sealed = ReadBytes(sealedPath);
    const QString dateFormat = ShortDateFormat();
    const QChar separator = DateSeparator();
    auto open = [&](const QString& path) {
        SetProgramDateFormat(dateFormat, separator);
        return Open(path);
    };
    ASSERT_TRUE(open(sealedPath));
    EXPECT_TRUE(TestUi().Keys().isEmpty()) << TestUi().Keys().join(u',').toStdString();
    const QString whole = ReadSnapshot();
    ASSERT_EQ(CountStoredRecords().Persons, 5);
    ASSERT_TRUE(whole.contains(u"start @I1@ 1, colour @I2@, watched @I1@, origins TESTPROG"));
    const QStringList wholeLines = DataDumpText(*AllData).split(u'\n');

    const QString path = m_dir.filePath(QStringLiteral("damaged.wzk"));
    // A bit turned (0x01, 0x80), or the byte set to all bits or none.
    const int kinds[] = {0x01, 0x80, 0xFF, 0x00};
    auto changed = [](quint8 was, int change) {
        return quint8(change == 0x01 || change == 0x80 ? was ^ change : change);
    };
    QStringList silent;
    for (qsizetype at = 0; at < sealed.size(); ++at) {
        const quint8 was = quint8(sealed[at]);
        const quint8 to = changed(was, kinds[at % 4]);
        if (to == was)
            continue;
        QByteArray bytes = sealed;
        bytes[at] = char(to);
        WriteBytes(path, bytes);
        // Refused or read, without a word only as the intact file.
        open(path);
        if (TestUi().Keys().isEmpty() && ReadSnapshot() != whole)
            silent << QStringLiteral("%1: %2 -> %3 read without a word as\n%4").arg(at).arg(was).arg(to).arg(ReadSnapshot());
    }
    EXPECT_TRUE(silent.isEmpty()) << sealed.size() << " bytes; " << silent.size() << " silent changes:\n"
                                  << silent.mid(0, 5).join(u'\n').toStdString();

    const QByteArray older = WithoutChecksum(sealed);
    // The code page the header names is how every text reads: another that
    // exists reads them in other letters, which only a checksum tells.
    ASSERT_EQ(quint8(older[5]), native::kCodePage);
    const qsizetype codePage = 8;
    silent.clear();
    for (qsizetype at = 0; at < older.size(); ++at) {
        if (at == codePage || at == codePage + 1)
            continue;
        const quint8 was = quint8(older[at]);
        for (const int change : kinds) {
            const quint8 to = changed(was, change);
            if (to == was)
                continue;
            QByteArray bytes = older;
            bytes[at] = char(to);
            WriteBytes(path, bytes);
            const bool read = open(path);
            if (!TestUi().Keys().isEmpty())
                continue;
            if (!read) {
                silent << QStringLiteral("%1: %2 -> %3 refused without a message").arg(at).arg(was).arg(to);
                continue;
            }
            const QStringList lines = DataDumpText(*AllData).split(u'\n');
            if (LinesLost(wholeLines, lines) > 1)
            {
                QStringList a = lines, b = wholeLines; a.sort(); b.sort();
                QStringList onlyA, onlyB;
                std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
                std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
                silent << QStringLiteral("%1: %2 -> %3 read without a word, %4 lines of %5 lost\n  new: %6\n  old: %7")
                              .arg(at)
                              .arg(was)
                              .arg(to)
                              .arg(LinesLost(wholeLines, lines))
                              .arg(wholeLines.size()).arg(onlyA.join(" | ").left(300), onlyB.join(" | ").left(300));
            }
        }
    }
    EXPECT_TRUE(silent.isEmpty()) << older.size() << " bytes; " << silent.size() << " silent losses:\n"
                                  << silent.join(u'\n').toStdString();
}

}  // namespace
}  // namespace wzk::test
