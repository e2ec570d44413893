#pragma once
// Small helpers of the editor's forms: a widget with its component name, a
// box filled without counting as typed into, a tab page with its name.

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QString>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <functional>
#include <utility>

namespace wzk {

template <typename W>
W* Named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

inline void SetText(QLineEdit* e, const QString& text)
{
    e->setText(text);
    e->setModified(false);
}

inline QWidget* AddNamedTab(QTabWidget* tabs, const char* name, const QString& caption)
{
    auto* w = Named(new QWidget, name);
    tabs->addTab(w, caption);
    return w;
}

// A tool button with its component name, text and hint at the end of the row.
inline QToolButton* AddToolButton(QBoxLayout* row, const QString& name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    row->addWidget(b);
    return b;
}

// Entering a box: the box handles its entering first (which selects all of
// it when tabbed to); then the caret goes after its text, nothing selected.
// True when the event was a box's (or the memo's) entering and is done.
inline bool CaretToEndOnEnter(QObject* watched, QEvent* event, QPlainTextEdit* memo)
{
    if (event->type() != QEvent::FocusIn)
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        static_cast<QObject*>(edit)->event(event);
        edit->deselect();
        edit->end(false);
        return true;
    }
    if (memo && watched == memo) {
        static_cast<QObject*>(memo)->event(event);
        memo->moveCursor(QTextCursor::End);
        return true;
    }
    return false;
}

// Runs a command whenever the watched widget gets an event of the type
// (a click, a change of size); the event goes on as usual.
class TEventWatch : public QObject {
public:
    TEventWatch(QObject* parent, QEvent::Type type, std::function<void()> then)
        : QObject(parent), m_type(type), m_then(std::move(then))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type && m_then)
            m_then();
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_then;
};

// A label that cuts a long text with "..." and shows the whole text as its
// hint only while it is cut (the editor's name header).
class TCutLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    // The text does not fit the label's width.
    bool IsCut() const { return fontMetrics().horizontalAdvance(text()) > contentsRect().width(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRect r = contentsRect();
        const QString hint = IsCut() ? text() : QString();
        if (toolTip() != hint)
            setToolTip(hint);
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
};

// A fact list: one row is selected, the current one.  Picking a row stores
// the fact left, and a changed date re-sorts the rows before the click is
// done; the view would then select the row that has moved under the mouse.
class TFactTreeView : public QTreeView {
public:
    using QTreeView::QTreeView;

protected:
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override
    {
        const QModelIndex current = currentIndex();
        if (selectionMode() != SingleSelection || !current.isValid() || !selectionModel()) {
            QTreeView::setSelection(rect, flags);
            return;
        }
        selectionModel()->select(current, flags | QItemSelectionModel::Rows);
    }
};

}  // namespace wzk
