/*
 * Keeps the recent-files entries of a menu in step with the stored paths. Load and Add change
 * m_files, Rebuild makes fresh actions from it, and Add also saves it. Paths stay in their stored
 * form until GetDataFilePath makes them full for a check or a click.
 */
#include "ui/main/MruFileList.h"

#include "base/IniFile.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace wzk {

namespace {
const QString kSection = QStringLiteral("Historie");
}

TMruFileList::TMruFileList(QMenu* menu, QAction* before, QObject* parent)
    : QObject(parent), m_menu(menu), m_before(before)
{
    setObjectName(QStringLiteral("MRUFileList"));
}

void TMruFileList::Load()
{
    m_files.clear();
    const IniFile ini(GetSettingsIniPath(false), IniEncoding::Utf8OrAnsi);
    for (int i = 0; i < Maximum; ++i) {
        const QString stored = ini.ReadString(kSection, QString::number(i));
        // Gaps close up: if only slots 0, 2 and 5 are usable, they become entries 0, 1 and 2.
        if (!stored.isEmpty() && QFileInfo::exists(GetDataFilePath(stored)) && !m_files.contains(stored))
            m_files << stored;
    }
    Rebuild();
}

void TMruFileList::Save() const
{
    if (!AutoSave)
        return;
    // Past the end value(i) is empty, which overwrites slots left from a longer list.
    for (int i = 0; i < Maximum; ++i)
        WriteIniString(kSection, QString::number(i), m_files.value(i));
}

void TMruFileList::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString stored = MakePortablePath(QFileInfo(path).absoluteFilePath());
    // Removed first, a known file moves to the top instead of appearing twice.
    m_files.removeAll(stored);
    m_files.prepend(stored);
    while (m_files.size() > Maximum)
        m_files.removeLast();
    Rebuild();
    Save();
}

void TMruFileList::Rebuild()
{
    qDeleteAll(m_items);
    m_items.clear();
    for (int i = 0; i < m_files.size(); ++i) {
        const QString full = GetDataFilePath(m_files[i]);
        // The access keys are 1 to 9, and 0 for the tenth entry (i = 9).
        auto* item = new QAction(QStringLiteral("&%1 %2").arg(i + 1 < 10 ? QString::number(i + 1) : QStringLiteral("0"),
                                                              QFileInfo(full).fileName()),
                                 m_menu);
        item->setObjectName(QStringLiteral("_MRUItem%1").arg(i));
        item->setToolTip(full);
        connect(item, &QAction::triggered, this, [this, full] {
            if (OnItemClick)
                OnItemClick(full);
        });
        m_menu->insertAction(m_before, item);
        m_items << item;
    }
}

}  // namespace wzk
