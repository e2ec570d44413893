// The key registry against the sources: every key the code looks up is
// registered (once), with the placeholders of the formatting function that
// fills it; no progress caption is a raw key.  That the shipped language
// files hold every registered key is checked in test_language.cpp.
//
// The keys are found in the sources under src/ by their uses: the key
// argument of the lookup functions, of the message boxes and of every
// function that hands a parameter on as such a key (found by the scan
// itself), a message's "key" field, and a UiMessage's first member.  A key
// argument is followed to its literal texts through variables, range-for
// lists, tables of structs and functions that return keys.

#include "services/LanguageKeys.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace wzk;

namespace {

// ---------------------------------------------------------------- source text

bool IsIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Comments become blanks (line breaks stay), so that positions and line
// numbers hold; string and character literals stay.
QString BlankComments(const QString& in)
{
    QString s = in;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        // An apostrophe after a letter or digit is a digit separator, as in 1'000, and opens no
        // literal. The exception is a "u" before it, as in u'x'.
        if (c == u'"' || (c == u'\'' && (i == 0 || !IsIdentChar(s[i - 1]) || (i >= 1 && s[i - 1] == u'u')))) {
            const QChar quote = c;
            ++i;
            while (i < n && s[i] != quote) {
                // An escaped character is stepped over as a pair, so that \" does not end the
                // literal and a "//" after it is not taken for a comment.
                if (s[i] == u'\\')
                    ++i;
                ++i;
            }
            ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'/') {
            while (i < n && s[i] != u'\n')
                s[i++] = u' ';
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            while (i < n && !(s[i] == u'*' && i + 1 < n && s[i + 1] == u'/')) {
                if (s[i] != u'\n')
                    s[i] = u' ';
                ++i;
            }
            // Blanks the closing star and slash one at a time, each with its own test, because an
            // unclosed comment has already reached the end of the text.
            if (i < n)
                s[i++] = u' ';
            if (i < n)
                s[i++] = u' ';
        } else {
            ++i;
        }
    }
    return s;
}

// The position after a literal that starts at i (a quote).
qsizetype SkipLiteral(const QString& s, qsizetype i)
{
    const QChar quote = s[i++];
    while (i < s.size() && s[i] != quote) {
        if (s[i] == u'\\')
            ++i;
        ++i;
    }
    // For an unclosed literal this lies beyond the end of the text, so callers must compare or
    // clamp it before they use it as an index.
    return i + 1;
}

bool StartsLiteral(const QString& s, qsizetype i)
{
    if (s[i] == u'"')
        return true;
    // A character literal, not a digit separator.
    return s[i] == u'\'' && (i == 0 || !s[i - 1].isDigit());
}

// Walks the code of s from `from` to `to`, outside literals, and calls
// visit(i, c, depth) for every character with the bracket depth after it
// (an opening bracket counts itself, a closing one no longer); a visit that
// returns true stops the walk there.  Gives where it stopped, or -1.
template <class Visit>
qsizetype WalkCode(const QString& s, qsizetype from, qsizetype to, Visit visit)
{
    int depth = 0;
    for (qsizetype i = from; i < to;) {
        if (StartsLiteral(s, i)) {
            // A literal is stepped over as a whole, so brackets, commas and semicolons inside it
            // neither change the depth nor reach visit.
            i = SkipLiteral(s, i);
            continue;
        }
        const QChar c = s[i];
        if (c == u'(' || c == u'{' || c == u'[')
            ++depth;
        else if (c == u')' || c == u'}' || c == u']')
            --depth;
        // The depth is already updated here. A walk that starts on an opening bracket therefore
        // sees depth 1 there and depth 0 at its partner, which is what MatchClose looks for.
        if (visit(i, c, depth))
            return i;
        ++i;
    }
    return -1;
}

bool IsCloser(QChar c) { return c == u')' || c == u'}' || c == u']'; }

// The position of the bracket closing the one at open; -1 when none.
qsizetype MatchClose(const QString& s, qsizetype open)
{
    // The three kinds of bracket share one depth and are not told apart. Angle brackets are not
    // counted.
    return WalkCode(s, open, s.size(), [](qsizetype, QChar c, int depth) { return IsCloser(c) && depth == 0; });
}

// The text from..to split at the commas (or the given separator) outside
// brackets and literals.
QStringList SplitTopLevel(const QString& s, qsizetype from, qsizetype to, QChar separator = u',')
{
    // For a, g(b, c), "x,y" this gives three parts: the comma in the call is at depth 1, and the
    // one in the literal is never visited.
    QStringList parts;
    qsizetype start = from;
    WalkCode(s, from, to, [&](qsizetype i, QChar c, int depth) {
        if (c == separator && depth == 0) {
            parts << s.mid(start, i - start).trimmed();
            start = i + 1;
        }
        return false;
    });
    const QString last = s.mid(start, to - start).trimmed();
    // Empty text gives an empty list, so a call without arguments has none. After a separator an
    // empty last part is kept, which holds the argument indexes in place.
    if (!last.isEmpty() || !parts.isEmpty())
        parts << last;
    return parts;
}

// The text from i to the first ";" outside brackets and literals (or to the
// bracket that closes one opened before i).
QString UpToSemicolon(const QString& s, qsizetype from)
{
    // A depth below 0 means that a bracket opened before the start is closing, as in the head of
    // an "if", so the expression ends there without a semicolon.
    qsizetype end = WalkCode(s, from, s.size(), [](qsizetype, QChar c, int depth) {
        return (IsCloser(c) && depth < 0) || (c == u';' && depth == 0);
    });
    if (end < 0)
        end = s.size();
    return s.mid(from, end - from).trimmed();
}

bool HasTopLevel(const QString& s, QChar wanted)
{
    // Tells a joined text from a call with a sum in it: u"A" + x has a "+" at depth 0, while f(a +
    // b) has it only at depth 1.
    return WalkCode(s, 0, s.size(), [wanted](qsizetype, QChar c, int depth) { return c == wanted && depth == 0; }) >= 0;
}

// The contents of the string literals in an expression.
QStringList StringLiterals(const QString& expr)
{
    // The contents are captured as written in the source, with escapes not decoded. The second
    // alternative takes a backslash with its next character, so an escaped quote does not end the
    // match.
    static const QRegularExpression re(QStringLiteral(R"re((?<![\w'])(?:u8|u|U|L)?"((?:[^"\\]|\\.)*)")re"));
    QStringList out;
    for (auto it = re.globalMatch(expr); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

bool IsBareLiteral(const QString& expr)
{
    // Accepts a literal alone or in a plain text conversion, such as u"X"_s or
    // QStringLiteral("X"). TranslateKey(QStringLiteral("X")) does not match, which is how a
    // translated caption passes.
    static const QRegularExpression re(
        QStringLiteral(R"re(^\s*(?:QStringLiteral\s*\(|QString::fromLatin1\s*\(|QLatin1String\s*\()?\s*(?:u8|u|U|L)?"(?:[^"\\]|\\.)*"\s*\)?\s*(?:_s)?\s*$)re"));
    return re.match(expr).hasMatch();
}

// ---------------------------------------------------------------- the scan

struct Source {
    QString path;  // relative to the checkout
    QString text;  // comments blanked
};

// The body of a function or named lambda. Its positions index the blanked text of its source, and
// the order of params is the order of the arguments in a call.
struct Scope {
    // Index into the scanner's list of sources.
    int source = -1;
    QString name;
    QStringList params;
    bool lambda = false;
    qsizetype begin = 0;  // "{"
    qsizetype end = 0;    // "}"
};

// One key found at one place. The function name later decides which placeholders the registered
// text must have.
struct KeyUse {
    QString key;
    QString where;     // path:line
    QString function;  // the function that took it
};

// Finds language keys by text patterns and bracket matching, without a real parser. Adding a
// source records its scopes, structs and tables at once; Scan then learns which functions take
// keys and resolves their arguments. All sources must be added before Scan, since a wrapper, table
// or function in one of them may be used from another.
class KeyScanner {
public:
    // Functions that take a language key, with the index of the key argument.
    KeyScanner()
    {
        static const char* const lookups[] = {
            "TranslateKey", "TranslateKeyInt", "TranslateKeyCount", "TranslateKeyInt2", "TranslateKeyCount2",
            "TranslateKeyInt3", "TranslateKeyIntIntText", "TranslateKeyText", "TranslateKeyTextNumber",
            "TranslateKeyTextCount", "TranslateKeyNumberText", "TranslateKeyCountText", "TranslateKeyTextIntInt",
            "TranslateKeyIntTextText",
            "TranslateKeyText2", "TranslateKeyText3", "LookupTranslation", "TranslateKeyDirect",
            // a lookup handed in as a function (TranslateFunction, options.Translate)
            "translate", "Translate"};
        // These take the key as their first argument. The -1 makes the entry valid in every
        // source.
        for (const char* f : lookups)
            m_keyArgs[{QString::fromLatin1(f), -1}].insert(0);
        m_keyArgs[{QStringLiteral("ShowMessageBox"), -1}].insert(2);
        m_keyArgs[{QStringLiteral("ShowInfoMessage"), -1}].insert(1);
        m_keyArgs[{QStringLiteral("ShowMessageBoxCaption"), -1}].insert(3);
    }

    void AddSource(const QString& path, const QString& text)
    {
        // The blanked text and an empty scope list must be in place before FindScopes runs,
        // because it reads the one and fills the other by this index.
        const int index = int(m_sources.size());
        m_sources.push_back({path, BlankComments(text)});
        m_scopesOf.emplace_back();
        FindScopes(index);
        FindTables(index);
    }

    // Reads every .cpp and .h below folder.
    void AddFolder(const QString& root, const QString& folder)
    {
        QStringList files;
        QDirIterator it(QDir(root).filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // Directory order differs between systems; sorting keeps the order of the reported
        // problems the same everywhere.
        files.sort();
        for (const QString& path : files) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                AddSource(QDir(root).relativeFilePath(path), QString::fromUtf8(f.readAll()));
        }
    }

    // Every key use; the functions that hand a parameter on as a key are
    // found first.
    std::vector<KeyUse> Scan()
    {
        // Repeats until a round finds nothing new, because one wrapper can call another. If A
        // passes its parameter to B and B passes it to TranslateKey, B may be learned in one round
        // and A in the next. It ends because indexes are only added, and there are finitely many
        // parameters.
        for (bool grown = true; grown;) {
            grown = false;
            // FindWrappers stands before the "||" so that it runs for every source; the other way
            // round, the first find would skip the remaining ones.
            for (size_t s = 0; s < m_sources.size(); ++s)
                grown = FindWrappers(int(s)) || grown;
        }
        // Starts only when the set of key functions is complete. Collecting earlier would miss
        // calls of wrappers that are learned later.
        std::vector<KeyUse> uses;
        for (size_t s = 0; s < m_sources.size(); ++s)
            CollectUses(int(s), uses);
        return uses;
    }

    // Raw literals passed as progress captions.
    QStringList RawCaptions() const
    {
        QStringList out;
        static const QRegularExpression progress(QStringLiteral(R"re((?<![\w])ProgressBegin\s*\()re"));
        for (size_t s = 0; s < m_sources.size(); ++s) {
            // The pattern has no group for the name, so these calls carry an empty one; only their
            // position and arguments are used.
            for (const Call& call : Calls(int(s), progress)) {
                if (!call.args.isEmpty() && IsBareLiteral(call.args[0]))
                    out << Where(int(s), call.pos) + QStringLiteral(": ") + call.args[0];
            }
        }
        return out;
    }

private:
    // A function taking keys: its name and, for a lambda, the source it
    // lives in (-1: any).
    using FunctionId = std::pair<QString, int>;
    // One call with its arguments as trimmed source text, not yet resolved.
    struct Call {
        qsizetype pos;  // of the name
        QString name;
        QStringList args;
    };
    // A brace list kept as text. Its members are resolved only when a key leads to them, so the
    // struct may come from a source that is added later.
    struct Table {
        int source;
        QString type;                   // the element struct's name; empty for plain lists
        QStringList fields;             // of an anonymous struct declared with the table
        std::vector<QStringList> rows;  // the members of each element; a plain list has one each
    };

    QString Where(int source, qsizetype pos) const
    {
        // Counts the line breaks before the position and adds 1. This gives true line numbers
        // because blanking a comment keeps its line breaks.
        const QString& text = m_sources[size_t(source)].text;
        return m_sources[size_t(source)].path + u':' + QString::number(text.left(pos).count(u'\n') + 1);
    }

    static bool IsKeyword(const QString& name)
    {
        // Words that can stand before "(" or in an expression without naming a function or
        // variable. Without this list "if (...) {" would be recorded as a function called "if".
        static const QSet<QString> keywords = {
            QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"), QStringLiteral("switch"),
            QStringLiteral("catch"), QStringLiteral("return"), QStringLiteral("sizeof"), QStringLiteral("decltype"),
            QStringLiteral("static_cast"), QStringLiteral("const_cast"), QStringLiteral("reinterpret_cast"),
            QStringLiteral("alignof"), QStringLiteral("noexcept"), QStringLiteral("do"), QStringLiteral("else"),
            QStringLiteral("case"), QStringLiteral("const"), QStringLiteral("static"), QStringLiteral("auto")};
        return keywords.contains(name);
    }

    static QString ParamName(const QString& param)
    {
        // Gives the last name before a default value or array bounds: "const QString& key = {}"
        // gives key, and "int a[3]" gives a. The default is cut first, or a name in it could be
        // taken for the parameter.
        QString p = param;
        const qsizetype eq = p.indexOf(u'=');
        if (eq >= 0)
            p = p.left(eq);
        static const QRegularExpression last(QStringLiteral(R"re(([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*$)re"));
        const QRegularExpressionMatch m = last.match(p);
        return m.hasMatch() ? m.captured(1) : QString();
    }

    // Function bodies and named lambdas, with their parameters.
    void FindScopes(int source)
    {
        const QString& s = m_sources[size_t(source)].text;
        static const QRegularExpression head(QStringLiteral(R"re(\b([A-Za-z_]\w*)\s*\()re"));
        // A lambda counts only when it is assigned to a name. The general pattern does not find
        // it, because "]" and not a name stands before its parameter list.
        static const QRegularExpression lambda(QStringLiteral(R"re(\b([A-Za-z_]\w*)\s*=\s*\[[^\]]*\]\s*\()re"));
        static const QRegularExpression qualifiers(
            QStringLiteral(R"re(^\s*(?:(?:const|override|noexcept|final|mutable)\s*|->\s*[\w:<>,&*\s]+?)*$)re"));
        for (const QRegularExpression* re : {&head, &lambda}) {
            for (auto it = re->globalMatch(s); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QString name = m.captured(1);
                if (IsKeyword(name))
                    continue;
                const qsizetype open = m.capturedEnd(0) - 1;
                const qsizetype close = MatchClose(s, open);
                if (close < 0)
                    continue;
                // A body must follow the parameter list closely. A semicolon before the brace
                // means a call or a declaration, and anything but qualifiers or a trailing return
                // type in between means that the brace belongs to something else, as in "if (f(x))
                // {".
                const qsizetype brace = s.indexOf(u'{', close);
                const qsizetype semi = s.indexOf(u';', close);
                if (brace < 0 || (semi >= 0 && semi < brace) || brace - close > 120 ||
                    !qualifiers.match(s.mid(close + 1, brace - close - 1)).hasMatch())
                    continue;
                const qsizetype end = MatchClose(s, brace);
                if (end < 0)
                    continue;
                Scope scope;
                scope.source = source;
                scope.name = name;
                scope.lambda = re == &lambda;
                for (const QString& p : SplitTopLevel(s, open + 1, close))
                    scope.params << ParamName(p);
                scope.begin = brace;
                scope.end = end;
                m_scopes.push_back(scope);
                // Indexes are stored, not pointers, because the list of scopes still grows and may
                // move its elements.
                const int index = int(m_scopes.size() - 1);
                m_scopesOf[size_t(source)].push_back(index);
                // Lambdas are left out, so the values a call can return are looked up only in real
                // functions.
                if (!scope.lambda)
                    m_functions[name].push_back(index);
            }
        }
    }

    // Brace tables: "Type name[] = {{...}, ...}", "struct {...} name[] = {...}",
    // "std::array<Type, n> name = {{...}}" and plain lists "name[] = {...}".
    void FindTables(int source)
    {
        const QString& s = m_sources[size_t(source)].text;
        static const QRegularExpression structDef(QStringLiteral(R"re(\bstruct\s+([A-Za-z_]\w*)\s*\{)re"));
        for (auto it = structDef.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype open = m.capturedEnd(0) - 1;
            const qsizetype close = MatchClose(s, open);
            // Also false for -1, so a struct without a closing brace is passed over. Structs are
            // kept by bare name for all sources; a later one of the same name replaces the
            // earlier.
            if (close > open)
                m_structs[m.captured(1)] = FieldNames(s.mid(open + 1, close - open - 1));
        }
        static const QRegularExpression anonymous(QStringLiteral(R"re(\bstruct\s*\{)re"));
        for (auto it = anonymous.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype open = m.capturedEnd(0) - 1;
            const qsizetype close = MatchClose(s, open);
            if (close < 0)
                continue;
            // Looks for "name[...] = {" right behind the closing brace of the anonymous struct,
            // which makes the declaration a table with its own field names.
            static const QRegularExpression rest(QStringLiteral(R"re(^\s*([A-Za-z_]\w*)\s*\[[^\]]*\]\s*=\s*\{)re"));
            const QRegularExpressionMatch r = rest.match(s.mid(close + 1, 200));
            if (r.hasMatch())
                AddTable(source, r.captured(1), QString(), FieldNames(s.mid(open + 1, close - open - 1)),
                         close + 1 + r.capturedEnd(0) - 1);
        }
        // The groups are the element type of a std::array, the type of a plain array, the name,
        // and the square brackets. The last character matched is the opening brace, which is where
        // AddTable starts.
        static const QRegularExpression array(QStringLiteral(
            R"re((?:std::array\s*<\s*([\w:]+)\s*,[^>]*>\s*|([\w:]+)\s*(?:\*\s*const\s*|\s*const\s*\*\s*|\s*\*\s*)?)\s*([A-Za-z_]\w*)\s*(\[[^\]]*\])?\s*=\s*\{)re"));
        for (auto it = array.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const bool stdArray = !m.captured(1).isEmpty();
            // Without square brackets "Type name = {" makes a single object, not a list of rows. A
            // std::array needs none.
            if (!stdArray && m.captured(4).isEmpty())
                continue;
            const QString type = stdArray ? m.captured(1) : m.captured(2);
            // Only the last part of a qualified type is kept, so that ns::Row finds the fields
            // stored under Row.
            AddTable(source, m.captured(3), type.section(QStringLiteral("::"), -1), {}, m.capturedEnd(0) - 1);
        }
    }

    static QStringList FieldNames(const QString& body)
    {
        QStringList names;
        for (const QString& decl : body.split(u';')) {
            const QString d = decl.trimmed();
            // A declaration with a parenthesis is taken for a method and gives no field. Each
            // field must stay at its place in the list, because that place picks the member of a
            // row.
            if (d.isEmpty() || d.contains(u'('))
                continue;
            // One declaration can name several fields: "int width, height" gives width and height.
            for (const QString& part : d.split(u','))
                names << ParamName(part);
        }
        return names;
    }

    void AddTable(int source, const QString& name, const QString& type, const QStringList& fields, qsizetype open)
    {
        const QString& s = m_sources[size_t(source)].text;
        const qsizetype close = MatchClose(s, open);
        if (close < 0)
            return;
        Table t{source, type, fields, {}};
        QStringList elements = SplitTopLevel(s, open + 1, close);
        // std::array's double braces.
        if (elements.size() == 1 && elements[0].startsWith(u'{') && elements[0].count(u'{') > 1) {
            const QString inner = elements[0];
            elements = SplitTopLevel(inner, 1, MatchClose(inner, 0));
        }
        for (const QString& e : elements) {
            // A row in braces is split into its members, and a bare element becomes a row of one.
            // Lists and struct tables can so be read in the same way.
            if (e.startsWith(u'{')) {
                const qsizetype c = MatchClose(e, 0);
                t.rows.push_back(SplitTopLevel(e, 1, c < 0 ? e.size() : c));
            } else {
                t.rows.push_back({e});
            }
        }
        m_tables[name].push_back(std::move(t));
    }

    // The tables of a name, those of the source first.
    std::vector<const Table*> TablesNamed(int source, const QString& name) const
    {
        // Several sources may use the same table name. The tables of the asking source win, and
        // the others count only when it has none. The pointers hold as long as no table is added.
        std::vector<const Table*> own, all;
        const auto found = m_tables.constFind(name);
        if (found == m_tables.constEnd())
            return all;
        for (const Table& t : found.value()) {
            all.push_back(&t);
            if (t.source == source)
                own.push_back(&t);
        }
        return own.empty() ? all : own;
    }

    const Scope* ScopeAt(int source, qsizetype pos) const
    {
        // Of all bodies around the position the one that starts last is the innermost, so a call
        // in a named lambda belongs to the lambda and not to the function around it. Outside every
        // body the result is null.
        const Scope* best = nullptr;
        for (int i : m_scopesOf[size_t(source)]) {
            const Scope& sc = m_scopes[size_t(i)];
            if (sc.begin < pos && pos < sc.end && (!best || sc.begin > best->begin))
                best = &sc;
        }
        return best;
    }

    std::vector<Call> Calls(int source, const QRegularExpression& re) const
    {
        std::vector<Call> calls;
        const QString& s = m_sources[size_t(source)].text;
        static const QRegularExpression declaration(
            QStringLiteral(R"re((?:QString|int|bool|void|auto)\s*[&*]?\s*(?:\w+::)?$)re"));
        for (auto it = re.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype open = m.capturedEnd(0) - 1;
            const qsizetype close = MatchClose(s, open);
            if (close < 0)
                continue;
            // A declaration or definition takes no key.
            const qsizetype start = m.capturedStart(0);
            // Looks at up to 40 characters before the name for a return type, perhaps with a class
            // name. "QString TranslateKey(" is then a declaration, and its parameters are not
            // mistaken for keys.
            if (declaration.match(s.mid(std::max<qsizetype>(0, start - 40), std::min<qsizetype>(40, start))).hasMatch())
                continue;
            calls.push_back({start, m.captured(1), SplitTopLevel(s, open + 1, close)});
        }
        return calls;
    }

    // The calls of the key functions visible in a source.
    std::vector<Call> KeyCalls(int source) const
    {
        // The pattern is built anew for each call because the set of key functions grows during
        // the scan. Lambdas of other sources are left out.
        QStringList names;
        for (const auto& [id, indexes] : m_keyArgs)
            if (id.second < 0 || id.second == source)
                names << QRegularExpression::escape(id.first);
        // A name can be listed both for every source and for this one alone.
        names.removeDuplicates();
        // The "(" after the name makes the match take it whole, so TranslateKeyInt( is not found
        // as TranslateKey.
        const QRegularExpression re(QStringLiteral(R"re((?<![\w])(%1)\s*\()re").arg(names.join(u'|')));
        return Calls(source, re);
    }

    QSet<int> KeyArgsOf(const QString& name, int source) const
    {
        // Joins the indexes valid everywhere with those of a lambda in this source. It gives a
        // copy, so a caller can add entries to the map while it walks the result.
        QSet<int> indexes;
        for (const FunctionId& id : {FunctionId{name, -1}, FunctionId{name, source}})
            if (const auto it = m_keyArgs.find(id); it != m_keyArgs.end())
                indexes += it->second;
        return indexes;
    }

    // A function whose parameter is handed on as a key takes a key there.
    bool FindWrappers(int source)
    {
        bool grown = false;
        for (const Call& call : KeyCalls(source)) {
            const Scope* scope = ScopeAt(source, call.pos);
            if (!scope)
                continue;
            for (int index : KeyArgsOf(call.name, source)) {
                // A call may leave out a key argument that has a default.
                if (index >= call.args.size())
                    continue;
                // Empty when the argument is not a parameter of the function around it; then this
                // call makes no wrapper.
                const QString param = ParameterIn(*scope, call.args[index]);
                if (param.isEmpty())
                    continue;
                // The place in the parameter list is the argument index for callers. In the
                // made-up source below, Warn passes its first parameter on as a key, so Warn is
                // entered with index 0.
                const int at = int(scope->params.indexOf(param));
                // A function is entered for all sources, a lambda only for its own, because its
                // name means nothing elsewhere.
                QSet<int>& indexes = m_keyArgs[{scope->name, scope->lambda ? source : -1}];
                if (!indexes.contains(at)) {
                    indexes.insert(at);
                    grown = true;
                }
            }
        }
        return grown;
    }

    // The parameter an expression is (perhaps converted: QString::fromLatin1(key),
    // or through a local copy of it).
    QString ParameterIn(const Scope& scope, const QString& expr, int depth = 0) const
    {
        // Matches a single name, alone or inside one conversion. Joined texts, member accesses and
        // other calls do not match and give an empty result.
        static const QRegularExpression plain(QStringLiteral(
            R"re(^\s*(?:QString::fromLatin1|QString::fromUtf16|QString::fromUtf8|QString)?\s*\(?\s*([A-Za-z_]\w*)\s*\)?\s*$)re"));
        const QRegularExpressionMatch m = plain.match(expr);
        if (!m.hasMatch())
            return {};
        const QString name = m.captured(1);
        if (scope.params.contains(name))
            return name;
        // Follows one local copy and no more, which also ends the search when two variables are
        // set from each other.
        if (depth > 0)
            return {};
        const QString& s = m_sources[size_t(scope.source)].text;
        // Finds "name =" but neither "==" nor a member of that name. The first assignment in the
        // body is the one followed.
        const QRegularExpression copy(QStringLiteral(R"re((?<![\w.>])%1\s*=(?!=))re").arg(QRegularExpression::escape(name)));
        const QRegularExpressionMatch c = copy.match(s.mid(scope.begin, scope.end - scope.begin));
        if (!c.hasMatch())
            return {};
        return ParameterIn(scope, UpToSemicolon(s, scope.begin + c.capturedEnd(0)), depth + 1);
    }

    void CollectUses(int source, std::vector<KeyUse>& uses)
    {
        const QString& s = m_sources[size_t(source)].text;
        for (const Call& call : KeyCalls(source)) {
            const Scope* scope = ScopeAt(source, call.pos);
            for (int index : KeyArgsOf(call.name, source)) {
                // The same rule as in FindWrappers: an argument left to its default gives no key
                // at this call.
                if (index >= call.args.size())
                    continue;
                if (scope && !ParameterIn(*scope, call.args[index]).isEmpty())
                    continue;  // a wrapper: its callers are checked
                // One argument can give several keys, for example one for each branch of a
                // conditional or each row of a table. All are reported at the line of the call.
                for (const QString& key : Resolve(source, scope, call.pos, call.args[index], 0))
                    uses.push_back({key, Where(source, call.pos), call.name});
            }
        }
        // A message's key field, and a UiMessage's first member.
        static const QRegularExpression field(QStringLiteral(R"re(\b\w+\s*\.\s*key\s*=(?!=))re"));
        for (auto it = field.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // The same steps as for calls: a field set from a parameter is left to the callers.
            // The name reported for it is no formatting function, so placeholders are not
            // compared.
            const Scope* scope = ScopeAt(source, m.capturedStart(0));
            const QString expr = UpToSemicolon(s, m.capturedEnd(0));
            if (scope && !ParameterIn(*scope, expr).isEmpty())
                continue;
            for (const QString& key : Resolve(source, scope, m.capturedStart(0), expr, 0))
                uses.push_back({key, Where(source, m.capturedStart(0)), QStringLiteral("UiMessage::key")});
        }
        static const QRegularExpression message(QStringLiteral(R"re(\bUiMessage\s*\w*\s*\{)re"));
        for (auto it = message.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype open = m.capturedEnd(0) - 1;
            const qsizetype close = MatchClose(s, open);
            const QStringList members = SplitTopLevel(s, open + 1, close);
            // A message made with empty braces has no first member and so no key here.
            if (members.isEmpty())
                continue;
            for (const QString& key : Resolve(source, ScopeAt(source, open), open, members[0], 0))
                uses.push_back({key, Where(source, open), QStringLiteral("UiMessage")});
        }
    }

    // The branches of a conditional expression (the expression itself when
    // it is none).
    static QStringList Branches(const QString& expr)
    {
        // The condition is dropped, since names and texts in it are not values of the expression:
        // a ? b : c gives b and c.
        const qsizetype question = WalkCode(expr, 0, expr.size(),
                                            [](qsizetype, QChar c, int depth) { return c == u'?' && depth == 0; });
        if (question < 0)
            return {expr};
        // The ":" that closes this "?" (nested conditionals open their own).
        int nested = 0;
        // In a ? b ? c : d : e the inner "?" raises the count to 1, the first ":" lowers it to 0
        // and the second one ends the walk. Both halves of a "::" are passed over.
        const qsizetype colon = WalkCode(expr, question + 1, expr.size(), [&](qsizetype i, QChar c, int depth) {
            if (depth == 0 && c == u'?')
                ++nested;
            else if (depth == 0 && c == u':' && (i + 1 >= expr.size() || expr[i + 1] != u':') && expr[i - 1] != u':')
                return nested-- == 0;
            return false;
        });
        if (colon < 0)
            return {expr};
        // Each side may be a conditional itself, so both are split again; a ? b : c ? d : e ends
        // as b, d and e.
        return Branches(expr.mid(question + 1, colon - question - 1)) + Branches(expr.mid(colon + 1));
    }

    // The literal texts an expression can give at pos, followed through
    // variables, lists, tables and functions.  A text joined from pieces
    // gives none.
    QStringList Resolve(int source, const Scope* scope, qsizetype pos, const QString& whole, int depth) const
    {
        QStringList out;
        // Each step through a variable, list, table or function adds one level. The limit ends
        // searches that would go in circles, such as two file constants defined by each other.
        if (depth > 4)
            return out;
        for (const QString& expr : Branches(whole)) {
            // The pieces of a joined text are not keys: QStringLiteral("Joined") +
            // QString::number(2) must not report "Joined".
            if (HasTopLevel(expr, u'+'))
                continue;
            // Literals in the expression itself, outside the arguments of
            // calls that are not conversions.
            const QString outer = WithoutCallArguments(expr);
            // QStringLiteral("X") gives X here, but the text in f("X") has been blanked, because
            // it is an argument of f and not the value of the expression.
            out << StringLiterals(outer);
            // Fields: "x.key", "table[i].key", "p->key".
            static const QRegularExpression fieldAccess(
                QStringLiteral(R"re(\b([A-Za-z_]\w*)\s*(\[[^\]]*\])?\s*(?:\.|->)\s*([A-Za-z_]\w*)\b(?!\s*\())re"));
            // From here on only names matter, so the literals are blanked; otherwise words inside
            // them would be taken for variables.
            QString rest = WithoutLiterals(outer);
            for (auto it = fieldAccess.globalMatch(rest); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                out << FieldValues(source, scope, m.captured(1), !m.captured(2).isEmpty(), m.captured(3), depth);
                // Blanks the field access just handled, so that the search below does not also
                // look up "r" in "r.key" as a variable. Blanks keep the positions of the later
                // matches valid.
                for (qsizetype i = m.capturedStart(0); i < m.capturedEnd(0); ++i)
                    rest[i] = u' ';
            }
            // Function calls and variables; a variable whose member is called
            // ("text.left(3)") is not the value, unless the member only
            // converts it ("tag.toString()").
            static const QRegularExpression ident(QStringLiteral(
                R"re((?<![\w.>:])([A-Za-z_]\w*)\b(?!\s*(?:(?:\.|->)(?!\s*(?:toString|trimmed)\s*\()|::))(\s*\()?)re"));
            for (auto it = ident.globalMatch(rest); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QString name = m.captured(1);
                // Conversion names and literal marks are not values. Their arguments are still in
                // the text and are looked at on their own.
                if (IsKeyword(name) || name == u"QStringLiteral" || name == u"QString" || name == u"QLatin1String" ||
                    name == u"u" || name == u"_s")
                    continue;
                if (!m.captured(2).isEmpty()) {
                    if (!KeyArgsOf(name, source).isEmpty())
                        continue;  // a lookup gives a text, not a key
                    // The name is looked up among the functions of all sources, and every overload
                    // counts.
                    out << ReturnValues(name, depth);
                    continue;
                }
                // The position goes along because only what stands before the use can have set a
                // local variable.
                out << VariableValues(source, scope, pos, name, depth);
            }
        }
        // Branches, assignments and rows often lead to the same key.
        out.removeDuplicates();
        return out;
    }

    QStringList ReturnValues(const QString& function, int depth) const
    {
        QStringList out;
        static const QRegularExpression ret(QStringLiteral(R"re(\breturn\b)re"));
        // The arguments of the call are ignored: every return of every function with this name
        // counts. KeyOf(1) so gives the keys of all its cases, and "return {}" adds none.
        for (int f : m_functions.value(function)) {
            const Scope& fn = m_scopes[size_t(f)];
            const QString& body = m_sources[size_t(fn.source)].text;
            for (auto r = ret.globalMatch(body.mid(fn.begin, fn.end - fn.begin)); r.hasNext();) {
                const qsizetype at = fn.begin + r.next().capturedEnd(0);
                if (ScopeAt(fn.source, at) != &fn)
                    continue;  // a lambda's return
                // Resolved at the return itself, with the function as scope, so its local
                // variables are followed up to that point.
                out << Resolve(fn.source, &fn, at, UpToSemicolon(body, at), depth + 1);
            }
        }
        return out;
    }

    // The expression with the arguments of calls blanked, except those of
    // text conversions (their argument is the value).
    static QString WithoutCallArguments(const QString& expr)
    {
        // Works on a copy and blanks characters without removing them, so that the positions of
        // the matches stay right.
        QString s = expr;
        static const QRegularExpression call(QStringLiteral(R"re(\b([A-Za-z_]\w*)\s*\()re"));
        static const QSet<QString> conversions = {QStringLiteral("QStringLiteral"), QStringLiteral("fromLatin1"),
                                                  QStringLiteral("fromUtf16"), QStringLiteral("fromUtf8"),
                                                  QStringLiteral("QLatin1String"), QStringLiteral("QString"),
                                                  QStringLiteral("QStringView")};
        for (qsizetype pos = 0;;) {
            const QRegularExpressionMatch m = call.match(s, pos);
            if (!m.hasMatch())
                break;
            const qsizetype open = m.capturedEnd(0) - 1;
            if (conversions.contains(m.captured(1)) || IsKeyword(m.captured(1))) {
                // Goes on just behind the opening parenthesis, so a call inside a conversion is
                // still treated: in QString(f("X")) the X is blanked.
                pos = open + 1;
                continue;
            }
            const qsizetype close = MatchClose(s, open);
            if (close < 0)
                break;
            for (qsizetype i = open + 1; i < close; ++i)
                s[i] = u' ';
            pos = close + 1;
        }
        return s;
    }

    static QString WithoutLiterals(const QString& expr)
    {
        QString s = expr;
        for (qsizetype i = 0; i < s.size();) {
            if (StartsLiteral(s, i)) {
                // Clamped, because an unclosed literal ends beyond the text. After the literal, up
                // to two characters of a prefix before it are blanked too, enough for "u8", so
                // that no stray name is left.
                const qsizetype end = std::min(SkipLiteral(s, i), s.size());
                for (qsizetype k = i; k < end; ++k)
                    s[k] = u' ';
                // A prefix ("u") before the literal.
                for (qsizetype k = i - 1; k >= 0 && IsIdentChar(s[k]) && k >= i - 2; --k)
                    s[k] = u' ';
                i = end;
                continue;
            }
            ++i;
        }
        return s;
    }

    // The values a variable can hold at pos: from its declaration nearest
    // before pos in the scope, and the assignments after it; else from a
    // constant of the file, or a list of that name.
    QStringList VariableValues(int source, const Scope* scope, qsizetype pos, const QString& name, int depth) const
    {
        QStringList out;
        const QString& s = m_sources[size_t(source)].text;
        const QString n = QRegularExpression::escape(name);
        // Allows square brackets after the name, so "name[] = {...}" is found as well. Members
        // such as x.name and comparisons are not.
        const QRegularExpression assign(QStringLiteral(R"re((?<![\w.>])%1\s*(?:\[[^\]]*\])?\s*=(?!=))re").arg(n));
        const QRegularExpression init(QStringLiteral(R"re((?<![\w.>])%1\s*([({]))re").arg(n));
        const QRegularExpression rangeFor(QStringLiteral(R"re(\bfor\s*\([^;:()]*\b%1\s*:\s*)re").arg(n));
        // Decides from the text before the name whether a type stands there. In "QString key =" it
        // does, which makes a declaration; after a semicolon and blanks it does not, which makes a
        // plain assignment.
        static const QRegularExpression typed(QStringLiteral(R"re((?:[\w>*&]\s)\s*$|[*&]\s*$)re"));
        struct Site {
            qsizetype at;       // the name
            qsizetype value;    // where its value starts
            bool declaration;
            int kind;           // 0 "=", 1 "(" or "{", 2 range-for
        };
        // Lists the places between a and b where the variable gets a value, in text order.
        auto sites = [&](qsizetype a, qsizetype b) {
            std::vector<Site> list;
            const QString part = s.mid(a, b - a);
            for (auto it = assign.globalMatch(part); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QString before = s.mid(std::max<qsizetype>(0, a + m.capturedStart(0) - 30),
                                             std::min<qsizetype>(30, a + m.capturedStart(0)));
                list.push_back({a + m.capturedStart(0), a + m.capturedEnd(0), typed.match(before).hasMatch(), 0});
            }
            for (auto it = init.globalMatch(part); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QString before = s.mid(std::max<qsizetype>(0, a + m.capturedStart(0) - 30),
                                             std::min<qsizetype>(30, a + m.capturedStart(0)));
                // Only a type before the name makes "name(...)" or "name{...}" a definition;
                // without one it is a call. A "return" before it looks like a type and is ruled
                // out.
                if (typed.match(before).hasMatch() && !before.trimmed().endsWith(u"return"))
                    list.push_back({a + m.capturedStart(0), a + m.capturedStart(1), true, 1});
            }
            for (auto it = rangeFor.globalMatch(part); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                list.push_back({a + m.capturedStart(0), a + m.capturedEnd(0), true, 2});
            }
            // The three searches each add their finds in turn. The nearest declaration can be
            // picked as the last one only after sorting by position.
            std::sort(list.begin(), list.end(), [](const Site& x, const Site& y) { return x.at < y.at; });
            return list;
        };
        // Each value is resolved as seen from its own place. In a function, "key = Fix(key)" can
        // so only lead to values set earlier and not back to itself.
        auto valuesAt = [&](const Site& site, const Scope* where) {
            if (site.kind == 0) {
                out << Resolve(source, where, site.at, UpToSemicolon(s, site.value), depth + 1);
            } else if (site.kind == 1) {
                const qsizetype close = MatchClose(s, site.value);
                out << Resolve(source, where, site.at, s.mid(site.value + 1, close - site.value - 1), depth + 1);
            } else if (s[site.value] == u'{') {
                // A range-for over a braced list can give each of its elements.
                const qsizetype close = MatchClose(s, site.value);
                for (const QString& e : SplitTopLevel(s, site.value + 1, close))
                    out << Resolve(source, where, site.at, e, depth + 1);
            } else {
                // Only a plain name right before the closing parenthesis is followed to a list; a
                // range that is a call or a member gives nothing here.
                static const QRegularExpression range(QStringLiteral(R"re(^([A-Za-z_]\w*)\s*\))re"));
                const QRegularExpressionMatch r = range.match(s.mid(site.value, 100));
                if (r.hasMatch())
                    out << ListValues(source, r.captured(1), depth);
            }
        };
        if (scope) {
            // The walk ends at the use, so later assignments do not count.
            std::vector<Site> list = sites(scope->begin, std::min(pos, scope->end));
            qsizetype from = -1;
            // The last declaration before the use wins, which drops an earlier variable of the
            // same name.
            for (const Site& site : list)
                if (site.declaration)
                    from = site.at;
            if (from >= 0 || !list.empty()) {
                // Every assignment from that declaration on may be the one in force, since
                // conditions are not evaluated. With key = "A" followed by "if (x) key = "B"",
                // both A and B are reported.
                for (const Site& site : list)
                    if (site.at >= from)
                        valuesAt(site, scope);
                return out;
            }
        }
        // A constant of the file.
        bool found = false;
        for (const Site& site : sites(0, s.size())) {
            // Outside every body, so it is a definition at file level. Locals of the same name in
            // other functions are ignored.
            if (!ScopeAt(source, site.at)) {
                found = true;
                valuesAt(site, nullptr);
            }
        }
        if (!found)
            out << ListValues(source, name, depth);
        return out;
    }

    QStringList ListValues(int source, const QString& name, int depth) const
    {
        QStringList out;
        // Only rows with one member are plain list elements. A struct row has several, and without
        // a field name it is not clear which of them is meant.
        for (const Table* t : TablesNamed(source, name))
            for (const QStringList& row : t->rows)
                if (row.size() == 1)
                    out << Resolve(t->source, nullptr, 0, row[0], depth + 1);
        return out;
    }

    // The values of a field: of the table a range-for walks or that is
    // indexed, else of every table of the variable's declared type.
    QStringList FieldValues(int source, const Scope* scope, const QString& base, bool indexed, const QString& field,
                            int depth) const
    {
        QStringList out;
        const QString& s = m_sources[size_t(source)].text;
        const qsizetype from = scope ? scope->begin : 0;
        const qsizetype to = scope ? scope->end : s.size();
        const QString part = s.mid(from, to - from);
        QString tableName;
        QString typeName;
        // In table[i].key the base is the table itself. Otherwise the base is a variable, and its
        // range-for or its declaration must lead to a table.
        if (indexed) {
            tableName = base;
        } else {
            const QRegularExpression rangeFor(
                QStringLiteral(R"re(\bfor\s*\(\s*(?:const\s+)?([\w:]+)\s*[&*]?\s*\b%1\s*:\s*([A-Za-z_]\w*)\s*(\()?)re")
                    .arg(QRegularExpression::escape(base)));
            const QRegularExpressionMatch m = rangeFor.match(part);
            if (m.hasMatch()) {
                typeName = m.captured(1).section(QStringLiteral("::"), -1);
                // With a "(" behind the name the range is a function's result and not a table, so
                // only the element type is left to go by.
                if (m.captured(3).isEmpty())
                    tableName = m.captured(2);
            } else {
                // Takes only references and pointers, such as "const Row& r" or "Row* p". This
                // gives a type but no particular table.
                const QRegularExpression decl(
                    QStringLiteral(R"re(\b([\w:]+)\s*[&*]\s*%1\b)re").arg(QRegularExpression::escape(base)));
                const QRegularExpressionMatch d = decl.match(part);
                if (d.hasMatch())
                    typeName = d.captured(1).section(QStringLiteral("::"), -1);
            }
        }
        auto take = [&](const Table& t) {
            const QStringList fields = t.fields.isEmpty() ? m_structs.value(t.type) : t.fields;
            // The place of the field among the struct's fields is its place in each row. For r.key
            // over kRows in the made-up source, the fields are stored and key, so index 1 gives
            // FromStructTable and LoadFile.
            const qsizetype at = fields.indexOf(field);
            if (at < 0)
                return;
            for (const QStringList& row : t.rows)
                if (at < row.size())
                    out << Resolve(t.source, nullptr, 0, row[at], depth + 1);
        };
        if (!tableName.isEmpty()) {
            for (const Table* t : TablesNamed(source, tableName))
                take(*t);
        } else if (!typeName.isEmpty() && typeName != u"auto") {
            // Without a table name every table of that element type counts, in all sources. This
            // may report more keys than one call can reach, but each is a key of such a row.
            for (const auto& list : m_tables)
                for (const Table& t : list)
                    if (t.type == typeName)
                        take(t);
        }
        return out;
    }

    std::vector<Source> m_sources;
    // ScopeAt gives pointers into this list, so no source may be added while a scan runs.
    std::vector<Scope> m_scopes;
    std::vector<std::vector<int>> m_scopesOf;  // per source
    // The scopes of all functions with a name, since overloads and functions in other sources can
    // share it.
    QHash<QString, std::vector<int>> m_functions;
    QHash<QString, QStringList> m_structs;
    QHash<QString, std::vector<Table>> m_tables;
    // A std::map keeps references to its entries valid while others are added, which FindWrappers
    // needs. The entries stay after a scan, so a second scan starts with all wrappers known.
    std::map<FunctionId, QSet<int>> m_keyArgs;
};

// The placeholders a formatting function fills, as the registry writes them.
QString VariantArgs(const QString& function)
{
    // One letter for each argument after the key, in order: d for a number, s for a text. Counts
    // use d as well, because only the way the number is written differs.
    static const QHash<QString, QString> args = {
        {QStringLiteral("TranslateKeyInt"), QStringLiteral("d")},
        {QStringLiteral("TranslateKeyCount"), QStringLiteral("d")},
        {QStringLiteral("TranslateKeyInt2"), QStringLiteral("dd")},
        {QStringLiteral("TranslateKeyCount2"), QStringLiteral("dd")},
        {QStringLiteral("TranslateKeyInt3"), QStringLiteral("ddd")},
        {QStringLiteral("TranslateKeyIntIntText"), QStringLiteral("dds")},
        {QStringLiteral("TranslateKeyText"), QStringLiteral("s")},
        {QStringLiteral("TranslateKeyTextNumber"), QStringLiteral("sd")},
        {QStringLiteral("TranslateKeyTextCount"), QStringLiteral("sd")},
        {QStringLiteral("TranslateKeyCountText"), QStringLiteral("ds")},
        {QStringLiteral("TranslateKeyNumberText"), QStringLiteral("ds")},
        {QStringLiteral("TranslateKeyTextIntInt"), QStringLiteral("sdd")},
        {QStringLiteral("TranslateKeyIntTextText"), QStringLiteral("dss")},
        {QStringLiteral("TranslateKeyText2"), QStringLiteral("ss")},
        {QStringLiteral("TranslateKeyText3"), QStringLiteral("sss")},
    };
    // Plain lookups, wrappers and message fields end here. The "?" tells Problems not to compare
    // placeholders.
    return args.value(function, QStringLiteral("?"));
}

// The registered message keys (letter case ignored) with their placeholders.
QHash<QString, QString> RegisteredMessageKeys()
{
    QHash<QString, QString> keys;
    for (const LanguageKey& k : LanguageKeys())
        if (QStringView(k.section) == u"$CONSTANTS")
            keys.insert(QString::fromUtf16(k.key).toLower(), QString::fromUtf16(k.args));
    return keys;
}

// What the scan finds wrong: keys not registered, formatting functions whose
// placeholders differ from the registered ones, raw progress captions.
QStringList Problems(KeyScanner& scanner)
{
    const QHash<QString, QString> registered = RegisteredMessageKeys();
    QStringList problems;
    // The problems follow the order of the sources and of the calls in them, with the captions
    // last. The test on the faulty source depends on that order.
    for (const KeyUse& use : scanner.Scan()) {
        const auto it = registered.constFind(use.key.toLower());
        if (it == registered.constEnd()) {
            problems << use.where + QStringLiteral(": \"") + use.key + QStringLiteral("\" is not registered (") +
                            use.function + u')';
            continue;
        }
        const QString wanted = VariantArgs(use.function);
        // Compares, for example, "d" for TranslateKeyCount with the registered placeholders. A key
        // registered with an empty list is reported when a count is to be filled in.
        if (wanted != u"?" && wanted != it.value())
            problems << use.where + QStringLiteral(": \"") + use.key + QStringLiteral("\" is registered with \"") +
                            it.value() + QStringLiteral("\" but filled by ") + use.function;
    }
    for (const QString& raw : scanner.RawCaptions())
        problems << raw + QStringLiteral(" is a progress caption shown as its key");
    // One line can use the same key twice, and a single report is enough.
    problems.removeDuplicates();
    return problems;
}

TEST(LanguageKeyRegistry, EveryKeyIsRegisteredOnce)
{
    QHash<QString, int> seen;
    // Section and key are joined in lower case, so two entries that differ only in letter case
    // count as the same key.
    for (const LanguageKey& k : LanguageKeys())
        ++seen[QString::fromUtf16(k.section).toLower() + u'/' + QString::fromUtf16(k.key).toLower()];
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " is registered " << it.value() << " times";
}

TEST(LanguageKeyRegistry, EveryKeyTheCodeLooksUpIsRegistered)
{
    KeyScanner scanner;
    scanner.AddFolder(QStringLiteral(WZK_SOURCE_DIR), QStringLiteral("src"));
    const std::vector<KeyUse> uses = scanner.Scan();
    // The scan reaches the common forms: a sanity floor on what it finds.
    QSet<QString> found;
    for (const KeyUse& use : uses)
        found.insert(use.key);
    // Without this floor a scan that found nothing would report no problems and the test would
    // pass.
    for (const char* key : {"LoadFile", "CouldNotFindFile", "NoCorrectCsvFile", "GedcomFileWithoutPersons", "NoGedcomFile",
                            "SourceProgram", "BigGeneral", "Years", "Cancelled", "WzkFilter", "AddWzkFile",
                            "InternetSearchInfoAll", "CorruptWzkFile", "xPersonsLoaded", "NOTE", "OriginProgram"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(key))) << key << " not found by the scan";
    // Scans the same sources a second time, which gives the same uses, since every wrapper is
    // already known.
    const QStringList problems = Problems(scanner);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The scan itself, on a made-up source: each form of key use it follows.
TEST(LanguageKeyRegistry, TheScanFollowsKeysThroughTheCode)
{
    // The source below is only scanned as text and never compiled. It is a raw string so that its
    // quotes need no escaping.
    KeyScanner scanner;
    scanner.AddSource(QStringLiteral("src/made/up.cpp"), QStringLiteral(R"re(
namespace {
struct Row {
    const char16_t* stored;
    const char16_t* key;
};
const Row kRows[] = {{u"A", u"FromStructTable"}, {u"B", u"LoadFile"}};
void Warn(const QString& key, const QString& text) { ShowMessageBox(TranslateKeyText(key, text), 0, key); }
QString KeyOf(int n)
{
    switch (n) {
    case 1: return QStringLiteral("FromReturn");
    default: return {};
    }
}
}  // namespace
void Use(bool flag)
{
    TranslateKey(QStringLiteral("Direct"));   // TranslateKey("InAComment")
    const QString key = QStringLiteral("FromVariable");
    ShowMessageBox(TranslateKey(key), MB_OK, key);
    TranslateKey(flag ? QStringLiteral("FromTernaryA") : QStringLiteral("FromTernaryB"));
    Warn(QStringLiteral("ThroughWrapper"), QString());
    for (const Row& r : kRows)
        TranslateKey(QString::fromUtf16(r.key));
    for (QStringView tag : {u"FromRangeList", u"NOTE"})
        TranslateKey(tag.toString());
    TranslateKey(KeyOf(1));
    TranslateKeyInt(QStringLiteral("xPersonsLoaded"), 3);
    TranslateKeyCount(QStringLiteral("LoadFile"), 3);
    TranslateKey(QStringLiteral("Joined") + QString::number(2));
    UiMessage msg;
    msg.key = QStringLiteral("FromMessageField");
    Ui().ProgressBegin(QStringLiteral("FreeUpMemory"));
    Ui().ProgressBegin(TranslateKey(QStringLiteral("SaveFile")));
}
)re"));
    QStringList keys;
    for (const KeyUse& use : scanner.Scan())
        keys << use.key;
    keys.removeDuplicates();
    keys.sort();
    // What is absent matters too: the text in a comment, the joined "Joined", the "stored" column
    // with A and B, and FreeUpMemory, which is passed as a caption without a lookup. SaveFile is
    // there because its caption goes through TranslateKey.
    EXPECT_EQ(keys.join(u' ').toStdString(),
              "Direct FromMessageField FromRangeList FromReturn FromStructTable FromTernaryA FromTernaryB "
              "FromVariable LoadFile NOTE SaveFile ThroughWrapper xPersonsLoaded");
    // What it reports.
    KeyScanner faults;
    faults.AddSource(QStringLiteral("src/made/up.cpp"), QStringLiteral(R"re(
void Use()
{
    TranslateKey(QStringLiteral("NoSuchKeyAnywhere"));
    TranslateKeyCount(QStringLiteral("LoadFile"), 3);
    Ui().ProgressBegin(QStringLiteral("FreeUpMemory"));
}
)re"));
    const QStringList problems = Problems(faults);
    // Stops the test when the number differs, because the entries are then read by index.
    ASSERT_EQ(problems.size(), 3) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems[0].startsWith(u"src/made/up.cpp:4: \"NoSuchKeyAnywhere\" is not registered"));
    EXPECT_TRUE(problems[1].contains(u"\"LoadFile\" is registered with \"\" but filled by TranslateKeyCount"));
    EXPECT_TRUE(problems[2].startsWith(u"src/made/up.cpp:6: QStringLiteral(\"FreeUpMemory\") is a progress caption"));
}

}  // namespace
