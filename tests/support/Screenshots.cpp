#include "Screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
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

}  // namespace

QStringList ClippedTexts(QWidget* window)
{
    QStringList found;
    if (!window)
        return found;
    // What a user sees: the layouts settled, as before the window paints.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text) || label->pixmap().isNull() == false)
                continue;
            const int room = label->contentsRect().width() - 2 * label->margin() - 2 * qMax(label->indent(), 0);
            // A pixel or two is rounding of the font, not a cut letter.
            if (TextWidth(label, text) > room + 2)
                found << Finding(label, text + QStringLiteral(" (%1 > %2)").arg(TextWidth(label, text)).arg(room));
        } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
            // Tool buttons show pictures; their texts are hints.
            (void)tool;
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
    return found;
}

}  // namespace wzk::test
