/*
 * Works out a GEDCOM file's encoding, finds its HEAD line and turns the header into settings on
 * the reader, report lines and the shared origin texts. The encoding is settled in steps: the
 * first bytes give a set that is either fixed or provisional, a CHAR line may replace a
 * provisional one, and a default applies when neither names a set. The look-ahead functions repeat
 * that walk on a reader of their own, so the importing reader does not move and the origin texts
 * stay untouched. Detection must run before the header search, and the search before the header is
 * read, because each step relies on the reader position and the info flags left by the one before.
 */
#include "fileio/GedcomHeader.h"

#include "settings/AppServices.h"
#include "dates/DateDisplay.h"
#include "settings/TextLines.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QFileInfo>

#include <algorithm>

namespace wzk {

// Reading a header outside add mode clears all three texts; in add mode new programs are joined to
// what the open data already has. They are plain globals without a lock, and the look-ahead and
// counting functions do not touch them.
QString OriginSourceIds;
QString OriginNames;
QString OriginVersions;

namespace {

// A shortened text is 4 + 194 = 198 characters, so it stays within this limit.
constexpr qsizetype kOriginMax = 200;

QString Tr(const GedcomHeaderOptions& options, const QString& key)
{
    return options.Translate ? options.Translate(key) : TranslateKey(key);
}

QString ReportLine(const GedcomHeaderOptions& options, const QString& key, const QString& value)
{
    return Tr(options, key) + QStringLiteral(": ") + value;
}

bool EndsWithNoCase(const QString& text, const QString& end)
{
    // Qt finds an empty string at the end of every text, so an empty value is ruled out first;
    // otherwise it would count as already present.
    return !end.isEmpty() && text.endsWith(end, Qt::CaseInsensitive);
}

// Appends unless the list already ends with the value.
void AppendOriginOnce(QString& list, const QString& value)
{
    // Only the end of the list is compared. "A + B" takes no second B, but A is appended again,
    // giving "A + B + A", because the data really passed through it a second time.
    if (!EndsWithNoCase(list, value))
        AppendOriginText(list, value);
}

// Enters this program as the first origin. Callers do this only when the lists are empty and the
// open data already holds persons, and before they append the file's program, so the order of
// passage is kept.
void SeedOrigins()
{
    OriginSourceIds = QStringLiteral("WZK");
    OriginNames = ProductName();
    OriginVersions = ProgramVersionText();
}

// The version as a number: its leading digits and dots, the first dot the
// decimal point, later dots dropped.
bool VersionNumber(const QString& text, double* number)
{
    QString digits;
    bool point = false;
    for (const QChar c : text.trimmed()) {
        if (c.isDigit() && c.unicode() < 0x80) {
            digits += c;
        } else if (c == u'.') {
            // "5.5.1" becomes "5.51" and so compares as 5.51, above 5.5 and below 5.6.
            if (!point)
                digits += c;
            point = true;
        } else {
            // Text after the number is ignored, so "5.5 X" reads as 5.5, while a text that starts
            // with a letter yields no number at all.
            break;
        }
    }
    if (digits.isEmpty() || digits == u".")
        return false;
    bool ok = false;
    *number = digits.toDouble(&ok);
    return ok;
}

// Applies a CHAR value to the info and, unless the marks of the first bytes
// hold, to the reader.  Returns the set the line named (Unknown for none).
GedcomCharset ApplyCharLine(GedcomReader& reader, GedcomHeaderInfo& info, const QString& value, bool allowUnicode)
{
    // The text is kept even when it names no known set; it is the named set, not the text, that
    // decides whether a default is needed later.
    info.CharsetText = value;
    // UNICODE is considered only while no set is known. In a file already recognised as UTF-16 it
    // therefore yields Unknown and changes nothing.
    const GedcomCharset charset = CharsetFromCharValue(value, allowUnicode && !info.CharsetKnown);
    if (charset == GedcomCharset::Unknown)
        return charset;
    info.CharsetKnown = true;
    // A set fixed by the first bytes stays on the reader, yet the named set is still returned,
    // because the CHAR.VERS line below is judged by what the file claims.
    if (!info.CharsetFixed)
        reader.SetCharset(charset);
    return charset;
}

// Refines the set named by the CHAR line just before it. DOS or ASCII with a version beginning
// with MAC means Macintosh, and ANSI with a numeric version such as 1252 sets the code page; other
// combinations only lengthen the reported text, for example to "ANSI / 1252".
void ApplyCharVers(GedcomReader& reader, GedcomHeaderInfo& info, GedcomCharset named, const QString& value)
{
    info.CharsetText += QStringLiteral(" / ") + value;
    if (named == GedcomCharset::Dos && value.startsWith(u"MAC", Qt::CaseInsensitive)) {
        if (!info.CharsetFixed)
            reader.SetCharset(GedcomCharset::Macintosh);
    } else if (named == GedcomCharset::Ansi) {
        bool ok = false;
        const int codePage = value.trimmed().toInt(&ok);
        // A version that is not a whole number leaves the code page as it was.
        if (ok) {
            info.CodePage = codePage;
            reader.SetCodePage(codePage);
        }
    }
}

bool IsHeadLine(const GedcomReader& reader)
{
    // Compares the beginning with case respected, so a longer tag such as HEADER also counts and
    // "head" does not.
    return reader.Level() == 0 && reader.Tag().startsWith(u"HEAD");
}

}  // namespace

QString LimitOriginText(const QString& text)
{
    if (text.size() <= kOriginMax)
        return text;
    // The oldest entries are cut and the newest kept, since new programs are appended at the end.
    // The cut may fall inside an entry.
    return QStringLiteral("... ") + text.right(194);
}

void AppendOriginText(QString& list, const QString& value)
{
    list = LimitOriginText(list.isEmpty() ? value : list + QStringLiteral(" + ") + value);
}

bool IsVersionAtLeast(const QString& first, const QString& second)
{
    // A missing version passes here; asking the user about it is left to AcceptGedcomVersion.
    if (second.trimmed().isEmpty())
        return true;
    double a = 0, b = 0;
    // A text without a number fails the comparison, so as a file version it is treated like one
    // that is too new.
    if (!VersionNumber(first, &a) || !VersionNumber(second, &b))
        return false;
    return a >= b;
}

GedcomCharset CharsetFromCharValue(const QString& value, bool allowUnicode)
{
    // Prefixes are compared so that values with additions still match, such as "UTF-8 text". ANSI
    // and ANSEL differ in the fourth letter, so the order of those two tests does not matter.
    const QString v = value.trimmed();
    auto begins = [&](std::initializer_list<const char16_t*> prefixes) {
        for (const char16_t* p : prefixes)
            if (v.startsWith(QStringView(p), Qt::CaseInsensitive))
                return true;
        return false;
    };
    if (begins({u"ASCII", u"DOS", u"MSDOS", u"MS-DOS", u"IBMPC", u"IBM DOS"}))
        return GedcomCharset::Dos;
    if (begins({u"ANSI", u"WINDOWS", u"IBM WINDOWS"}))
        return GedcomCharset::Ansi;
    if (begins({u"ANSEL"}))
        return GedcomCharset::Ansel;
    if (begins({u"UTF-8", u"UTF8"}))
        return GedcomCharset::Utf8;
    if (begins({u"MACINTOSH", u"MAC"}))
        return GedcomCharset::Macintosh;
    // UTF-16 files are recognised from their bytes beforehand, so a readable UNICODE value reached
    // with no set known belongs to 8-bit text and is taken as UTF-8.
    if (allowUnicode && begins({u"UNICODE"}))
        return GedcomCharset::Utf8;
    return GedcomCharset::Unknown;
}

void DetectGedcomEncoding(GedcomReader& reader, GedcomHeaderInfo& info)
{
    const QByteArrayView bytes = reader.SourceBytes();
    const qsizetype n = bytes.size();
    // Past the end this gives -1, which equals no byte value, so the tests below need no length
    // checks even for an empty file.
    auto at = [&](qsizetype i) -> int { return i < n ? static_cast<unsigned char>(bytes[i]) : -1; };
    // Every recognised encoding ends here. The offset skips a byte-order mark, and marked sets
    // both the known and the fixed flag, so a fixed set is always a known one too.
    auto start = [&](GedcomCharset charset, qint64 offset, bool bigEndian, bool marked) {
        reader.SeekSource(offset);
        reader.SetUtf16BigEndian(bigEndian);
        reader.SetCharset(charset);
        info.FromFirstBytes = true;
        info.CharsetKnown = marked;
        info.CharsetFixed = marked;
    };
    if (at(0) == 0xFF && at(1) == 0xFE)
        return start(GedcomCharset::Utf16, 2, false, true);
    if (at(0) == 0xFE && at(1) == 0xFF)
        return start(GedcomCharset::Utf16, 2, true, true);
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        return start(GedcomCharset::Utf8, 3, false, true);
    // A digit and a space look like the start of a GEDCOM line, so no HEAD search follows. DOS is
    // only provisional here: neither flag is set, and a CHAR line or the default can still replace
    // it.
    if (at(0) >= '0' && at(0) <= '9' && at(1) == ' ')
        return start(GedcomCharset::Dos, 0, false, false);
    // Matches "0 H" in 16-bit units, low byte first: 30 00 20 00 48 00.
    auto unmarked16 = [&](qsizetype o) {
        return at(o) == '0' && at(o + 1) == 0 && at(o + 2) == ' ' && at(o + 3) == 0 && at(o + 4) == 'H' && at(o + 5) == 0;
    };
    if (unmarked16(0))
        return start(GedcomCharset::Utf16, 0, false, true);
    // High byte first, "0 HE" starts 00 30 00 20 00 48 00 45. From offset 1 this shows the same 30
    // 00 20 00 48 00, so one test serves both byte orders; reading still begins at 0.
    if (at(0) == 0 && unmarked16(1))
        return start(GedcomCharset::Utf16, 0, true, true);
    // Reached only when no encoding was recognised, so unmarked UTF-16 with its zero bytes is not
    // taken for binary.
    info.Binary = n >= 2 && at(0) < 16 && at(1) < 16;
    reader.SeekSource(0);
    reader.SetCharset(GedcomCharset::Unknown);
    info.FromFirstBytes = false;
}

bool FindGedcomHeader(GedcomReader& reader, GedcomHeaderInfo& info, const GedcomHeaderOptions& options)
{
    auto next = [&] {
        const bool ok = reader.ReadGedcomLine();
        if (ok && options.StoreLine)
            options.StoreLine(reader);
        return ok;
    };
    if (info.FromFirstBytes) {
        // Whether this line is HEAD is not checked here; ReadGedcomHeader copes with either case
        // and with a file that has already ended.
        next();
        return true;
    }
    // Lines of a deeper level before the header are skipped. The first level-0 line ends the
    // search whatever its tag, and the test below decides on it.
    for (int i = 0; i < 99; ++i) {
        if (!next() || reader.Level() == 0)
            break;
    }
    if (reader.AtEnd() || (reader.Level() == 0 && !IsHeadLine(reader))) {
        if (!options.Quiet)
            ShowMessageBox(Tr(options, QStringLiteral("NoGedcomFile")), MB_OK | MB_ICONWARNING, QStringLiteral("NoGedcomFile"));
        return false;
    }
    // The search ran with an unknown set; DOS now holds until a CHAR line or the default replaces
    // it.
    reader.SetCharset(GedcomCharset::Dos);
    return true;
}

bool ReadGedcomHeader(GedcomReader& reader, GedcomHeaderInfo& info, const GedcomHeaderOptions& options)
{
    auto next = [&] {
        const bool ok = reader.ReadGedcomLine();
        if (ok && options.StoreLine)
            options.StoreLine(reader);
        return ok;
    };
    // Adding a file keeps the origins of the open data; any other import starts the lists afresh.
    if (!options.AddMode) {
        OriginSourceIds.clear();
        OriginNames.clear();
        OriginVersions.clear();
    }
    // Without a HEAD line the reader may already stand on a level-0 record. The loop below then
    // does nothing, and the defaults for set and version apply without a record being skipped.
    info.HadHeader = IsHeadLine(reader);
    if (info.HadHeader)
        next();

    QString level1;
    bool sourPending = false;
    bool versionSeen = false;
    GedcomCharset named = GedcomCharset::Unknown;
    // NAME and VERS follow SOUR on level-2 lines, so its report line waits for the next level-1
    // line or the end of the header. The pending flag makes a second call harmless.
    auto finishSour = [&] {
        if (!sourPending)
            return;
        sourPending = false;
        if (info.ProductName.isEmpty())
            info.ProductName = info.SourceId;
        info.SourceProgram = JoinWithSpace(info.ProductName, info.SourceVersion);
        info.GeneralLines << ReportLine(options, QStringLiteral("SourceProgram"), info.SourceProgram);
    };

    while (!reader.AtEnd() && reader.Level() != 0) {
        const int level = reader.Level();
        const QString& tag = reader.Tag();
        const QString value = reader.Value();
        if (level == 1) {
            finishSour();
            level1 = tag;
            if (tag == u"SOUR") {
                info.SourceId = value;
                // Passed on at once, so the reader knows the writing program while the rest of the
                // header is still being read.
                reader.SetSourceId(value);
                sourPending = true;
            } else if (tag == u"_ORGSOUR") {
                // The open data came from this program if it has persons but no recorded origin,
                // so that entry goes in ahead of the file's.
                if (OriginSourceIds.isEmpty() && options.ExistingPersons > 0)
                    SeedOrigins();
                AppendOriginOnce(OriginSourceIds, value);
            } else if (tag == u"DATE") {
                info.CreationDate = GedcomDateToDisplay(value);
                info.GeneralLines << ReportLine(options, QStringLiteral("CreationDate"), info.CreationDate);
            } else if (tag == u"FILE") {
                info.OriginalFileName = value;
                info.GeneralLines << ReportLine(options, QStringLiteral("OriginalFileName"), value);
            } else if (tag == u"CHAR") {
                named = ApplyCharLine(reader, info, value, true);
            } else if (tag == u"_NAVM") {
                info.StartPersonMode = value.trimmed().toInt();
            } else if (tag == u"_HOME" || tag == u"_HME") {
                // The first non-empty reference wins, and an empty one leaves the way free for a
                // later line. With a person found the mode becomes 2.
                if (info.StartPersonXref.isEmpty()) {
                    info.StartPersonXref = value.trimmed();
                    info.StartPersonMode = info.StartPersonXref.isEmpty() ? 0 : 2;
                }
            } else if (tag == u"_COLI") {
                if (info.ColorPersonXref.isEmpty())
                    info.ColorPersonXref = value.trimmed();
            }
        } else if (level == 2) {
            if (level1 == u"SOUR") {
                if (tag == u"VERS")
                    info.SourceVersion = value;
                else if (tag == u"NAME")
                    info.ProductName = value;
            } else if (level1 == u"_ORGSOUR") {
                if (tag == u"VERS")
                    AppendOriginText(OriginVersions, value);
                else if (tag == u"NAME")
                    AppendOriginOnce(OriginNames, value);
            } else if (level1 == u"CHAR") {
                if (tag == u"VERS")
                    ApplyCharVers(reader, info, named, value);
            } else if (level1 == u"_NAVM") {
                // Unlike _HOME, this replaces a reference found earlier; the mode comes from the
                // value of the _NAVM line above it.
                if (tag == u"_NAVI")
                    info.StartPersonXref = value.trimmed();
            } else if (level1 == u"GEDC") {
                // The flag rather than the text marks the version as read, so even an empty first
                // VERS is not replaced by a later one.
                if (tag == u"VERS" && !versionSeen) {
                    info.GedcomVersion = value.trimmed();
                    versionSeen = true;
                }
            }
        }
        next();
    }
    // SOUR may be the last level-1 entry, with no further line to trigger its report.
    finishSour();
    // A mode is meaningless without a person, so _NAVM without _NAVI falls back to 0.
    if (info.StartPersonXref.isEmpty())
        info.StartPersonMode = 0;

    // The character set.
    if (info.CharsetKnown) {
        QString text = info.CharsetText;
        // The set is known without a CHAR text only when the first bytes fixed it, and those cases
        // are UTF-16 and marked UTF-8.
        if (text.isEmpty())
            text = reader.Charset() == GedcomCharset::Utf16 ? QStringLiteral("UTF-16") : QStringLiteral("UTF-8");
        info.GeneralLines << ReportLine(options, QStringLiteral("CharacterCoding"), text);
    } else {
        // Reached without a CHAR line and also with one naming an unknown set. GENPROFI files are
        // read as DOS, others as ANSI; UseHeaderCharset follows the same rule and must be changed
        // together with this one.
        const bool genprofi = info.SourceId == u"GENPROFI";
        if (!info.CharsetFixed)
            reader.SetCharset(genprofi ? GedcomCharset::Dos : GedcomCharset::Ansi);
        QString note = Tr(options, QStringLiteral("NoCharacterCodingFound"));
        // The translated note speaks of ANSI, so the word is exchanged to match the set really
        // used.
        if (genprofi)
            note.replace(QStringLiteral("ANSI"), QStringLiteral("ASCII"));
        info.OtherLines << note;
    }

    // The version.
    const QString& version = info.GedcomVersion;
    // The flag is tested first because AcceptGedcomVersion may show a message box, and a user who
    // has already agreed must not be asked again.
    if (!options.VersionAccepted && !AcceptGedcomVersion(version, options))
        return false;
    if (version.isEmpty())
        info.OtherLines << Tr(options, QStringLiteral("GedcomFileWithoutVersion"));
    info.GeneralLines << QStringLiteral("GEDCOM ") + Tr(options, QStringLiteral("Version")) + QStringLiteral(": ") + version;

    // The programs the data has passed through.
    if (!OriginSourceIds.isEmpty() || info.SourceId != u"WZK") {
        if (OriginSourceIds.isEmpty() && options.ExistingPersons > 0)
            SeedOrigins();
        // A file without a source id is always entered, as "?". With "WZK" in the list, id "ABC"
        // and no version, the ids become "WZK + ABC" and the versions gain " + ?".
        if (info.SourceId != u"WZK" && (info.SourceId.isEmpty() || !EndsWithNoCase(OriginSourceIds, info.SourceId))) {
            auto orUnknown = [](const QString& v) { return v.isEmpty() ? QStringLiteral("?") : v; };
            AppendOriginText(OriginSourceIds, orUnknown(info.SourceId));
            AppendOriginText(OriginNames, orUnknown(info.ProductName));
            AppendOriginText(OriginVersions, orUnknown(info.SourceVersion));
        }
    }
    return true;
}

bool AcceptGedcomVersion(const QString& version, const GedcomHeaderOptions& options)
{
    // The limit is the first argument, so the test reads 5.6 >= version: 5.5.1 (5.51) and 5.6
    // pass, 7.0 is refused.
    if (!version.isEmpty() && !IsVersionAtLeast(QStringLiteral("5.6"), version)) {
        QString text = Tr(options, QStringLiteral("GedcomFileTooNewToOpen"));
        // The version must show even where the text has no place for it.
        if (text.contains(u"%s"))
            text.replace(QStringLiteral("%s"), version);
        else
            text += QStringLiteral(": ") + version;
        ShowMessageBox(text, MB_OK | MB_ICONERROR, QStringLiteral("GedcomFileTooNewToOpen"));
        return false;
    }
    if (version.isEmpty()) {
        const bool gdf = QFileInfo(options.FileName).suffix().compare(u"gdf", Qt::CaseInsensitive) == 0;
        if (!gdf) {
            const QString text = Tr(options, QStringLiteral("GedcomFileWithoutVersion")) + QStringLiteral("\n\n")
                + Tr(options, QStringLiteral("OpenAnyway"));
            // No is the preselected button, so pressing Enter without reading does not open the
            // file.
            if (ShowMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, QStringLiteral("GedcomFileWithoutVersion")) != IDYES)
                return false;
        }
    }
    return true;
}

namespace {

// Opens the file and reads its header as the import reads it: the source id
// and the character set change as the header names them.  The reader then
// stands on the first line after the header.
bool WalkGedcomHeader(GedcomReader& reader, const QString& fileName, GedcomHeaderPeek* peek)
{
    *peek = GedcomHeaderPeek();
    if (!reader.OpenFile(fileName))
        return false;
    reader.SetCountOnly(true);
    GedcomHeaderInfo info;
    GedcomHeaderOptions options;
    // No message box may appear during a look ahead, and with StoreLine left unset no line is
    // handed on.
    options.Quiet = true;
    DetectGedcomEncoding(reader, info);
    if (!FindGedcomHeader(reader, info, options))
        return false;
    if (IsHeadLine(reader))
        reader.ReadGedcomLine();
    // From here the walk mirrors the level handling of ReadGedcomHeader for SOUR, CHAR and GEDC
    // only. A change to how those are read there belongs here too, or the look ahead and the
    // import would disagree.
    QString level1;
    bool versionSeen = false;
    GedcomCharset named = GedcomCharset::Unknown;
    while (!reader.AtEnd() && reader.Level() != 0) {
        const QString& tag = reader.Tag();
        if (reader.Level() == 1) {
            level1 = tag;
            if (tag == u"SOUR") {
                peek->SourceId = reader.Value();
                reader.SetSourceId(reader.Value());
            } else if (tag == u"CHAR") {
                named = ApplyCharLine(reader, info, reader.Value(), true);
                // Stays true once set, even if a later CHAR line names an unknown set, since the
                // reader keeps the earlier one.
                if (named != GedcomCharset::Unknown)
                    peek->CharsetNamed = true;
            }
        } else if (reader.Level() == 2 && tag == u"VERS") {
            if (level1 == u"CHAR") {
                ApplyCharVers(reader, info, named, reader.Value());
            } else if (level1 == u"GEDC" && !versionSeen) {
                peek->Version = reader.Value().trimmed();
                versionSeen = true;
            }
        }
        reader.ReadGedcomLine();
    }
    // This is whatever the reader ended with. Without a named set it is only the provisional one,
    // so callers must look at CharsetNamed first.
    peek->Charset = reader.Charset();
    peek->CodePage = info.CodePage;
    return true;
}

}  // namespace

bool PeekGedcomHeader(const QString& fileName, GedcomHeaderPeek* peek)
{
    GedcomReader reader;
    return WalkGedcomHeader(reader, fileName, peek);
}

bool PeekGedcomVersion(const QString& fileName, QString* version)
{
    GedcomHeaderPeek peek;
    const bool ok = PeekGedcomHeader(fileName, &peek);
    *version = peek.Version;
    // On failure the version is set as well, to an empty text if the file could not be opened, so
    // the result must be checked to tell that from a missing version.
    return ok;
}

void UseHeaderCharset(GedcomReader& reader, const GedcomHeaderInfo& info, const GedcomHeaderPeek& peek)
{
    if (info.CharsetFixed)
        return;
    if (!peek.CharsetNamed) {
        reader.SetCharset(peek.SourceId == u"GENPROFI" ? GedcomCharset::Dos : GedcomCharset::Ansi);
        return;
    }
    reader.SetCharset(peek.Charset);
    // 0 stands for no code page given, and the reader then keeps its own.
    if (peek.CodePage != 0)
        reader.SetCodePage(peek.CodePage);
}

// Walks the header itself instead of using WalkGedcomHeader because its rules are stricter: a file
// not recognised by its first bytes must have HEAD on its very first line, with no search through
// the lines before it.
int CountGedcomPersons(const QString& fileName, const std::atomic_bool* stop)
{
    GedcomReader reader;
    if (!reader.OpenFile(fileName))
        return -1;
    reader.SetCountOnly(true);
    GedcomHeaderInfo info;
    DetectGedcomEncoding(reader, info);
    // Tested before any line is read, so a binary file costs no more than a look at its first
    // bytes.
    if (info.Binary)
        return 0;
    if (!reader.ReadGedcomLine())
        return -1;
    if (!info.FromFirstBytes) {
        if (!IsHeadLine(reader))
            return -1;
        reader.SetCharset(GedcomCharset::Dos);
    }
    if (IsHeadLine(reader))
        reader.ReadGedcomLine();
    QString level1;
    GedcomCharset named = GedcomCharset::Unknown;
    while (!reader.AtEnd() && reader.Level() != 0) {
        if (reader.Level() == 1) {
            level1 = reader.Tag();
            // UNICODE is not accepted as a name here, so such a line leaves the provisional set in
            // place.
            if (level1 == u"CHAR")
                named = ApplyCharLine(reader, info, reader.Value(), false);
        } else if (reader.Level() == 2 && level1 == u"CHAR" && reader.Tag() == u"VERS") {
            // Uses the set named by the CHAR line above, which is why it is kept across loop
            // rounds.
            ApplyCharVers(reader, info, named, reader.Value());
        }
        reader.ReadGedcomLine();
    }
    // Every person of the file: a trailer before its end ends nothing when
    // records follow it (the import reads them too).
    int persons = 0;
    while (!reader.AtEnd() && !reader.Tag().isEmpty()) {
        // Looked at before each record line; the header before it is read through without checking
        // the flag.
        if (stop && *stop)
            return -1;
        // On a record line the value holds the record type, so INDI is looked for there and not in
        // the tag.
        if (reader.Level() == 0 && reader.IsRecordLine() && reader.Value().compare(u"INDI", Qt::CaseInsensitive) == 0)
            ++persons;
        reader.ReadGedcomLine();
    }
    return persons;
}

namespace {

// True when the last line of the file is a trailer.  Read from a block
// before the end: the records of a complete file need not be read twice.
bool EndsWithTrailer(const QString& fileName)
{
    constexpr qint64 kTail = 64 * 1024;
    GedcomReader reader;
    if (!reader.OpenFile(fileName))
        return false;
    reader.SetCountOnly(true);
    GedcomHeaderInfo info;
    DetectGedcomEncoding(reader, info);
    const qint64 start = reader.TellSource();
    // A file shorter than the block is read from just after its byte-order mark, never from before
    // it.
    qint64 from = std::max(start, reader.SourceSize() - kTail);
    // With start 2 and size 100001 the block would begin at 34465, an odd distance of 34463 from
    // the start; it moves back to 34464. Off by one byte, each unit would be made of halves of two
    // characters.
    if (reader.Charset() == GedcomCharset::Utf16)
        from -= (from - start) % 2;  // on a 16-bit unit
    if (from > start && !reader.SeekSource(from))
        return false;
    QString last;
    // The block may begin in the middle of a line, which does no harm because only the last tag
    // counts. Lines without a tag are passed over, so blank lines after the trailer do not hide
    // it.
    while (reader.ReadGedcomLine())
        if (!reader.Tag().isEmpty())
            last = reader.Tag();
    return last.startsWith(u"TRLR", Qt::CaseInsensitive);
}

}  // namespace

bool PeekGedcomRecords(const QString& fileName, GedcomRecordsPeek* peek)
{
    *peek = GedcomRecordsPeek();
    GedcomReader reader;
    GedcomHeaderPeek header;
    if (!WalkGedcomHeader(reader, fileName, &header))
        return false;
    // The records as the import reads them: a line whose tag begins with
    // TRLR, at any level, ends the file when no record line follows it.
    // Once a person is found, a trailer at the end of the file settles the
    // rest.
    for (; !reader.AtEnd(); reader.ReadGedcomLine()) {
        if (reader.Tag().startsWith(u"TRLR", Qt::CaseInsensitive)) {
            // Provisional: a later level-0 line with a tag takes it back, while deeper lines after
            // the trailer do not.
            peek->Trailer = true;
            continue;
        }
        if (reader.Level() == 0 && !reader.Tag().isEmpty())
            peek->Trailer = false;
        if (reader.Level() != 0 || !reader.IsRecordLine() || reader.Value().compare(u"INDI", Qt::CaseInsensitive) != 0)
            continue;
        // The end of the file is examined once, at the first person. If it has a trailer, the peek
        // stops with Persons at 1; if not, the loop reads on and counts them all. For INDI, TRLR,
        // INDI the result is 2 persons and no trailer.
        if (++peek->Persons == 1 && EndsWithTrailer(fileName)) {
            peek->Trailer = true;
            break;
        }
    }
    // A file with a header but no persons also succeeds; judging the count and the trailer is the
    // caller's task.
    return true;
}

}  // namespace wzk
