/*
 * Moves the file-wide properties between the open data, the program globals and a plain struct
 * that can be edited. StoreFileProperties reads the present values again and writes only the
 * differences, which is how it knows whether to mark the data modified. The date format helpers
 * translate between a format string and a list item. ReadFileFacts and NoteWithProposal only read,
 * and return texts for display.
 */
#include "fileio/FileProperties.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "dates/DateDisplay.h"
#include "dates/DateFormat.h"
#include "dates/DateSortKey.h"
#include "dates/LenientDates.h"
#include "fileio/GedcomReader.h"
#include "fileio/NativeReader.h"
#include "fileio/Stamps.h"
#include "services/Language.h"

#include <QFileInfo>

namespace wzk {

namespace {

// Runs parallel to kSubmitterFields: the same index must mean the same property in both, and the
// loops below count to 4.
constexpr QStringView kSubmitterPaths[] = {u"NAME", u"ADDR", u"PHON", u"EMAIL"};

constexpr QString TFileProperties::*kSubmitterFields[] = {&TFileProperties::Name, &TFileProperties::Address,
                                                          &TFileProperties::Phone, &TFileProperties::Email};

}  // namespace

TFileProperties ReadFileProperties()
{
    TFileProperties p;
    if (AllData) {
        if (TMyData* submitter = AllData->GetSubmitterRecord(false)) {
            for (int i = 0; i < 4; ++i)
                p.*kSubmitterFields[i] = submitter->GetValueByPath(kSubmitterPaths[i]);
        }
        p.Note = AllData->GetHeaderNote();
        p.Copyright = AllData->GetCopyright();
        p.WriteProtected = AllData->WriteProtected;
    }
    // Without a chosen start person the current one is offered, but FixedStart then stays false
    // even if the kind is 2.
    p.Start = StartPerson ? StartPerson : CurrentPerson;
    p.FixedStart = StartPersonKind == 2 && StartPerson;
    p.DateSeparator = wzk::DateSeparator();
    p.ShortDateFormat = wzk::ShortDateFormat();
    return p;
}

// Without open data nothing is stored, not even the date format.
bool StoreFileProperties(const TFileProperties& edited)
{
    if (!AllData)
        return false;
    bool changed = false;
    TFileProperties before = ReadFileProperties();
    const bool wantSubmitter = !edited.Name.isEmpty() || !edited.Address.isEmpty();
    TMyData* submitter = AllData->GetSubmitterRecord(false);
    if (!submitter && wantSubmitter)
        submitter = AllData->GetSubmitterRecord(true);
    // Compares with the record itself, which may just have been created. An existing record is
    // updated even when name and address are both empty, so the fields can be cleared.
    if (submitter) {
        for (int i = 0; i < 4; ++i) {
            const QString& value = edited.*kSubmitterFields[i];
            if (submitter->GetValueByPath(kSubmitterPaths[i]) != value) {
                submitter->SetValueByPath(kSubmitterPaths[i], value);
                changed = true;
            }
        }
    }
    if (before.Note != edited.Note) {
        AllData->SetHeaderNote(edited.Note);
        changed = true;
    }
    if (before.Copyright != edited.Copyright) {
        AllData->SetCopyright(edited.Copyright);
        changed = true;
    }
    if (edited.FixedStart && edited.Start) {
        if (StartPersonKind != 2 || StartPerson != edited.Start)
            changed = true;
        StartPersonKind = 2;
        StartPerson = edited.Start;
    } else {
        // StartPerson itself is left alone here; only the kind changes.
        if (StartPersonKind != 1)
            changed = true;
        StartPersonKind = 1;
    }
    // The native file keeps the date format in its header.
    if (before.DateSeparator != edited.DateSeparator || before.ShortDateFormat != edited.ShortDateFormat) {
        SetProgramDateFormat(edited.ShortDateFormat, edited.DateSeparator);
        changed = true;
    }
    // Set without touching changed, so switching the protection alone does not mark the data
    // modified.
    AllData->WriteProtected = edited.WriteProtected;  // for this run only
    if (changed)
        SetDataModified(true);
    return changed;
}

// Judges only by the first and last letter once the separators are gone: "dd.MM.yyyy" becomes
// "ddmmyyyy", d and y, item 0. A separator at the end does not matter, but one that differs from
// the argument stays in the text and can lead to -1.
int DateFormatItem(const QString& format, QChar separator)
{
    // The native file keeps the format in lower case ("mm" for the month).
    QString bare = format.toLower();
    bare.remove(separator);
    if (bare.isEmpty())
        return -1;
    const QChar first = bare.front(), last = bare.back();
    if (first == u'd' && last == u'y')
        return 0;
    if (first == u'm' && last == u'y')
        return 1;
    if (first == u'y' && last == u'd')
        return 2;
    if (first == u'y' && last == u'm')
        return 3;
    return -1;
}

// Item 0 with "-" and separatorAtEnd gives "dd-MM-yyyy-".
QString BuildDateFormat(int item, QChar separator, bool separatorAtEnd, const QString& current, QChar currentSeparator)
{
    static const char* const kParts[4][3] = {{"dd", "MM", "yyyy"}, {"MM", "dd", "yyyy"}, {"yyyy", "MM", "dd"}, {"yyyy", "dd", "MM"}};
    QString format;
    if (item >= 0 && item < 4) {
        format = QString::fromLatin1(kParts[item][0]) + separator + QString::fromLatin1(kParts[item][1]) + separator
                 + QString::fromLatin1(kParts[item][2]);
    } else {
        format = current;
        format.replace(currentSeparator, separator);
        // The current format may already end in a separator. It is cut off so that the flag alone
        // decides: "d/M/yy/" changed to "." becomes "d.M.yy", then "d.M.yy." if asked for.
        while (format.endsWith(separator))
            format.chop(1);
    }
    if (separatorAtEnd)
        format += separator;
    return format;
}

TFileFacts ReadFileFacts(const QString& path)
{
    TFileFacts f;
    if (path.isEmpty()) {
        f.FileName = u'[' + TranslateKey(QStringLiteral("NewFamily")) + u']';
        return f;
    }
    const QFileInfo info(path);
    f.FileName = info.fileName();
    f.Folder = info.absolutePath();
    const QString ext = info.suffix().toLower();
    if (ext == QLatin1String("wzk"))
        f.Kind = TranslateKey(QStringLiteral("WzkFile"));
    else if (ext == QLatin1String("bak"))
        f.Kind = TranslateKey(QStringLiteral("BackupFile"));
    else if (ext == QLatin1String("ged"))
        f.Kind = TranslateKey(QStringLiteral("GedcomFile"));
    else
        f.Kind = u'.' + info.suffix() + TranslateKey(QStringLiteral("XFile"));
    if (AllData && AllData->WriteProtected)
        f.Kind += QStringLiteral(" [") + TranslateKey(QStringLiteral("ReadOnly")) + u']';
    f.Size = TranslateKeyCount(QStringLiteral("NumBytes"), info.size());
    if (!GedcomProductName.isEmpty())
        f.Program = GedcomSourceVersion.isEmpty() ? GedcomProductName : GedcomProductName + u' ' + GedcomSourceVersion;
    // Comes after the GEDCOM name on purpose of order: when both are set, the native program wins.
    if (!NativeWritingProgram.isEmpty())
        f.Program = NativeWritingProgram;
    return f;
}

// Each person contributes one date, the first found of _CREA, _CREAT and CHAN, so a change date
// counts only where no creation date is present.
QString NoteWithProposal(const QString& note)
{
    QString date, bestKey;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
        QString d = p->GetValueByPath(u"_CREA.DATE");
        if (d.isEmpty())
            d = p->GetValueByPath(u"_CREAT.DATE");
        if (d.isEmpty())
            d = p->GetValueByPath(u"CHAN.DATE");
        if (d.isEmpty())
            continue;
        // The dates are compared by sort key because their text does not sort by time. With equal
        // keys the earlier person in the list is kept.
        const QString key = GetDateSortKey(d);
        if (date.isEmpty() || key < bestKey) {
            date = d;
            bestKey = key;
        }
    }
    if (date.isEmpty())
        date = GetTodayGedcomDate();
    int day = 0, month = 0, year = 0;
    ParseDate(GedcomDateToDisplay(date), day, month, year);
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    const QString yearText = QString::number(qAbs(year));
    // The month name is used only for 1 to 12: month 3 and year 1998 give the translated "March"
    // and "1998", while month 0 leaves the year alone.
    const QString when = month >= 1 && month <= 12 ? TranslateKey(QString::fromLatin1(kMonths[month - 1])) + u' ' + yearText : yearText;
    QString proposal = TranslateKeyText(QStringLiteral("ForwordProposal"), when);
    // Turns a backslash followed by n in the translated text into a real line break.
    proposal.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    QString result = note;
    if (!result.isEmpty())
        result += QStringLiteral("\n\n");
    return result + proposal;
}

}  // namespace wzk
