/*
 * Writes the open data as a table with one line per person, either UTF-16 with tabs or 8-bit text
 * with the list separator. WriteCsvFile and WriteCsvToDevice both wrap their device in a
 * TGedcomFile and run a CsvTableWriter over it. Its Write first lets Prepare fix the columns from
 * the whole data, then writes the header and the rows from those same lists. Header and rows match
 * by position alone, so a change to the field order in WriteHeader needs the same change in
 * WriteRow.
 */
#include "fileio/CsvWriter.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/Family.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "settings/TextLines.h"
#include "base/TextUtils.h"
#include "core/TagInfo.h"
#include "fileio/CsvFormat.h"
#include "fileio/GedcomLineWriter.h"
#include "fileio/TagPaths.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QHash>
#include <QSaveFile>

#include <vector>

namespace wzk {

namespace {

// The pair is replaced first: done the other way round, "a\r\nb" would become "a\r\rb" and show an
// extra line break.
QString CrOnly(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(u'\n', u'\r');
    return text;
}

// The value a column shows for a line: links to notes and sources become
// their texts, person associations keep the link, other links show nothing.
QString ColumnValue(const TMyData* line, bool withPage)
{
    const QString& value = line->GetValue();
    if (!coretext::IsXref(value))
        return value;
    const QString& tag = line->GetTag();
    if (tag == u"NOTE") {
        const TMyData* note = AllData->GetRecord(QStringLiteral("NOTE"), value);
        // A link whose record is not found gives an empty text, so the bare key does not end up in
        // the table.
        return note ? CrOnly(note->GetValue()) : QString();
    }
    if (tag == u"SOUR") {
        const TMyData* source = AllData->GetRecord(QStringLiteral("SOUR"), value);
        const QString title = source ? CrOnly(source->GetValueByPath(u"TITL")) : QString();
        // Person columns add the page of the citation, which stays even when the source record is
        // missing; family columns show the title alone.
        return withPage ? JoinNonEmpty(title, line->GetValueByPath(u"PAGE"), QStringLiteral("; ")) : title;
    }
    if (tag == u"ASSO" || tag == u"_ASSO")
        return value;
    return {};
}

// Serves one table: the columns gathered by Prepare and the cached names belong to the data as it
// was when Write began.
class CsvTableWriter {
public:
    CsvTableWriter(TGedcomFile& file, bool unicode, bool progress)
        : m_file(file), m_unicode(unicode), m_progress(progress)
    {
        m_separator = unicode ? QChar(u'\t') : CsvListSeparator();
        // Read once here, so the header names and the REFN skip in Prepare follow the same key
        // style for the whole table.
        m_hashKeys = CsvKeysAsHashRefn;
    }

    bool Write();

private:
    void Prepare();
    void WriteHeader();
    void WriteRow(TPerson* person);
    void FillValues(const TMyData* root, const QHash<QString, int>& columns, std::vector<QString>& values,
                    bool person);
    void Field(const QString& text)
    {
        AppendCsvField(m_line, m_separator, m_first, text);
        m_first = false;
    }
    void EndLine()
    {
        m_file.WriteBytes(EncodeCsvLine(m_line, m_unicode));
        // The lengths are given because the UTF-16 line end contains zero bytes, at which a plain
        // C string would stop.
        m_file.WriteBytes(m_unicode ? QByteArrayView("\r\0\n\0", 4) : QByteArrayView("\r\n", 2));
        m_line.clear();
        m_first = true;
    }
    // Builds a display name on first use and keeps it, as a parent recurs in the row of each
    // child. The reference points into the hash, so use it before the next call, which may insert
    // and move entries.
    const QString& NameOf(TPerson* p)
    {
        auto it = m_names.find(p);
        if (it == m_names.end())
            it = m_names.insert(p, GetPersonDisplayNameNoNumber(p));
        return it.value();
    }
    // Adds two fields even for a missing relative, so that the name and key columns of the header
    // stay aligned.
    void Relative(TPerson* p)
    {
        Field(p ? NameOf(p) : QString());
        Field(p ? IdAsWritten(p->XrefId) : QString());
    }

    TGedcomFile& m_file;
    bool m_unicode;
    bool m_progress;
    bool m_hashKeys = true;
    QChar m_separator;
    QString m_line;
    bool m_first = true;
    int m_maxFamilies = 0;
    int m_maxParents = 0;
    QStringList m_personPaths;
    QStringList m_familyPaths;
    // Maps a path to its index in m_personPaths, which is also its index in m_values;
    // m_familyColumns does the same for m_familyPaths.
    QHash<QString, int> m_personColumns;
    QHash<QString, int> m_familyColumns;
    QHash<TPerson*, QString> m_names;
    std::vector<QString> m_values;
};

void CsvTableWriter::Prepare()
{
    CollectCsvColumnPaths(*AllData);
    for (int i = 0; i < AllData->ScratchPaths.Count(); ++i) {
        const QString& path = AllData->ScratchPaths.Get(i);
        // The key column carries the id in "REFN" style; the own REFN lines go.
        if (!m_hashKeys && path == u"REFN")
            continue;
        // The index is the list size before the append, so a skipped REFN leaves no gap in the
        // numbering.
        m_personColumns.insert(path, int(m_personPaths.size()));
        m_personPaths.append(path);
    }
    for (int i = 0; i < AllData->ScratchFamilyPaths.Count(); ++i) {
        m_familyColumns.insert(AllData->ScratchFamilyPaths.Get(i), int(m_familyPaths.size()));
        m_familyPaths.append(AllData->ScratchFamilyPaths.Get(i));
    }
    // The person with the most families and the one with the most parent families set how many
    // column groups the header gets.
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        m_maxFamilies = std::max(m_maxFamilies, p->FamilyCount());
        m_maxParents = std::max(m_maxParents, p->ParentFamilyCount());
    }
}

void CsvTableWriter::WriteHeader()
{
    const QString key = m_hashKeys ? QStringLiteral("#REFN") : QStringLiteral("REFN");
    Field(key);
    Field(QStringLiteral("NAME"));
    for (int j = 1; j <= m_maxParents; ++j) {
        // The first parent family goes without a number, the second gives "FATH.NAME.2" and
        // "FATH.#REFN.2". Own families are numbered from 1 in the prefix instead.
        const QString suffix = j == 1 ? QString() : u'.' + QString::number(j);
        Field(QStringLiteral("FATH.NAME") + suffix);
        Field(QStringLiteral("FATH.") + key + suffix);
        Field(QStringLiteral("MOTH.NAME") + suffix);
        Field(QStringLiteral("MOTH.") + key + suffix);
    }
    for (const QString& path : m_personPaths) {
        // Just the label is shortened; the lookup in FillValues still uses the full path.
        if (path == u"NAME.SURN")
            Field(QStringLiteral("SURN"));
        else if (path == u"NAME.GIVN")
            Field(QStringLiteral("GIVN"));
        else
            Field(path);
    }
    for (int i = 1; i <= m_maxFamilies; ++i) {
        const QString prefix = QStringLiteral("FAM.") + QString::number(i) + u'.';
        Field(prefix + QStringLiteral("SPOU.NAME"));
        Field(m_hashKeys ? prefix + QStringLiteral("SPOU.#REFN") : QStringLiteral("MARR.SPOU.REFN.") + QString::number(i));
        for (const QString& path : m_familyPaths)
            Field(prefix + path);
    }
    EndLine();
}

// Fills the slots of values whose paths occur below root. A slot that already has text is kept, so
// the first non-empty line wins, and the caller must pass a cleared vector of the column count.
void CsvTableWriter::FillValues(const TMyData* root, const QHash<QString, int>& columns, std::vector<QString>& values,
                                bool person)
{
    // One walk over the tree with the numbered path of every line: a column
    // lookup per line instead of a path search per column.
    struct Item {
        const TMyData* node = nullptr;
        QString path;
    };
    std::vector<Item> stack;
    stack.push_back({root, QString()});
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        const TMyData* node = item.node;
        QHash<QString, int> counts;
        const int n = node->ChildCount();
        std::vector<Item> children;
        children.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            const TMyData* child = node->GetChild(i);
            if (!child)
                continue;
            // Counted per tag within one parent, before any column lookup, so lines without a
            // column count too. The DATE below a second BIRT gets the path "BIRT.2.DATE", while a
            // first one has no number.
            const int occurrence = ++counts[child->GetTag()];
            QString step = child->GetTag();
            if (occurrence >= 2)
                step += u'.' + QString::number(occurrence);
            QString path = item.path.isEmpty() ? step : (step.isEmpty() ? item.path : item.path + u'.' + step);
            const auto column = columns.constFind(path);
            if (column != columns.constEnd() && values[size_t(column.value())].isEmpty()) {
                QString value = ColumnValue(child, person);
                values[size_t(column.value())] = person ? TrimBlanks(value) : value;
            }
            if (child->ChildCount() > 0)
                children.push_back({child, std::move(path)});
        }
        // Pushed in reverse because the stack hands out the last one first; the subtrees are thus
        // walked in file order.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(std::move(*it));
    }
}

void CsvTableWriter::WriteRow(TPerson* person)
{
    Field(IdAsWritten(person->XrefId));
    Field(GetPersonNameByRecordNoNumber(person));
    for (int j = 0; j < m_maxParents; ++j) {
        const TMyData* family = person->GetParentFamilyN(j);
        TPerson* father = nullptr;
        TPerson* mother = nullptr;
        if (family)
            GetPartners(family, father, mother);
        Relative(father);
        Relative(mother);
    }
    // Clears what the previous person or family left, since FillValues does not overwrite a filled
    // slot.
    m_values.assign(size_t(m_personPaths.size()), QString());
    FillValues(person->Data, m_personColumns, m_values, true);
    for (const QString& value : m_values)
        Field(value);
    const int families = person->FamilyCount();
    for (int i = 0; i < m_maxFamilies; ++i) {
        const TMyData* family = i < families ? person->FindFamily(i) : nullptr;
        Relative(family ? GetOtherPartner(family, person) : nullptr);
        // A person with one family in a table for three adds just the two empty relative fields
        // for each of the other two.
        if (!family)
            continue;  // the line ends early; missing fields read as empty
        m_values.assign(size_t(m_familyPaths.size()), QString());
        FillValues(family, m_familyColumns, m_values, false);
        for (const QString& value : m_values)
            Field(value);
    }
    EndLine();
}

bool CsvTableWriter::Write()
{
    // The byte order mark of little-endian UTF-16, which has to precede the header.
    if (m_unicode)
        m_file.WriteBytes(QByteArrayView("\xFF\xFE", 2));
    Prepare();
    qint64 n = 0;
    if (m_progress)
        Ui().ProgressSetTotal(qint64(AllData->PersonCount()) + 1);
    WriteHeader();
    for (TPerson* p = FirstPerson(PersonListAnchor); p && !m_file.HasError(); p = p->Next) {
        WriteRow(p);
        // Moves the progress display once per 1024 persons; n is counted only when progress is on.
        if (m_progress && (++n & 0x3FF) == 0)
            Ui().ProgressSetPosition(n);
    }
    return m_file.Flush();
}

}  // namespace

bool WriteCsvToDevice(QIODevice* device, bool unicode)
{
    if (!AllData)
        return false;
    TGedcomFile file(device);
    CsvTableWriter writer(file, unicode, false);
    return writer.Write();
}

// Returns 1 when the file is in place. Without open data it returns 0 silently, while a failed
// open, write or commit also shows the save error. QSaveFile writes to a temporary file, so an
// existing file stays untouched until the commit.
int WriteCsvFile(const QString& fileName, bool unicode)
{
    if (!AllData)
        return 0;
    QSaveFile out(fileName);
    // Unbuffered: a short write shows in write()'s result; Qt's buffered
    // flush can lose a write error and commit a cut file.
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok) {
        OutputFilePath = fileName;
        BusyScope busy;
        Ui().ProgressBegin(TranslateKey(QStringLiteral("SaveFile")));
        {
            // The inner block destroys the writer and the file wrapper before the device is
            // committed.
            TGedcomFile file(&out);
            CsvTableWriter writer(file, unicode, true);
            ok = writer.Write();
        }
        Ui().ProgressEnd();
        // After a failed write the commit is skipped, and cancelWriting below discards the partial
        // output.
        ok = ok && out.commit();
    }
    if (!ok) {
        out.cancelWriting();
        ShowSaveError(fileName);
        return 0;
    }
    return 1;
}

}  // namespace wzk
