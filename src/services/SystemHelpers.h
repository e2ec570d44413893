#pragma once
// Small helpers without state of their own: picture sizes read from file
// headers, deleting to the trash, the storage bus of a drive, the system font
// and the stand-ins for elevation and the cursor shadow.

#include <QFont>
#include <QString>

namespace wzk {

namespace Commonpas {

// Width and height from the file's header, without decoding the picture.
// Sizes are cut to 16 bits; 0 means unknown.  GetJPGSize and GetTIFSize set
// both to 0 first; GetPNGSize leaves them as they were for a file that is no
// PNG.  A file that cannot be opened never raises: the result is false and the
// sizes stay unknown.
bool GetJPGSize(const QString& fileName, quint16& width, quint16& height);
bool GetPNGSize(const QString& fileName, quint16& width, quint16& height);
bool GetTIFSize(const QString& fileName, quint16& width, quint16& height);

// Moves the file to the desktop's trash; true when it went there.
bool DeleteFileWithUndo(const QString& fileName);

}  // namespace Commonpas

namespace Bustype {

// Storage bus types, numbered like the platform the program came from.
enum : quint8 { Unknown = 0, Scsi = 1, Ata = 3, Usb = 7, Sata = 11, Sd = 12, Mmc = 13, Nvme = 17 };

// The bus of the block device a path lies on (Usb for a USB stick); Unknown
// when it cannot be told.
quint8 GetBusType(const QString& path);
// The same for a block device name ("sdb1", "/dev/sdb1"), looked up below the
// given sysfs root, so that tests can lay out a fake one.
quint8 GetBusTypeOfDevice(const QString& device, const QString& sysRoot = QStringLiteral("/sys"));

}  // namespace Bustype

namespace Cursordropshadow {
// Desktops here have no such switch; drag cursors are chosen without a shadow.
bool GetCursorDropShadow();
}  // namespace Cursordropshadow

namespace Uac {
// File associations are per user here, so nothing needs an elevated copy of
// the program: no elevated start is made and the result is false.
bool RunAsAdmin(const QString& programFile, const QString& parameters);
}  // namespace Uac

// Gives the font the desktop's general user-interface font.
void SetSystemFont(QFont& font);

}  // namespace wzk
