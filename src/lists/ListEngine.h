#pragma once
// The list output engine: every printable list writes its text through it,
// onto the page printer (the preview) or into a file in one of the list
// formats.  A list appends text pieces carrying the inline codes of
// base/Markup.h, ends lines, writes headings and page breaks; the engine
// wraps plain text at 75 columns, indents continuation lines, converts the
// codes per format and writes the result.
//
// Record values are stripped of inline codes by the record renderer before
// the list adds its own, and every format escapes what could become markup
// (HTML entities, RTF "\{}", LaTeX through the character table), so data
// never turns into markup.  One list run at a time, main thread only.

#include "core/RecordRenderer.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <cstring>
#include <functional>
#include <memory>

namespace wzk {

class TPagePrinter;

// Where a list goes.
enum TListTarget { ltFile = 119, ltPrinter = 120 };
// File formats of the list files.
enum TListFormat {
    lfAmiPro = 1,
    lfText = 2,
    lfHtml = 3,
    lfLatex = 4,
    lfWordDoc = 5,  // RTF content under ".doc"
    lfRtf = 6,
    lfBirthdays = 7,  // lines unconverted, no header or end
};

// The file of a list run: written through QSaveFile, so a failed write
// leaves the old file (or none) and never a partial one.  The many small
// pieces of a list gather in memory and reach the file in large blocks.
class TListFile {
public:
    explicit TListFile(const QString& path);
    bool Open();
    void Write(const QByteArray& bytes) { Write(bytes.constData(), bytes.size()); }
    void Write(const char* text) { Write(text, qsizetype(std::strlen(text))); }
    void Write(const char* bytes, qsizetype size);
    void WriteAscii(const char* text) { m_text.append(QLatin1StringView(text)); }
    // Text, written as UTF-8: it gathers as UTF-16 and is encoded in blocks.
    void WriteText(QStringView text);
    // The text as HTML (see AppendTextAsHtml).
    void WriteHtml(QStringView text, bool nonBreakingSpaces);
    // A line as a row of an HTML list (see FlushListLine).
    void WriteHtmlRow(QStringView line, bool continuation, int count, bool rightAlignFirstCell);
    // "text" and CR LF.
    void Line(const QString& text);
    // Commits the file; false (nothing replaced) after any failed write.
    bool Commit();
    void Cancel();
    QString Path() const { return m_file.fileName(); }
    QString ErrorText() const { return m_file.errorString(); }

private:
    void FlushBuffer();
    void EncodeText();
    void EncodeFullText()
    {
        if (m_text.size() >= (qsizetype(1) << 16))
            EncodeText();
    }

    QSaveFile m_file;
    QByteArray m_buffer;
    QString m_text;  // written text not yet encoded
    bool m_failed = false;
};

// The engine's state (one list run at a time).
struct TListEngineState {
    int OutputFormat = 0;           // ListOutputFormat
    QString LineBuffer;             // the line being assembled for a file
    int LineWidth = 75;             // width of plain text lines
    bool ContinuationLine = true;   // the next flushed line continues an entry
    bool FlatEntries = false;       // every line is the first of an entry
    int IndentWidth = 2;            // spaces before continuation lines of text files
    bool LatexGroupOpen = false;    // a "{\ZQa " / "{\ZQb " group is open
    bool LatexParagraphEnded = false;  // the open group's paragraph ended in a blank line
    QString Title;                  // ListTitle: page header on the printer
    QString HtmlTitle;              // ListHtmlTitle: title of an HTML file
    QString HtmlTitleText;          // the title the user confirmed for an HTML file, as plain text
    QString OutputFileName;         // the chosen output file
    QString StyleSheetFile;         // the style sheet an HTML file links, "" inline styles
};
TListEngineState& ListEngine();

// The page printer the printer target writes on (the main window's preview
// sets it; null: printer output does nothing).
extern TPagePrinter* ListPagePrinter;

// The persons the last ancestor, descendant or family list marked (the
// persons it listed), kept for saving them as a family file of their own:
// other computations use the marks meanwhile.  Forgotten when the data is
// closed; a person that leaves the data leaves the record.
void KeepMarkedListPersons();  // every person whose WorkNumber is not 0
int MarkedListPersonCount();
// Writes them as a native family file (the writer reports its failures);
// only those persons are marked afterwards.
bool SaveMarkedListPersons(const QString& path);

// Record numbers behind names only when the outputs are to show them: the
// option is set aside while one lives (on the main thread, around every
// thread that makes list texts).
class TListNumbersScope {
public:
    TListNumbersScope();
    ~TListNumbersScope();
    TListNumbersScope(const TListNumbersScope&) = delete;
    TListNumbersScope& operator=(const TListNumbersScope&) = delete;

private:
    int m_saved;
};

// --- the operations of the lists ---------------------------------------------------
void AppendListText(const QString& text, int target, TListFile* file);
void EndListLine(int count, int target, TListFile* file);
void FlushListLine(int count, int target, TListFile* file, bool rightAlignFirstCell);
void PrintListText(const QString& text);
// A line made ready on a job thread: the lists that join many lines at once
// make their HTML bytes there.  True when the run's output takes such
// bytes (an HTML file).
bool ListTakesReadyLines(int target, const TListFile* file);
// The bytes AppendListText(text) and FlushListLine(1, ...) write into an
// HTML file from an empty line that is (or not) a continuation line; empty
// when the line has no text.  Reads no engine state: any thread.
QByteArray MakeReadyListLine(QStringView text, bool continuation, bool rightAlignFirstCell);
// The same appended to the HTML of a block of lines, made into bytes once.
void AppendReadyListLine(QString& html, QStringView text, bool continuation, bool rightAlignFirstCell);
// Writes the ready bytes when the engine is in the state they were made for;
// false (nothing written) otherwise.
bool WriteReadyListLineIfFit(const QByteArray& ready, bool continuation, int target, TListFile* file);
// Writes the ready bytes when the engine is in the state they were made for,
// else the text through AppendListText and FlushListLine(1, ...): the output
// is the same either way.
void WriteReadyListLine(const QString& text, const QByteArray& ready, bool continuation, bool rightAlignFirstCell,
                        int target, TListFile* file);
void WriteListHeading(const QString& text, int target, TListFile* file);
void WriteListPageBreak(int target, TListFile* file);
void WriteListTextBlock(int target, TListFile* file);
QString GetListCreatorLine();
// Every "$DATUM" and "$DATE" of a line (any letter case) as today's short date.
QString ReplaceDatePlaceholders(QString line);

// --- the formats (headers, ends, line conversions) --------------------------------
void WriteAmiProHeader(TListFile& file);
void WriteAmiProEnd(TListFile& file);
void WriteRtfHeader(TListFile& file);
void WriteRtfEnd(TListFile& file);
void WriteLatexHeader(TListFile& file);
void WriteLatexTableHeader(TListFile& file);
void WriteLatexEnd(TListFile& file);
// Uses HtmlTitle (already HTML text) and StyleSheetFile of the engine.
void WriteHtmlListHeader(TListFile& file);
void WriteHtmlListEnd(TListFile& file);
// The made-with line of an HTML footer, with or without the link to the
// maker's site.
QString HtmlMadeWithLine(bool withLink);
QString ToAmiProText(const QString& text);
// The LaTeX form of a line: the character table's rows in forms that both
// list preambles compile (ListLatex.cpp).
QByteArray ToLatexText(const QString& text);
// The codes 1 to 6 removed.
QString RemoveStyleCodes(const QString& text);

// --- the frame of every list run ------------------------------------------------
// What a list run asks of the user interface; the widget layer installs the
// dialogs, tools and tests their own answers.
struct TListRunHooks {
    // The HTML options dialog with the title in its heading field; false
    // cancels the list.
    std::function<bool(QString& title)> HtmlOptions;
    // The style sheet for an HTML file about to be written ("" none).
    std::function<QString(const QString& path)> SelectCssFile;
};
TListRunHooks& ListRunHooks();

class TListRun {
public:
    struct Spec {
        bool TextByteOrderMark = false;  // plain text starts with EF BB BF
        bool LatexTable = false;         // \documentclass header of the table lists
        bool FlatEntries = false;
        int IndentWidth = 2;
        int PrinterIndentSpaces = 4;     // page printer indent of wrapped lines, in blanks
    };
    TListRun(int target, const Spec& spec);
    ~TListRun();
    // Steps 1, 3 to 5 of a run (the title is set by the list before):
    // false when there is no data, the user cancelled, or the file cannot
    // be opened (reported).
    bool Begin();
    // Ends the document or writes the format's end and commits the file;
    // false after a write failure (reported "ProblemWhileSaving").
    bool End();
    int Target() const { return m_target; }
    TListFile* File() const { return m_file.get(); }
    // True once the page printer holds more than the page limit.
    bool PageLimitReached() const;
    static constexpr unsigned kMaxPrintPages = 4000;

private:
    bool ChooseFile();
    int m_target;
    Spec m_spec;
    std::unique_ptr<TListFile> m_file;
    bool m_busy = false;
    // Labels are looked up once per run.
    TRenderLabelScope m_labels;
    // Making a list never changes the data.
    TReadOnlyDataScope m_readOnly;
};

}  // namespace wzk
