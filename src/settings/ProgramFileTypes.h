#pragma once
// The program's own two file associations, ".wzk" family files and ".ged"
// GEDCOM files, registered for the current user (platform/FileAssociations.h)
// with the translated descriptions "Wurzelkorb-file" and "GEDCOM-file".
// Nothing is ever elevated: a registration that fails is reported
// ("FileTypeNotRegistered", OK/Cancel) when asking is allowed, and Cancel
// turns the start-up registration of that type off (Allgemein/WzkLink or
// Allgemein/GedLink = 0).

#include <QString>

namespace wzk {

bool RegisterNativeFileType(bool ask);  // ".wzk"
bool RegisterGedcomFileType(bool ask);  // ".ged"
// Both; true when both are registered.  The options dialog's buttons call it.
bool RegisterFileAssociations(bool ask = true);
// Both types name this program as the user's default.
bool FileAssociationsRegistered();

// What the main window does at start, per type: option 0 nothing, 2 always,
// any other positive value only when the type has no program yet.
void RegisterFileAssociationsAtStart();

}  // namespace wzk
