/*
 * Writes a book document as a Word file, a zip package of XML parts. WriteBookDocx opens the
 * archive and gives DocxBuilder a callback that packs one part at a time; Build makes the parts in
 * a fixed order. While the body is streamed, the builder gathers what later parts need: relations,
 * used pictures, header and footer parts. The body therefore has to come before the picture files
 * and the relation list, and the content types, which go out first, work out the header names
 * ahead. The layout supplies page numbers and page breaks and must have run before.
 */
#include "books/DocxWriter.h"

#include "books/BookDocument.h"
#include "books/BookDocumentLayout.h"
#include "base/HtmlText.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDateTime>
#include <QXmlStreamWriter>

#include <cmath>
#include <type_traits>
#include <utility>

namespace wzk {

namespace {

// The element calls below name a namespace by its URI, and the stream writer puts in the prefix
// that WordNamespaces bound to it. These strings are fixed by the format; readers compare them
// letter by letter.
const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString R = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString WP = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString A = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString PIC = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
// Ends with a slash because AddRel appends the short type name, such as styles or image, directly.
const QString REL_BASE = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// Word measures most lengths in twentieths of a point and wants whole numbers: 72 points, one
// inch, become 1440.
QString Twips(double points)
{
    return QString::number(qRound64(points * 20));
}

// Drawings use a finer unit, 12700 to the point: 72 points become 914400.
QString Emu(double points)
{
    return QString::number(qRound64(points * 12700));
}

// QColor gives the name as #ff8000; the format wants FF8000, without the sign. Transparency is not
// carried over.
QString HexColor(const QColor& c)
{
    return c.name().mid(1).toUpper();
}

// The style id of a style name ("toc 1" -> "toc1").
QString StyleId(const QString& name)
{
    // Drops all but letters and digits. Definitions in StylesXml and references in WriteParaProps
    // both go through here, which is what makes them match; style names must therefore differ in
    // more than blanks or punctuation.
    QString id;
    for (QChar c : name)
        if (c.isLetterOrNumber())
            id += c;
    return id.isEmpty() ? QStringLiteral("Style") : id;
}

// What XML 1.0 may hold: control characters of the data (call-name marks,
// a lone CR) are left out, a tab stays, a lone surrogate half becomes U+FFFD.
QString XmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : ReplaceLoneSurrogates(text)) {
        const char16_t u = c.unicode();
        // A line feed is dropped here too, so line breaks must arrive as Break items and not
        // inside the text. Valid surrogate pairs pass as two units, since the lone halves were
        // replaced before the loop.
        if ((u >= 0x20 && u != 0xFFFE && u != 0xFFFF) || u == u'\t')
            out += c;
    }
    return out;
}

QString FieldText(QString text)
{
    // Quotes end a field argument: the entry keeps single ones instead.
    return text.replace(QLatin1Char('"'), QLatin1Char('\''));
}

// A finished part held in memory until its turn in the package comes.
struct Part {
    QString Name;
    QByteArray Data;
};

// The body of a whole book is written into the package as it is made, a
// megabyte at a time, never held whole.
class DocxPartStream final : public QIODevice {
public:
    // Opens itself for writing, as QIODevice refuses writes otherwise. The target must already be
    // open and must outlive this stream.
    explicit DocxPartStream(QIODevice& target) : m_target(target) { open(QIODevice::WriteOnly); }
    // Sends out the rest, but its result is lost here; whoever needs to know calls Flush first, as
    // writePart does.
    ~DocxPartStream() override { Flush(); }
    // A short write counts as failure. Failure is kept: after it the buffer is still emptied, but
    // nothing more reaches the target and each later call returns false.
    bool Flush()
    {
        if (!m_buffer.isEmpty() && m_ok)
            m_ok = m_target.write(m_buffer) == m_buffer.size();
        m_buffer.clear();
        return m_ok;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        m_buffer.append(data, size);
        // Passes the buffer on once it holds 1048576 bytes. Until then the data is reported as
        // written although it is only buffered, so an error of the target can show up in a later
        // write or in the last Flush.
        if (m_buffer.size() >= (1 << 20) && !Flush())
            return -1;
        return size;
    }

private:
    QIODevice& m_target;
    QByteArray m_buffer;
    bool m_ok = true;
};

// Holds the state of one package: relation ids, counters, waiting fields. It is made for a single
// Build, since a second run would go on from the old counts. The document and the layout are kept
// by reference and must outlive it.
class DocxBuilder {
public:
    DocxBuilder(const TAXWLogDocEditor& doc, const TBookDocumentLayout& layout) : m_doc(doc), m_layout(layout) {}

    // The package's parts in their order, each handed to `write` as it is
    // made (the body through its device); false as soon as one fails.
    template <class WritePart>
    bool Build(WritePart&& write)
    {
        // Written before the headers and footers exist, which is why HeaderPartTypes has to
        // foretell their names.
        if (!write(QStringLiteral("[Content_Types].xml"), ContentTypes()))
            return false;
        // Passed as a function on a device, not as bytes; writePart tells the two apart by type
        // and streams this one. The calls made inside also fill m_rels, m_usedPictures and
        // m_extraParts for the steps below.
        if (!write(QStringLiteral("word/document.xml"), [&](QIODevice& device) { DocumentXml(device); }))
            return false;
        // Headers and footers are written while the body's last section is.
        for (Part& p : m_extraParts)
            if (!write(p.Name, std::exchange(p.Data, {})))
                return false;
        std::vector<Part> parts;
        parts.push_back({QStringLiteral("word/styles.xml"), StylesXml()});
        parts.push_back({QStringLiteral("word/numbering.xml"), NumberingXml()});
        parts.push_back({QStringLiteral("word/settings.xml"), SettingsXml()});
        // Holds just the pictures that WritePicture put out, each once. The name must equal the
        // target given to the relation there, with word/ in front.
        for (const TAXWPictureData* pic : m_usedPictures)
            parts.push_back({QStringLiteral("word/media/image%1.%2").arg(pic->Id()).arg(pic->Extension()), pic->Bytes()});
        // Has to follow all calls that add relations, as it writes the list as it stands.
        parts.push_back({QStringLiteral("word/_rels/document.xml.rels"), DocumentRels()});
        parts.push_back({QStringLiteral("docProps/core.xml"), CoreXml()});
        parts.push_back({QStringLiteral("docProps/app.xml"), AppXml()});
        parts.push_back({QStringLiteral("_rels/.rels"), RootRels()});
        for (const Part& p : parts)
            if (!write(p.Name, p.Data))
                return false;
        return true;
    }

private:
    struct Rel {
        QString Id, Type, Target;
    };

    // One XML part: the declaration, what `body` writes, the end.
    template <class F>
    static QByteArray Xml(F&& body)
    {
        // For parts small enough to be built in memory; the body goes through XmlInto to a device
        // instead.
        QByteArray out;
        QXmlStreamWriter x(&out);
        XmlInto(x, body);
        return out;
    }
    template <class F>
    static void XmlInto(QXmlStreamWriter& x, F&& body)
    {
        // The second argument declares the document standalone.
        x.writeStartDocument(QStringLiteral("1.0"), true);
        body(x);
        x.writeEndDocument();
    }

    // Must be called before the root element is started: the stream writer then places the
    // declarations on that element. Without them it would invent prefixes of its own.
    static void WordNamespaces(QXmlStreamWriter& x)
    {
        x.writeNamespace(W, QStringLiteral("w"));
        x.writeNamespace(R, QStringLiteral("r"));
        x.writeNamespace(WP, QStringLiteral("wp"));
        x.writeNamespace(A, QStringLiteral("a"));
        x.writeNamespace(PIC, QStringLiteral("pic"));
    }

    // Ids follow the length of the list: the first call gives rId1, the next rId2. Equal targets
    // are not recognised, so a caller that wants one relation per target has to remember the id,
    // as WritePicture does.
    QString AddRel(const QString& type, const QString& target)
    {
        const QString id = QStringLiteral("rId%1").arg(m_rels.size() + 1);
        m_rels.push_back({id, REL_BASE + type, target});
        return id;
    }

    // ---- runs

    void WriteRunProps(QXmlStreamWriter& x, const TAXWCHPX& c)
    {
        // With nothing set the run has no property element at all and takes everything from its
        // style.
        if (c.IsEmpty())
            return;
        x.writeStartElement(W, QStringLiteral("rPr"));
        if (c.FontName && !c.FontName->isEmpty()) {
            x.writeEmptyElement(W, QStringLiteral("rFonts"));
            x.writeAttribute(W, QStringLiteral("ascii"), *c.FontName);
            x.writeAttribute(W, QStringLiteral("hAnsi"), *c.FontName);
            x.writeAttribute(W, QStringLiteral("cs"), *c.FontName);
        }
        // Three states: unset writes nothing and leaves the style in force, true writes the bare
        // element, false writes it with 0, which switches off what the style turned on.
        const auto toggle = [&](const char* name, const std::optional<bool>& v) {
            if (!v)
                return;
            x.writeEmptyElement(W, QString::fromLatin1(name));
            if (!*v)
                x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("0"));
        };
        toggle("b", c.Bold);
        toggle("i", c.Italic);
        if (c.Color) {
            x.writeEmptyElement(W, QStringLiteral("color"));
            x.writeAttribute(W, QStringLiteral("val"), HexColor(*c.Color));
        }
        if (c.Size) {
            x.writeEmptyElement(W, QStringLiteral("sz"));
            // The size is counted in half points: 10.5 points become 21.
            x.writeAttribute(W, QStringLiteral("val"), QString::number(qRound(*c.Size * 2)));
        }
        if (c.Underline) {
            x.writeEmptyElement(W, QStringLiteral("u"));
            // A set but false underline is written as none, so that it can cancel one from the
            // style.
            x.writeAttribute(W, QStringLiteral("val"), *c.Underline ? QStringLiteral("single") : QStringLiteral("none"));
        }
        if (c.VertPos) {
            x.writeEmptyElement(W, QStringLiteral("vertAlign"));
            // Baseline is written out as well, so a run can take back a raised or lowered position
            // given by its style.
            x.writeAttribute(W, QStringLiteral("val"), *c.VertPos == avpSuperscript ? QStringLiteral("superscript")
                                                       : *c.VertPos == avpSubscript ? QStringLiteral("subscript")
                                                                                    : QStringLiteral("baseline"));
        }
        x.writeEndElement();
    }

    void WriteText(QXmlStreamWriter& x, const QString& text, const TAXWCHPX& c)
    {
        x.writeStartElement(W, QStringLiteral("r"));
        WriteRunProps(x, c);
        x.writeStartElement(W, QStringLiteral("t"));
        // Without it blanks at either end of the text may be dropped, and words split over two
        // runs would grow together.
        x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        x.writeCharacters(XmlText(text));
        x.writeEndElement();
        x.writeEndElement();
    }

    // A field is a chain of runs: begin, instruction, separate, result, end. Each begin needs its
    // end later in the document, possibly in another paragraph; otherwise the text after it is
    // taken into the field.
    void WriteFieldChar(QXmlStreamWriter& x, const char* type)
    {
        x.writeStartElement(W, QStringLiteral("r"));
        x.writeEmptyElement(W, QStringLiteral("fldChar"));
        x.writeAttribute(W, QStringLiteral("fldCharType"), QString::fromLatin1(type));
        x.writeEndElement();
    }

    void WriteInstr(QXmlStreamWriter& x, const QString& code)
    {
        x.writeStartElement(W, QStringLiteral("r"));
        x.writeStartElement(W, QStringLiteral("instrText"));
        x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        // The instruction stands between blanks, PAGE for instance with one on each side; the
        // preserve mark above keeps them.
        x.writeCharacters(u' ' + XmlText(code) + u' ');
        x.writeEndElement();
        x.writeEndElement();
    }

    // A complete field within one paragraph. The result is what a reader shows until it updates
    // the field, and the character properties apply to the result alone.
    void WriteField(QXmlStreamWriter& x, const QString& code, const QString& result, const TAXWCHPX& c)
    {
        WriteFieldChar(x, "begin");
        WriteInstr(x, code);
        WriteFieldChar(x, "separate");
        WriteText(x, result, c);
        WriteFieldChar(x, "end");
    }

    void WritePicture(QXmlStreamWriter& x, const TAXWGraphicPicture& pic)
    {
        const TAXWPictureData* data = pic.Data();
        // Yields an empty string for a picture not met before. The reference stays valid through
        // AddRel, which does not touch this hash. A picture shown twice thus gets one relation and
        // one file but two drawings.
        QString& rel = m_pictureRels[data];
        if (rel.isEmpty()) {
            rel = AddRel(QStringLiteral("image"), QStringLiteral("media/image%1.%2").arg(data->Id()).arg(data->Extension()));
            m_usedPictures.push_back(data);
        }
        // Counted per drawing, not per picture, because drawing ids should differ even where the
        // same image is shown again.
        const int id = ++m_drawingId;
        x.writeStartElement(W, QStringLiteral("r"));
        x.writeStartElement(W, QStringLiteral("drawing"));
        x.writeStartElement(WP, QStringLiteral("inline"));
        // An inline picture sits in the text line like a character; no extra distance is kept
        // around it.
        for (const char* side : {"distT", "distB", "distL", "distR"})
            x.writeAttribute(QString::fromLatin1(side), QStringLiteral("0"));
        x.writeEmptyElement(WP, QStringLiteral("extent"));
        // The size is given twice, here for the space in the line and below for the shape itself;
        // both must agree. A picture of 100 by 50 points has 1270000 by 635000.
        x.writeAttribute(QStringLiteral("cx"), Emu(pic.Width()));
        x.writeAttribute(QStringLiteral("cy"), Emu(pic.Height()));
        x.writeEmptyElement(WP, QStringLiteral("docPr"));
        x.writeAttribute(QStringLiteral("id"), QString::number(id));
        x.writeAttribute(QStringLiteral("name"), QStringLiteral("Picture %1").arg(id));
        x.writeStartElement(A, QStringLiteral("graphic"));
        x.writeStartElement(A, QStringLiteral("graphicData"));
        x.writeAttribute(QStringLiteral("uri"), PIC);
        x.writeStartElement(PIC, QStringLiteral("pic"));
        x.writeStartElement(PIC, QStringLiteral("nvPicPr"));
        x.writeEmptyElement(PIC, QStringLiteral("cNvPr"));
        x.writeAttribute(QStringLiteral("id"), QString::number(id));
        x.writeAttribute(QStringLiteral("name"), QStringLiteral("image%1.%2").arg(data->Id()).arg(data->Extension()));
        x.writeEmptyElement(PIC, QStringLiteral("cNvPicPr"));
        x.writeEndElement();
        x.writeStartElement(PIC, QStringLiteral("blipFill"));
        x.writeEmptyElement(A, QStringLiteral("blip"));
        // The image is reached through its relation id, not through a file name.
        x.writeAttribute(R, QStringLiteral("embed"), rel);
        // Stretches the image over the whole frame: the shown size comes from Width and Height
        // alone, so the right proportions have to be in those two.
        x.writeStartElement(A, QStringLiteral("stretch"));
        x.writeEmptyElement(A, QStringLiteral("fillRect"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeStartElement(PIC, QStringLiteral("spPr"));
        x.writeStartElement(A, QStringLiteral("xfrm"));
        x.writeEmptyElement(A, QStringLiteral("off"));
        x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        x.writeEmptyElement(A, QStringLiteral("ext"));
        x.writeAttribute(QStringLiteral("cx"), Emu(pic.Width()));
        x.writeAttribute(QStringLiteral("cy"), Emu(pic.Height()));
        x.writeEndElement();
        x.writeStartElement(A, QStringLiteral("prstGeom"));
        x.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
        x.writeEmptyElement(A, QStringLiteral("avLst"));
        x.writeEndElement();
        x.writeEndElement();  // spPr
        x.writeEndElement();  // pic
        x.writeEndElement();  // graphicData
        x.writeEndElement();  // graphic
        x.writeEndElement();  // inline
        x.writeEndElement();  // drawing
        x.writeEndElement();  // r
    }

    // ---- paragraphs

    void WriteTabs(QXmlStreamWriter& x, const TAXWTabStops& tabs)
    {
        // The positions are written as they come from the tab list, in twips.
        x.writeStartElement(W, QStringLiteral("tabs"));
        for (const TAXWTabStop& t : tabs.Items()) {
            x.writeEmptyElement(W, QStringLiteral("tab"));
            x.writeAttribute(W, QStringLiteral("val"), t.Alignment == atsaRight    ? QStringLiteral("right")
                                                       : t.Alignment == atsaCenter ? QStringLiteral("center")
                                                       : t.Alignment == atsaDecimal ? QStringLiteral("decimal")
                                                                                    : QStringLiteral("left"));
            // Dots are the one leader passed on; a tab with another leader appears as plain space.
            if (t.Leader == atslDot)
                x.writeAttribute(W, QStringLiteral("leader"), QStringLiteral("dot"));
            x.writeAttribute(W, QStringLiteral("pos"), Twips(t.Position));
        }
        x.writeEndElement();
    }

    // Serves paragraphs and style definitions alike. A style passes no paragraph and so gets no
    // numbering, tab stops or section. The schema defines the child elements as a sequence, so the
    // blocks below must keep their order. For lineAt, a negative value means a rule above, a
    // positive one a rule below and 0 none.
    void WriteParaProps(QXmlStreamWriter& x, const TAXWPAPX& p, const TAXWLogPara* para, int lineAt)
    {
        x.writeStartElement(W, QStringLiteral("pPr"));
        if (!p.Style.isEmpty()) {
            x.writeEmptyElement(W, QStringLiteral("pStyle"));
            x.writeAttribute(W, QStringLiteral("val"), StyleId(p.Style));
        }
        // As with bold, a set but false value is written as 0 to undo the one of the style.
        if (p.KeepNext) {
            x.writeEmptyElement(W, QStringLiteral("keepNext"));
            if (!*p.KeepNext)
                x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("0"));
        }
        // Level 0 is the one level that NumberingXml defines; the id ties the paragraph to the
        // list written there.
        if (para && para->Numbering()) {
            x.writeStartElement(W, QStringLiteral("numPr"));
            x.writeEmptyElement(W, QStringLiteral("ilvl"));
            x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("0"));
            x.writeEmptyElement(W, QStringLiteral("numId"));
            x.writeAttribute(W, QStringLiteral("val"), QString::number(para->Numbering()->Id()));
            x.writeEndElement();
        }
        if (lineAt != 0) {
            // A rule in the paragraph: a border above (first) or below it.
            x.writeStartElement(W, QStringLiteral("pBdr"));
            x.writeEmptyElement(W, lineAt < 0 ? QStringLiteral("top") : QStringLiteral("bottom"));
            x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("single"));
            // Border widths count in eighths of a point, so 4 is half a point; the space below is
            // in whole points.
            x.writeAttribute(W, QStringLiteral("sz"), QStringLiteral("4"));
            x.writeAttribute(W, QStringLiteral("space"), QStringLiteral("1"));
            x.writeAttribute(W, QStringLiteral("color"), QStringLiteral("auto"));
            x.writeEndElement();
        }
        // The pattern clear means no pattern, so the fill colour shows as a plain background
        // behind the paragraph.
        if (p.Color) {
            x.writeEmptyElement(W, QStringLiteral("shd"));
            x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("clear"));
            x.writeAttribute(W, QStringLiteral("color"), QStringLiteral("auto"));
            x.writeAttribute(W, QStringLiteral("fill"), HexColor(*p.Color));
        }
        if (para && para->HasTabStops())
            WriteTabs(x, para->TabStops());
        // Names only the side that is set; a missing attribute leaves the style's value in force.
        if (p.SpaceBefore || p.SpaceAfter) {
            x.writeEmptyElement(W, QStringLiteral("spacing"));
            if (p.SpaceBefore)
                x.writeAttribute(W, QStringLiteral("before"), Twips(*p.SpaceBefore));
            if (p.SpaceAfter)
                x.writeAttribute(W, QStringLiteral("after"), Twips(*p.SpaceAfter));
        }
        // The number hangs to the left of the text. With a left indent of 10 points and a
        // numbering indent of 18, left is 28 points (560) and hanging 18 (360): the number starts
        // at 10, the text at 28.
        if (p.IndentLeft || (para && para->Numbering())) {
            x.writeEmptyElement(W, QStringLiteral("ind"));
            const double hang = para && para->Numbering() ? para->Numbering()->Indent : 0;
            x.writeAttribute(W, QStringLiteral("left"), Twips(p.IndentLeft.value_or(0) + hang));
            if (hang > 0)
                x.writeAttribute(W, QStringLiteral("hanging"), Twips(hang));
        }
        if (p.Alignment) {
            x.writeEmptyElement(W, QStringLiteral("jc"));
            // The format calls justified text both.
            x.writeAttribute(W, QStringLiteral("val"), *p.Alignment == axptaCenter  ? QStringLiteral("center")
                                                       : *p.Alignment == axptaRight ? QStringLiteral("right")
                                                       : *p.Alignment == axptaJustify ? QStringLiteral("both")
                                                                                      : QStringLiteral("left"));
        }
        if (p.OutlineLevel) {
            x.writeEmptyElement(W, QStringLiteral("outlineLvl"));
            x.writeAttribute(W, QStringLiteral("val"), QString::number(*p.OutlineLevel));
        }
        // A section other than the last is closed by the properties of its final paragraph, and
        // they have to follow the other properties written here.
        if (para && para->SectionEnd())
            WriteSectPr(x, *para->SectionEnd());
        x.writeEndElement();
    }

    void WritePara(QXmlStreamWriter& x, const TAXWLogPara& para, bool inBody)
    {
        // A rule as the first item becomes a border above the paragraph, a later one a border
        // below; of several, the last decides. It has to be known before the properties are
        // written, which is why the content is looked through in advance.
        int lineAt = 0;
        for (size_t i = 0; i < para.Content().size(); ++i)
            if (para.Content()[i].kind == TAXWInline::HorizontalLine)
                lineAt = i == 0 ? -1 : 1;
        x.writeStartElement(W, QStringLiteral("p"));
        WriteParaProps(x, para.PAPX(), &para, lineAt);
        // A field that begins after a heading's text begins with the next paragraph.
        const bool empty = para.IsEmpty();
        // Opens the field left waiting by an earlier paragraph, ahead of this paragraph's own
        // content, so that the content belongs to the field's result.
        if (m_pendingFieldBegin) {
            WriteFieldChar(x, "begin");
            WriteInstr(x, *m_pendingFieldBegin);
            WriteFieldChar(x, "separate");
            m_pendingFieldBegin.reset();
        }
        if (para.FieldBegin()) {
            // The switches tell the kind: a code beginning with \o belongs to a table of contents,
            // all others to an index. A code of \o "1-3" gives TOC \o "1-3".
            const QString code = (para.FieldBegin()->Code.startsWith(QLatin1String("\\o")) ? QStringLiteral("TOC ")
                                                                                          : QStringLiteral("INDEX ")) +
                                 para.FieldBegin()->Code;
            if (empty) {
                WriteFieldChar(x, "begin");
                WriteInstr(x, code);
                WriteFieldChar(x, "separate");
            } else {
                // Updating a field replaces everything from its separate mark to its end. The
                // heading therefore stays outside, and the begin waits for the next paragraph.
                // There is room for one waiting code.
                m_pendingFieldBegin = code;
            }
        }
        // A count, as several fields may end in one paragraph. An empty paragraph closes them at
        // once and leaves 0 for the loop at the bottom; otherwise they close after the content,
        // which so stays inside the result.
        int ends = para.FieldEnds();
        if (empty)
            for (; ends > 0; --ends)
                WriteFieldChar(x, "end");
        // A bookmark opens where it stands and reaches to the end of the paragraph, where the ids
        // gathered here are closed.
        QStringList openBookmarks;
        for (const TAXWInline& c : para.Content()) {
            switch (c.kind) {
            case TAXWInline::Run:
                WriteText(x, c.Text, c.Chpx());
                break;
            case TAXWInline::Tab:
                x.writeStartElement(W, QStringLiteral("r"));
                WriteRunProps(x, c.Chpx());
                x.writeEmptyElement(W, QStringLiteral("tab"));
                x.writeEndElement();
                break;
            case TAXWInline::Break:
                x.writeStartElement(W, QStringLiteral("r"));
                x.writeEmptyElement(W, QStringLiteral("br"));
                // Without a type the element is an ordinary line break.
                if (c.BreakType == acrbtPageBreak)
                    x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("page"));
                x.writeEndElement();
                break;
            case TAXWInline::Bookmark:
                if (c.Text.startsWith(QLatin1String("_endof"))) {
                    // Pagination has decided: a page break or nothing.
                    if (inBody && m_layout.MarkerBreaks().contains(c.Text)) {
                        x.writeStartElement(W, QStringLiteral("r"));
                        x.writeEmptyElement(W, QStringLiteral("br"));
                        x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("page"));
                        x.writeEndElement();
                    }
                    break;
                }
                x.writeEmptyElement(W, QStringLiteral("bookmarkStart"));
                // The end mark finds its start by this id, so the count runs on through the whole
                // document, headers and footers included, and does not restart per paragraph.
                x.writeAttribute(W, QStringLiteral("id"), QString::number(++m_bookmarkId));
                x.writeAttribute(W, QStringLiteral("name"), XmlText(c.Text));
                openBookmarks << QString::number(m_bookmarkId);
                break;
            case TAXWInline::Field: {
                const bool page = c.Instruction.trimmed().compare(QLatin1String("PAGE"), Qt::CaseInsensitive) == 0;
                WriteField(x, c.Instruction.trimmed(), page ? c.Text : c.Text, c.Chpx());
                break;
            }
            case TAXWInline::PageRef: {
                // The page comes from the layout, so the number is right before the reader updates
                // any field. Page 0 stands for no known page and gives an empty result. The \h
                // switch makes the number a link to the bookmark.
                const int page = m_layout.BookmarkPage(c.Text);
                WriteField(x, QStringLiteral("PAGEREF %1 \\h").arg(c.Text), page ? QString::number(page) : QString(), c.Chpx());
                break;
            }
            case TAXWInline::IndexPages:
                // The layout has already joined the page numbers into one text, which goes out as
                // a plain run and not as a field of its own.
                WriteText(x, m_layout.IndexPagesText(c.Text, c.Instruction), c.Chpx());
                break;
            case TAXWInline::Image:
                // An item without a picture or without image data is passed over and leaves
                // nothing in the text.
                if (c.Picture && c.Picture->Data())
                    WritePicture(x, *c.Picture);
                break;
            // Nothing to write here, as the rule already went out as a paragraph border.
            case TAXWInline::HorizontalLine:
                break;
            }
        }
        for (const QString& id : openBookmarks) {
            x.writeEmptyElement(W, QStringLiteral("bookmarkEnd"));
            x.writeAttribute(W, QStringLiteral("id"), id);
        }
        // Index entries print nothing, so they have no separate mark and no result. A reference
        // with text Berlin and index o gives XE "Berlin" \f "o"; the \f switch assigns the entry
        // to that index.
        for (const TIndexReference& ref : para.IndexReferences()) {
            WriteFieldChar(x, "begin");
            WriteInstr(x, QStringLiteral("XE \"%1\" \\f \"%2\"").arg(FieldText(ref.Text.trimmed()), ref.Index));
            WriteFieldChar(x, "end");
        }
        for (; ends > 0; --ends)
            WriteFieldChar(x, "end");
        x.writeEndElement();
    }

    // ---- tables

    void WriteBorder(QXmlStreamWriter& x, const char* side, const std::optional<TAXWBorder>& b)
    {
        // An unset side writes nothing and leaves the table's setting; a side with another style
        // than single or without width is written as nil, which removes the line.
        if (!b)
            return;
        x.writeEmptyElement(W, QString::fromLatin1(side));
        const bool none = b->FStyle != stbSingle || b->FWidth <= 0;
        x.writeAttribute(W, QStringLiteral("val"), none ? QStringLiteral("nil") : QStringLiteral("single"));
        if (!none) {
            // Eighths of a point, held between 2 and 96: half a point gives 4, a tenth of a point
            // would give 1 and is raised to 2, and 20 points are cut to 96, which is 12 points.
            x.writeAttribute(W, QStringLiteral("sz"), QString::number(std::clamp(qRound(b->FWidth * 8), 2, 96)));
            x.writeAttribute(W, QStringLiteral("space"), QString::number(qRound(b->FSpace)));
            x.writeAttribute(W, QStringLiteral("color"), HexColor(b->FColor));
        }
    }

    // The type dxa says that the number is in twentieths of a point, which is what Twips returns.
    void WriteMargin(QXmlStreamWriter& x, const char* side, double points)
    {
        x.writeEmptyElement(W, QString::fromLatin1(side));
        x.writeAttribute(W, QStringLiteral("w"), Twips(points));
        x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("dxa"));
    }

    void WriteTable(QXmlStreamWriter& x, const TAXWTable& t, double width)
    {
        // Column widths for the space at hand. The gridCol elements and the cell widths below are
        // both taken from this list, so they agree.
        const std::vector<double> grid = t.GridWidths(width);
        x.writeStartElement(W, QStringLiteral("tbl"));
        x.writeStartElement(W, QStringLiteral("tblPr"));
        x.writeEmptyElement(W, QStringLiteral("tblW"));
        x.writeAttribute(W, QStringLiteral("w"), QStringLiteral("0"));
        x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("auto"));
        // Left is the default and is not written; whatever is neither left nor right is centred.
        if (t.TAPX().Alignment != axptaLeft) {
            x.writeEmptyElement(W, QStringLiteral("jc"));
            x.writeAttribute(W, QStringLiteral("val"), t.TAPX().Alignment == axptaRight ? QStringLiteral("right")
                                                                                          : QStringLiteral("center"));
        }
        // Keeps the widths of the grid: otherwise the reader would fit the columns to their
        // content, and the tables would no longer match the pages that the layout worked out.
        x.writeEmptyElement(W, QStringLiteral("tblLayout"));
        x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("fixed"));
        x.writeStartElement(W, QStringLiteral("tblCellMar"));
        WriteMargin(x, "top", t.TAPX().CellMargTop);
        WriteMargin(x, "left", t.TAPX().CellMargLeft);
        WriteMargin(x, "bottom", t.TAPX().CellMargBottom);
        WriteMargin(x, "right", t.TAPX().CellMargRight);
        x.writeEndElement();
        x.writeEndElement();  // tblPr
        x.writeStartElement(W, QStringLiteral("tblGrid"));
        for (double w : grid) {
            x.writeEmptyElement(W, QStringLiteral("gridCol"));
            x.writeAttribute(W, QStringLiteral("w"), Twips(w));
        }
        x.writeEndElement();
        for (int r = 0; r < t.RowCount(); ++r) {
            const TAXWTableRow* row = t.GetRows(r);
            x.writeStartElement(W, QStringLiteral("tr"));
            // A height is a minimum, and the row grows with its content. At 0 or below it is left
            // to the content altogether.
            if (row->AHeight > 0) {
                x.writeStartElement(W, QStringLiteral("trPr"));
                x.writeEmptyElement(W, QStringLiteral("trHeight"));
                x.writeAttribute(W, QStringLiteral("val"), Twips(row->AHeight));
                x.writeAttribute(W, QStringLiteral("hRule"), QStringLiteral("atLeast"));
                x.writeEndElement();
            }
            int col = 0;
            for (const auto& cellPtr : row->Cells) {
                const TAXWTableCell& cell = *cellPtr;
                // Adds up the columns the cell covers. With columns of 100, 50 and 50 points and
                // spans of 1 and 2, both cells are 100 wide. Columns beyond the grid add nothing,
                // so a span that is too large cannot read past the list.
                double w = 0;
                for (int c = col; c < col + cell.GridSpan && c < int(grid.size()); ++c)
                    w += grid[size_t(c)];
                col += cell.GridSpan;
                const TAXWTableCellProps& p = cell.Props();
                x.writeStartElement(W, QStringLiteral("tc"));
                x.writeStartElement(W, QStringLiteral("tcPr"));
                x.writeEmptyElement(W, QStringLiteral("tcW"));
                x.writeAttribute(W, QStringLiteral("w"), Twips(w));
                x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("dxa"));
                if (cell.GridSpan > 1) {
                    x.writeEmptyElement(W, QStringLiteral("gridSpan"));
                    x.writeAttribute(W, QStringLiteral("val"), QString::number(cell.GridSpan));
                }
                // Cells merged downwards all stay in the file: the top one says restart, and those
                // below carry the bare element, which means continue. If both flags are set, the
                // start wins.
                if (cell.VMergeStart || cell.VMergeContinue) {
                    x.writeEmptyElement(W, QStringLiteral("vMerge"));
                    if (cell.VMergeStart)
                        x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("restart"));
                }
                // The element is opened only if some side is set. The sides follow the sequence of
                // the schema, as do the cell properties as a whole.
                if (p.Top || p.Left || p.Bottom || p.Right || p.InsideH || p.InsideV) {
                    x.writeStartElement(W, QStringLiteral("tcBorders"));
                    WriteBorder(x, "top", p.Top);
                    WriteBorder(x, "left", p.Left);
                    WriteBorder(x, "bottom", p.Bottom);
                    WriteBorder(x, "right", p.Right);
                    WriteBorder(x, "insideH", p.InsideH);
                    WriteBorder(x, "insideV", p.InsideV);
                    x.writeEndElement();
                }
                if (p.Shading) {
                    x.writeEmptyElement(W, QStringLiteral("shd"));
                    x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("clear"));
                    x.writeAttribute(W, QStringLiteral("color"), QStringLiteral("auto"));
                    x.writeAttribute(W, QStringLiteral("fill"), HexColor(*p.Shading));
                }
                // These take the place of the table's own cell margins, side by side; a side that
                // is not set keeps the table's value.
                if (p.MargLeft || p.MargTop || p.MargRight || p.MargBottom) {
                    x.writeStartElement(W, QStringLiteral("tcMar"));
                    if (p.MargTop)
                        WriteMargin(x, "top", *p.MargTop);
                    if (p.MargLeft)
                        WriteMargin(x, "left", *p.MargLeft);
                    if (p.MargBottom)
                        WriteMargin(x, "bottom", *p.MargBottom);
                    if (p.MargRight)
                        WriteMargin(x, "right", *p.MargRight);
                    x.writeEndElement();
                }
                // Top is the default and needs no element.
                if (cell.FAlignVert != atcavTop) {
                    x.writeEmptyElement(W, QStringLiteral("vAlign"));
                    x.writeAttribute(W, QStringLiteral("val"), cell.FAlignVert == atcavCenter ? QStringLiteral("center")
                                                                                              : QStringLiteral("bottom"));
                }
                x.writeEndElement();  // tcPr
                // Cells may hold tables again, so this recurses. The width matters for such inner
                // tables and is kept at 12 points or more; inBody is false, so page break markers
                // in cells are ignored.
                WriteItems(x, cell.Paras(), std::max(12.0, w), false, true);
                x.writeEndElement();  // tc
            }
            x.writeEndElement();  // tr
        }
        x.writeEndElement();  // tbl
    }

    // A list ends with a paragraph where the format needs one (cells).
    void WriteItems(QXmlStreamWriter& x, const TAXWLogParas& paras, double width, bool inBody, bool endWithPara)
    {
        // Starts as true so that a list whose tables are all skipped for lack of rows still gets
        // its closing paragraph below.
        bool lastWasTable = true;
        for (int i = 0; i < paras.Count(); ++i) {
            const TAXWLogItem* item = paras.ItemAt(i);
            if (item->IsTable()) {
                // A table needs a row to be valid.
                if (static_cast<const TAXWTable&>(*item).RowCount() == 0)
                    continue;
                // The check on i keeps a table at the very start from getting an empty paragraph
                // before it.
                if (lastWasTable && i > 0) {
                    // Two tables in a row would join: an empty paragraph between.
                    x.writeEmptyElement(W, QStringLiteral("p"));
                }
                WriteTable(x, static_cast<const TAXWTable&>(*item), width);
                lastWasTable = true;
            } else {
                WritePara(x, static_cast<const TAXWLogPara&>(*item), inBody);
                lastWasTable = false;
            }
        }
        // A cell without content, or one that ends with a table, would not be valid; the empty
        // paragraph closes it.
        if (endWithPara && (lastWasTable || paras.Count() == 0))
            x.writeEmptyElement(W, QStringLiteral("p"));
    }

    // ---- sections, headers, footers

    QString HeaderPart(const TAXWHeaderFooter* hf, bool header)
    {
        // One count for headers and footers together: two headers and a footer become header1,
        // header2 and footer3. HeaderPartTypes foretells these names and has to count the same
        // way.
        const int n = ++m_headerCount;
        const QString name = (header ? QStringLiteral("header%1.xml") : QStringLiteral("footer%1.xml")).arg(n);
        const QByteArray out = Xml([&](QXmlStreamWriter& x) {
            WordNamespaces(x);
            x.writeStartElement(W, header ? QStringLiteral("hdr") : QStringLiteral("ftr"));
            WriteItems(x, hf->Paras(), m_doc.SEP.ClientWidth(), false, true);
            x.writeEndElement();
        });
        // Kept until the body is done, because this runs while the body is being written and the
        // package takes one part at a time.
        m_extraParts.push_back({QStringLiteral("word/") + name, out});
        return AddRel(header ? QStringLiteral("header") : QStringLiteral("footer"), name);
    }

    // The parts of the headers and footers with their content types, in the
    // order the first section writes them (HeaderPart): known before the
    // body, so that the content types lead the package.
    std::vector<std::pair<QString, QString>> HeaderPartTypes() const
    {
        // The order of this array must equal that of the four ref calls in WriteSectPr, and
        // missing ones are skipped in both. With a default header and a first-page footer, the
        // names are header1 and footer2. If the two places differed, the content types would name
        // parts that the package does not hold.
        std::vector<std::pair<QString, QString>> types;
        const std::pair<const TAXWHeaderFooter*, bool> all[] = {{m_doc.Headers.Default_(), true},
                                                                {m_doc.Headers.First(), true},
                                                                {m_doc.Footers.Default_(), false},
                                                                {m_doc.Footers.First(), false}};
        for (const auto& [hf, header] : all)
            if (hf)
                types.push_back({(header ? QStringLiteral("/word/header%1.xml") : QStringLiteral("/word/footer%1.xml"))
                                     .arg(types.size() + 1),
                                 header ? QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml")
                                        : QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml")});
        return types;
    }

    // Called for each section in the order of the text: from the paragraph that ends a section
    // and, for the last one, from DocumentXml. The elements again have to keep the sequence of the
    // schema.
    void WriteSectPr(QXmlStreamWriter& x, const TAXWSEP& sep)
    {
        x.writeStartElement(W, QStringLiteral("sectPr"));
        const bool first = !m_sectionWritten;
        if (first) {
            // Headers and footers are named in the first section; the
            // others take them over.
            const auto ref = [&](const char* element, const char* type, const TAXWHeaderFooter* hf, bool header) {
                if (!hf)
                    return;
                // Makes the whole part and its relation before the reference is written, as the
                // reference needs the id.
                const QString id = HeaderPart(hf, header);
                x.writeEmptyElement(W, QString::fromLatin1(element));
                x.writeAttribute(W, QStringLiteral("type"), QString::fromLatin1(type));
                x.writeAttribute(R, QStringLiteral("id"), id);
            };
            ref("headerReference", "default", m_doc.Headers.Default_(), true);
            ref("headerReference", "first", m_doc.Headers.First(), true);
            ref("footerReference", "default", m_doc.Footers.Default_(), false);
            ref("footerReference", "first", m_doc.Footers.First(), false);
        }
        // Later sections can go on upon the same page. Any other kind gets no type element, which
        // by default means that the section starts on a new page.
        if (sep.FType == astContinous && !first) {
            x.writeEmptyElement(W, QStringLiteral("type"));
            x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("continuous"));
        }
        x.writeEmptyElement(W, QStringLiteral("pgSz"));
        x.writeAttribute(W, QStringLiteral("w"), Twips(sep.PageWidth()));
        x.writeAttribute(W, QStringLiteral("h"), Twips(sep.PageHeight()));
        // Only a mark beside the sizes: width and height are written as the section gives them and
        // are not swapped here.
        if (sep.Landscape)
            x.writeAttribute(W, QStringLiteral("orient"), QStringLiteral("landscape"));
        x.writeEmptyElement(W, QStringLiteral("pgMar"));
        x.writeAttribute(W, QStringLiteral("top"), Twips(sep.FMargTop));
        x.writeAttribute(W, QStringLiteral("right"), Twips(sep.FMargRight));
        x.writeAttribute(W, QStringLiteral("bottom"), Twips(sep.FMargBottom));
        x.writeAttribute(W, QStringLiteral("left"), Twips(sep.FMargLeft));
        x.writeAttribute(W, QStringLiteral("header"), Twips(sep.FMargHeader));
        x.writeAttribute(W, QStringLiteral("footer"), Twips(sep.FMargFooter));
        x.writeAttribute(W, QStringLiteral("gutter"), QStringLiteral("0"));
        // A start at 1 is what the reader does by itself, so only higher numbers are written, and
        // just for the first section; the following ones count on.
        if (first && m_doc.FStartPageNum > 1) {
            x.writeEmptyElement(W, QStringLiteral("pgNumType"));
            x.writeAttribute(W, QStringLiteral("start"), QString::number(m_doc.FStartPageNum));
        }
        x.writeEmptyElement(W, QStringLiteral("cols"));
        x.writeAttribute(W, QStringLiteral("space"), Twips(sep.ColumnSpace));
        if (sep.Columns > 1)
            x.writeAttribute(W, QStringLiteral("num"), QString::number(sep.Columns));
        // Without this element the reader ignores headers and footers of type first.
        if (first && (m_doc.Headers.First() || m_doc.Footers.First()))
            x.writeEmptyElement(W, QStringLiteral("titlePg"));
        x.writeEndElement();
        m_sectionWritten = true;
    }

    void DocumentXml(QIODevice& device)
    {
        // Writes straight to the device, so the body's XML is not gathered in memory as it is for
        // the other parts.
        QXmlStreamWriter writer(&device);
        XmlInto(writer, [&](QXmlStreamWriter& x) {
            WordNamespaces(x);
            x.writeStartElement(W, QStringLiteral("document"));
            x.writeStartElement(W, QStringLiteral("body"));
            WriteItems(x, m_doc.Paras, m_doc.SEP.ClientWidth(), true, true);
            // The properties of the last section stand at the end of the body. If no paragraph
            // closed a section before, this is also the first one and brings the headers and
            // footers with it.
            WriteSectPr(x, m_doc.SEP);
            x.writeEndElement();
            x.writeEndElement();
        });
    }

    // ---- the other parts

    QByteArray StylesXml()
    {
        return Xml([&](QXmlStreamWriter& x) {
            x.writeNamespace(W, QStringLiteral("w"));
            x.writeStartElement(W, QStringLiteral("styles"));
            x.writeStartElement(W, QStringLiteral("docDefaults"));
            x.writeStartElement(W, QStringLiteral("rPrDefault"));
            // What applies where neither style nor run says anything: Arial in 10 points, written
            // as 20 half points.
            TAXWCHPX base;
            base.FontName = QStringLiteral("Arial");
            base.Size = 10;
            WriteRunProps(x, base);
            x.writeEndElement();
            x.writeStartElement(W, QStringLiteral("pPrDefault"));
            x.writeStartElement(W, QStringLiteral("pPr"));
            x.writeEmptyElement(W, QStringLiteral("spacing"));
            x.writeAttribute(W, QStringLiteral("after"), QStringLiteral("0"));
            // With the rule auto, 240 means single line spacing.
            x.writeAttribute(W, QStringLiteral("line"), QStringLiteral("240"));
            x.writeAttribute(W, QStringLiteral("lineRule"), QStringLiteral("auto"));
            x.writeEndElement();
            x.writeEndElement();
            x.writeEndElement();  // docDefaults
            // The other styles are based on Normal, so a definition of it must exist; if the
            // document has none, a bare one is added after the loop.
            bool hasNormal = false;
            for (int i = 0; i < m_doc.Styles.Count(); ++i) {
                const TAXWParaStyle* s = m_doc.Styles.At(i);
                const bool normal = s->Name() == u"Normal";
                hasNormal |= normal;
                x.writeStartElement(W, QStringLiteral("style"));
                x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("paragraph"));
                x.writeAttribute(W, QStringLiteral("styleId"), StyleId(s->Name()));
                if (normal)
                    x.writeAttribute(W, QStringLiteral("default"), QStringLiteral("1"));
                x.writeEmptyElement(W, QStringLiteral("name"));
                // The name stays as it is for display; references use the shortened id.
                x.writeAttribute(W, QStringLiteral("val"), s->Name());
                if (!normal) {
                    x.writeEmptyElement(W, QStringLiteral("basedOn"));
                    x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("Normal"));
                }
                x.writeEmptyElement(W, QStringLiteral("qFormat"));
                TAXWPAPX p = s->PAPX();
                // Cleared on a copy: a style reference would otherwise be written inside the
                // style's own definition.
                p.Style.clear();
                WriteParaProps(x, p, nullptr, 0);
                WriteRunProps(x, s->CHPX());
                x.writeEndElement();
            }
            if (!hasNormal) {
                x.writeStartElement(W, QStringLiteral("style"));
                x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("paragraph"));
                x.writeAttribute(W, QStringLiteral("styleId"), QStringLiteral("Normal"));
                x.writeAttribute(W, QStringLiteral("default"), QStringLiteral("1"));
                x.writeEmptyElement(W, QStringLiteral("name"));
                x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("Normal"));
                x.writeEndElement();
            }
            x.writeEndElement();
        });
    }

    QByteArray NumberingXml()
    {
        return Xml([&](QXmlStreamWriter& x) {
            x.writeNamespace(W, QStringLiteral("w"));
            x.writeStartElement(W, QStringLiteral("numbering"));
            // Each list gets a definition and an instance with the same id, so each counts from 1
            // by itself. The schema wants all definitions before the first instance, hence two
            // loops over the same lists.
            for (const auto& n : m_doc.Numberings()) {
                x.writeStartElement(W, QStringLiteral("abstractNum"));
                x.writeAttribute(W, QStringLiteral("abstractNumId"), QString::number(n->Id()));
                x.writeStartElement(W, QStringLiteral("lvl"));
                x.writeAttribute(W, QStringLiteral("ilvl"), QStringLiteral("0"));
                const auto val = [&](const char* element, const QString& v) {
                    x.writeEmptyElement(W, QString::fromLatin1(element));
                    x.writeAttribute(W, QStringLiteral("val"), v);
                };
                val("start", QStringLiteral("1"));
                val("numFmt", QStringLiteral("decimal"));
                // The %1 is for Word, which puts the number of the level there; it is not filled
                // in by Qt.
                val("lvlText", QStringLiteral("%1."));
                val("lvlJc", QStringLiteral("left"));
                x.writeStartElement(W, QStringLiteral("pPr"));
                x.writeEmptyElement(W, QStringLiteral("ind"));
                // Used as the default; paragraphs in the list write their own indent in
                // WriteParaProps, where the left indent is added.
                x.writeAttribute(W, QStringLiteral("left"), Twips(n->Indent));
                x.writeAttribute(W, QStringLiteral("hanging"), Twips(n->Indent));
                x.writeEndElement();
                x.writeEndElement();  // lvl
                x.writeEndElement();  // abstractNum
            }
            for (const auto& n : m_doc.Numberings()) {
                x.writeStartElement(W, QStringLiteral("num"));
                x.writeAttribute(W, QStringLiteral("numId"), QString::number(n->Id()));
                x.writeEmptyElement(W, QStringLiteral("abstractNumId"));
                x.writeAttribute(W, QStringLiteral("val"), QString::number(n->Id()));
                x.writeEndElement();
            }
            x.writeEndElement();
        });
    }

    QByteArray SettingsXml()
    {
        return Xml([&](QXmlStreamWriter& x) {
            x.writeNamespace(W, QStringLiteral("w"));
            x.writeStartElement(W, QStringLiteral("settings"));
            // The contents and indexes are brought up to date when the file opens.
            x.writeEmptyElement(W, QStringLiteral("updateFields"));
            x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("true"));
            x.writeEmptyElement(W, QStringLiteral("defaultTabStop"));
            // In twips: a tab stop every 36 points, half an inch, where a paragraph sets none.
            x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("720"));
            x.writeEndElement();
        });
    }

    // Adds to m_rels on each call, so it may run once only. Nobody needs the ids of these three,
    // as a reader finds the parts by relation type; after three relations from the body they
    // become rId4 to rId6.
    QByteArray DocumentRels()
    {
        AddRel(QStringLiteral("styles"), QStringLiteral("styles.xml"));
        AddRel(QStringLiteral("numbering"), QStringLiteral("numbering.xml"));
        AddRel(QStringLiteral("settings"), QStringLiteral("settings.xml"));
        return RelsXml(m_rels);
    }

    QByteArray RelsXml(const std::vector<Rel>& rels)
    {
        return Xml([&](QXmlStreamWriter& x) {
            const QString ns = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
            x.writeDefaultNamespace(ns);
            x.writeStartElement(ns, QStringLiteral("Relationships"));
            for (const Rel& r : rels) {
                x.writeEmptyElement(ns, QStringLiteral("Relationship"));
                x.writeAttribute(QStringLiteral("Id"), r.Id);
                x.writeAttribute(QStringLiteral("Type"), r.Type);
                x.writeAttribute(QStringLiteral("Target"), r.Target);
            }
            x.writeEndElement();
        });
    }

    QByteArray RootRels()
    {
        // The package's own list, apart from that of the document, so ids start again at rId1
        // without clashing.
        return RelsXml({{QStringLiteral("rId1"), REL_BASE + QStringLiteral("officeDocument"), QStringLiteral("word/document.xml")},
                        {QStringLiteral("rId2"),
                         QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
                         QStringLiteral("docProps/core.xml")},
                        {QStringLiteral("rId3"), REL_BASE + QStringLiteral("extended-properties"), QStringLiteral("docProps/app.xml")}});
    }

    QByteArray CoreXml()
    {
        return Xml([&](QXmlStreamWriter& x) {
            const QString cp = QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
            const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
            const QString dcterms = QStringLiteral("http://purl.org/dc/terms/");
            const QString xsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
            x.writeNamespace(cp, QStringLiteral("cp"));
            x.writeNamespace(dc, QStringLiteral("dc"));
            x.writeNamespace(dcterms, QStringLiteral("dcterms"));
            x.writeNamespace(xsi, QStringLiteral("xsi"));
            x.writeStartElement(cp, QStringLiteral("coreProperties"));
            x.writeTextElement(dc, QStringLiteral("title"), XmlText(m_doc.FDocumentProps.FTitle));
            x.writeTextElement(dc, QStringLiteral("creator"), XmlText(m_doc.FDocumentProps.FAuthor));
            x.writeStartElement(dcterms, QStringLiteral("created"));
            // The type attribute is required for this date; the value is the present time in UTC,
            // in ISO form.
            x.writeAttribute(xsi, QStringLiteral("type"), QStringLiteral("dcterms:W3CDTF"));
            x.writeCharacters(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
            x.writeEndElement();
            x.writeEndElement();
        });
    }

    QByteArray AppXml()
    {
        return Xml([&](QXmlStreamWriter& x) {
            const QString ns = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/extended-properties");
            x.writeDefaultNamespace(ns);
            x.writeStartElement(ns, QStringLiteral("Properties"));
            x.writeTextElement(ns, QStringLiteral("Application"), XmlText(m_doc.FDocumentProps.FApplication));
            // Taken from the layout; a reader may count differently once it has set the pages
            // itself.
            x.writeTextElement(ns, QStringLiteral("Pages"), QString::number(m_layout.PageCount()));
            x.writeEndElement();
        });
    }

    QByteArray ContentTypes()
    {
        return Xml([&](QXmlStreamWriter& x) {
            const QString ns = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
            x.writeDefaultNamespace(ns);
            x.writeStartElement(ns, QStringLiteral("Types"));
            // Types by file extension. Pictures have no entry of their own, so their extension
            // must be among these; a further image format needs a line here.
            const auto def = [&](const char* ext, const char* type) {
                x.writeEmptyElement(ns, QStringLiteral("Default"));
                x.writeAttribute(QStringLiteral("Extension"), QString::fromLatin1(ext));
                x.writeAttribute(QStringLiteral("ContentType"), QString::fromLatin1(type));
            };
            def("rels", "application/vnd.openxmlformats-package.relationships+xml");
            def("xml", "application/xml");
            def("png", "image/png");
            def("jpeg", "image/jpeg");
            // Names a single part and overrides the type of its extension. The names begin with a
            // slash here, unlike those in the archive.
            const auto over = [&](const QString& part, const QString& type) {
                x.writeEmptyElement(ns, QStringLiteral("Override"));
                x.writeAttribute(QStringLiteral("PartName"), part);
                x.writeAttribute(QStringLiteral("ContentType"), type);
            };
            const QString wml = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");
            over(QStringLiteral("/word/document.xml"), wml + QStringLiteral("document.main+xml"));
            over(QStringLiteral("/word/styles.xml"), wml + QStringLiteral("styles+xml"));
            over(QStringLiteral("/word/numbering.xml"), wml + QStringLiteral("numbering+xml"));
            over(QStringLiteral("/word/settings.xml"), wml + QStringLiteral("settings+xml"));
            for (const auto& [part, type] : HeaderPartTypes())
                over(part, type);
            over(QStringLiteral("/docProps/core.xml"), QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml"));
            over(QStringLiteral("/docProps/app.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.extended-properties+xml"));
            x.writeEndElement();
        });
    }

    const TAXWLogDocEditor& m_doc;
    const TBookDocumentLayout& m_layout;
    // In order of creation, as the ids are taken from the length; entries must not be removed or
    // moved.
    std::vector<Rel> m_rels;
    std::vector<Part> m_extraParts;
    // Relation id per picture; m_usedPictures keeps the same pictures in order of first use, for
    // writing the files.
    QHash<const TAXWPictureData*, QString> m_pictureRels;
    std::vector<const TAXWPictureData*> m_usedPictures;
    // The code of a field whose begin is put off to the next paragraph; empty when none is
    // waiting.
    std::optional<QString> m_pendingFieldBegin;
    int m_bookmarkId = 0;
    int m_drawingId = 0;
    int m_headerCount = 0;
    // Set after the first section, which alone names headers, footers and the starting page.
    bool m_sectionWritten = false;
};

}  // namespace

bool WriteBookDocx(const TAXWLogDocEditor& document, const QString& fileName, QString* error)
{
    // For callers without a layout: the pages are worked out here first, since page references,
    // index pages and marker breaks depend on them.
    TBookDocumentLayout layout(document);
    layout.Run();
    return WriteBookDocx(document, layout, fileName, error);
}

// The layout must belong to this document and must have run; it is only read here. The error text
// is filled on failure and may be left out by passing null.
bool WriteBookDocx(const TAXWLogDocEditor& document, const TBookDocumentLayout& layout, const QString& fileName,
                   QString* error)
{
    QuaZip zip(fileName);
    // Creates the archive anew and replaces an existing file of that name.
    if (!zip.open(QuaZip::mdCreate)) {
        if (error)
            *error = QStringLiteral("zip %1").arg(zip.getZipError());
        return false;
    }
    // Each part goes into the package as it is made.
    const auto writePart = [&](const QString& name, const auto& data) {
        // One entry is open at a time: it is closed below before the next part begins.
        QuaZipFile out(&zip);
        QuaZipNewInfo info(name);
        // Unpacked, a part is an ordinary file (0644), not one nobody may read.
        info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // Pictures are compressed already.
        const bool stored = name.startsWith(QLatin1String("word/media/"));
        // Method 0 with level 0 stores the bytes as they are; other parts are deflated at the
        // usual level.
        bool ok = out.open(QIODevice::WriteOnly, info, nullptr, 0, stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION);
        if (ok) {
            // Decided at compile time, as each branch compiles for just one kind of data: a
            // function that writes to a device, or finished bytes.
            if constexpr (std::is_invocable_v<decltype(data), QIODevice&>) {
                DocxPartStream stream(out);
                data(stream);
                // Called outright because the destructor would send the rest without telling
                // whether it worked.
                ok = stream.Flush();
            } else {
                ok = out.write(data) == data.size();
            }
        }
        // Read before the entry is closed, since closing sets the error state anew.
        if (!ok && error)
            *error = QStringLiteral("zip %1").arg(out.getZipError());
        out.close();
        return ok;
    };
    if (!DocxBuilder(document, layout).Build(writePart)) {
        // writePart has already set the error text. The unfinished file stays where it is.
        zip.close();
        return false;
    }
    zip.close();
    // Closing writes the archive's directory, without which the file cannot be read, so an error
    // can still turn up here after all parts went well.
    if (zip.getZipError() != 0) {
        if (error)
            *error = QStringLiteral("zip %1").arg(zip.getZipError());
        return false;
    }
    return true;
}

}  // namespace wzk
