/*
 * Ties two file extensions to the running program and checks whether they still point to it. Each
 * type is a constant ProgramType record, and the public functions pass it to the shared Register
 * or RegisterAtStart. The start-up path reads the type's option first, and a Cancel in Register
 * writes 0 to that same option, so the next start leaves the type alone.
 */
#include "settings/ProgramFileTypes.h"

#include "platform/FileAssociations.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QFileInfo>

namespace wzk {

namespace {

struct ProgramType {
    const char* extension = nullptr;
    const char* mimeType = nullptr;
    const char* descriptionKey = nullptr;
    // Pointer to the TOptions member holding this type's start-up mode, so one function can read
    // and clear either option.
    int TOptions::*option = nullptr;
};
const ProgramType kNative{".wzk", "application/x-wurzelkorb", "Wurzelkorb-file", &TOptions::WzkLink};
const ProgramType kGedcom{".ged", "application/x-gedcom", "GEDCOM-file", &TOptions::GedLink};

bool Register(const ProgramType& t, bool ask)
{
    const QString program = QDir::cleanPath(GetProgramFilePath());
    const QString ext = QString::fromLatin1(t.extension);
    const bool ok = RegisterFileType(ext, QString::fromLatin1(t.mimeType),
                                     TranslateKey(QString::fromLatin1(t.descriptionKey)),
                                     QFileInfo(program).baseName(), program);
    // With ask false a failure shows no message and leaves the option as it is; the caller learns
    // of it only from the result.
    if (!ok && ask) {
        const QString key = QStringLiteral("FileTypeNotRegistered");
        if (ShowMessageBox(TranslateKeyText(key, ext), MB_OKCANCEL | MB_ICONINFORMATION, key) == IDCANCEL) {
            Options().*(t.option) = 0;
            // Saved at once, so the refusal does not depend on a later save of the options.
            WriteOptionNow(t.option);
        }
    }
    return ok;
}

void RegisterAtStart(const ProgramType& t)
{
    const int mode = Options().*(t.option);
    // Mode 1 with an open command already present does nothing, while mode 2 registers again at
    // every start, replacing another choice.
    if (mode == 2 || (mode > 0 && !HasShellOpenCommand(QString::fromLatin1(t.extension))))
        Register(t, true);
}

}  // namespace

bool RegisterNativeFileType(bool ask)
{
    return Register(kNative, ask);
}

bool RegisterGedcomFileType(bool ask)
{
    return Register(kGedcom, ask);
}

bool RegisterFileAssociations(bool ask)
{
    // Both calls run before the results are combined; joined directly with &&, a failed first type
    // would skip the second.
    const bool native = RegisterNativeFileType(ask);
    const bool gedcom = RegisterGedcomFileType(ask);
    return native && gedcom;
}

bool FileAssociationsRegistered()
{
    return RegisteredProgramFor(QString::fromLatin1(kNative.extension)) == ProgramDesktopId() &&
           RegisteredProgramFor(QString::fromLatin1(kGedcom.extension)) == ProgramDesktopId();
}

void RegisterFileAssociationsAtStart()
{
    RegisterAtStart(kNative);
    RegisterAtStart(kGedcom);
}

}  // namespace wzk
