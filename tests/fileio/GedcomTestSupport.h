#pragma once
// Reading GEDCOM bytes into plain line records for comparisons.

#include "fileio/GedcomLineReader.h"
#include "TreeLines.h"  // the one QString printer of the tests

#include <QByteArray>
#include <QList>
#include <QString>

#include <ostream>


namespace wzk::test {

struct ReadLine {
    int level = -1;
    QString tag;
    QString value;
    QString path;
    bool operator==(const ReadLine& o) const
    {
        return level == o.level && tag == o.tag && value == o.value && path == o.path;
    }
};

inline std::ostream& operator<<(std::ostream& os, const ReadLine& l)
{
    return os << l.level << " " << l.tag.toStdString() << " [" << l.value.toStdString() << "] " << l.path.toStdString();
}

// Every line up to the end; the reader's character set is set by the caller.
inline QList<ReadLine> ReadAllLines(GedcomReader& reader)
{
    QList<ReadLine> lines;
    while (reader.ReadGedcomLine())
        lines.append({reader.Level(), reader.Tag(), reader.Value(), reader.Path().toString()});
    return lines;
}

inline QList<ReadLine> ReadAllLines(const QByteArray& bytes, GedcomCharset charset = GedcomCharset::Utf8)
{
    GedcomReader reader;
    reader.OpenBytes(bytes);
    reader.SetCharset(charset);
    return ReadAllLines(reader);
}

}  // namespace wzk::test
