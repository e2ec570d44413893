#pragma once
// A fresh database and program state for every native-file test, a small
// assembler for expected file bytes, and tree helpers.

#include "dates/DateFormat.h"
#include "base/Encoding.h"
#include "core/CoreMessages.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PlaceIndex.h"
#include "fileio/FileTypes.h"
#include "fileio/GedcomReader.h"
#include "fileio/NativeFormat.h"
#include "fileio/NativeOrigins.h"
#include "fileio/NativeWriter.h"
#include "settings/Optionen.h"
#include "TestEnv.h"
#include "TreeLines.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>


namespace wzk::test {

class NativeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dates = std::make_unique<ScopedDateSettings>(QStringLiteral("dd.MM.yyyy"), QLatin1Char('.'));
        SetAnsiCodePage(1252);
        AllData = new TAllData();
        ResetProgramState();
    }
    void TearDown() override
    {
        ClearAllData();
        delete AllData;
        AllData = nullptr;
        ResetProgramState();
        m_dates.reset();
    }
    static void ResetProgramState()
    {
        PersonListAnchor = nullptr;
        CurrentPerson = StartPerson = ColorRootPerson = nullptr;
        StartPersonKind = 0;
        WatchList.clear();
        ExportStartPerson = nullptr;
        CurrentFileName.clear();
        MediaTargetFolder.clear();
        OriginSourceIds.clear();
        OriginNames.clear();
        OriginVersions.clear();
        Options().FamilyNameMode = 0;
        Options().Info = false;
        Options().LastFileName.clear();
        Options().Bilder.clear();
    }

private:
    std::unique_ptr<ScopedDateSettings> m_dates;
};

// Native tests that open and save through the file commands: the file
// state the commands keep is reset around each test, and a folder of the
// test's own holds its files.
class FileCommandTest : public NativeTest {
protected:
    void SetUp() override
    {
        NativeTest::SetUp();
        ResetFileState();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        ResetFileState();
        NativeTest::TearDown();
    }
    static void ResetFileState()
    {
        PendingFileName.clear();
        FileFormatCode = DialogFileType = OpenDialogFileType = dfNative;
        GedcomSourceId.clear();
        GedcomCharsetText.clear();
        PlaceSyncSuspended = false;
        Options().Kopie = false;
        Options().BackupNum = 0;
        Options().Familien.clear();
        Options().UseWzkfileDir = false;
        Options().ShowCsvWarning = false;
        Options().AskCopyToMediaDir = false;
        Options().CopyToMediaDir = false;
        Options().InternetSearchWhenOpen = false;
        Options().LastFileName.clear();
    }
    QString Path(QStringView name) const { return m_dir.filePath(name.toString()); }

    QTemporaryDir m_dir;
};

// The first line where two dumps differ, for a failure message.
inline std::string FirstDifference(const QStringList& a, const QStringList& b)
{
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1:\n  first:  %2\n  second: %3").arg(i + 1).arg(a.value(i), b.value(i)).toStdString();
    return {};
}

// Appends a person at the end of the person list (the anchor stays on the
// last person, so appending costs no walk).
inline void ListPerson(TPerson* p)
{
    if (PersonListAnchor) {
        TPerson* last = PersonListAnchor->Next ? LastPerson(PersonListAnchor) : PersonListAnchor;
        last->Next = p;
        p->Prev = last;
    }
    PersonListAnchor = p;
}

// A listed person under the id with a fixed "_UID" and the given lines.
inline TPerson* MakePerson(const QString& id, const QString& lines = {})
{
    auto* p = new TPerson(id);
    p->Data->SetValueByPath(u"_UID", QStringLiteral("UID-") + QString(id).remove(u'@'));
    BuildTree(p->Data, lines);
    ListPerson(p);
    return p;
}

inline TMyData* MakeRecord(const QString& type, const QString& id, const QString& value, const QString& lines = {})
{
    TMyData* r = AllData->NewRecord(type, id);
    r->SetValueRaw(value);
    BuildTree(r, lines);
    return r;
}

// One line per node: level, tag, xref id on the root, value; line breaks shown as "|".
inline QString Dump(const TMyData* root)
{
    QStringList out;
    std::vector<const TMyData*> stack{root};
    while (!stack.empty()) {
        const TMyData* n = stack.back();
        stack.pop_back();
        QString line = QString::number(n->Level) + u' ';
        if (!n->GetXrefId().isEmpty())
            line += n->GetXrefId() + u' ';
        line += n->GetTag();
        if (!n->GetValue().isEmpty())
            line += u' ' + QString(n->GetValue()).replace(QStringLiteral("\r\n"), QStringLiteral("|"));
        out << line;
        for (int i = n->ChildCount() - 1; i >= 0; --i)
            stack.push_back(n->GetChild(i));
    }
    return out.join(u'\n');
}

// Every person in list order and every other record (not the header) by type and id.
inline QString DumpAll()
{
    QStringList out;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        out << Dump(p->Data);
    for (int t = 0; t < AllData->RecordTypeCount(); ++t) {
        if (AllData->RecordTypeAt(t) == u"INDI" || AllData->RecordTypeAt(t) == u"HEAD")
            continue;
        const TRecordList* list = AllData->RecordListAt(t);
        for (int i = 0; i < list->Count(); ++i)
            out << Dump(list->RecordAt(i));
    }
    return out.join(u'\n');
}

// The bytes of a written file changed on purpose, as a writer of such
// bytes would have written them: their checksum made again (a file
// without one stays as it is).
inline QByteArray Resealed(QByteArray bytes)
{
    const qint64 at = native::kChecksumOffset;
    if (bytes.size() < at + 4 || quint8(bytes[at - 3]) != native::kChecksum)
        return bytes;
    const quint32 crc = native::ContinueNativeChecksum(0, bytes, 0, at);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((crc >> (8 * i)) & 0xFF);
    return bytes;
}

// Expected file bytes, written item by item.
class Bytes {
public:
    Bytes& raw(std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            m.append(char(b));
        return *this;
    }
    Bytes& item(int tag, const QByteArray& data)
    {
        raw({tag, int(data.size() & 0xFF), int(data.size() >> 8)});
        m.append(data);
        return *this;
    }
    // A text of 8-bit characters (Windows-1252 written as \x escapes) and its zero byte.
    Bytes& text(int tag, const char* chars) { return item(tag, QByteArray(chars) + '\0'); }
    Bytes& empty(int tag) { return item(tag, {}); }
    Bytes& byte(int tag, int v) { return item(tag, QByteArray(1, char(v))); }
    Bytes& word(int tag, int v)
    {
        QByteArray data;
        data.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        return item(tag, data);
    }
    // A node: level, tag, xref id at level 0.
    Bytes& node(int level, const char* tag, const char* xref = nullptr)
    {
        byte(191, level).text(192, tag);
        if (xref)
            text(193, xref);
        return *this;
    }
    Bytes& value(const char* chars) { return text(194, chars); }
    Bytes& field(int number, const char* chars) { return byte(195, number).text(number, chars); }
    const QByteArray& get() const { return m; }

private:
    QByteArray m;
};

}  // namespace wzk::test
