#pragma once
// Editing the media lists of the person editor: the person's own media page
// (order, main picture, title, date and category of the medium shown) and
// the media of a fact or citation (order, files attached several at once).
// What is written where is core/Media.h; attaching one file is
// core/MediaAttach.h.

#include "core/FactSourceEdits.h"

#include <QString>
#include <QStringList>

#include <functional>

// core/MediaEdits.h: the editor's media lists: order, the one main-picture
// mark ("_PRIM" on the person's own line), the boxes of the medium shown, the
// file details of the media page, and attaching a list of files (a missing one
// reported once each, the others through AddMediaFileTo).

namespace wzk {

class TMyData;
class TPerson;

// Exchanges media entries i and j of the node (neighbours in the list); the
// person is marked.  False when either does not exist.
bool SwapMediaEntries(TPerson* person, TMyData* node, int i, int j);

// The person's own link line of entry i carries "_PRIM" "Y".
bool IsMainPictureLine(const TPerson* person, int i);
// Ticked: entry i becomes the only one with "_PRIM" "Y"; cleared: entry i
// loses it.  The person is marked when something changed; true then.
bool SetMainPicture(TPerson* person, int i, bool on);

// The boxes of the person's media page; primary is the main-picture box.
struct TPersonMediaBoxes {
    TMediaBoxes boxes;
    bool primary = false;
};
// Writes title, date, category and main-picture mark into the person's
// entry i; the person is marked for every change.  True when the title was
// written (the list caption follows it).
bool StorePersonMediaBoxes(TPerson* person, int i, const TPersonMediaBoxes& in);

// What the media page shows about the file of an entry.
struct TMediaFileDetails {
    QString fileName, folder, alternativeFolder;  // from the stored name
    QString sizeText, formatText;                 // "NotFound" both when missing
    bool picture = false;                         // a picture file by its name
};
TMediaFileDetails GetMediaFileDetails(const TMyData* node, int i);

// Attaches the files in order to the node (null: the person itself):
// a file that does not exist is reported ("CouldNotFindFile") and skipped,
// the others go through AddMediaFiles.  added receives the media index of
// every entry made.  Returns the number attached.
// With editorRules the editor's way of copying (AddMediaFileTo), else
// AddMediaFiles's; without withFormat no "FORM" line (the details dialog's).
int AttachMediaFileList(const QStringList& files, TMyData* node, TPerson* person,
                        const std::function<void(int index)>& added, bool editorRules = true,
                        bool withFormat = true);

}  // namespace wzk
