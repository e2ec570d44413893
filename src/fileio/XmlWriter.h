#pragma once
// The XML writers: the open family data as GedML (kind 1) or as GEDCOM-XML
// 6.0 (kind 2).  Unlike the GEDCOM writer they write a fixed selection of
// each person's data (name, sex, religion, the life events, occupation,
// family links, first note, first source, media, change date), the families,
// the submitter, and for GEDCOM-XML separate event, source and godparent
// group records.  Each piece is a logical GEDCOM line that the GEDCOM line
// writer hands to TXmlLineSyntax, which turns it into elements.
//
// The files are always UTF-8 (the declaration says so; the byte-order mark
// comes with the utf8 flag); lines without that flag carry their values as
// the ANSI code page reads them back.  Every text and attribute value is
// escaped, characters XML cannot carry are left out.
//
// Persons are numbered "@I1@", "@I2@", ... in person-list order in a map of
// the writer's own: the persons' work numbers (the user's marks) stay as
// they are.

#include "fileio/GedcomLineWriter.h"

#include <QString>
#include <QStringList>

// XmlWriter.h: WriteXmlFile(path, kind, keepCurrentName, utf8) with kind
// xkGedml 1 / xkGedcomXml 2, WriteXmlToDevice (tests), and TXmlLineSyntax, the
// element syntaxes of both kinds (its own stack of open elements, every text
// and attribute value through EscapeXmlText). The files are always UTF-8 and
// declare "utf-8"; the BOM comes with the utf8 flag. Persons are numbered
// "@I<n>@" in person-list order in the writer's own map (work numbers
// untouched). GEDCOM-XML marriage links and marriage event records share one
// number per family (family-record order). The document-type files
// "GEDCOM60.dtd"/"gedml.dtd" are shipped in resources/ (they describe exactly
// what the writers produce) and copied from beside the program when present;
// tests/fileio/test_xml_dtd.cpp validates exports against them with xmllint
// (libxml2-utils, installed by tools/setup.sh). wzk-dump --save
// OUT.xml|OUT.gedml; expected files tests/fixtures/golden/small.xml,
// small.gedml.

class QIODevice;

namespace wzk {

enum TXmlKind : int {
    xkGedml = 1,
    xkGedcomXml = 2,
};

// The element syntax of GedML (syntax 1) and GEDCOM-XML (syntax 2); it keeps
// the stack of open elements of one file.
class TXmlLineSyntax final : public TGedcomLineSyntax {
public:
    void WritePrologue(TGedcomFile& file, int syntax, bool utf8) override;
    void WriteTrailer(TGedcomFile& file, int syntax) override;
    void WriteLine(TGedcomFile& file, int syntax, int level, const QString& tag, const QString& value) override;

    const QStringList& OpenElements() const { return m_stack; }

private:
    void closeFrom(TGedcomFile& file, int syntax, int level);
    void writeGedml(TGedcomFile& file, int level, const QString& tag, const QString& value);
    void writeGedcomXml(TGedcomFile& file, int level, const QString& tag, const QString& value);
    QString first() const { return m_stack.isEmpty() ? QString() : m_stack.first(); }
    QString second() const { return m_stack.size() >= 2 ? m_stack.at(1) : QString(); }

    QStringList m_stack;
};

// Writes the open data to the file as the kind says.  keepCurrentName: an
// export (the open file keeps its name when it has one).  True when the file
// was written; on failure the user was told ("ProblemWhileSaving") and an
// existing file of that name is left as it was.
bool WriteXmlFile(const QString& path, int kind, bool keepCurrentName, bool utf8);

// The same bytes on an open device without touching the program's file
// state or the document-type file; fileName is what the GedML header's FILE
// line names.  False on a write error.
bool WriteXmlToDevice(QIODevice& device, const QString& fileName, int kind, bool utf8);

}  // namespace wzk
