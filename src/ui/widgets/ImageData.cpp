/*
 * Serves pictures and icons by collection and entry name. The fixed name table decides what
 * exists: Picture first asks Names, so a name outside the table gives a null pixmap even if a
 * resource of that name is there. A listed name is loaded from the resources or, if there is no
 * such file, painted by DrawnPicture. Icon calls Picture twice, for the plain name and for its "
 * dis" partner, and relies on that null result to tell that an entry has no partner. The table is
 * the one thing the calls share; pictures are loaded or drawn anew each time.
 */
#include "ui/widgets/ImageData.h"

#include "base/Product.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QPainter>

namespace wzk {

namespace {

// Cuts at each "|" and trims nothing, so blanks belong to the name: "Vista-usb - portable " in
// "ic" is found only with its final blank.
QStringList SplitFields(const char* list) { return QString::fromUtf8(list).split(u'|'); }

// The table is built on the first call and never changed afterwards, so references into it stay
// valid for the callers of Names.
const QHash<QString, QStringList>& Collections()
{
    // Adjacent literals are joined before the split, so a line that continues must end in "|";
    // without it the last name and the first of the next line would fuse into one entry.
    static const QHash<QString, QStringList> c = {
        {QStringLiteral("ic"), SplitFields("Wurzelkorb-Text 868x184 - transparent|Vista-usb - portable |Vista-usb - portable - 300x48")},
        {QStringLiteral("ic32"),
         SplitFields("add dis|add|arrow_branch dis|arrow_branch|arrow_refresh dis|arrow_refresh|delete dis|delete|folder_go dis|"
               "folder_go|layer_select dis|layer_select|minus dis|minus|picture_go dis|picture_go|plus dis|plus|redo dis|"
               "redo|update dis|update|book_add dis|book_add|book_edit dis|book_edit|picture_add dis|picture_add|"
               "picture_delete dis|picture_delete|arrow-up dis|arrow-up|arrow-down dis|arrow-down|arrow-left dis|"
               "arrow-left|right-arrow dis|right-arrow|arrow_left dis|arrow_left|table dis|table|user dis|user|"
               "Icon-Christening dis|Icon-Christening|Icon-Marriage dis|Icon-Marriage|goto_user dis|goto_user|printer dis|"
               "printer|application_form_delete dis|application_form_delete|information|information dis|filter dis|filter|"
               "cancel dis|cancel|pencil dis|pencil|star-left|star-right|comments_delete dis|comments_delete|"
               "textfield_delete dis|textfield_delete|document_empty|help|key_solid|keyboard|world|zoom|"
               "folder_vertical_document|world_help|folder_vertical_document_blue|folder_vertical_document_red|"
               "accept_button dis|accept_button|battery_full|battery_half|battery_low|book|book_addresses|button_green|"
               "button_red|button_yellow|calendar|comment|lock|page_white_text|picture-zq|traffic_lights|users_men_women|"
               "vcard|barchart-1|barchart-2|barchart-3|barchart-4|user_female|battery|user_silhouette|empty|document_image|"
               "house|ring|text_signature|tombstone|users_3|more|cross|myheritage|picture|text_list_bullets|check_boxes|"
               "text_drama|filter_add|globe_model|check_boxes_checked dis|check_boxes_checked|check_boxes_unchecked dis|"
               "check_boxes_unchecked|page_copy|diskette dis|diskette|clipboard_empty dis|clipboard_empty|"
               "clipboard_persons_add dis|clipboard_persons_add|clipboard_persons_del dis|clipboard_persons_del|"
               "application_form dis|application_form|directory_listing dis|directory_listing|textfield|tasks_add dis|"
               "tasks_add|clipboard_persons|lightbulb|lightbulb_add|token_match_character|font|gear")},
        {QStringLiteral("ic48"),
         SplitFields("delete|delete dis|play back|play back dis|check|check dis|eject|eject dis|menu|menu dis|play|play dis|"
               "previous|previous dis|setting|setting dis|share|share dis|skip|skip dis|check green|check green dis|cross|"
               "cross dis|four-arrows|zoom-out|tool (1)|tool|window|gallery|add-user-2|arrow-11|arrow-141|arrow-203|edit|"
               "text-bg-color|redo-3|undo-3|minus small|plus small|Icon-Name|Icon-Birth|Icon-Religion|Icon-Christening|"
               "Icon-Job|Icon-Marriage|Icon-Rose|Icon-Burial|inet 0|inet 1|inet 2|inet 3|inet 4|inet 5|inet 6|inet 7|"
               "inet 8|inet 9|inet 10|inet unknown|watchlist2|watchlist2 dis|watchlist_add|watchlist_del")},
        {QStringLiteral("ic64"),
         SplitFields("user_add|emergency exit|document_todo|sort_ascending|text_replace|internet_search|internet_search_found|"
               "tasks|key|user_search|open_book|book_addresses|book|chart_organisation|directory_listing|diskette|"
               "folder_vertical_document|globe_model|goto_user|help|house_one|user|zoom|bullet_arrow_left blue|"
               "bullet_arrow_left_2 blue|bullet_arrow_right blue|bullet_arrow_right_2 blue|cancel|google_webmaster_tools|"
               "layer_resize|new|printer|setting_tools|text_align_justity|text_height|text_resize|text_width|zoom_in|"
               "zoom_out|clipboard_persons|application_form|clipboard_persons_add|delete")},
    };
    return c;
}

// A drawn picture for an entry the resources do not hold.
QPixmap DrawnPicture(const QString& collection, const QString& name, const QSize& size)
{
    QPixmap pm(size);
    // A new pixmap has undefined contents; the fill makes the area around the text and the rounded
    // corners see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (collection == QLatin1String("ic")) {
        const bool logo = name.startsWith(QLatin1String("Wurzelkorb"));
        QFont f(QStringLiteral("Sans Serif"));
        f.setBold(true);
        // Integer percentages of the height: a logo 184 high gets 101 pixels, a badge 48 high gets
        // 28. The lower bound of 8 keeps the size positive for tiny pictures.
        f.setPixelSize(qMax(8, size.height() * (logo ? 55 : 60) / 100));
        p.setFont(f);
        if (!logo) {
            p.setBrush(QColor(0, 120, 200));
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(QRectF(pm.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
        // The badge's background was drawn without a pen, and text is drawn with the pen, so it
        // has to be set again here.
        p.setPen(logo ? QColor(60, 110, 40) : Qt::white);
        p.drawText(pm.rect(), Qt::AlignCenter, logo ? ProductName() : QStringLiteral("portable"));
        return pm;
    }
    const bool disabled = name.endsWith(QLatin1String(" dis"));
    // The remainder keeps the hue within 0 to 359. It depends on the whole name, so entries with
    // the same first letter can still differ in colour.
    const QColor tile = disabled ? QColor(190, 190, 190) : QColor::fromHsv(int(qHash(name.left(name.size() - (disabled ? 4 : 0))) % 360), 90, 200);
    p.setBrush(tile);
    p.setPen(tile.darker(130));
    // The inset of one pixel keeps the outline inside the pixmap; at 32x32 the corner radius is
    // about 5.3.
    p.drawRoundedRect(QRectF(pm.rect()).adjusted(1, 1, -1, -1), size.width() / 6.0, size.height() / 6.0);
    QFont f;
    f.setBold(true);
    f.setPixelSize(qMax(6, size.height() / 2));
    p.setFont(f);
    p.setPen(disabled ? QColor(120, 120, 120) : Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, name.left(1).toUpper());
    return pm;
}

}  // namespace

const QStringList& TImageData::Names(const QString& collection)
{
    // Static because a reference to it is returned and must outlive the call.
    static const QStringList none;
    const auto& c = Collections();
    const auto it = c.find(collection);
    return it == c.end() ? none : *it;
}

QPixmap TImageData::Picture(const QString& collection, const QString& name, const QSize& size)
{
    if (!Names(collection).contains(name))
        return {};
    const QString resource = QStringLiteral(":/images/%1/%2.png").arg(collection, name);
    // The aspect ratio is kept, so a loaded picture may be smaller than the size asked for: 300x48
    // fitted into 32x32 becomes 32x5. A drawn picture has exactly that size.
    if (QFile::exists(resource))
        return QPixmap(resource).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return DrawnPicture(collection, name, size);
}

QIcon TImageData::Icon(const QString& collection, const QString& name)
{
    // Any other collection, "ic" included, gets 32.
    const int edge = collection == QLatin1String("ic48") ? 48 : collection == QLatin1String("ic64") ? 64 : 32;
    const QSize size(edge, edge);
    QIcon icon;
    const QPixmap normal = Picture(collection, name, size);
    if (normal.isNull())
        return icon;
    icon.addPixmap(normal, QIcon::Normal);
    // "lock" in "ic32" has no " dis" entry, so only the normal picture is set and Qt derives the
    // disabled look from it. A name that already ends in " dis" finds no partner either.
    const QPixmap disabled = Picture(collection, name + QStringLiteral(" dis"), size);
    if (!disabled.isNull())
        icon.addPixmap(disabled, QIcon::Disabled);
    return icon;
}

}  // namespace wzk
