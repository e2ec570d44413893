// The person entry points that hand the INDI tree to the file formats.

#include "core/Person.h"
#include "fileio/GedcomLineWriter.h"
#include "fileio/GedcomWriter.h"
#include "core/MediaFiles.h"

namespace wzk {

void TPerson::WriteGedcom(TGedcomFile& file, bool utf8)
{
    if (Data)
        wzk::WriteGedcom(Data, file, utf8);
}

void TPerson::RelinkMediaFiles(const QString& dataFilePath)
{
    if (Data)
        LocateMediaFiles(Data, dataFilePath);
}

}  // namespace wzk
