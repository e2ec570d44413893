// wzk-unity-check SRC TESTS
//
// The libraries and test binaries compile in unity batches (cmake/Unity.cmake):
// several .cpp files of one target become one translation unit.  Names that
// are local to a file then meet the other files' names, and a name two files
// of a target both define clashes (or, with another signature, quietly picks
// the other file's overload).  Every folder under SRC is one target (ui/ with
// its areas), as is every folder under TESTS but support/ and fixtures/.
//
// Per target it gathers, from each .cpp, the names it defines at namespace
// scope that the linker does not keep apart: everything in an anonymous
// namespace, static functions and variables, const variables, inline
// functions, templates, and classes, enums and type aliases.  A name that
// two files of one target define is printed as "name: file, file" and the
// exit code is 1.  A file-local function named like a function of a project
// header is a clash as well (the header may come in with a batch neighbour
// and an argument of the model's types finds both).  The reading is a
// tokenizer, not a compiler: it is meant for this project's plain style.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <cstdio>

namespace {

struct Token {
    QString text;
    int line;
};

struct Name {
    QString name;
    int line;
    bool function;
    bool local;     // kept apart by the linker only when the file stands alone
    QString alias;  // what a type alias stands for: the same alias twice is fine
};

bool IsIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// A quote opens a character literal unless it separates digits (1'000).
bool IsCharLiteral(const QString& text, qsizetype quote)
{
    qsizetype start = quote;
    while (start > 0 && IsIdentChar(text[start - 1]))
        --start;
    return start == quote || !text[start].isDigit();
}

// Comments, literals and preprocessor lines become blanks; the lines stay.
QString StripToCode(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    bool lineStart = true;
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        auto blank = [&](qsizetype to) {
            for (; i < to && i < n; ++i)
                out += text[i] == QLatin1Char('\n') ? QLatin1Char('\n') : QLatin1Char(' ');
        };
        if (lineStart && c == QLatin1Char('#')) {
            qsizetype e = i;
            while (e < n && !(text[e] == QLatin1Char('\n') && text[e - 1] != QLatin1Char('\\')))
                ++e;
            blank(e);
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            const qsizetype e = text.indexOf(QLatin1Char('\n'), i);
            blank(e < 0 ? n : e);
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype e = text.indexOf(QLatin1String("*/"), i + 2);
            blank(e < 0 ? n : e + 2);
            continue;
        }
        if (c == QLatin1Char('"')) {
            const bool raw = i > 0 && text[i - 1] == QLatin1Char('R') && (i < 2 || !IsIdentChar(text[i - 2]) ||
                                                                          text[i - 2] == QLatin1Char('u') ||
                                                                          text[i - 2] == QLatin1Char('8') ||
                                                                          text[i - 2] == QLatin1Char('L'));
            if (raw) {
                const qsizetype open = text.indexOf(QLatin1Char('('), i);
                const QString close = QLatin1Char(')') + text.mid(i + 1, open - i - 1) + QLatin1Char('"');
                const qsizetype e = text.indexOf(close, open);
                out += QLatin1Char('"');
                ++i;
                blank(e < 0 ? n : e + close.size() - 1);
                out += QLatin1Char('"');
                ++i;
                continue;
            }
            qsizetype e = i + 1;
            while (e < n && text[e] != QLatin1Char('"') && text[e] != QLatin1Char('\n'))
                e += text[e] == QLatin1Char('\\') ? 2 : 1;
            out += QLatin1Char('"');
            ++i;
            blank(e);
            if (i < n) {
                out += QLatin1Char('"');
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('\'') && IsCharLiteral(text, i)) {
            qsizetype e = i + 1;
            while (e < n && text[e] != QLatin1Char('\'') && text[e] != QLatin1Char('\n'))
                e += text[e] == QLatin1Char('\\') ? 2 : 1;
            out += QLatin1Char('0');
            ++i;
            blank(e + 1);
            continue;
        }
        if (c == QLatin1Char('\n'))
            lineStart = true;
        else if (!c.isSpace())
            lineStart = false;
        out += c;
        ++i;
    }
    return out;
}

QList<Token> Tokenize(const QString& code)
{
    QList<Token> tokens;
    int line = 1;
    for (qsizetype i = 0; i < code.size();) {
        const QChar c = code[i];
        if (c == QLatin1Char('\n'))
            ++line;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        qsizetype e = i + 1;
        if (IsIdentStart(c) || c.isDigit()) {
            while (e < code.size() && IsIdentChar(code[e]))
                ++e;
        } else if (c == QLatin1Char(':') && e < code.size() && code[e] == QLatin1Char(':')) {
            ++e;
        }
        tokens.append({code.mid(i, e - i), line});
        i = e;
    }
    return tokens;
}

bool IsMacroName(const QString& s)
{
    if (s.size() < 2 || !IsIdentStart(s[0]))
        return false;
    for (QChar c : s)
        if (c.isLower())
            return false;
    return true;
}

// The name one namespace-scope statement defines, if any.  `local` says the
// statement sits in an anonymous namespace.
bool Declared(QList<Token> st, bool local, bool body, Name* out)
{
    // template <...> prefixes
    while (st.size() > 1 && st[0].text == QLatin1String("template") && st[1].text == QLatin1String("<")) {
        int depth = 0;
        qsizetype k = 1;
        for (; k < st.size(); ++k) {
            if (st[k].text == QLatin1String("<"))
                ++depth;
            else if (st[k].text == QLatin1String(">") && --depth == 0)
                break;
        }
        st = st.mid(k + 1);
        local = true;  // a template is defined in every file that uses it
    }
    if (st.isEmpty())
        return false;
    const QString first = st[0].text;
    static const QSet<QString> skipped{QStringLiteral("namespace"), QStringLiteral("friend"),
                                       QStringLiteral("extern"),    QStringLiteral("typedef"),
                                       QStringLiteral("static_assert"), QStringLiteral("asm")};
    if (skipped.contains(first))
        return false;
    if (IsMacroName(first) && st.size() > 1 && st[1].text == QLatin1String("("))
        return false;  // TEST_F(...), Q_DECLARE_METATYPE(...)
    if (first == QLatin1String("using")) {
        if (st.size() > 2 && st[2].text == QLatin1String("=") && IsIdentStart(st[1].text[0])) {
            QString rhs;
            for (qsizetype j = 3; j < st.size(); ++j)
                rhs += st[j].text + QLatin1Char(' ');
            *out = {st[1].text, st[1].line, false, true, rhs};
            return true;
        }
        return false;
    }
    bool isStatic = false, isConst = false, isInline = false;
    qsizetype k = 0;
    static const QSet<QString> type{QStringLiteral("class"), QStringLiteral("struct"), QStringLiteral("union"),
                                    QStringLiteral("enum")};
    for (; k < st.size(); ++k) {
        const QString& t = st[k].text;
        if (t == QLatin1String("static"))
            isStatic = true;
        else if (t == QLatin1String("const") || t == QLatin1String("constexpr"))
            isConst = true;
        else if (t == QLatin1String("inline"))
            isInline = true;
        else if (t == QLatin1String("[") && k + 1 < st.size() && st[k + 1].text == QLatin1String("[")) {
            while (k < st.size() && st[k].text != QLatin1String("]"))
                ++k;
            ++k;  // [[attribute]]
        } else if (t != QLatin1String("thread_local") && t != QLatin1String("volatile") &&
                   t != QLatin1String("constinit"))
            break;
    }
    if (k < st.size() && type.contains(st[k].text)) {
        qsizetype j = k + 1;
        if (j < st.size() && (st[j].text == QLatin1String("class") || st[j].text == QLatin1String("struct")))
            ++j;
        if (j + 1 < st.size() && IsIdentStart(st[j].text[0]) && st[j].text != QLatin1String("final")) {
            const QString& after = st[j + 1].text;
            if (body && (after == QLatin1String("{") || after == QLatin1String(":") ||
                         after == QLatin1String("final"))) {
                *out = {st[j].text, st[j].line, false, true, {}};
                return true;
            }
        }
        if (!body || st.last().text != QLatin1String("{"))
            return false;
    }
    // The declarator's name: the identifier before the first ( = [ { ; , at
    // the outer level.
    int angle = 0;
    for (qsizetype j = k; j < st.size(); ++j) {
        const QString& t = st[j].text;
        if (t == QLatin1String("operator"))
            return false;
        if (t == QLatin1String("<"))
            ++angle;
        else if (t == QLatin1String(">"))
            angle = qMax(0, angle - 1);
        if (angle)
            continue;
        static const QSet<QString> stops{QStringLiteral("("), QStringLiteral("="), QStringLiteral("["),
                                         QStringLiteral("{"), QStringLiteral(";"), QStringLiteral(",")};
        if (!stops.contains(t))
            continue;
        if (j == k || !IsIdentStart(st[j - 1].text[0]))
            return false;
        if (j >= 2 && st[j - 2].text == QLatin1String("::"))
            return false;  // a member or a qualified definition
        if (j - 1 == k && t != QLatin1String("("))
            return false;  // a bare word: no type before it
        const bool function = t == QLatin1String("(");
        const bool fileLocal = local || isStatic || isInline || (!function && isConst);
        *out = {st[j - 1].text, st[j - 1].line, function, fileLocal, {}};
        return true;
    }
    return false;
}

// Every name `path` defines at namespace scope: file-local ones when
// `onlyLocal`, else (for headers) the functions.
QList<Name> NamesOf(const QString& path, bool onlyLocal)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<Token> tokens = Tokenize(StripToCode(QString::fromUtf8(file.readAll())));
    enum Kind { Anon, Named, Block };
    QList<Kind> scopes;
    QList<Token> st;
    bool declared = false;     // the statement's name is already taken
    QList<int> stmtBraces;     // scope depths opened within a statement
    QList<Name> names;
    auto atNamespace = [&] {
        for (Kind k : scopes)
            if (k == Block)
                return false;
        return true;
    };
    auto inAnon = [&] { return scopes.contains(Anon); };
    auto take = [&](bool body) {
        Name n;
        if (!declared && Declared(st, inAnon(), body, &n)) {
            if (onlyLocal ? n.local : true)
                names.append(n);
        }
        declared = true;
    };
    int parens = 0;
    for (const Token& t : tokens) {
        if (!atNamespace()) {
            if (t.text == QLatin1String("{"))
                scopes.append(Block);
            else if (t.text == QLatin1String("}")) {
                scopes.removeLast();
                if (atNamespace()) {
                    // back at namespace scope: a function body ends its
                    // statement; a class body or initializer goes on to ';'
                    if (stmtBraces.isEmpty() || stmtBraces.last() != 1) {
                        st.clear();
                        declared = false;
                    }
                    stmtBraces.clear();
                }
            }
            continue;
        }
        if (t.text == QLatin1String("("))
            ++parens;
        else if (t.text == QLatin1String(")"))
            parens = qMax(0, parens - 1);
        if (t.text == QLatin1String(";") && parens == 0) {
            st.append(t);
            take(false);
            st.clear();
            declared = false;
            continue;
        }
        if (t.text == QLatin1String("{")) {
            if (!st.isEmpty() && (st[0].text == QLatin1String("namespace") ||
                                  (st[0].text == QLatin1String("inline") && st.size() > 1 &&
                                   st[1].text == QLatin1String("namespace")))) {
                scopes.append(IsIdentStart(st.last().text[0]) && st.last().text != QLatin1String("namespace")
                                  ? Named
                                  : Anon);
                st.clear();
                declared = false;
                continue;
            }
            if (st.size() == 1 && st[0].text == QLatin1String("extern")) {
                scopes.append(Named);
                st.clear();
                continue;
            }
            st.append(t);
            take(true);
            // a function body closes the statement; other braces do not
            bool function = false;
            int angle = 0;
            for (const Token& s : st) {
                if (s.text == QLatin1String("=") || s.text == QLatin1String("class") ||
                    s.text == QLatin1String("struct") || s.text == QLatin1String("enum") ||
                    s.text == QLatin1String("union"))
                    break;
                if (s.text == QLatin1String("<"))
                    ++angle;
                else if (s.text == QLatin1String(">"))
                    --angle;
                else if (s.text == QLatin1String("(") && angle <= 0) {
                    function = true;
                    break;
                }
            }
            stmtBraces = {function ? 0 : 1};
            scopes.append(Block);
            continue;
        }
        if (t.text == QLatin1String("}")) {
            if (!scopes.isEmpty())
                scopes.removeLast();
            st.clear();
            declared = false;
            continue;
        }
        st.append(t);
    }
    return names;
}

QStringList FilesUnder(const QString& dir, const QStringList& patterns)
{
    QStringList files;
    QDirIterator it(dir, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2) {  // the names one file defines, to check the reading
        for (const Name& n : NamesOf(QString::fromLocal8Bit(argv[1]), false))
            std::printf("%d %s%s%s\n", n.line, qPrintable(n.name), n.function ? "()" : "", n.local ? " local" : "");
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: wzk-unity-check SRC TESTS\n");
        return 2;
    }
    const QDir src(QString::fromLocal8Bit(argv[1]));
    const QDir tests(QString::fromLocal8Bit(argv[2]));
    const QDir root(src.absoluteFilePath(QStringLiteral("..")));

    // The layers bottom up: a library sees its own headers and those below.
    QStringList layers;
    QFile order(src.absoluteFilePath(QStringLiteral("layers.txt")));
    if (order.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!order.atEnd()) {
            const QString line = QString::fromUtf8(order.readLine()).trimmed();
            if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                layers << line;
        }
    }
    // The functions each folder's headers declare at namespace scope.
    auto headerFunctions = [&](const QString& dir) {
        QHash<QString, QString> names;
        for (const QString& h : FilesUnder(dir, {QStringLiteral("*.h")})) {
            for (const Name& n : NamesOf(h, false))
                if (n.function && n.name != QLatin1String("PrintTo"))  // GoogleTest's printers overload by type
                    names.insert(n.name, root.relativeFilePath(h));
        }
        return names;
    };
    QHash<QString, QHash<QString, QString>> declared;  // folder -> name -> header
    QHash<QString, QString> allSrc;
    for (const QString& layer : layers) {
        declared.insert(layer, headerFunctions(src.absoluteFilePath(layer)));
        allSrc.insert(declared.value(layer));
    }

    struct Target {
        QString dir;
        QHash<QString, QString> headers;
    };
    QList<Target> targets;
    QHash<QString, QString> below;
    for (const QString& layer : layers) {
        below.insert(declared.value(layer));
        if (QFileInfo(src.absoluteFilePath(layer)).isDir())
            targets.append({src.absoluteFilePath(layer), below});
    }
    const QHash<QString, QString> support = headerFunctions(tests.absoluteFilePath(QStringLiteral("support")));
    for (const QString& sub : tests.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (sub == QLatin1String("fixtures"))
            continue;
        QHash<QString, QString> headers = allSrc;
        headers.insert(support);
        headers.insert(headerFunctions(tests.absoluteFilePath(sub)));
        targets.append({tests.absoluteFilePath(sub), headers});
    }

    int clashes = 0, files = 0;
    for (const Target& target : targets) {
        QMap<QString, QStringList> where;  // name -> "file:line" of each file
        QHash<QString, QSet<QString>> aliases;  // name -> what it stands for, when every one is an alias
        for (const QString& cpp : FilesUnder(target.dir, {QStringLiteral("*.cpp")})) {
            if (cpp.endsWith(QLatin1String("/main.cpp")))
                continue;  // the program's own, alone in its binary
            ++files;
            QSet<QString> seen;
            const QString rel = root.relativeFilePath(cpp);
            for (const Name& n : NamesOf(cpp, true)) {
                if (seen.contains(n.name))
                    continue;
                seen.insert(n.name);
                where[n.name] << QStringLiteral("%1:%2").arg(rel).arg(n.line);
                aliases[n.name].insert(n.alias.isEmpty() ? QStringLiteral("%1:%2").arg(rel).arg(n.line) : n.alias);
                if (n.function && target.headers.contains(n.name)) {
                    std::printf("%s: %s:%d, and declared in %s\n", qPrintable(n.name), qPrintable(rel), n.line,
                                qPrintable(target.headers.value(n.name)));
                    ++clashes;
                }
            }
        }
        for (auto it = where.cbegin(); it != where.cend(); ++it) {
            if (it.value().size() > 1 && aliases.value(it.key()).size() > 1) {
                std::printf("%s: %s\n", qPrintable(it.key()), qPrintable(it.value().join(QStringLiteral(", "))));
                ++clashes;
            }
        }
    }
    std::printf("%d files in %d targets checked, %d names a unity batch could see twice\n", files,
                int(targets.size()), clashes);
    return clashes ? 1 : 0;
}
