/*
 * Expands format texts by walking from one "%" to the next, with one parser behind both formatting
 * and checking. FormatText and FormatSignature each keep a running argument index and use it in
 * the same order: index, width, precision, value. A signature position therefore names the
 * argument that formatting would read, except after an index given by "*". A change to that order
 * must be made in both. Errors leave through Fail as ConversionError.
 */
#include "services/TextFormat.h"
#include "services/UiLocale.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace wzk {

ConversionError::ConversionError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

struct Directive {
    std::optional<int> index;       // explicit argument index
    bool indexFromArgs = false;
    bool leftAlign = false;
    std::optional<int> width;
    bool widthFromArgs = false;
    std::optional<int> precision;
    bool precisionFromArgs = false;
    QChar type;                     // lower case
    qsizetype end = 0;              // position after the directive
};

[[noreturn]] void Fail(const QString& format, const QString& why)
{
    // Both texts go into one arg() call, so a "%1" or "%2" inside the format itself is not taken
    // for a placeholder.
    throw ConversionError(QStringLiteral("Format '%1' invalid or incompatible with argument: %2").arg(format, why));
}

// Parses the directive whose "%" is at pos (the "%%" case is handled by the caller).
Directive ParseDirective(const QString& f, qsizetype pos)
{
    Directive d;
    qsizetype i = pos + 1;
    const qsizetype n = f.size();
    // Reads digits or a "*" at i. With neither, out stays unset and i does not move, which tells
    // the code below that the number is absent.
    auto number = [&](std::optional<int>& out, bool& star) {
        if (i < n && f[i] == u'*') {
            star = true;
            ++i;
            return;
        }
        qint64 v = 0;
        const qsizetype start = i;
        while (i < n && f[i].isDigit() && f[i].unicode() < 128) {
            v = v * 10 + (f[i].unicode() - '0');
            if (v > 1000000)
                Fail(f, QStringLiteral("number too large"));
            ++i;
        }
        if (i > start)
            out = int(v);
    };

    // A leading number is an index or a width, decided by whether ":" follows: "%1:8d" has index 1
    // and width 8, "%8d" only width 8.
    std::optional<int> first;
    bool firstStar = false;
    number(first, firstStar);
    if (i < n && f[i] == u':') {
        d.index = first;
        d.indexFromArgs = firstStar;
        if (!first && !firstStar)
            Fail(f, QStringLiteral("missing index"));
        ++i;
        first.reset();
        firstStar = false;
    }
    // A "-" is accepted only where no width has been read yet: "%-8d" and "%1:-8d" pass, "%8-d"
    // fails as an unknown type.
    if (!first && !firstStar) {
        if (i < n && f[i] == u'-') {
            d.leftAlign = true;
            ++i;
        }
        number(d.width, d.widthFromArgs);
    } else {
        d.width = first;
        d.widthFromArgs = firstStar;
    }
    if (i < n && f[i] == u'.') {
        ++i;
        number(d.precision, d.precisionFromArgs);
        if (!d.precision && !d.precisionFromArgs)
            d.precision = 0;
    }
    if (i >= n)
        Fail(f, QStringLiteral("directive without type"));
    d.type = f[i].toLower();
    static const QString kTypes = QStringLiteral("duxefgnms");
    if (!kTypes.contains(d.type))
        Fail(f, QStringLiteral("unknown type '%1'").arg(f[i]));
    d.end = i + 1;
    return d;
}

QString ZeroPadDigits(QString digits, int minDigits)
{
    if (digits.size() < minDigits)
        digits.prepend(QString(minDigits - digits.size(), u'0'));
    return digits;
}

// Expects text from QString::number, which writes "." whatever the locale and no group separators,
// so the first dot is the decimal point.
QString WithLocaleDecimal(QString text, const QLocale& locale)
{
    const qsizetype dot = text.indexOf(u'.');
    if (dot >= 0)
        text.replace(dot, 1, locale.decimalPoint());
    return text;
}

// "d.ddd…E+ddd" with the given number of significant digits.
QString Scientific(double v, int precision, const QLocale& locale)
{
    if (precision < 1)
        precision = 1;
    if (precision > 18)
        precision = 18;
    // 'e' counts the digits after the point, hence the minus one: 1234 with precision 5 gives
    // "1.2340e+03", and padding the exponent to three digits makes it "1.2340E+003".
    QString s = QString::number(v, 'e', precision - 1);  // like 1.2340e+03
    const qsizetype e = s.indexOf(u'e');
    QString mantissa = s.left(e);
    const QString expPart = s.mid(e + 1);
    const QChar sign = expPart[0];
    QString digits = expPart.mid(1);
    digits = ZeroPadDigits(digits, 3);
    return WithLocaleDecimal(mantissa, locale) + u'E' + sign + digits;
}

QString General(double v, int precision, const QLocale& locale)
{
    if (precision < 1 || precision > 18)
        precision = 15;
    // Zero leaves early because log10 has no finite value for it.
    if (v == 0)
        return QStringLiteral("0");
    const double a = std::fabs(v);
    const int exponent = int(std::floor(std::log10(a)));
    // Too many integer digits for the precision, or a tiny value, switches to exponent form:
    // 1234567 with precision 3 has exponent 6 and gives "1.23E+06".
    if (exponent >= precision || a < 0.00001) {
        QString s = QString::number(v, 'e', precision - 1);
        const qsizetype e = s.indexOf(u'e');
        QString mantissa = s.left(e);
        if (mantissa.contains(u'.')) {
            while (mantissa.endsWith(u'0'))
                mantissa.chop(1);
            if (mantissa.endsWith(u'.'))
                mantissa.chop(1);
        }
        const QString expPart = s.mid(e + 1);
        QString digits = expPart.mid(1);
        while (digits.size() > 2 && digits.startsWith(u'0'))
            digits.remove(0, 1);
        return WithLocaleDecimal(mantissa, locale) + u'E' + expPart[0] + digits;
    }
    // The decimals are what the integer digits leave of the precision: 1234.5 with precision 6 has
    // exponent 3, so two decimals, "1234.50", trimmed to "1234.5".
    QString s = QString::number(v, 'f', qMax(0, precision - 1 - exponent));
    // Trimming needs the point; without this test the zeros of 1200 would go too.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return WithLocaleDecimal(s, locale);
}

QString Grouped(double v, int precision, const QLocale& locale)
{
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString s = l.toString(v, 'f', precision);
    // The locale may use a non-ASCII minus; keep the plain hyphen of the other directives.
    if (v < 0 && !s.startsWith(u'-')) {
        const QString minus = l.negativeSign();
        if (s.startsWith(minus))
            s = u'-' + s.mid(minus.size());
    }
    return s;
}

}  // namespace

QString FormatText(const QString& f, const QList<FormatArg>& args)
{
    // Numbers shown to the user follow the interface language.
    const QLocale locale = UiLocale();
    QString out;
    out.reserve(f.size() + 16);
    int next = 0;
    // Moves next past the argument it returns, so an explicit index also redirects the directives
    // after it: in "%1:s %s" the second takes argument 2.
    auto take = [&](int index) -> const FormatArg& {
        if (index < 0 || index >= args.size())
            Fail(f, QStringLiteral("missing argument %1").arg(index));
        next = index + 1;
        return args[index];
    };
    auto takeInt = [&]() -> int {
        const FormatArg& a = take(next);
        if (!a.IsInteger())
            Fail(f, QStringLiteral("'*' needs an integer"));
        return int(a.Integer());
    };

    qsizetype i = 0;
    const qsizetype n = f.size();
    while (i < n) {
        const qsizetype pct = f.indexOf(u'%', i);
        if (pct < 0) {
            out += QStringView(f).mid(i);
            break;
        }
        out += QStringView(f).mid(i, pct - i);
        if (pct + 1 < n && f[pct + 1] == u'%') {
            out += u'%';
            i = pct + 2;
            continue;
        }
        Directive d = ParseDirective(f, pct);
        i = d.end;
        // Each "*" takes its argument before the value does: "%*.*f" with 8, 2, 3.14159 pads
        // "3.14" to eight places. An index from "*" is read first, and its value then becomes
        // next.
        if (d.indexFromArgs)
            d.index = takeInt();
        if (d.index)
            next = *d.index;
        if (d.widthFromArgs)
            d.width = takeInt();
        // A negative precision from an argument is caught further down: f, n and m raise it to 0,
        // e raises it to 1, and g falls back to 15.
        if (d.precisionFromArgs)
            d.precision = takeInt();
        const FormatArg& a = take(next);

        QString text;
        const char type = char(d.type.unicode());
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            if (!a.IsInteger())
                Fail(f, QStringLiteral("%%%1 needs an integer").arg(d.type));
            const qint64 v = a.Integer();
            QString digits;
            bool negative = false;
            if (type == 'd') {
                negative = v < 0;
                // Negated as unsigned, because the smallest qint64 has no positive counterpart.
                digits = QString::number(negative ? -(quint64)v : (quint64)v);
            } else {
                // Negative values show their two's complement, as a 32-bit number when they fit.
                const quint64 u = (v < 0 && v >= INT_MIN) ? quint64(quint32(qint32(v))) : quint64(v);
                digits = type == 'u' ? QString::number(u) : QString::number(u, 16).toUpper();
            }
            // Padded before the sign goes on, so -5 with "%.3d" becomes "-005".
            digits = ZeroPadDigits(digits, d.precision.value_or(0));
            text = negative ? u'-' + digits : digits;
            break;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm': {
            if (!a.IsFloat())
                Fail(f, QStringLiteral("%%%1 needs a floating-point number").arg(d.type));
            const double v = a.Float();
            if (type == 'e')
                text = Scientific(v, d.precision.value_or(15), locale);
            else if (type == 'f')
                text = WithLocaleDecimal(QString::number(v, 'f', qBound(0, d.precision.value_or(2), 18)), locale);
            else if (type == 'g')
                text = General(v, d.precision.value_or(15), locale);
            else if (type == 'n')
                text = Grouped(v, qBound(0, d.precision.value_or(2), 18), locale);
            else
                text = locale.toCurrencyString(v, QString(), qBound(0, d.precision.value_or(2), 18));
            break;
        }
        case 's': {
            if (!a.IsText())
                Fail(f, QStringLiteral("%s needs a text"));
            text = a.Text();
            // Precision is a maximum length here, in UTF-16 units; without one the text stays
            // whole.
            if (d.precision && text.size() > *d.precision)
                text.truncate(*d.precision);
            break;
        }
        default:
            Fail(f, QStringLiteral("unknown type"));
        }
        const int width = d.width.value_or(0);
        // Width is a minimum: longer text is not cut, and a negative width from "*" pads nothing.
        if (text.size() < width) {
            const QString pad(width - text.size(), u' ');
            text = d.leftAlign ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

QString FormatSignature(const QString& f)
{
    QString sig;
    int next = 0;
    // Marks one argument and fills skipped positions with "?": "%1:s" gives "?s". An argument may
    // recur with the same kind, as in "%0:d %0:x", but "%0:d %0:s" throws.
    auto put = [&](int index, QChar kind) {
        if (index > 255)
            Fail(f, QStringLiteral("argument index too large"));
        while (sig.size() <= index)
            sig += u'?';
        if (sig[index] != u'?' && sig[index] != kind)
            Fail(f, QStringLiteral("argument %1 used with two types").arg(index));
        sig[index] = kind;
        next = index + 1;
    };
    qsizetype i = 0;
    while ((i = f.indexOf(u'%', i)) >= 0) {
        if (i + 1 < f.size() && f[i + 1] == u'%') {
            i += 2;
            continue;
        }
        const Directive d = ParseDirective(f, i);
        i = d.end;
        // The index value is unknown here, so the argument after it is taken as the value: "%*:d"
        // gives "dd".
        if (d.indexFromArgs)
            put(next, u'd');
        if (d.index)
            next = *d.index;
        if (d.widthFromArgs)
            put(next, u'd');
        if (d.precisionFromArgs)
            put(next, u'd');
        const char type = char(d.type.unicode());
        put(next, type == 's' ? u's' : (type == 'd' || type == 'u' || type == 'x') ? u'd' : u'f');
    }
    return sig;
}

}  // namespace wzk
