#pragma once
// Date sort keys remembered per date text for one run over many records: the
// same date texts come back thousands of times in a large file, and reading
// one is slow.  The key function decides what an empty or unreadable date
// gets (GetDateSortKey gives the default key).

#include "dates/DateSortKey.h"

#include <QHash>
#include <QString>

#include <utility>

namespace wzk {

class TDateKeyMemo {
public:
    using KeyFunction = QString (*)(const QString& date);
    explicit TDateKeyMemo(KeyFunction keyOf = GetDateSortKey) : m_keyOf(keyOf) {}

    // The reference holds until the next call.
    const QString& KeyOf(const QString& date)
    {
        // Equal values of the data share one buffer (the record store keeps
        // each value once), so the buffer's address is a far cheaper key
        // than the text.  The memo keeps a copy of the text: its buffer
        // lives on unchanged, and no other text can take the address.
        // Static and foreign buffers (no count of users) are not kept.
        if (!date.data_ptr().isMutable()) {
            m_plain = m_keyOf(date);
            return m_plain;
        }
        const TextAddress address{date.constData(), date.size()};
        auto it = m_keys.constFind(address);
        if (it == m_keys.cend())
            it = m_keys.insert(address, Kept{date, m_keyOf(date)});
        return it->Key;
    }

private:
    struct TextAddress {
        const QChar* Data = nullptr;
        qsizetype Size;
        friend bool operator==(const TextAddress& a, const TextAddress& b)
        {
            return a.Data == b.Data && a.Size == b.Size;
        }
        friend size_t qHash(const TextAddress& a, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, a.Data, a.Size);
        }
    };
    struct Kept {
        QString Text;  // holds the buffer whose address is the key
        QString Key;
    };

    KeyFunction m_keyOf;
    QHash<TextAddress, Kept> m_keys;
    QString m_plain;
};

}  // namespace wzk
