#pragma once
// Stand-ins until the language services arrive.
#include <QString>
namespace wzk {
QString TranslateKeyDirect(const QString& key);
QString SystemLanguageName();
int SystemLanguageId();
}
