#include "settings/PathsShim.h"
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>
namespace wzk {
QString GetSettingsIniPath(bool forWriting)
{
    const QString dir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Wurzelkorb"));
    if (forWriting) QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("Wurzelkorb4.ini"));
}
bool IsPortableMode() { return false; }
QString MakePortablePath(const QString& path) { return path; }
QString GetAppFilePath(const QString& name) { return QDir(QCoreApplication::applicationDirPath()).filePath(name); }
QString GetDocumentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
QString GetPicturesFolder() { return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation); }
QString TranslateKeyDirect(const QString& key) { return key; }
QString SystemLanguageName() { return QLocale::languageToString(QLocale::system().language()); }
int SystemLanguageId() { return 1033; }
}
