/*
 * Turns a user's own event or fact type into a small INI text and back. WriteFactFile settles the
 * file name, carries over entries it does not know from an existing file and replaces the file as
 * a whole; ReadFactFile takes the first section as the type. The description is escaped on writing
 * and unescaped on reading, so both calls must stay a pair.
 */
#include "settings/UserFactTypes.h"

#include "base/Encoding.h"
#include "base/FileNames.h"
#include "base/IniFile.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"

#include <QFileInfo>
#include <QSaveFile>

namespace wzk {

namespace {

const QString kEvent = QStringLiteral("EVEN");
const QString kFact = QStringLiteral("FACT");

// A file name in the folder that no file has yet.
QString FreeFileName(const QString& folder, const QString& title)
{
    QString path = JoinPath(folder, title + QStringLiteral(".ini"));
    // Numbers start at 2: when "Visit.ini" exists, "Visit 2.ini" is tried next. An empty title
    // gives ".ini", then "2.ini" without the blank.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = JoinPath(folder, (title.isEmpty() ? QString() : title + u' ') + QString::number(n) + QStringLiteral(".ini"));
    return path;
}

}  // namespace

QString UserFactTypeFolder(bool personTypes)
{
    return GetDocumentsDataPath(personTypes ? QStringLiteral("EVEN_INDI") : QStringLiteral("EVEN_FAM"));
}

QString WriteFactFile(const QString& folder, const TUserFactType& type, QString& fileName)
{
    EnsureDirectory(folder);
    const QString section = type.isFact ? kFact : kEvent;

    // The keys this dialog does not show survive an edit.
    QList<QPair<QString, QString>> kept;
    // A name that is set but has no file yet passes both branches: it is used as it is, with
    // nothing to keep.
    if (!fileName.isEmpty() && QFileInfo::exists(fileName)) {
        const IniFile old(fileName, IniEncoding::Utf8OrAnsi);
        const QStringList sections = old.ReadSections();
        if (!sections.isEmpty()) {
            for (const auto& [key, value] : old.ReadSectionPairs(sections.first())) {
                const QString k = key.trimmed();
                // These three are written anew from the type below, so keeping them would double
                // them.
                if (k.compare(QLatin1String("LangID"), Qt::CaseInsensitive) == 0
                    || k.compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0
                    || k.compare(QLatin1String("Description"), Qt::CaseInsensitive) == 0)
                    continue;
                kept.append({k, value});
            }
        }
    } else if (fileName.isEmpty()) {
        // The caller's fileName changes before anything is written and keeps the new name when the
        // write fails.
        fileName = FreeFileName(folder, MakeValidFileTitle(type.name));
    }

    QStringList lines;
    lines << u'[' + section + u']';
    lines << QStringLiteral("LangID=") + QString::number(UiLangID());
    lines << QStringLiteral("Type=") + type.name;
    lines << QStringLiteral("Description=") + EscapeLanguageText(type.description);
    for (const auto& [key, value] : kept)
        lines << key + u'=' + value;
    lines << QString();
    // One encoding for the whole file, so that no value is read in the wrong one.
    const QByteArray bytes = EncodeAnsiOrUtf8(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    // The old file stays intact until commit succeeds, so a failed write loses nothing.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QString();
    return section + u'.' + type.name;
}

bool ReadFactFile(const QString& fileName, TUserFactType& type)
{
    const IniFile ini(fileName, IniEncoding::Utf8OrAnsi);
    const QStringList sections = ini.ReadSections();
    if (sections.isEmpty())
        return false;
    // A section with another name than FACT counts as an event.
    type.isFact = sections.first().compare(kFact, Qt::CaseInsensitive) == 0;
    type.name = ini.ReadString(sections.first(), QStringLiteral("Type"));
    type.description = UnescapeLanguageText(ini.ReadString(sections.first(), QStringLiteral("Description")));
    return !type.name.isEmpty();
}

}  // namespace wzk
