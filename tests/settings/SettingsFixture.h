#pragma once
// A clean settings file, fixed screen figures, the shipped "Settings.ini" and a
// keyring kept in memory for every test of the option store.

#include "base/IniFile.h"
#include "settings/OptionTable.h"
#include "settings/Optionen.h"
#include "settings/SettingsStore.h"

#include <QMap>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace wzk::test {

class MemorySecretStore final : public ISecretStore {
public:
    bool available = true;
    QMap<QString, QString> values;
    std::optional<QString> Read(const QString& name) override
    {
        if (!available)
            return std::nullopt;
        return values.value(name);
    }
    bool Write(const QString& name, const QString& value) override
    {
        if (available)
            values[name] = value;
        return available;
    }
    bool Remove(const QString& name) override
    {
        values.remove(name);
        return available;
    }
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The per-user settings file, written as the program writes it.
    void WriteSettingsFile(const QString& content);
    QByteArray SettingsFileBytes() const;
    QString FileText() const;  // the whole file, decoded
    IniFile SettingsFile() const;
    void RemoveSettingsFile();

    // Every option as the program loads it at start: the loader, the chart
    // dialog's keys and the keys their owners read one at a time.
    static void LoadEverything();
    // Every option written: all savers, the chart dialog and the single values.
    static void SaveEverything();

    static TSettingsScreen Screen() { return {1920, 1080, 1040, 1920, 1080, 96}; }

    QString m_path;
    MemorySecretStore m_secrets;
};

}  // namespace wzk::test
