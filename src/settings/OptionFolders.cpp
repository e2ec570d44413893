/*
 * Passes the folder option, the UseWzkfileDir switch and CurrentFileName to the three-argument
 * overloads, which return the folder.
 */
#include "settings/OptionFolders.h"

#include "platform/PathsFolders.h"
#include "settings/Optionen.h"

namespace wzk {

QString GetOutputFolder()
{
    return GetOutputFolder(Options().Ausgaben, Options().UseWzkfileDir, CurrentFileName);
}

QString GetFamilyFilesFolder()
{
    return GetFamilyFilesFolder(Options().Familien, Options().UseWzkfileDir, CurrentFileName);
}

}  // namespace wzk
