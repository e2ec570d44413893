// One damaged byte in a native family file: the file is refused with a
// message, or it opens with every record it holds, or with a message naming
// the persons it lacks.  Never does a record go missing without a word (the
// next save would make the loss permanent).

#include "NativeTestSupport.h"
#include "ScriptedUi.h"

#include "fileio/NativeReader.h"

#include <QTemporaryDir>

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

// Every byte of a small file of every record kind (a submitter, persons
// with notes, sources and pictures, families, a note, a source, a
// repository, a media record, long values with "@"), changed to a few
// values (one bit up or down, the top bit, all bits): the changes of a
// length, a level, a section code, a tag letter, an id and a number all
// occur among them.
TEST_F(NativeDamage, NoSingleByteLosesARecordWithoutAWord)
{
    ASSERT_TRUE(ImportGedcomFile(FixtureDir() + QStringLiteral("/hostile/wzk-sweep-family.ged"), gimOpen, true));
    const QString intactPath = m_dir.filePath(QStringLiteral("intact.wzk"));
    ASSERT_EQ(WriteNativeFile(intactPath, false), 0);
    const QByteArray intact = ReadBytes(intactPath);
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

}  // namespace
}  // namespace wzk::test
