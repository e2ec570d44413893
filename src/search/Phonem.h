#pragma once
// Phonetic keys: a text turned into a key by an ordered list of replacement
// rules ("from=to") tuned to German and other European names, so that names
// that sound alike (Mayer, Maier, Meyer; Schmidt, Schmitt; Müller, Mueller)
// get the same key.  The word search compares keys instead of texts when its
// phonetic option is on.
//
// TPhonem holds the rules (the built-in list unless a rule file was loaded);
// Phonem() is the program's one instance.  PhoneticNameKeys() keeps the keys
// of the persons' names, made once in a pass over the person list and
// dropped with the data, so that a search does not make them again for every
// comparison.

#include <QHash>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace wzk {

// Thrown for a rule with an empty left side.
class TPhonemError : public std::runtime_error {
public:
    explicit TPhonemError(const QString& text) : std::runtime_error(text.toStdString()), Text(text) {}
    QString Text;
};

class TPhonem {
public:
    TPhonem();
    virtual ~TPhonem() = default;

    // The rules in the order they are applied.
    const QStringList& Rules() const { return m_rules; }
    void SetRules(const QStringList& rules);

    // The key of a text; empty for an empty text or one of blanks and
    // control characters only.
    QString Phonemize(const QString& text) const;
    // The key of a non-empty text: trimmed, upper case, runs of one
    // character collapsed once, then every rule in order.
    virtual QString BuildPhonem(const QString& text) const;
    // One rule, in a single left-to-right scan (TPhonemError for an empty
    // left side).
    virtual void PhonemReplace(QString& text, const QString& from, const QString& to) const;
    // Runs of equal consecutive characters become one character.
    virtual void RemoveDuplicates(QString& text) const;
    // Trims every rule; drops empty ones, comments ("#", ";") and lines
    // without "=".
    virtual void CleanupList();

    // A rule file replaces the rules (UTF-8 or UTF-16 by byte-order mark);
    // false when it cannot be read.
    bool LoadFromFile(const QString& fileName);
    bool LoadFromBytes(const QByteArray& bytes);

    void SetInput(const QString& text);
    const QString& Input() const { return m_input; }
    const QString& Phonem() const { return m_phonem; }

private:
    struct TRule {
        QString from;
        QString to;
    };
    void ParseRules();

    QStringList m_rules;
    QList<TRule> m_parsed;
    QString m_input;
    QString m_phonem;
};

TPhonem& Phonem();

// The keys of names, one per distinct text (a key depends on the text
// alone, so persons of the same name share it, and a changed name is looked
// up under its new text).  Build walks the person list once and keeps the
// keys of every name part (the lines below a person's NAME lines) and of
// every display name; the cache is emptied when the data are closed.
class TPhoneticNameKeys {
public:
    // The key of a name text: from the cache, else made and kept.
    QString KeyOf(const QString& text);
    // Keys for every person of the list; the number of distinct texts.
    int Build();
    bool IsBuilt() const { return m_built; }
    void Clear();
    int Count() const { return int(m_keys.size()); }

private:
    QHash<QString, QString> m_keys;
    bool m_built = false;
};

TPhoneticNameKeys& PhoneticNameKeys();

}  // namespace wzk
