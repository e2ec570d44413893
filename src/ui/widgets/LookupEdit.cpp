#include "ui/widgets/LookupEdit.h"

#include "base/StringList.h"

#include <QKeyEvent>

#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>
#include <vector>

namespace wzk {

// The entries' upper-case forms in code-unit order with their list
// positions, and a tree of position minimums over that order: the first
// entry with a prefix is the smallest position in the prefix's range.
class TLookupIndex {
public:
    explicit TLookupIndex(QStringList texts) : m_texts(std::move(texts)) {}

    void Build()
    {
        const int n = int(m_texts.size());
        std::vector<std::pair<QString, int>> keys;
        keys.reserve(n);
        for (int i = 0; i < n; ++i)
            keys.emplace_back(m_texts[i].toUpper(), i);
        std::sort(keys.begin(), keys.end());
        m_keys.reserve(n);
        m_size = 1;
        while (m_size < n)
            m_size *= 2;
        m_tree.assign(2 * m_size, INT_MAX);
        for (int i = 0; i < n; ++i) {
            m_keys.push_back(std::move(keys[i].first));
            m_tree[m_size + i] = keys[i].second;
        }
        for (int i = m_size - 1; i > 0; --i)
            m_tree[i] = std::min(m_tree[2 * i], m_tree[2 * i + 1]);
        m_ready.store(true, std::memory_order_release);
    }
    bool Ready() const { return m_ready.load(std::memory_order_acquire); }

    // The list position of the first entry starting with the text, -1 for none.
    int FirstWithPrefix(const QString& typed) const
    {
        const QString key = typed.toUpper();
        const auto lo = std::lower_bound(m_keys.begin(), m_keys.end(), key);
        auto hi = lo;
        // the range of keys starting with the prefix
        hi = std::partition_point(lo, m_keys.end(), [&key](const QString& k) { return k.startsWith(key); });
        if (lo == hi)
            return -1;
        int l = int(lo - m_keys.begin()) + m_size, r = int(hi - m_keys.begin()) + m_size;
        int best = INT_MAX;
        while (l < r) {
            if (l & 1)
                best = std::min(best, m_tree[l++]);
            if (r & 1)
                best = std::min(best, m_tree[--r]);
            l /= 2;
            r /= 2;
        }
        return best == INT_MAX ? -1 : best;
    }
    const QStringList& Texts() const { return m_texts; }

private:
    QStringList m_texts;
    std::vector<QString> m_keys;
    std::vector<int> m_tree;
    int m_size = 1;
    std::atomic<bool> m_ready{false};
};

namespace {

constexpr int kBuildAside = 5000;

std::shared_ptr<TLookupIndex> MakeIndex(QStringList texts)
{
    auto index = std::make_shared<TLookupIndex>(std::move(texts));
    if (index->Texts().size() <= kBuildAside) {
        index->Build();
    } else {
        // the worker holds its own reference; the edit may go meanwhile
        std::thread([index] { index->Build(); }).detach();
    }
    return index;
}

}  // namespace

TLookupEdit::TLookupEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &TLookupEdit::TextEdited);
}

TLookupEdit::~TLookupEdit() = default;

void TLookupEdit::SetStringList(const TStringList* list)
{
    if (!list) {
        m_index.reset();
        return;
    }
    QStringList texts;
    texts.reserve(list->Count());
    for (int i = 0; i < list->Count(); ++i)
        texts << list->Get(i);
    m_index = MakeIndex(std::move(texts));
}

void TLookupEdit::SetStringList(const QStringList* list)
{
    m_index = list ? MakeIndex(*list) : nullptr;
}

bool TLookupEdit::IndexReady() const { return m_index && m_index->Ready(); }

QString TLookupEdit::CompletionOf(const QString& typed) const
{
    if (typed.isEmpty() || !IndexReady())
        return {};
    const int at = m_index->FirstWithPrefix(typed);
    if (at < 0)
        return {};
    const QString& entry = m_index->Texts()[at];
    // upper-casing may change a text's length (ß): compare once more
    if (entry.size() < typed.size() || entry.left(typed.size()).toUpper() != typed.toUpper())
        return {};
    return entry.mid(typed.size());
}

void TLookupEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_typing = false;
        break;
    default:
        m_typing = !(event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier);
    }
    if (!m_typing && event->key() == Qt::Key_A) {
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// The text changed by the user: complete it when a typing key changed it.
void TLookupEdit::TextEdited(const QString& text)
{
    if (!m_typing || text.isEmpty() || cursorPosition() != text.size())
        return;
    const QString rest = CompletionOf(text);
    if (rest.isEmpty())
        return;
    setText(text + rest);
    setSelection(int(text.size()), int(rest.size()));
    setModified(true);
}

}  // namespace wzk
