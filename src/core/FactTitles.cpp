/*
 * Makes the display names of fact types, input modes and the current output, and appends date,
 * place and value to the running text of a fact list. An output title is picked from the options
 * and the view handed in, then turned into a valid file title. A clause is written in two steps:
 * StartClause adds comma and label and returns the separator, and EndClause must receive that
 * separator to join the pieces to the label. The public append functions differ in whether they
 * clean the place, keep a label without data, or add a suffix or value.
 */
#include "core/FactTitles.h"

#include "base/Encoding.h"
#include "base/FileNames.h"
#include "base/Markup.h"
#include "base/TextUtils.h"
#include "core/PlaceIndex.h"
#include "core/TagInfo.h"
#include "core/TagNames.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

namespace wzk {

// CurrentView may stay unset; GetCurrentOutputTitle then works with a default view.
TOutputTitleHooks OutputTitleHooks;

namespace {

// A type whose UTF-8 bytes were once taken as single characters comes back.
QString DecodeStored(const QString& text) { return DecodeAnsiOrUtf8(ToAnsiBytes(text)); }

// The text may still carry a tab and what follows it; GetFactTypeText cuts that off.
QString UserFactTypeName(const TTagList& list, const QString& key)
{
    return UnescapeLanguageText(DecodeStored(list.ValueOf(key)));
}

QString Joined(const QString& a, const QString& b) { return JoinNonEmpty(a, b, QStringLiteral(" - ")); }

// With birthdays and deathdays switched on this gives the two translated words joined by "+". With
// none switched on it is empty, and the title is the file title alone.
QString KindsOfAnniversaries()
{
    const TOptions& o = Options();
    QString kinds;
    if (o.GlGeburtstage)
        kinds = JoinNonEmpty(kinds, TranslateKey(QStringLiteral("Birthdays")), QStringLiteral("+"));
    if (o.GlHochzeitstage)
        kinds = JoinNonEmpty(kinds, TranslateKey(QStringLiteral("Weddingdays")), QStringLiteral("+"));
    if (o.GlTodestage)
        kinds = JoinNonEmpty(kinds, TranslateKey(QStringLiteral("Deathdays")), QStringLiteral("+"));
    return kinds;
}

QString TitleOfList(const TOutputView& view, const QString& fileTitle)
{
    const auto with = [&](const char16_t* key) { return Joined(fileTitle, TranslateKey(QString::fromUtf16(key))); };
    // Numbers without a case of their own, 9 to 12 among them, take the list title of the view.
    switch (Options().Liste) {
    case 0: return with(u"AncestorList");
    case 1: return with(u"DescendantList");
    case 2: return with(u"FamilyList");
    case 3: return Joined(fileTitle, KindsOfAnniversaries());
    case 4:
        if (!view.singleSheetPerson.isEmpty())
            return Joined(TranslateKey(QStringLiteral("PersonalSheet")), view.singleSheetPerson);
        return with(u"PersonalSheets");
    case 5: return with(u"ListOfPlaces");
    case 6: return with(u"ListOfNames");
    case 7: return with(u"FamilyFacts");
    case 8: return with(u"Tasklist");
    case 13: return with(u"ChristList");
    case 14: return with(u"WitnessList");
    default: return Joined(fileTitle, view.listTitle);
    }
}

QString RawOutputTitle(const TOutputView& view)
{
    const QString fileTitle = ExtractFileNameNoExt(CurrentFileName);
    const QString fanChart = TranslateKey(QStringLiteral("FanChart"));
    // The order of the tests is the order of precedence: a visible chart preview wins over a book
    // preview, and both win over the chosen list.
    if (view.chartPreviewVisible)
        return view.chartPreviewTag == 10 ? Joined(fanChart, view.chartTitle) : view.chartTitle;
    const QString& listTitle = view.listTitle;
    if (view.bookPreviewVisible && view.pagePrinterTag == 2) {
        const QString book = TranslateKey(QStringLiteral("Book"));
        // The file title is added only where the list title does not tell enough: a book without a
        // list title gives "Book - Smith" for the file "Smith", and a family book puts the file
        // title last. Other books show just their list title after the word.
        if (listTitle.isEmpty())
            return Joined(book, fileTitle);
        const QString title = Joined(book, listTitle);
        return listTitle == TranslateKey(QStringLiteral("FamilyBook")) ? Joined(title, fileTitle) : title;
    }
    // Ancestor and descendant lists with a title of their own show it without the file title. This
    // also comes before the chart page test below.
    if (!listTitle.isEmpty() && (Options().Liste == 0 || Options().Liste == 1))
        return listTitle;
    if (view.pagePrinterTag == 1)
        return view.chartPage == 11 ? Joined(fanChart, view.chartTitle) : view.chartTitle;
    return TitleOfList(view, fileTitle);
}

// Date, place and value come prepared by the caller: the renderer has cleaned
// the record values and may have added its own codes (link marks), which stay.
QString Place(const QString& place) { return CleanPlaceParts(place); }

// Steps shared by both clauses: the comma after the text and the label.
// Returns the separator between the label and what follows.
QChar StartClause(QString& text, const QString& label, bool hasClause, bool withLabel)
{
    QChar separator = u' ';
    // At the start of the text or of a line there is nothing to separate, so no comma is set. A
    // text already ending in a comma gets only the blank.
    if (hasClause && !text.isEmpty() && !text.endsWith(u'\n')) {
        if (!text.endsWith(u','))
            text += u',';
        text += u' ';
    }
    if (withLabel && !label.isEmpty()) {
        text += label;
        // An abbreviation such as "geb." stays on one line with its date.
        if (!label.endsWith(u':'))
            separator = QChar(0x00A0);
    }
    return separator;
}

// JoinNonEmpty(text, phrase, separator) in place, the phrase being the
// pieces joined as JoinWithSpace joins them: every fact line of a list
// passes here, so the pieces are read where they are.
void EndClause(QString& text, QChar separator, std::initializer_list<QStringView> pieces)
{
    // Removes the blank StartClause left behind the comma when no label followed. The separator
    // brings it back: "Farmer, " and "1900" give "Farmer, 1900" with one blank. When all pieces
    // are blank, only this trimming happens.
    TrimBlanksKeepingRoom(text);
    bool first = true;
    for (QStringView piece : pieces) {
        piece = TrimBlanksView(piece);
        if (piece.isEmpty())
            continue;
        // The separator stands only between the text and the first piece that is not blank; later
        // pieces are joined by plain blanks. So a missing date does not cost the label its
        // no-break space.
        if (!first)
            text += u' ';
        else if (!text.isEmpty())
            text += separator;
        first = false;
        text += piece;
    }
}

}  // namespace

QString GetFactTypeText(const QString& key)
{
    QString result;
    const qsizetype dot = key.indexOf(u'.');
    // A bare "EVEN" or "FACT" is a tag like any other.
    const QString head = dot < 0 ? QString() : key.left(dot);
    if (head == u"EVEN" || head == u"FACT") {
        const QString type = DecodeStored(key.mid(dot + 1));
        if (!type.isEmpty()) {
            if (TagInfo) {
                // The key does not tell whether the fact belongs to a person or a family, so the
                // persons' list is asked first and the families' list only when that gives
                // nothing.
                result = UserFactTypeName(TagInfo->IndiFactTexts, key);
                if (result.isEmpty())
                    result = UserFactTypeName(TagInfo->FamFactTexts, key);
            }
            if (result.isEmpty())
                result = type;
            // An entry without a tab is used whole here, whereas GetFactLabelEx ignores such an
            // entry.
            const qsizetype tab = result.indexOf(u'\t');
            if (tab >= 0)
                result.truncate(tab);
        }
    } else {
        result = LookupTranslation(key, false);
        // The language files name few tags; the GEDCOM tag names of the
        // language name them all.
        if (result.isEmpty() && TagNames && !key.isEmpty()) {
            const QString name = TagNames->GetTagPathText(key);
            if (name != key)
                result = name;
        }
    }
    // An untyped "EVEN." finds no name and comes back as it is, dot included.
    return result.isEmpty() ? key : result;
}

QString GetInputModeText()
{
    switch (Options().InputMode) {
    case 0: return TranslateKey(QStringLiteral("IMreadonly"));
    case 1: return TranslateKey(QStringLiteral("IMsimple"));
    case 2: return TranslateKey(QStringLiteral("IMcomplete"));
    default: return QString();
    }
}

QString GetOutputTitle(const TOutputView& view) { return MakeValidFileTitle(RawOutputTitle(view)); }

QString GetCurrentOutputTitle()
{
    return GetOutputTitle(OutputTitleHooks.CurrentView ? OutputTitleHooks.CurrentView() : TOutputView{});
}

QString AppendDatePlaceCore(const QString& text, const QString& label, const QString& placeText, const QString& dateText,
                            const QString& suffix, bool keepLabel)
{
    // The place is cleaned here, for all functions that pass through. Whoever calls
    // AppendCleanDatePlace directly must bring a place that is already clean.
    return AppendCleanDatePlace(text, label, Place(placeText), dateText, suffix, keepLabel);
}

namespace {

// The clause appended to the text in place.
void AppendDatePlaceClause(QString& result, const QString& label, QStringView place, QStringView date,
                           QStringView suffix, bool keepLabel)
{
    const TOptions& o = Options();
    const bool hasClause = !place.isEmpty() || !date.isEmpty();
    // Only an estimate to save reallocations; if blanks make the text a little longer, it simply
    // grows.
    result.reserve(result.size() + label.size() + o.TextBeforePlace1.size() + place.size() + date.size() +
                   suffix.size() + 4);
    // Without date and place the label is dropped unless keepLabel asks for it.
    const QChar separator = StartClause(result, label, hasClause, keepLabel || hasClause);
    // The text before the place goes with a place only.
    const QStringView before = place.isEmpty() ? QStringView() : QStringView(o.TextBeforePlace1);
    // With "in" as the text before the place, "Farmer", "geb.", "1900" and "Bonn" give "Farmer,
    // geb. 1900 in Bonn", or "Farmer, geb. in Bonn 1900" with the place first.
    if (!hasClause)
        EndClause(result, separator, {});
    else if (o.PlaceBeforeDate)
        EndClause(result, separator, {before, place, date});
    else
        EndClause(result, separator, {date, before, place});
    // The suffix follows after a plain blank, without a comma, and also when date and place are
    // empty.
    EndClause(result, u' ', {suffix});
}

}  // namespace

QString AppendCleanDatePlace(const QString& text, const QString& label, const QString& place, const QString& date,
                             const QString& suffix, bool keepLabel)
{
    // The clause's reserve sizes the copy.
    QString result = text;
    AppendDatePlaceClause(result, label, place, date, suffix, keepLabel);
    return result;
}

// Neither view may point into the text itself, because growing the text can move its buffer and
// leave the view dangling.
void AppendDatePlaceOfViews(QString& text, const QString& label, QStringView place, QStringView date)
{
    // A clean place is used where it lies, without a copy. Otherwise the cleaned string is a
    // temporary that lives until the call returns, long enough for the view taken of it.
    if (IsCleanPlace(place))
        AppendDatePlaceClause(text, label, place, date, {}, false);
    else
        AppendDatePlaceClause(text, label, CleanPlaceParts(place.toString()), date, {}, false);
}

QString AppendDatePlace(const QString& text, const QString& label, const QString& place, const QString& date)
{
    return AppendDatePlaceCore(text, label, place, date, QString(), false);
}

QString AppendDatePlaceLabel(const QString& text, const QString& label, const QString& place, const QString& date,
                             bool keepLabel)
{
    return AppendDatePlaceCore(text, label, place, date, QString(), keepLabel);
}

QString AppendDatePlaceSuffix(const QString& text, const QString& label, const QString& place, const QString& date,
                              const QString& suffix)
{
    return AppendDatePlaceCore(text, label, place, date, suffix, false);
}

QString AppendDatePlaceValue(const QString& text, const QString& label, const QString& placeText,
                             const QString& dateText, const QString& valueText)
{
    const QString& value = valueText;
    // Only a capital "Y" counts as no value here, while the labels ignore its case. This path also
    // uses TextBeforePlace1 and the PlaceBeforeDate order instead of the settings below.
    if (value.isEmpty() || value == u"Y")
        return AppendDatePlace(text, label, placeText, dateText);
    // The value is a clause of its own: the text gets its comma even when
    // date and place are empty (else the label would stick to the text).
    const TOptions& o = Options();
    QString result;
    result.reserve(text.size() + label.size() + o.TextBeforePlace2.size() + placeText.size() + dateText.size() +
                   value.size() + 4);
    result += text;
    const QChar separator = StartClause(result, label, true, true);
    const QString place = Place(placeText);
    const QStringView before = place.isEmpty() ? QStringView() : QStringView(o.TextBeforePlace2);
    const QStringView date = dateText;
    // The text before the place stays directly ahead of the place in each order. With "1900",
    // "Baker", "in" and "Bonn", index 0 gives "1900 Baker in Bonn" and index 4 "Baker 1900 in
    // Bonn". An index outside 0 to 5 leaves just the text and the label.
    switch (o.DPVSortIndex) {
    case 0: EndClause(result, separator, {date, value, before, place}); break;
    case 1: EndClause(result, separator, {date, before, place, value}); break;
    case 2: EndClause(result, separator, {before, place, date, value}); break;
    case 3: EndClause(result, separator, {before, place, value, date}); break;
    case 4: EndClause(result, separator, {value, date, before, place}); break;
    case 5: EndClause(result, separator, {value, before, place, date}); break;
    default: EndClause(result, separator, {}); break;
    }
    return result;
}

}  // namespace wzk
