/*
 * Shows a family around one centre person as clickable boxes: the partner in slot 0, the centre in
 * slot 1, the ancestors in slots 2 to 63, where the parents of slot n sit at 2n and 2n+1, and the
 * children of the shown partnership in pages of ten. CenterNavigator reloads the slots; Relayout
 * then computes the geometry and fills the visible boxes, and clicks, history steps and paging
 * lead back to one of these two. The slots hold plain person pointers, so a person observer
 * empties them when somebody shown is removed. Portraits load in the background and cause another
 * Relayout. The main window's hooks create the navigator on first use.
 */
#include "app/ui/Navigator.h"

#include "app/ui/MainForm.h"
#include "core/Family.h"
#include "core/KinshipWalks.h"
#include "core/LifeDates.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "platform/Pictures.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

// A QPointer, so it turns null by itself when the panel that owns the navigator is destroyed;
// InstallNavigator then builds a new one.
QPointer<TNavigator> g_navigator;

// Options store colours as 0x00BBGGRR.
QColor OptionColor(int value, int fallback)
{
    // Zero counts as "not set" and yields the fallback, so pure black cannot be chosen as an
    // option. The lowest byte is red: 0xCEB49B becomes red 0x9B, green 0xB4, blue 0xCE.
    const int v = value ? value : fallback;
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

QColor SexColor(TPerson* person)
{
    const TOptions& o = Options();
    if (!person)
        return QColor(0xF0, 0xF0, 0xF0);
    switch (person->GetSex()) {
    case 1: return OptionColor(o.NavigatorMaleColor, 0xCEB49B);
    case 2: return OptionColor(o.NavigatorFemaleColor, 0xA5B8F8);
    default: return OptionColor(o.NavigatorUnknownColor, 0xC9C9C9);
    }
}

// Each channel is capped at 255 because QColor turns invalid beyond it: red 0xF8 (248) plus 24
// would be 272. Only the upper end is capped, so the amount must not be negative enough to take a
// channel below zero.
QColor Lighter(QColor c, int amount)
{
    return QColor(std::min(255, c.red() + amount), std::min(255, c.green() + amount),
                  std::min(255, c.blue() + amount));
}

// One option picks between the display name and the list name; the other is handed on to whichever
// function is used.
QString NaviName(TPerson* person)
{
    const TOptions& o = Options();
    return o.VornamenZuerstImNavigator ? GetPersonDisplayNameOpt(person, o.NurRufnamenImNavigator)
                                       : GetPersonListNameOpt(person, o.NurRufnamenImNavigator);
}

// The same text serves as a box's object name and as the key of its command in
// InstallNavigatorHooks, so both change together.
QString SlotName(int slot) { return QStringLiteral("_Person%1").arg(slot); }

}  // namespace

// ---- TNaviBox ------------------------------------------------------------------------------

TNaviBox::TNaviBox(int tag, bool child, QWidget* parent) : QWidget(parent), m_tag(tag), m_child(child)
{
    // Slot boxes and child boxes number their tags separately, hence the two name patterns. The
    // explicit hide keeps a box from appearing along with its parent before Relayout has given it
    // a place and content.
    setObjectName(child ? QStringLiteral("_Kind%1").arg(tag) : SlotName(tag));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    hide();
}

// Also sets the accessible name from name and dates. Callers that want another one, as the empty
// boxes do, must set it after this call.
void TNaviBox::SetContent(const QString& name, const QString& dates, const QColor& fill, bool bold)
{
    m_name = name;
    m_dates = dates;
    m_fill = fill;
    m_bold = bold;
    setAccessibleName(dates.isEmpty() ? name : name + QLatin1Char(' ') + dates);
    update();
}

// A null picture with visible set is a valid state: the paint code then fills the portrait's area
// with a lighter tone, for instance while the picture is still loading.
void TNaviBox::SetPortrait(const QImage& picture, bool visible, int width)
{
    m_portrait = picture;
    m_portraitVisible = visible;
    m_portraitWidth = width;
    update();
}

void TNaviBox::SetFonts(int namePoints, int datesPoints, bool datesVisible)
{
    m_namePoints = namePoints;
    m_datesPoints = datesPoints;
    m_datesVisible = datesVisible;
    update();
}

// Paints fill, frame, portrait and text in that order, with the frame in the highlight colour
// while the box has the focus. The name stands at the top with the dates at the bottom, or is
// centred vertically when no dates are shown.
void TNaviBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, m_fill);
    p.setPen(QPen(hasFocus() ? palette().highlight().color() : QColor(0x40, 0x40, 0x40), 2));
    p.drawRect(r.adjusted(1, 1, -1, -1));
    int left = 3;
    // An empty box has no name and so gets no portrait area, whatever the layout allows.
    const bool portrait = m_portraitVisible && !m_name.isEmpty();
    if (portrait) {
        const QRect pic(2, 2, m_portraitWidth, r.height() - 4);
        if (!m_portrait.isNull())
            p.drawImage(pic, m_portrait);
        else
            p.fillRect(pic, Lighter(m_fill, 24));
        // QRect::right() is the last pixel inside, so a portrait 30 wide starting at 2 ends at 31
        // and the text begins at 35.
        left = pic.right() + 4;
    }
    QFont nameFont = font();
    // QFont refuses point sizes of zero or less, which a layout for a very small window could ask
    // for.
    nameFont.setPointSize(std::max(1, m_namePoints));
    nameFont.setBold(m_bold);
    p.setFont(nameFont);
    p.setPen(Qt::black);
    const QRect text(left, 0, r.width() - left - 3, r.height());
    // Only the name is shortened with an ellipsis, measured in the bold or plain font it is drawn
    // with; the dates are drawn as they are.
    const QString name = QFontMetrics(nameFont).elidedText(m_name, Qt::ElideRight, text.width());
    if (m_datesVisible && !m_dates.isEmpty()) {
        p.drawText(text.adjusted(0, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
        QFont datesFont = font();
        datesFont.setPointSize(std::max(1, m_datesPoints));
        p.setFont(datesFont);
        p.drawText(text.adjusted(0, 0, 0, -2), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, m_dates);
    } else {
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    }
}

// Acts on release, and only while the pointer is still over the box, so a press can be taken back
// by dragging away.
void TNaviBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked(this);
}

// Return, Enter and Space do the same as a left click. Other keys go to the base class, so that
// they can travel on to the parent widget.
void TNaviBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit Clicked(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- TNavigator ----------------------------------------------------------------------------

TNavigator::TNavigator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Navigator"));
    setAutoFillBackground(true);
    // The tables have their full size from the start, because IsSlotFillable and the click
    // handlers index them without asking whether a person was ever shown.
    m_slots.fill(nullptr, 64);
    m_childSlots.fill(nullptr, 10);
    const int stored = Options().NavigatorGenerations;
    // A stored value outside 5 to 7 falls back to 6, which keeps it within the track bar's range.
    m_generations = stored >= 5 && stored <= 7 ? stored : 6;

    // Tab order: centre, partner, ancestors, children.
    QWidget* previous = nullptr;
    // Links each widget behind the one passed before it; the first call only remembers its widget.
    // The order of the calls below is therefore the tab order.
    const auto chain = [&](QWidget* w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    for (int t = 0; t < 64; ++t) {
        m_slotBoxes[t] = new TNaviBox(t, false, this);
        connect(m_slotBoxes[t], &TNaviBox::Clicked, this, [this](TNaviBox* b) { PersonClick(b->Tag()); });
    }
    chain(m_slotBoxes[1]);
    chain(m_slotBoxes[0]);
    for (int t = 2; t < 64; ++t)
        chain(m_slotBoxes[t]);
    for (int k = 0; k < 10; ++k) {
        m_childBoxes[k] = new TNaviBox(k, true, this);
        connect(m_childBoxes[k], &TNaviBox::Clicked, this, [this](TNaviBox* b) { KindClick(b->Tag()); });
        chain(m_childBoxes[k]);
    }

    // Builds one of the small buttons. The visible text is just a symbol, so the hint doubles as
    // the accessible name.
    const auto button = [this](const char* name, const QString& text, const QString& hint, auto handler) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        b->setFixedSize(24, 24);
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    m_zurueck = button("Zurueck", QStringLiteral("◀"), TranslateKey(QStringLiteral("NaviBack")), [this] { ZurueckClick(); });
    m_vor = button("Vor", QStringLiteral("▶"), TranslateKey(QStringLiteral("NaviForward")), [this] { VorClick(); });
    m_swap = button("Swap", QStringLiteral("⇅"), TranslateKey(QStringLiteral("NaviNextPartner")), [this] { SwapClick(); });
    m_up = button("Up", QStringLiteral("▲"), TranslateKey(QStringLiteral("NaviPreviousChildren")), [this] { UpClick(); });
    m_down = button("Down", QStringLiteral("▼"), TranslateKey(QStringLiteral("NaviNextChildren")), [this] { DownClick(); });
    m_personZurueck = new QComboBox(this);
    m_personZurueck->setObjectName(QStringLiteral("PersonZurueck"));
    m_personVor = new QComboBox(this);
    m_personVor->setObjectName(QStringLiteral("PersonVor"));
    for (QComboBox* c : {m_personZurueck, m_personVor})
        c->setAccessibleName(c == m_personZurueck ? m_zurueck->toolTip() : m_vor->toolTip());
    m_trackBar = new QSlider(Qt::Horizontal, this);
    m_trackBar->setObjectName(QStringLiteral("NaviTrackBar"));
    m_trackBar->setRange(5, 7);
    // Set before valueChanged is connected, so that starting up does not run SetGenerations.
    m_trackBar->setValue(m_generations);
    m_trackBar->setFocusPolicy(Qt::NoFocus);
    connect(m_trackBar, &QSlider::valueChanged, this, [this](int v) { SetGenerations(v); });
    for (QWidget* w : {static_cast<QWidget*>(m_zurueck), static_cast<QWidget*>(m_vor), static_cast<QWidget*>(m_swap),
                       static_cast<QWidget*>(m_up), static_cast<QWidget*>(m_down),
                       static_cast<QWidget*>(m_personZurueck), static_cast<QWidget*>(m_personVor)})
        w->hide();

    // The callbacks capture this, which is why the destructor has to remove the observer.
    TPersonObserver observer;
    observer.PersonRemovedOrReplaced = [this](TPerson* removed, TPerson* replacement) {
        PersonLeaves(removed, replacement);
    };
    observer.DataCleared = [this] { Clear(); };
    // The number returned is the key for removing the observer again; the destructor treats a
    // negative one as "none registered".
    m_observer = AddPersonObserver(observer);
    FillHistoryLists();
}

TNavigator::~TNavigator()
{
    if (m_observer >= 0)
        RemovePersonObserver(m_observer);
}

// Forgets the persons shown and hides their boxes. The history lists and the loaded portraits
// stay.
void TNavigator::Clear()
{
    m_slots.fill(nullptr, 64);
    m_childSlots.fill(nullptr, 10);
    m_partnerList.clear();
    m_partnerIndex = 0;
    m_childPageStart = 0;
    for (TNaviBox* b : m_slotBoxes)
        b->hide();
    for (TNaviBox* b : m_childBoxes)
        b->hide();
}

void TNavigator::PersonLeaves(TPerson* removed, TPerson* replacement)
{
    // A removed centre cannot be redrawn from stale slots: forget them all;
    // the caller shows the next person.
    if (m_slots.contains(removed) || m_childSlots.contains(removed) || m_partnerList.contains(removed)) {
        // Read before Clear empties the slots. With the replacement in slot 1, the next
        // CenterNavigator does not take the removed person for the old centre and put it into the
        // history. If only a relative left, the centre stays as it was.
        TPerson* centre = m_slots[1] == removed ? replacement : m_slots[1];
        Clear();
        m_slots[1] = centre;
    }
}

// Tells whether a slot holds a person or could take one. The partner needs a centre, an ancestor
// needs the child it belongs to: slot 5 is fillable only when slot 2 is filled, since 5 / 2 = 2.
// An empty centre is not fillable.
bool TNavigator::IsSlotFillable(int slot) const
{
    if (slot < 0 || slot > 63)
        return false;
    if (m_slots[slot])
        return true;
    if (slot == 0)
        return m_slots[1] != nullptr;
    if (slot == 1)
        return false;
    return m_slots[slot / 2] != nullptr;
}

// Showing the present centre again keeps the partner chosen with SwapClick, provided the two are
// still partners; otherwise the first spouse is taken. A null person passes through and makes
// CenterNavigator hide the navigator.
void TNavigator::ShowPersonEx(TPerson* person, bool recordHistory)
{
    TPerson* partner = nullptr;
    if (person && m_slots[1] == person && m_slots[0] && person->IsPartnerOf(m_slots[0]))
        partner = m_slots[0];
    else if (person)
        partner = person->GetSpouse(0);
    CenterNavigator(person, partner, recordHistory);
}

void TNavigator::ShowPersonWithPartner(TPerson* person, TPerson* partner)
{
    CenterNavigator(person, partner, true);
}

// Makes a person the centre and reloads everything around it. The order matters: the old centre is
// read before the slots are emptied, the partner index is settled before the children are loaded,
// and Relayout comes last because it draws from all of these.
void TNavigator::CenterNavigator(TPerson* person, TPerson* partner, bool recordHistory)
{
    if (!person) {
        if (MainForm())
            MainForm()->SetNavigatorVisible(false);
        CurrentPerson = nullptr;
        Clear();
        return;
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Window, OptionColor(Options().NavigatorColor, 0xDAF5FE));
    setPalette(pal);

    TPerson* old = m_slots[1];
    // Showing the same person again is a refresh and adds no history entry. Back and forward steps
    // pass false because they move the entries themselves, and PushHistory would wipe the forward
    // list.
    if (recordHistory && old && old != person)
        PushHistory(old);
    const bool wasCentre = old == person;

    m_slots.fill(nullptr, 64);
    m_slots[1] = person;
    m_partnerList = person->NewSpouseList();
    // A given partner counts only if it really is one. With none given, a partnership without a
    // partner is preferred if it has children; in the remaining cases the first spouse is shown.
    TPerson* shown;
    if (partner && person->IsPartnerOf(partner))
        shown = partner;
    else if (!partner && person->ChildIndexOfNthWith(0, nullptr) >= 0)
        shown = nullptr;  // the partnership without partner
    else
        shown = person->GetSpouse(0);
    // indexOf gives -1 when the partner is not in the list, which becomes 0. Slot 0 is then read
    // from the list by that index and not from shown, so the slot and the index cannot disagree.
    m_partnerIndex = std::max(0, int(m_partnerList.indexOf(shown)));
    m_slots[0] = m_partnerList.isEmpty() ? nullptr : m_partnerList[m_partnerIndex];
    FillAncestorTable(person, m_slots);

    LoadChildSlots(person);
    // Refreshing the same centre keeps the page of children unless it no longer exists; a new
    // centre starts at the first page.
    if (!wasCentre || m_childPageStart >= m_childSlots.size())
        m_childPageStart = 0;
    FillHistoryLists();
    Relayout();
    if (isVisible())
        m_slotBoxes[1]->setFocus();
}

// Loads the children of the partnership at m_partnerIndex. The index into the partner list is used
// as the family index too, so both lists must keep the same order.
void TNavigator::LoadChildSlots(TPerson* person)
{
    m_childSlots.clear();
    if (TMyData* family = m_partnerIndex < person->FamilyCount() ? person->GetFamily(m_partnerIndex) : nullptr)
        CollectFamilyChildren(family, m_childSlots, nullptr);
    const int x = int(m_childSlots.size());
    // Pads with nulls to whole pages of ten, at least one: 0 or 10 children give 10 slots, 11 give
    // 20. The page arithmetic elsewhere relies on this.
    m_childSlots.resize(10 * (std::max(0, x - 1) / 10) + 10, nullptr);
}

// Fills the ten child boxes from the current page and shows the arrows only where there is a page
// to go to. With 23 children there are 30 slots; at page start 20 the down arrow is hidden, as 20
// + 10 is not below 30. Runs after the layout is computed, because FillBox reads it.
void TNavigator::ShowChildPage()
{
    while (m_childPageStart > 0 && m_childPageStart >= m_childSlots.size())
        m_childPageStart -= 10;
    m_up->setVisible(m_childPageStart > 0);
    m_down->setVisible(m_childPageStart + 10 < m_childSlots.size());
    for (int k = 0; k < 10; ++k) {
        TNaviBox* box = m_childBoxes[k];
        TPerson* child = ChildAt(k);
        if (child) {
            FillBox(box, child);
        } else {
            box->SetContent(QString(), QString(), QColor(0xF0, 0xF0, 0xF0), false);
            box->SetPortrait({}, false, 0);
            box->setToolTip(TranslateKey(QStringLiteral("NaviAddChild")));
            // Must follow SetContent, which has just set the accessible name to the empty name.
            box->setAccessibleName(box->toolTip());
        }
    }
}

void TNavigator::FillBox(TNaviBox* box, TPerson* person)
{
    const TOptions& o = Options();
    const QString name = NaviName(person);
    const QString dates = GetLifeDatesTextForNavigator(person, o.NaviYearOnly);
    // Only the centre is bold. The second child box has tag 1 as well, hence the extra test.
    box->SetContent(name, dates, SexColor(person), box->Tag() == 1 && !box->IsChildBox());
    box->setToolTip(dates.isEmpty() ? name : name + QLatin1Char('\n') + dates);
    // The box may have shown the arrow cursor while its slot could not be filled.
    box->setCursor(Qt::PointingHandCursor);
    const TNaviBoxGeometry& g = box->IsChildBox() ? m_layout.Children[box->Tag()] : m_layout.Slots[box->Tag()];
    const bool portrait = g.PortraitVisible && o.NaviShowMiniPics;
    // The height less 4 matches the area TNaviBox paints the portrait in, so the loaded picture
    // needs no second scaling. An empty image is normal here and leaves the lighter area visible.
    box->SetPortrait(portrait ? Portrait(person, QSize(g.PortraitWidth, g.Rect.height() - 4)) : QImage(), portrait,
                     g.PortraitWidth);
}

// An empty box has one of three looks: the grey partner box, a parent who could be added in the
// colour of the sex, or a pale box with arrow cursor and no hint where the child is missing too.
void TNavigator::FillEmptySlot(int slot)
{
    TNaviBox* box = m_slotBoxes[slot];
    box->SetPortrait({}, false, 0);
    if (slot == 0) {
        box->SetContent(QString(), QString(), QColor(0xF0, 0xF0, 0xF0), false);
        box->setToolTip(TranslateKey(QStringLiteral("NaviAddPartner")));
    } else if (IsSlotFillable(slot)) {
        const TOptions& o = Options();
        // Fathers have even slots and mothers odd ones, so slot 6 is the father and slot 7 the
        // mother of the person in slot 3.
        const bool mother = slot % 2 == 1;
        box->SetContent(QString(), QString(),
                        mother ? OptionColor(o.NavigatorFemaleColor, 0xA5B8F8) : OptionColor(o.NavigatorMaleColor, 0xCEB49B),
                        false);
        box->setToolTip(TranslateKeyText(QStringLiteral("AddNewOne"),
                                         TranslateKey(mother ? QStringLiteral("Mother") : QStringLiteral("Father"))));
        box->setCursor(Qt::PointingHandCursor);
    } else {
        box->SetContent(QString(), QString(), Lighter(QColor(0xF0, 0xF0, 0xF0), 8), false);
        box->setToolTip(QString());
        box->setCursor(Qt::ArrowCursor);
    }
    box->setAccessibleName(box->toolTip());
}

// Returns the picture at once if it was loaded before; otherwise starts a load and returns an
// empty image. It does not wait, so callers must cope with the empty result.
QImage TNavigator::Portrait(TPerson* person, QSize size)
{
    const int index = person->PrimaryPictureIndex();
    const QString path = index >= 0 ? person->GetMediaPath(index) : QString();
    if (path.isEmpty() || size.width() < 2 || size.height() < 2)
        return {};
    // The size is part of the key, so a box of another size loads its own copy instead of
    // stretching an old one.
    const QString key = path + QLatin1Char('|') + QString::number(size.width()) + QLatin1Char('|') +
                        QString::number(size.height());
    const auto it = m_portraits.constFind(key);
    if (it != m_portraits.constEnd())
        return *it;
    // Relayout may ask many times while a load is running, for instance during resizing; this
    // keeps it to one load per key.
    if (m_loading.contains(key))
        return {};
    // Loaded on a worker; the boxes are filled again when it arrives.
    m_loading.insert(key, true);
    PictureLoad how;
    how.Width = size.width();
    how.Height = size.height();
    how.Fill = true;
    auto* watcher = new QFutureWatcher<QImage>(this);
    // Connected before setFuture, so that a load which ends quickly is not missed. The result has
    // to be stored before Relayout, which asks for the same key again and would otherwise start
    // the load anew. An empty result is stored as well and so not loaded a second time.
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, key] {
        m_portraits.insert(key, watcher->result());
        m_loading.remove(key);
        watcher->deleteLater();
        if (m_slots[1])
            Relayout();
    });
    watcher->setFuture(StartPictureLoad(path, how));
    return {};
}

// Brings the boxes in line with the slots, the window size and the options. It reads the person
// tables without reloading them, so it can run after a resize, a paging step or an arrived
// portrait. Without a centre everything is placed but stays hidden.
void TNavigator::Relayout()
{
    TNaviLayoutInput in;
    in.Width = width();
    in.Height = height();
    in.Generations = m_generations;
    int children = 0;
    // The children stand at the front and nulls fill the rest of the last page, so the first null
    // ends the count.
    while (children < m_childSlots.size() && m_childSlots[children])
        ++children;
    in.ChildCount = children;
    m_childPageStart = NaviClampChildPage(m_childPageStart, children);
    in.ChildPageStart = m_childPageStart;
    in.ShowMiniPics = Options().NaviShowMiniPics;
    m_layout = ComputeNavigatorLayout(in);
    const bool shown = m_slots[1] != nullptr;

    const auto place = [](TNaviBox* box, const TNaviBoxGeometry& g, bool visible) {
        box->setGeometry(g.Rect);
        box->SetFonts(g.FontSize, g.DatesFontSize, g.DatesVisible);
        box->setVisible(visible);
    };
    const int last = NaviLastSlot(m_generations);
    for (int t = 0; t < 64; ++t) {
        const TNaviBoxGeometry& g = m_layout.Slots[t];
        bool visible = shown && g.Visible && t <= last;
        // The partner box follows the partner list and not the layout's flag. It also shows when
        // the partnership has no partner; slot 0 is then null and FillEmptySlot draws it.
        if (t == 0)
            visible = shown && !m_partnerList.isEmpty();
        place(m_slotBoxes[t], g, visible);
        // Hidden boxes are not filled, which also avoids loading portraits nobody sees.
        if (!visible)
            continue;
        if (m_slots[t])
            FillBox(m_slotBoxes[t], m_slots[t]);
        else
            FillEmptySlot(t);
    }
    for (int k = 0; k < 10; ++k)
        place(m_childBoxes[k], m_layout.Children[k], shown && m_layout.Children[k].Visible);
    if (shown)
        ShowChildPage();
    else
        m_up->hide(), m_down->hide();

    // Buttons around the boxes.
    const QRect partner = m_layout.Slots[0].Rect;
    m_swap->move(partner.left(), partner.bottom() + 5);
    m_swap->setVisible(shown && m_partnerList.size() > 1);
    const QRect first = m_layout.Children[0].Rect;
    m_up->move(first.left(), first.top() - 28);
    // Without children on the page the index would be -1; the first box then stands in.
    const QRect lastChild = m_layout.Children[std::max(0, m_layout.ChildrenOnPage - 1)].Rect;
    m_down->move(lastChild.left(), lastChild.bottom() + 5);
    const int x = m_layout.Children[0].Rect.left();
    const int comboWidth = std::max(80, m_layout.BoxWidth - 28);
    m_personZurueck->setGeometry(x, 8, comboWidth, 24);
    m_zurueck->move(x + comboWidth + 4, 8);
    m_personVor->setGeometry(x, 36, comboWidth, 24);
    m_vor->move(x + comboWidth + 4, 36);
    // Gives the track bar a height of at least 20 by moving its lower edge: a height of 12 grows
    // by 8, one of 25 stays.
    m_trackBar->setGeometry(m_layout.TrackBar.adjusted(0, 0, 0, std::max(0, 20 - m_layout.TrackBar.height())));
    m_trackBar->setVisible(shown);
    update();
}

// Rebuilds both boxes from the history lists, newest entry first and selected. Rows keep the order
// of the lists, so ZurueckClick and VorClick can use the row as list index. An empty list hides
// its box and button.
void TNavigator::FillHistoryLists()
{
    const auto fill = [](QComboBox* combo, QToolButton* button, const QList<THistoryEntry>& list) {
        // The lists keep every visit; the boxes show the most recent ones so
        // that a step costs the same after thousands of visits.
        constexpr int kShown = 100;
        combo->clear();
        for (int i = 0; i < list.size() && i < kShown; ++i)
            combo->addItem(list[i].Text);
        combo->setCurrentIndex(list.isEmpty() ? -1 : 0);
        combo->setVisible(!list.isEmpty());
        button->setVisible(!list.isEmpty());
    };
    fill(m_personZurueck, m_zurueck, HistoryBack);
    fill(m_personVor, m_vor, HistoryForward);
}

// Going to a new person ends the forward path, as in a web browser. The name is stored as text at
// the time of the visit and does not follow later changes of the options.
void TNavigator::PushHistory(TPerson* person)
{
    HistoryForward.clear();
    HistoryBack.prepend({GetPersonListNameOpt(person, Options().NurRufnamenImNavigator), person});
}

void TNavigator::PersonClick(int slot)
{
    if (slot < 0 || slot > 63)
        return;
    if (TPerson* p = m_slots[slot]) {
        if (slot == 1)
            return;  // the centre opens the person editor, which is not part of this window
        CurrentPerson = p;
        // slot ^ 1 gives the other half of a couple: 2 and 3, 6 and 7, 0 and 1. A click on the
        // father thus shows him with the mother, and a click on the partner swaps partner and
        // centre.
        ShowPersonWithPartner(p, m_slots[slot ^ 1]);
    }
    if (MainForm())
        MainForm()->UpdateCaptionAndCount();
}

void TNavigator::KindClick(int k)
{
    if (TPerson* child = ChildAt(k)) {
        CurrentPerson = child;
        ShowPerson(child);
    }
}

// Moves on to the next partner and from the last back to the first. The centre and the ancestors
// stay, so only slot 0 and the children are reloaded and no history entry is made.
void TNavigator::SwapClick()
{
    if (m_partnerList.isEmpty() || !m_slots[1])
        return;
    m_partnerIndex = (m_partnerIndex + 1) % int(m_partnerList.size());
    m_slots[0] = m_partnerList[m_partnerIndex];
    LoadChildSlots(m_slots[1]);
    m_childPageStart = 0;
    Relayout();
}

// Goes back to the entry selected in the box, moving each person passed to the forward list. With
// C current, B and A in the back list and A selected, the forward list gains C, then B in front of
// it, and A becomes current.
void TNavigator::ZurueckClick()
{
    const int i = m_personZurueck->currentIndex();
    if (i < 0 || i >= HistoryBack.size())
        return;
    TPerson* target = HistoryBack[i].Person;
    for (int n = 0; n <= i && !HistoryBack.isEmpty(); ++n) {
        if (CurrentPerson)
            HistoryForward.prepend({GetPersonListNameOpt(CurrentPerson, Options().NurRufnamenImNavigator), CurrentPerson});
        CurrentPerson = HistoryBack.takeFirst().Person;
    }
    CurrentPerson = target;
    ShowPersonEx(target, false);
}

// The mirror image of ZurueckClick: entries move from the forward list to the back list, so going
// back afterwards retraces the same steps.
void TNavigator::VorClick()
{
    const int i = m_personVor->currentIndex();
    if (i < 0 || i >= HistoryForward.size())
        return;
    for (int n = 0; n <= i && !HistoryForward.isEmpty(); ++n) {
        if (CurrentPerson)
            HistoryBack.prepend({GetPersonListNameOpt(CurrentPerson, Options().NurRufnamenImNavigator), CurrentPerson});
        CurrentPerson = HistoryForward.takeFirst().Person;
    }
    ShowPersonEx(CurrentPerson, false);
}

void TNavigator::UpClick()
{
    if (m_childPageStart == 0)
        return;
    m_childPageStart -= 10;
    Relayout();
}

void TNavigator::DownClick()
{
    m_childPageStart += 10;
    // Steps back from a page that does not exist: with 30 slots, 20 becomes 30 and returns to 20.
    while (m_childPageStart > 0 && m_childPageStart >= m_childSlots.size())
        m_childPageStart -= 10;
    Relayout();
}

// Reached from the track bar and from code. If the track bar differs, setValue calls this function
// again; that inner call stores the value and lays out, and the outer one then finds nothing left
// to change, so the layout runs once.
void TNavigator::SetGenerations(int generations)
{
    generations = std::clamp(generations, 5, 7);
    Options().NavigatorGenerations = generations;
    if (m_trackBar->value() != generations)
        m_trackBar->setValue(generations);  // comes back here through valueChanged
    if (m_generations == generations)
        return;
    m_generations = generations;
    Relayout();
}

void TNavigator::resizeEvent(QResizeEvent*)
{
    Relayout();
}

// Draws only the connecting lines; the boxes paint themselves on top. Positions are read from the
// boxes, so they are right only after Relayout, which asks for the repaint.
void TNavigator::paintEvent(QPaintEvent*)
{
    if (!m_slots[1])
        return;
    QPainter p(this);
    const QColor line = OptionColor(Options().NavigatorLineColor, 0x5F5A5E);
    // Lines to slots that cannot be filled yet are drawn paler.
    const auto pen = [&](bool fillable) { return QPen(fillable ? line : Lighter(line, 64), 2); };
    const QRect centre = m_slotBoxes[1]->geometry();
    const int centreRow = centre.center().y();
    // Children: a short line from each box to a vertical line that meets the
    // centre person's line.
    p.setPen(pen(true));
    const int joinX = centre.left() - 16;
    p.drawLine(joinX, centreRow, centre.left(), centreRow);
    // The vertical line starts from the centre's row, so it reaches the centre even when all
    // children lie above or below it.
    int top = centreRow, bottom = centreRow;
    for (TNaviBox* box : m_childBoxes) {
        if (!box->isVisible())
            continue;
        const int row = box->geometry().center().y();
        p.drawLine(box->geometry().right() + 1, row, joinX, row);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
    }
    p.drawLine(joinX, top, joinX, bottom);
    // Ancestors: an elbow from the child's box to each parent's box.
    for (int t = 2; t < 64; ++t) {
        TNaviBox* box = m_slotBoxes[t];
        TNaviBox* child = m_slotBoxes[t / 2];
        if (!box->isVisible() || !child->isVisible())
            continue;
        const QRect b = box->geometry(), c = child->geometry();
        // The bend lies 10 pixels left of the parent's box: across from the child to there, up or
        // down to the parent's row, then across to the box.
        const int x = b.left() - 10;
        p.setPen(pen(IsSlotFillable(t)));
        p.drawLine(c.right() + 1, c.center().y(), x, c.center().y());
        p.drawLine(x, c.center().y(), x, b.center().y());
        p.drawLine(x, b.center().y(), b.left(), b.center().y());
    }
}

// ---- the main window's navigator ----------------------------------------------------------

TNavigator* Navigator()
{
    return g_navigator;
}

// Can be called repeatedly: it returns the existing navigator as long as that sits in the main
// window's current panel. The panel owns the new navigator. Null means there is no main window
// yet.
TNavigator* InstallNavigator()
{
    TMainForm* main = MainForm();
    if (!main)
        return nullptr;
    if (g_navigator && g_navigator->parentWidget() == main->NavigatorPanel())
        return g_navigator;
    QWidget* panel = main->NavigatorPanel();
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    g_navigator = new TNavigator(panel);
    layout->addWidget(g_navigator);

    return g_navigator;
}

// Ties the main window's hooks to the navigator. Each hook fetches it through InstallNavigator
// when it runs, so the hooks can be set before the main window exists and do nothing until then.
void InstallNavigatorHooks()
{
    TMainFormHooks& h = MainFormHooks();
    h.ShowPerson = [](TPerson* person) {
        if (TNavigator* n = InstallNavigator())
            n->ShowPerson(person);
    };
    // Wraps an action as a command. The action is captured by value because the command outlives
    // this function.
    const auto command = [](std::function<void(TNavigator*)> run) {
        return [run] {
            if (TNavigator* n = InstallNavigator())
                run(n);
        };
    };
    for (int slot : {0, 2, 3})
        h.Commands.insert(SlotName(slot), command([slot](TNavigator* n) { n->PersonClick(slot); }));
    for (int k = 0; k < 10; ++k)
        h.Commands.insert(QStringLiteral("_Kind%1").arg(k), command([k](TNavigator* n) { n->KindClick(k); }));
    h.Commands.insert(QStringLiteral("Swap"), command([](TNavigator* n) { n->SwapClick(); }));
    h.Commands.insert(QStringLiteral("Zurueck"), command([](TNavigator* n) { n->ZurueckClick(); }));
    h.Commands.insert(QStringLiteral("Vor"), command([](TNavigator* n) { n->VorClick(); }));
}

}  // namespace wzk
