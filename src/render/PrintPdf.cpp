/*
 * Writes recorded pages into a PDF/A-1b file and appends the document information to it. In a
 * print job the bytes go from the painter through the QPdfWriter into TPdfTail, which hands them
 * to a QSaveFile and remembers the last ones. Once the writer is gone, PdfInfoUpdate reads the
 * trailer in those bytes and builds an incremental update, which is written before the commit.
 * AppendPdfInfo and WithPdfInfo give the same update to a file on disk and to a PDF in memory.
 * PreparePdfA comes first, since it sets the time that both the XMP packet and the update show.
 */
#include "render/PrintPdf.h"

#include "base/Product.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "services/Language.h"
#include "settings/AppServices.h"
#include "services/UiService.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cctype>

namespace wzk {

// The file a PDF writer writes into, keeping the last bytes written: the
// end of the PDF, to which the document information is appended.
class TPdfTail : public QIODevice {
public:
    // The target is held by reference: it must already be open for writing and outlive this
    // device.
    explicit TPdfTail(QIODevice& target) : m_target(target) { open(QIODevice::WriteOnly); }
    // Sequential means no seeking, so the bytes only follow one another and the count in m_size is
    // also the offset of the next byte.
    bool isSequential() const override { return true; }
    qint64 Size() const { return m_size; }
    const QByteArray& Tail() const { return m_tail; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        // Counts and keeps just what the target took; a short or failed write goes back to the
        // writer as it is.
        const qint64 written = m_target.write(data, length);
        if (written > 0) {
            m_size += written;
            m_tail.append(data, written);
            // Trimmed only beyond twice the kept size, so that not every write moves the buffer.
            // At 33000 bytes the first 16616 go and 16384 stay; the end of the PDF is there at
            // every moment.
            if (m_tail.size() > 2 * kKept)
                m_tail.remove(0, m_tail.size() - kKept);
        }
        return written;
    }

private:
    // the trailer and what follows it are a few hundred bytes
    static constexpr qsizetype kKept = 16384;
    QIODevice& m_target;
    QByteArray m_tail;
    qint64 m_size = 0;
};

TPdfInfo ProgramPdfInfo(const QString& title, const QString& subject)
{
    TPdfInfo info;
    info.Title = title;
    info.Subject = subject;
    // The first line of the submitter's text, or empty while no data is loaded.
    info.Author = AllData ? AllData->GetSubmitterText().section(u'\n', 0, 0).trimmed() : QString();
    // the maker's site in the interface's language
    info.Producer = ProductName() + u' ' + ProgramVersionText() + QStringLiteral(" - ") + MakerWebSite(UiLangID());
    return info;
}

TPdfPageSink::TPdfPageSink(const QString& fileName, const TPdfInfo& info)
    : m_fileName(fileName)
    , m_info(info)
{
}

TPdfPageSink::~TPdfPageSink()
{
    // Drops a job that was begun but not ended; after a successful EndJob there is nothing left to
    // do.
    AbortJob();
}

bool TPdfPageSink::Fail(const QString& why)
{
    // The text begins with the file name, and the result is false so that callers can return it
    // directly.
    m_error = why.isEmpty() ? m_fileName : m_fileName + QStringLiteral("\n") + why;
    return false;
}

namespace {

QPageLayout LayoutFor(const TRecordedPage& page)
{
    // The printable area stands in when the sheet's size is not known.
    const QSize paper = page.PaperPx.isEmpty() ? page.SizePx : page.PaperPx;
    // Pixels over resolution give inches. The exact match keeps Qt from taking a standard size
    // that is merely close.
    const QPageSize size(QSizeF(paper.width() / page.DpiX, paper.height() / page.DpiY), QPageSize::Inch,
                         QString(), QPageSize::ExactMatch);
    // Portrait even for a wide page, because the width and height above already have the page's
    // shape. No margins, as DrawPage places the printable corner itself.
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

}  // namespace

bool TPdfPageSink::BeginJob(const QString& title, const TRecordedPage& firstPage)
{
    // File, tail, writer and painter each write into the one before, so they are made in this
    // order and released in the opposite one.
    m_file = std::make_unique<QSaveFile>(m_fileName);
    if (!m_file->open(QIODevice::WriteOnly))
        return Fail(m_file->errorString());
    m_tail = std::make_unique<TPdfTail>(*m_file);
    m_writer = std::make_unique<QPdfWriter>(m_tail.get());
    // The job's title counts only when the caller gave none.
    if (m_info.Title.isEmpty())
        m_info.Title = title;
    // Version and metadata must be set before the painter begins, as that starts the PDF.
    PreparePdfA(*m_writer, m_info);
    // One resolution serves both directions; DrawPage evens out a page whose horizontal resolution
    // differs.
    m_writer->setResolution(qRound(firstPage.DpiY));
    m_writer->setPageLayout(LayoutFor(firstPage));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get()))
        return Fail(QString());
    return true;
}

bool TPdfPageSink::NewSheet()
{
    if (!m_writer)
        return Fail(QString());
    // The new sheet keeps the layout taken from the job's first page.
    return m_writer->newPage() ? true : Fail(QString());
}

bool TPdfPageSink::DrawPage(const TRecordedPage& page)
{
    if (!m_painter || !m_painter->isActive())
        return Fail(QString());
    // A page of 600 by 300 dpi on a writer at 300 gives sx = 0.5 and sy = 1.
    const double sx = m_writer->resolution() / page.DpiX;
    const double sy = m_writer->resolution() / page.DpiY;
    // The corner is in page pixels but is applied before the scaling, so it is scaled here: 50
    // pixels at 0.5 become 25.
    DrawRecordedPage(*m_painter, page, QPointF(page.OriginPx.x() * sx, page.OriginPx.y() * sy), sx, sy);
    return true;
}

bool TPdfPageSink::EndJob()
{
    if (!m_painter)
        return Fail(QString());
    // The painter has to end while its device exists, and the tail is complete only after the
    // writer is gone.
    const bool ended = m_painter->end();
    m_painter.reset();
    m_writer.reset();  // writes the end of the PDF into the file
    // A QSaveFile destroyed without a commit discards what was written, so an earlier file of that
    // name stays.
    if (!ended) {
        m_tail.reset();
        m_file.reset();
        return Fail(QString());
    }
    {
        // The update goes straight to the file, past the tail, whose size is the offset at which
        // the update starts. An empty update means no usable trailer was found; the PDF is then
        // committed without it.
        const QByteArray update = PdfInfoUpdate(m_tail->Tail(), m_tail->Size(), m_info);
        if (!update.isEmpty() && m_file->write(update) != update.size()) {
            m_tail.reset();
            m_file.reset();
            return Fail(QString());
        }
    }
    m_tail.reset();
    if (!m_file->commit()) {
        // Read before the reset, which destroys the file object and its error text.
        const QString why = m_file->errorString();
        m_file.reset();
        return Fail(why);
    }
    m_file.reset();
    return true;
}

void TPdfPageSink::AbortJob()
{
    // Every member may be null here, after a BeginJob that failed halfway or a job already ended.
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    m_tail.reset();
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();  // nothing written
}

bool PrintPagesToPdf(TPagePrinter& printer, const QString& fileName, const TPdfInfo& info)
{
    // Declared outside the try, so the sink lives until the return, where its destructor drops an
    // unfinished file. An EPagePrinter is turned into a message; a plain false from Print is
    // passed on without one.
    TPdfPageSink sink(fileName, info);
    try {
        return printer.Print(sink);
    } catch (const EPagePrinter& e) {
        ShowMessageBox(TranslateKeyText(QStringLiteral("ProblemWhileSaving"), e.Message), MB_ICONERROR,
                       QStringLiteral("ProblemWhileSaving"));
        return false;
    }
}

namespace {

// A text string of the document information: UTF-16 with its byte order mark.
QByteArray PdfTextString(const QString& text)
{
    QByteArray hex = "<FEFF";
    // The added 0x10000 forces five hex digits, and the first is cut off, which keeps leading
    // zeros: "A" is 10041, then 0041, so the string is <FEFF0041>. Characters beyond 16 bits come
    // as two surrogates.
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    return hex + '>';
}

// The number after the key in the dictionary text ("/Size 12" gives 12).
qint64 PdfNumberAfter(const QByteArray& dict, const char* key, QByteArray* rest = nullptr)
{
    const qsizetype at = dict.indexOf(key);
    if (at < 0)
        return -1;
    qsizetype i = at + qsizetype(qstrlen(key));
    while (i < dict.size() && std::isspace(uchar(dict[i])))
        ++i;
    qsizetype end = i;
    while (end < dict.size() && std::isdigit(uchar(dict[end])))
        ++end;
    // The rest runs through the next R: "/Root 5 0 R" gives 5 and " 0 R", so the generation number
    // is carried over as text.
    if (rest)
        *rest = dict.mid(end, dict.indexOf('R', end) + 1 - end);
    // A key without digits after it gives -1, like a missing key.
    return end > i ? dict.mid(i, end - i).toLongLong() : -1;
}

QString XmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// The XMP packet of a PDF/A-1b file with the document information in the
// properties its dictionary entries correspond to.
QByteArray PdfAXmp(const TPdfInfo& info)
{
    const QString date = info.Created.toUTC().toString(Qt::ISODate);
    QString x = QStringLiteral("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                               "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n");
    x += QStringLiteral("<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n");
    // Empty entries are left out here just as PdfInfoUpdate leaves them out, since PDF/A wants the
    // packet and the dictionary to agree.
    if (!info.Title.isEmpty())
        x += QStringLiteral("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n")
                 .arg(XmlEscaped(info.Title));
    if (!info.Author.isEmpty())
        x += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n").arg(XmlEscaped(info.Author));
    if (!info.Subject.isEmpty())
        x += QStringLiteral("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:description>\n")
                 .arg(XmlEscaped(info.Subject));
    x += QStringLiteral("</rdf:Description>\n");
    // Both values go into one arg call, so a percent sign with a digit in the product name is not
    // taken for a placeholder.
    x += QStringLiteral("<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:CreatorTool=\"%1\" "
                        "xmp:CreateDate=\"%2\" xmp:ModifyDate=\"%2\"/>\n")
             .arg(XmlEscaped(ProductName()), date);
    if (!info.Producer.isEmpty())
        x += QStringLiteral("<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" pdf:Producer=\"%1\"/>\n")
                 .arg(XmlEscaped(info.Producer));
    // Declares part 1, level B; it has to match the version PreparePdfA sets on the writer.
    x += QStringLiteral("<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" "
                        "pdfaid:part=\"1\" pdfaid:conformance=\"B\"/>\n"
                        "</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>");
    return x.toUtf8();
}

}  // namespace

void PreparePdfA(QPdfWriter& writer, TPdfInfo& info)
{
    // Written back through the reference, so that the caller's later update uses the same time as
    // the packet.
    if (!info.Created.isValid())
        info.Created = QDateTime::currentDateTimeUtc();
    // whole seconds: the dictionary's date has no finer part
    info.Created = QDateTime::fromSecsSinceEpoch(info.Created.toSecsSinceEpoch(), Qt::UTC);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setTitle(info.Title);
    writer.setCreator(ProductName());
    // Built last, because the packet contains the creation time fixed above.
    writer.setDocumentXmpMetadata(PdfAXmp(info));
}

bool AppendPdfInfo(const QString& fileName, const TPdfInfo& info)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = file.size();
    constexpr qint64 kTail = 16384;  // the trailer and what follows it
    // A file shorter than the tail is read from its start. The update still gets the full size, as
    // its offsets need it.
    file.seek(std::max<qint64>(0, size - kTail));
    const QByteArray update = PdfInfoUpdate(file.readAll(), size, info);
    // Without a usable trailer the file stays untouched, and that counts as success.
    if (update.isEmpty())
        return true;
    // The flush brings a late write error into the result.
    return file.seek(size) && file.write(update) == update.size() && file.flush();
}

QByteArray WithPdfInfo(const QByteArray& pdf, const TPdfInfo& info)
{
    // The whole PDF serves as its own tail here.
    const QByteArray update = PdfInfoUpdate(pdf, pdf.size(), info);
    return update.isEmpty() ? pdf : pdf + update;
}

QByteArray PdfInfoUpdate(const QByteArray& tail, qint64 pdfSize, const TPdfInfo& info)
{
    // The last occurrences count, since a PDF that was updated before has several. A PDF without a
    // trailer keyword, such as one with a cross-reference stream, gets no update.
    const qsizetype startXref = tail.lastIndexOf("startxref");
    const qsizetype trailer = tail.lastIndexOf("trailer");
    if (startXref < 0 || trailer < 0 || trailer > startXref)
        return QByteArray();
    const QByteArray dict = tail.mid(trailer, startXref - trailer);
    // Size is one more than the highest object number, so it is the next free number: with /Size
    // 12 the new object is 12 and the new size 13.
    const qint64 size = PdfNumberAfter(dict, "/Size");
    QByteArray rootRest;
    const qint64 root = PdfNumberAfter(dict, "/Root", &rootRest);
    const qint64 previous = PdfNumberAfter(tail.mid(startXref), "startxref");
    if (size <= 0 || root < 0 || previous < 0)
        return QByteArray();
    // offsets count from the start of the whole file
    QByteArray out;
    if (!tail.endsWith('\n'))
        out += '\n';
    // A line break added above counts too: a PDF of 5000 bytes without one has the object at 5001.
    const qint64 objectAt = pdfSize + out.size();
    out += QByteArray::number(size) + " 0 obj\n<<\n";
    const std::pair<const char*, QString> entries[] = {
        {"/Title", info.Title}, {"/Subject", info.Subject}, {"/Author", info.Author}, {"/Producer", info.Producer}};
    for (const auto& [key, text] : entries)
        if (!text.isEmpty())
            out += QByteArray(key) + ' ' + PdfTextString(text) + '\n';
    // The same UTC seconds as in the packet once PreparePdfA has run; without a valid time it is
    // the present one.
    const QDateTime created = info.Created.isValid() ? info.Created.toUTC() : QDateTime::currentDateTimeUtc();
    const QByteArray date = "(D:" + created.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
    out += "/Creator " + PdfTextString(ProductName()) + "\n/CreationDate " + date + "\n/ModDate " + date
           + "\n>>\nendobj\n";
    // Taken before the table is appended, since startxref must point at the word xref itself.
    const qint64 xrefAt = pdfSize + out.size();
    // A section for one object. Its entry must be exactly 20 bytes long, hence the ten padded
    // digits and the blank before the line break.
    out += "xref\n" + QByteArray::number(size) + " 1\n"
           + QByteArray::number(qint64(objectAt)).rightJustified(10, '0') + " 00000 n \n";
    // Readers start from the last trailer and follow /Prev to the old table for the objects not
    // listed here, so the bytes before stay unchanged.
    out += "trailer\n<<\n/Size " + QByteArray::number(size + 1) + "\n/Root " + QByteArray::number(root) + rootRest
           + "\n/Info " + QByteArray::number(size) + " 0 R\n/Prev " + QByteArray::number(previous);
    // the file's identifier goes on (an archivable file must carry it)
    if (const qsizetype id = dict.indexOf("/ID"); id >= 0) {
        const qsizetype end = dict.indexOf(']', id);
        if (end > id)
            out += '\n' + dict.mid(id, end + 1 - id);
    }
    out += "\n>>\nstartxref\n" + QByteArray::number(qint64(xrefAt)) + "\n%%EOF\n";
    return out;
}

}  // namespace wzk
