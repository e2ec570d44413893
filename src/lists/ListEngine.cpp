/*
 * Turns the text pieces of a list into printed pages or a list file. For a file, AppendListText
 * gathers pieces in the shared LineBuffer, FlushListLine trims that line and has it converted for
 * the output format, and TListFile collects the result in memory before writing it; for the
 * printer, text is printed as it arrives. TListRun is the frame: Begin resets the state, chooses
 * and opens the file and writes the header, End writes the format's ending and commits. A run
 * destroyed before End discards its file. The state outlives a run, so Begin has to come before
 * the first piece.
 */
#include "lists/ListEngine.h"

#include "base/Clock.h"
#include "base/HtmlText.h"
#include "base/Markup.h"
#include "base/Numbers.h"
#include "base/TextUtils.h"
#include "core/AllData.h"
#include "core/MyData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/FactTitles.h"
#include "core/PersonList.h"
#include "dates/DateFormat.h"
#include "fileio/FileTypes.h"
#include "fileio/NativeWriter.h"
#include "render/LatexChars.h"
#include "render/PagePrinter.h"
#include "render/PrintSetup.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/BookMarkup.h"
#include "settings/OptionFolders.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QFileInfo>
#include <QFont>

#include <unordered_set>

namespace wzk {

TPagePrinter* ListPagePrinter = nullptr;

TListEngineState& ListEngine()
{
    static TListEngineState state;
    return state;
}

namespace {

// Holds bare pointers, so the observer has to erase a person before the pointer goes stale; a
// replaced person is dropped and the replacement is not taken in. The observer captures this,
// which stays valid because the one instance is a static of MarkedListPersons(). It is registered
// when that function first runs.
struct TMarkedListPersons {
    std::unordered_set<TPerson*> Persons;
    TMarkedListPersons()
    {
        TPersonObserver observer;
        observer.PersonRemovedOrReplaced = [this](TPerson* removed, TPerson*) { Persons.erase(removed); };
        observer.DataCleared = [this] { Persons.clear(); };
        AddPersonObserver(observer);
    }
};

TMarkedListPersons& MarkedListPersons()
{
    static TMarkedListPersons marked;
    return marked;
}

}  // namespace

// Replaces the earlier record as a whole and leaves the WorkNumber marks as they are.
void KeepMarkedListPersons()
{
    std::unordered_set<TPerson*>& kept = MarkedListPersons().Persons;
    kept.clear();
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        if (p->WorkNumber != 0)
            kept.insert(p);
}

int MarkedListPersonCount() { return int(MarkedListPersons().Persons.size()); }

bool SaveMarkedListPersons(const QString& path)
{
    const std::unordered_set<TPerson*>& kept = MarkedListPersons().Persons;
    // Sets the mark of each person in the list, zeros included, since other computations may have
    // left their own values in WorkNumber after the record was made.
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        p->WorkNumber = kept.count(p) ? 1 : 0;
    return SaveWzkFile(path, false, true);
}

TListRunHooks& ListRunHooks()
{
    static TListRunHooks hooks;
    return hooks;
}

// ---- the file ------------------------------------------------------------------

TListFile::TListFile(const QString& path) : m_file(path) {}

bool TListFile::Open()
{
    return m_file.open(QIODevice::WriteOnly);
}

namespace {
// 1 << 18 is 262144 bytes: Write reserves this much and empties the buffer to the file once it
// holds as many.
constexpr qsizetype kListFileBlock = qsizetype(1) << 18;
void AppendHtmlListRow(QString& out, QStringView line, bool continuation, int count, bool rightAlignFirstCell);
}  // namespace

// After a failed write further bytes are dropped, and the failure shows only when Commit returns
// false. An empty piece returns early and leaves gathered text where it is.
void TListFile::Write(const char* bytes, qsizetype size)
{
    if (m_failed || size <= 0)
        return;
    // Text gathered in m_text was written earlier than these bytes, so it has to enter the buffer
    // first to keep the order. EncodeText calls Write in turn, but has emptied m_text by then, so
    // the inner call finds nothing left to encode.
    EncodeText();
    if (m_buffer.capacity() < kListFileBlock)
        m_buffer.reserve(kListFileBlock);
    m_buffer.append(bytes, size);
    if (m_buffer.size() >= kListFileBlock)
        FlushBuffer();
}

void TListFile::EncodeText()
{
    if (m_text.isEmpty())
        return;
    const QByteArray bytes = m_text.toUtf8();
    // Has to happen before Write, which calls EncodeText again and would otherwise encode the same
    // text without end.
    m_text.resize(0);
    Write(bytes.constData(), bytes.size());
}

void TListFile::WriteText(QStringView text)
{
    m_text.append(text);
    EncodeFullText();
}

void TListFile::WriteHtml(QStringView text, bool nonBreakingSpaces)
{
    AppendTextAsHtml(m_text, text, nonBreakingSpaces);
    EncodeFullText();
}

void TListFile::WriteHtmlRow(QStringView line, bool continuation, int count, bool rightAlignFirstCell)
{
    AppendHtmlListRow(m_text, line, continuation, count, rightAlignFirstCell);
    EncodeFullText();
}

// Brings both stages to the file, first the text still in UTF-16, then the bytes. A short write
// counts as a failure, and m_failed is not reset afterwards. The buffer is emptied even then, so
// it cannot grow on.
void TListFile::FlushBuffer()
{
    EncodeText();
    if (!m_failed && !m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
        m_failed = true;
    m_buffer.resize(0);
}

void TListFile::Line(const QString& text)
{
    WriteText(text);
    WriteAscii("\r\n");
}

bool TListFile::Commit()
{
    FlushBuffer();
    if (m_failed) {
        // cancelWriting makes the following commit discard the temporary file, so the file already
        // at the path stays as it was.
        m_file.cancelWriting();
        m_file.commit();
        return false;
    }
    return m_file.commit();
}

// Drops what is still in memory as well, so nothing gathered can reach the file later.
void TListFile::Cancel()
{
    m_text.clear();
    m_buffer.clear();
    m_file.cancelWriting();
    m_file.commit();
}

// ---- conversions -------------------------------------------------------------------

QString RemoveStyleCodes(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() < 1 || c.unicode() > 6)
            result += c;
    return result;
}

// Not a pure conversion: a line break in the text starts a new continuation paragraph and sets
// ContinuationLine in the engine state, unless the option replaces breaks by a comma. Codes 3 and
// 4, tabs and other control characters have no case of their own and become one blank each.
QString ToAmiProText(const QString& text)
{
    TListEngineState& e = ListEngine();
    QString r;
    r.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case 1: r += QStringLiteral("<+!>"); break;
        case 2: r += QStringLiteral("<-!>"); break;
        case 5: r += QStringLiteral("<+#>"); break;
        case 6: r += QStringLiteral("<-#>"); break;
        case u'<': r += QStringLiteral("<<"); break;
        case u'>': r += QStringLiteral("<;>"); break;
        case 0x00A7: r += QStringLiteral("</g>"); break;
        case 0x00C4: r += QStringLiteral("<\\D>"); break;
        case 0x00D6: r += QStringLiteral("<\\V>"); break;
        case 0x00DC: r += QStringLiteral("<\\\\>"); break;
        case 0x00E4: r += QStringLiteral("<\\d>"); break;
        case 0x00F6: r += QStringLiteral("<\\v>"); break;
        case 0x00FC: r += QStringLiteral("<\\|>"); break;
        case 0x00DF: r += QStringLiteral("<\\_>"); break;
        // CR LF, a lone CR and a lone LF each give one break: the LF behind a CR is skipped and
        // the CR falls through.
        case 13:
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            [[fallthrough]];
        case 10:
            if (Options().ReplaceNewlines) {
                r = EnsureEndsWith(r, QStringLiteral(", "));
            } else {
                e.ContinuationLine = !e.FlatEntries;
                r += QStringLiteral("\r\n\r\n@Wurzelkorb 2@");
            }
            break;
        default: r += c < 32 ? QChar(u' ') : QChar(c); break;
        }
    }
    return r;
}

// ---- printer -----------------------------------------------------------------------

void PrintListText(const QString& text)
{
    TPagePrinter* pp = ListPagePrinter;
    if (!pp)
        return;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c != 1 && c != 2 && c != 5 && c != 6 && c != 10 && c != 13)
            continue;
        if (i > start)
            pp->WideWrite(RemoveInlineControls(text.mid(start, i - start)));
        start = i + 1;
        QFont f = pp->Font();
        switch (c) {
        case 1: f.setBold(true); pp->SetFont(f); break;
        case 2: f.setBold(false); pp->SetFont(f); break;
        case 5: f.setUnderline(true); pp->SetFont(f); break;
        case 6: f.setUnderline(false); pp->SetFont(f); break;
        case 10: pp->NewLine(); break;
        default: break;
        }
    }
    if (start < text.size())
        pp->WideWrite(RemoveInlineControls(text.mid(start)));
}

// ---- appending and flushing -----------------------------------------------------------

namespace {

// Places where plain text may wrap. A tab is not among them, so cells joined by tabs count as one
// word.
bool IsBreakChar(QChar c)
{
    switch (c.unicode()) {
    case u'.': case u',': case u':': case u'!': case u'?': case u'-': case u'/': case u' ': case u'\r': case u'\n':
        return true;
    default:
        return false;
    }
}

// Leaves room for the indent WriteBufferedLine puts before a continuation line: with the defaults
// 75 columns for a first line and 75 - 2 = 73 for a continuation.
int AvailableWidth()
{
    const TListEngineState& e = ListEngine();
    return e.ContinuationLine ? e.LineWidth - e.IndentWidth : e.LineWidth;
}

int FontSizeHalfPoints()
{
    // RTF counts font sizes in half points: 10 points become 20.
    return DefaultPrintFontSize() * 2;
}

// The first cell of an HTML row and the rest of the line.
void SplitFirstCell(QStringView line, QStringView& cell, QStringView& rest)
{
    // A tab decides before a blank: "3 a", tab, "Meier" gives the cell "3 a" with its tab and the
    // rest "Meier". Without a tab "3 Meier" is cut at the blank, and a line with neither is all
    // first cell.
    const qsizetype tab = line.indexOf(u'\t');
    if (tab >= 0) {
        cell = line.left(tab + 1);
        rest = line.mid(tab + 1);
    } else {
        const qsizetype blank = line.indexOf(u' ');
        cell = blank < 0 ? line : line.left(blank);
        qsizetype cut = cell.size();
        // An empty heading leaves just this pair of codes. The cut then moves on past the blank
        // behind the cell; the bound below keeps it inside a line that has no blank.
        if (line.size() >= 2 && line.at(0) == markup::BoldOn && line.at(1) == markup::BoldOff)
            ++cut;
        rest = line.mid(std::min(cut, line.size()));
    }
    qsizetype i = 0;
    while (i < rest.size() && rest.at(i) == u' ')
        ++i;
    rest = rest.mid(i);
}

// The bold and underline codes the first cell leaves open: closed at its
// end and opened again in the second, so that the elements nest.
void StylesLeftOpen(QStringView cell, QString& close, QString& reopen)
{
    // The last code of each kind decides, so a style switched on and off again within the cell
    // needs nothing.
    bool bold = false, underline = false;
    for (const QChar c : cell) {
        if (c == markup::BoldOn || c == markup::BoldOff)
            bold = c == markup::BoldOn;
        else if (c == markup::CallNameOn || c == markup::CallNameOff)
            underline = c == markup::CallNameOn;
    }
    // Underline is treated as the inner element: closed first here and reopened last below.
    if (underline)
        close += markup::CallNameOff;
    if (bold) {
        close += markup::BoldOff;
        reopen += markup::BoldOn;
    }
    if (underline)
        reopen += markup::CallNameOn;
}

// The HTML of a line in the table of a list: a row of its own when count
// >= 1, the first cell (up to a tab or blank) apart unless it continues an
// entry.
void AppendHtmlListRow(QString& out, QStringView line, bool continuation, int count, bool rightAlignFirstCell)
{
    // With a count of 0 no row tags are written in either branch, and the text becomes a bare
    // fragment. A continuation leaves the first cell empty and puts the whole line into the
    // second.
    if (continuation) {
        if (count >= 1)
            out += QLatin1StringView("<tr><td></td><td>");
        AppendTextAsHtml(out, line, false);
    } else {
        QStringView cell, rest;
        SplitFirstCell(line, cell, rest);
        if (count >= 1)
            out += rightAlignFirstCell ? QLatin1StringView("<tr><td align=\"right\" valign=\"top\">")
                                       : QLatin1StringView("<tr><td valign=\"top\">");
        QString close, reopen;
        // Codes need closing only when a cell boundary falls between the two parts; without a row
        // they run on through the rest.
        if (count >= 1)
            StylesLeftOpen(cell, close, reopen);
        AppendTextAsHtml(out, cell, true);
        if (count >= 1) {
            AppendTextAsHtml(out, close, false);
            out += QLatin1StringView("</td><td>");
            AppendTextAsHtml(out, reopen, false);
        }
        AppendTextAsHtml(out, rest, false);
    }
    if (count >= 1)
        out += QLatin1StringView("</td></tr>");
}

// Writes the text of the line without its line ends, which FlushListLine adds. The count matters
// only to LaTeX and HTML, where a line with an end opens a group or row of its own. FlushListLine
// calls this only for a line with text left after trimming.
void WriteBufferedLine(int count, TListFile& f, bool rightAlignFirstCell)
{
    TListEngineState& e = ListEngine();
    const QString& line = e.LineBuffer;
    switch (e.OutputFormat) {
    case lfText: {
        if (e.ContinuationLine)
            f.WriteText(QString(e.IndentWidth, u' '));
        // Without the style codes, run by run; any other control character
        // of the data but a tab or a line break becomes a blank.
        const char16_t* d = reinterpret_cast<const char16_t*>(line.constData());
        const qsizetype n = line.size();
        qsizetype from = 0;
        // Runs one step past the last character so that the final run is written too. With bold
        // on, "A", bold off, " b" the runs are "A", written at the second code, and " b", written
        // at i == n.
        for (qsizetype i = 0; i <= n; ++i) {
            const bool style = i < n && d[i] >= 1 && d[i] <= 6;
            const bool control = i < n && !style && d[i] < 32 && d[i] != u'\t' && d[i] != u'\r' && d[i] != u'\n';
            if (i == n || style || control) {
                if (i > from)
                    f.WriteText(QStringView(line).mid(from, i - from));
                if (control)
                    f.WriteText(u" ");
                from = i + 1;
            }
        }
        break;
    }
    case lfAmiPro:
        // The tag has to be picked before ToAmiProText runs, as that can change ContinuationLine
        // at a line break.
        f.Write(QByteArray(e.ContinuationLine ? "@Wurzelkorb 2@" : "@Wurzelkorb 1@"));
        f.Write(ToAmiProText(line).toUtf8());
        break;
    case lfWordDoc:
    case lfRtf: {
        // The first line of an entry hangs: it starts at the margin and its wrapped lines are set
        // in by 283 twips, about half a centimetre. A continuation is set in as a whole, a flat
        // entry not at all.
        const int size = FontSizeHalfPoints();
        QString start;
        if (e.ContinuationLine)
            start = QStringLiteral("\\pard\\s2\\f0\\fs%1\\cf1\\ql\\li283\\sb0\\sa0 ").arg(size);
        else if (e.FlatEntries)
            start = QStringLiteral("\\pard\\s1\\f0\\fs%1\\cf1\\ql\\li0\\sb0\\sa0 ").arg(size);
        else
            start = QStringLiteral("\\pard\\s1\\f0\\fs%1\\cf1\\ql\\li283\\fi-283\\sb0\\sa0 ").arg(size);
        f.Write((start + TextToRtf(line)).toLatin1());
        break;
    }
    case lfLatex:
        // A line with an end starts its own group, so the group of the line before is closed
        // first, with a blank line behind it. The new group counts as open only once FlushListLine
        // has written its last line end. With a count of 0 the text joins what is already there.
        if (count >= 1) {
            if (e.LatexGroupOpen) {
                f.Write("}\r\n\r\n");
                e.LatexGroupOpen = false;
            }
            f.Write(e.ContinuationLine ? "{\\ZQb " : "{\\ZQa ");
        }
        f.Write(ToLatexText(line));
        break;
    case lfHtml:
        f.WriteHtmlRow(line, e.ContinuationLine, count, rightAlignFirstCell);
        break;
    default:
        f.Write(line.toUtf8());
        break;
    }
}

}  // namespace

void FlushListLine(int count, int target, TListFile* file, bool rightAlignFirstCell)
{
    TListEngineState& e = ListEngine();
    // A line of blanks only thus counts as a line without text, which changes what the line ends
    // below write.
    qsizetype end = e.LineBuffer.size();
    while (end > 0 && e.LineBuffer.at(end - 1) == u' ')
        --end;
    e.LineBuffer.truncate(end);
    const bool hadText = !e.LineBuffer.isEmpty();

    if (target == ltPrinter) {
        TPagePrinter* pp = ListPagePrinter;
        if (hadText)
            PrintListText(e.LineBuffer);
        // Line ends are skipped while the position is at the top of a page with nothing on the
        // line, so a page does not begin with blank lines.
        for (int i = 0; pp && i < count; ++i)
            if (pp->CurrentY() > 0 || pp->CurrentX() > pp->Indent())
                pp->NewLine();
        e.LineBuffer.clear();
        e.ContinuationLine = !e.FlatEntries;
        // In a flat list the next line is a first line again and so begins at the left edge, not
        // at the indent.
        if (pp && e.FlatEntries)
            pp->SetCurrentX(0);
        return;
    }

    if (file) {
        if (hadText)
            WriteBufferedLine(count, *file, rightAlignFirstCell);
        for (int i = 0; i < count; ++i) {
            // The first line end after text closes that line, and the others are blank lines. In
            // HTML the row is already closed, so a count of 3 adds two spacer rows after text, but
            // three when there was none.
            const bool firstAfterText = hadText && i == 0;
            switch (e.OutputFormat) {
            case lfAmiPro:
                if (firstAfterText)
                    file->WriteAscii("\r\n");
                else
                    file->WriteAscii("@Wurzelkorb 2@");
                break;
            case lfWordDoc:
            case lfRtf: file->WriteAscii("\\par"); break;
            case lfHtml:
                if (!firstAfterText)
                    file->WriteAscii("<tr><td height=\"10\"></td><td></td></tr>");
                break;
            case lfLatex:
                // The last line end after text writes no break and only marks the group as open.
                // With a count of 2 the first end writes a break and the second leaves a blank
                // line; a later end without text adds a break only while the paragraph still runs.
                if (hadText && i == count - 1)
                    e.LatexGroupOpen = true;
                else if (hadText || (e.LatexGroupOpen && !e.LatexParagraphEnded))
                    file->WriteAscii("\\\\");  // a line break inside a running paragraph only
                break;
            default: break;
            }
            file->WriteAscii("\r\n");
        }
        // Text with two or more line ends leaves a blank line: the paragraph
        // ended, and a further "\\" would have no line to end.
        if (hadText && e.OutputFormat == lfLatex)
            e.LatexParagraphEnded = count >= 2;
    }
    // Without a file the text is dropped, yet the state moves on as if the line had been written.
    e.LineBuffer.clear();
    e.ContinuationLine = !e.FlatEntries;
}

void EndListLine(int count, int target, TListFile* file)
{
    FlushListLine(count, target, file, false);
}

// The old value is saved in either case, so the destructor can restore it without asking. A change
// made to the option while the scope lives is overwritten then.
TListNumbersScope::TListNumbersScope() : m_saved(Options().NoAfterName2)
{
    if (!Options().NumInOutputs)
        Options().NoAfterName2 = 0;
}

TListNumbersScope::~TListNumbersScope() { Options().NoAfterName2 = m_saved; }

bool ListTakesReadyLines(int target, const TListFile* file)
{
    return target != ltPrinter && file && ListEngine().OutputFormat == lfHtml;
}

void AppendReadyListLine(QString& html, QStringView text, bool continuation, bool rightAlignFirstCell)
{
    // As AppendListText puts it into an empty line and FlushListLine trims it.
    const QStringView line = TrimBlanksView(text);
    if (line.isEmpty())
        return;
    AppendHtmlListRow(html, line, continuation, 1, rightAlignFirstCell);
    // The one line end of FlushListLine(1, ...): after a row with text it adds no spacer.
    html += QLatin1StringView("\r\n");
}

QByteArray MakeReadyListLine(QStringView text, bool continuation, bool rightAlignFirstCell)
{
    QString html;
    // Room for the row's tags and a few references: one block, not a growth
    // step per piece.
    html.reserve(text.size() + text.size() / 8 + 96);
    AppendReadyListLine(html, text, continuation, rightAlignFirstCell);
    return html.toUtf8();
}

bool WriteReadyListLineIfFit(const QByteArray& ready, bool continuation, int target, TListFile* file)
{
    TListEngineState& e = ListEngine();
    // Text waiting in LineBuffer would otherwise come out after this row, and a different
    // continuation state would need other cells. Empty bytes are refused too: the ordinary way
    // still writes a spacer row for an empty line.
    if (ready.isEmpty() || !ListTakesReadyLines(target, file) || !e.LineBuffer.isEmpty() ||
        e.ContinuationLine != continuation)
        return false;
    file->Write(ready);
    // The same step FlushListLine takes at its end, so the next line finds the same state on both
    // ways.
    e.ContinuationLine = !e.FlatEntries;
    return true;
}

void WriteReadyListLine(const QString& text, const QByteArray& ready, bool continuation, bool rightAlignFirstCell,
                        int target, TListFile* file)
{
    if (WriteReadyListLineIfFit(ready, continuation, target, file))
        return;
    AppendListText(text, target, file);
    FlushListLine(1, target, file, rightAlignFirstCell);
}

// Plain text alone is wrapped here; the printer gets the text at once, and the other formats only
// collect it until the line is ended. Wrapping can end several lines within one call, and the last
// one usually stays in the buffer for the next piece.
void AppendListText(const QString& text, int target, TListFile* file)
{
    if (text.isEmpty())
        return;
    TListEngineState& e = ListEngine();
    if (target == ltPrinter) {
        // Anything left in the buffer is older than this text and is printed first.
        if (!e.LineBuffer.isEmpty()) {
            PrintListText(e.LineBuffer);
            e.LineBuffer.clear();
        }
        PrintListText(text);
        return;
    }
    const bool wraps = e.OutputFormat == lfText;
    qsizetype length = e.LineBuffer.size();
    if (!wraps) {
        // Without wrapping the words go on as they are; only an empty line
        // drops the blanks before the first.
        qsizetype from = 0;
        if (length == 0)
            while (from < text.size() && text.at(from) == u' ')
                ++from;
        e.LineBuffer += QStringView(text).mid(from);
        return;
    }
    int width = AvailableWidth();
    bool pending = false;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    // Cuts the text into pieces of leading blanks, a word and the break character behind it, if
    // that is no blank: "Anna Maria, Bonn" gives "Anna", " Maria," and " Bonn". CR LF stays
    // together at the end of a piece.
    while (pos < n) {
        qsizetype q = pos;
        while (q < n && text.at(q) == u' ')
            ++q;
        qsizetype end = q;
        while (end < n && !IsBreakChar(text.at(end)))
            ++end;
        if (end < n && text.at(end) != u' ') {
            const bool cr = text.at(end) == u'\r';
            ++end;
            if (cr && end < n && text.at(end) == u'\n')
                ++end;
        }
        // At the start of a line the piece begins at q, without its blanks; elsewhere the blanks
        // belong to it and count towards the width.
        QString piece = text.mid(length == 0 ? q : pos, end - (length == 0 ? q : pos));
        pos = end;
        if (piece.isEmpty())
            continue;
        if (!wraps) {
            e.LineBuffer += piece;
            length += piece.size();
            continue;
        }
        bool endsLine = false;
        // A line break in the text is taken off the piece and only noted; the line ends when the
        // next piece comes or the text is over. For "a", two line feeds and "b", the second feed
        // ends the line "a" and "b" ends an empty one, which keeps the blank line.
        while (!piece.isEmpty() && (piece.endsWith(u'\n') || piece.endsWith(u'\r'))) {
            piece.chop(1);
            endsLine = true;
        }
        // With 70 of 75 columns used, a piece of 5 still fits and one of 6 starts a new line. A
        // word wider than an empty line is not broken but written whole.
        if (pending || length + piece.size() > width) {
            if (!e.LineBuffer.isEmpty() || pending) {
                EndListLine(1, target, file);
                length = 0;
                qsizetype k = 0;
                while (k < piece.size() && piece.at(k) == u' ')
                    ++k;
                piece = piece.mid(k);
            }
            // The line just ended may have turned the next one into a continuation, which is
            // narrower by the indent.
            width = AvailableWidth();
            pending = false;
        }
        e.LineBuffer += piece;
        length += piece.size();
        if (endsLine)
            pending = true;
    }
    // A break at the very end of the text still ends its line.
    if (pending)
        EndListLine(1, target, file);
}

void WriteListHeading(const QString& text, int target, TListFile* file)
{
    TListEngineState& e = ListEngine();
    if (target == ltPrinter) {
        PrintListText(QString(markup::BoldOn) + text + markup::BoldOff);
        return;
    }
    const int f = e.OutputFormat;
    // Codes go only to the formats that convert them. Plain text would just remove them again but
    // count them as width when wrapping, and the birthday format would write them into the file as
    // they are.
    const bool codes = f == lfAmiPro || (f >= lfHtml && f <= lfRtf);
    if (codes)
        e.LineBuffer += markup::BoldOn;
    AppendListText(text, target, file);
    if (codes)
        e.LineBuffer += markup::BoldOff;
}

// Writes past LineBuffer, so the caller has to end its current line first, or that text lands
// behind the break. LaTeX and the birthday format get no break.
void WriteListPageBreak(int target, TListFile* file)
{
    if (target == ltPrinter) {
        if (ListPagePrinter)
            ListPagePrinter->NewPage();
        return;
    }
    if (!file)
        return;
    switch (ListEngine().OutputFormat) {
    case lfAmiPro: file->Write("<:p<* >>\r\n\r\n"); break;
    case lfText: file->Write(QByteArray(60, '=') + "\r\n\r\n"); break;
    case lfHtml:
        file->Write("<tr><td height=\"20\" colspan=\"2\"></td></tr>\r\n"
                    "<tr><td height=\"20\" colspan=\"2\" style=\"border-top: #000000 1px solid\">&nbsp;</td></tr>\r\n");
        break;
    case lfWordDoc: file->Write("\\pard\\s1\\par\\page\r\n"); break;
    case lfRtf: file->Write("\\pard\\s1\\ul" + QByteArray(101, ' ') + "\\ulnone\\par\r\n\\par\r\n"); break;
    default: break;
    }
}

namespace {

QString TodayShortDate()
{
    return Today().toString(ShortDateFormat());
}

}  // namespace

QString ReplaceDatePlaceholders(QString line)
{
    const QString date = TodayShortDate();
    for (const QString& key : {QStringLiteral("$DATUM"), QStringLiteral("$DATE")}) {
        qsizetype at = 0;
        while ((at = line.indexOf(key, at, Qt::CaseInsensitive)) >= 0) {
            line.replace(at, key.size(), date);
            // Goes on behind the inserted date, so the search for this key does not look into it.
            at += date.size();
        }
    }
    return line;
}

void WriteListTextBlock(int target, TListFile* file)
{
    if (!AllData)
        return;
    const QString text = AllData->GetSubmitterText();
    const int lines = CountLines(text);
    // Lines count from 1.  The block is the file's text: none of its codes
    // may become the program's own mark-up.
    for (int i = 1; i <= lines; ++i) {
        AppendListText(RemoveInlineControls(ReplaceDatePlaceholders(GetLine(text, i))), target, file);
        EndListLine(1, target, file);
    }
    // Sets the block apart from the list that follows; an empty text leaves no gap.
    if (!text.isEmpty())
        EndListLine(2, target, file);
}

QString GetListCreatorLine()
{
    const TOptions& o = Options();
    QString line;
    if (o.PbDate)
        line = TodayShortDate();
    if (o.PbAuthor && AllData) {
        if (TMyData* subm = AllData->GetSubmitterRecord(false))
            line = JoinWithComma(line, RemoveInlineControls(subm->GetValueByPath(u"NAME")));
    }
    // The brackets appear only round something: with neither date nor name the result is empty.
    return line.isEmpty() ? line : u'[' + line + u']';
}

// ---- the list run -------------------------------------------------------------------

TListRun::TListRun(int target, const Spec& spec) : m_target(target), m_spec(spec) {}

// End takes the file out of m_file, so one still here belongs to a run that was broken off, and
// the target file stays as it was. The busy state is likewise taken back only if Begin set it and
// End did not run.
TListRun::~TListRun()
{
    if (m_file)
        m_file->Cancel();
    if (m_busy)
        Ui().SetBusy(false);
}

bool TListRun::PageLimitReached() const
{
    return m_target == ltPrinter && ListPagePrinter && ListPagePrinter->PageCount() > kMaxPrintPages;
}

// Asks until a name is usable: refusing to overwrite leads back to the file dialog, and only
// leaving that dialog gives up. The dialog hands over name and format in the globals
// PendingFileName and FileFormatCode.
bool TListRun::ChooseFile()
{
    TListEngineState& e = ListEngine();
    for (;;) {
        e.OutputFileName.clear();
        if (!ChooseOutputFile(fdSaveList, GetOutputFolder(), GetCurrentOutputTitle()))
            return false;
        e.OutputFileName = PendingFileName;
        e.OutputFormat = FileFormatCode;
        if (!QFileInfo::exists(e.OutputFileName))
            return true;
        const int answer = ShowMessageBox(TranslateKeyText(QStringLiteral("OverwriteFile"), e.OutputFileName),
                                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QStringLiteral("OverwriteFile"));
        if (answer == IDYES)
            return true;
    }
}

// Every way out with false comes before the busy state is set, and no opened file is left behind,
// so a list can simply return. The list sets Title and HtmlTitle beforehand.
bool TListRun::Begin()
{
    TListEngineState& e = ListEngine();
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    e.ContinuationLine = true;
    e.LineBuffer.clear();
    e.FlatEntries = m_spec.FlatEntries;
    e.IndentWidth = m_spec.IndentWidth;
    e.LatexGroupOpen = false;
    e.StyleSheetFile.clear();
    const TOptions& o = Options();

    if (m_target == ltPrinter) {
        TPagePrinter* pp = ListPagePrinter;
        if (!pp)
            return false;
        SetListPageBorders(pp, o.PreviewLines);
        // Start page 5 gives an offset of 4; 1 or less gives 0, which keeps the conversion to
        // unsigned from wrapping.
        pp->SetPageOffset(unsigned(std::max(0, o.ListStartPage - 1)));
        pp->BeginDoc();
        pp->EndDoc();
        const QFont font = SetPrintFontAndMargins(*pp);
        pp->SetAutoHeaderFont(false);
        pp->SetHeaderFont(font);
        const QString columns = u'^' + QString::number(pp->PrintableWidth());
        pp->SetHeaderFormat(columns);
        pp->SetHeader(e.Title);
        if (o.ListPageCount) {
            pp->SetAutoFooterFont(false);
            pp->SetFooterFont(font);
            pp->SetFooterFormat(columns);
            pp->SetFooter(QStringLiteral("- {$PAGE} -"));
        } else {
            pp->SetFooterFormat(QString());
            pp->SetFooter(QString());
        }
        pp->SetLineSpacing(lsSingleAndAnEights);
        pp->SetIndent(pp->Canvas().TextWidth(QString(m_spec.PrinterIndentSpaces, u' ')));
        pp->SetTitle(e.Title);
        pp->BeginDoc();
        pp->SetIndent(pp->Canvas().TextWidth(QString(m_spec.PrinterIndentSpaces, u' ')));
    } else {
        if (e.OutputFormat == lfHtml && ListRunHooks().HtmlOptions) {
            // The dialog works on a copy, so cancelling leaves the list's title unchanged.
            QString title = e.HtmlTitle;
            if (!ListRunHooks().HtmlOptions(title))
                return false;
            e.HtmlTitle = title;
        }
        // Keeps the plain title, because HtmlTitle itself is turned into HTML text below, as the
        // header writer needs it.
        e.HtmlTitleText = e.HtmlTitle;
        if (!ChooseFile())
            return false;
        m_file = std::make_unique<TListFile>(e.OutputFileName);
        if (!m_file->Open()) {
            // Reset here so that File() gives null and the destructor has nothing to cancel.
            m_file.reset();
            ShowProblemWhileSaving();
            return false;
        }
        switch (e.OutputFormat) {
        case lfAmiPro: WriteAmiProHeader(*m_file); break;
        case lfHtml:
            if (ListRunHooks().SelectCssFile)
                e.StyleSheetFile = ListRunHooks().SelectCssFile(e.OutputFileName);
            e.HtmlTitle = TextToHtml(RemoveInlineControls(e.HtmlTitle));
            WriteHtmlListHeader(*m_file);
            break;
        case lfLatex:
            if (m_spec.LatexTable)
                WriteLatexTableHeader(*m_file);
            else
                WriteLatexHeader(*m_file);
            break;
        case lfWordDoc:
        case lfRtf: WriteRtfHeader(*m_file); break;
        case lfText:
            if (m_spec.TextByteOrderMark)
                m_file->Write("\xEF\xBB\xBF");
            break;
        default: break;
        }
    }
    Ui().SetBusy(true);
    m_busy = true;
    return true;
}

// The last line has to be flushed before this call: the format's end goes straight to the file and
// does not look at LineBuffer.
bool TListRun::End()
{
    if (m_busy) {
        Ui().SetBusy(false);
        m_busy = false;
    }
    if (m_target == ltPrinter) {
        if (ListPagePrinter)
            ListPagePrinter->EndDoc();
        return true;
    }
    // Reached when Begin did not open a file or End has already run.
    if (!m_file)
        return false;
    switch (ListEngine().OutputFormat) {
    case lfAmiPro: WriteAmiProEnd(*m_file); break;
    case lfHtml: WriteHtmlListEnd(*m_file); break;
    case lfLatex: WriteLatexEnd(*m_file); break;
    case lfWordDoc:
    case lfRtf: WriteRtfEnd(*m_file); break;
    default: break;
    }
    // Taken out of the member before the commit, so the destructor cannot cancel a finished file;
    // after a failure Commit has already discarded it.
    std::unique_ptr<TListFile> file = std::move(m_file);
    if (!file->Commit()) {
        ShowSaveError(file->Path());
        return false;
    }
    return true;
}

}  // namespace wzk
