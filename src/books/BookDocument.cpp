/*
 * Builds a word-processing document in memory. Text enters through paragraph calls that clean it,
 * cut it into runs and give the runs the document's current character properties; tables hold
 * cells, and cells hold paragraph lists again. Equal properties are kept once in the document and
 * copied before a change, and finished tables can be frozen into compressed bytes and thawed when
 * read. Paragraphs, tables and cells point back to the document and use its stores, so it has to
 * outlive them. Contents entries are tied to headings by bookmarks, while index entries are
 * gathered from the references already written, so the index comes after the text it covers.
 */
#include "books/BookDocument.h"

#include "services/InterfaceCollation.h"
#include "services/Language.h"
#include "settings/BookMarkup.h"

#include <QBuffer>
#include <QCollator>
#include <QImageReader>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <new>
#include <utility>

namespace wzk {

// ---- character properties

bool TAXWCHPX::IsEmpty() const
{
    // Counts a property as present as soon as it is set, even to false: Bold set to false makes
    // the properties non-empty, because it can switch off the bold of a style.
    return !FontName && !Size && !Bold && !Italic && !Underline && !VertPos && !Color;
}

namespace {
// A property set in `from` replaces the one of `into`.
template <class T>
void TakeIfSet(std::optional<T>& into, const std::optional<T>& from)
{
    if (from)
        into = from;
}
}  // namespace

// Properties left unset in `over` keep their value here, so calls in the order general to specific
// give layered formatting, as EffectiveCHPX does.
void TAXWCHPX::MergeFrom(const TAXWCHPX& over)
{
    TakeIfSet(FontName, over.FontName);
    TakeIfSet(Size, over.Size);
    TakeIfSet(Bold, over.Bold);
    TakeIfSet(Italic, over.Italic);
    TakeIfSet(Underline, over.Underline);
    TakeIfSet(VertPos, over.VertPos);
    TakeIfSet(Color, over.Color);
}

// Keeps the stops in ascending order of position. A stop found at nearly the same place is
// replaced: adding 100.0 where one stands at 100.005 overwrites it instead of adding a second.
void TAXWTabStops::Add(TAXWTabStopAlignment alignment, TAXWTabStopLeader leader, double position)
{
    // The first stop at or behind the new position is both the candidate for replacement and the
    // place to insert before.
    const auto at = std::find_if(m_stops.begin(), m_stops.end(), [&](const TAXWTabStop& s) { return s.Position >= position; });
    if (at != m_stops.end() && std::abs(at->Position - position) < 0.01) {
        *at = {alignment, leader, position};
        return;
    }
    m_stops.insert(at, {alignment, leader, position});
}

// ---- styles

TAXWParaStyle* TAXWStyles::GetParas(const QString& name) const
{
    return m_byName.value(name, nullptr);
}

// Asking for an existing name returns that style unchanged, so callers may add without checking
// first.
TAXWParaStyle* TAXWStyles::AddPara(const QString& name)
{
    if (TAXWParaStyle* found = GetParas(name))
        return found;
    m_styles.push_back(std::make_unique<TAXWParaStyle>(name));
    // The style lives on the heap, so the plain pointer in the name map stays valid when the
    // vector grows.
    TAXWParaStyle* style = m_styles.back().get();
    style->PAPX().Style = name;
    m_byName.insert(name, style);
    return style;
}

void TAXWStyles::Clear()
{
    // The map holds plain pointers into m_styles and is emptied before their targets go.
    m_byName.clear();
    m_styles.clear();
}

// ---- pictures

QImage TAXWPictureData::Image() const
{
    // Decodes the stored bytes anew on each call and gives a null image when that fails; a caller
    // needing the pixels repeatedly should hold on to the result.
    QImage image;
    image.loadFromData(m_bytes);
    return image;
}

// JPEG and PNG streams are stored byte for byte, with just the size read from them. Other formats
// are decoded and stored as PNG. Returns null when the bytes cannot be decoded.
TAXWPictureData* TAXWPictures::AddPicture(const QByteArray& stream)
{
    QBuffer buffer;
    buffer.setData(stream);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format comes from the content of the stream, as there is no file name to go by.
    const QByteArray format = reader.format().toLower();
    if (format == "jpeg" || format == "jpg" || format == "png") {
        const QSize size = reader.size();
        // Without a usable size the stream is not rejected yet: it falls through to the full
        // decoding below.
        if (size.isValid() && !size.isEmpty()) {
            const QByteArray mime = format == "png" ? QByteArray("image/png") : QByteArray("image/jpeg");
            // Count() is taken before the picture joins the list, so the numbers start at 1.
            m_items.push_back(std::make_unique<TAXWPictureData>(stream, mime, size, Count() + 1));
            return m_items.back().get();
        }
    }
    QImage image;
    if (!image.loadFromData(stream))
        return nullptr;
    return AddPicture(image);
}

// Encodes the image as PNG, which loses nothing. Null for a null image or when the encoding fails,
// and then the list is unchanged.
TAXWPictureData* TAXWPictures::AddPicture(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return nullptr;
    m_items.push_back(std::make_unique<TAXWPictureData>(bytes, QByteArray("image/png"), image.size(), Count() + 1));
    return m_items.back().get();
}

TAXWGraphicPicture::TAXWGraphicPicture(TAXWPictureData* data) : m_data(data)
{
    // A picture without a set size shows at 96 pixels to the inch.
    const QSize px = data ? data->PixelSize() : QSize(1, 1);
    m_width = PixelsToPoints(px.width(), 96);
    m_height = PixelsToPoints(px.height(), 96);
}

// The width follows from the pixel ratio: 400 by 200 pixels at height 50 becomes 100 wide. A pixel
// height of 0 gives a square instead of a division by zero. Needs picture data.
void TAXWGraphicPicture::HeightAutoWidth(double height)
{
    const QSize px = m_data->PixelSize();
    m_height = height;
    m_width = px.height() > 0 ? height * px.width() / px.height() : height;
}

// Counterpart for a given width: 400 by 200 pixels at width 100 becomes 50 high.
void TAXWGraphicPicture::WidthAutoHeight(double width)
{
    const QSize px = m_data->PixelSize();
    m_width = width;
    m_height = px.width() > 0 ? width * px.height() / px.width() : width;
}

// ---- paragraphs

namespace {
// The properties of a paragraph nobody changed: one copy for all of them.
const std::shared_ptr<TAXWPAPX>& DefaultPAPX()
{
    // This static pointer is itself an owner, so a paragraph using the default sees a use count
    // above 1 and PAPX() copies before handing it out for changes.
    static const auto none = std::make_shared<TAXWPAPX>();
    return none;
}
}  // namespace

TAXWLogPara::TAXWLogPara(TAXWLogDocEditor* document) : m_doc(document), m_papx(DefaultPAPX()) {}

// Stands in for runs that store no properties, so readers get a reference without testing for
// null.
const TAXWCHPX& TAXWInline::NoCHPX()
{
    static const TAXWCHPX none;
    return none;
}

// Stores a separate copy, not one from the document's table; AppendRun takes the shared way
// through ShareCHPX. Empty properties are stored as null.
void TAXWInline::SetChpx(const TAXWCHPX& chpx)
{
    m_chpx = chpx.IsEmpty() ? nullptr : std::make_shared<const TAXWCHPX>(chpx);
}

// Copies the properties first if somebody else holds them too. Do not keep the returned reference
// across Compact(): from then on the block may serve other paragraphs, and a write through the old
// reference would change them as well.
TAXWPAPX& TAXWLogPara::PAPX()
{
    if (m_papx.use_count() > 1)
        m_papx = std::make_shared<TAXWPAPX>(*m_papx);
    return *m_papx;
}

// Gives back spare memory once a paragraph is written; InsertItem calls it on the paragraph before
// the one being appended. The content stays the same and the paragraph can still be changed
// afterwards.
void TAXWLogPara::Compact()
{
    if (m_content.capacity() > m_content.size())
        m_content.shrink_to_fit();
    // Runs grow a character or a piece at a time: their texts keep room to spare.
    for (TAXWInline& c : m_content)
        if (c.Text.capacity() > c.Text.size())
            c.Text.squeeze();
    // The document's table now owns the block too, so the next PAPX() call on this paragraph makes
    // a copy.
    m_papx = m_doc->SharePAPX(m_papx);
}

namespace {
// Tab is kept. Line feed and carriage return count as control codes, so callers have to turn line
// ends into breaks before the text gets here.
bool IsControlCode(char16_t u)
{
    return (u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F) || u == 0xFFFE || u == 0xFFFF;
}
}  // namespace

// Returns the text itself when there is nothing to remove, which avoids building a new string in
// that case.
QString WithoutControlCodes(const QString& text)
{
    // Looks for the first code to drop. In "ab", code 1, "c" it stops at 2; "ab" is then copied in
    // one piece and the rest is filtered by character, giving "abc".
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && !IsControlCode(text[i].unicode()))
        ++i;
    if (i == n)
        return text;
    QString out;
    out.reserve(n);
    out.append(QStringView(text).left(i));
    for (; i < n; ++i)
        if (!IsControlCode(text[i].unicode()))
            out.append(text[i]);
    return out;
}

// Text with the same properties as the run before is added to that run, so writing in small pieces
// does not multiply the runs. Text that is empty after cleaning leaves no run behind.
void TAXWLogPara::AppendRun(const QString& raw, const TAXWCHPX& chpx)
{
    const QString text = WithoutControlCodes(raw);
    if (text.isEmpty())
        return;
    if (!m_content.empty() && m_content.back().kind == TAXWInline::Run && m_content.back().Chpx() == chpx) {
        m_content.back().Text += text;
        return;
    }
    TAXWInline run;
    run.Text = text;
    run.ShareChpx(m_doc->ShareCHPX(chpx));
    m_content.push_back(std::move(run));
}

// A line feed becomes a break inside the same paragraph and a carriage return before it is
// dropped: "a\r\nb" gives run "a", a break and run "b". Backslash codes are not interpreted here,
// unlike in AppendFormattedText.
void TAXWLogPara::AppendPlainText(const QString& text)
{
    // Copied once, so the pieces share the formatting current at the start of the call.
    const TAXWCHPX chpx = m_doc->TempCHPX();
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        const bool last = lf < 0;
        if (last)
            lf = text.size();
        qsizetype end = lf;
        if (!last && end > start && text[end - 1] == QLatin1Char('\r'))
            --end;
        AppendRun(text.mid(start, end - start), chpx);
        if (last)
            break;
        AppendBreak(acrbtLineBreak);
        start = lf + 1;
    }
}

// Reads text with backslash codes for formatting. The codes change the document's current
// properties, which outlast the call, so formatting left open here carries on into whatever is
// written next. In "a\Bb\bc" the last run has Bold set to false, not unset, and so overrides a
// bold style.
void TAXWLogPara::AppendFormattedText(const QString& text)
{
    TAXWCHPX& temp = m_doc->TempCHPX();
    QString run;
    // Writes the text gathered so far with the properties still in force, so it has to run before
    // a code changes them.
    const auto flush = [&] {
        AppendRun(run, temp);
        run.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            if (run.endsWith(QLatin1Char('\r')))
                run.chop(1);
            flush();
            AppendBreak(acrbtLineBreak);
            continue;
        }
        // A backslash as the last character has no code behind it and stays as text.
        if (c != QLatin1Char('\\') || i + 1 >= n) {
            run += c;
            continue;
        }
        const QChar code = text[i + 1];
        // Steps onto the code letter; the loop's own increment then steps past it.
        const auto change = [&](auto apply) {
            flush();
            apply();
            ++i;
        };
        switch (code.unicode()) {
        case 'B': change([&] { temp.Bold = true; }); break;
        case 'b': change([&] { temp.Bold = false; }); break;
        case 'I': change([&] { temp.Italic = true; }); break;
        case 'i': change([&] { temp.Italic = false; }); break;
        case 'U': change([&] { temp.Underline = true; }); break;
        case 'u': change([&] { temp.Underline = false; }); break;
        case 'P': change([&] { temp.VertPos = avpSuperscript; }); break;
        case 'T': change([&] { temp.VertPos = avpSubscript; }); break;
        // Both letters lead back to the normal position, whichever of the two raised or lowered
        // the text.
        case 'p':
        case 't': change([&] { temp.VertPos = avpNormal; }); break;
        // A doubled backslash is one backslash of text and needs no flush, since the formatting
        // stays the same.
        case '\\':
            run += QLatin1Char('\\');
            ++i;
            break;
        // Takes exactly two characters as the size: "\s08" sets 8 and "\s12" sets 12. With fewer
        // than two characters left the backslash stays as text.
        case 's':
            if (i + 3 < n) {
                bool ok = false;
                int size = text.mid(i + 2, 2).toInt(&ok);
                // Two characters that are no number, or a digit with a blank, give size 10 and are
                // still consumed.
                if (!ok || text.mid(i + 2, 2).trimmed().size() != 2)
                    size = 10;
                // Keeps "\s00" from setting a size of 0; it becomes 1.
                size = std::clamp(size, 1, 99);
                flush();
                temp.Size = size;
                i += 3;
            } else {
                run += c;
            }
            break;
        // Six hex digits, red first: "\CFF0000" sets opaque red. When the digits are incomplete or
        // invalid, the backslash and what follows stay as text.
        case 'C': {
            const QString hex = text.mid(i + 2, 6);
            bool ok = hex.size() == 6;
            const uint rgb = ok ? hex.toUInt(&ok, 16) : 0;
            if (ok) {
                flush();
                temp.Color = QColor::fromRgb(QRgb(0xff000000u | rgb));
                // Passes the letter and the six digits; the loop passes the backslash.
                i += 7;
            } else {
                run += c;
            }
            break;
        }
        // The font name stands in double quotes after the letter. Without the opening quote the
        // code is plain text.
        case 'F':
            if (i + 2 < n && text[i + 2] == QLatin1Char('"')) {
                // A missing closing quote makes the whole rest of the text the font name, which
                // also ends the loop.
                qsizetype close = text.indexOf(QLatin1Char('"'), i + 3);
                if (close < 0)
                    close = n;
                flush();
                temp.FontName = text.mid(i + 3, close - (i + 3));
                i = close;
            } else {
                run += c;
            }
            break;
        default:
            run += c;  // no code: the backslash is text, the next character follows as text
            break;
        }
    }
    // Text behind the last code or line feed is still waiting in `run`.
    flush();
}

void TAXWLogPara::AppendBreak(TAXWCharRunBreakType kind)
{
    TAXWInline item;
    item.kind = TAXWInline::Break;
    item.BreakType = kind;
    m_content.push_back(std::move(item));
}

// A bookmark has no width: InsertPicture does not count it as a character, and PlainText leaves it
// out.
void TAXWLogPara::AppendBookmark(const QString& name)
{
    TAXWInline item;
    item.kind = TAXWInline::Bookmark;
    item.Text = name;
    m_content.push_back(std::move(item));
}

// The shown text is cleaned like that of a run, while the instruction is stored as given.
void TAXWLogPara::AppendField(const QString& shownText, const QString& instruction)
{
    TAXWInline item;
    item.kind = TAXWInline::Field;
    item.Text = WithoutControlCodes(shownText);
    item.Instruction = instruction;
    item.ShareChpx(m_doc->ShareCHPX(m_doc->TempCHPX()));
    m_content.push_back(std::move(item));
}

void TAXWLogPara::AppendHorizontalLine(TAXWGrObjHorizAlignmentType alignment, double height)
{
    TAXWInline item;
    item.kind = TAXWInline::HorizontalLine;
    item.LineAlign = alignment;
    item.LineHeight = height;
    m_content.push_back(std::move(item));
}

// Tabs carry the current character properties as runs do; breaks and bookmarks do not.
void TAXWLogPara::AppendTab()
{
    TAXWInline item;
    item.kind = TAXWInline::Tab;
    item.ShareChpx(m_doc->ShareCHPX(m_doc->TempCHPX()));
    m_content.push_back(std::move(item));
}

// AddPicture finds the format from the bytes. Unreadable data adds a line to the document's report
// and returns null, so callers check the result before setting a size.
TAXWGraphicPicture* TAXWLogPara::InsertPicture(const QByteArray& stream, TAXWPictureType, int position)
{
    TAXWPictureData* data = m_doc->Pictures.AddPicture(stream);
    if (!data) {
        m_doc->Report() << TranslateKeyText(QStringLiteral("PictureNotReadable"), QString()).trimmed();
        return nullptr;
    }
    return InsertPicture(data, position);
}

// Returns null without a report line when the image cannot be stored.
TAXWGraphicPicture* TAXWLogPara::InsertPicture(const QImage& image, int position)
{
    TAXWPictureData* data = m_doc->Pictures.AddPicture(image);
    return data ? InsertPicture(data, position) : nullptr;
}

// Places a picture at a character position, where a run counts its characters, a bookmark nothing
// and another item one. Position 2 in the run "abcdef" gives "ab", the picture, "cdef"; a position
// past the end appends. The stored data may be used for several pictures, as size and margins
// belong to the placed picture.
TAXWGraphicPicture* TAXWLogPara::InsertPicture(TAXWPictureData* stored, int position)
{
    if (!stored)
        return nullptr;
    TAXWInline item;
    item.kind = TAXWInline::Image;
    item.Picture = std::make_shared<TAXWGraphicPicture>(stored);
    TAXWGraphicPicture* picture = item.Picture.get();
    // Find the content index of the character position, splitting a run.
    size_t at = 0;
    int chars = 0;
    while (at < m_content.size() && chars < position) {
        TAXWInline& c = m_content[at];
        if (c.kind == TAXWInline::Run) {
            const int len = int(c.Text.size());
            if (chars + len > position) {
                // The copy is taken before cutting, so the second half keeps the properties of the
                // run.
                TAXWInline tail = c;
                tail.Text = c.Text.mid(position - chars);
                c.Text.truncate(position - chars);
                // The insert may move the items in memory, so `c` must not be used after it.
                m_content.insert(m_content.begin() + qsizetype(at) + 1, std::move(tail));
                ++at;
                chars = position;
                break;
            }
            chars += len;
        } else if (c.kind != TAXWInline::Bookmark) {
            ++chars;
        }
        ++at;
    }
    m_content.insert(m_content.begin() + qsizetype(at), std::move(item));
    return picture;
}

// Creates the block of rarer paragraph settings on first use. Call it for writing; reading goes
// through accessors such as FieldBegin(), which fall back to a static empty value and allocate
// nothing.
TAXWLogPara::ExtraProps& TAXWLogPara::Extra()
{
    if (!m_extra)
        m_extra = std::make_unique<ExtraProps>();
    return *m_extra;
}

const TAXWTabStops& TAXWLogPara::NoTabStops()
{
    static const TAXWTabStops none;
    return none;
}

const std::optional<TAXWFieldMark>& TAXWLogPara::FieldBegin() const
{
    static const std::optional<TAXWFieldMark> none;
    return m_extra ? m_extra->FieldBegin : none;
}

// Clearing the list of a paragraph without extra settings would create them for nothing, so null
// is stored just where they already exist.
void TAXWLogPara::SetNumbering(TAXWNumbering* list)
{
    if (list || m_extra)
        Extra().Numbering = list;
}

// A paragraph has room for one field start, shared by contents and index: a second start replaces
// the first.
void TAXWLogPara::BeginTOC(const QString& name, const QString& code)
{
    Extra().FieldBegin = TAXWFieldMark{name, code};
}

// Ends are counted rather than flagged, so several fields can close in the same paragraph.
void TAXWLogPara::EndTOC()
{
    ++Extra().FieldEnds;
}

void TAXWLogPara::BeginINDEX(const QString& name, const QString& code)
{
    Extra().FieldBegin = TAXWFieldMark{name, code};
}

void TAXWLogPara::EndINDEX()
{
    ++Extra().FieldEnds;
}

// Keeps the texts of runs and fields, with a line feed for a break and a tab for a tab. Pictures,
// lines, bookmarks, page references and index page lists add nothing.
QString TAXWLogPara::PlainText() const
{
    QString out;
    for (const TAXWInline& c : m_content) {
        switch (c.kind) {
        case TAXWInline::Run:
        case TAXWInline::Field:
            out += c.Text;
            break;
        case TAXWInline::Break:
            out += QLatin1Char('\n');
            break;
        case TAXWInline::Tab:
            out += QLatin1Char('\t');
            break;
        default:
            break;
        }
    }
    return out;
}

// Makes this paragraph the last of a section. The setup is copied, so later changes to the
// caller's object do not reach the paragraph.
void TAXWLogPara::SetSectionEnd(const TAXWSEP& sep)
{
    Extra().SectionEnd = std::make_shared<TAXWSEP>(sep);
}

// ---- tables

void TAXWTableBorderProps::AddBorders(double width, const QColor& color, TST_Border style, double space)
{
    AddBorderTop(width, color, style, space);
    AddBorderBottom(width, color, style, space);
    AddBorderLeft(width, color, style, space);
    AddBorderRight(width, color, style, space);
}

// Replaces an earlier border on this side. The pointer leads into this object, so use it at once
// and do not keep it beyond the object or a later replacement; the other sides work alike.
TAXWBorder* TAXWTableBorderProps::AddBorderTop(double width, const QColor& color, TST_Border style, double space)
{
    return &Top.emplace(TAXWBorder{width, color, style, space});
}

TAXWBorder* TAXWTableBorderProps::AddBorderBottom(double width, const QColor& color, TST_Border style, double space)
{
    return &Bottom.emplace(TAXWBorder{width, color, style, space});
}

TAXWBorder* TAXWTableBorderProps::AddBorderLeft(double width, const QColor& color, TST_Border style, double space)
{
    return &Left.emplace(TAXWBorder{width, color, style, space});
}

TAXWBorder* TAXWTableBorderProps::AddBorderRight(double width, const QColor& color, TST_Border style, double space)
{
    return &Right.emplace(TAXWBorder{width, color, style, space});
}

// Starts with the default values of a border, for the caller to fill in through the pointer.
TAXWBorder* TAXWTableBorderProps::AddBorderInsideH()
{
    return &InsideH.emplace();
}

TAXWBorder* TAXWTableBorderProps::AddBorderInsideV()
{
    return &InsideV.emplace();
}

namespace {
// The properties of a cell nobody changed: one copy for all of them, never
// changed (a cell copies before it changes).
TAXWTableCellProps* DefaultCellProps()
{
    static TAXWTableCellProps none;
    return &none;
}
}  // namespace

TAXWTableCell::TAXWTableCell(TAXWLogDocEditor* document, TAXWTable* table)
    : m_paras(document), m_props(DefaultCellProps()), m_table(table)
{
    // A new cell borrows the document's blank paragraph and gets its own on the first change or
    // write access.
    m_paras.SetBlank(document->BlankPara());
}

// Deletes just what the cell owns; shared properties belong to the document or are the static
// default. Afterwards m_props may point to deleted memory, so the caller sets it anew or is the
// destructor.
void TAXWTableCell::DropOwnProps()
{
    if (m_ownProps)
        delete m_props;
    m_ownProps = false;
}

// Gives the cell its own copy before handing out a reference for changes. Code that merely reads
// goes through std::as_const, otherwise the look alone would cost a copy.
TAXWTableCellProps& TAXWTableCell::Props()
{
    if (!m_ownProps) {
        m_props = new TAXWTableCellProps(*m_props);
        m_ownProps = true;
    }
    return *m_props;
}

void TAXWTableCell::ShareProps(const TAXWTableCellProps* documentCopy)
{
    // Without this test, properties that are already in place would be deleted just before being
    // taken again.
    if (documentCopy == m_props)
        return;
    DropOwnProps();
    // Shared copies are only read: Props() copies before a change.
    m_props = const_cast<TAXWTableCellProps*>(documentCopy);
}

// Replaces equal property sets by one document copy. Sets that were changed but equal the default
// go back to the static default, which Freeze then writes as a fixed number.
void TAXWTable::ShareEqualCellProps()
{
    Unfreeze();
    for (const auto& row : m_rows)
        for (const auto& cell : row->Cells)
            if (const TAXWTableCellProps& props = std::as_const(*cell).Props(); &props != DefaultCellProps())
                cell->ShareProps(props == *DefaultCellProps() ? DefaultCellProps() : m_doc->ShareCellProps(props));
}

void TAXWTable::Compact()
{
    Unfreeze();
    ShareEqualCellProps();
    for (const auto& row : m_rows)
        for (const auto& cell : row->Cells) {
            // The blank paragraph belongs to the document, and the access below would first give
            // the cell a paragraph of its own, using memory instead of saving it.
            if (cell->Paras().IsBlank())
                continue;
            for (int i = 0; i < cell->Paras().Count(); ++i)
                if (TAXWLogPara* para = cell->Paras().ParaAtIndex(i))
                    para->Compact();
        }
}

TAXWTableCell::~TAXWTableCell()
{
    DropOwnProps();
}

// Cells sit in blocks of the document's store, so a plain delete would be wrong. The way to the
// store leads through the cell's paragraphs to the document, which has to be alive.
void TAXWTableCellDelete::operator()(TAXWTableCell* cell) const
{
    if (cell)
        cell->Paras().Document()->CellStore().Free(cell);
}

namespace {
// Rounds the size up to a multiple of the alignment, so that slots lying one behind the other in a
// block all start aligned.
constexpr size_t CellSlotSize = (sizeof(TAXWTableCell) + alignof(TAXWTableCell) - 1) / alignof(TAXWTableCell) *
                                alignof(TAXWTableCell);
// The blocks are plain byte arrays and promise no more than the default alignment of new.
static_assert(alignof(TAXWTableCell) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}  // namespace

// Uses a freed slot first, then the next unused slot of the newest block. Blocks start at 64 slots
// and double up to 4096.
TAXWTableCellPtr TAXWCellStore::NewCell(TAXWLogDocEditor* document, TAXWTable* table)
{
    void* slot;
    if (m_free) {
        slot = m_free;
        m_free = m_free->next;
    } else {
        // Unused slots exist in the newest block alone, because a new block is opened when that
        // one is full.
        if (m_usedSlots == m_blockSlots) {
            // Small documents (a sheet) take little; books grow to large blocks.
            m_blockSlots = std::min<size_t>(m_blockSlots ? m_blockSlots * 2 : 64, 4096);
            m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(m_blockSlots * CellSlotSize));
            m_usedSlots = 0;
        }
        // The bytes are raw memory until the placement new below builds the cell in them.
        slot = m_blocks.back().get() + m_usedSlots++ * CellSlotSize;
    }
    ++m_live;
    return TAXWTableCellPtr(new (slot) TAXWTableCell(document, table));
}

void TAXWCellStore::Free(TAXWTableCell* cell)
{
    // The destructor has to run first: the next line writes the link of the free list into the
    // same memory.
    cell->~TAXWTableCell();
    auto* slot = new (static_cast<void*>(cell)) FreeSlot{m_free};
    m_free = slot;
    --m_live;
}

// Gives the blocks back once no cell lives in them. With a cell still in use it does nothing,
// since that cell would lose its memory.
void TAXWCellStore::ReleaseIfEmpty()
{
    if (m_live > 0)
        return;
    m_free = nullptr;
    m_blocks.clear();
    m_blockSlots = m_usedSlots = 0;
}

// Searches the table by address, so its cost grows with the table. Null for the first cell of a
// row.
TAXWTableCell* TAXWTableCell::PrevCell() const
{
    for (int r = 0; r < m_table->RowCount(); ++r) {
        const auto& cells = m_table->GetRows(r)->Cells;
        for (size_t c = 0; c < cells.size(); ++c)
            if (cells[c].get() == this)
                return c ? cells[c - 1].get() : nullptr;
    }
    return nullptr;
}

// A width of 0 marks a column as not set; GridWidths finds a value for it later.
TAXWTable::TAXWTable(TAXWLogDocEditor* document, int columns, int rows)
    : m_doc(document), m_columns(std::max(1, columns)), m_colWidths(size_t(std::max(1, columns)), 0.0)
{
    AddRows(columns, rows);
}

TAXWTable::~TAXWTable()
{
    // The document lists thawed tables by plain pointer and would otherwise reach a deleted table
    // when it drops old rows.
    if (Frozen())
        m_doc->ForgetThawed(this);
}

// The column counts the cells present in the row, not grid columns, so cells right of a merge move
// to lower numbers. In a frozen table the pointer holds until the rows are dropped, see Thawed().
TAXWTableCell* TAXWTable::GetCells(int column, int row) const
{
    if (row < 0 || row >= RowCount())
        return nullptr;
    // The row is tested before this, so asking for a row that does not exist unpacks nothing.
    Thaw();
    const auto& cells = m_rows[size_t(row)]->Cells;
    return column >= 0 && column < int(cells.size()) ? cells[size_t(column)].get() : nullptr;
}

// For a frozen table the row is there for reading: after eight other frozen tables have been read
// it may be gone, and a change made through it is not packed again.
TAXWTableRow* TAXWTable::GetRows(int index) const
{
    if (index < 0 || index >= RowCount())
        return nullptr;
    Thaw();
    return m_rows[size_t(index)].get();
}

namespace {
// The bytes of a frozen table: plain values as they lie in memory, texts as
// their length (-1: null) and UTF-16 code units, shared parts by number.
struct FrozenWriter {
    QByteArray bytes;
    template <class T>
    void Put(T value)
    {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // Keeps null and empty texts apart, so that a thawed text is null exactly where it was before.
    void Put(const QString& text)
    {
        Put(qint32(text.isNull() ? -1 : text.size()));
        bytes.append(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
    }
};

// The bytes carry no type marks: Thaw must ask for the same types in the same order as Freeze
// wrote them, so a change to one needs the matching change to the other.
struct FrozenReader {
    const char* at = nullptr;
    template <class T>
    T Get()
    {
        T value;
        // Values lie one behind the other without alignment, so they are copied out rather than
        // read in place.
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    }
    QString Text()
    {
        const qint32 size = Get<qint32>();
        if (size < 0)
            return QString();
        QString text(reinterpret_cast<const QChar*>(at), size);
        at += size * qsizetype(sizeof(QChar));
        return text;
    }
};

// Says which optional parts follow an inline item; absent ones take no bytes.
enum FrozenInline : quint8 { HasChpx = 1, HasInstruction = 2, HasLineHeight = 4, HasPicture = 8 };
enum FrozenList : quint8 { BlankList = 0, EmptyList = 1, OwnList = 2 };
// Stands for the static default properties, which get no number among the document's parts.
constexpr quint32 kDefaultCellProps = 0xffffffffu;

// Not owned: lives as long as the document.
std::shared_ptr<const void> Unowned(const void* part)
{
    // Shares the pointer type of the owned parts but counts no references and deletes nothing.
    return std::shared_ptr<const void>(std::shared_ptr<const void>(), part);
}
}  // namespace

// The packed form has no place for nested tables, index references, field marks, numbering or
// section ends. A table holding one of these stays unpacked.
bool TAXWTable::CanFreeze() const
{
    for (const auto& row : m_rows)
        for (const auto& cell : row->Cells) {
            const TAXWLogParas& paras = std::as_const(*cell).Paras();
            if (paras.IsBlank())
                continue;
            for (int i = 0; i < paras.Count(); ++i) {
                const TAXWLogItem* item = paras.ItemAt(i);
                if (item->IsTable())
                    return false;
                const auto* para = static_cast<const TAXWLogPara*>(item);
                if (!para->IndexReferences().isEmpty() || para->FieldBegin() || para->FieldEnds() > 0 ||
                    para->Numbering() || para->SectionEnd())
                    return false;
            }
        }
    return true;
}

// Packs the rows into compressed bytes and frees them. Shared parts go in as numbers of the
// document's part list, the rest by value. A table that cannot be frozen keeps its rows and works
// as before.
void TAXWTable::Freeze()
{
    if (Frozen())
        return;
    // Must come first: after it the cells point to document copies or the default. Properties
    // owned by a cell would vanish with the rows while their number still led to them.
    ShareEqualCellProps();
    if (!CanFreeze())
        return;
    FrozenWriter w;
    const auto part = [&](std::shared_ptr<const void> p) { w.Put(m_doc->FrozenPartNumber(std::move(p))); };
    for (const auto& row : m_rows) {
        w.Put(row->AHeight);
        w.Put(qint32(row->Cells.size()));
        for (const auto& cell : row->Cells) {
            w.Put(qint32(cell->GridSpan));
            w.Put(quint8(cell->FAlignVert));
            w.Put(quint8(cell->VMergeContinue));
            w.Put(quint8(cell->VMergeStart));
            if (cell->SharedProps() == DefaultCellProps())
                w.Put(kDefaultCellProps);
            else
                part(Unowned(cell->SharedProps()));
            const TAXWLogParas& paras = std::as_const(*cell).Paras();
            // A borrowed blank paragraph is written as a reference, so that the thawed cell is
            // blank again and owns nothing.
            if (paras.IsBlank()) {
                w.Put(quint8(BlankList));
                part(Unowned(paras.m_blank));
                continue;
            }
            if (paras.Count() == 0) {
                w.Put(quint8(EmptyList));
                continue;
            }
            w.Put(quint8(OwnList));
            w.Put(qint32(paras.Count()));
            for (int i = 0; i < paras.Count(); ++i) {
                const auto* para = static_cast<const TAXWLogPara*>(paras.ItemAt(i));
                // The part list becomes a further owner, which keeps the properties alive after
                // the paragraph is gone.
                part(para->m_papx);
                const auto& tabs = para->TabStops().Items();
                w.Put(qint32(tabs.size()));
                for (const TAXWTabStop& t : tabs) {
                    w.Put(quint8(t.Alignment));
                    w.Put(quint8(t.Leader));
                    w.Put(t.Position);
                }
                w.Put(qint32(para->m_content.size()));
                for (const TAXWInline& c : para->m_content) {
                    const quint8 has = (c.SharedChpx() ? HasChpx : 0) | (c.Instruction.isNull() ? 0 : HasInstruction) |
                                       (c.LineHeight != 0 ? HasLineHeight : 0) | (c.Picture ? HasPicture : 0);
                    w.Put(quint8(c.kind));
                    w.Put(quint8(c.BreakType));
                    w.Put(quint8(c.LineAlign));
                    w.Put(has);
                    w.Put(c.Text);
                    if (has & HasChpx)
                        part(c.SharedChpx());
                    if (has & HasInstruction)
                        w.Put(c.Instruction);
                    if (has & HasLineHeight)
                        w.Put(c.LineHeight);
                    if (has & HasPicture) {
                        // By value: a book places hundreds of thousands
                        // of pictures (portraits, placeholders).
                        part(Unowned(c.Picture->Data()));
                        w.Put(c.Picture->Width());
                        w.Put(c.Picture->Height());
                        w.Put(quint8(c.Picture->FWrap));
                        w.Put(c.Picture->FOMargLeft);
                        w.Put(c.Picture->FOMargRight);
                    }
                }
            }
        }
    }
    // Thaw needs the count before it can read a row, so it stays outside the packed bytes. The
    // value -1, set by Unfreeze, means not frozen.
    m_frozenRows = int(m_rows.size());
    // Names, dates and the same few properties again and again: the bytes
    // pack to a fraction.
    m_frozen = qCompress(w.bytes, 1);
    m_frozen.squeeze();  // packed into room for the unpacked bytes
    m_rows.clear();
}

// Rebuilds the rows of a frozen table for reading, mirroring Freeze value by value. The packed
// bytes stay, so the document can drop the rows again and a later call restores them. Does nothing
// for a table that is not frozen.
void TAXWTable::Thaw() const
{
    if (!Frozen())
        return;
    // Also done when the rows are still there: it marks the table as the most recently used.
    m_doc->Thawed(this);
    if (!m_rows.empty() || m_frozenRows == 0)
        return;
    auto* self = const_cast<TAXWTable*>(this);
    const auto& parts = m_doc->m_frozenParts;
    // The reader points into these bytes, so they have to live until the last row is built.
    const QByteArray bytes = qUncompress(m_frozen);
    FrozenReader r{bytes.constData()};
    const auto part = [&]() -> const std::shared_ptr<const void>& { return parts[r.Get<quint32>()]; };
    m_rows.reserve(size_t(m_frozenRows));
    for (int i = 0; i < m_frozenRows; ++i) {
        auto row = std::make_unique<TAXWTableRow>();
        row->AHeight = r.Get<double>();
        const qint32 cells = r.Get<qint32>();
        row->Cells.reserve(size_t(cells));
        for (qint32 c = 0; c < cells; ++c) {
            TAXWTableCellPtr cell = m_doc->CellStore().NewCell(m_doc, self);
            cell->GridSpan = r.Get<qint32>();
            cell->FAlignVert = TAXWTableCellAlignVert(r.Get<quint8>());
            cell->VMergeContinue = r.Get<quint8>() != 0;
            cell->VMergeStart = r.Get<quint8>() != 0;
            if (const quint32 props = r.Get<quint32>(); props != kDefaultCellProps)
                cell->ShareProps(static_cast<const TAXWTableCellProps*>(parts[props].get()));
            TAXWLogParas& paras = cell->Paras();
            const quint8 list = r.Get<quint8>();
            if (list == BlankList) {
                // The numbers were given out by FrozenPartNumber, so the type to cast to follows
                // from the place in the sequence alone.
                paras.m_blank = static_cast<const TAXWLogPara*>(part().get());
            } else if (list == EmptyList) {
                // The new cell came with a borrowed blank paragraph, which has to go if the list
                // was truly empty.
                paras.m_blank = nullptr;
            } else {
                const qint32 count = r.Get<qint32>();
                paras.m_blank = nullptr;
                paras.m_items.reserve(size_t(count));
                for (qint32 p = 0; p < count; ++p) {
                    auto* para = new TAXWLogPara(m_doc);
                    // The constness is cast away to fit the member; a later PAPX() call still
                    // copies, because the part list holds the same block.
                    para->m_papx = std::const_pointer_cast<TAXWPAPX>(std::static_pointer_cast<const TAXWPAPX>(part()));
                    const qint32 tabs = r.Get<qint32>();
                    for (qint32 t = 0; t < tabs; ++t) {
                        // Alignment and leader are read in statements of their own, because the
                        // order in which the arguments of a call are evaluated is not fixed.
                        const auto alignment = TAXWTabStopAlignment(r.Get<quint8>());
                        const auto leader = TAXWTabStopLeader(r.Get<quint8>());
                        para->TabStops().Add(alignment, leader, r.Get<double>());
                    }
                    const qint32 content = r.Get<qint32>();
                    para->m_content.resize(size_t(content));
                    for (TAXWInline& in : para->m_content) {
                        in.kind = TAXWInline::Kind(r.Get<quint8>());
                        in.BreakType = TAXWCharRunBreakType(r.Get<quint8>());
                        in.LineAlign = TAXWGrObjHorizAlignmentType(r.Get<quint8>());
                        const quint8 has = r.Get<quint8>();
                        in.Text = r.Text();
                        if (has & HasChpx)
                            in.ShareChpx(std::static_pointer_cast<const TAXWCHPX>(part()));
                        if (has & HasInstruction)
                            in.Instruction = r.Text();
                        if (has & HasLineHeight)
                            in.LineHeight = r.Get<double>();
                        if (has & HasPicture) {
                            in.Picture = std::make_shared<TAXWGraphicPicture>(
                                const_cast<TAXWPictureData*>(static_cast<const TAXWPictureData*>(part().get())));
                            // Width is read ahead of the call for the same reason: inside it, the
                            // height could be read first.
                            const double width = r.Get<double>();
                            in.Picture->SetSize(width, r.Get<double>());
                            in.Picture->FWrap = TAXWGrObjWrap(r.Get<quint8>());
                            in.Picture->FOMargLeft = r.Get<double>();
                            in.Picture->FOMargRight = r.Get<double>();
                        }
                    }
                    paras.m_items.push_back(para);
                }
                // Places the empty gap behind the last item, the state in which InsertItem simply
                // appends.
                paras.m_gap = TAXWLogParas::Gap{int(paras.m_items.size()), 0};
            }
            row->Cells.push_back(std::move(cell));
        }
        m_rows.push_back(std::move(row));
    }
}

// Makes the table changeable again. The methods that alter rows call this first, since a change to
// merely thawed rows would be lost when they are dropped.
void TAXWTable::Unfreeze()
{
    if (!Frozen())
        return;
    Thaw();
    // From here on the rows are the single copy. Left in the document's list, the table would have
    // them cleared as soon as enough others were read.
    m_doc->ForgetThawed(this);
    m_frozen = QByteArray();
    m_frozenRows = -1;
}

// Keeps the thawed tables in order of use, the latest at the back, and drops the rows of the one
// at the front when there are more than eight.
void TAXWLogDocEditor::Thawed(const TAXWTable* table)
{
    // Reading cell after cell of one table ends here without a search.
    if (!m_thawed.empty() && m_thawed.back() == table)
        return;
    if (const auto it = std::find(m_thawed.begin(), m_thawed.end(), table); it != m_thawed.end())
        m_thawed.erase(it);
    m_thawed.push_back(table);
    // A table's rows are read together, a few tables at a time (one in
    // another's cell, the next one looked at while placing the first).
    constexpr size_t kKept = 8;
    if (m_thawed.size() > kKept) {
        // Nothing is lost by this: the table still has its packed bytes.
        m_thawed.front()->m_rows.clear();
        m_thawed.erase(m_thawed.begin());
    }
}

void TAXWLogDocEditor::ForgetThawed(const TAXWTable* table)
{
    if (const auto it = std::find(m_thawed.begin(), m_thawed.end(), table); it != m_thawed.end())
        m_thawed.erase(it);
}

// Gives the same object the same number, which is its index in m_frozenParts. For owned parts the
// list holds a reference, so the address cannot pass to another object while the number is in use.
quint32 TAXWLogDocEditor::FrozenPartNumber(std::shared_ptr<const void> part)
{
    const auto it = m_frozenPartNumbers.constFind(part.get());
    if (it != m_frozenPartNumbers.cend())
        return it.value();
    const auto number = quint32(m_frozenParts.size());
    m_frozenPartNumbers.insert(part.get(), number);
    m_frozenParts.push_back(std::move(part));
    return number;
}

// Appends rows at the end. More columns than before widen the grid with unset widths, while
// existing rows keep the cells they have.
void TAXWTable::AddRows(int columns, int rows)
{
    Unfreeze();
    if (columns > m_columns) {
        m_columns = columns;
        m_colWidths.resize(size_t(columns), 0.0);
    }
    for (int r = 0; r < rows; ++r) {
        auto row = std::make_unique<TAXWTableRow>();
        row->Cells.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c)
            row->Cells.push_back(m_doc->CellStore().NewCell(m_doc, this));
        m_rows.push_back(std::move(row));
    }
}

namespace {
// A cell holding nothing but its one empty paragraph adds nothing to a merge.
bool IsBlankCell(const TAXWTableCell& cell)
{
    if (cell.Paras().Count() != 1)
        return false;
    // The const access reads the borrowed blank paragraph without giving the cell one of its own.
    const TAXWLogPara* p = cell.Paras().ParaAtIndex(0);
    return p && p->IsEmpty();
}

void MoveCellContent(TAXWTableCell& into, TAXWTableCell& from)
{
    if (IsBlankCell(from))
        return;
    // Drops the lone empty paragraph of the target, which would otherwise stand as an empty line
    // above the moved content.
    if (IsBlankCell(into))
        into.Paras().Clear();
    into.Paras().TakeAll(from.Paras());
    // TakeAll leaves the source without a paragraph; this gives it the shared blank one again.
    from.Paras().SetBlank(from.Paras().Document()->BlankPara());
}
}  // namespace

// Takes the corners in either order and returns the top left cell, or null if no row reaches
// column1. Across, cells are joined into one with a larger GridSpan; down, they stay and are
// marked. Merging columns 1 to 2 in rows 0 to 1 of a three-column table leaves two cells per row,
// the second with span 2, and the content moves to the upper one.
TAXWTableCell* TAXWTable::MergeCells(int column1, int row1, int column2, int row2)
{
    Unfreeze();
    if (column2 < column1)
        std::swap(column1, column2);
    if (row2 < row1)
        std::swap(row1, row2);
    TAXWTableCell* top = nullptr;
    for (int r = row1; r <= row2 && r < RowCount(); ++r) {
        auto& cells = m_rows[size_t(r)]->Cells;
        // A row with too few cells, for example after an earlier merge, is left as it is.
        if (column1 < 0 || column1 >= int(cells.size()))
            continue;
        const int last = std::min(column2, int(cells.size()) - 1);
        TAXWTableCell* first = cells[size_t(column1)].get();
        for (int c = column1 + 1; c <= last; ++c) {
            // Adding the spans keeps the row's total the same, so cells to the right stay in their
            // grid columns.
            first->GridSpan += cells[size_t(c)]->GridSpan;
            MoveCellContent(*first, *cells[size_t(c)]);
        }
        // Pointers to the cells merged away are invalid from here on.
        cells.erase(cells.begin() + column1 + 1, cells.begin() + last + 1);
        if (row2 > row1) {
            if (!top) {
                top = first;
                top->VMergeStart = true;
            } else {
                first->VMergeContinue = true;
                MoveCellContent(*top, *first);
            }
        } else {
            top = first;
        }
    }
    return top;
}

// A row number out of range is ignored.
void TAXWTable::DeleteRow(int row)
{
    Unfreeze();
    if (row >= 0 && row < RowCount())
        m_rows.erase(m_rows.begin() + row);
}

void TAXWTable::DeleteRow(TAXWTableCell* cell)
{
    Unfreeze();
    for (int r = 0; r < RowCount(); ++r)
        for (const auto& c : m_rows[size_t(r)]->Cells)
            if (c.get() == cell) {
                DeleteRow(r);
                // The row both loops are walking has just been erased, so neither may go on.
                return;
            }
}

// Widths are not part of the packed bytes, so a frozen table needs no thawing here. Setting a
// column beyond the grid widens it.
void TAXWTable::SetColWidth(int column, double width)
{
    if (column < 0)
        return;
    if (column >= m_columns) {
        m_columns = column + 1;
        m_colWidths.resize(size_t(m_columns), 0.0);
    }
    m_colWidths[size_t(column)] = width;
}

// Adds the spans of the cells before: with spans 2, 1, 1 the cell at index 2 starts in grid column
// 3. The row has to exist.
int TAXWTable::GridColumnOf(int row, int cellIndex) const
{
    Thaw();
    int col = 0;
    const auto& cells = m_rows[size_t(row)]->Cells;
    for (int c = 0; c < cellIndex && c < int(cells.size()); ++c)
        col += cells[size_t(c)]->GridSpan;
    return col;
}

// Finds a width for each grid column. With a total of 400, column 0 set to 100 and a cell of 250
// across columns 0 and 1, column 1 gets 150 and column 2 the remaining 150. The sum can exceed the
// total when the fixed widths do.
std::vector<double> TAXWTable::GridWidths(double total) const
{
    // Widths asked for: set columns, then cells with a fixed width spanning
    // columns whose width is not known yet (fewest unknown first).
    std::vector<double> w = m_colWidths;
    w.resize(size_t(m_columns), 0.0);
    struct Span {
        int start, span;
        double width;
        bool operator==(const Span&) const = default;
    };
    std::vector<Span> spans;
    Thaw();
    for (int r = 0; r < RowCount(); ++r) {
        int col = 0;
        for (const auto& cell : m_rows[size_t(r)]->Cells) {
            const TAXWTableCellProps& p = std::as_const(*cell).Props();
            // Cells reaching beyond the grid are left out, which keeps the column indexes below
            // within `w`.
            if (p.FWidthType == atwtPoints && p.FWidth > 0 && col + cell->GridSpan <= m_columns) {
                const Span s{col, cell->GridSpan, p.FWidth};
                // The same cell layout repeated from row to row is stored once.
                if (std::find(spans.begin(), spans.end(), s) == spans.end())
                    spans.push_back(s);
            }
            col += cell->GridSpan;
        }
    }
    // Each pass gives the unknown columns of one span a width above 0, so the number of unknown
    // columns shrinks and the loop ends.
    for (;;) {
        int best = -1, bestUnknown = 1 << 30;
        for (size_t i = 0; i < spans.size(); ++i) {
            int unknown = 0;
            for (int c = spans[i].start; c < spans[i].start + spans[i].span; ++c)
                unknown += w[size_t(c)] <= 0;
            // A span with a single unknown column determines it exactly, hence fewest first; on a
            // tie the one found earlier wins.
            if (unknown > 0 && unknown < bestUnknown)
                best = int(i), bestUnknown = unknown;
        }
        if (best < 0)
            break;
        const Span& s = spans[size_t(best)];
        double known = 0;
        for (int c = s.start; c < s.start + s.span; ++c)
            known += std::max(0.0, w[size_t(c)]);
        // The lower bound keeps a column above 0 even if the known columns already use up the
        // width of the cell.
        const double share = std::max(2.0, (s.width - known) / bestUnknown);
        for (int c = s.start; c < s.start + s.span; ++c)
            if (w[size_t(c)] <= 0)
                w[size_t(c)] = share;
    }
    double known = 0;
    int unknown = 0;
    for (double x : w) {
        known += std::max(0.0, x);
        unknown += x <= 0;
    }
    if (unknown) {
        // Shares what is left of the total equally, with a minimum for the case that nothing is
        // left.
        const double share = std::max(12.0, (total - known) / unknown);
        for (double& x : w)
            if (x <= 0)
                x = share;
    }
    return w;
}

// ---- paragraph lists

TAXWLogParas::~TAXWLogParas()
{
    Clear();
}

// Leaves the list without a paragraph, not even a blank one. The empty gap slots are null, which
// delete accepts, and the blank paragraph is just let go because the document owns it.
void TAXWLogParas::Clear()
{
    for (TAXWLogItem* item : m_items)
        delete item;
    m_items.clear();
    m_blank = nullptr;
}

void TAXWLogParas::SetBlank(const TAXWLogPara* blank)
{
    // A blank paragraph stands for an empty list; with items present it is ignored.
    if (m_items.empty())
        m_blank = blank;
}

// Turns the borrowed blank paragraph into a real one with the same properties, before something
// can be written to it or placed beside it.
void TAXWLogParas::OwnBlank()
{
    if (!IsBlank())
        return;
    auto* para = new TAXWLogPara(m_doc);
    para->m_papx = m_blank->m_papx;
    // Has to be cleared before InsertItem, which calls OwnBlank itself and would otherwise come
    // back here endlessly.
    m_blank = nullptr;
    InsertItem(0, para);
}

void TAXWLogParas::InsertItem(int index, TAXWLogItem* item)
{
    OwnBlank();
    // Clear and TakeAll empty the items without touching the gap, so it is reset here.
    if (m_items.empty())
        m_gap = Gap{0, 0};
    index = std::clamp(index, 0, Count());
    // Appending: the paragraph before is written.
    if (index == Count() && index > 0)
        if (TAXWLogItem* before = ItemAt(index - 1); !before->IsTable())
            static_cast<TAXWLogPara*>(before)->Compact();
    // No gap open and the end is wanted: a plain append, with the gap position kept at the end.
    if (index == Count() && m_gap.start + m_gap.len == int(m_items.size()) && m_gap.len == 0) {
        m_items.push_back(item);
        m_gap.start = int(m_items.size());
        return;
    }
    if (index == Count() && m_gap.start != index) {
        // Appending behind a gap kept for the contents: no move needed.
        m_items.push_back(item);
        return;
    }
    if (m_gap.len == 0) {
        // Open a gap at `index` as large as the list (amortised constant).
        const int grow = std::max(16, Count());
        m_items.insert(m_items.begin() + index, size_t(grow), nullptr);
        m_gap.start = index;
        m_gap.len = grow;
    } else if (index < m_gap.start) {
        // Moves just the items between the new place and the gap behind it. Source and target can
        // overlap, hence the copy from the back.
        std::move_backward(m_items.begin() + index, m_items.begin() + m_gap.start, m_items.begin() + m_gap.start + m_gap.len);
        // The moved pointers still stand in the old slots. Clear deletes what it finds, so a
        // leftover would be deleted twice.
        std::fill(m_items.begin() + index, m_items.begin() + index + m_gap.len, nullptr);
        m_gap.start = index;
    } else if (index > m_gap.start) {
        // The other direction: items behind the gap move forward into it until the gap starts at
        // `index`.
        std::move(m_items.begin() + m_gap.start + m_gap.len, m_items.begin() + index + m_gap.len, m_items.begin() + m_gap.start);
        std::fill(m_items.begin() + index, m_items.begin() + index + m_gap.len, nullptr);
        m_gap.start = index;
    }
    m_items[size_t(m_gap.start)] = item;
    ++m_gap.start;
    --m_gap.len;
}

// May return the document's shared blank paragraph, so the result must not be changed. Null when
// the index is out of range.
TAXWLogItem* TAXWLogParas::ItemAt(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    if (m_items.empty())
        return const_cast<TAXWLogPara*>(m_blank);
    // With a gap of 11 slots at 5, index 4 is slot 4 and index 5 is slot 16.
    return m_items[size_t(index < m_gap.start ? index : index + m_gap.len)];
}

// The caller may write to the result, so a borrowed blank paragraph becomes the list's own first.
TAXWLogItem* TAXWLogParas::ItemAt(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    OwnBlank();
    return m_items[size_t(index < m_gap.start ? index : index + m_gap.len)];
}

// Null also when a table stands at the index.
TAXWLogPara* TAXWLogParas::ParaAtIndex(int index) const
{
    TAXWLogItem* item = ItemAt(index);
    return item && !item->IsTable() ? static_cast<TAXWLogPara*>(item) : nullptr;
}

TAXWLogPara* TAXWLogParas::ParaAtIndex(int index)
{
    TAXWLogItem* item = ItemAt(index);
    return item && !item->IsTable() ? static_cast<TAXWLogPara*>(item) : nullptr;
}

TAXWLogItem* TAXWLogParas::LastItem() const
{
    return ItemAt(Count() - 1);
}

TAXWLogItem* TAXWLogParas::LastItem()
{
    return ItemAt(Count() - 1);
}

TAXWLogPara* TAXWLogParas::Last() const
{
    return ParaAtIndex(Count() - 1);
}

TAXWLogPara* TAXWLogParas::Last()
{
    return ParaAtIndex(Count() - 1);
}

TAXWLogPara* TAXWLogParas::InsertPara(int index)
{
    auto* para = new TAXWLogPara(m_doc);
    InsertItem(index, para);
    return para;
}

TAXWLogPara* TAXWLogParas::AppendPara()
{
    return InsertPara(Count());
}

TAXWLogPara* TAXWLogParas::AppendPara(const QString& text)
{
    TAXWLogPara* para = AppendPara();
    para->AppendPlainText(text);
    return para;
}

TAXWTable* TAXWLogParas::AddTable(int columns, int rows)
{
    auto* table = new TAXWTable(m_doc, columns, rows);
    InsertItem(Count(), table);
    return table;
}

// Moves the items over in order. The other list is emptied without deleting, since they now belong
// here, and it has no paragraph until it is given one.
void TAXWLogParas::TakeAll(TAXWLogParas& other)
{
    other.OwnBlank();
    for (int i = 0; i < other.Count(); ++i)
        InsertItem(Count(), other.ItemAt(i));
    other.m_items.clear();
    other.m_blank = nullptr;
}

// Writes a contents line without its page number, which AddTOCReference adds when the heading
// itself is written. The current character properties are not applied.
TAXWLogPara* TAXWLogParas::InsertTOCItem(int index, const QString& style, const QString& text)
{
    TAXWLogPara* entry = InsertPara(index);
    entry->PAPX().Style = style;
    // The entries line up on the tab stop of the contents heading (or of
    // the entry before).
    if (const TAXWLogPara* before = ParaAtIndex(index - 1); before && before->HasTabStops())
        entry->TabStops() = before->TabStops();
    TAXWInline run;
    run.Text = WithoutControlCodes(text);
    entry->Content().push_back(std::move(run));
    return entry;
}

// Appends a heading with a fresh bookmark and completes its contents line with a tab and a page
// reference to that bookmark. With a null entry the heading gets no contents line.
TAXWLogPara* TAXWLogParas::AddTOCReference(TAXWLogPara* entry, const QString& style, const QString& text, int level)
{
    TAXWLogPara* heading = AppendPara();
    heading->PAPX().Style = style;
    const QString mark = m_doc->NextTocBookmark();
    heading->AppendBookmark(mark);
    heading->AppendPlainText(text);
    // Applies when neither the named style nor "Normal" exists. Levels count from 1 and outline
    // levels from 0, so level 1 is stored as 0.
    if (level > 0 && !heading->PAPX().OutlineLevel && !m_doc->StyleOf(*heading))
        heading->PAPX().OutlineLevel = level - 1;
    if (entry) {
        TAXWInline tab;
        tab.kind = TAXWInline::Tab;
        entry->Content().push_back(tab);
        TAXWInline ref;
        ref.kind = TAXWInline::PageRef;
        ref.Text = mark;
        entry->Content().push_back(std::move(ref));
    }
    return heading;
}

// Writes the lines of an index behind the last paragraph, whose tab stops they take over. The
// entries are collected at this moment, so references written later are missing from it.
void TAXWLogParas::AddINDEXItems(const QString& indexName, int columns)
{
    TAXWLogPara* field = Last();
    TAXWTabStops tabs;
    if (field)
        tabs = field->TabStops();
    const auto entryPara = [&](const QString& style, const QString& text, const QString& key) {
        TAXWLogPara* p = AppendPara();
        p->PAPX().Style = style;
        if (tabs.Count())
            p->TabStops() = tabs;
        TAXWInline run;
        run.Text = WithoutControlCodes(text);
        p->Content().push_back(std::move(run));
        // An empty key makes a heading line without page numbers.
        if (!key.isEmpty()) {
            TAXWInline tab;
            tab.kind = TAXWInline::Tab;
            p->Content().push_back(tab);
            TAXWInline pages;
            pages.kind = TAXWInline::IndexPages;
            pages.Text = indexName;
            pages.Instruction = key;
            p->Content().push_back(std::move(pages));
        }
        return p;
    };
    const std::vector<TAXWIndexEntry> entries = m_doc->Indexes.Entries(indexName);
    TAXWLogPara* last = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TAXWIndexEntry& e = entries[i];
        // Entries arrive sorted, so comparing with the one before is enough to notice a new main
        // text.
        const bool newMain = i == 0 || QString::compare(entries[i - 1].Main, e.Main, Qt::CaseInsensitive) != 0;
        // "Berlin" followed by "Berlin:Mitte" gives a line with pages and a sub-line below it.
        // "Berlin:Mitte" alone first needs a heading "Berlin" without pages.
        if (e.Sub.isEmpty()) {
            last = entryPara(QStringLiteral("index 1"), e.Main, e.Main);
            continue;
        }
        if (newMain) {
            // A heading never stands alone at the foot of a column.
            last = entryPara(QStringLiteral("index 1"), e.Main, QString());
            last->PAPX().KeepNext = true;
        }
        last = entryPara(QStringLiteral("index 2"), e.Sub, e.Main + QLatin1Char(':') + e.Sub);
    }
    SetInColumns(field, last, columns);
}

// A section setup sits on the last paragraph of its section. So the one on `before` closes the
// text so far in one column, and the one on `last` puts the paragraphs between them into columns.
// Without entries, or below two columns, nothing changes.
void TAXWLogParas::SetInColumns(TAXWLogPara* before, TAXWLogPara* last, int columns)
{
    if (columns < 2 || !before || !last)
        return;
    TAXWSEP one = m_doc->SEP;
    one.Columns = 1;
    // Continuous, so that the change of columns does not start a new page.
    one.FType = astContinous;
    before->SetSectionEnd(one);
    TAXWSEP more = m_doc->SEP;
    more.Columns = columns;
    more.ColumnSpace = 35.4;
    more.FType = astContinous;
    last->SetSectionEnd(more);
}

// ---- set-up, headers, indexes

TAXWHeaderFooter::TAXWHeaderFooter(TAXWLogDocEditor* document) : m_paras(document)
{
    // A bare list has no paragraph; this one lets callers write to the header or footer at once.
    m_paras.AppendPara();
}

// A second call replaces the first header or footer, and pointers to the old one become invalid.
TAXWHeaderFooter* TAXWHeadersFooters::AddFirst()
{
    m_first = std::make_unique<TAXWHeaderFooter>(m_doc);
    return m_first.get();
}

TAXWHeaderFooter* TAXWHeadersFooters::AddDefault()
{
    m_default = std::make_unique<TAXWHeaderFooter>(m_doc);
    return m_default.get();
}

namespace {
// Splits at the first colon: "Berlin: Mitte: Nord" has the main text "Berlin" and the sub text
// "Mitte: Nord".
TAXWIndexEntry SplitIndexText(const QString& text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {text.trimmed(), QString()};
    return {text.left(colon).trimmed(), text.mid(colon + 1).trimmed()};
}
}  // namespace

// Walks the document for references to this index and returns them without duplicates, sorted by
// main and then sub text. Texts differing just in case are one entry, in the spelling met first.
std::vector<TAXWIndexEntry> TAXWIndexes::Entries(const QString& indexName) const
{
    QSet<QString> seen;
    std::vector<TAXWIndexEntry> out;
    ForEachPara(m_doc->Paras, [&](const TAXWLogPara& p) {
        for (const TIndexReference& ref : p.IndexReferences()) {
            if (ref.Index != indexName || ref.Text.trimmed().isEmpty())
                continue;
            TAXWIndexEntry e = SplitIndexText(ref.Text);
            // The separator keeps "a" with "bc" apart from "ab" with "c".
            const QString key = e.Main.toCaseFolded() + QChar(0x1f) + e.Sub.toCaseFolded();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            out.push_back(std::move(e));
        }
        return true;
    });
    // The interface language's order, whatever the process locale.
    QCollator collator = InterfaceCollator(Qt::CaseInsensitive);
    // Numbers sort by value, so "Part 2" comes before "Part 10".
    collator.setNumericMode(true);
    struct Keyed {
        QCollatorSortKey main, sub;
        size_t index;
    };
    // Sort keys are made once per entry, which spares the full collation rules in each comparison.
    std::vector<Keyed> keyed;
    keyed.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i)
        keyed.push_back({collator.sortKey(out[i].Main), collator.sortKey(out[i].Sub), i});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int c = a.main.compare(b.main);
        return c != 0 ? c < 0 : a.sub.compare(b.sub) < 0;
    });
    std::vector<TAXWIndexEntry> sorted;
    sorted.reserve(out.size());
    for (const Keyed& k : keyed)
        sorted.push_back(std::move(out[k.index]));
    return sorted;
}

// Counts distinct texts regardless of case, without the splitting and sorting of Entries.
int TAXWIndexes::Count(const QString& indexName) const
{
    QSet<QString> seen;
    ForEachPara(m_doc->Paras, [&](const TAXWLogPara& p) {
        for (const TIndexReference& ref : p.IndexReferences())
            if (ref.Index == indexName && !ref.Text.trimmed().isEmpty())
                seen.insert(ref.Text.trimmed().toCaseFolded());
        return true;
    });
    return int(seen.size());
}

// ---- the document

TAXWLogDocEditor::TAXWLogDocEditor() : Paras(this), Headers(this), Footers(this), Indexes(this) {}

TAXWLogDocEditor::~TAXWLogDocEditor()
{
    // Tables and cells use the cell store, the thawed list and the shared properties while they
    // are destroyed, so the body goes while those members still exist.
    Paras.Clear();
}

namespace {
size_t HashBorder(const std::optional<TAXWBorder>& b)
{
    return b ? qHashMulti(0, b->FWidth, b->FColor.rgba(), int(b->FStyle), b->FSpace) : 1;
}

// Narrows the search in ShareCellProps; the comparison there decides. Properties that compare
// equal must hash equal, so use just fields that take part in the comparison.
size_t HashCellProps(const TAXWTableCellProps& p)
{
    const auto number = [](const std::optional<double>& d) { return d ? qHash(*d) : size_t(1); };
    return qHashMulti(0, HashBorder(p.Top), HashBorder(p.Bottom), HashBorder(p.Left), HashBorder(p.Right),
                      HashBorder(p.InsideH), HashBorder(p.InsideV), number(p.MargLeft), number(p.MargTop),
                      number(p.MargRight), number(p.MargBottom), int(p.FWidthType), p.FWidth,
                      p.Shading ? p.Shading->rgba() : 1u);
}
}  // namespace

// Returns an equal block already in the table, or enters the given one itself. In both cases the
// block then has several owners, which makes PAPX() copy before a change.
std::shared_ptr<TAXWPAPX> TAXWLogDocEditor::SharePAPX(const std::shared_ptr<TAXWPAPX>& papx)
{
    const auto number = [](const auto& v) { return v ? qHash(*v) : size_t(1); };
    const TAXWPAPX& p = *papx;
    const size_t hash = qHashMulti(0, p.Style, p.Alignment ? int(*p.Alignment) : -1, number(p.SpaceBefore),
                                   number(p.SpaceAfter), p.KeepNext ? int(*p.KeepNext) : -1, number(p.IndentLeft),
                                   number(p.OutlineLevel), p.Color ? p.Color->rgba() : 1u);
    // Different properties can have the same hash. Entries with one key lie together, so the walk
    // ends at the first other key.
    for (auto it = m_paraProps.constFind(hash); it != m_paraProps.cend() && it.key() == hash; ++it)
        if (*it.value() == p)
            return it.value();
    m_paraProps.insert(hash, papx);
    return papx;
}

std::shared_ptr<const TAXWCHPX> TAXWLogDocEditor::ShareCHPX(const TAXWCHPX& chpx)
{
    if (chpx.IsEmpty())
        return nullptr;
    // Neighbouring runs often look alike, and this spares computing the hash for them.
    if (m_lastCharProps && *m_lastCharProps == chpx)
        return m_lastCharProps;
    const auto number = [](const auto& v) { return v ? qHash(*v) : size_t(1); };
    const size_t hash = qHashMulti(0, number(chpx.FontName), number(chpx.Size), number(chpx.Bold), number(chpx.Italic),
                                   number(chpx.Underline), chpx.VertPos ? int(*chpx.VertPos) : -1,
                                   chpx.Color ? chpx.Color->rgba() : 1u);
    auto it = m_charProps.constFind(hash);
    while (it != m_charProps.cend() && it.key() == hash && !(*it.value() == chpx))
        ++it;
    if (it != m_charProps.cend() && it.key() == hash)
        m_lastCharProps = it.value();
    else
        m_lastCharProps = *m_charProps.insert(hash, std::make_shared<const TAXWCHPX>(chpx));
    return m_lastCharProps;
}

// The returned copy belongs to the document and stays valid until Clear().
const TAXWTableCellProps* TAXWLogDocEditor::ShareCellProps(const TAXWTableCellProps& props)
{
    const size_t hash = HashCellProps(props);
    for (auto it = m_cellProps.constFind(hash); it != m_cellProps.cend() && it.key() == hash; ++it)
        if (*it.value() == props)
            return it.value();
    m_cellPropsKept.push_back(std::make_unique<TAXWTableCellProps>(props));
    m_cellProps.insert(hash, m_cellPropsKept.back().get());
    return m_cellPropsKept.back().get();
}

// Finds or makes the blank paragraph with these properties. Cells hold it by plain pointer, which
// stays valid because the paragraphs live on the heap.
const TAXWLogPara* TAXWLogDocEditor::BlankPara(const TAXWPAPX& papx)
{
    for (const auto& blank : m_blanks)
        if (blank->PAPX() == papx)
            return blank.get();
    m_blanks.push_back(std::make_unique<TAXWLogPara>(this));
    // PAPX() first replaces the shared default by a copy, so this changes the new paragraph alone.
    m_blanks.back()->PAPX() = papx;
    return m_blanks.back().get();
}

// Lists are numbered from 1. Paragraphs from the document's AppendPara belong to the new list
// until EndBulletNumbering; those appended through Paras do not.
TAXWNumbering* TAXWLogDocEditor::BeginNumbering()
{
    m_numberings.push_back(std::make_unique<TAXWNumbering>(int(m_numberings.size()) + 1));
    m_activeNumbering = m_numberings.back().get();
    return m_activeNumbering;
}

TAXWLogPara* TAXWLogDocEditor::AppendPara(const QString& text)
{
    TAXWLogPara* para = Paras.AppendPara(text);
    para->SetNumbering(m_activeNumbering);
    return para;
}

void TAXWLogDocEditor::EndBulletNumbering()
{
    m_activeNumbering = nullptr;
}

// Brings the document back to its starting state in a fixed order: content first, then the shared
// parts it points to.
void TAXWLogDocEditor::Clear()
{
    Paras.Clear();
    m_thawed.clear();
    m_frozenParts.clear();
    m_frozenPartNumbers.clear();
    SEP = TAXWSEP();
    Styles.Clear();
    Headers.Clear();
    Footers.Clear();
    FDocumentProps = TAXWDocumentProps();
    Pictures.Clear();
    FName.clear();
    FStartPageNum = 1;
    m_temp.Clear();
    m_updating = 0;
    m_numberings.clear();
    m_activeNumbering = nullptr;
    m_tocCounter = 0;
    m_report.clear();
    // Cells hold plain pointers to these properties, so body, headers and footers had to be
    // emptied before.
    m_cellProps.clear();
    m_cellPropsKept.clear();
    m_paraProps.clear();
    m_charProps.clear();
    m_lastCharProps.reset();
    // Comes last, when cells in headers and footers have returned their slots too.
    m_cellStore.ReleaseIfEmpty();
}

// The first mark is "_Toc00000001"; Clear restarts the count.
QString TAXWLogDocEditor::NextTocBookmark()
{
    return QStringLiteral("_Toc%1").arg(++m_tocCounter, 8, 10, QLatin1Char('0'));
}

// Falls back to "Normal" when the paragraph names no style or an unknown one. Null if "Normal" is
// missing as well.
const TAXWParaStyle* TAXWLogDocEditor::StyleOf(const TAXWLogPara& para) const
{
    if (!para.PAPX().Style.isEmpty())
        if (const TAXWParaStyle* s = Styles.GetParas(para.PAPX().Style))
            return s;
    return Styles.GetParas(QStringLiteral("Normal"));
}

// Layers "Normal", the paragraph's style and the run, the later winning. With size 10 in "Normal",
// 14 in the style and a bold run the result is 14 bold.
TAXWCHPX TAXWLogDocEditor::EffectiveCHPX(const TAXWLogPara& para, const TAXWCHPX& run) const
{
    TAXWCHPX out;
    if (const TAXWParaStyle* normal = Styles.GetParas(QStringLiteral("Normal")))
        out = normal->CHPX();
    const TAXWParaStyle* style = StyleOf(para);
    if (style)
        out.MergeFrom(style->CHPX());
    out.MergeFrom(run);
    return out;
}

// Same layers for paragraph properties, with the paragraph's own settings on top. The style name
// stays the paragraph's own, even if empty.
TAXWPAPX TAXWLogDocEditor::EffectivePAPX(const TAXWLogPara& para) const
{
    TAXWPAPX out;
    const auto over = [&out](const TAXWPAPX& p) {
        TakeIfSet(out.Alignment, p.Alignment);
        TakeIfSet(out.SpaceBefore, p.SpaceBefore);
        TakeIfSet(out.SpaceAfter, p.SpaceAfter);
        TakeIfSet(out.KeepNext, p.KeepNext);
        TakeIfSet(out.IndentLeft, p.IndentLeft);
        TakeIfSet(out.OutlineLevel, p.OutlineLevel);
        TakeIfSet(out.Color, p.Color);
    };
    if (const TAXWParaStyle* normal = Styles.GetParas(QStringLiteral("Normal")))
        over(normal->PAPX());
    if (const TAXWParaStyle* style = StyleOf(para))
        over(style->PAPX());
    over(para.PAPX());
    out.Style = para.PAPX().Style;
    return out;
}

// ---- paragraph-style helpers

TAXWParaStyle* GetOrAddParaStyle(TAXWLogDocEditor* document, const QString& name)
{
    if (TAXWParaStyle* style = document->Styles.GetParas(name))
        return style;
    return document->Styles.AddPara(name);
}

// Makes a paragraph of each line, where AppendPlainText alone would put breaks into one. Empty
// text adds nothing, not even the trailing paragraph.
void AppendLinesAsNormalParas(TAXWLogDocEditor* document, const QString& text, bool trailingEmpty)
{
    if (text.isEmpty())
        return;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        TAXWLogPara* para = document->Paras.AppendPara();
        para->PAPX().Style = QStringLiteral("ZQNormal");
        para->AppendPlainText(line);
    }
    if (trailingEmpty)
        document->Paras.AppendPara();
}

// Uses the size set in the style itself, not one inherited from "Normal", and the default print
// size if there is none. A missing style is created on the way.
QString ApplyFontMarkupForStyle(TAXWLogDocEditor* document, const QString& styleName, const QString& text)
{
    const TAXWParaStyle* style = GetOrAddParaStyle(document, styleName);
    const int size = style->CHPX().Size ? int(*style->CHPX().Size) : DefaultPrintFontSize();
    return ApplyFontMarkupSized(text, size);
}

// Writes one line per paragraph as UTF-8, with breaks inside a paragraph as further lines.
bool WriteBookText(const TAXWLogDocEditor& document, const QString& fileName, QString* error)
{
    QString text;
    ForEachPara(document.Paras, [&](const TAXWLogPara& p) {
        text += p.PlainText();
        text += u'\n';
        return true;
    });
    QSaveFile file(fileName);
    // QSaveFile replaces the target at commit, so a failure before that leaves an existing file as
    // it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace wzk
