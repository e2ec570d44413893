#include "fileio/GedcomLineWriter.h"

#include "base/Encoding.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/PersonList.h"
#include "fileio/GedcomLineReader.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QIODevice>
#include <QSaveFile>

#include <algorithm>
#include <charconv>

namespace wzk {

namespace {

constexpr qsizetype kBufferSize = 1 << 16;

const QString& CrLf()
{
    static const QString s = QStringLiteral("\r\n");
    return s;
}

// The length of the unit of a line's value text that starts at i: what the
// reader takes whole ("@@", an escape "@#Xhh@", a character of two halves);
// a split falls only between units.
qsizetype UnitLength(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c == u'@') {
        if (i + 1 < text.size() && text[i + 1] == u'@')
            return 2;
        if (ControlEscapeAt(text, i) >= 0)
            return 6;
    } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        return 2;
    }
    return 1;
}

// Appends one line text, split into CONC lines of at most
// GedcomMaxLineLength units.  The text is head + body; head is short
// (level, tag and spaces), body the value part, which may be long: the
// split walks over it without copying it.  A split falls in the value, never
// in the level and tag (a long tag makes a longer line), and only between
// the units the reader takes whole, each line on its own.
void AppendSplitLine(QString& out, const QString& head, QStringView body, int level)
{
    QString conc;
    QStringView lead = head;
    for (;;) {
        const qsizetype hs = lead.size();
        const qsizetype total = hs + body.size();
        // At least one unit of the value stays on the line.
        const qsizetype low = std::max<qsizetype>(GedcomMinSplitLength, hs + 1);
        const qsizetype high = std::max<qsizetype>(GedcomMaxLineLength, low);
        if (total <= high)
            break;
        // 1-based position k of the line text
        auto at = [&](qsizetype k) { return k <= hs ? lead[k - 1] : body[k - 1 - hs]; };
        // The last split after low and up to high that leaves no space at
        // the end of the line nor at the start of the next; else the first
        // one from low on.
        qsizetype best = -1, first = -1;
        for (qsizetype k = hs; k < total;) {
            k += UnitLength(body, k - hs);
            if (k >= total || (k > high && first >= 0))
                break;
            if (k >= low && first < 0)
                first = k;
            if (k > low && k <= high && at(k) != u' ' && at(k + 1) != u' ')
                best = k;
        }
        const qsizetype p = best >= 0 ? best : first;
        if (p < 0)
            break;
        out += lead;
        out += body.left(p - hs);
        out += CrLf();
        body = body.mid(p - hs);
        if (conc.isEmpty())
            conc = QString::number(level + 1) + QStringLiteral(" CONC ");
        lead = conc;
    }
    out += lead;
    out += body;
    out += CrLf();
}

bool HasLineBreak(const QString& text) { return text.contains(u'\n') || text.contains(u'\r'); }

int DigitCount(int n)
{
    int d = 1;
    for (; n >= 10; n /= 10)
        ++d;
    return d;
}

// CONT or CONC passed by the caller: a continuation of the line above,
// written one level down.
bool IsContinuationLine(const QString& tag)
{
    return tag.compare(u"CONT", Qt::CaseInsensitive) == 0 || tag.compare(u"CONC", Qt::CaseInsensitive) == 0;
}

void WriteGedcomSyntax(TGedcomFile& file, int level, const QString& tag, const QString& text, bool utf8)
{
    static const QString kCont = QStringLiteral("CONT");
    if (text.isEmpty()) {
        file.WritePlainLine(level, tag, QStringView(), utf8);
        return;
    }
    // Most lines: one short line without breaks.
    if (!tag.isEmpty() && level >= 0 && DigitCount(level) + 2 + tag.size() + text.size() <= GedcomMaxLineLength &&
        !IsContinuationLine(tag) && !HasLineBreak(text)) {
        file.WritePlainLine(level, tag, text, utf8);
        return;
    }
    QString out;
    if (tag.isEmpty()) {
        out = QString::number(level) + u' ' + text + CrLf();
        file.WriteText(out, utf8);
        return;
    }

    QString lineTag = tag;
    bool isCont = IsContinuationLine(tag);
    const qsizetype n = text.size();
    qsizetype pos = 0;
    bool more = true;  // a part follows (also the empty one after a final line break)
    while (more) {
        qsizetype brk = pos;
        qsizetype brkLen = 0;
        for (; brk < n; ++brk) {
            const QChar c = text[brk];
            if (c == u'\r') {
                brkLen = (brk + 1 < n && text[brk + 1] == u'\n') ? 2 : 1;
                break;
            }
            if (c == u'\n') {
                brkLen = 1;
                break;
            }
        }
        const QStringView part = QStringView(text).mid(pos, brk - pos);
        more = brkLen > 0;
        pos = brk + brkLen;

        if (!isCont)
            AppendSplitLine(out, QString::number(level) + u' ' + lineTag + u' ', part, level);
        else if (part.isEmpty())
            out += QString::number(level + 1) + u' ' + lineTag + CrLf();
        else
            AppendSplitLine(out, QString::number(level + 1) + u' ' + lineTag + u' ', part, level);
        lineTag = kCont;
        isCont = true;
    }
    file.WriteText(out, utf8);
}

}  // namespace

// ------------------------------------------------------------------ TGedcomFile

TGedcomFile::TGedcomFile(QIODevice* device) : m_device(device) { m_buffer.reserve(kBufferSize); }

TGedcomFile::~TGedcomFile() { Flush(); }

QByteArray TGedcomFile::TakeBytes()
{
    QByteArray bytes = std::move(m_buffer);
    m_buffer = QByteArray();
    return bytes;
}

void TGedcomFile::WriteBlock(const QByteArray& bytes)
{
    if (m_error || bytes.isEmpty())
        return;
    if (!m_device || bytes.size() < kBufferSize) {
        WriteBytes(bytes);
        return;
    }
    if (Flush() && m_device->write(bytes) != bytes.size())
        m_error = true;
}

bool TGedcomFile::Flush()
{
    if (!m_device)
        return !m_error;  // memory file: the bytes wait for TakeBytes
    if (!m_error && !m_buffer.isEmpty()) {
        if (m_device->write(m_buffer) != m_buffer.size())
            m_error = true;
    }
    m_buffer.clear();
    return !m_error;
}

void TGedcomFile::WriteBytes(QByteArrayView bytes)
{
    if (m_error)
        return;
    m_buffer.append(bytes);
    if (m_buffer.size() >= kBufferSize)
        Flush();
}

void TGedcomFile::WriteText(const QString& text, bool utf8)
{
    if (m_error)
        return;
    WriteBytes(utf8 ? text.toUtf8() : ToAnsiBytes(text));
}

void TGedcomFile::append(QStringView text, bool utf8)
{
    if (QtPrivate::isAscii(text)) {
        const qsizetype at = m_buffer.size();
        m_buffer.resize(at + text.size());
        char* out = m_buffer.data() + at;
        for (QChar c : text)
            *out++ = char(c.unicode());
    } else {
        m_buffer.append(utf8 ? text.toUtf8() : ToAnsiBytes(text.toString()));
    }
}

void TGedcomFile::WritePlainLine(int level, QStringView tag, QStringView value, bool utf8)
{
    if (m_error)
        return;
    char number[16];
    const auto end = std::to_chars(number, number + sizeof number, level).ptr;
    m_buffer.append(number, end - number);
    m_buffer.append(' ');
    append(tag, utf8);
    if (!value.isEmpty()) {
        m_buffer.append(' ');
        append(value, utf8);
    }
    m_buffer.append("\r\n", 2);
    if (m_buffer.size() >= kBufferSize)
        Flush();
}

void TGedcomFile::WriteLineText(const QString& text, bool utf8)
{
    WriteText(text + CrLf(), utf8);
}

// ------------------------------------------------------------------ lines

QString EscapeGedcomValue(const QString& tag, const QString& value)
{
    if (!value.contains(u'@') || coretext::IsXref(value))
        return value;
    if (tag == u"DATE" && value.contains(u"@#"))
        return value;
    return QString(value).replace(u'@', QStringLiteral("@@"));
}

QString TextAsWritten(const QString& text, bool utf8)
{
    if (utf8 || QtPrivate::isAscii(text))
        return text;
    return FromAnsiBytes(ToAnsiBytes(text));
}

namespace {

bool IsControlCode(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

bool NamesARecord(const QString& id)
{
    if (!AllData)
        return false;
    if (AllData->GetPerson(id))
        return true;
    for (int t = 0; t < AllData->RecordTypeCount(); ++t)
        if (AllData->RecordListAt(t)->Contains(id))
            return true;
    return false;
}

}  // namespace

QString IdAsWritten(const QString& id)
{
    qsizetype first = 0;
    while (first < id.size() && !IsControlCode(id[first]))
        ++first;
    if (first == id.size())
        return id;
    QString clean = id.left(first);
    for (qsizetype i = first + 1; i < id.size(); ++i)
        if (!IsControlCode(id[i]))
            clean += id[i];
    return clean;
}

QString GedcomLineValue(const QString& tag, const QString& value)
{
    // A pointer stays as it is; what only looks like one (an escape such as
    // "@#DJULIAN@" at its start, a control code or a tab in it) is text,
    // as the reader takes it.
    const bool controls = std::any_of(value.begin(), value.end(), IsControlCode);
    if (coretext::IsXref(value) && !value.startsWith(u"@#")) {
        if (!controls)
            return value;
        // A link to a record whose id holds a control code (a damaged file's)
        // names the record as its id is written.
        if (NamesARecord(value))
            return IdAsWritten(value);
    }
    const bool calendar = tag == u"DATE" && value.contains(u"@#");
    QString text = calendar || !value.contains(u'@') ? value : QString(value).replace(u'@', QStringLiteral("@@"));
    if (!controls)
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        if (IsEscapedControl(c.unicode()))
            out += QStringLiteral("@#X") + QString::number(c.unicode(), 16).rightJustified(2, u'0').toUpper() + u'@';
        else
            out += c;
    }
    return out;
}

void WriteGedcomLine(TGedcomFile& file, int syntax, int level, const QString& tag, const QString& value, bool utf8)
{
    if (file.HasError())
        return;
    // A tag or id cut by a line break would make lines no reader takes back.
    const QString lineTag = IdAsWritten(tag);
    switch (syntax) {
    case gsGedcom:
        WriteGedcomSyntax(file, level, lineTag, TextAsWritten(GedcomLineValue(lineTag, value), utf8), utf8);
        break;
    case gsGedml:
    case gsGedcomXml:
        if (TGedcomLineSyntax* s = file.LineSyntax()) {
            const QString lineValue = coretext::IsXref(value) && HasLineBreak(value) ? IdAsWritten(value) : value;
            s->WriteLine(file, syntax, level, lineTag, TextAsWritten(EscapeGedcomValue(lineTag, lineValue), utf8));
        }
        break;
    default:
        break;
    }
}

void WriteGedcomLine(TGedcomFile& file, int syntax, int level, const QString& tag, const QString& value)
{
    WriteGedcomLine(file, syntax, level, tag, value, false);
}

void WriteGedcomLine(TGedcomFile& file, int syntax, int level, const QString& tag, bool utf8)
{
    WriteGedcomLine(file, syntax, level, tag, QString(), utf8);
}

void WriteGedcomLine(TGedcomFile& file, int syntax, int level, const QString& tag)
{
    WriteGedcomLine(file, syntax, level, tag, QString(), false);
}

void WriteFilePrologue(TGedcomFile& file, int syntax, bool utf8)
{
    if (file.HasError())
        return;
    if (utf8)
        file.WriteBytes("\xEF\xBB\xBF");
    if (syntax == gsGedml || syntax == gsGedcomXml) {
        if (TGedcomLineSyntax* s = file.LineSyntax())
            s->WritePrologue(file, syntax, utf8);
    }
}

void WriteFileTrailer(TGedcomFile& file, int syntax)
{
    if (syntax == gsGedcom) {
        if (!file.HasError())
            file.WriteText(QStringLiteral("0 TRLR\r\n"), false);
        return;
    }
    if (syntax == gsGedml || syntax == gsGedcomXml) {
        if (TGedcomLineSyntax* s = file.LineSyntax())
            s->WriteTrailer(file, syntax);
    }
}

bool WriteGedcomFileSafely(const QString& path, bool keepCurrentName,
                           const std::function<void(TGedcomFile&, bool isExport)>& write,
                           const std::function<void()>& reportOpenFailure,
                           const std::function<void()>& reportWriteFailure)
{
    QSaveFile device(path);
    // Unbuffered: TGedcomFile buffers and sees every short write; Qt's own
    // buffered flush can lose a write error and commit a cut file.
    if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reportOpenFailure();
        return false;
    }
    const bool isExport = keepCurrentName && !CurrentFileName.isEmpty();
    bool ok = false;
    {
        BusyScope busy;
        Ui().ProgressBegin(TranslateKey(QStringLiteral("SaveFile")));
        TGedcomFile file(&device);
        write(file, isExport);
        ok = !file.HasError();
        Ui().ProgressEnd();
    }
    ok = ok && device.commit();
    if (!ok) {
        device.cancelWriting();
        reportWriteFailure();
        return false;
    }
    if (!isExport) {
        CurrentFileName = path;
        Options().LastFileName = path;
    }
    if (CurrentFileName.isEmpty() || CurrentFileName.endsWith(QStringLiteral(".ged"), Qt::CaseInsensitive))
        ClearDataModified();
    return true;
}

}  // namespace wzk
