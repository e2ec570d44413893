/*
 * Puts a real check box over the title line of a group box and enables or disables the controls
 * inside according to its state. User clicks and SetChecked both end in CheckBoxClick, which
 * compares the state with m_checkedEnables and passes the result on to the children. The group
 * box's own title consists of blanks only, whose number is worked out again whenever the caption
 * or the font changes.
 */
#include "ui/widgets/CheckGroupBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionButton>

namespace wzk {

TCheckGroupBox::TCheckGroupBox(QWidget* parent)
    : TCheckGroupBox(QString(), parent)
{
}

TCheckGroupBox::TCheckGroupBox(const QString& caption, QWidget* parent)
    : QGroupBox(QStringLiteral(" "), parent)
{
    m_checkBox = new QCheckBox(this);
    m_checkBox->setObjectName(QStringLiteral("CheckBox"));
    m_checkBox->setChecked(true);
    m_checkBox->setAutoFillBackground(true);  // hides the frame line behind it
    m_checkBox->move(6, 0);
    // The clicked signal comes from the user, not from setChecked, so SetChecked has to call
    // CheckBoxClick itself.
    connect(m_checkBox, &QCheckBox::clicked, this, [this] { CheckBoxClick(); });
    UpdateCaptionBlanks();
    if (!caption.isEmpty())
        SetCaption(caption);
}

QString TCheckGroupBox::Caption() const { return m_checkBox->text(); }

// After the first sizing a caption is taken only if its width, the check box's x and 19 pixels
// stay below the box's width: with x = 6 a caption of 100 pixels needs a box of at least 126.
// Otherwise the old caption stays.
void TCheckGroupBox::SetCaption(const QString& caption)
{
    const QFontMetrics fm(font());
    // Before the first layout the box has no width of its own: take the caption.
    if (!testAttribute(Qt::WA_Resized) || fm.horizontalAdvance(caption) + m_checkBox->x() + 19 < width()) {
        m_checkBox->setText(caption);
        FitCheckBox();
        UpdateCaptionBlanks();
    }
    m_checkBox->move(m_checkBox->x(), 0);
}

bool TCheckGroupBox::Checked() const { return m_checkBox->isChecked(); }

void TCheckGroupBox::SetChecked(bool checked)
{
    if (m_checkBox->isChecked() != checked) {
        m_checkBox->setChecked(checked);
        CheckBoxClick();
    }
    CheckBoxClick();
}

void TCheckGroupBox::SetCheckedEnables(bool value)
{
    m_checkedEnables = value;
    if (isEnabled())
        CheckBoxClick();
}

// True when both flags are equal: checked with m_checkedEnables true, or unchecked with it false.
bool TCheckGroupBox::Enable() const { return Checked() == m_checkedEnables; }

void TCheckGroupBox::InitializeEnabled()
{
    const bool own = isEnabled();
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != m_checkBox)
            w->setEnabled(own);
}

void TCheckGroupBox::CheckBoxClick()
{
    emit GroupClicked();
    const bool e = Enable();
    // A disabled box leaves its children as they are and sends GroupClicked but not
    // CheckBoxClicked.
    if (!isEnabled())
        return;
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == m_checkBox || w->isWindow())
            continue;
        // The direct children of a nested group box get the state themselves too, before the group
        // box that holds them.
        if (qobject_cast<QGroupBox*>(w)) {
            for (QObject* inner : w->children())
                if (auto* iw = qobject_cast<QWidget*>(inner); iw && !iw->isWindow())
                    iw->setEnabled(e);
        }
        w->setEnabled(e);
    }
    emit CheckBoxClicked();
}

void TCheckGroupBox::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The font comes first, because FitCheckBox uses the check box's size hint, which depends
        // on it.
        m_checkBox->setFont(font());
        m_checkBox->move(m_checkBox->x(), 0);
        FitCheckBox();
        UpdateCaptionBlanks();
    }
}

void TCheckGroupBox::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // Qt stacks children added later above earlier ones; raising keeps the check box on top of
    // them.
    m_checkBox->raise();
}

// The check box as wide as its caption and one blank, plus the mark.
void TCheckGroupBox::FitCheckBox()
{
    const QFontMetrics fm(font());
    m_checkBox->resize(qMax(m_checkBox->sizeHint().width(), fm.horizontalAdvance(m_checkBox->text() + u' ') + 23),
                       qMax(m_checkBox->sizeHint().height(), fm.height()));
}

// The box's own caption holds blanks that make room for the check box, so
// that its frame line starts after it.
void TCheckGroupBox::UpdateCaptionBlanks()
{
    const QFontMetrics fm(font());
    const int blank = qMax(1, fm.horizontalAdvance(u' '));
    QStyleOptionButton opt;
    const int mark = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, m_checkBox);
    const int edge = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // Rounds to the nearest number of blanks and adds one. With mark 13, text 80, edge 1 and a
    // blank of 4 pixels, 94 / 4 = 23.5 gives 24, plus one is 25 blanks. The minimum of 1 for a
    // blank prevents a division by zero.
    const int n = int((mark + fm.horizontalAdvance(m_checkBox->text()) + edge) / double(blank) + 0.5) + 1;
    setTitle(QString(n, u' '));
}

}  // namespace wzk
