/*
 * Words and paints the text lines of person frames. FrameItemText turns a data item code into a
 * line with the help of the name, event and place functions; the marriage text is built apart from
 * it. Painting goes through DrawFrameText, which lets FitFrameLine shrink or cut the text, or
 * through DrawFrameNameLine, which also underlines the call name. Both use FrameSlotCount to
 * divide the box, so the chosen data items decide where a line stands. Both leave their font, pen
 * and brush set in the painter.
 */
#include "charts/FrameTexts.h"

#include "base/TextUtils.h"
#include "core/CallNames.h"
#include "core/LifeDates.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/PlaceIndex.h"
#include "dates/LenientDates.h"
#include "render/RecordingDevice.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace wzk {

QString TidyPlace(const QString& place, const TChartOptions& options);

namespace {

// Blanks and control characters off both ends.
QString TrimLine(const QString& text)
{
    qsizetype a = 0, b = text.size();
    auto skip = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    while (a < b && skip(text[a]))
        ++a;
    // Stops at a, so a text of nothing but blanks ends with a == b and gives an empty string.
    while (b > a && skip(text[b - 1]))
        --b;
    return text.mid(a, b - a);
}

QString Upper(const QString& text, bool upper) { return upper ? text.toUpper() : text; }

QString TitleOf(const TPerson* person)
{
    // The prefix inside the name goes before the separate title record, which serves when the
    // prefix is empty.
    const QString prefix = person->GetValueByPath(u"NAME.NPFX");
    return prefix.isEmpty() ? person->GetValueByPath(u"TITL") : prefix;
}

QString BirthNameForm(const TPerson* person)
{
    // The joining blanks are written even when a part is empty, so a plain surname comes out as "
    // Meyer " and callers have to trim it.
    return person->GetValueByPath(u"NAME.SPFX") + u' ' + Upper(person->GetSurname(), Options().FNUppercase) +
           u' ' + person->GetValueByPath(u"NAME.NSFX");
}

// The record number written after the surname in outputs.
QString RecordNumber(const TPerson* person)
{
    const TOptions& o = Options();
    if (!o.NumInOutputs)
        return QString();
    switch (o.NoAfterName2) {
    case 1: {
        const QString rin = person->GetValueByPath(u"RIN");
        return o.ShortenRINs ? GetTextAfter(rin, QStringLiteral(":")) : rin;
    }
    case 2:
        return person->GetValueByPath(u"REFN");
    case 3:
        // Works on a copy of the id: "@I12@" becomes "I12".
        return QString(person->GetXrefId()).remove(u'@');
    default:
        return QString();
    }
}

QString DateOrYear(const QString& date, const TChartOptions& options)
{
    if (date.isEmpty())
        return options.UnbekanntesDatum ? QStringLiteral("...") : QString();
    return options.NurJahreszahlen ? YearOfDateText(date) : date;
}

QString EventDateText(const TEventTexts& e, const TChartOptions& options)
{
    // Christening or burial steps in only for an empty main date and only with a date of its own.
    // The sign changes with it, so that the text names the event the date belongs to.
    const bool alt = options.AlternativKirchdatum && e.date.isEmpty() && !e.altDate.isEmpty();
    return JoinWithSpace(alt ? e.altSign : e.sign, DateOrYear(alt ? e.altDate : e.date, options));
}

QString EventPlaceText(const TEventTexts& e, const TChartOptions& options)
{
    bool alt = false;
    if (options.AlternativKirchdatum) {
        // When the date line is shown, the place follows the same choice, so both lines tell of
        // one event. With a birth in Bonn without a date and a dated christening in Köln, the
        // place is Köln; if the date item is not chosen, the known birth place stays and the line
        // says Bonn.
        if (options.HasDataItem(e.dateItem))
            alt = e.date.isEmpty() && !e.altDate.isEmpty();
        else
            alt = e.place.isEmpty() && !e.altPlace.isEmpty();
    }
    return TidyPlace(alt ? e.altPlace : e.place, options);
}

}  // namespace

QString GivenNamesWithTitle(TPerson* person, const TChartOptions& options, bool withTitle)
{
    // withTitle is the caller's word on whether this line carries the title; FrameItemText clears
    // it when the surname line does.
    const QString prefix = withTitle && options.TitelInklusive ? TitleOf(person) : QString();
    const QString names = options.NurErsterVorname
                              ? person->GetCallNameOrFirstGiven()
                              : MarkCallName(person->GetGivenNames(), person->GetValueByPath(u"NAME._RUFNAME"));
    return TrimLine(JoinWithSpace(prefix, names));
}

TEventTexts BirthTexts(const TPerson* p)
{
    // Filled by position: main date and place, alternative date and place, the two signs, then the
    // item codes that EventPlaceText looks up. Reordering the fields of TEventTexts would mix them
    // up silently where types agree.
    return {p->GetBirthDate(), p->GetBirthPlace(), p->GetChristeningDate(), p->GetChristeningPlace(),
            Options().geboren, Options().getauft, diBirthDate, diBirthPlace};
}

TEventTexts DeathTexts(const TPerson* p)
{
    return {p->GetDeathDate(), p->GetDeathPlace(), p->GetBurialDate(), p->GetBurialPlace(),
            Options().gestorben, Options().begraben, diDeathDate, diDeathPlace};
}

QString TidyPlace(const QString& place, const TChartOptions& options)
{
    // Cleaned before shortening, so that GetShortPlaceName works on the tidied parts.
    QString p = CleanPlaceParts(place);
    if (!p.isEmpty() && options.OrtstexteKuerzen)
        p = GetShortPlaceName(p);
    return p;
}

QString FrameFamilyName(const TPerson* person)
{
    const TOptions& o = Options();
    QString text;
    bool married = false;
    // Mode 0 gives the birth name. Other modes prefer the married name and fall back to the birth
    // name when none is recorded.
    if (o.FamilyNameMode != 0) {
        text = Upper(person->GetValueByPath(u"NAME._MARNM"), o.FNUppercase);
        married = !text.isEmpty();
    }
    if (!married)
        text = BirthNameForm(person);
    // Mode 2 adds the birth name after its sign, as in "Schmidt née Meyer". The comparison ignores
    // case, so a name that differs just in capitals is not repeated.
    if (o.FamilyNameMode == 2 && married) {
        QString birth = BirthNameForm(person).trimmed();
        if (!birth.isEmpty() && birth.compare(text, Qt::CaseInsensitive) != 0)
            text = (text + u' ' + (o.Geburtsname + u' ' + birth).trimmed()).trimmed();
    }
    return text;
}

QString FamilyNameWithNumber(const TPerson* person)
{
    QString text = FrameFamilyName(person);
    const QString number = RecordNumber(person);
    if (!number.isEmpty())
        text = JoinWithSpace(text, u'[' + number + u']');
    return TrimLine(text);
}

QString FrameSurnameText(TPerson* person, const TChartOptions& options)
{
    QString text = FamilyNameWithNumber(person);
    // The counterpart of the test for diGivenNames in FrameItemText; change both together. Between
    // them the title appears once: on the surname when it comes first or stands alone, otherwise
    // on the given names.
    if (options.TitelInklusive && (options.GeburtsnameZuerst || !options.HasDataItem(diGivenNames)))
        text = JoinWithSpace(TitleOf(person), text);
    return TrimLine(text);
}

QString FrameItemText(TPerson* person, int code, const TChartOptions& options)
{
    if (!person)
        return QString();
    switch (code) {
    case diShortName:
        // The name forms here take the call name and title options directly, since one line holds
        // the whole name.
        return TrimLine(GetPersonDisplayNameEx(person, nullptr, options.NurErsterVorname, options.TitelInklusive, true));
    case diGivenNames:
        // the title goes with the surname when that line comes first
        return GivenNamesWithTitle(person, options,
                                   !(options.GeburtsnameZuerst && options.HasDataItem(diSurname)));
    case diSurname:
        return FrameSurnameText(person, options);
    case diBirthDate:
        return TrimLine(EventDateText(BirthTexts(person), options));
    case diBirthPlace:
        return TrimLine(EventPlaceText(BirthTexts(person), options));
    case diDeathDate: {
        const TEventTexts e = DeathTexts(person);
        // a living person's missing death stays blank, without sign or "..."
        if (e.date.isEmpty() && person->IsLivingCached())
            return QString();
        return TrimLine(EventDateText(e, options));
    }
    case diDeathPlace:
        return TrimLine(EventPlaceText(DeathTexts(person), options));
    case diOccupation:
        return TrimLine(person->GetOccupation());
    case diReligion:
        return person->GetReligion();
    case diLifeDates:
        return TrimLine(GetChartFrameText(person, options.NurJahreszahlen));
    // Marriage items have no text here; they end in this branch with an empty line.
    default:
        return QString();
    }
}

QString FormatMarriageText(const QString& date, const QString& place, bool placeToo, const TChartOptions& options)
{
    QString t = Options().geheiratet;
    bool dateWritten = false;
    if (options.HasDataItem(diMarriageDate)) {
        if (date.isEmpty())
            t = options.UnbekanntesDatum ? JoinWithSpace(t, QStringLiteral("...")) : t;
        else
            t = JoinWithSpace(t, options.NurJahreszahlen ? YearOfDateText(date) : date);
        // Set whenever the date item is chosen, even if the date is empty. The place then needs
        // placeToo: with both items chosen, GetMarriageText gives the sign and the date, and with
        // the place item alone the sign and the place.
        dateWritten = true;
    }
    if ((!dateWritten || placeToo) && options.HasDataItem(diMarriagePlace)) {
        const QString p = TidyPlace(place, options).trimmed();
        if (!p.isEmpty())
            t = JoinWithSpace(t, p);
    }
    return t;
}

QString GetMarriageText(const QString& date, const QString& place, const TChartOptions& options)
{
    return FormatMarriageText(date, place, false, options);
}

int FrameSlotCount(const TChartOptions& options)
{
    // asked for every line of every frame: counted without a list
    int slotCount = 0;
    for (int i = 0; i < kDataItemCount; ++i) {
        const int code = DataItems()[i].code;
        // Checked flags and data items share one index. The marriage items are left out because
        // they take no line in the frame.
        if (options.DataItemChecked[i] && code != diMarriageDate && code != diMarriagePlace)
            ++slotCount;
    }
    // At least 1, because the painters divide the box height by this count.
    return std::max(1, slotCount);
}

QString CutTextToWidth(const QFont& font, QPaintDevice* device, const QString& text, int width)
{
    const int tw = TextAdvance(font, device, text);
    if (tw <= width)
        return text;
    QString cut = text;
    // Shortens a long text before the exact fitting: 1000 characters of 5000 pixels for a width of
    // 100 give 20, doubled plus 4 makes 44. The doubling leaves room for narrow letters at the
    // start, so that the ellipsis fitting still has something to cut.
    if (tw > 0)
        cut.truncate(std::min(text.size(), qsizetype(double(text.size()) * std::max(0, width) / tw) * 2 + 4));
    return FitTextWithEllipsis(QFontMetrics(font, device), cut, width);
}

TFittedLine FitFrameLine(const QString& family, int frameFontSize, const QString& text, int width, int height,
                         QPaintDevice* device, bool bold)
{
    QFont font(family);
    font.setBold(bold);
    // Without hinting the width follows the point size closely, which the proportional shrinking
    // below relies on.
    font.setHintingPreference(QFont::PreferNoHinting);
    TFittedLine r;
    r.pointSize = frameFontSize;
    r.text = text;
    auto measure = [&] {
        // Qt takes no point size below 1, while the shrinking can round down to 0.
        font.setPointSize(std::max(1, r.pointSize));
        r.width = TextAdvance(font, device, r.text);
        r.height = DeviceFontMetrics(font, device).height();
    };
    measure();
    if (r.width > width || r.height > height) {
        if (r.height > height && r.height > 0)
            r.pointSize = int(double(r.pointSize) * height / r.height);
        if (r.width > width && r.width > 0) {
            // Rounded down so that the text stays within the width: 10 points at 300 pixels for a
            // width of 200 give 6.
            r.pointSize = int(double(r.pointSize) * width / r.width);
            // Below 2 points the text is cut instead of shrunk further. Ten points at 2000 pixels
            // for a width of 200 would give 1, so the size goes to 2 and the end is cut off.
            if (r.pointSize < 2) {
                r.pointSize = std::min(2, frameFontSize);
                font.setPointSize(std::max(1, r.pointSize));
                r.text = CutTextToWidth(font, device, r.text, width);
            }
        }
        r.pointSize = std::min(r.pointSize, frameFontSize);
        // Measured again because DrawFrameText centres with the width and height of the final size
        // and text.
        measure();
    }
    return r;
}

bool HaloWanted(const QColor& colour)
{
    const TOptions& o = Options();
    if (o.UseBackgroundPicture)
        return true;
    // On a plain colour the halo depends on the contrast colour being exactly the first background
    // colour; with neither background switched on there is none.
    return o.UseBackgroundColor &&
           (o.BackgroundColorGradient || ContrastTextColor(colour) == ColorFromValue(o.BackgroundColor1));
}

TFittedLine DrawFrameText(QPainter& painter, const TChartOptions& options, int frameFontSize,
                          const TFrameLineBox& box, const QString& text, bool halo, QPoint* at, bool bold)
{
    const QColor colour = ColorFromValue(options.FrameFontColor);
    // Reads the pen the caller left in the painter, so it must stay ahead of setPen below.
    const bool withHalo = halo && HaloWanted(painter.pen().color());
    int x = box.x, width = box.width;
    // A negative width reaches left from x: x = 100 and width -40 become x = 60 and width 40.
    if (width < 0) {
        x += width;
        width = -width;
    }
    const TFittedLine line = FitFrameLine(options.FrameFont, frameFontSize, text, width, box.height, painter.device(), bold);
    const int slotCount = FrameSlotCount(options);
    const int tx = x + (width - line.width) / 2;
    const int ty = box.number == -1 ? box.y + box.line * box.height + (box.height - line.height) / 2
                                     : box.y + (box.height / slotCount) * box.line;
    // Must match the font built in FitFrameLine, or the measured width no longer fits the text
    // drawn and the centring is off.
    QFont font(options.FrameFont);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPointSize(std::max(1, line.pointSize));
    painter.setFont(font);
    if (withHalo) {
        // The ring grows with the type: 10 points give 4, 22 points reach the limit of 10, and 1
        // point gives 0 and no ring.
        const int o = std::min(10, int(std::lround(line.pointSize / 2.3)));
        if (o > 0) {
            QImage ring(line.width + o, line.height + o, QImage::Format_ARGB32_Premultiplied);
            ring.fill(Qt::transparent);
            QPainter rp(&ring);
            QFont rf = font;
            rf.setStyleStrategy(QFont::NoAntialias);
            rp.setFont(rf);
            rp.setPen(ContrastTextColor(colour));
            // Copies shifted by 0 to o - 1 in both directions merge into a thick shape. The
            // picture is then set back by o / 2, so for o = 4 the copies lie from -2 to +1 around
            // the text.
            for (int i = 0; i < o; ++i)
                for (int j = 0; j < o; ++j)
                    DrawTextPlain(rp, i, j, line.text);
            // The inner painter has to finish before its image is drawn.
            rp.end();
            painter.drawImage(tx - o / 2, ty - o / 2, ring);
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(colour);
    // ty is the top of the line, so the ascent is added to reach the baseline.
    DrawTextAtBaseline(painter, QPointF(tx, ty + DeviceFontMetrics(painter.font(), painter.device()).ascent()),
                       line.text);
    if (at)
        *at = QPoint(tx, ty);
    return line;
}

void DrawFrameNameLine(QPainter& painter, const TChartOptions& options, int frameFontSize,
                       const TFrameLineBox& box, const QString& text, bool bold)
{
    const int slotCount = FrameSlotCount(options);
    int x = box.x, y = box.y, width = box.width;
    if (width < 0) {
        x += width;
        width = -width;
    }
    QFont font(options.FrameFont);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPointSize(std::max(1, frameFontSize));
    // Measuring goes by the text without marks, since the marks are not drawn and would push the
    // name off centre.
    QString plain = RemoveCallNameMarks(text);
    QString marked = text;
    QPaintDevice* device = painter.device();
    const int tw = TextAdvance(font, device, plain);
    if (tw > width && tw > 0) {
        // Shrunk in proportion and rounded down: 10 points at 250 pixels for a width of 200 give
        // 8.
        font.setPointSize(std::max(1, int(double(frameFontSize) * width / tw)));
        // the smaller line stays centred in its slot
        y += (box.height / slotCount - DeviceFontMetrics(font, device).height()) / 2;
        // too wide even at the smallest size: cut to the frame (the call
        // name is then not marked)
        if (TextAdvance(font, device, plain) > width)
            marked = plain = CutTextToWidth(font, device, plain, width);
    }
    const int tx = x + (width - TextAdvance(font, device, plain)) / 2;
    const int ty = y + (box.height / slotCount) * box.line;
    // The first and last underscore bound the call name: "Anna _Maria_ Luise" splits into "Anna ",
    // "Maria" and " Luise". Marks left inside a part are removed before it is drawn.
    const qsizetype a = marked.indexOf(u'_');
    const qsizetype b = marked.lastIndexOf(u'_');
    QStringList parts;
    // one mark alone underlines nothing
    if (a < 0)
        parts = {marked, QString(), QString()};
    else if (a == b)
        parts = {marked.left(a), QString(), marked.mid(a + 1)};
    else
        parts = {marked.left(a), marked.mid(a + 1, b - a - 1), marked.mid(b + 1)};
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ColorFromValue(options.FrameFontColor));
    int cx = tx;
    for (int i = 0; i < 3; ++i) {
        const QString part = RemoveCallNameMarks(parts[i]);
        QFont f = font;
        f.setUnderline(i == 1);
        painter.setFont(f);
        DrawTextAtBaseline(painter, QPointF(cx, ty + DeviceFontMetrics(painter.font(), device).ascent()), part);
        // The next part starts where this one ends, measured in the same font, so the three parts
        // join into one line.
        cx += TextAdvance(f, device, part);
    }
}

}  // namespace wzk
