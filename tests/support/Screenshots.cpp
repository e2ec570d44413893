#include "Screenshots.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QWidget>

namespace wzk::test {

QString SaveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("WZK_SCREENSHOT_DIR");
    if (dir.isEmpty() || widget == nullptr)
        return {};
    QDir().mkpath(dir);
    QApplication::processEvents();
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    return widget->grab().save(path) ? path : QString();
}

namespace {

QString Plain(QString text)
{
    // A single & marks the mnemonic and takes no room.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// The widest line of a text in the widget's font.
int TextWidth(const QWidget* w, const QString& text)
{
    int width = 0;
    for (const QString& line : Plain(text).split(u'\n'))
        width = qMax(width, w->fontMetrics().horizontalAdvance(line));
    return width;
}

QString Finding(const QWidget* w, const QString& text)
{
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
           + QStringLiteral(": ") + text;
}

// What a user sees: the layouts settled, as before the window paints, and
// the controls shown in it.  A panel the user folded away (a splitter side at
// nothing) shows no text at all.
QList<QWidget*> ShownControls(QWidget* window)
{
    QList<QWidget*> shown;
    if (!window)
        return shown;
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        if (window->isVisible() && w->visibleRegion().isEmpty())
            continue;
        shown << w;
    }
    return shown;
}

}  // namespace

QStringList ClippedEntries(QWidget* window)
{
    QStringList found;
    for (QWidget* w : ShownControls(window)) {
        if (auto* list = qobject_cast<QListWidget*>(w)) {
            // Check entries of options are read whole: never cut, and never
            // behind a sideways scroll bar.  Entries that stand for a record
            // (a person) may scroll sideways.
            for (int i = 0; i < list->count(); ++i) {
                const QListWidgetItem* item = list->item(i);
                if (!item->data(Qt::CheckStateRole).isValid() || item->isHidden() || item->data(Qt::UserRole).isValid())
                    continue;
                const int need = list->sizeHintForIndex(list->model()->index(i, 0)).width();
                if (need > list->viewport()->width() || list->horizontalScrollBar()->maximum() > 0)
                    found << Finding(list, item->text());
            }
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            // The entries of a tree of pages or choices (one column, no
            // header to widen it by), each line as the tree shows it once
            // its branch is open: the view's width from its indent on.
            if (!tree->isHeaderHidden() || tree->columnCount() != 1)
                continue;
            const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                const QTreeWidgetItem* item = *it;
                if (item->isHidden() || item->text(0).isEmpty())
                    continue;
                int depth = tree->rootIsDecorated() ? 1 : 0;
                for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
                    ++depth;
                const int icon = item->icon(0).isNull() ? 0 : tree->iconSize().width() + 4;
                const int room = tree->viewport()->width() - depth * tree->indentation();
                if (TextWidth(tree, item->text(0)) + margin + icon > room + 1)
                    found << Finding(tree, item->text(0));
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // What an editable box shows in its edit.
            if (!combo->isEditable() || !combo->lineEdit() || combo->currentText().isEmpty())
                continue;
            const QLineEdit* edit = combo->lineEdit();
            const QMargins m = edit->textMargins();
            const int room = edit->width() - m.left() - m.right() - 4;
            if (TextWidth(edit, combo->currentText()) > room)
                found << Finding(combo, combo->currentText());
        }
    }
    return found;
}

QStringList ClippedTexts(QWidget* window)
{
    QStringList found;
    if (!window)
        return found;
    for (QWidget* w : ShownControls(window)) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text) || label->pixmap().isNull() == false)
                continue;
            const int room = label->contentsRect().width() - 2 * label->margin() - 2 * qMax(label->indent(), 0);
            // A pixel or two is rounding of the font, not a cut letter.
            if (TextWidth(label, text) > room + 2)
                found << Finding(label, text + QStringLiteral(" (%1 > %2)").arg(TextWidth(label, text)).arg(room));
        } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
            // A tool button's text counts where it is shown (tool bars with
            // icon texts); otherwise it is only the hint.
            const Qt::ToolButtonStyle style = tool->toolButtonStyle();
            if (style == Qt::ToolButtonIconOnly || style == Qt::ToolButtonFollowStyle || tool->text().isEmpty())
                continue;
            int room = tool->width() - 6;
            if (tool->menu() && tool->popupMode() != QToolButton::DelayedPopup)
                room -= tool->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, tool);
            if (style == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
                room -= tool->iconSize().width() + 4;
            if (TextWidth(tool, tool->text()) > room + 2)
                found << Finding(tool, tool->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            // Room for the text: the button less its frame, or less the
            // indicator of a check box or radio button.
            int room = button->width() - 4;
            if (!qobject_cast<QPushButton*>(button))
                room = button->width() - button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
                       - button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
            if (!button->icon().isNull())
                room -= button->iconSize().width() + 4;
            if (TextWidth(button, button->text()) > room)
                found << Finding(button, button->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel | (group->isCheckable() ? QStyle::SC_GroupBoxCheckBox : QStyle::SC_None);
            option.lineWidth = 1;
            const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            if (!group->title().isEmpty() && label.right() > group->width())
                found << Finding(group, group->title());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            // Each tab needs its text, its picture and the style's spacing.
            const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                const QRect r = tabs->tabRect(i);
                const int need = TextWidth(tabs, tabs->tabText(i)) + space
                                 + (tabs->tabIcon(i).isNull() ? 0 : tabs->iconSize().width() + 4);
                if (r.right() > tabs->width() || r.left() < 0 || r.width() + 1 < need)
                    found << Finding(tabs, tabs->tabText(i));
            }
        }
    }
    found << ClippedEntries(window);
    // Hints: a line wider than the screen runs off it (Qt wraps only rich
    // text hints).
    const QRect screen = window->screen() ? window->screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    const QFontMetrics tipFont(QToolTip::font());
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.prepend(window);
    for (QWidget* w : all) {
        const QString tip = w->toolTip();
        if (tip.isEmpty() || Qt::mightBeRichText(tip) || (w != window && !w->isVisibleTo(window)))
            continue;
        for (const QString& line : tip.split(u'\n'))
            if (tipFont.horizontalAdvance(line) > screen.width() - 20) {
                found << Finding(w, QStringLiteral("hint ") + line.left(40));
                break;
            }
    }
    return found;
}

}  // namespace wzk::test
