/*
 * Replaces the open data with the persons of one CSV table. The header is read first, and
 * unsuitable files are refused while the old data still stands; then the columns are classified
 * and the rows read twice. The first pass makes one person per row with its names; the second adds
 * facts, partners and parents, because a row may refer to a person further down. m_persons pairs
 * the rows of both passes by position, and m_keyLinking decides whether references are looked up
 * by key or by name. Sexes still missing are filled in after the last row.
 */
#include "fileio/CsvReader.h"

#include "settings/AppServices.h"
#include "dates/DateInput.h"
#include "base/Numbers.h"
#include "settings/TextLines.h"
#include "base/TextUtils.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "dates/LenientDates.h"
#include "core/Family.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/SortData.h"
#include "fileio/CsvFormat.h"
#include "fileio/FileBusy.h"
#include "fileio/GedcomReader.h"
#include "fileio/NativeFormat.h"
#include "importers/ImportReport.h"
#include "fileio/ReaderText.h"
#include "importers/Normalizers.h"
#include "quality/RecordMerge.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <memory>
#include <vector>

namespace wzk {

namespace {

// What the second pass does with a column's value. Kinds are fixed from the header, except that
// FirstPass can change the key column's kind when a key is empty or repeated.
enum class ColumnKind {
    None,         // no effect: empty, unusable or the key column
    NameText,     // "NAME"
    Father,       // FATH.NAME / FATH.#REFN / FATH.REFN, by name or key
    Mother,
    Sex,
    Partnership,  // first tag MARR or FAM
    Fact,         // a tag path of the person
};

// One entry per header field, unusable ones included, so that the index in m_columns is also the
// index of the field in a row. Removing an entry would shift all later values.
struct Column {
    QString name;
    int fieldId = 0;
    bool usable = false;
    bool isDate = false;        // name contains ".DATE": counted for the two-digit test
    bool normalizeDate = false; // name contains ".DATE" or "._DATE"
    bool namePath = false;      // first step "NAME": stored in the first pass
    ColumnKind kind = ColumnKind::None;
    bool byKey = false;         // relation column by key (else by name)
    int pair = 1;               // parent pair or partnership number
    QString path;               // partnership: the path inside the partnership
    bool partner = false;       // partnership: the partner column
};

// A number too large for int is no whole number here, and value then stays as it was. value may be
// null when the answer alone matters.
bool IsWholeNumber(const QString& text, int* value)
{
    if (!IsDigitsOnly(text))
        return false;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && value)
        *value = n;
    return ok;
}

// Makes the record id of a key: I5 becomes @I5@, while a key already written as @I5@ stays as it
// is. FirstPass and FindByKey must form ids the same way, or references would miss the persons
// made from the keys.
QString KeyToXref(const QString& key)
{
    return coretext::IsXref(key) ? key : u'@' + key + u'@';
}

// State of a single import. Run does not reset the columns, persons and counters, so an object
// serves for one file and one call.
class CsvImport {
public:
    CsvImport(const QString& fileName, bool quiet) : m_fileName(fileName), m_quiet(quiet) {}
    int Run();

private:
    void Refuse(const QString& key);
    bool SetUpColumns(const QString& header, QChar separator);
    void ClassifyColumns();
    void LimitPaddingLines();
    bool ReadDataLine(QStringList& fields, int pass);
    void FirstPass();
    void BuildNameLists();
    void SecondPass();
    void PartnershipColumn(TPerson* person, const Column& column, const QString& value);
    void MakePartnerships(TPerson* person);
    TPerson* FindByName(const QString& name) const;
    TPerson* FindByKey(const QString& key) const;
    void NotFound(const QString& label, const QString& value);
    void Finish();
    void Report();

    QString m_fileName;
    bool m_quiet;
    CsvLineReader m_reader;
    QChar m_separator;
    std::vector<Column> m_columns;
    QString m_ignoredColumns;
    // -1 when the header has no key column, and again after an empty or repeated key has ended key
    // linking.
    int m_keyColumn = -1;
    // Chooses between FindByKey and FindByName for the whole second pass; relation columns of the
    // other sort are passed over.
    bool m_keyLinking = false;
    qint64 m_dataStart = 0;
    // Counts the header as 1, includes skipped blank lines, and takes a row with quoted line
    // breaks as one line.
    int m_lineNumber = 0;
    std::vector<TPerson*> m_persons;
    QSet<TPerson*> m_nameTextApplied;  // name text applied in the first pass
    QSet<int> m_partnerColumns;        // partnership numbers the header has a partner column for
    TPerson* m_tail = nullptr;
    QHash<QString, TPerson*> m_names;      // case-folded display name -> person, null when ambiguous
    QHash<QString, TPerson*> m_callNames;  // the same with the call name only
    int m_notFoundCount = 0;
    int m_dateCount = 0;
    int m_twoDigitYears = 0;
    int m_personCount = 0;
    // per line of the second pass
    QString m_nameText;
    QString m_notFound;
    std::vector<TPerson*> m_fathers;
    std::vector<TPerson*> m_mothers;
    // What a row says about partnership k, kept at index k - 1 until the whole row is read. facts
    // is a detached record whose content is merged into the family later.
    struct Partnership {
        std::unique_ptr<TMyData> facts = std::make_unique<TMyData>();
        bool named = false;         // the line names a partner (found or not)
        TPerson* partner = nullptr;
    };
    std::vector<Partnership> m_partnerships;
    bool m_gaveNameParts = false;
};

// Called while the open data is still untouched, so the caller can simply return 0. quiet
// suppresses the message box, not the closing of the file.
void CsvImport::Refuse(const QString& key)
{
    m_reader.Close();
    if (!m_quiet)
        ShowMessageBox(TranslateKey(key), MB_OK | MB_ICONWARNING, key);
}

// Returns whether at least one name has a field number; Run refuses a header without any. Unusable
// names are collected, not reported, because Run clears the report after this.
bool CsvImport::SetUpColumns(const QString& header, QChar separator)
{
    QStringList fields;
    SplitCsvLine(header, separator, fields);
    bool known = false;
    for (const QString& field : fields) {
        Column c;
        const QString trimmed = coretext::TrimControl(field);
        if (trimmed.isEmpty()) {
            // names no column
        } else if (!IsCsvTagPathName(trimmed)) {
            c.name = CleanCsvColumnName(trimmed);
            m_ignoredColumns = JoinWithComma(m_ignoredColumns, c.name);
        } else {
            c.usable = true;
            c.name = trimmed.toUpper();
            // Taken before the renaming below: "SURN" gives 101 here, while "NAME.SURN" would
            // match the fragment "NAME" first and give 172.
            c.fieldId = CsvColumnFieldId(c.name);
            if (c.name == u"SURN")
                c.name = QStringLiteral("NAME.SURN");
            else if (c.name == u"GIVN")
                c.name = QStringLiteral("NAME.GIVN");
        }
        c.isDate = c.name.contains(u".DATE");
        // A "._DATE" value is normalised like a date but stays out of the count of two-digit
        // years.
        c.normalizeDate = c.isDate || c.name.contains(u"._DATE");
        // Once per column, not once per line and column.
        c.namePath = coretext::TrimControl(GetTextBeforeDot(c.name)) == u"NAME";
        known = known || c.fieldId != 0;
        m_columns.push_back(std::move(c));
    }
    return known;
}

// Decides what the columns do and fixes the key mode of the import. It writes the program-wide
// CsvKeysAsHashRefn and adds report lines, so it has to run after the file is accepted and the
// report cleared, but before the first pass.
void CsvImport::ClassifyColumns()
{
    // Key columns: the first "#REFN" (or, without one, the first "REFN") is
    // the key; in "#REFN" mode a "REFN" column is an ordinary fact.
    bool hash = false;
    for (const Column& c : m_columns)
        hash = hash || (c.usable && c.name == u"#REFN");
    CsvKeysAsHashRefn = hash;
    const QString keyName = hash ? QStringLiteral("#REFN") : QStringLiteral("REFN");
    for (int i = 0; i < int(m_columns.size()); ++i) {
        Column& c = m_columns[size_t(i)];
        if (!c.usable)
            continue;
        if (c.name == keyName) {
            if (m_keyColumn < 0) {
                m_keyColumn = i;
                c.fieldId = kCsvFieldKey;
            } else {
                // The blank entry keeps its place, so the columns behind it still match their
                // fields.
                c = Column();  // dropped
            }
        } else if (hash && c.name == u"REFN") {
            c.fieldId = 0;
        }
    }
    // The key column is the one named so: a partner key column such as
    // FAM.1.SPOU.#REFN also holds "REFN" but keys no person.
    m_keyLinking = m_keyColumn >= 0;

    bool nameText = false, nameParts = false;
    for (Column& c : m_columns) {
        nameText = nameText || c.fieldId == kCsvFieldNameText;
        nameParts = nameParts || c.fieldId == kCsvFieldSurname || c.fieldId == kCsvFieldGivenNames;
        if (!c.usable || c.name.isEmpty())
            continue;
        QString base;
        int number = 1;
        // "FATH.NAME.2" gives base "FATH.NAME" and number 2, the father of the second pair of
        // parents.
        SplitCsvNumberedSuffix(c.name, base, number);
        const QString first = GetTextBeforeDot(c.name);
        if (c.name == u"NAME") {
            c.kind = ColumnKind::NameText;
        } else if (base == u"FATH.NAME" || base == u"FATH.#REFN" || base == u"FATH.REFN" || base == u"MOTH.NAME" ||
                   base == u"MOTH.#REFN" || base == u"MOTH.REFN") {
            c.kind = base.startsWith(u"FATH") ? ColumnKind::Father : ColumnKind::Mother;
            c.byKey = !base.endsWith(u"NAME");
            c.pair = number;
            // A key column of the other key mode links nobody.
            if ((c.byKey && base.endsWith(u"#REFN") != hash) || c.pair > TMyData::MaxPathOccurrence)
                c.kind = ColumnKind::None;
        } else if (c.name == u"SEX") {
            c.kind = ColumnKind::Sex;
        } else if (first == u"MARR" || first == u"FAM") {
            c.kind = ColumnKind::Partnership;
            const QStringList steps = c.name.split(u'.');
            int k = 0;
            // "FAM.2.MARR.DATE" gives pair 2 and path "MARR.DATE". Other names carry the number at
            // their end: "MARR.DATE.2" gives the same pair and path, and plain "MARR.DATE" means
            // pair 1.
            if (first == u"FAM" && steps.size() > 2 && IsWholeNumber(steps[1], &k) && k > 0) {
                // FAM.K.path: the path keeps its occurrence numbers as written.
                c.pair = k;
                c.path = steps.mid(2).join(u'.');
            } else if (number >= 1 && base != c.name) {
                c.pair = number;
                c.path = base;
            } else {
                c.pair = 1;
                c.path = c.name;
            }
            if (c.path == u"SPOU.NAME" || c.path == u"MARR.SPOU.NAME") {
                c.partner = true;
                c.byKey = false;
            } else if (c.path == u"SPOU.#REFN" || c.path == u"MARR.SPOU.#REFN" || c.path == u"MARR.SPOU.REFN" ||
                       c.path == u"SPOU.REFN") {
                c.partner = true;
                c.byKey = true;
                // Partner keys follow the key mode as well: in a table with "#REFN", a "SPOU.REFN"
                // column links nobody, and the other way round.
                if (c.path.endsWith(u"#REFN") != hash)
                    c.kind = ColumnKind::None;
            }
            if (c.path.isEmpty() || c.pair > TMyData::MaxPathOccurrence)
                c.kind = ColumnKind::None;
            else if (c.partner)
                m_partnerColumns.insert(c.pair);
        } else {
            c.kind = ColumnKind::Fact;
        }
    }
    // The loop above took the key column for an ordinary fact. This undoes it, so that the key
    // serves as the person's id and is not stored as a fact too.
    if (m_keyColumn >= 0)
        m_columns[size_t(m_keyColumn)].kind = ColumnKind::None;
    // Needs the final kinds, because it counts facts and partnership facts but no partner or key
    // columns.
    LimitPaddingLines();
    if (nameText && nameParts) {
        ImportReport().AllgemeinList.Add(TranslateKey(QStringLiteral("Ignore_NAME_Row")));
        ImportReport().AllgemeinList.Add(QString());
    }
}

// An occurrence number makes the missing occurrences before it as empty
// lines, up to the occurrence limit per column; many such columns would make
// that many lines per row without bound.  So the empty lines all the
// columns of a row can make together stay within the limit: a column that
// would pass it is ignored and named in the report.
void CsvImport::LimitPaddingLines()
{
    QHash<QString, int> made;  // occurrences made under a parent path: key "parent|tag"
    int padding = 0;
    QString refused;
    for (Column& c : m_columns) {
        if (c.kind != ColumnKind::Fact && !(c.kind == ColumnKind::Partnership && !c.partner))
            continue;
        std::vector<std::pair<QStringView, int>> steps;
        const QString& path = c.kind == ColumnKind::Fact ? c.name : c.path;
        if (!TMyData::NumberedPathSteps(path, &steps))
            continue;
        // Partnership facts go to a record of their own, so they are counted under a prefix with
        // the partnership's number; facts of the person start from an empty prefix.
        QString parent = c.kind == ColumnKind::Fact ? QString() : QStringLiteral("FAM.") + QString::number(c.pair);
        int added = 0;
        std::vector<std::pair<QString, int>> raised;
        for (const auto& [tag, at] : steps) {
            const QString key = parent + u'|' + tag.toString();
            const int before = made.value(key, 0);
            // at counts from 0. "OCCU.5" has at 4 and needs five OCCU lines; if earlier columns
            // already make two, three are added.
            if (at + 1 > before) {
                added += at + 1 - before;
                raised.emplace_back(key, at + 1);
            }
            // The occurrence becomes part of the next parent, so lines below the first and the
            // second EVEN are counted apart.
            parent = key + u'.' + QString::number(at);
        }
        // One line per step is the column's own, the rest is padding. "OCCU.5" alone adds five
        // lines for one step, so four are empty. Where earlier columns already make the lines, the
        // difference is negative and taken as 0.
        const int extra = std::max(0, added - int(steps.size()));
        // A refused column enters nothing in made, so it neither uses up the limit nor counts as
        // making lines for the columns after it.
        if (padding + extra > TMyData::MaxPathOccurrence) {
            c.kind = ColumnKind::None;
            refused = JoinWithComma(refused, c.name);
            continue;
        }
        padding += extra;
        for (const auto& [key, count] : raised)
            made[key] = count;
    }
    if (!refused.isEmpty()) {
        ImportReport().IgnoriertList.Add(
            TranslateKeyInt(QStringLiteral("ColumnsMakeTooManyLines"), TMyData::MaxPathOccurrence));
        ImportReport().IgnoriertList.Add(refused);
        ImportReport().IgnoriertList.Add(QStringLiteral("\n\n"));
    }
}

// Both passes and the test for data in Run read through here and so skip the same lines;
// SecondPass relies on that, as it finds the person of a row by counting. At the end of the file
// it returns false and leaves fields as they were.
bool CsvImport::ReadDataLine(QStringList& fields, int pass)
{
    for (;;) {
        if (m_reader.AtEnd())
            return false;
        const QString line = m_reader.ReadLine();
        // Every 256th line moves the progress display. Skipped lines are counted too, so the
        // numbers in messages fit the file.
        if ((++m_lineNumber & 0xFF) == 0) {
            Ui().ProgressSetPass(pass, 2);
            Ui().ProgressSetPosition(m_reader.Position());
        }
        // A line of blanks and separators only is skipped.
        bool empty = true;
        for (QChar c : line) {
            // A tab is content here unless it is the separator, so a line holding just a tab in a
            // ";" table is still a row.
            if (c != u' ' && c != m_separator) {
                empty = false;
                break;
            }
        }
        if (empty)
            continue;
        SplitCsvLine(line, m_separator, fields);
        return true;
    }
}

// Makes one person per data row, in file order, and appends it to m_persons and to the linked
// person list. An empty or repeated key ends key linking for the whole file, not just for its row.
void CsvImport::FirstPass()
{
    QStringList fields;
    while (ReadDataLine(fields, 1)) {
        TPerson* person = nullptr;
        // A short row may end before the key column; its key then counts as empty.
        const QString key = m_keyColumn >= 0 && m_keyColumn < fields.size() ? fields[m_keyColumn] : QString();
        bool duplicate = false;
        const QString trimmedKey = m_keyColumn >= 0 ? coretext::TrimControl(key) : QString();
        if (!trimmedKey.isEmpty()) {
            const QString id = KeyToXref(trimmedKey);
            // The old data is gone by now, so a hit is a person from an earlier row of this file.
            if (AllData->GetPerson(id))
                duplicate = true;
            else
                person = new TPerson(id);
        } else {
            // With a key column, an empty key is treated like a repeated one, since no other row
            // could refer to this person.
            duplicate = m_keyColumn >= 0;
        }
        // The row is kept even when its key is unusable; the person is then made without the key
        // as its id.
        if (!person)
            person = new TPerson(true);
        if (duplicate) {
            const QString& keyName = m_columns[size_t(m_keyColumn)].name;
            ImportReport().AllgemeinList.Add(
                TranslateKeyInt(QStringLiteral("LineX"), m_lineNumber) + QStringLiteral(": ") +
                TranslateKeyText2(QStringLiteral("ColumnValueNotUnique"), key, keyName) + u'\n');
            ImportReport().AllgemeinList.Add(
                TranslateKeyText(QStringLiteral("ColumnNotReferenceAnymore"), keyName) + u'\n');
            // From here on the keys link nothing; they stay as REFN lines.
            m_columns[size_t(m_keyColumn)].fieldId = 0;
            // A "REFN" column turns into a fact, so the second pass stores the keys of all rows,
            // earlier ones included; a "#REFN" column has no further effect. The flag must be read
            // here before it is set to true below.
            m_columns[size_t(m_keyColumn)].kind = CsvKeysAsHashRefn ? ColumnKind::None : ColumnKind::Fact;
            m_keyColumn = -1;
            m_keyLinking = false;
            CsvKeysAsHashRefn = true;
        }
        m_persons.push_back(person);
        if (m_tail) {
            m_tail->Next = person;
            person->Prev = m_tail;
        }
        m_tail = person;
        // The anchor moves on to the newest person, which is why walks over the list start from
        // FirstPerson(PersonListAnchor).
        PersonListAnchor = person;

        {
            // The names first, so that the name lists find every person (also
            // the persons made before a duplicate key turned key linking off).
            QString nameText;
            bool stored = false;
            for (int n = 0; n < int(m_columns.size()) && n < fields.size(); ++n) {
                const Column& c = m_columns[size_t(n)];
                if (c.kind == ColumnKind::NameText) {
                    nameText = fields[n];
                } else if (c.kind == ColumnKind::Fact && c.namePath && !fields[n].isEmpty()) {
                    // The call stands before "|| stored" so that it runs for each filled name
                    // column; the other way round it would be skipped after the first success.
                    stored = person->SetValueByNumberedPath(c.name, fields[n]) || stored;
                }
            }
            // Stored name parts win over the name text. The set tells the second pass not to apply
            // the same text again.
            if (!stored && !nameText.isEmpty()) {
                AssignCsvNameText(person, nameText);
                m_nameTextApplied.insert(person);
            }
        }
    }
}

void CsvImport::BuildNameLists()
{
    // Rows "Anna Berg" and "anna berg" share one folded key, and the second one turns its value to
    // null. A third person finds null there and leaves it so.
    auto enter = [](QHash<QString, TPerson*>& list, const QString& name, TPerson* p) {
        const QString key = name.toCaseFolded();
        auto it = list.find(key);
        if (it == list.end())
            list.insert(key, p);
        else if (it.value() != p)
            it.value() = nullptr;  // two persons carry the name: it finds nobody
    };
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        enter(m_names, GetPersonDisplayNameNoNumber(p), p);
        enter(m_callNames, GetPersonDisplayNameNoNumberOpt(p, true), p);
    }
}

// The full name is tried first. If it is unknown or shared by several persons, the form with the
// call name alone is tried; null when that gives no single person either.
TPerson* CsvImport::FindByName(const QString& name) const
{
    const QString key = name.toCaseFolded();
    auto it = m_names.constFind(key);
    if (it != m_names.constEnd() && it.value())
        return it.value();
    it = m_callNames.constFind(key);
    if (it != m_callNames.constEnd() && it.value())
        return it.value();
    return nullptr;
}

TPerson* CsvImport::FindByKey(const QString& key) const { return AllData->GetPerson(KeyToXref(key)); }

// Collects the failed references of one row for a single report line; the counter runs over the
// whole file and is used in Report.
void CsvImport::NotFound(const QString& label, const QString& value)
{
    ++m_notFoundCount;
    m_notFound = JoinWithComma(m_notFound, u'[' + label + QStringLiteral("]: '") + value + u'\'');
}

// Collects one value for a partnership of the row without making a family. Sex and partner may
// stand in later columns, so that step waits for MakePartnerships.
void CsvImport::PartnershipColumn(TPerson* person, const Column& column, const QString& value)
{
    const int k = column.pair;
    // Also makes the entries before k: columns for partnerships 1 and 3 give three entries, the
    // second of them empty.
    if (int(m_partnerships.size()) < k)
        m_partnerships.resize(size_t(k));
    Partnership& partnership = m_partnerships[size_t(k - 1)];
    if (column.partner) {
        // Leaves before named is set, so an empty partner field names nobody.
        if (value.isEmpty() || column.byKey != m_keyLinking)
            return;
        TPerson* partner = column.byKey ? FindByKey(value) : FindByName(value);
        if (!partner)
            NotFound(column.path, value);
        // Set even when the partner was not found, so the partnership still gets its family with
        // one side open. A person given as their own partner ends up the same way.
        partnership.named = true;
        if (partner && partner != person)
            partnership.partner = partner;
        return;
    }
    if (value.isEmpty())
        return;
    TMyData* node = partnership.facts.get();
    if (!node->SetValueByNumberedPath(column.path, value))
        return;
    if (StripUpToSeparator(column.path) == u"FILE") {
        if (TMyData* file = node->FindByNumberedPath(column.path)) {
            // The file's suffix is stored in lower case as FORM below the FILE line: "photo.JPG"
            // gives "jpg". A name without a suffix adds nothing.
            const QString suffix = QFileInfo(value).suffix().toLower();
            if (!suffix.isEmpty())
                file->SetValueByPath(u"FORM", suffix);
        }
    }
}

// Turns the collected partnerships into family records. It runs after the last column of the row,
// so a sex given anywhere in the row is known when the husband's and wife's places are chosen.
void CsvImport::MakePartnerships(TPerson* person)
{
    // In the order of their numbers, so that each lands at its position.
    // A partnership without a known partner keeps its facts (the children's
    // parent columns find the same one-parent family), and so does an empty
    // one before a later partnership when the table has partner columns for
    // it (the writer's tables do); two partnerships with one partner stay two.
    int last = -1;
    // Finds the last partnership with content; entries behind it make no family, while empty ones
    // before it may still be needed to hold a position.
    for (size_t k = 0; k < m_partnerships.size(); ++k)
        if (m_partnerships[k].named || m_partnerships[k].facts->ChildCount() > 0)
            last = int(k);
    QList<const TMyData*> assigned;
    for (int k = 0; k <= last; ++k) {
        Partnership& partnership = m_partnerships[size_t(k)];
        const bool hasFacts = partnership.facts->ChildCount() > 0;
        if (!partnership.named && !hasFacts && !m_partnerColumns.contains(k + 1))
            continue;
        TPerson* partner = partnership.partner;
        TMyData* family = nullptr;
        int index = -1;
        // The partner's own row, or a child's, may have made this family already, and it is then
        // reused. assigned keeps a second partnership with the same partner from taking the same
        // record.
        for (int i = 0; i < person->FamilyCount() && !family; ++i) {
            TMyData* f = person->FindFamily(i);
            if (f && !assigned.contains(f) && GetOtherPartner(f, person) == partner) {
                family = f;
                index = i;
            }
        }
        if (!family) {
            // Sex 1 takes the husband's place and every other value the wife's, an unknown sex
            // included; the tags can still be exchanged below.
            family = person->GetSex() == 1 ? AllData->MakeFamily(person, partner, true)
                                           : AllData->MakeFamily(partner, person, true);
            if (!family)
                continue;
            index = person->FamilyCount() - 1;
        }
        assigned.append(family);
        // Moves the family to the position its number asks for; the one that stood there takes the
        // old index.
        if (index != k && k < person->FamilyCount())
            person->SwapFamilies(index, k);
        if (!hasFacts)
            continue;
        MergeData(family, partnership.facts.get());
        TPerson* husband = nullptr;
        TPerson* wife = nullptr;
        GetPartners(family, husband, wife);
        const bool husbandFemale = husband && husband->GetSex() == 2;
        const bool wifeFemale = wife && wife->GetSex() == 2;
        const bool husbandMale = husband && husband->GetSex() == 1;
        const bool wifeMale = wife && wife->GetSex() == 1;
        // The roles change places when a known sex contradicts one of them and the other side does
        // not share that sex: a female husband with a male or unknown wife, for example. Two women
        // or two men stay as they are.
        if ((husbandFemale && !wifeFemale) || (wifeMale && !husbandMale)) {
            // Both lines are looked up before either tag changes; after HUSB has become WIFE, a
            // search for WIFE could return the same line.
            TMyData* h = family->FindChild(u"HUSB");
            TMyData* w = family->FindChild(u"WIFE");
            if (h)
                h->SetTag(QStringLiteral("WIFE"));
            if (w)
                w->SetTag(QStringLiteral("HUSB"));
        }
    }
    m_partnerships.clear();
}

// Fills the persons of the first pass, row by row in the same order. Columns are handled from left
// to right, but partners, parents and the name text wait for the end of the row, when the sex is
// known and it is clear whether name parts were given.
void CsvImport::SecondPass()
{
    QStringList fields;
    const bool repairDates = Options().AutoRepairDates;
    size_t next = 0;
    while (ReadDataLine(fields, 2) && next < m_persons.size()) {
        TPerson* person = m_persons[next++];
        m_nameText.clear();
        m_notFound.clear();
        m_fathers.clear();
        m_mothers.clear();
        m_partnerships.clear();
        m_gaveNameParts = false;
        // Only the columns below add lines to the person's root until the
        // end of the row, so its children are looked up by tag in one index.
        TMyData::TTagIndex rootIndex;
        for (int n = 0; n < int(m_columns.size()); ++n) {
            const Column& c = m_columns[size_t(n)];
            QString value = n < fields.size() ? coretext::TrimControl(fields[n]) : QString();
            if (c.normalizeDate && repairDates && !value.isEmpty())
                value = NormalizeDateInput(value);
            if (c.isDate && !value.isEmpty()) {
                ++m_dateCount;
                int day = 0, month = 0, year = 0;
                ParseDate(value, day, month, year);
                // A date that yields year 0 counts as a date but not as a two-digit year. Report
                // compares the two counters.
                if (year >= 1 && year <= 99)
                    ++m_twoDigitYears;
            }
            switch (c.kind) {
            case ColumnKind::None:
                break;
            case ColumnKind::NameText:
                m_nameText = value;
                break;
            case ColumnKind::Father:
            case ColumnKind::Mother: {
                // A table may hold name and key columns side by side; the mode of the import picks
                // one sort and passes over the other.
                if (value.isEmpty() || c.byKey != m_keyLinking)
                    break;
                TPerson* parent = c.byKey ? FindByKey(value) : FindByName(value);
                if (!parent) {
                    QString base;
                    int number = 1;
                    SplitCsvNumberedSuffix(c.name, base, number);
                    NotFound(base, value);
                    break;
                }
                auto& list = c.kind == ColumnKind::Father ? m_fathers : m_mothers;
                // Both lists grow together, so the father and mother of a pair stand at the same
                // index. With "FATH.NAME.2" as the one parent column, both get two places and
                // three of the four stay null.
                if (int(list.size()) < c.pair) {
                    m_fathers.resize(size_t(std::max(int(m_fathers.size()), c.pair)), nullptr);
                    m_mothers.resize(size_t(std::max(int(m_mothers.size()), c.pair)), nullptr);
                }
                list[size_t(c.pair - 1)] = parent;
                // With several pairs of parents, the last one found in the row stays in the cache.
                if (c.kind == ColumnKind::Father)
                    person->FatherCache = parent;
                else
                    person->MotherCache = parent;
                break;
            }
            case ColumnKind::Sex: {
                if (value.isEmpty())
                    break;
                // The first letter decides: "male" gives M, "weiblich" gives W and so F. Letters
                // other than these and U store nothing.
                QChar s = value.toUpper().at(0);
                if (s == u'W')
                    s = u'F';
                if (s == u'M' || s == u'F' || s == u'U')
                    person->SetValueByNumberedPath(QStringLiteral("SEX"), QString(s), rootIndex);
                break;
            }
            case ColumnKind::Partnership:
                PartnershipColumn(person, c, value);
                break;
            case ColumnKind::Fact:
                if (!value.isEmpty())
                    person->SetValueByNumberedPath(c.name, value, rootIndex);
                break;
            }
            if (!value.isEmpty() && (c.fieldId == kCsvFieldSurname || c.fieldId == kCsvFieldGivenNames))
                m_gaveNameParts = true;
        }

        // End of the line.
        NormalizeNames(person, QString());
        NormalizeAddresses(person);
        NormalizeSourceLinks(person);
        if (!m_notFound.isEmpty())
            ImportReport().IgnoriertList.Add(TranslateKeyInt(QStringLiteral("LineX"), m_lineNumber) +
                                             QStringLiteral(": ") + GetPersonDisplayName(person) +
                                             QStringLiteral(" - ") + TranslateKey(QStringLiteral("NotFound")) +
                                             QStringLiteral(": ") + m_notFound);
        MakePartnerships(person);
        const size_t pairs = std::max(m_fathers.size(), m_mothers.size());
        for (size_t k = 0; k < pairs; ++k) {
            TPerson* father = k < m_fathers.size() ? m_fathers[k] : nullptr;
            TPerson* mother = k < m_mothers.size() ? m_mothers[k] : nullptr;
            // A person given as their own parent is dropped, while the other parent of the pair
            // still counts.
            if (father == person)
                father = nullptr;
            if (mother == person)
                mother = nullptr;
            if (!father && !mother)
                continue;
            TMyData* family = AllData->FindOrCreateFamily(father, mother);
            if (!family)
                continue;
            // The link is kept on both sides, CHIL in the family and FAMC in the person. Each is
            // added if missing, so two pairs that lead to the same family do not enter the child
            // twice.
            if (!family->FindChildWithValue(u"CHIL", person->XrefId))
                family->AddChildByPath(u"CHIL", person->XrefId);
            if (!person->FindChildWithValue(u"FAMC", family->GetXrefId()))
                person->AddChildByPath(u"FAMC", family->GetXrefId());
        }
        // Once only: a one-word name text would otherwise be added twice.
        if (!m_gaveNameParts && !m_nameText.isEmpty() && !m_nameTextApplied.contains(person))
            AssignCsvNameText(person, m_nameText);
    }
}

// Does the work that needs all rows. Families must be complete before a missing sex can be read
// from a person's role in them, and the child lists are rebuilt before the data is sorted.
void CsvImport::Finish()
{
    m_reader.Close();
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        if (p->GetSex() != 0)
            continue;
        const int role = p->SexFromFamilyRole();
        // Role 0 becomes sex 1, role 1 becomes 2 and any other answer 3, so nobody is left with 0
        // as the value to set.
        p->SetSex(role == 0 ? 1 : role == 1 ? 2 : 3);
    }
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        p->RebuildChildList();
    SortData(false, false);
    // These may still refer to persons of the data that was cleared, so they are reset before
    // anything uses them with the new list.
    StartPersonKind = 0;
    StartPerson = nullptr;
    CurrentPerson = nullptr;
    ColorRootPerson = nullptr;
    Ui().ProgressEnd();
    m_personCount = CountListedPersons(PersonListAnchor);
}

// Comes last because it needs the final counters and m_keyLinking as the first pass left it.
void CsvImport::Report()
{
    TImportReport& report = ImportReport();
    report.AllgemeinList.Add(TranslateKey(m_keyLinking ? QStringLiteral("AssignmentREFN")
                                                       : QStringLiteral("AssignmentNames")));
    if (m_notFoundCount > 0) {
        // Prepended in reverse order: the list then starts with the heading, followed by the count
        // and an empty line before the entries collected so far.
        report.IgnoriertList.Lines.prepend(QString());
        report.IgnoriertList.Lines.prepend(TranslateKeyInt(
            m_keyLinking ? QStringLiteral("XREFNCouldntFound") : QStringLiteral("XNAMECouldntFound"), m_notFoundCount));
        report.IgnoriertList.Lines.prepend(TranslateKey(QStringLiteral("SomeConnectionsFailed")));
    }
    report.AllgemeinList.Add(QString());
    report.AllgemeinList.Add(TranslateKeyCount(QStringLiteral("xPersonsLoaded"), m_personCount));
    // Warns when all date values had a year from 1 to 99: 40 out of 40 does, 39 out of 40 does
    // not.
    if (m_dateCount > 0 && m_dateCount == m_twoDigitYears) {
        report.AllgemeinList.Add(QString());
        report.AllgemeinList.Add(TranslateKeyInt(QStringLiteral("Only_two_digit_years_found"), m_dateCount));
    }
}

// Returns 1 after an import and 0 for a file that was refused or could not be opened. Up to the
// test for data rows the open data stays as it was; from ClearAllData on it is gone, so a new
// reason for refusal belongs before that point.
int CsvImport::Run()
{
    if (!m_reader.Open(m_fileName)) {
        if (!m_quiet)
            ShowMessageBox(TranslateKeyText(QStringLiteral("CouldNotOpenFile"), m_fileName), MB_OK | MB_ICONWARNING,
                           QStringLiteral("CouldNotOpenFile"));
        return 0;
    }
    BusyScope busy;
    // The header decides every refusal, and is read before the open data is
    // closed: a refused file leaves it as it was.
    m_reader.SetSeparators(CsvSeparatorCandidates());
    const QString header = m_reader.ReadLine();
    m_separator = DetectCsvSeparator(header);
    if (m_separator.isNull()) {
        Refuse(QStringLiteral("NoCsvFile"));
        return 0;
    }
    // From here on the chosen separator alone starts a field. With all candidates still set, a
    // quote after a comma in a ";" table could open a field and join lines.
    m_reader.SetSeparators(QString(m_separator));
    if (!SetUpColumns(header, m_separator)) {
        Refuse(QStringLiteral("NoCorrectCsvFile"));
        return 0;
    }
    // A level deeper than the files hold would come back as another line's
    // and lose the person on the next save.
    for (const Column& c : m_columns) {
        if (!c.usable)
            continue;
        int levels = 0;
        // Occurrence numbers add no level: "FAM.1.SPOU.NAME" counts three.
        for (const QString& step : c.name.split(u'.'))
            levels += IsWholeNumber(step, nullptr) ? 0 : 1;
        if (levels > native::kMaxLevel) {
            Refuse(QStringLiteral("CsvColumnTooDeep"));
            return 0;
        }
    }
    // A header without data would close the open data for nothing.
    {
        // Reads one row as a trial and goes back to its start. m_lineNumber moves on meanwhile and
        // is set again before each pass.
        const qint64 start = m_reader.Position();
        QStringList fields;
        const bool hasData = ReadDataLine(fields, 1);
        m_reader.Seek(start);
        if (!hasData) {
            Refuse(QStringLiteral("CsvFileWithoutData"));
            return 0;
        }
    }

    ImportReport().ClearReport();
    ClearDataModified();
    ClearAllData();
    AllData->SetSubmitter(QString());
    Ui().ProgressBegin(TranslateKey(QStringLiteral("LoadFile")));
    CurrentFileName = m_fileName;
    Options().LastFileName = m_fileName;
    Ui().ProgressSetTotal(m_reader.Size());
    // The names were collected before ClearReport and are entered now that the report is empty.
    if (!m_ignoredColumns.isEmpty()) {
        ImportReport().IgnoriertList.Add(TranslateKey(QStringLiteral("IgnoredColumns")));
        ImportReport().IgnoriertList.Add(m_ignoredColumns);
        ImportReport().IgnoriertList.Add(QStringLiteral("\n\n"));
    }
    ClassifyColumns();

    m_dataStart = m_reader.Position();
    m_lineNumber = 1;
    FirstPass();
    // Asked after the first pass, which may have switched from keys to names. The lists also need
    // every person, since a row can name someone further down.
    if (!m_keyLinking)
        BuildNameLists();
    m_reader.Seek(m_dataStart);
    m_lineNumber = 1;
    SecondPass();
    Finish();
    Report();
    if (ImportHooks.ShowPlainImportReport)
        ImportHooks.ShowPlainImportReport();
    return 1;
}

}  // namespace

// Spreads a free name text over surname and given names and keeps what is already there. "Anna
// Maria Berg" gives surname "Berg" and given names "Anna Maria"; if the surname was "Meier", it
// becomes "Meier (Berg)". A null person or a blank text changes nothing.
void AssignCsvNameText(TPerson* person, const QString& rawText)
{
    if (!person)
        return;
    QString text = TrimBlanks(rawText);
    if (text.isEmpty())
        return;
    // Pairs are reduced to LF before single CRs are, or CR LF would turn into two breaks. At the
    // end all breaks are CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QString surname = person->GetSurname();
    QString given = person->GetGivenNames();
    if (CountWords(text) <= 1) {
        const QString& word = text;
        if (word == surname || given.contains(word))
            return;
        // A single word goes to the surname, in brackets when there was none: "Berg" gives
        // "(Berg)". A second call would find "(Berg)" unequal to "Berg" and make "(Berg) Berg", so
        // a text must be applied once per person.
        person->SetSurname(surname.isEmpty() ? u'(' + word + u')' : surname + u' ' + word);
        return;
    }
    const qsizetype blank = text.lastIndexOf(u' ');
    // The last word is the surname; without a blank the whole text is.
    const QString word = blank < 0 ? text : text.mid(blank + 1);
    const QString givenPart = blank < 0 ? QString() : TrimBlanks(text.left(blank));
    if (surname.isEmpty())
        person->SetSurname(word);
    else if (surname != word && !surname.contains(word))
        person->SetSurname(surname + QStringLiteral(" (") + word + u')');
    // Given names already contained in the stored ones are not added, so applying a text such as
    // "Anna Berg" again has no effect.
    if (!givenPart.isEmpty()) {
        if (given.isEmpty())
            person->SetGivenNames(givenPart);
        else if (!given.contains(givenPart))
            person->SetGivenNames(given + QStringLiteral(" (") + givenPart + u')');
    }
}

// Holds the guard for the whole import, so no second file operation can start on half-built data.
// Returns 0 without a message when AllData is missing, even if quiet is false.
int ImportCsvFile(const QString& fileName, bool quiet)
{
    // Never while another file operation works on the data.
    TFileOperationGuard guard;
    if (!guard.Acquired()) {
        if (!quiet)
            ShowStillBusy();
        return 0;
    }
    if (!AllData)
        return 0;
    CsvImport import(fileName, quiet);
    return import.Run();
}

}  // namespace wzk
