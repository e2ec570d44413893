#pragma once
// Date sort keys remembered per date text for one run over many records: the
// same date texts come back thousands of times in a large file, and reading
// one is slow.  The key function decides what an empty or unreadable date
// gets (GetDateSortKey gives the default key).

#include "dates/DateSortKey.h"

#include <QHash>
#include <QString>

namespace wzk {

class TDateKeyMemo {
public:
    using KeyFunction = QString (*)(const QString& date);
    explicit TDateKeyMemo(KeyFunction keyOf = GetDateSortKey) : m_keyOf(keyOf) {}

    const QString& KeyOf(const QString& date)
    {
        auto it = m_keys.constFind(date);
        if (it == m_keys.cend())
            it = m_keys.insert(date, m_keyOf(date));
        return *it;
    }

private:
    KeyFunction m_keyOf;
    QHash<QString, QString> m_keys;
};

}  // namespace wzk
