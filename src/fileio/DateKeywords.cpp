/*
 * Holds the words that stand for the GEDCOM date keywords in a language, each with its variants. A
 * table comes from the built-in texts or from a translate function, and both ways split a
 * comma-separated text per keyword. One table is the current one for the whole program; it starts
 * as the built-in English and can be replaced. The key list, the enumeration and the texts must
 * keep the same order, since they are matched by position.
 */
#include "fileio/DateKeywords.h"

namespace wzk {
namespace {

// Built on first use, so it does not depend on the start-up order of other globals. 1033 & 0x3FF
// is 9, which selects English.
DateKeywordTable& Current()
{
    static DateKeywordTable table = DateKeywordTable::BuiltIn(1033);
    return table;
}

// The index is not checked: pass one text per keyword, in enumeration order.
DateKeywordTable MakeTable(std::initializer_list<const char*> texts)
{
    DateKeywordTable table;
    size_t i = 0;
    for (const char* text : texts)
        table.variants[i++] = SplitKeywordVariants(QString::fromUtf8(text));
    return table;
}

}  // namespace

const QStringList& DateKeywordKeys()
{
    static const QStringList keys = QStringLiteral(
        "GEDCOM.ABT,GEDCOM.EST,GEDCOM.CAL,GEDCOM.BEF,GEDCOM.AFT,GEDCOM.FROM,GEDCOM.AND,GEDCOM.TO,GEDCOM.BET,"
        "GEDCOM.INT,GEDCOM.FROM2").split(u',');
    return keys;
}

QString DateKeywordGedcomWord(DateKeyword key)
{
    if (key == DateKeyword::From2)
        return QStringLiteral("FROM");
    // Cuts the seven characters of "GEDCOM.", so "GEDCOM.ABT" gives "ABT".
    return DateKeywordKeys().at(int(key)).mid(7);
}

// Drops everything up to the first equals sign, so "X=abt., about" gives "abt." and "about". An
// empty text gives a list with one empty string, not an empty list.
QStringList SplitKeywordVariants(const QString& text)
{
    QString t = text;
    const qsizetype eq = t.indexOf(u'=');
    if (eq >= 0)
        t = t.mid(eq + 1);
    QStringList result;
    for (const QString& piece : t.split(u','))
        result << piece.trimmed();
    return result;
}

QString DateKeywordTable::Word(DateKeyword key) const
{
    const QStringList& list = Variants(key);
    return list.isEmpty() ? QString() : list.first();
}

QString DateKeywordTable::KeywordText(const QString& key) const
{
    const QStringList& keys = DateKeywordKeys();
    for (int i = 0; i < kDateKeywordCount; ++i) {
        if (keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return Word(DateKeyword(i));
    }
    return {};
}

DateKeywordTable DateKeywordTable::FromLanguageTexts(const std::function<QString(const QString&)>& translate)
{
    DateKeywordTable table;
    const QStringList& keys = DateKeywordKeys();
    for (int i = 0; i < kDateKeywordCount; ++i)
        table.variants[size_t(i)] = SplitKeywordVariants(translate(keys.at(i)));
    return table;
}

// The low ten bits are the primary language, so 1031 (0x407) and 3079 (0xC07) both give 7 and get
// the German words. The first variant of each text is the one Word returns.
DateKeywordTable DateKeywordTable::BuiltIn(int langId)
{
    // Order: ABT, EST, CAL, BEF, AFT, FROM, AND, TO, BET, INT, FROM2.
    if ((langId & 0x3FF) == 0x07) {
        static const DateKeywordTable german = MakeTable({
            "ca., circa, etwa, ungefähr, um",
            "geschätzt, gesch.",
            "errechnet, berechnet, err.",
            "vor",
            "nach",
            "von, vom",
            "und, u.",
            "bis",
            "zw., zwischen",
            "interpretiert, interpr.",
            "ab, seit",
        });
        return german;
    }
    static const DateKeywordTable english = MakeTable({
        "abt., about, ca., circa",
        "est., estimated",
        "cal., calculated",
        "bef., before",
        "aft., after",
        "from",
        "and",
        "to",
        "bet., between",
        "int., interpreted",
        "from, since",
    });
    return english;
}

const DateKeywordTable& CurrentDateKeywords() { return Current(); }

// Assigns into the same object, so a reference taken earlier from CurrentDateKeywords shows the
// new words.
void SetCurrentDateKeywords(const DateKeywordTable& table) { Current() = table; }

}  // namespace wzk
