/*
 * Prepares texts with markup for font, size and italics according to the print font options, which
 * are read from Options() at each call.
 */
#include "settings/BookMarkup.h"

#include "base/TextUtils.h"

#include "base/FileNames.h"
#include "base/Markup.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace wzk {

namespace {

// Height of the capital X at 100 points, as on a scratch surface.
double CapitalHeight(const QString& family)
{
    QFont font(family);
    font.setPointSizeF(100);
    const QFontMetricsF metrics(font);
    // Measures the drawn outline of the letter; the font's nominal capital height steps in when
    // that outline is empty.
    const double tight = metrics.tightBoundingRect(QStringLiteral("X")).height();
    return tight > 0 ? tight : metrics.capHeight();
}

QString TwoDigits(int size) { return QStringLiteral("%1").arg(size, 2, 10, QChar(u'0')); }

}  // namespace

int DefaultPrintFontSize()
{
    bool ok = false;
    const int size = Options().PrintFontSize.trimmed().toInt(&ok);
    return ok ? size : 10;
}

QString TextToRtf(const QString& text) { return TextToRtfSized(text, DefaultPrintFontSize()); }

QString FormatItalicRemark(const QString& text)
{
    QString remark = TrimBlanksAndControls(text);
    // The comma goes first, since it would hide the closing parenthesis: "(born 1820)," becomes
    // "(born 1820)", then "born 1820", and finally "\I(born 1820)\i".
    if (remark.endsWith(u','))
        remark = TrimBlanksAndControls(remark.left(remark.size() - 1));
    if (remark.startsWith(u'(') && remark.endsWith(u')'))
        remark = TrimBlanksAndControls(remark.mid(1, remark.size() - 2));
    if (remark.isEmpty())
        return remark;
    // Doubled before the italic codes are added, as their own backslashes must stay single.
    remark = DoubleBackslashes(remark);
    if (!remark.startsWith(u'('))
        remark = Parenthesize(remark);
    return QStringLiteral("\\I") + remark + QStringLiteral("\\i");
}

QString ApplyFontMarkup(const QString& text) { return ApplyFontMarkupSized(text, DefaultPrintFontSize()); }

QString ApplyFontMarkupSized(const QString& text, int defaultSize)
{
    const QString code = QStringLiteral("\\F\"");
    if (!text.startsWith(code))
        return text;
    const QString defaultFont = Options().PrintFontName;
    const QString result = text + code + defaultFont + u'"';
    // Without a closing quote the whole rest of the text counts as the font name.
    const qsizetype quote = text.indexOf(u'"', code.size());
    const QString font = quote < 0 ? text.mid(code.size()) : text.mid(code.size(), quote - code.size());
    const double own = CapitalHeight(font), wanted = CapitalHeight(defaultFont);
    if (own <= 0 || wanted <= 0)
        return result;
    // Scales by the ratio of the capital heights: at size 10, with 70 for the print font and 50
    // for the text's own, it gives 14, so the text is enclosed in "\s14" and "\s10".
    const int adjusted = std::clamp(int(std::lround(defaultSize * wanted / own)), 1, 99);
    if (adjusted == defaultSize)
        return result;
    return QStringLiteral("\\s") + TwoDigits(adjusted) + result + QStringLiteral("\\s") + TwoDigits(std::clamp(defaultSize, 1, 99));
}

}  // namespace wzk
