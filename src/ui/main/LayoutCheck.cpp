/*
 * Walks the child widgets of a window recursively and writes a line of text for each placement
 * rule a control breaks. RunLayoutCheck takes the open forms one after another, lets
 * CheckControlLayout collect the findings in one shared list, and then shows that list in the
 * protocol window or just returns it. Geometry is read and never changed. The rule number in a
 * line tells which edge is overrun: 1 to 5 against the window's client area, 6 to 10 against the
 * parent.
 */
#include "ui/main/LayoutCheck.h"

#include "ui/widgets/FormSupport.h"
#include "ui/widgets/ProtokollForm.h"

#include <QComboBox>
#include <QLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QToolButton>

namespace wzk {

namespace {

QString Prefix(QWidget* c)
{
    if (auto* combo = qobject_cast<QComboBox*>(c); combo && combo->count() == 0)
        return QStringLiteral("??");
    if (qobject_cast<QToolButton*>(c))
        return QStringLiteral("#");
    return QStringLiteral("+");
}

}  // namespace

void CheckControlLayout(const QString& windowName, QWidget* control, QStringList& lines)
{
    // Recursive calls arrive here with plain child controls, so the frame and the size findings at
    // the end apply to the outermost call alone.
    const bool window = control->isWindow();
    const int frameW = window ? control->frameGeometry().width() - control->width() : 0;
    const int frameH = window ? control->frameGeometry().height() - control->height() : 0;
    // Sizes are those of the client area in Qt; the frame is outside.
    const int width = control->width() + frameW, height = control->height() + frameH;
    int maxRight = 0, maxBottom = 0;
    for (QObject* child : control->children()) {
        auto* c = qobject_cast<QWidget*>(child);
        // Skipping a child here skips everything below it too, because the recursion comes at the
        // end of the loop body.
        if (!c || c->isWindow() || c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QWidget* p = c->parentWidget();
        // isVisibleTo asks whether the control would show if the window did, so the extent is also
        // right for a form that is not open at the moment.
        if (window && c->isVisibleTo(control)) {
            maxRight = qMax(maxRight, c->x() + c->width());
            maxBottom = qMax(maxBottom, c->y() + c->height());
        }
        // Contents of a scroll area may be larger than the area, so they are neither checked nor
        // descended into.
        if (qobject_cast<QScrollArea*>(p) || (p && qobject_cast<QScrollArea*>(p->parentWidget())))
            continue;
        const QString prefix = Prefix(c);
        const QString head = prefix + QStringLiteral("%1: ") + windowName + QStringLiteral(": ") + c->objectName()
                             + QStringLiteral(" falsch positioniert auf ") + control->objectName();
        // In Qt the owner of a control is its parent: a window's children are
        // checked against its client area, the others against their parent.
        int rule = 0;
        // The first broken rule wins, so a control yields one line at most. Taking the frame off
        // again gives the client size: 400 wide plus a 16 frame is 416, and 416 - 16 = 400.
        if (window) {
            if (c->x() < 0 || c->x() > width - frameW)
                rule = 1;
            else if (c->y() < 0 || c->y() > height - frameH)
                rule = 2;
            else if (c->x() + c->width() > width - frameW)
                rule = 4;
            else if (c->y() + c->height() > height - frameH)
                rule = 5;
        } else {
            if (c->x() < 0 || c->x() > p->width())
                rule = 6;
            else if (c->y() < 0 || c->y() > p->height())
                rule = 7;
            else if (c->x() + c->width() > p->width())
                rule = 9;
            else if (c->y() + c->height() > p->height())
                rule = 10;
        }
        if (rule == 10)
            lines << head.arg(rule) + QStringLiteral(" ( %1 + %2 > %3 )").arg(c->y()).arg(c->height()).arg(p->height());
        else if (rule)
            lines << head.arg(rule);
        CheckControlLayout(windowName, c, lines);
    }
    if (!window)
        return;
    const int cw = control->width(), ch = control->height();
    const QString head = QStringLiteral("!!!: ") + windowName;
    // Up to 12 pixels of free space are accepted. A client width of 300 with the rightmost edge at
    // 280 reports 20; with the edge at 310 it reports -10 as not wide enough.
    if (cw - maxRight > 12)
        lines << head + QStringLiteral(": Dialog zu breit (") + QString::number(cw - maxRight) + u')';
    if (ch - maxBottom > 12)
        lines << head + QStringLiteral(": Dialog zu hoch (") + QString::number(ch - maxBottom) + u')';
    if (cw - maxRight < 0)
        lines << head + QStringLiteral(": Dialog nicht breit genug (") + QString::number(cw - maxRight) + u')';
    if (ch - maxBottom < 0)
        lines << head + QStringLiteral(": Dialog nicht hoch genug (") + QString::number(ch - maxBottom) + u')';
}

QStringList RunLayoutCheck(bool show)
{
    QStringList lines;
    // The main window is left out by its class or by its object name.
    for (QWidget* form : ProgramForms()) {
        if (qobject_cast<QMainWindow*>(form) || form->objectName() == QLatin1String("MainForm"))
            continue;
        CheckControlLayout(form->objectName(), form, lines);
        if (const QMargins m = form->contentsMargins(); m.left() + m.top() + m.right() + m.bottom() > 0)
            lines << QStringLiteral(">>>>: ") + form->objectName() + QStringLiteral(": Dialog hat Padding-Einstellungen!");
    }
    // With show false the caller gets the lines without a modal window blocking it.
    if (show) {
        TProtokollForm& protocol = ProtokollForm();
        protocol.Clear();
        protocol.SetSorted(false);
        for (const QString& line : lines)
            protocol.AddLine(line);
        protocol.SetTitle(QString::number(lines.size()) + QStringLiteral(" Probleme"));
        protocol.exec();
    }
    return lines;
}

}  // namespace wzk
