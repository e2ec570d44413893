/*
 * Builds the language menu from the .lng files, finds the help file and switches the interface
 * language. ApplyLanguage changes to a named language, while ActivateLanguage goes through
 * ActivateInterfaceLanguage and can rebuild the menu. Both translate the forms before they
 * announce the change.
 */
#include "ui/main/LanguageSwitch.h"

#include "base/Encoding.h"
#include "base/IniFile.h"
#include "core/InterfaceLanguage.h"
#include "core/TagInfo.h"
#include "core/TagNames.h"
#include "dates/DateFormat.h"
#include "platform/Desktop.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WidgetUi.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace wzk {

void BuildLanguageMenu(QMenu* menu, QActionGroup* group)
{
    // actions() returns a list of its own, so deleting the entries, which also leave the group,
    // does not disturb the loop.
    for (QAction* old : group->actions()) {
        menu->removeAction(old);
        delete old;
    }
    const QFileInfoList files = QDir(LanguageFolder()).entryInfoList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    QStringList captions;
    for (int n = 0; n < files.size(); ++n) {
        const QString base = files[n].completeBaseName();
        const IniFile ini(files[n].filePath(), IniEncoding::Utf8OrAnsi);
        QString caption = ini.ReadString(QStringLiteral("General"), QStringLiteral("LangName"), base);
        // If two files both call themselves "Deutsch", the second, say de2.lng, is shown as
        // "Deutsch [de2]".
        for (const QString& earlier : captions) {
            if (earlier.compare(caption, Qt::CaseInsensitive) == 0) {
                caption += QStringLiteral(" [") + base + u']';
                break;
            }
        }
        captions << caption;
        auto* item = new QAction(caption, group);
        item->setObjectName(QStringLiteral("_Language") + base);  // captions come from the files
        item->setCheckable(true);
        item->setData(base);
        item->setChecked(base.compare(UiLangName(), Qt::CaseInsensitive) == 0);
        menu->addAction(item);
    }
}

QString HelpFilePath()
{
    // With language id 7, Wurzelkorb4_7.chm is tried first, then the file without a number.
    for (const QString& name : {QStringLiteral("Wurzelkorb4_%1.chm").arg(UiLangID()), QStringLiteral("Wurzelkorb4.chm")}) {
        const QString path = GetAppFilePath(name);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

// The help opens as a whole. False means that no file was found or that it could not be opened.
bool ShowHelpTopic(int /*topic*/)
{
    const QString file = HelpFilePath();
    return !file.isEmpty() && OpenUrlOrFile(file);
}

void ApplyLanguage(const QString& name)
{
    const BusyScope busy;
    const QString path = GetLanguageFilePath(name);
    if (name.isEmpty() || !QFileInfo::exists(path))
        return;
    // Stays false when LangID is absent or not a number.
    bool ok = false;
    const int id = IniFile(path, IniEncoding::Utf8OrAnsi).ReadString(QStringLiteral("General"), QStringLiteral("LangID")).toInt(&ok);
    FollowLanguageSwitch([&] {
        SetUiLangName(name);
        SetUiLangID(ok ? id : kDefaultLangId);  // a file without its number counts as English
        LoadLanguageTexts(name);
        LoadQtTranslations();
        FillMonthNameList();
        // Needs the id set above and the month names just filled in.
        SetDateLanguage(UiLangID(), MonthNameList());
        // Tag names stay those of the first activation; their keyword variants
        // and the tag catalogue follow the language now.
        if (TagNames)
            TagNames->LoadKeywordVariants();
        RebuildTagInfo();
    });
    TranslateAllForms();
    AnnounceLanguageChange();
}

void ActivateLanguage(QMenu* menu, QActionGroup* group)
{
    ActivateInterfaceLanguage();
    // Follows the activation because the menu ticks the entry equal to UiLangName() at that
    // moment.
    if (menu && group)
        BuildLanguageMenu(menu, group);
    LoadQtTranslations();
    TranslateAllForms();
    AnnounceLanguageChange();
}

}  // namespace wzk
