/*
 * Turns the shown or hidden state of the tool bar's plain buttons into a string of "1" and "0" and
 * back, and lets the user edit it in a checkable list. PlainToolButtons fixes the order that ties
 * a character, a list row and a button together, so the functions here must all count by the same
 * rule. The dialog fills its list from the actions when shown; OK builds a string from the ticks,
 * applies it to the bar and stores it, while Cancel leaves both alone.
 */
#include "ui/main/TBAnpassenForm.h"

#include "ui/widgets/FormSupport.h"
#include "settings/Optionen.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace wzk {

// Counted from 0, the buttons 2, 7 and 8 start hidden. The position is the only link to a button,
// so a plain button inserted in the middle of the bar shifts the meaning of the characters after
// it.
QString DefaultToolBarVisibility() { return QStringLiteral("110111100111111111111"); }

bool IsPlainToolButton(const QAction* action)
{
    return action && !action->isSeparator() && !action->isCheckable() && !action->menu()
           && !action->property("wzkNotPlain").toBool();
}

QList<QAction*> PlainToolButtons(const QToolBar* bar)
{
    QList<QAction*> plain;
    if (!bar)
        return plain;
    for (QAction* a : bar->actions()) {
        if (IsPlainToolButton(a))
            plain << a;
    }
    return plain;
}

void ApplyToolBarVisibility(QToolBar* bar, const QString& visibility)
{
    if (!bar)
        return;
    int i = 0;
    for (QAction* a : bar->actions()) {
        // Separators are all switched on again first, because an earlier call may have hidden some
        // that are needed now. A button beyond the end of the string is hidden.
        if (a->isSeparator())
            a->setVisible(true);
        else if (IsPlainToolButton(a))
            a->setVisible(i < visibility.size() && visibility.at(i++) == u'1');
    }
    // No separator leads, none follows another.
    bool lastWasSeparator = true;
    for (QAction* a : bar->actions()) {
        if (!a->isVisible())
            continue;
        if (a->isSeparator()) {
            if (lastWasSeparator)
                a->setVisible(false);
            lastWasSeparator = true;
        } else {
            lastWasSeparator = false;
        }
    }
}

int FindToolButtonSlot(const QToolBar* bar, const QAction* button)
{
    return button && IsPlainToolButton(button) ? int(PlainToolButtons(bar).indexOf(const_cast<QAction*>(button))) : -1;
}

QString ToolBarVisibilityString(const QToolBar* bar)
{
    QString s;
    for (QAction* a : PlainToolButtons(bar))
        s += a->isVisible() ? u'1' : u'0';
    return s;
}

QString FitToolBarVisibility(const QString& stored, int buttonCount)
{
    // With "10" stored and four buttons, positions 2 and 3 come from the defaults "0" and "1",
    // which gives "1001". Beyond the defaults a button is shown.
    QString s = stored.left(buttonCount);
    const QString defaults = DefaultToolBarVisibility();
    while (s.size() < buttonCount)
        s += s.size() < defaults.size() ? defaults.at(s.size()) : u'1';
    return s;
}

TTBAnpassenForm::TTBAnpassenForm(QToolBar* bar, QWidget* parent)
    : QDialog(parent)
    , m_bar(bar)
{
    setObjectName(QStringLiteral("TBAnpassenForm"));
    setWindowTitle(QStringLiteral("Symbolleiste anpassen"));
    setProperty("HelpContext", 431);
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("TBButtonsListe"));
    m_list->setIconSize(QSize(16, 16));  // the theme's icons come in many sizes
    layout->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("ButtonNein"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        ButtonOKClick();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    ApplyFormFont(this);
    TranslateForm(this);
    resize(300, 480);
}

void TTBAnpassenForm::FillButtonList()
{
    m_list->clear();
    for (QAction* a : PlainToolButtons(m_bar)) {
        auto* item = new QListWidgetItem(a->text().remove(u'&'), m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(a->isVisible() ? Qt::Checked : Qt::Unchecked);
        item->setIcon(a->icon());
    }
}

void TTBAnpassenForm::ButtonOKClick()
{
    // Row k stands for plain button k, so the list must have been filled from the present bar; an
    // empty list would give an empty string and hide the plain buttons.
    QString s;
    for (int k = 0; k < m_list->count(); ++k)
        s += m_list->item(k)->checkState() == Qt::Checked ? u'1' : u'0';
    ApplyToolBarVisibility(m_bar, s);
    // Written at once: the tool bar looks the same after a crash.
    Options().TBButtonVisibility6 = s;
    WriteOptionNow(&TOptions::TBButtonVisibility6);
}

void TTBAnpassenForm::RefreshAndApply()
{
    // The list must be filled first, as ButtonOKClick reads nothing but the ticks. The buttons
    // keep their state, while the separators are worked out anew.
    FillButtonList();
    ButtonOKClick();
}

void TTBAnpassenForm::showEvent(QShowEvent* event)
{
    // Cancel simply discards the list: it is filled anew on every show.
    FillButtonList();
    QDialog::showEvent(event);
    if (QWidget* ok = findChild<QWidget*>(QStringLiteral("ButtonOK")))
        ok->setFocus();
}

}  // namespace wzk
