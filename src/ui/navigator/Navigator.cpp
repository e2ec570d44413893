/*
 * Shows one centre person with partner, children and ancestors as clickable boxes joined by lines.
 * Slot 1 is the centre, slot 0 the partner, and the parents of slot s sit at 2s (father) and 2s+1
 * (mother); children come in pages of ten. CenterNavigator fills these arrays and then Relayout
 * computes the geometry, fills the boxes and places the controls, so the arrays must be right
 * first. A click goes back through PersonClick or KindClick, which recentre or open a dialog.
 * Boxes hold plain person pointers that must be dropped before a person goes, and the display
 * cache has to be fed from the boxes before the slots change.
 */
#include "ui/navigator/Navigator.h"

#include "charts/FanChart.h"

#include "lists/PersonClipboard.h"
#include "ui/main/MainCommands.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainForm.h"
#include "core/Family.h"
#include "core/KinshipWalks.h"
#include "core/LifeDates.h"
#include "core/NaviCache.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/PersonSummary.h"
#include "core/RecordHelpers.h"
#include "platform/Pictures.h"
#include "services/Gradient.h"
#include "services/Language.h"
#include "services/TextFit.h"
#include "settings/Drawing.h"
#include "settings/OptionMap.h"
#include "settings/Optionen.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Turns null by itself when the widget is destroyed along with its parent panel, so Navigator()
// cannot hand out a dangling pointer and InstallNavigator builds a new one.
QPointer<TNavigator> g_navigator;

// The colour of a box without a person.
QColor NaviButtonFace() { return QGuiApplication::palette().color(QPalette::Active, QPalette::Button); }

// Sex 1 and 2 pick the two configured colours and any other value the third; null gives the plain
// button colour. The options are read on each call, so a changed colour shows at the next fill.
QColor SexColor(TPerson* person)
{
    const TOptions& o = Options();
    if (!person)
        return NaviButtonFace();
    switch (person->GetSex()) {
    case 1: return ColorFromValue(o.NavigatorMaleColor);
    case 2: return ColorFromValue(o.NavigatorFemaleColor);
    default: return ColorFromValue(o.NavigatorUnknownColor);
    }
}

// The null argument stands where a text fitting control can go, so this is the name at full
// length. The function FillBox hands to FitName makes the same two calls with a control when the
// room is too small.
QString NaviName(TPerson* person)
{
    const TOptions& o = Options();
    // The record mark only when NumInNavigator asks for it.
    return o.VornamenZuerstImNavigator ? GetPersonDisplayNameForNavigator(person, nullptr, o.NurRufnamenImNavigator)
                                       : GetPersonListNameForNavigator(person, nullptr, o.NurRufnamenImNavigator);
}

// The hint of a box: the full name, whatever the call-name option, the
// life dates and the partnership with the box's partner.
QString NaviHint(TPerson* person, const QString& dates, TPerson* partner)
{
    const QString name = Options().VornamenZuerstImNavigator ? GetPersonDisplayNameOpt(person, false)
                                                             : GetPersonListNameOpt(person, false);
    // Empty parts add no line break, so the hint has one to three lines and no blank ones.
    const QString withDates = dates.isEmpty() ? name : name + QLatin1Char('\n') + dates;
    const QString partnership = BuildPartnershipHintLine(person, partner);
    return partnership.isEmpty() ? withDates : withDates + QLatin1Char('\n') + partnership;
}

// Gives both the object name of a box and the key of its command in InstallNavigatorHooks, for
// example "_Person2" for the father, so the two stay equal.
QString SlotName(int slot) { return QStringLiteral("_Person%1").arg(slot); }

// The 38 x 48 silhouette of a person without a portrait, by sex.
QImage Silhouette(int sex)
{
    // Each picture is drawn once and then shared. Copies of a QImage keep its cache key, and
    // FillBox compares that key to recognise a silhouette that comes back from the cache.
    static QImage made[3];
    const int i = sex == 1 ? 0 : sex == 2 ? 1 : 2;
    if (made[i].isNull()) {
        QImage image(38, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0xE8, 0xE8, 0xE8));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(i == 0 ? QColor(0x55, 0x6B, 0x8A) : i == 1 ? QColor(0x9A, 0x55, 0x6E) : QColor(0x77, 0x77, 0x77));
        if (i == 1) {  // longer hair
            // Larger than the head drawn next and in the same brush, so the two ellipses merge
            // into one outline.
            p.drawEllipse(QRectF(8, 5, 22, 26));
        }
        p.drawEllipse(QRectF(11, 7, 16, 19));
        QPainterPath shoulders;
        // Starts and ends on the lower edge (y = 48) and peaks at (19, 29), which overlaps the
        // head ellipse that reaches down to y = 26 only through the curve's neighbourhood in the
        // middle.
        shoulders.moveTo(3, 48);
        shoulders.cubicTo(3, 33, 11, 29, 19, 29);
        shoulders.cubicTo(27, 29, 35, 33, 35, 48);
        shoulders.closeSubpath();
        p.drawPath(shoulders);
        made[i] = image;
    }
    return made[i];
}

// Does nothing while there is no main window, so the click handlers can call it without a check of
// their own.
void RefreshMainFromNavigator()
{
    if (TMainForm* main = MainForm()) {
        main->UpdateCaptionAndCount();
        main->UpdateMenuStates();
    }
}

}  // namespace

// ---- TNaviBox ------------------------------------------------------------------------------

TNaviBox::TNaviBox(int tag, bool child, QWidget* parent) : QWidget(parent), m_tag(tag), m_child(child)
{
    setObjectName(child ? QStringLiteral("_Kind%1").arg(tag) : SlotName(tag));
    // Focus by Tab as well as by click; keyPressEvent depends on it to open a box without the
    // mouse.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Stays hidden until Relayout has given it a place and decided that it shows.
    hide();
}

// Starts a new filling: the person and the fitting function of the previous one are dropped here.
// FitName therefore has to come after this call, and a box that gets no FitName afterwards belongs
// to nobody.
void TNaviBox::SetContent(const QString& name, const QString& dates, const QColor& fill, bool bold)
{
    m_name = name;
    m_fittedName.clear();
    m_fit = nullptr;
    m_person = nullptr;
    m_dates = dates;
    m_fill = fill;
    m_bold = bold;
    setAccessibleName(dates.isEmpty() ? name : name + QLatin1Char(' ') + dates);
    update();
}

// The portrait takes its width from the name, hence the new fitting. The picture may be null while
// visible is true; paintEvent then fills the area with a shade of the box colour.
void TNaviBox::SetPortrait(const QImage& picture, bool visible, int width, bool silhouette)
{
    m_portrait = picture;
    m_portraitVisible = visible;
    m_portraitWidth = width;
    m_silhouette = silhouette && visible;
    Refit();
    update();
}

// An invalid colour means no strip, and the name gets that room back through Refit.
void TNaviBox::SetLineColor(const QColor& colour, int width)
{
    m_lineColor = colour;
    m_lineColorWidth = width;
    Refit();
    update();
}

// The event counts as accepted here, so it does not travel on to the navigator's own
// contextMenuEvent and open a second menu.
void TNaviBox::contextMenuEvent(QContextMenuEvent* event)
{
    emit ContextMenu(this, event->globalPos());
}

// Sizes are in points and come from the computed layout. The dates size also limits how far
// TextLayout may shrink the name.
void TNaviBox::SetFonts(int namePoints, int datesPoints, bool datesVisible)
{
    m_namePoints = namePoints;
    m_datesPoints = datesPoints;
    m_datesVisible = datesVisible;
    Refit();
    update();
}

// The one place that decides font, room and wording of the name. Painting, fitting and ShownName
// all ask here, so what is measured is what gets drawn.
TNaviBox::Layout TNaviBox::TextLayout() const
{
    const QRect r = rect();
    int left = 3;
    // An empty box reserves no room for portrait or strip. Example for a box 200 wide with a
    // portrait of 30 and a strip of 10: left is 2 + 30 + 3 = 35, right is 200 - 2 - 10 - 3 = 185,
    // which leaves 150 for the name.
    if (m_portraitVisible && !m_name.isEmpty())
        left = 2 + m_portraitWidth + 3;
    int right = r.width() - 3;
    if (m_lineColor.isValid() && !m_name.isEmpty())
        right = r.width() - 2 - m_lineColorWidth - 3;
    Layout l;
    l.Text = QRect(left, 0, right - left, r.height());
    l.NameFont = font();
    l.NameFont.setPointSize(std::max(1, m_namePoints));
    l.NameFont.setBold(m_bold);
    // A long name takes a smaller font before it is cut.
    const int least = std::min(m_namePoints, std::max(7, m_datesPoints));
    // Steps down one point at a time to the limit. With a name of 12 and dates of 9 points the
    // limit is 9, so 12, 11, 10 and 9 are tried; a name of 6 points has the limit 6 and is not
    // shrunk. Bold is set before, because it changes the width measured.
    while (l.NameFont.pointSize() > least && QFontMetrics(l.NameFont).horizontalAdvance(m_name) > l.Text.width())
        l.NameFont.setPointSize(l.NameFont.pointSize() - 1);
    // The fitted form replaces the full name only if the full one is still too wide at the final
    // size.
    const QString& name =
        !m_fittedName.isEmpty() && QFontMetrics(l.NameFont).horizontalAdvance(m_name) > l.Text.width() ? m_fittedName
                                                                                                      : m_name;
    // Measured as the fitting measures: the eliding's own measure may find
    // a fitted name a pixel too wide.
    const QFontMetrics metrics(l.NameFont);
    // Cutting with an ellipsis is the last resort, for a text that is too wide even after
    // shrinking and fitting.
    l.Name = metrics.horizontalAdvance(name) <= l.Text.width() ? name
                                                                : metrics.elidedText(name, Qt::ElideRight, l.Text.width());
    return l;
}

QString TNaviBox::ShownName() const { return TextLayout().Name; }

// Keeps the function, because Refit calls it again each time the room changes. It may hold the
// person pointer, as the one from FillBox does, so the box must be told to Forget before that
// person is deleted.
void TNaviBox::FitName(TPerson* person, const std::function<QString(const TextFitControl&)>& fit)
{
    m_person = person;
    m_fit = fit;
    Refit();
}

// SetContent already drops the person and the fitting function; the rest clears picture, strip,
// hint and fill stamp. The fill colour stays as it was.
void TNaviBox::Forget()
{
    SetContent(QString(), QString(), m_fill, false);
    m_portrait = QImage();
    m_portraitVisible = false;
    m_silhouette = false;
    m_lineColor = QColor();
    setToolTip(QString());
    FilledAt = 0;
}

// Again whenever the room for the name changes (a portrait that arrived,
// another size or font).
void TNaviBox::Refit()
{
    // Cleared first so that TextLayout below measures the full name and not the short form of an
    // earlier width.
    m_fittedName.clear();
    if (!m_fit)
        return;
    const Layout l = TextLayout();
    // The layout has already tried the smaller fonts, so the fitting function is asked only when
    // the name is too wide at the smallest one.
    if (QFontMetrics(l.NameFont).horizontalAdvance(m_name) > l.Text.width())
        m_fittedName = m_fit(FontTextFitControl(l.NameFont, l.Text.width()));
    update();
}

void TNaviBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Refit();
}

void TNaviBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, m_fill);
    // The focused box is marked by its border colour alone. The pen is two pixels wide, so the
    // rectangle is moved in by one to keep the whole line inside the widget.
    p.setPen(QPen(hasFocus() ? palette().highlight().color() : QColor(0x40, 0x40, 0x40), 2));
    p.drawRect(r.adjusted(1, 1, -1, -1));
    if (m_portraitVisible && !m_name.isEmpty()) {
        const QRect pic(2, 2, m_portraitWidth, r.height() - 4);
        // The picture is stretched to the area, which is what lets one 38 x 48 silhouette serve
        // all box sizes. A null picture means that it has not arrived yet.
        if (!m_portrait.isNull())
            p.drawImage(pic, m_portrait);
        else
            p.fillRect(pic, ChangeColorBrightness(m_fill, 24));
    }
    if (m_lineColor.isValid() && !m_name.isEmpty()) {
        // The colour-coding strip along the right edge inside the border,
        // in a black frame.
        const QRect strip(r.width() - 2 - m_lineColorWidth, 2, m_lineColorWidth, r.height() - 4);
        // Filled first and framed afterwards; drawRect reaches one pixel past width and height,
        // hence the -1 on both.
        p.fillRect(strip, m_lineColor);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(strip.adjusted(0, 0, -1, -1));
    }
    const Layout l = TextLayout();
    p.setFont(l.NameFont);
    p.setPen(Qt::black);
    // The name sits at the top while the dates line has room, also for a
    // person without dates, so that names of one column stand in one row.
    if (m_datesVisible) {
        p.drawText(l.Text.adjusted(0, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, l.Name);
        QFont datesFont = font();
        datesFont.setPointSize(std::max(1, m_datesPoints));
        p.setFont(datesFont);
        // Bottom aligned in the same rectangle as the name and two pixels above its end. An empty
        // dates text draws nothing but the name still stays at the top.
        p.drawText(l.Text.adjusted(0, 0, 0, -2), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, m_dates);
    } else {
        p.drawText(l.Text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, l.Name);
    }
}

// Letting go outside the box cancels the click.
void TNaviBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked(this);
}

// Return, Enter and Space do what a left click does. Other keys go to the base class, so they can
// still reach the parent widget.
void TNaviBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit Clicked(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- TNaviMarker ---------------------------------------------------------------------------

TNaviMarker::TNaviMarker(const QString& name, bool pointsLeft, QWidget* parent) : QWidget(parent), m_left(pointsLeft)
{
    setObjectName(name);
    // The arrow in paintEvent is drawn in coordinates of this 16 x 16 square, and PlaceMarkers
    // centres the widget in a margin of 16 pixels.
    setFixedSize(16, 16);
    setCursor(Qt::PointingHandCursor);
    hide();
}

void TNaviMarker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x40));
    QPolygonF arrow;
    // Both triangles span x from 4 to 12 and y from 3 to 13, with the tip at half height.
    if (m_left)
        arrow << QPointF(12, 3) << QPointF(4, 8) << QPointF(12, 13);
    else
        arrow << QPointF(4, 3) << QPointF(12, 8) << QPointF(4, 13);
    p.drawPolygon(arrow);
}

void TNaviMarker::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked(this);
}

// ---- TNavigator ----------------------------------------------------------------------------

TNavigatorDialogs& NavigatorDialogs()
{
    // One shared table of dialog functions, created on first use. An entry can be unset, so the
    // callers here test it before they call.
    static TNavigatorDialogs dialogs;
    return dialogs;
}

// Creates the whole fixed set of boxes, markers and controls once. Later changes of person, page
// or generation count only refill, move, show or hide these widgets.
TNavigator::TNavigator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Navigator"));
    setAutoFillBackground(true);
    m_slots.fill(nullptr, 64);
    m_childSlots.fill(nullptr, 10);
    const int stored = Options().NavigatorGenerations;
    // A stored value outside 5 to 7 falls back to 6; the slot arrays and the 32 ancestor markers
    // are sized for at most 7.
    m_generations = stored >= 5 && stored <= 7 ? stored : 6;

    // Tab order: centre, partner, ancestors, children.
    QWidget* previous = nullptr;
    // Links each widget to the one passed before it, so the order of the calls below is the tab
    // order.
    const auto chain = [&](QWidget* w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    for (int t = 0; t < 64; ++t) {
        // The tag equals the slot number, which is how the one handler tells the boxes apart. The
        // navigator as parent owns the boxes.
        m_slotBoxes[t] = new TNaviBox(t, false, this);
        connect(m_slotBoxes[t], &TNaviBox::Clicked, this, [this](TNaviBox* b) {
            if (b->Tag() == 1)
                EditClick();
            else
                PersonClick(b->Tag());
        });
        connect(m_slotBoxes[t], &TNaviBox::ContextMenu, this, &TNavigator::OpenPersonPopup);
    }
    chain(m_slotBoxes[1]);
    chain(m_slotBoxes[0]);
    for (int t = 2; t < 64; ++t)
        chain(m_slotBoxes[t]);
    for (int k = 0; k < 10; ++k) {
        m_childBoxes[k] = new TNaviBox(k, true, this);
        connect(m_childBoxes[k], &TNaviBox::Clicked, this, [this](TNaviBox* b) { KindClick(b->Tag()); });
        connect(m_childBoxes[k], &TNaviBox::ContextMenu, this, &TNavigator::OpenPersonPopup);
        chain(m_childBoxes[k]);
    }
    for (int k = 0; k < 10; ++k) {
        m_mehrNeu[k] = new TNaviMarker(QStringLiteral("MehrNeu%1").arg(k), true, this);
        // The tag of a child marker is fixed, so a click on it acts like a click on the child box
        // beside it.
        m_mehrNeu[k]->Tag = k;
        connect(m_mehrNeu[k], &TNaviMarker::Clicked, this, [this](TNaviMarker* m) { KindClick(m->Tag); });
    }
    // Seven generations have 32 slots in the outermost column, so 32 markers are enough. Their
    // tags are not set here but in UpdateAncestorMarkers.
    for (int i = 0; i < 32; ++i) {
        m_nochMehrNeu[i] = new TNaviMarker(QStringLiteral("NochMehrNeu%1").arg(i), false, this);
        connect(m_nochMehrNeu[i], &TNaviMarker::Clicked, this, [this](TNaviMarker* m) { PersonClick(m->Tag); });
    }

    // Builds a button of 24 x 24 as a child of the navigator; the few smaller ones are resized
    // after the call.
    const auto button = [this](const char* name, const QString& text, auto handler) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setFixedSize(24, 24);
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    m_zurueck = button("Zurueck", QStringLiteral("◀"), [this] { ZurueckClick(); });
    m_vor = button("Vor", QStringLiteral("▶"), [this] { VorClick(); });
    m_swap = button("Swap", QStringLiteral("⇅"), [this] { SwapClick(); });
    m_up = button("Up", QStringLiteral("▲"), [this] { UpClick(); });
    m_down = button("Down", QStringLiteral("▼"), [this] { DownClick(); });
    m_edit = button("Edit", QStringLiteral("✎"), [this] { EditClick(); });
    m_colorize = button("Colorize", QStringLiteral("■"), [this] { ColorizeClick(); });
    m_addEhe = button("AddEhe", QStringLiteral("+"), [this] { AddEheClick(); });
    m_add = button("Add", QStringLiteral("+"), [this] { AddClick(); });
    m_picLast = button("PicLastPic", QStringLiteral("<"), [this] { PicLastClick(); });
    m_picNext = button("PicNextPic", QStringLiteral(">"), [this] { PicNextClick(); });
    m_picLast->setFixedSize(16, 16);
    m_picNext->setFixedSize(16, 16);
    m_hinterBild = new QLabel(this);
    m_hinterBild->setObjectName(QStringLiteral("HinterBild"));
    m_hinterBild->hide();
    m_bildPanel = new QLabel(this);
    m_bildPanel->setObjectName(QStringLiteral("_BildPanel"));
    m_bildPanel->setAlignment(Qt::AlignCenter);
    m_bildPanel->setWordWrap(true);
    m_bildPanel->setFrameShape(QFrame::Box);
    m_bildPanel->setAutoFillBackground(true);
    m_bildPanel->setCursor(Qt::PointingHandCursor);
    QPalette white = m_bildPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_bildPanel->setPalette(white);
    // Lies inside the panel and covers it, so the panel's own caption can be read only while this
    // label is hidden.
    m_bild = new QLabel(m_bildPanel);
    m_bild->setObjectName(QStringLiteral("Bild"));
    m_bild->setAlignment(Qt::AlignCenter);
    m_bild->setAutoFillBackground(true);
    m_bild->setPalette(white);
    m_bild->hide();
    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(QStringLiteral("PersonenInfo"));
    m_info->setReadOnly(true);
    // Read only text: no caret, no tab stop, the arrow pointer.
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_info->setFocusPolicy(Qt::ClickFocus);
    m_info->viewport()->setCursor(Qt::ArrowCursor);
    m_info->setFrameShape(QFrame::NoFrame);
    m_info->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Mouse events of a scrolling text widget arrive at its viewport, so the filter sits there and
    // not on the text widget itself.
    m_info->viewport()->installEventFilter(this);
    m_bildPanel->installEventFilter(this);
    m_bild->installEventFilter(this);
    BuildMenus();
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // FillHistoryLists can refill these lists without setting off a step through the history.
    m_personZurueck = new QComboBox(this);
    m_personZurueck->setObjectName(QStringLiteral("PersonZurueck"));
    m_personVor = new QComboBox(this);
    m_personVor->setObjectName(QStringLiteral("PersonVor"));
    // Choosing an entry goes there at once, as the arrows do with the first.
    connect(m_personZurueck, &QComboBox::activated, this, [this] { ZurueckClick(); });
    connect(m_personVor, &QComboBox::activated, this, [this] { VorClick(); });
    m_trackBar = new QSlider(Qt::Horizontal, this);
    m_trackBar->setObjectName(QStringLiteral("NaviTrackBar"));
    m_trackBar->setRange(5, 7);
    // Set before the signal is connected, so the start value does not run through SetGenerations.
    m_trackBar->setValue(m_generations);
    m_trackBar->setFocusPolicy(Qt::NoFocus);
    connect(m_trackBar, &QSlider::valueChanged, this, [this](int v) { SetGenerations(v); });
    // No check of the limits is needed here, because SetGenerations clamps the value.
    m_trackLeft = button("TrackBarLabelLeft", QStringLiteral("−"), [this] { SetGenerations(m_generations - 1); });
    m_trackRight = button("TrackBarLabelRight", QStringLiteral("+"), [this] { SetGenerations(m_generations + 1); });
    for (QToolButton* b : {m_trackLeft, m_trackRight}) {
        b->setFixedSize(16, 16);
        b->setAutoRaise(true);
        b->hide();
    }
    // These controls wait for a centre person; Relayout, ShowPicture and FillHistoryLists decide
    // later which of them appear.
    for (QWidget* w : {static_cast<QWidget*>(m_zurueck), static_cast<QWidget*>(m_vor), static_cast<QWidget*>(m_swap),
                       static_cast<QWidget*>(m_up), static_cast<QWidget*>(m_down),
                       static_cast<QWidget*>(m_personZurueck), static_cast<QWidget*>(m_personVor),
                       static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_colorize),
                       static_cast<QWidget*>(m_addEhe), static_cast<QWidget*>(m_add),
                       static_cast<QWidget*>(m_picLast), static_cast<QWidget*>(m_picNext),
                       static_cast<QWidget*>(m_bildPanel), static_cast<QWidget*>(m_info)})
        w->hide();

    // The slots and boxes keep plain pointers, so the navigator has to hear about each removed
    // person and about a cleared data set.
    TPersonObserver observer;
    observer.PersonRemovedOrReplaced = [this](TPerson* removed, TPerson* replacement) {
        PersonLeaves(removed, replacement);
    };
    observer.DataCleared = [this] { Clear(); };
    m_observer = AddPersonObserver(observer);
    // Needs all buttons and both lists to exist already, since it writes to each of them.
    Retranslate();
    FillHistoryLists();
}

void TNavigator::Retranslate()
{
    // Remembered so that CenterNavigator can notice a switch of language and call this again.
    m_language = UiLangName();
    m_zurueck->setToolTip(TranslateKey(QStringLiteral("NaviBack")));
    m_vor->setToolTip(TranslateKey(QStringLiteral("NaviForward")));
    m_swap->setToolTip(TranslateKey(QStringLiteral("NaviNextPartner")));
    m_up->setToolTip(TranslateKey(QStringLiteral("NaviPreviousChildren")));
    m_down->setToolTip(TranslateKey(QStringLiteral("NaviNextChildren")));
    m_edit->setToolTip(TranslateKey(QStringLiteral("NaviEditPerson")));
    m_colorize->setToolTip(TranslateKey(QStringLiteral("NaviColorCoding")));
    m_addEhe->setToolTip(TranslateKey(QStringLiteral("NaviAddPartner")));
    m_add->setToolTip(TranslateKey(QStringLiteral("NaviAddChild")));
    m_picLast->setToolTip(TranslateKey(QStringLiteral("NaviPreviousPicture")));
    m_picNext->setToolTip(TranslateKey(QStringLiteral("NaviNextPicture")));
    m_trackLeft->setToolTip(TranslateKey(QStringLiteral("NaviFewerGenerations")));
    m_trackRight->setToolTip(TranslateKey(QStringLiteral("NaviMoreGenerations")));
    // Copies the hints, so it has to come after all of them are set. Only direct children are
    // wanted, not buttons inside other widgets.
    for (QToolButton* b : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        b->setAccessibleName(b->toolTip());
    m_personZurueck->setAccessibleName(m_zurueck->toolTip());
    m_personVor->setAccessibleName(m_vor->toolTip());
}

TNavigator::~TNavigator()
{
    // The observer functions hold this object and must not be called after it is gone.
    if (m_observer >= 0)
        RemovePersonObserver(m_observer);
}

// Drops the person pointers in the slots, the lists and the boxes, and hides what belongs to a
// centre. Boxes are told to Forget besides being hidden, because their fitting function can hold a
// person too.
void TNavigator::Clear()
{
    m_slots.fill(nullptr, 64);
    m_childSlots.fill(nullptr, 10);
    m_partnerList.clear();
    m_partnerIndex = 0;
    m_childPageStart = 0;
    m_contextPerson = nullptr;
    for (TNaviBox* b : m_slotBoxes) {
        b->Forget();
        b->hide();
    }
    for (TNaviBox* b : m_childBoxes) {
        b->Forget();
        b->hide();
    }
    for (TNaviMarker* m : m_mehrNeu)
        m->hide();
    for (TNaviMarker* m : m_nochMehrNeu)
        m->hide();
    for (QWidget* w : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_colorize),
                       static_cast<QWidget*>(m_addEhe), static_cast<QWidget*>(m_add), static_cast<QWidget*>(m_swap),
                       static_cast<QWidget*>(m_picLast), static_cast<QWidget*>(m_picNext),
                       static_cast<QWidget*>(m_bildPanel), static_cast<QWidget*>(m_info)})
        w->hide();
    m_info->clear();
}

// Called for a removed or replaced person. If the arrays mention that person they are emptied
// except for the centre, so the remaining slots stay empty until someone centres again.
void TNavigator::PersonLeaves(TPerson* removed, TPerson* replacement)
{
    // A removed centre cannot be redrawn from stale slots: forget them all;
    // the caller shows the next person.
    if (m_slots.contains(removed) || m_childSlots.contains(removed) || m_partnerList.contains(removed)) {
        // Worked out before Clear wipes slot 1. If the centre itself goes, the replacement takes
        // its place and may be null; otherwise the centre stays.
        TPerson* centre = m_slots[1] == removed ? replacement : m_slots[1];
        Clear();
        m_slots[1] = centre;
    }
    // Checked apart from the arrays, because CenterNavigator changes the slots before Relayout
    // refills the boxes, so a box can still hold a person no slot has any more.
    for (TNaviBox* b : m_slotBoxes)
        if (b->Person() == removed)
            b->Forget();
    for (TNaviBox* b : m_childBoxes)
        if (b->Person() == removed)
            b->Forget();
    if (m_contextPerson == removed)
        m_contextPerson = nullptr;
}

// True for a slot that holds a person or could be given one. The partner needs a centre and an
// ancestor needs the child at half the slot number: slot 5 can be filled only if slot 2 is taken.
// An empty centre cannot be filled this way.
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

// Showing the same centre again, after editing or new options for instance, keeps the partner on
// screen as long as the two are still partners. In all other cases the first spouse is proposed.
void TNavigator::ShowPersonEx(TPerson* person, bool recordHistory)
{
    TPerson* partner = nullptr;
    if (person && m_slots[1] == person && m_slots[0] && person->IsPartnerOf(m_slots[0]))
        partner = m_slots[0];
    else if (person)
        partner = person->GetSpouse(0);
    CenterNavigator(person, partner, recordHistory);
}

// Takes the partner as given, null included; CenterNavigator decides what to do with one that does
// not fit. The step is recorded in the history.
void TNavigator::ShowPersonWithPartner(TPerson* person, TPerson* partner)
{
    CenterNavigator(person, partner, true);
}

// Moves the view to a person. The order matters: save the old boxes, record the history, fill
// slots and children, then lay out, and show the picture last. A null person hides the navigator
// and empties it.
void TNavigator::CenterNavigator(TPerson* person, TPerson* partner, bool recordHistory)
{
    if (!person) {
        if (MainForm())
            MainForm()->SetNavigatorVisible(false);
        CurrentPerson = nullptr;
        Clear();
        return;
    }
    // Read from the options at each centring, so a new background colour needs no handling of its
    // own.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorFromValue(Options().NavigatorColor));
    setPalette(pal);
    if (m_language != UiLangName())
        Retranslate();  // the language was switched

    TPerson* old = m_slots[1];
    if (old && old != person) {
        // The boxes on screen go into the cache; the two centre persons'
        // texts are built again.
        SnapshotNaviBoxes();
        // Has to follow the snapshot, which may just have stored the old centre's box along with
        // the others.
        ForgetNaviTexts(old);
        ForgetNaviTexts(person);
    }
    // Showing the same person again is not a visit and leaves the history alone.
    if (recordHistory && old && old != person)
        PushHistory(old);
    const bool wasCentre = old == person;

    m_slots.fill(nullptr, 64);
    m_slots[1] = person;
    m_partnerList = person->NewSpouseList();
    // Three cases: a given partner who really is one is taken; no partner given and a child
    // without another parent leads to the partnership without partner; anything else, a wrong
    // partner included, falls back to the first spouse.
    TPerson* shown;
    if (partner && person->IsPartnerOf(partner))
        shown = partner;
    else if (!partner && person->ChildIndexOfNthWith(0, nullptr) >= 0)
        shown = nullptr;  // the partnership without partner
    else
        shown = person->GetSpouse(0);
    // A partnership not found gives -1, which becomes the first entry. The list can hold null for
    // the partnership without partner, so slot 0 may be empty although the list is not.
    m_partnerIndex = std::max(0, int(m_partnerList.indexOf(shown)));
    m_slots[0] = m_partnerList.isEmpty() ? nullptr : m_partnerList[m_partnerIndex];
    FillAncestorTable(person, m_slots);

    // Reads m_partnerIndex, so the partnership must have been chosen before.
    LoadChildSlots(person);
    // A refresh of the same centre stays on the child page the user had opened; a new centre or a
    // page that no longer exists starts again at the first.
    if (!wasCentre || m_childPageStart >= m_childSlots.size())
        m_childPageStart = 0;
    FillHistoryLists();
    ShowPersonInfo(person);
    Relayout();
    // Comes after Relayout, because the picture is scaled to the panel size that is set there.
    ShowMainPicture(person);
    if (isVisible() && m_slotBoxes[1]->isVisible())
        m_slotBoxes[1]->setFocus();
}

// Takes the children of the partnership shown. The partner index doubles as the family index; if
// there is no such family the page is simply empty.
void TNavigator::LoadChildSlots(TPerson* person)
{
    m_childSlots.clear();
    if (TMyData* family = m_partnerIndex < person->FamilyCount() ? person->GetFamily(m_partnerIndex) : nullptr)
        CollectFamilyChildren(family, m_childSlots, nullptr);
    const int x = int(m_childSlots.size());
    // Pads with null to full pages of ten: no child or 10 children give 10 entries, 11 children
    // give 20. The real children stay in front, which Relayout relies on when it counts up to the
    // first null.
    m_childSlots.resize(10 * (std::max(0, x - 1) / 10) + 10, nullptr);
}

void TNavigator::ShowChildPage()
{
    // Steps back page by page if children have disappeared and the start now lies behind the end.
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
            // A blank child box is an offer to add a child, so its hint says so. The hint also
            // serves as accessible name, because SetContent has just set that to the empty name.
            box->SetContent(QString(), QString(), NaviButtonFace(), false);
            box->SetPortrait({}, false, 0);
            box->SetLineColor({}, 0);
            box->setToolTip(TranslateKey(QStringLiteral("NaviAddChild")));
            box->setAccessibleName(box->toolTip());
        }
        // Zero hides the marker, so a box that is not on screen gets none and its descendants are
        // not counted.
        SetMarker(m_mehrNeu[k], box->isVisible() ? CountDescendantGenerations(child, 10) : 0);
    }
}

// The callers count with a limit of 10, so any number above it takes the fixed text for ten
// generations. Zero leaves the hint empty and hides the marker.
void TNavigator::SetMarker(TNaviMarker* marker, int generations)
{
    QString hint;
    if (generations == 1)
        hint = TranslateKey(QStringLiteral("1Generation"));
    else if (generations > 10)
        hint = TranslateKey(QStringLiteral("10Generationen"));
    else if (generations > 1)
        hint = TranslateKeyInt(QStringLiteral("XGenerationen"), generations);
    marker->setToolTip(hint);
    marker->setAccessibleName(hint);
    marker->setVisible(generations > 0);
}

void TNavigator::UpdateAncestorMarkers()
{
    if (!m_slots[1])
        return;
    // Both the first slot of the outermost column and the number of slots in it. With six
    // generations c is 16: markers 0 to 15 stand for slots 16 to 31, the first eight lead to slot
    // 2 and the other eight to slot 3. The remaining markers are hidden.
    const int c = 1 << (m_generations - 2);
    for (int i = 0; i < 32; ++i) {
        TNaviMarker* marker = m_nochMehrNeu[i];
        if (i >= c) {
            marker->hide();
            continue;
        }
        // The marker moves the centre to the father's or the mother's side.
        marker->Tag = i < c / 2 ? 2 : 3;
        SetMarker(marker, CountAncestorGenerations(m_slots[c + i], 10));
    }
}

// Reads the geometry in m_layout, so the layout has to be computed before. The options are
// consulted for whatever the cache does not hold.
void TNavigator::FillBox(TNaviBox* box, TPerson* person)
{
    // Cached items are taken as they are; the others are built.  Filling
    // never writes the cache.
    const TOptions& o = Options();
    const TNaviSave* cached = FindNaviCacheEntry(person);
    const bool child = box->IsChildBox();
    // An empty text from the cache counts as missing and is built, so a partly filled entry does
    // no harm.
    QString name = cached ? cached->NameText : QString();
    if (name.isEmpty())
        name = NaviName(person);
    QString dates = cached ? cached->DatesText : QString();
    if (dates.isEmpty())
        dates = GetLifeDatesTextForNavigator(person, o.NaviYearOnly);
    // Child and slot boxes have separate hints, because the one of a slot box names the
    // partnership with the neighbouring slot.
    QString hint = cached ? (child ? cached->ChildHint : cached->Hint) : QString();
    if (hint.isEmpty()) {
        // Slots pair up (0 and 1, 2 and 3, ...); children have no partner here.
        TPerson* partner = child ? nullptr : m_slots.value(box->Tag() ^ 1);
        hint = NaviHint(person, dates, partner);
    }
    // Marks the state of the cache at the time of filling. StoreNaviBox passes it back with the
    // texts.
    box->FilledAt = NaviCache().Stamp();
    // Tags of child boxes start at 0 as well, so tag 1 alone does not identify the centre.
    box->SetContent(name, dates, SexColor(person), box->Tag() == 1 && !child);
    box->setToolTip(hint);
    box->setCursor(Qt::PointingHandCursor);
    const TNaviBoxGeometry& g = child ? m_layout.Children[box->Tag()] : m_layout.Slots[box->Tag()];
    const bool portrait = g.PortraitVisible && o.NaviShowMiniPics;
    // Two pixels of border above and below are taken off, as paintEvent does: a box 60 high gets a
    // picture 56 high.
    const QSize pictureSize(g.PortraitWidth, g.Rect.height() - 4);
    bool silhouette = cached && cached->Picture.cacheKey() == Silhouette(person->GetSex()).cacheKey();
    QImage picture;
    // A cached portrait of another box size would be blurred: the
    // silhouette is drawn stretched anyway, a portrait only at its size.
    if (portrait && cached && !cached->Picture.isNull() && (silhouette || cached->Picture.size() == pictureSize))
        picture = cached->Picture;
    else if (portrait)
        picture = Portrait(person, pictureSize, silhouette);
    // Portrait above may have set the silhouette flag through its reference, so the flag is passed
    // on only now.
    box->SetPortrait(picture, portrait, g.PortraitWidth, silhouette);
    // A negative colour number stands for no colour coding; an invalid QColor makes the box leave
    // out the strip.
    box->SetLineColor(person->Color >= 0 ? ColorFromValue(person->Color) : QColor(), 10);
    // Last of the steps, since SetContent has removed the previous function. The two options are
    // copied, so a change to them takes effect only when the box is filled again.
    box->FitName(person, [person, first = o.VornamenZuerstImNavigator, call = o.NurRufnamenImNavigator](const TextFitControl& c) {
        return first ? GetPersonDisplayNameForNavigator(person, &c, call) : GetPersonListNameForNavigator(person, &c, call);
    });
}

// Takes the texts back from the box as shown. Just one of the two hints is filled, according to
// the kind of box.
void TNavigator::StoreNaviBox(TPerson* person, TNaviBox* box)
{
    if (!person || !box)
        return;
    TNaviSave shown;
    shown.NameText = box->NameText();
    shown.DatesText = box->DatesText();
    (box->IsChildBox() ? shown.ChildHint : shown.Hint) = box->toolTip();
    if (box->HasPortrait())
        shown.Picture = box->Portrait();
    // The stamp is that of the filling and not of this moment, so the cache learns how old the
    // texts are.
    NaviCache().Store(person, shown, box->FilledAt);
}

// Has to run while slots and boxes still match, that is before a new centre or another partner is
// written into the slots. Hidden boxes are skipped; Relayout has made them forget their texts.
void TNavigator::SnapshotNaviBoxes()
{
    for (int k = 0; k < 10; ++k)
        if (TPerson* child = ChildAt(k); child && m_childBoxes[k]->isVisible())
            StoreNaviBox(child, m_childBoxes[k]);
    for (int t = 0; t < 64; ++t)
        if (m_slots[t] && m_slotBoxes[t]->isVisible())
            StoreNaviBox(m_slots[t], m_slotBoxes[t]);
}

// Distinguishes three kinds of empty box: a missing partner, a parent who can be added, and a
// place with nothing to offer, which also loses the hand cursor.
void TNavigator::FillEmptySlot(int slot)
{
    TNaviBox* box = m_slotBoxes[slot];
    box->SetPortrait({}, false, 0);
    box->SetLineColor({}, 0);
    if (slot == 0) {
        box->SetContent(QString(), QString(), NaviButtonFace(), false);
        box->setToolTip(TranslateKey(QStringLiteral("NaviAddPartner")));
    } else if (IsSlotFillable(slot)) {
        const TOptions& o = Options();
        // Even slots are fathers and odd ones mothers, so the colour and hint already tell who is
        // missing.
        const bool mother = slot % 2 == 1;
        box->SetContent(QString(), QString(),
                        ColorFromValue(mother ? o.NavigatorFemaleColor : o.NavigatorMaleColor),
                        false);
        box->setToolTip(TranslateKeyText(QStringLiteral("AddNewOne"),
                                         TranslateKey(mother ? QStringLiteral("Mother") : QStringLiteral("Father"))));
        box->setCursor(Qt::PointingHandCursor);
    } else {
        box->SetContent(QString(), QString(), NaviButtonFace(), false);
        box->setToolTip(QString());
        box->setCursor(Qt::ArrowCursor);
    }
    // Comes after SetContent, which has set the accessible name to the empty name.
    box->setAccessibleName(box->toolTip());
}

// Returns a picture and tells through the reference whether it is the silhouette. A null image
// with the flag off means that the picture is still being loaded or the area is too small to draw
// in.
QImage TNavigator::Portrait(TPerson* person, QSize size, bool& silhouette)
{
    silhouette = false;
    const int index = person->PrimaryPictureIndex();
    const QString path = index >= 0 ? person->GetMediaPath(index) : QString();
    if (size.width() < 2 || size.height() < 2)
        return {};
    if (!path.isEmpty()) {
        // Must be built exactly as CachedPicture builds its key for a filled picture, or the
        // lookup never finds what was stored there.
        const QString key = path + QLatin1Char('|') + QString::number(size.width()) + QLatin1Char('|') +
                            QString::number(size.height()) + QStringLiteral("|1");
        const auto it = m_portraits.constFind(key);
        // No entry means not tried yet or still loading. An entry with a null image means that the
        // file is missing or could not be read, and leads on to the silhouette.
        if (it == m_portraits.constEnd())
            return CachedPicture(path, size, true);  // blank until it arrives
        if (!it->isNull())
            return *it;
    }
    // No picture, or one that cannot be read.
    silhouette = true;
    return Silhouette(person->GetSex());
}

// Returns at once: the picture if it is there, otherwise null, starting a load where needed. Size
// and kind of fitting are part of the key, so one file can have several entries.
QImage TNavigator::CachedPicture(const QString& path, QSize size, bool fill)
{
    const QString key = path + QLatin1Char('|') + QString::number(size.width()) + QLatin1Char('|') +
                        QString::number(size.height()) + (fill ? QStringLiteral("|1") : QStringLiteral("|0"));
    const auto it = m_portraits.constFind(key);
    if (it != m_portraits.constEnd())
        return *it;
    // One load per key; without this each repeated filling would start another while the first is
    // running.
    if (m_loading.contains(key))
        return {};
    if (!QFileInfo::exists(path)) {
        // A missing file is remembered as a null image, so the disk is not asked again at each
        // filling.
        m_portraits.insert(key, QImage());
        return {};
    }
    // Loaded on a worker; the navigator is filled again when it arrives.
    m_loading.insert(key, true);
    PictureLoad how;
    how.Width = size.width();
    how.Height = size.height();
    how.Fill = fill;
    // A child of the navigator, so it goes away with it and its finished signal cannot reach a
    // deleted object.
    auto* watcher = new QFutureWatcher<QImage>(this);
    // Connected before the future is set, so the end of a quick load is not missed.
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, key] {
        // Stored before the refill below, which looks for it under this key. A picture that could
        // not be read is stored as null too.
        m_portraits.insert(key, watcher->result());
        m_loading.remove(key);
        watcher->deleteLater();
        if (m_slots[1]) {
            Relayout();
            // Keeps the picture number the user has stepped to instead of going back to the main
            // picture.
            ShowPicture(m_slots[1], m_pictureNumber);
        }
    });
    watcher->setFuture(StartPictureLoad(path, how));
    return {};
}

// Brings the whole display in line with the arrays, the size and the options, and can be repeated
// at any time. It computes the layout, places and fills the boxes, then arranges the controls
// around them. Without a centre it hides them.
void TNavigator::Relayout()
{
    TNaviLayoutInput in;
    in.Width = width();
    in.Height = height();
    in.Generations = m_generations;
    int children = 0;
    // Counts the real children, which stand before the null padding.
    while (children < m_childSlots.size() && m_childSlots[children])
        ++children;
    in.ChildCount = children;
    m_childPageStart = NaviClampChildPage(m_childPageStart, children);
    in.ChildPageStart = m_childPageStart;
    in.ShowMiniPics = Options().NaviShowMiniPics;
    m_layout = ComputeNavigatorLayout(in);
    const bool shown = m_slots[1] != nullptr;

    const auto place = [](TNaviBox* box, const TNaviBoxGeometry& g, bool visible) {
        // A box that goes out of sight lets go of its person, which may be
        // deleted before the box is filled again.
        if (!visible)
            box->Forget();
        // Position and fonts are set before the box is filled, so that the name is fitted to the
        // final width.
        box->setGeometry(g.Rect);
        box->SetFonts(g.FontSize, g.DatesFontSize, g.DatesVisible);
        box->setVisible(visible);
    };
    // Slots beyond the chosen number of generations may still hold persons, so they are kept out
    // by number.
    const int last = NaviLastSlot(m_generations);
    for (int t = 0; t < 64; ++t) {
        const TNaviBoxGeometry& g = m_layout.Slots[t];
        // An empty box shows only where a parent can be added: a person
        // without ancestors gets no grid of empty boxes.
        bool visible = shown && g.Visible && t <= last && (t == 1 || IsSlotFillable(t));
        // The partner box depends on the list and not on the slot: a partnership without partner
        // shows an empty box where one can be added.
        if (t == 0)
            visible = shown && !m_partnerList.isEmpty();
        place(m_slotBoxes[t], g, visible);
        if (!visible)
            continue;
        if (m_slots[t])
            FillBox(m_slotBoxes[t], m_slots[t]);
        else
            FillEmptySlot(t);
    }
    for (int k = 0; k < 10; ++k)
        place(m_childBoxes[k], m_layout.Children[k], shown && m_layout.Children[k].Visible);
    if (shown) {
        // Comes after the child boxes are placed, because it asks which of them are visible.
        ShowChildPage();
    } else {
        m_up->hide(), m_down->hide();
        for (TNaviMarker* m : m_mehrNeu)
            m->hide();
        for (TNaviMarker* m : m_nochMehrNeu)
            m->hide();
    }

    // Buttons around the boxes.
    const QRect partner = m_layout.Slots[0].Rect;
    m_swap->move(partner.left(), partner.bottom() + 5);
    // With a single partnership there is nothing to switch to.
    m_swap->setVisible(shown && m_partnerList.size() > 1);
    const QRect centre = m_layout.Slots[1].Rect;
    const QRect father = m_layout.Slots[2].Rect;
    m_edit->move(centre.left(), centre.top() - 4 - m_edit->height());
    m_colorize->move(father.left() - 18 - m_colorize->width(), m_edit->y());
    // A fifth of the box height below the centre box, rounded: top 100 and height 50 give 100 + 60
    // = 160.
    m_addEhe->move(centre.left(), int(centre.top() + 1.2 * centre.height() + 0.5));
    const QRect first = m_layout.Children[0].Rect;
    m_up->move(first.left(), first.top() - 4 - m_up->height());
    // QRect::right() is the last pixel inside the box, so 1 is added to line up the right edges.
    m_add->move(first.right() + 1 - m_add->width(), first.top() - 4 - m_add->height());
    // Without children on the page the first box serves as anchor.
    const QRect lastChild = m_layout.Children[std::max(0, m_layout.ChildrenOnPage - 1)].Rect;
    m_down->move(lastChild.left(), lastChild.bottom() + 5);
    for (QWidget* w : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_colorize),
                       static_cast<QWidget*>(m_addEhe), static_cast<QWidget*>(m_add)})
        w->setVisible(shown);
    // The track bar between its "fewer" and "more" buttons.
    const QRect track = m_layout.TrackBar.adjusted(0, 0, 0, std::max(0, 20 - m_layout.TrackBar.height()));
    // Leaves 18 pixels on either side, 16 for the small button and 2 as a gap.
    m_trackBar->setGeometry(track.adjusted(18, 0, -18, 0));
    m_trackLeft->move(track.left(), track.center().y() - 8);
    m_trackRight->move(track.right() + 1 - 16, track.center().y() - 8);
    m_trackLeft->setEnabled(m_generations > 5);
    m_trackRight->setEnabled(m_generations < 7);
    for (QWidget* w : {static_cast<QWidget*>(m_trackBar), static_cast<QWidget*>(m_trackLeft),
                       static_cast<QWidget*>(m_trackRight)})
        w->setVisible(shown);
    // These steps read m_layout and the slots, so they follow the filling of both. The final
    // update() redraws the connecting lines, which are painted on the navigator itself.
    PlaceSideControls();
    PlaceMarkers();
    UpdateAncestorMarkers();
    UpdateButtonStates();
    update();
}

// Arranges the strip above the father's box from left to right: picture with its two step buttons,
// person text, history lists with their arrows. Each item starts where the one before ends.
void TNavigator::PlaceSideControls()
{
    const bool shown = m_slots[1] != nullptr;
    const int m = 16;
    const QRect father = m_layout.Slots[2].Rect;
    const QRect grandfather = m_layout.Slots[4].Rect;
    const int top = 8;
    // Ends 10 pixels above the father's box: with that box at 150 the height is 150 - 8 - 10 =
    // 132. Very small windows still get 16.
    const int height = std::max(16, father.top() - top - 10);
    // Seven and a half button widths, 180 for a button of 24, but no wider than a child box.
    const int width = std::min(int(m_addEhe->width() * 7.5), m_layout.Children[0].Rect.width());
    m_bildPanel->setGeometry(m + 20, top, width, height);
    m_bild->setGeometry(m_bildPanel->rect().adjusted(1, 1, -1, -1));
    m_picLast->move(m_bildPanel->x() - m, m_bildPanel->geometry().bottom() + 1 - m_picLast->height());
    m_picNext->move(m_bildPanel->geometry().right() + 1, m_bildPanel->geometry().bottom() + 1 - m_picNext->height());
    const int infoLeft = m_picNext->geometry().right() + 1 + 6;
    // Reaches to the middle of the father's box and is at least 40 wide, even if the picture
    // already extends past that point.
    const int infoRight = std::max(infoLeft + 40, father.center().x());
    m_info->setGeometry(infoLeft, top, infoRight - infoLeft, std::min(height, father.top() - top - 10));
    QFont small = m_info->font();
    // Follows the font of the centre box but stays between 7 and 12 points, so the text remains
    // usable at extreme window sizes.
    small.setPointSize(std::clamp(m_layout.Slots[1].FontSize, 7, 12));
    m_info->setFont(small);
    m_bildPanel->setFont(small);
    // The history lists beside the info text, up to the middle of the grandfather's box.
    const int listLeft = m_info->geometry().right() + 1 + 4;
    const int listWidth = std::max(60, grandfather.center().x() - listLeft);
    m_personZurueck->setGeometry(listLeft, top, listWidth, 24);
    m_zurueck->move(listLeft + listWidth + 4, top);
    m_personVor->setGeometry(listLeft, m_personZurueck->geometry().bottom() + 1 + m_addEhe->height() / 3, listWidth, 24);
    m_vor->move(listLeft + listWidth + 4, m_personVor->y());
    m_bildPanel->setVisible(shown);
    m_info->setVisible(shown);
    // The frame is derived from the panel's position and size, so it is drawn again after they are
    // set.
    UpdatePictureFrame();
}

// Draws a slightly turned sheet that looks out from behind the picture panel. panelOffset is the
// panel's position inside this image, and size covers the panel with its margins.
QImage DrawPictureFrame(QSize size, QPoint panelOffset, const QColor& edge, int penWidth, const QColor& outside,
                        const QColor& inside)
{
    const int w = size.width(), h = size.height();
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(outside);
    if (w < 1 || h < 1)
        return picture;
    const int dx = panelOffset.x(), dy = panelOffset.y();
    const int a = std::min(dx, dy);
    // Each corner touches one edge of the image. For a panel of 200 x 100 with an offset of 8 on
    // both axes the image is 216 x 116 and the corners are (16, 0), (215, 16), (199, 115) and (0,
    // 99).
    const QPointF corners[4] = {{double(dx + a), double(dy - a)},
                                {double(w + a - dx - 1), double(dy + a)},
                                {double(w - dx - a - 1), double(h + a - dy - 1)},
                                {double(dx - a), double(h - dy - a - 1)}};
    {
        // The outline and its inside form one surface in the inside colour;
        // the corners outside it keep the panel's background.
        QPainter p(&picture);
        p.setPen(QPen(inside, std::max(1, penWidth)));
        p.setBrush(inside);
        p.drawPolygon(corners, 4);
    }
    // Drawn over the filled surface so that the smooth edge lies on top; the remainder by 4 closes
    // the outline back to the first corner.
    for (int i = 0; i < 4; ++i) {
        const QPointF& from = corners[i];
        const QPointF& to = corners[(i + 1) % 4];
        DrawAntialiasedLine(picture, from.x(), from.y(), to.x(), to.y(), edge);
    }
    return picture;
}

// The frame appears only if there is another picture to step to, so the visibility of the two step
// buttons must be settled before this call.
void TNavigator::UpdatePictureFrame()
{
    // isVisibleTo looks at the state relative to the navigator, so the answer is right even while
    // the navigator itself is not on screen.
    const bool stepping = m_picLast->isVisibleTo(this) || m_picNext->isVisibleTo(this);
    const bool shown = m_bildPanel->isVisibleTo(this) && stepping && !m_bildPanel->size().isEmpty();
    const int m = 16;
    const QRect panel = m_bildPanel->geometry();
    // Eight pixels larger than the panel on each side; lower() then puts it behind the panel,
    // which leaves just the margins to be seen.
    m_hinterBild->setGeometry(panel.x() - 8, panel.y() - 8, m + panel.width(), m + panel.height());
    m_hinterBild->lower();
    m_hinterBild->setVisible(shown);
    if (!shown)
        return;
    // The frame's colour is that of the panel's painted corner.
    const QColor edge = m_bildPanel->grab().toImage().pixelColor(0, 0);
    const QColor inside = ChangeColorBrightness(m_bildPanel->palette().color(QPalette::Window), -4);
    const QColor outside = palette().color(QPalette::Window);
    m_hinterBild->setPixmap(QPixmap::fromImage(DrawPictureFrame(m_hinterBild->size(), panel.topLeft() - m_hinterBild->pos(),
                                                                edge, m_bildPanel->frameWidth(), outside, inside)));
}

// Child markers stand in the margin left of the child boxes, ancestor markers right of the
// outermost column, each at the middle height of its box.
void TNavigator::PlaceMarkers()
{
    const int m = 16;
    for (int k = 0; k < 10; ++k) {
        const QRect box = m_layout.Children[k].Rect;
        m_mehrNeu[k]->move(int((m - m_mehrNeu[k]->width()) * 0.5), box.center().y() - m_mehrNeu[k]->height() / 2);
    }
    // Must pick the same column as UpdateAncestorMarkers, otherwise a marker would stand beside a
    // box it does not describe.
    const int c = 1 << (m_generations - 2);
    for (int i = 0; i < 32 && i < c; ++i) {
        const QRect box = m_layout.Slots[c + i].Rect;
        TNaviMarker* marker = m_nochMehrNeu[i];
        marker->move(box.right() + 1 + (m - marker->width()) / 2, box.center().y() - marker->height() / 2);
    }
}

void TNavigator::ShowPersonInfo(TPerson* person)
{
    if (!person) {
        m_info->clear();
        return;
    }
    QString text;
    if (Options().NavigatorTextKurz) {
        text = BuildPersonShortText(person);
    } else {
        // The whole text, as it would be copied.
        const TFullPersonText whole;
        // The object above is not passed on, so the call has to stay inside its scope.
        text = BuildPersonClipboardText(person);
    }
    // A line cannot break at a non-breaking space, so plain ones let the text wrap in the narrow
    // field.
    text.replace(QChar(0xA0), QLatin1Char(' '));
    m_info->setPlainText(text);
}

// A person's media and images are numbered separately, so the main picture's media index is
// translated into an image number first.
void TNavigator::ShowMainPicture(TPerson* person)
{
    ShowPicture(person, person ? person->ImageIndexOfMedia(person->PrimaryPictureIndex()) : -1);
}

// n counts images only. Either the picture is shown or the panel carries a caption that says why
// there is none.
void TNavigator::ShowPicture(TPerson* person, int n)
{
    m_pictureNumber = n;
    const int count = person ? person->CountImageMedia() : 0;
    const auto clear = [this](const QString& caption) {
        m_bildPanel->setText(caption);
        m_bild->clear();
        m_bild->hide();
        m_picLast->hide();
        m_picNext->hide();
        m_bildPanel->setToolTip(QString());
        // An empty path tells resizeEvent that there is no picture to fit again.
        m_picturePath.clear();
        UpdatePictureFrame();
    };
    if (count < 1) {
        clear(TranslateKey(QStringLiteral("NoPicture")));
        return;
    }
    if (!Options().NavigatorBild) {
        clear(TranslateKey(QStringLiteral("PictureSwitchedOff")));
        return;
    }
    // Out-of-range numbers are accepted: with three images 5 becomes 2, and -1, meaning no main
    // picture, becomes the first.
    n = std::clamp(n, 0, count - 1);
    m_pictureNumber = n;
    const int media = person->MediaIndexOfImage(n);
    const QString path = person->GetMediaPath(media);
    m_picturePath = path;
    m_picLast->setVisible(n > 0);
    m_picNext->setVisible(n < count - 1);
    // After the step buttons are set, because the frame depends on them.
    UpdatePictureFrame();
    const QString title = person->GetMediaTitleAt(media);
    m_bildPanel->setToolTip(title);
    m_bild->setToolTip(title);
    m_bildPanel->setText(QString());
    if (!QFileInfo::exists(path)) {
        m_bildPanel->setText(TranslateKey(QStringLiteral("PictureNotFound")));
        m_bild->hide();
        return;
    }
    // Loaded once near this size; fitted into the panel here.
    const QImage picture = CachedPicture(path, QSize(640, 640), false);
    // Null while the load is running or if the file cannot be read. When a load ends,
    // CachedPicture calls this method again with the same number.
    if (picture.isNull()) {
        m_bild->hide();  // comes when the load ends
        return;
    }
    const QSize area = m_bild->size();
    // Scaled from the shared picture at each call, so a new panel size needs no new load.
    m_bild->setPixmap(QPixmap::fromImage(picture.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_bild->show();
}

void TNavigator::PicLastClick()
{
    if (m_slots[1] && m_pictureNumber > 0)
        ShowPicture(m_slots[1], m_pictureNumber - 1);
}

void TNavigator::PicNextClick()
{
    if (m_slots[1] && m_pictureNumber < m_slots[1]->CountImageMedia() - 1)
        ShowPicture(m_slots[1], m_pictureNumber + 1);
}

// Handles the mouse for widgets that have no signals for it. Returning true ends the event, so the
// text field does not also select a word and the navigator does not also open its own menu.
bool TNavigator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_info->viewport()) {
        EditClick();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_bild || watched == m_bildPanel)) {
        // Other buttons do nothing, but their release is swallowed as well.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            BildClick();
        return true;
    }
    if (event->type() == QEvent::ContextMenu && (watched == m_bild || watched == m_bildPanel)) {
        OpenBildPopup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TNavigator::FillHistoryLists()
{
    const auto fill = [](QComboBox* combo, QToolButton* button, const QList<THistoryEntry>& list) {
        // The lists keep every visit; the boxes show the most recent ones so
        // that a step costs the same after thousands of visits.
        constexpr int kShown = 100;
        // Rebuilt from the start in the order of the history, newest first, so the position in the
        // box equals the index in the list. ZurueckClick and VorClick rely on that.
        combo->clear();
        for (int i = 0; i < list.size() && i < kShown; ++i)
            combo->addItem(list[i].Text);
        // With the newest entry preselected, the arrow beside the list goes exactly one step.
        combo->setCurrentIndex(list.isEmpty() ? -1 : 0);
        combo->setVisible(!list.isEmpty());
        button->setVisible(!list.isEmpty());
    };
    fill(m_personZurueck, m_zurueck, HistoryBack);
    fill(m_personVor, m_vor, HistoryForward);
}

// A new visit ends the way forward, as in a web browser. The name is stored as text now, so
// building the lists does not touch the persons.
void TNavigator::PushHistory(TPerson* person)
{
    HistoryForward.clear();
    HistoryBack.prepend({GetPersonListNameOpt(person, Options().NurRufnamenImNavigator), person});
}

// An occupied box becomes the centre; an empty one opens the dialog for the missing partner or
// parent. The centre box opens the editor.
void TNavigator::PersonClick(int slot)
{
    if (slot < 0 || slot > 63)
        return;
    if (slot == 1) {
        EditClick();
        return;
    }
    if (TPerson* p = m_slots[slot]) {
        CurrentPerson = p;
        // Flipping the lowest bit gives the other parent: a click on slot 4 brings slot 5 along as
        // partner, or null if that slot is empty.
        ShowPersonWithPartner(p, m_slots[slot ^ 1]);
    } else if (slot == 0 && m_slots[1]) {
        // The shown partnership has no partner yet.
        LinkPartner(m_partnerIndex, false);
        return;
    } else if (slot >= 2 && m_slots[slot / 2]) {
        TPerson* child = m_slots[slot / 2];
        const auto& add = NavigatorDialogs().AddParent;
        TPerson* parent = add ? add(child, QString(), true, slot % 2 == 0 ? 76 : 78) : nullptr;
        // No result, or the child itself, means there is nothing to edit. CurrentPerson is handed
        // over by value as the person to return to before AfterEditing changes it.
        if (parent && parent != child)
            AfterEditing(parent, CurrentPerson, nullptr);
    }
    RefreshMainFromNavigator();
}

// The number of families is one past the last index and therefore stands for a partnership that
// does not exist yet.
void TNavigator::AddEheClick()
{
    // The Add-partner button starts a new partnership; the new partner
    // becomes the centre afterwards.
    if (m_slots[1])
        LinkPartner(m_slots[1]->FamilyCount(), true);
}

// Serves two cases: completing the partnership shown, which returns to the centre with the new
// partner beside it, and starting a new one, which stays with the new partner.
void TNavigator::LinkPartner(int partnership, bool centreOnPartner)
{
    TPerson* centre = m_slots[1];
    const auto& link = NavigatorDialogs().LinkPartnership;
    if (!centre || !link)
        return;
    if (centreOnPartner)
        CurrentPerson = centre;
    TPerson* partner = link(centre, partnership);
    // A null result means no partner was linked, and the display is left as it is.
    if (partner && partner != centre) {
        if (centreOnPartner)
            AfterEditing(partner, nullptr, nullptr);
        else
            AfterEditing(partner, CurrentPerson, partner);
    }
    RefreshMainFromNavigator();
}

// Opens the editor for a new or linked person and then chooses the centre: back if that person
// still exists, otherwise whoever the editor has left in CurrentPerson.
void TNavigator::AfterEditing(TPerson* edited, TPerson* back, TPerson* partner)
{
    CurrentPerson = edited;
    if (const auto& open = MainCommandDialogs().OpenPersonEditor)
        open(edited, false);
    if (TMainForm* main = MainForm())
        main->UpdatePersonCount();
    // The editor may leave nobody selected; that empties the navigator instead of going on to
    // back.
    if (!CurrentPerson) {
        ShowPerson(nullptr);
        return;
    }
    // The person may have been deleted in the editor, so the pointer is looked up in the data
    // before it is used.
    if (back && IsPersonInData(back))
        CurrentPerson = back;
    if (partner && CurrentPerson != partner)
        ShowPersonWithPartner(CurrentPerson, partner);
    else
        ShowPerson(CurrentPerson);
}

// The popup can mean another person than the centre; without one remembered the centre is edited.
void TNavigator::EditClick(bool fromPopup)
{
    TPerson* person = fromPopup && m_contextPerson ? m_contextPerson : m_slots[1];
    const auto& open = MainCommandDialogs().OpenPersonEditor;
    if (!person || !open)
        return;
    SnapshotNaviBoxes();  // what the editor changes is forgotten afterwards
    CurrentPerson = person;
    open(person, false);
    // The editor may have moved to another person or deleted this one.
    if (CurrentPerson && !IsPersonInData(CurrentPerson))
        CurrentPerson = IsPersonInData(person) ? person : nullptr;
    ShowPerson(CurrentPerson);
    RefreshMainFromNavigator();
}

// k is the place on the page shown. A blank box adds a child, with the page start making it an
// index over all pages.
void TNavigator::KindClick(int k)
{
    if (TPerson* child = ChildAt(k)) {
        CurrentPerson = child;
        ShowPerson(child);
        return;
    }
    AddChildAt(m_childPageStart + k);
}

// Adds a child to the partnership shown. The index matters only without a partner; showChild
// decides whether the view ends on the child or returns to the centre.
void TNavigator::AddChildAt(int index, bool showChild)
{
    TPerson* centre = m_slots[1];
    const auto& add = NavigatorDialogs().AddChild;
    if (!centre || !add)
        return;
    CurrentPerson = centre;
    TPerson* other = m_partnerIndex >= 0 && m_partnerIndex < m_partnerList.size() ? m_partnerList[m_partnerIndex] : nullptr;
    int position;
    if (other) {
        // With a partner the child goes to the end of the centre's whole child list.
        position = centre->ChildCount();
    } else {
        // Translates the place among the children without another parent into a place in the full
        // list. A negative result means there is no such child, and the new one goes to the end.
        position = centre->ChildIndexOfNthWith(index, nullptr);
        if (position < 0)
            position = centre->ChildCount();
    }
    TPerson* child = add(centre, other, position);
    if (!child || child == centre)
        return;
    AfterEditing(child, showChild ? nullptr : centre, nullptr);
    RefreshMainFromNavigator();
}

void TNavigator::AddClick()
{
    // The button counts as the eighth child box of the page shown: without a
    // partner it places the new child before the eighth child that has no
    // other parent, or after the last child when there is none.
    constexpr int addButtonTag = 7;
    AddChildAt(m_childPageStart + addButtonTag, true);
}

void TNavigator::SwapClick()
{
    if (m_partnerList.isEmpty() || !m_slots[1])
        return;
    // Before the slots change, so that the boxes on screen are stored for the right persons.
    SnapshotNaviBoxes();
    // Goes round: with three partnerships the index runs 0, 1, 2 and back to 0.
    m_partnerIndex = (m_partnerIndex + 1) % int(m_partnerList.size());
    m_slots[0] = m_partnerList[m_partnerIndex];
    // Reads the new index. The ancestors do not depend on the partner, so their slots stay as they
    // are.
    LoadChildSlots(m_slots[1]);
    m_childPageStart = 0;
    Relayout();
}

// Goes back to the chosen entry one step at a time, so the persons skipped move to the forward
// list in order. With A, B, C behind X and B chosen, the forward list begins A, X, the back list
// keeps C, and B becomes the centre.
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
    // Shown without recording, since the loop has already moved the entries.
    ShowPersonEx(target, false);
}

// The mirror image of ZurueckClick: each person left goes to the front of the back list.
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
    // Pages start at multiples of ten, so any other start leaves room for a full step back.
    if (m_childPageStart == 0)
        return;
    m_childPageStart -= 10;
    Relayout();
}

void TNavigator::DownClick()
{
    m_childPageStart += 10;
    // Undoes the step if there is no further page, so the command does no harm on the last one.
    while (m_childPageStart > 0 && m_childPageStart >= m_childSlots.size())
        m_childPageStart -= 10;
    Relayout();
}

void TNavigator::SetGenerations(int generations)
{
    generations = std::clamp(generations, 5, 7);
    // Written even if the display does not change, so the option always holds the clamped value.
    Options().NavigatorGenerations = generations;
    if (m_trackBar->value() != generations)
        m_trackBar->setValue(generations);  // comes back here through valueChanged
    // If the slider was moved just above, its signal has already run this method with the new
    // value and done the work; the outer call ends here.
    if (m_generations == generations)
        return;
    m_generations = generations;
    // Before Relayout, because FillBox prefers a cached name to a newly built one.
    ForgetAllNaviNames();
    Relayout();
}

void TNavigator::resizeEvent(QResizeEvent*)
{
    Relayout();
    if (m_slots[1] && !m_picturePath.isEmpty())
        ShowPicture(m_slots[1], m_pictureNumber);  // fitted to the new panel size
}

void TNavigator::contextMenuEvent(QContextMenuEvent* event)
{
    // Beside the boxes (and on controls without a menu of their own): the
    // navigator-wide part of the person popup.  The person text keeps its own.
    OpenPersonPopup(nullptr, event->globalPos());
}

// Paints the connecting lines on the navigator itself. The boxes are child widgets and lie on top,
// so lines may run behind them.
void TNavigator::paintEvent(QPaintEvent*)
{
    if (!m_slots[1])
        return;
    QPainter p(this);
    const QColor line = ColorFromValue(Options().NavigatorLineColor);
    // Lines to slots that cannot be filled get a different brightness of the same colour.
    const auto pen = [&](bool fillable) { return QPen(fillable ? line : ChangeColorBrightness(line, 64), 2); };
    const QRect centre = m_slotBoxes[1]->geometry();
    const int centreRow = centre.center().y();
    // Children: a short line from each box to a vertical line that meets the
    // centre person's line.
    p.setPen(pen(true));
    const int joinX = centre.left() - 16;
    p.drawLine(joinX, centreRow, centre.left(), centreRow);
    // Starting from the centre's row makes the vertical line reach the centre even if all children
    // sit above or below it.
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
    // Ancestors: the outermost column is joined by a bracket half way between
    // the child's box and the parents' boxes; the inner columns overlap their
    // child's, so a line drops from 10 pixels left of the parent onto the
    // child's top edge (the box covers the part that runs behind it).
    const int outermost = m_generations - 1;
    for (int t = 2; t < 64; ++t) {
        TNaviBox* box = m_slotBoxes[t];
        TNaviBox* child = m_slotBoxes[t / 2];
        if (!box->isVisible() || !child->isVisible())
            continue;
        const QRect b = box->geometry(), c = child->geometry();
        const int childRight = c.right() + 1;
        const bool bracket = NaviSlotGeneration(t) == outermost && b.left() > childRight;
        // Example for the bracket: the child's box ends at 300 and the parent's starts at 340, so
        // the vertical line stands at 320.
        const int x = bracket ? b.left() - (b.left() - childRight) / 2 : b.left() - 10;
        p.setPen(pen(IsSlotFillable(t)));
        // Right of the child's box the line leaves at its middle height and then turns; otherwise
        // it starts at the child's top edge. Both end with a short piece to the parent's box.
        if (x > childRight) {
            p.drawLine(childRight, c.center().y(), x, c.center().y());
            p.drawLine(x, c.center().y(), x, b.center().y());
        } else {
            p.drawLine(x, c.top(), x, b.center().y());
        }
        p.drawLine(x, b.center().y(), b.left(), b.center().y());
    }
}

// ---- the main window's navigator ----------------------------------------------------------

TNavigator* Navigator()
{
    return g_navigator;
}

// Looks at the child page shown and at all slots, including those not displayed at the moment. The
// const is cast away only to compare pointers.
bool TNavigator::ShowsPerson(const TPerson* person) const
{
    if (!person)
        return false;
    for (int k = 0; k < 10; ++k)
        if (ChildAt(k) == person)
            return true;
    return m_slots.contains(const_cast<TPerson*>(person));
}

TNavigator* InstallNavigator()
{
    TMainForm* main = MainForm();
    if (!main)
        return nullptr;
    // Repeated calls return the same navigator; a new one is built only for a panel that has none.
    if (g_navigator && g_navigator->parentWidget() == main->NavigatorPanel())
        return g_navigator;
    QWidget* panel = main->NavigatorPanel();
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    g_navigator = new TNavigator(panel);
    layout->addWidget(g_navigator);

    return g_navigator;
}

// Connects the navigator with the main window's commands, the options and the fan chart. The hooks
// look the navigator up when they run, so this can be called before it exists.
void InstallNavigatorHooks()
{
    TMainFormHooks& h = MainFormHooks();
    h.ShowPerson = [](TPerson* person) {
        if (TNavigator* n = InstallNavigator())
            n->ShowPerson(person);
    };
    // Wraps an action so that it creates the navigator if needed and does nothing without a main
    // window.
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
    InstallNavigatorCommands(h.Commands);

    // The display cache after the options dialog's OK (name forms, numbers,
    // date forms) and after the data correction changed birth names (the
    // hints hold the names too).
    static int optionsHandler = -1;
    // Keeps the handler from being registered again if this function is called more than once.
    if (optionsHandler < 0)
        optionsHandler = AddOptionsAppliedHandler([](const TOptionsApplied& what) {
            // The cache holds texts and pictures while FillBox reads the colours from the options,
            // so a change of colours alone can keep it.
            if (!what.navigatorColours)
                ClearNaviCache();
            // Showing the same centre again refreshes all boxes, keeps the partner and records no
            // visit. Navigator() does not create one just for this.
            if (TNavigator* n = Navigator(); n && n->SlotPerson(1))
                n->ShowPersonEx(n->SlotPerson(1), false);
        });
    // A function that is already set is left in place.
    if (!OtherCommandWindows().ForgetNavigatorNames)
        OtherCommandWindows().ForgetNavigatorNames = [] { ForgetAllNaviTexts(); };
    // the fan chart draws the partner the navigator shows
    FanNavigatorShows() = [](const TPerson* person) {
        // Asked at each call, so the chart gets false, and no stale pointer, while there is no
        // navigator.
        const TNavigator* n = Navigator();
        return n && n->ShowsPerson(person);
    };
}

}  // namespace wzk
