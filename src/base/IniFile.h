#pragma once
// The one INI class of the program, for every INI file it reads or writes:
// the per-user settings file, "Settings.ini", language files, tag catalogues,
// fact-type files, frame designs, plug-in descriptors and the temporary-file
// register.  Qt's QSettings writes another format and is not used for them.
//
// Format, as the files written by earlier versions hold it:
// - "[name]" starts a section; "key=value" lines follow, split at the first
//   "="; key and value are trimmed; a line without "=" is kept as it stands.
// - Section names and keys are matched without regard to letter case; a
//   section that appears twice is one section.
// - Lines beginning with ";" are comments: never returned, but written back.
//   Empty lines are dropped.  Lines before the first section are comments.
// - Sections and keys keep their order; keys nobody asks for survive a write.
// - A byte-order mark selects UTF-8, UTF-16LE or UTF-16BE; without one the
//   file is decoded with the fallback the caller names (ANSI by default).
//   The encoding read is the one written back unless SetEncoding changes it.
// - Writing is atomic (a temporary file renamed over the old one) with CR LF
//   line ends and an empty line after each section.
//
// Lookups are hashed: reading a value costs no walk over the file.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace wzk {

enum class IniEncoding {
    Ansi,        // the ANSI code page, no byte-order mark
    Utf8,        // UTF-8 without byte-order mark
    Utf8Bom,     // UTF-8 with byte-order mark
    Utf16LE,     // UTF-16 little endian with byte-order mark
    Utf16BE,     // UTF-16 big endian with byte-order mark
    Utf8OrAnsi,  // only as a fallback for reading: UTF-8 when the bytes pass
                 // the UTF-8 test, else ANSI
};

class IniFile {
public:
    IniFile() = default;
    // Reads the file when it exists; a missing file gives an empty object that
    // will be written to that path.  noBomEncoding decodes a file without a
    // byte-order mark and is the encoding of a file written new.
    explicit IniFile(const QString& fileName, IniEncoding noBomEncoding = IniEncoding::Ansi);

    // Replaces the content with the file's (false when it exists but cannot be
    // read; the object is then empty).
    bool Load(const QString& fileName, IniEncoding noBomEncoding = IniEncoding::Ansi);
    // Replaces the content with decoded bytes or lines held in memory.
    void LoadFromBytes(const QByteArray& bytes, IniEncoding noBomEncoding = IniEncoding::Ansi);
    void SetStrings(const QStringList& lines);
    QStringList GetStrings() const;  // the lines as they would be written
    QByteArray ToBytes() const;      // the file's bytes in the current encoding

    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    bool LoadedFromDisk() const { return m_loadedFromDisk; }

    // The encoding found (or given); the one UpdateFile writes.
    IniEncoding Encoding() const { return m_encoding; }
    void SetEncoding(IniEncoding encoding);
    // True when the file had no byte-order mark and was decoded as ANSI: its
    // texts may then hold UTF-8 bytes as characters (see Utf8BytesToText).
    bool ReadAsSingleByte() const { return m_encoding == IniEncoding::Ansi; }

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Decimal, "$" or "0x" hexadecimal, optional sign; the default when the
    // value is missing, not a number or out of the 32-bit range.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    qint64 ReadInt64(const QString& section, const QString& key, qint64 defaultValue) const;
    // An integer: 0 is false, any other number true; the default otherwise.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    // A decimal number with "." or "," as decimal separator.
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;

    // A write changes the first entry of the key or appends one (creating the
    // section at the end when missing).  Keys and values are trimmed like read
    // ones; a key or value holding a line break cannot be stored as it is, so
    // line breaks become blanks.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteInt64(const QString& section, const QString& key, qint64 value);
    void WriteBool(const QString& section, const QString& key, bool value);  // "1" / "0"
    void WriteFloat(const QString& section, const QString& key, double value);

    QStringList ReadSections() const;                          // file order
    QStringList ReadSection(const QString& section) const;     // keys, file order
    QStringList ReadSectionValues(const QString& section) const;  // "key=value" lines
    // All entries of a section in order as (key, value) pairs; a line without
    // "=" has the whole line as key and an empty value.
    QList<QPair<QString, QString>> ReadSectionPairs(const QString& section) const;

    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);
    void Clear();

    bool Modified() const { return m_modified; }
    // Writes the file atomically; false when it could not be written (the old
    // file is then untouched).  Without a file name there is nothing to do.
    bool UpdateFile();

private:
    struct Entry {
        QString key;    // empty for a comment
        QString value;  // the comment text for a comment
        enum Kind : unsigned char { Pair, Bare, Comment, Deleted } kind = Pair;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
        QHash<QString, int> index;  // folded key -> first entry
        bool hasDuplicates = false;  // a key appears twice
        void Reindex();
    };

    static QString Fold(const QString& s) { return s.toCaseFolded(); }
    const Section* FindSection(const QString& name) const;
    Section* FindSection(const QString& name);
    Section& AddSection(const QString& name);
    const Entry* FindEntry(const QString& section, const QString& key) const;
    void ParseText(const QString& text);
    void RebuildSectionIndex();

    QString m_fileName;
    IniEncoding m_encoding = IniEncoding::Ansi;
    bool m_loadedFromDisk = false;
    bool m_modified = false;
    std::vector<Entry> m_preamble;  // comments before the first section
    std::vector<Section> m_sections;
    QHash<QString, int> m_sectionIndex;  // folded name -> position
};

}  // namespace wzk
