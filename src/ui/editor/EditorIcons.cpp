/*
 * Paints the editor's small pictures in code, choosing each by its name. EditorTabIcon is the
 * entry: the first request for a name has Picture render it at three sizes through DrawPicture,
 * and the finished icon stays in a cache that later requests read. The drawing code works in a
 * square of 16 by 16 units, which Picture stretches to the pixel size wanted. SetEditorTabIcon
 * puts an icon on a page's tab and notes its name on the page, where EditorTabIconName reads it
 * back.
 */
#include "ui/editor/EditorIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTabWidget>

namespace wzk {

namespace {

// A person's head and shoulders in a colour, within a 16-unit square.
void DrawPerson(QPainter& p, const QColor& colour, qreal x, qreal scale, bool skirt)
{
    // x is the centre line in the painter's units and is not multiplied by scale, while heights
    // and widths are. At scale 1 the head reaches from 1.9 to 7.1, just above the body's top at 8.
    p.setPen(QPen(colour.darker(150), 0.8));
    p.setBrush(colour);
    p.drawEllipse(QPointF(x, 4.5 * scale / 1.0), 2.6 * scale, 2.6 * scale);
    QPainterPath body;
    // The skirt widens downwards: around x = 8 it runs from 5.8 to 10.2 at the top and from 3.2 to
    // 12.8 at the hem.
    if (skirt) {
        body.moveTo(x - 2.2 * scale, 8 * scale);
        body.lineTo(x + 2.2 * scale, 8 * scale);
        body.lineTo(x + 4.8 * scale, 15 * scale);
        body.lineTo(x - 4.8 * scale, 15 * scale);
    } else {
        body.addRoundedRect(QRectF(x - 4.5 * scale, 8 * scale, 9 * scale, 7 * scale), 2.5 * scale, 2.5 * scale);
    }
    // The skirt has only its top, right side and hem so far; closing adds the left side, which the
    // outline would otherwise lack.
    body.closeSubpath();
    p.drawPath(body);
}

// A name that matches no branch paints nothing, so the pixmap stays transparent. Pen and brush
// carry over from one shape to the next, so a branch must set them again wherever the look
// changes.
void DrawPicture(QPainter& p, const QString& name)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(70, 70, 70);
    if (name == u"calendar") {
        p.setPen(QPen(ink, 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 12));
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(1.5, 2.5, 13, 3.5));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // Columns start at 3, 5.8, 8.6 and 11.4 and rows at 7.5, 9.7 and 11.9; the last cell ends
        // at 13 by 13.2, inside the frame's 14.5.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(3 + col * 2.8, 7.5 + row * 2.2, 1.6, 1.3));
    } else if (name == u"vcard") {
        p.setPen(QPen(ink, 0.8));
        p.setBrush(QColor(250, 245, 220));
        p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 1.5, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 120, 200));
        p.drawEllipse(QPointF(4.5, 6.5), 1.8, 1.8);
        p.drawRoundedRect(QRectF(2, 8.5, 5, 3.5), 1.2, 1.2);
        p.setPen(QPen(ink, 1));
        for (qreal y : {5.5, 8.0, 10.5})
            p.drawLine(QPointF(8.5, y), QPointF(13.5, y));
    } else if (name == u"user") {
        DrawPerson(p, QColor(80, 130, 210), 8, 1, false);
    } else if (name == u"user_female") {
        DrawPerson(p, QColor(220, 90, 150), 8, 1, true);
    } else if (name == u"user_silhouette") {
        DrawPerson(p, QColor(130, 130, 130), 8, 1, false);
    } else if (name == u"users_men_women") {
        // Two figures need more than 16 units: the skirt around 13 reaches 17.8, which the factor
        // 0.8 brings down to 14.24. The woman is drawn first, so the man covers her where they
        // overlap.
        p.scale(0.8, 0.8);
        DrawPerson(p, QColor(220, 90, 150), 13, 1, true);
        DrawPerson(p, QColor(80, 130, 210), 6, 1, false);
    } else if (name == u"textfield") {
        p.setPen(QPen(ink, 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 4.5, 15, 7));
        p.setPen(QPen(QColor(30, 30, 30), 1.2));
        p.drawLine(QPointF(3, 6.2), QPointF(3, 9.8));
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.drawLine(QPointF(5, 8), QPointF(12.5, 8));
    } else if (name == u"book_addresses" || name == u"book") {
        const bool addresses = name == u"book_addresses";
        p.setPen(QPen(ink, 0.8));
        p.setBrush(addresses ? QColor(90, 150, 90) : QColor(160, 90, 50));
        p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1, 1);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 3.5, 7, 4));
        if (addresses) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(240, 200, 60));
            for (qreal y : {3.0, 7.0, 11.0})
                p.drawRect(QRectF(13.5, y, 2, 2));
        }
    } else if (name == u"page_white_text") {
        QPainterPath page;
        page.moveTo(3, 1.5);
        page.lineTo(10, 1.5);
        page.lineTo(13, 4.5);
        page.lineTo(13, 14.5);
        page.lineTo(3, 14.5);
        page.closeSubpath();
        p.setPen(QPen(ink, 0.8));
        p.setBrush(Qt::white);
        p.drawPath(page);
        p.setPen(QPen(QColor(120, 120, 120), 0.9));
        for (qreal y : {5.5, 7.5, 9.5, 11.5})
            p.drawLine(QPointF(5, y), QPointF(11, y));
    } else if (name == u"picture-zq") {
        p.setPen(QPen(ink, 0.8));
        p.setBrush(QColor(170, 210, 250));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 210, 50));
        p.drawEllipse(QPointF(11, 5.5), 1.6, 1.6);
        p.setBrush(QColor(70, 150, 70));
        QPainterPath hill;
        hill.moveTo(2, 13);
        hill.lineTo(6, 7);
        hill.lineTo(9, 11);
        hill.lineTo(11, 9);
        hill.lineTo(14, 13);
        hill.closeSubpath();
        p.drawPath(hill);
    } else if (name == u"lock") {
        p.setPen(QPen(QColor(120, 120, 120), 1.6));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the
        // ellipse. It ends at height 5.5, where the two straight lines take over.
        p.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
        p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 7.5));
        p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 7.5));
        p.setPen(QPen(ink, 0.8));
        p.setBrush(QColor(230, 180, 40));
        p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7), 1, 1);
    } else if (name.startsWith(u"battery")) {
        // "battery_low", "battery_half", "battery_full": the share filled.
        const qreal share = name == u"battery_full" ? 1.0 : name == u"battery_half" ? 0.5 : 0.2;
        // The limits lie between the possible shares: 1.0 gives green, 0.5 amber and 0.2 red.
        // Another name starting with "battery" counts as low.
        const QColor fill = share > 0.9 ? QColor(60, 170, 60) : share > 0.4 ? QColor(230, 180, 40) : QColor(210, 60, 50);
        p.setPen(QPen(ink, 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 4.5, 13, 7));
        p.setBrush(ink);
        p.drawRect(QRectF(13.5, 6.5, 2, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        // The inside is 11 units wide, so the three levels fill 11, 5.5 or 2.2 of it.
        p.drawRect(QRectF(1.5, 5.5, 11 * share, 5));
    } else if (name == u"comment") {
        p.setPen(QPen(ink, 0.8));
        p.setBrush(QColor(255, 250, 200));
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 9), 2, 2);
        p.drawPolygon(QPolygonF({QPointF(4, 11.5), QPointF(4, 14.5), QPointF(7.5, 11.5)}));
    } else if (name.startsWith(u"barchart-")) {
        // "barchart-1" to "barchart-4": as many bars filled as the quality is high.
        const int filled = name.mid(9).toInt();
        p.setPen(QPen(ink, 0.6));
        for (int i = 0; i < 4; ++i) {
            // With "barchart-2" bars 0 and 1 are blue and the other two grey. An ending that is no
            // number reads as 0 and leaves all four grey.
            p.setBrush(i < filled ? QColor(60, 130, 200) : QColor(225, 225, 225));
            const qreal h = 4 + i * 3;
            p.drawRect(QRectF(1.5 + i * 3.5, 15 - h, 2.5, h - 0.5));
        }
    } else if (name == u"button_red" || name == u"button_yellow" || name == u"button_green") {
        // The priorities of research tasks: high, medium, low.
        const QColor fill = name == u"button_red"      ? QColor(210, 60, 50)
                            : name == u"button_yellow" ? QColor(230, 180, 40)
                                                       : QColor(60, 170, 60);
        p.setPen(QPen(fill.darker(140), 0.8));
        p.setBrush(fill);
        p.drawEllipse(QRectF(3, 3, 10, 10));
    } else if (name == u"information") {
        p.setPen(QPen(QColor(30, 80, 160), 0.8));
        p.setBrush(QColor(60, 120, 210));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7, 3.5, 2, 2));
        p.drawRect(QRectF(7, 6.5, 2, 6));
    } else if (name == u"accept_button") {
        p.setPen(QPen(QColor(40, 120, 40), 0.8));
        p.setBrush(QColor(80, 180, 80));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5)}));
    }
}

QPixmap Picture(const QString& name, int edge)
{
    QPixmap pm(edge, edge);
    // A new pixmap has undefined contents; without this fill the unpainted parts would show
    // garbage.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // For an edge of 24 the factor is 1.5, so unit 8 lands on pixel 12, and pen widths grow alike.
    p.scale(edge / 16.0, edge / 16.0);
    DrawPicture(p, name);
    return pm;
}

}  // namespace

QIcon EditorTabIcon(const QString& name)
{
    // The cache has no lock and pixmaps belong to the GUI thread, so call this only from there.
    static QHash<QString, QIcon> cache;
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    QIcon icon;
    for (int edge : {16, 24, 32})
        icon.addPixmap(Picture(name, edge));
    // Blank icons of unknown names are kept as well.
    cache.insert(name, icon);
    return icon;
}

void SetEditorTabIcon(QTabWidget* tabs, QWidget* page, const QString& name)
{
    if (!tabs || !page)
        return;
    // The name is noted before the tab is looked up, so a page that is not in these tabs still
    // keeps it although no icon is set.
    page->setProperty("tabIcon", name);
    const int index = tabs->indexOf(page);
    if (index >= 0)
        tabs->setTabIcon(index, EditorTabIcon(name));
}

QString EditorTabIconName(const QWidget* page)
{
    // A null page and a page that never got a picture both give an empty string.
    return page ? page->property("tabIcon").toString() : QString();
}

}  // namespace wzk
