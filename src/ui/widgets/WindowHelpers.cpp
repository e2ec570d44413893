/*
 * Helps windows find their place, their tree items, their first input field and their tab look.
 * Placement and monitor queries start from a widget's screen, fall back to the primary one and
 * pass plain numbers to CenteredStart and MonitorIndexOf, which hold the arithmetic. The tree
 * searches share one walk over the model and differ only in the test they hand to it.
 * SetOwnerDrawTabs puts a proxy style on tab bars, whose painting ends in DrawPageTab, and takes
 * it off again when the option is off.
 */
#include "ui/widgets/WindowHelpers.h"

#include "core/MyData.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"
#include "ui/widgets/FormSupport.h"

#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace wzk {

namespace {

// A null widget is allowed and gives the primary screen. The result is still null when the
// application has no screen, so callers test it before use.
QScreen* ScreenOf(const QWidget* w)
{
    if (w && w->screen())
        return w->screen();
    return QGuiApplication::primaryScreen();
}

// Walks the model in tree order until the test holds.
QModelIndex FindInTree(const QAbstractItemModel* model, const std::function<bool(const QModelIndex&)>& test)
{
    if (!model)
        return {};
    // Rows are pushed last to first, so the first row is popped first, and an item's children land
    // above its siblings: for A with children A1 and A2, followed by B, the order is A, A1, A2, B.
    // Column 0 alone is walked. The stacked indexes are plain QModelIndex values, so the test must
    // not change the model.
    std::vector<QModelIndex> stack;
    for (int r = model->rowCount() - 1; r >= 0; --r)
        stack.push_back(model->index(r, 0));
    while (!stack.empty()) {
        const QModelIndex i = stack.back();
        stack.pop_back();
        if (test(i))
            return i;
        for (int r = model->rowCount(i) - 1; r >= 0; --r)
            stack.push_back(model->index(r, 0, i));
    }
    return {};
}

// An item without the role gives an invalid QVariant, whose value is 0, and so a null pointer. A
// caller that dereferences the result needs the record to be still alive.
const TMyData* RecordOf(const QModelIndex& i)
{
    return reinterpret_cast<const TMyData*>(i.data(kRecordRole).value<quintptr>());
}

bool IsEdit(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<QAbstractSpinBox*>(w))
        return !e->isReadOnly();
    return false;
}

// isVisible() depends on the ancestors too, so nothing passes while the window itself is not shown
// yet.
bool CanFocus(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

// The program's tab look for one tab bar.
class PageTabStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Returning after DrawPageTab leaves out the base style's shape and label for the tab. Other
    // elements still go to the base style, and so does a tab whose option is not a
    // QStyleOptionTab.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_TabBarTab) {
            if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
                const int dpi = widget ? widget->logicalDpiY() : 96;
                const QPixmap icon = tab->icon.isNull() ? QPixmap() : tab->icon.pixmap(tab->iconSize);
                DrawPageTab(*painter, tab->rect, tab->text, icon, tab->state & State_Selected, dpi);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

}  // namespace

// Widgets other than the three edit types are left as they are, spin boxes among them. For the two
// text edits, moveCursor() moves the anchor along by default and so drops a selection.
void CaretToEnd(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setCursorPosition(int(e->text().size()));
        e->deselect();
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        e->moveCursor(QTextCursor::End);
    } else if (auto* e = qobject_cast<QTextEdit*>(w)) {
        e->moveCursor(QTextCursor::End);
    }
}

int GetScreenColorDepth()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->depth() : 24;
}

int GetScreenDpi()
{
    const QScreen* s = ScreenOf(FindMainWindow());
    // Without a main window ScreenOf gets null and answers with the primary screen. Adding 0.5
    // rounds a fractional resolution to the nearest whole number, 95.6 to 96.
    return s ? int(s->logicalDotsPerInchY() + 0.5) : 96;
}

// Works for one axis, so left and top share the rule. A 400 wide window over a form at 1700 of
// width 400 would start at 1700; on a desktop from 0 to 1920 it is pulled back to 1520. The work
// area counts only when the window is not placed over the form.
int CenteredStart(int size, int formStart, int formSize, bool overForm, int desktopStart, int desktopSize,
                  int workStart, int workSize)
{
    if (overForm) {
        int start = formStart + formSize / 2 - size / 2;
        start = std::max(start, desktopStart);
        start = std::min(start, desktopStart + desktopSize - size);
        return start;
    }
    return workStart + (workSize - size) / 2;
}

int GetCenteredLeftOver(int width, const QWidget* form, bool shown)
{
    const QScreen* s = ScreenOf(form);
    // The virtual geometry spans the screens of the desktop, so a dialog over a form may lie on
    // any of them, while the work area belongs to the form's screen and leaves out panels. With no
    // screen at all 1024 x 768 is assumed.
    const QRect desktop = s ? s->virtualGeometry() : QRect(0, 0, 1024, 768);
    const QRect work = s ? s->availableGeometry() : desktop;
    const bool over = form && form->isVisible() && shown;
    const QRect f = form ? form->frameGeometry() : QRect();
    return CenteredStart(width, f.left(), f.width(), over, desktop.left(), desktop.width(), work.left(), work.width());
}

int GetCenteredTopOver(int height, const QWidget* form, bool shown)
{
    const QScreen* s = ScreenOf(form);
    const QRect desktop = s ? s->virtualGeometry() : QRect(0, 0, 1024, 768);
    const QRect work = s ? s->availableGeometry() : desktop;
    // Both conditions are needed: a form that exists but is hidden has a frame, yet centring over
    // it would put the window over nothing the user sees.
    const bool over = form && form->isVisible() && shown;
    const QRect f = form ? form->frameGeometry() : QRect();
    return CenteredStart(height, f.top(), f.height(), over, desktop.top(), desktop.height(), work.top(), work.height());
}

// The address travels as a quintptr, the type RecordOf reads back. The item does not own the
// record.
QVariant RecordData(const TMyData* record)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(record));
}

QModelIndex FindTreeNodeByData(const QAbstractItemModel* model, const TMyData* record)
{
    // Testing the record first keeps a null search from matching the items that carry none.
    // Addresses are compared and the record is not read.
    return FindInTree(model, [&](const QModelIndex& i) { return record && RecordOf(i) == record; });
}

// Unlike the search by address, this one reads the record of each item it visits, so those records
// must outlive their items.
QModelIndex FindTreeNodeByTag(const QAbstractItemModel* model, const QString& tag)
{
    return FindInTree(model, [&](const QModelIndex& i) {
        const TMyData* r = RecordOf(i);
        return r && QString::compare(r->GetTag(), tag, Qt::CaseInsensitive) == 0;
    });
}

QModelIndex FindTreeNodeByKind(const QAbstractItemModel* model, int kind)
{
    return FindInTree(model, [&](const QModelIndex& i) {
        const QVariant v = i.data(kKindRole);
        // Without the isValid() test, an item with no kind would read as 0 and match a search for
        // kind 0.
        return v.isValid() && v.toInt() == kind;
    });
}

bool FocusFirstEditControl(QWidget* control)
{
    if (!control)
        return false;
    // A tab widget goes straight to its current page: Qt keeps the pages in an inner stack whose
    // name starts with "qt_", which the loop below would skip. An empty tab widget gives null and
    // so false.
    if (auto* tabs = qobject_cast<QTabWidget*>(control))
        return FocusFirstEditControl(tabs->currentWidget());
    const auto children = control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) {
        // Leaves out Qt's own parts, such as the line edit inside a spin box, and unnamed widgets
        // together with whatever lies below them. The order followed is that of the child list,
        // not the tab order.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (IsEdit(w) && CanFocus(w)) {
            CaretToEnd(w);
            w->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (qobject_cast<QComboBox*>(w) && CanFocus(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // Containers are searched depth first, so a field in an earlier group box wins over a
        // later direct child.
        if (w->isVisible() && w->isEnabled() && !qobject_cast<QLabel*>(w) &&
            !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty() && FocusFirstEditControl(w))
            return true;
    }
    return false;
}

void ShowFirstVisibleTab(QTabWidget* tabs)
{
    if (!tabs)
        return;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) {
            tabs->setCurrentIndex(i);
            return;
        }
}

int SetAllTabsVisible(QTabWidget* tabs, bool visible)
{
    if (!tabs)
        return 0;
    // Read before the loop, because hiding the current tab makes Qt choose another one.
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabVisible(i, visible);
    // Qt hides the page of a hidden tab and makes the last one current; the
    // pages are still chosen by code (a tree in place of the tabs), so the
    // page that was shown stays current and shown.
    if (!visible && current >= 0) {
        tabs->setCurrentIndex(current);
        if (QWidget* page = tabs->currentWidget())
            page->setVisible(true);
    }
    return tabs->count();
}

int HideAllTabs(QTabWidget* tabs)
{
    return SetAllTabsVisible(tabs, false);
}

int ShowAllTabs(QTabWidget* tabs)
{
    return SetAllTabsVisible(tabs, true);
}

int CountToolBarButtons(const QToolBar* toolBar)
{
    if (!toolBar)
        return 0;
    int n = 0;
    for (QAction* a : toolBar->actions()) {
        if (a->isSeparator())
            continue;
        // A plain action is shown by a QToolButton the tool bar makes; a widget action gives its
        // embedded widget, for instance a combo box, which fails the cast.
        if (qobject_cast<QToolButton*>(toolBar->widgetForAction(a)))
            ++n;
    }
    return n;
}

QTreeWidgetItem* TreeNodeOfIndex(const QTreeWidget* tree, int absoluteIndex)
{
    if (!tree)
        return nullptr;
    // The iterator takes a tree that is not const, hence the cast; nothing is changed. A node
    // without a number reads as 0, so the nodes need theirs set before a search for index 0.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == absoluteIndex)
            return *it;
    return nullptr;
}

QAction* AddPageMenuEntry(QMenu* menu, const QString& caption, const QString& name, int page,
                          const std::function<void(int page)>& onPage)
{
    QAction* action = menu->addAction(caption + QStringLiteral("..."));
    action->setObjectName(name);
    // With 1 added, page 0 stays apart from the 0 that an action without data yields.
    action->setData(page + 1);
    // The lambda holds its own copy of onPage, and the connection ends with the menu. Whatever
    // onPage refers to must live as long as the menu does.
    QObject::connect(action, &QAction::triggered, menu, [onPage, page] { onPage(page); });
    return action;
}

int CountCheckedItems(const QListWidget* list)
{
    if (!list)
        return 0;
    int n = 0;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            ++n;
    return n;
}

bool IsPointInControl(int x, int y, const QWidget* control)
{
    if (!control)
        return false;
    // The geometry is relative to the parent widget, so x and y must be in the parent's
    // coordinates, not the control's own.
    const QRect g = control->geometry();
    return g.left() <= x && x <= g.left() + g.width() && g.top() <= y && y <= g.top() + g.height();
}

void KeepSortDirectionOnNewColumn(QTreeWidget* tree)
{
    // The header sorts a newly clicked column in the column's initial order:
    // every column's is kept at the order in use.
    auto keep = [tree](int, Qt::SortOrder order) {
        for (int c = 0; c < tree->columnCount(); ++c)
            tree->headerItem()->setData(c, Qt::InitialSortOrderRole, int(order));
    };
    // Run once for the order in use now, then after each change. Sorted descending, a click on
    // another column finds descending as its initial order; a second click there turns it to
    // ascending, which is then written to the columns in turn.
    keep(0, tree->header()->sortIndicatorOrder());
    QObject::connect(tree->header(), &QHeaderView::sortIndicatorChanged, tree, keep);
}

// Reads the environment of the process, so a value such as "HighContrast" counts in either
// variable. An unset variable reads as empty and does not match.
bool IsHighContrast()
{
    for (const char* var : {"GTK_THEME", "QT_STYLE_OVERRIDE"})
        if (qEnvironmentVariable(var).contains(QLatin1String("contrast"), Qt::CaseInsensitive))
            return true;
    return false;
}

void SetListColorByContrast(QWidget* list)
{
    QPalette palette = list->palette();
    // The other colours of the list's palette are kept. Base becomes the list's own and no longer
    // follows the application's palette.
    palette.setColor(QPalette::Base, IsHighContrast() ? palette.color(QPalette::Button) : QColor(Qt::white));
    list->setPalette(palette);
}

int GetMonitorWidth(const QWidget* window)
{
    const QScreen* s = ScreenOf(window);
    return s ? s->geometry().width() : 0;
}

int GetMonitorHeight(const QWidget* window)
{
    const QScreen* s = ScreenOf(window);
    return s ? s->geometry().height() : 0;
}

// With two 1920 wide monitors side by side, a form at 1800 of width 400 has its centre at 2000 and
// gives 1. At 3700 the centre, 3900, lies beyond both, and the point at 3720 decides, again 1. x =
// 1920 fits both monitors, and the first in the list wins.
int MonitorIndexOf(const QRect& form, const QList<QRect>& monitors)
{
    auto find = [&](QPoint p) {
        for (int i = 0; i < monitors.size(); ++i) {
            const QRect& m = monitors[i];
            if (m.left() <= p.x() && p.x() <= m.left() + m.width() && m.top() <= p.y() &&
                p.y() <= m.top() + m.height())
                return i;
        }
        return -1;
    };
    const int centre = find(QPoint(form.left() + form.width() / 2, form.top() + form.height() / 2));
    return centre >= 0 ? centre : find(QPoint(form.left() + 20, form.top() + 20));
}

int GetMonitorIndexOfForm(const QWidget* form)
{
    if (!form)
        return -1;
    QList<QRect> monitors;
    for (const QScreen* s : QGuiApplication::screens())
        monitors << s->geometry();
    return MonitorIndexOf(form->frameGeometry(), monitors);
}

// The name comes back as the caller wrote it, even where the installed family differs in letter
// case.
QString GetInstalledFontName(const QString& name)
{
    if (QFontDatabase::families().contains(name, Qt::CaseInsensitive))
        return name;
    return QApplication::font("QMenu").family();
}

QColor GetControlPixelColor(QWidget* control)
{
    if (!control || control->width() <= 0 || control->height() <= 0)
        return {};
    // grab() renders the widget instead of reading the screen, so windows lying above it do not
    // matter. A control without a size has no such pixel and gives an invalid colour.
    return control->grab(QRect(0, 0, 1, 1)).toImage().pixelColor(0, 0);
}

void DrawPageTab(QPainter& painter, const QRect& rect, const QString& caption, const QPixmap& icon, bool active,
                 int dpi)
{
    const double s = dpi / 96.0;
    const int left = rect.left(), top = rect.top();
    // One past the last pixel, unlike QRect::right() and bottom(), so that differences of these
    // values are true widths and heights.
    const int right = rect.left() + rect.width(), bottom = rect.top() + rect.height();
    painter.save();
    painter.fillRect(rect, active ? QColor(Qt::white)
                                  : ChangeColorBrightness(QApplication::palette().color(QPalette::Button), -16));
    const int h = painter.fontMetrics().height();
    int x = left;
    int e = 0;
    // The active tab is indented and loses the height of its line for centring the icon: at 96 dpi
    // by 4 and 2 pixels, at 144 dpi by 6 and 3. In a tab 24 high, a 16 pixel icon at 96 dpi then
    // stands 3 pixels below the top instead of 4.
    if (active) {
        x = int(4 * s + 0.5 + left);
        const int w = int(2 * s + 0.5);
        e = w;
        QPen pen(QColor(70, 130, 180));
        pen.setWidth(w);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(left + w, bottom - w, right - w, bottom - w);
    }
    if (!icon.isNull()) {
        painter.drawPixmap(x, int(s * (bottom - e - top - icon.height()) / 2 + top), icon);
        x = int(4 * s + 0.5 + x + icon.width());
    }
    painter.setPen(QApplication::palette().color(QPalette::WindowText));
    // drawText() at a point takes the baseline, so the ascent is added to the top of the centred
    // text line.
    painter.drawText(x, top + (bottom - top - h) / 2 + painter.fontMetrics().ascent(), caption);
    painter.restore();
}

void SetOwnerDrawTabs(QWidget* form)
{
    if (!form)
        return;
    // Forms call it at every show: the tabs follow the option both ways, and
    // a bar keeps the one look it was given.
    const bool on = Options().OwnerDrawnTabs;
    for (QTabWidget* tabs : form->findChildren<QTabWidget*>()) {
        QTabBar* bar = tabs->tabBar();
        // PageTabStyle has no Q_OBJECT, so qobject_cast could not tell it from another proxy
        // style.
        auto* drawn = dynamic_cast<PageTabStyle*>(bar->style());
        if (on && !drawn) {
            // The base style is made anew from its name: QProxyStyle takes ownership of a style
            // object it is given, and the bar's present one may be the application's. setStyle()
            // takes no ownership, so the bar is made the parent and deletes the style with itself.
            auto* style = new PageTabStyle(bar->style()->name());
            style->setParent(bar);
            bar->setStyle(style);
        } else if (!on && drawn) {
            // The bar must let go of the style before it is deleted. With null it returns to the
            // application's style.
            bar->setStyle(nullptr);
            delete drawn;
        }
    }
}

QString BrowseForFolder(QWidget* owner, const QString& title, const QString& initialFolder)
{
    const QString start = (!initialFolder.isEmpty() && QFileInfo(initialFolder).isDir()) ? initialFolder : QString();
    return QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
}

}  // namespace wzk
