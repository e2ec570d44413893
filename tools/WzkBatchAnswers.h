#pragma once
// What the command-line drivers answer in the user's place.  A batch run
// never goes to the network unless asked: the offer to download the internet
// files that an imported file names is declined (the file's links stay as
// they are, and no media folder is made beside it).

#include "services/UiService.h"

namespace wzk {

// The answer a driver gives to the question of its own accord; 0 when the
// driver's own rules (or the default button) answer it.
inline int BatchAnswer(const UiMessage& msg)
{
    if (msg.key == u"XInternetFilesDownloadNow")
        return IDNO;
    return 0;
}

}  // namespace wzk
