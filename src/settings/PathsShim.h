#pragma once
// Stand-ins until the common layer's paths and language services arrive.
#include <QString>
namespace wzk {
QString GetSettingsIniPath(bool forWriting);
bool IsPortableMode();
QString MakePortablePath(const QString& path);
QString GetAppFilePath(const QString& name);
QString GetDocumentsFolder();
QString GetPicturesFolder();
QString TranslateKeyDirect(const QString& key);
QString SystemLanguageName();
int SystemLanguageId();
}
