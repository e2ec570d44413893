#include "base/HtmlText.h"

#include "base/Markup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <cctype>

namespace wzk {

namespace {

void AppendReference(QString& result, char32_t code)
{
    // XML allows no reference to a surrogate or to U+FFFE/U+FFFF.
    if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
        code = 0xFFFD;
    result += QStringLiteral("&#") + QString::number(quint32(code)) + u';';
}

bool AppendEscaped(QString& result, QChar c)
{
    switch (c.unicode()) {
    case u'&': result += QStringLiteral("&amp;"); return true;
    case u'<': result += QStringLiteral("&lt;"); return true;
    case u'>': result += QStringLiteral("&gt;"); return true;
    case u'"': result += QStringLiteral("&quot;"); return true;
    case u'\'': result += QStringLiteral("&#39;"); return true;
    default: return false;
    }
}

// Which ASCII characters go into HTML text as they are; a blank only
// where it needs no "&nbsp;".
struct PlainHtmlTable {
    bool KeepsBlank[128] = {};
    bool KeepsNoBlank[128] = {};
    constexpr PlainHtmlTable()
    {
        for (int c = 33; c < 127; ++c) {
            const bool plain = c != u'&' && c != u'<' && c != u'>' && c != u'"' && c != u'\'';
            KeepsBlank[c] = plain;
            KeepsNoBlank[c] = plain;
        }
        KeepsBlank[int(u' ')] = true;
    }
};
constexpr PlainHtmlTable kPlainHtml;

}  // namespace

QString ConvertTextToHtml(const QString& text, bool nonBreakingSpaces, const std::function<QString()>& nextLink)
{
    QString result;
    result.reserve(text.size() + text.size() / 4 + 16);
    AppendTextAsHtml(result, text, nonBreakingSpaces, nextLink);
    return result;
}

void AppendTextAsHtml(QString& result, QStringView text, bool nonBreakingSpaces,
                      const std::function<QString()>& nextLink)
{
    bool linkOpen = false;
    const qsizetype n = text.size();
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    // Printable ASCII that needs no reference goes over in runs: list texts
    // are mostly that, and one append per character dominated long lists.
    // One table look-up per character finds the end of a run.
    const bool* const table = nonBreakingSpaces ? kPlainHtml.KeepsNoBlank : kPlainHtml.KeepsBlank;
    const auto plain = [table](char16_t c) { return c < 128 && table[c]; };
    for (qsizetype i = 0; i < n; ++i) {
        if (plain(data[i])) {
            qsizetype end = i + 1;
            while (end < n && plain(data[end]))
                ++end;
            result.append(text.constData() + i, end - i);
            i = end - 1;
            continue;
        }
        const QChar ch = text.at(i);
        const char16_t c = ch.unicode();
        switch (c) {
        case 1: result += QStringLiteral("<b>"); continue;
        case 2: result += QStringLiteral("</b>"); continue;
        case 3: result += u'<'; continue;
        case 4: result += u'>'; continue;
        case 5: result += QStringLiteral("<u>"); continue;
        case 6: result += QStringLiteral("</u>"); continue;
        case 7: result += QStringLiteral("<h2>"); continue;
        case 8: result += QStringLiteral("</h2>"); continue;
        case 16:
            if (nextLink) {
                const QString href = nextLink();
                if (!href.isEmpty()) {
                    result += QStringLiteral("<a href=\"") + EscapeHtml(href) + QStringLiteral("\">");
                    linkOpen = true;
                }
            }
            continue;
        case 17:
            if (linkOpen)
                result += QStringLiteral("</a>");
            linkOpen = false;
            continue;
        case 13:
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            [[fallthrough]];
        case 10:
            result += QStringLiteral("<br />");
            ListIndent = !ListNoIndent;
            continue;
        case u' ':
        case 0x2063: result += nonBreakingSpaces ? QStringLiteral("&nbsp;") : QStringLiteral(" "); continue;
        case u'\u00E4': result += QStringLiteral("&auml;"); continue;
        case u'\u00C4': result += QStringLiteral("&Auml;"); continue;
        case u'\u00F6': result += QStringLiteral("&ouml;"); continue;
        case u'\u00D6': result += QStringLiteral("&Ouml;"); continue;
        case u'\u00FC': result += QStringLiteral("&uuml;"); continue;
        case u'\u00DC': result += QStringLiteral("&Uuml;"); continue;
        case u'\u00DF': result += QStringLiteral("&szlig;"); continue;
        case 0x80: result += QStringLiteral("&euro;"); continue;
        default: break;
        }
        if (AppendEscaped(result, ch))
            continue;
        if (c < 32) {
            result += u' ';
        } else if (c < 128) {
            result += ch;
        } else if (c < 256) {
            static constexpr char16_t kHex[] = u"0123456789ABCDEF";
            const char16_t ref[] = {u'&', u'#', u'x', kHex[c >> 4], kHex[c & 15], u';'};
            result.append(reinterpret_cast<const QChar*>(ref), 6);
        } else if (ch.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            AppendReference(result, QChar::surrogateToUcs4(ch, text.at(i + 1)));
            ++i;
        } else {
            AppendReference(result, c);
        }
    }
}

QString TextToHtml(const QString& text) { return ConvertTextToHtml(text, false); }
QString TextToHtmlFlag(const QString& text, bool nonBreakingSpaces) { return ConvertTextToHtml(text, nonBreakingSpaces); }

QString EscapeHtml(const QString& text)
{
    QString result;
    result.reserve(text.size());
    const QString clean = XmlCharactersOnly(text);
    for (const QChar c : clean) {
        if (!AppendEscaped(result, c))
            result += c;
    }
    return result;
}

QString XmlCharactersOnly(const QString& text)
{
    QString result = ReplaceLoneSurrogates(text);
    // XML has no place for the other control characters, not even as
    // references.  Read first: a clean text stays shared, not copied.
    const qsizetype n = result.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = result.at(i);
        if (c.unicode() < 32 && c != u'\t' && c != u'\n' && c != u'\r')
            result[i] = u' ';
    }
    return result;
}

QString ReplaceLoneSurrogates(const QString& text)
{
    QString result = text;
    const qsizetype n = result.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = result.at(i);
        if (c.isHighSurrogate() && i + 1 < n && result.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            result[i] = QChar(QChar::ReplacementCharacter);
    }
    return result;
}

QString JsonEscape(const QString& text)
{
    // Qt's writer escapes every control character, which JSON requires; the
    // array around the string is cut off again.
    // Decoded whole: a byte-order mark at the start of the bytes would be
    // dropped by the decoder, and the string's first character may be one.
    const QByteArray json = QJsonDocument(QJsonArray{ReplaceLoneSurrogates(text)}).toJson(QJsonDocument::Compact);
    const QString whole = QString::fromUtf8(json);
    return whole.mid(2, whole.size() - 4);
}

QString JsonUnescape(const QString& escaped, bool* ok)
{
    // Qt's parser drops a byte-order mark at the start of a string: a
    // character put before the text keeps it from being the first.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson("[\"-" + escaped.toUtf8() + "\"]", &error);
    const bool valid = error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1
                       && doc.array().at(0).isString();
    if (ok)
        *ok = valid;
    return valid ? doc.array().at(0).toString().mid(1) : QString();
}

QString UrlEncodeText(const QString& text)
{
    // Form encoding writes a blank as "+", which QUrl does not; a "%20" in
    // its result can only stand for a blank, since "%" itself is encoded.
    const qsizetype nul = text.indexOf(QChar(0));
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(nul < 0 ? text : text.left(nul)));
    encoded.replace(QStringLiteral("%20"), QStringLiteral("+"));
    return encoded;
}

QString UrlDecodeText(const QString& text)
{
    // By hand: QUrl's decoder garbles a "%" that no two hex digits follow,
    // which a typed address may well hold; here it stays as it is.
    const QByteArray bytes = text.toUtf8();
    QByteArray decoded;
    decoded.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%' && i + 2 < n && std::isxdigit(uchar(bytes.at(i + 1))) && std::isxdigit(uchar(bytes.at(i + 2)))) {
            decoded += char(QByteArray(bytes.constData() + i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            decoded += c;
        }
    }
    return QString::fromUtf8(decoded);
}

}  // namespace wzk
