#pragma once
// The recent-files list of the File menu: at most ten family files, newest
// first, shown by file name before a separator of the menu and kept in the
// section "Historie" of the per-user settings file (relative to the program
// folder in portable mode).  Files that no longer exist are dropped on load.

#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

namespace wzk {

class TMruFileList : public QObject {
    Q_OBJECT
public:
    static constexpr int Maximum = 10;

    TMruFileList(QMenu* menu, QAction* before, QObject* parent);
    void Load();
    void Save() const;
    void Add(const QString& path);
    QStringList Files() const { return m_files; }
    // Off when the settings file cannot be written.
    bool AutoSave = true;
    std::function<void(const QString& path)> OnItemClick;

private:
    void Rebuild();

    QMenu* m_menu = nullptr;
    QAction* m_before = nullptr;
    QStringList m_files;  // as stored
    QList<QAction*> m_items;
};

}  // namespace wzk
