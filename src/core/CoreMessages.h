#pragma once
// Common warnings of the program (a file that cannot be opened or found, no
// data loaded, a missing person, no printer, a failed save), memory blocks
// that report their own failure, and small text functions for names and
// words.

#include "platform/PathsFolders.h"

#include <QString>
#include <QStringView>

#include <cstddef>

// CoreMessages.h: the common warnings (keys through Ui()), SafeMalloc, name
// splitting and word functions. CurrentFileName is declared with the folders
// (platform/PathsFolders.h); the option-made output folders are
// settings/OptionFolders.h.

namespace wzk {

// ---- warnings (exclamation box with a translated text) -------------------------
void ShowCouldNotOpenFile();
// The same for a file other than the open one (a file being read).
void ShowCouldNotOpenFile(const QString& path);
void ShowCouldNotFindFile();
void ShowNoFamilyAvailable();
void ShowPersonDoesNotExist();
void ShowPrinterNotReady();
void ShowProblemWhileSaving();
// "ProblemWhileSaving" with the path; when the path's drive has no space
// left, a second paragraph "DriveIsFull" with the drive.
void ShowSaveError(const QString& path);

// The free bytes of the volume that holds a path (-1 when unknown); tests
// replace it.
extern qint64 (*FreeSpaceOfPath)(const QString& path);

// ---- memory blocks -----------------------------------------------------------------
// Null (after telling the user) instead of an exception when no memory is left.
void* SafeMalloc(std::size_t size);
void SafeFree(void* block);
char16_t* DupWideString(const char16_t* text);
char* DupAnsiString(const char* text);
void CopyAnsiString(char* destination, const char* source);

// ---- text functions ------------------------------------------------------------------
// "Given /Surname/ Suffix" into its three parts.
void SplitGedcomName(const QString& name, QString& given, QString& surname, QString& suffix);
// A full name "Given van Surname" into given names and surname: the last
// word with the lower-case particles before it is the surname.
void SplitFullName(const QString& fullName, QString& given, QString& surname);
QString StripParentheses(const QString& text);
// True when the prefix is empty, equals the text or begins it (letter case
// ignored by the user's locale).
bool MatchesTextPrefix(const QString& prefix, const QString& text);
// Compares a with b over at most the length of b, letter case ignored;
// empty texts count as null.
int ComparePrefixNoCase(QStringView a, QStringView b);
int CompareStringsOrdinal(const QString& a, const QString& b);
int CountWords(QStringView text);       // separated by blanks or tabs
int CountNameWords(QStringView text);   // separated by blanks, tabs or hyphens
// The n-th (1-based) word separated by blanks or tabs; empty when missing.
QString CopyNthWord(QStringView text, int n);
void TrimBlanksInPlace(QString& text);  // blanks and tabs at both ends
int TextLength(const QString& text);
int WideTextLength(const char16_t* text);
int CountChar(const QString& text, QChar c);
QChar FirstChar(const QString& text);
QChar LastChar(const QString& text);

}  // namespace wzk
