/*
 * Shows the common warnings as translated message boxes, wraps C memory calls, and splits,
 * compares and counts words in names. The warnings without a path use CurrentFileName as it is at
 * the moment of the call, and a failed save also looks at the free space of the volume. The
 * copying functions hand their caller a malloc block, or null. The word functions share one idea
 * of a separator, a blank or tab, so runs of them never make empty words.
 */
#include "core/CoreMessages.h"

#include "base/Encoding.h"
#include "base/TextCompare.h"
#include "settings/AppServices.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <cstdlib>
#include <cstring>
#include <new>

namespace wzk {

namespace {

qint64 QueryFreeSpace(const QString& path)
{
    // The folder is asked, not the file, because the file itself may not exist after a failed
    // save.
    QStorageInfo storage(QFileInfo(path).absolutePath());
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return storage.bytesAvailable();
}

// A warning: the text of a language key, with one text for its placeholder.
void Warn(const QString& key, const QString& inserted = QString())
{
    // Null, not empty, means "no placeholder": an empty but non-null text is still inserted.
    ShowMessageBox(inserted.isNull() ? TranslateKey(key) : TranslateKeyText(key, inserted), MB_OK | MB_ICONWARNING,
                   key);
}

// A file name as the ANSI code page shows it.
QString ThroughAnsi(const QString& text) { return FromAnsiBytes(ToAnsiBytes(text)); }

bool IsBlankOrTab(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

// Replaceable at run time; ShowSaveError also accepts null here and then leaves out the disk space
// check.
qint64 (*FreeSpaceOfPath)(const QString& path) = &QueryFreeSpace;

void ShowCouldNotOpenFile() { ShowCouldNotOpenFile(CurrentFileName); }
void ShowCouldNotOpenFile(const QString& path) { Warn(QStringLiteral("CouldNotOpenFile"), ThroughAnsi(path)); }
void ShowCouldNotFindFile() { Warn(QStringLiteral("CouldNotFindFile"), ThroughAnsi(CurrentFileName)); }
void ShowNoFamilyAvailable() { Warn(QStringLiteral("NoFamilyAvailable")); }
void ShowPersonDoesNotExist() { Warn(QStringLiteral("PersonDoesNotExist")); }
void ShowPrinterNotReady() { Warn(QStringLiteral("PrinterNotReady")); }
void ShowProblemWhileSaving() { ShowSaveError(CurrentFileName); }

void ShowSaveError(const QString& path)
{
    QString text = TranslateKeyText(QStringLiteral("ProblemWhileSaving"), path);
    // A drive letter or a local absolute path names a volume whose space we
    // can ask for; a network path does not.
    const bool driveLetter = path.size() >= 2 && path[0].isLetter() && path[1] == u':';
    const bool localPath = path.startsWith(u'/') && !path.startsWith(QStringLiteral("//"));
    // Only exactly 0 free bytes adds the second paragraph; the -1 for an unknown volume does not
    // count as full.
    if ((driveLetter || localPath) && FreeSpaceOfPath && FreeSpaceOfPath(path) == 0) {
        // A path starting "c:" is shown as "C:", a local absolute path as the root of its mounted
        // volume.
        QString drive = driveLetter ? path.left(2).toUpper() : QStorageInfo(QFileInfo(path).absolutePath()).rootPath();
        text += QStringLiteral("\n\n") + TranslateKeyText(QStringLiteral("DriveIsFull"), drive);
    }
    ShowMessageBox(text, MB_OK | MB_ICONWARNING, QStringLiteral("ProblemWhileSaving"));
}

// ---- memory ----------------------------------------------------------------------------------

void* SafeMalloc(std::size_t size)
{
    // malloc(0) may return null, which would look like a failure, so at least one byte is
    // requested.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        ShowInfoMessage(QStringLiteral("Malloc-Fehler!"));
    return block;
}

void SafeFree(void* block)
{
    if (block)
        std::free(block);
}

// Null and empty text both give null, so a caller cannot tell them from a failed allocation. The
// block belongs to the caller and is released with SafeFree.
char16_t* DupWideString(const char16_t* text)
{
    if (!text || !*text)
        return nullptr;
    const std::size_t n = std::char_traits<char16_t>::length(text);
    auto* copy = static_cast<char16_t*>(SafeMalloc((n + 1) * sizeof(char16_t)));
    if (copy)
        std::memcpy(copy, text, (n + 1) * sizeof(char16_t));
    return copy;
}

char* DupAnsiString(const char* text)
{
    if (!text || !*text)
        return nullptr;
    // The extra byte holds the terminating zero that CopyAnsiString writes as well.
    auto* copy = static_cast<char*>(SafeMalloc(std::strlen(text) + 1));
    if (!copy) {
        ShowInfoMessage(TranslateKey(QStringLiteral("OutOfMemory")), QStringLiteral("OutOfMemory"));
        return nullptr;
    }
    CopyAnsiString(copy, text);
    return copy;
}

void CopyAnsiString(char* destination, const char* source)
{
    std::strcpy(destination, source);
}

// ---- names and words ------------------------------------------------------------------------

void SplitGedcomName(const QString& name, QString& given, QString& surname, QString& suffix)
{
    given.clear();
    surname.clear();
    suffix.clear();
    if (name.isEmpty())
        return;
    // A slash after a blank is preferred, so one inside a given name does not start the surname.
    // In "Anna /Berg/ Jr" the blank is at 4, so a is 5 and b is 10: "Anna", "Berg" and "Jr".
    qsizetype a = name.indexOf(QStringLiteral(" /"));
    a = a >= 0 ? a + 1 : name.indexOf(u'/');
    if (a < 0) {
        given = name;
        return;
    }
    auto trimBlanks = [](QString s) {
        qsizetype i = 0, j = s.size();
        while (i < j && s[i] == u' ')
            ++i;
        while (j > i && s[j - 1] == u' ')
            --j;
        return s.mid(i, j - i);
    };
    const qsizetype b = name.lastIndexOf(u'/');
    given = trimBlanks(name.left(a));
    // With a single slash, as in "Anna /Berg", everything after it is the surname and the suffix
    // stays empty.
    if (a == b) {
        surname = trimBlanks(name.mid(a + 1));
    } else {
        surname = trimBlanks(name.mid(a + 1, b - a - 1));
        suffix = trimBlanks(name.mid(b + 1));
    }
}

void SplitFullName(const QString& fullName, QString& given, QString& surname)
{
    given.clear();
    surname.clear();
    if (fullName.isEmpty())
        return;
    // Runs of blanks separate one pair of words: a doubled blank must not
    // make an empty word that takes the surname's place.
    QStringList words;
    const QStringView f(fullName);
    qsizetype i = 0;
    while (i < f.size()) {
        while (i < f.size() && IsBlankOrTab(f[i]))
            ++i;
        const qsizetype start = i;
        while (i < f.size() && !IsBlankOrTab(f[i]))
            ++i;
        if (i > start)
            words << f.mid(start, i - start).toString();
    }
    const qsizetype n = words.size();
    if (n == 0)
        return;
    // The last word is always part of the surname, so a single word leaves the given names empty.
    qsizetype last = n - 1;
    // In an all lower-case name every word would pass for a particle, so only the last word is
    // taken. Otherwise "Anna Maria van der Berg" moves last from 4 to 2, stopping at "Maria", and
    // gives "Anna Maria" and "van der Berg".
    if (fullName != fullName.toLower())
        while (last > 0 && !words[last - 1].isEmpty() && words[last - 1][0].isLower())
            --last;
    given = words.mid(0, last).join(u' ');
    surname = words.mid(last).join(u' ');
}

QString StripParentheses(const QString& text)
{
    // One outer pair is removed: "((a))" becomes "(a)", and "()" becomes empty.
    if (!text.isEmpty() && text.startsWith(u'(') && text.endsWith(u')') && text.size() >= 2)
        return text.mid(1, text.size() - 2);
    return text;
}

bool MatchesTextPrefix(const QString& prefix, const QString& text)
{
    if (prefix.isEmpty())
        return true;
    if (SameLocaleNoCase(prefix, text))
        return true;
    return prefix.size() <= text.size() && SameLocaleNoCase(prefix, text.left(prefix.size()));
}

int ComparePrefixNoCase(QStringView a, QStringView b)
{
    if (a.isEmpty() && b.isEmpty())
        return 0;
    if (a.isEmpty())
        return -1;
    if (b.isEmpty())
        return 1;
    const qsizetype n = b.size();
    // Only a is shortened, so the order of arguments matters: "Bergmann" against "Berg" gives 0,
    // "Berg" against "Bergmann" gives -1. This makes it a prefix test, not an ordering for
    // sorting.
    const int r = a.left(qMin(n, a.size())).compare(b, Qt::CaseInsensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CompareStringsOrdinal(const QString& a, const QString& b) { return CompareExact(a, b); }

namespace {

// Counts the steps from a separator into a word, so leading, trailing and doubled separators add
// nothing. "Anna-Lena  Berg" has 2 words for CountWords and 3 for CountNameWords.
template <class IsSeparator>
int CountRuns(QStringView text, IsSeparator sep)
{
    int n = 0;
    bool inWord = false;
    for (QChar c : text) {
        if (sep(c)) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++n;
        }
    }
    return n;
}

}  // namespace

int CountWords(QStringView text) { return CountRuns(text, IsBlankOrTab); }

int CountNameWords(QStringView text)
{
    return CountRuns(text, [](QChar c) { return IsBlankOrTab(c) || c == u'-'; });
}

QString CopyNthWord(QStringView text, int n)
{
    if (n < 1)
        return QString();
    int word = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlankOrTab(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !IsBlankOrTab(text[i]))
            ++i;
        // The word counter rises only for a non-empty run, so trailing blanks are not taken for a
        // word.
        if (i > start && ++word == n)
            return text.mid(start, i - start).toString();
    }
    return QString();
}

void TrimBlanksInPlace(QString& text)
{
    qsizetype i = 0, j = text.size();
    while (i < j && IsBlankOrTab(text[i]))
        ++i;
    while (j > i && IsBlankOrTab(text[j - 1]))
        --j;
    text = text.mid(i, j - i);
}

int TextLength(const QString& text) { return int(text.size()); }

int WideTextLength(const char16_t* text)
{
    return (text && *text) ? int(std::char_traits<char16_t>::length(text)) : 0;
}

int CountChar(const QString& text, QChar c) { return int(text.count(c)); }

// An empty text gives the null character, since front() and back() need at least one character.
QChar FirstChar(const QString& text) { return text.isEmpty() ? QChar() : text.front(); }
QChar LastChar(const QString& text) { return text.isEmpty() ? QChar() : text.back(); }

}  // namespace wzk
