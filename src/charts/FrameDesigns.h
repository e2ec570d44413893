#pragma once
// Person frame designs: INI files whose sections each give a frame picture
// for men, women and persons of unknown sex, the borders of the text area
// inside them and the photo overlap.  The list of all designs by display
// name (sorted, letter case ignored) and the values of one design.

#include <QList>
#include <QString>

namespace wzk {

class IniFile;

struct TFrameDesignEntry {
    QString name;     // display name in the interface language
    QString file;     // full path of the design file
    QString section;  // the design's section in it
};

// The display name of a section: "name", then "name.<primary language>",
// then "name.<language id>", each defaulting to the one before.
QString FrameDesignDisplayName(const IniFile& ini, const QString& section, int langId);

class TFrameDesignList {
public:
    QList<TFrameDesignEntry> Entries;

    // Every section of the file, each at the place its name takes in the
    // sorted list.  A missing file adds nothing.
    void AddFile(const QString& file, int langId);
    // Every "*.ini" file of the folder.
    void AddFolder(const QString& folder, int langId);
    // Emptied and filled from "Rahmen.ini" beside the program, the folders
    // "Rahmen" and "Frames" of the shipped files and "Frames" of the user's
    // documents, in this order.
    void Build(int langId);
    // The entry of the name (letter case ignored), else -1.
    int IndexOf(const QString& name) const;
    // The entry to select for a remembered name: that name, else
    // "Standard", else the first; -1 for an empty list.
    int IndexToSelect(const QString& remembered) const;
};

// The values of the chosen design.
struct TFrameDesign {
    QString MalePicture, FemalePicture, UnknownPicture;  // full paths, empty when none
    int BorderLeft = 0, BorderRight = 0;
    int DesignBorderTop = 0, DesignBorderBottom = 0;
    int BorderTop = 0, BorderBottom = 0;  // in use; the generators rescale them per row
    double PictureOverlap = -1;           // "picoverlap" / 100; negative: no overlap
};

// Reads a design's section; English keys decide over German ones, a missing
// picture for unknown sex takes the male one, picture names are taken
// relative to the design file's folder.
TFrameDesign ReadFrameDesign(const QString& file, const QString& section);

// The design of a remembered name from the designs found (IndexToSelect);
// an empty design when there is none.
TFrameDesign FindFrameDesign(const QString& remembered, int langId);

// The design the chart dialog and the generators use (the dialog's choice).
TFrameDesign& CurrentFrameDesign();

}  // namespace wzk
