#pragma once
// A home of its own for every test binary, however it was started: HOME, the
// XDG folders, the temporary folder and the session bus point into a folder
// made for this run, so the settings file, the Documents folder, the trash
// and the temporary-file register of the person running the tests are never
// read or changed.  The folder is removed when the process ends.

#include <QString>

namespace wzk::test {

// Makes the run's folder and points the environment into it.  Called first
// in main, before Qt or anything else reads the environment; exits the
// process when the folder cannot be made.
void MoveIntoOwnHome();

// After the application object exists: exits the process unless every place
// the program keeps user files lies in the run's folder.
void CheckOwnHome();

QString OwnHomeRoot();  // the run's folder (home/, run/, tmp/ inside)

}  // namespace wzk::test
