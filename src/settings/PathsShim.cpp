/*
 * Hands keys back untranslated and a fixed language id; only the language name follows the system
 * locale.
 */
#include "settings/PathsShim.h"
#include <QLocale>
namespace wzk {
QString TranslateKeyDirect(const QString& key) { return key; }
QString SystemLanguageName() { return QLocale::languageToString(QLocale::system().language()); }
int SystemLanguageId() { return 1033; }
}
