#pragma once
// The person pages: every exported person as static HTML (one page with
// all persons, or a web site of a start page with the surname index and one
// page per person in a folder beside it, also in a plain layout for small
// screens), or as the source of a help file (project file, RTF topics and
// the pictures as BMP files).  One routine writes all of them.
//
// Web pages: valid XHTML in UTF-8; every link is relative and names a page
// of the export; no file is written outside the start page's folder and
// its page folder.  A person page is named after the person's "_UID" made
// safe for a file name, else the record id; a name already taken gets a
// number.  Data never becomes markup: every value is escaped, also inside
// attributes.

#include <QString>

namespace wzk {

class TPerson;

enum TPersonPagesKind {
    ppHelpSource = 3,    // help project + RTF topics
    ppSinglePage = 4,    // one HTML file with every person
    ppWebSite = 6,       // start page + one page per person
    ppHandheldSite = 7,  // the same, plain layout for small screens
};

// The heading the user typed in the HTML options (empty: the product name).
QString& PersonPagesTitle();

// Writes the export of the kind to outputPath (the start page, the single
// page or the help project).  True when it ran to its end; false when no
// person may be shown ("NoPersonFound"), a file could not be written
// (reported) or the user cancelled the progress.
bool ExportPersonPages(int kind, const QString& outputPath);

// The page file of an exported person ("zq_" + page id + ".htm") during
// and after the last web export; empty for a person it left out.
QString PersonPageFileName(const TPerson* person);

}  // namespace wzk
