#pragma once
// The program's own string formatter for texts that come from language files.
// It understands the directives those texts use, "%" [index ":"] ["-"]
// [width] ["." precision] type, with the types d, u, x, e, f, g, n, m and s
// ("*" takes index, width or precision from the arguments), and "%%".
// It reads only the arguments it is given: a directive without a matching
// argument, or whose type does not fit its argument, raises ConversionError.
// Number texts follow the interface language (UiLocale).

#include <QList>
#include <QString>

#include <initializer_list>
#include <stdexcept>
#include <variant>

namespace wzk {

// Raised for a malformed directive, a missing argument or a mismatched type.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message);
};

class FormatArg {
public:
    FormatArg(int v) : m_value(qint64(v)) {}
    FormatArg(qint64 v) : m_value(v) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(const QString& v) : m_value(v) {}
    FormatArg(const char16_t* v) : m_value(QString::fromUtf16(v)) {}

    bool IsInteger() const { return std::holds_alternative<qint64>(m_value); }
    bool IsFloat() const { return std::holds_alternative<double>(m_value); }
    bool IsText() const { return std::holds_alternative<QString>(m_value); }
    qint64 Integer() const { return std::get<qint64>(m_value); }
    double Float() const { return std::get<double>(m_value); }
    const QString& Text() const { return std::get<QString>(m_value); }

private:
    std::variant<qint64, double, QString> m_value;
};

QString FormatText(const QString& format, const QList<FormatArg>& args);
inline QString FormatText(const QString& format, std::initializer_list<FormatArg> args)
{
    return FormatText(format, QList<FormatArg>(args));
}

// The placeholders of a format text in argument order: 'd' for an integer
// directive (d, u, x), 'f' for a floating one (e, f, g, n, m), 's' for a text.
// Throws ConversionError for a malformed directive.  Used to check texts.
QString FormatSignature(const QString& format);

}  // namespace wzk
