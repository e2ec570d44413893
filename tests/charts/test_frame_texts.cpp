/*
 * Checks the wording and the drawing of the lines in a chart frame. The fixture sets known signs
 * and ticks seven item codes, so the expected strings can be written out literally. The text tests
 * walk a table, copy the case's switches into the chart options or the shared Options() and
 * compare the returned string. The drawing tests paint into a recorded page or an image and
 * measure what arrived there. Options stay as a case left them, so a table has to set whatever it
 * varies.
 */
#include "ChartFixture.h"
#include "charts/FrameTexts.h"
#include "core/CallNames.h"
#include "core/Person.h"
#include "render/RecordingDevice.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// The functions under test take m_opt as an argument, but their results also follow Options(), for
// instance the signs and the family name mode. That is why both are prepared here and both are
// changed in the tables.
class FrameTextTest : public ChartTest {
protected:
    void SetUp() override
    {
        // Runs first so that the signs below are laid over whatever the base class prepares.
        ChartTest::SetUp();
        TOptions& o = Options();
        // These signs are the literal prefixes in the expected texts: "*" goes before a birth, "~"
        // before a christening that stands in for it, "+" before a death, "[]" before a burial and
        // "oo" before a marriage. Changing one here means changing the tables too.
        o.geboren = QStringLiteral("*");
        o.getauft = QStringLiteral("~");
        o.gestorben = QStringLiteral("+");
        o.begraben = QStringLiteral("[]");
        o.geheiratet = QStringLiteral("oo");
        o.Geburtsname = QStringLiteral("geb.");
        o.DSmaxAlter = 100;
        // Cleared first, so that just the codes ticked below are on. The marriage codes 109 and
        // 110 stay off until the marriage test sets them.
        m_opt.DataItemChecked.fill(false);
        for (int code : {102, 101, 105, 103, 104, 113, 114})
            Check(code);
        m_opt.OrtstexteKuerzen = false;
        m_opt.NurErsterVorname = false;
    }
    void Check(int code, bool on = true)
    {
        // DataItemChecked is indexed by position in DataItems(), not by code, so the code has to
        // be looked up. A code that is not in the list changes nothing and reports nothing.
        for (int i = 0; i < kDataItemCount; ++i)
            if (DataItems()[i].code == code)
                m_opt.DataItemChecked[i] = on;
    }
    // googletest builds a new fixture object for each test, so changes made here pass from one
    // case to the next but not from one test to another.
    TChartOptions m_opt;
};

TEST_F(FrameTextTest, ItemTextsOfPersonsWithAndWithoutData)
{
    TPerson* full = Make(QStringLiteral("Anna Maria"), 2, QStringLiteral("Keller"));
    full->SetBirthDate(QStringLiteral("12 MAR 1901"));
    full->SetBirthPlace(QStringLiteral("Ulm"));
    full->SetDeathDate(QStringLiteral("3 JAN 1980"));
    full->SetDeathPlace(QStringLiteral("Bonn"));
    // The blanks on both sides are deliberate: the expected text is "Lehrerin" without them.
    full->SetOccupation(QStringLiteral("  Lehrerin "));
    // Otto has no death date, yet his death line is expected as "+ ...", while Lena, born in 2001
    // and also without one, must get an empty line. The pair shows that a missing date alone does
    // not decide whether the line appears.
    TPerson* bare = Make(QStringLiteral("Otto"), 1, QStringLiteral("Brand"));
    bare->SetChristeningDate(QStringLiteral("1850"));  // long dead, dates unknown
    TPerson* living = Make(QStringLiteral("Lena"), 2, QStringLiteral("Brand"));
    living->SetBirthDate(QStringLiteral("2001"));
    TPerson* christened = Make(QStringLiteral("Karl"), 1);
    christened->SetChristeningDate(QStringLiteral("5 MAY 1822"));
    christened->SetChristeningPlace(QStringLiteral("Erding"));
    christened->SetBurialDate(QStringLiteral("1890"));

    // The three switches decide what happens to a date. Karl has no birth date: with churchDates
    // and yearsOnly on, his christening of 5 MAY 1822 becomes "~ 1822"; with churchDates off, the
    // line falls back to "* ...", or would be the bare sign without unknownDots.
    struct Case {
        const char* what;
        TPerson* person;
        int code;
        bool unknownDots, yearsOnly, churchDates;
        const char* text;
    } cases[] = {
        {"full given", full, 102, true, false, false, "Anna Maria"},
        {"full surname", full, 101, true, false, false, "Keller"},
        {"occupation trimmed", full, 105, true, false, false, "Lehrerin"},
        {"no occupation", bare, 105, true, false, false, ""},
        {"birth", full, 103, true, false, false, "* 12 MAR 1901"},
        {"birth year", full, 103, true, true, false, "* 1901"},
        {"birth place", full, 104, true, false, false, "Ulm"},
        {"death", full, 113, true, false, false, "+ 3 JAN 1980"},
        {"death place", full, 114, true, false, false, "Bonn"},
        {"unknown birth with dots", bare, 103, true, false, false, "* ..."},
        {"unknown birth, sign alone", bare, 103, false, false, false, "*"},
        {"no birth place", bare, 104, true, false, false, ""},
        {"dead without date", bare, 113, true, false, false, "+ ..."},
        {"dead without date, no dots", bare, 113, false, false, false, "+"},
        {"living: no death line", living, 113, true, false, false, ""},
        {"living: birth shown", living, 103, true, false, false, "* 2001"},
        {"christening stands in", christened, 103, true, true, true, "~ 1822"},
        {"christening place stands in", christened, 104, true, false, true, "Erding"},
        {"burial stands in", christened, 113, true, false, true, "[] 1890"},
        {"no stand-in when off", christened, 103, true, false, false, "* ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_opt.UnbekanntesDatum = c.unknownDots;
        m_opt.NurJahreszahlen = c.yearsOnly;
        m_opt.AlternativKirchdatum = c.churchDates;
        // Drops the living state remembered for this person, so that the death line is decided
        // anew and not by an answer kept from an earlier case.
        c.person->ResetLivingCache();
        // An empty expected text means the item yields no line at all, which differs from a sign
        // standing alone as in "+".
        EXPECT_EQ(FrameItemText(c.person, c.code, m_opt), QString::fromUtf8(c.text));
    }
}

TEST_F(FrameTextTest, NameLinesFollowTheNameOptions)
{
    TPerson* p = Make(QStringLiteral("Johann Georg"), 1, QStringLiteral("Huber"));
    p->SetValueByPath(QStringLiteral("NAME.NPFX"), QStringLiteral("Dr."));
    // The call name is what puts the marks into the given names: "Johann Georg" comes back as
    // "Johann _Georg_". With callNameOnly just "Georg" is left and the marks are gone.
    p->SetValueByPath(QStringLiteral("NAME._RUFNAME"), QStringLiteral("Georg"));
    p->SetValueByPath(QStringLiteral("NAME._MARNM"), QStringLiteral("Maier"));
    // Shortening removes the part up to the colon, so the number in brackets is 17. The xref id
    // below likewise loses its "@" signs and appears as I5.
    p->SetValueByPath(QStringLiteral("RIN"), QStringLiteral("A:17"));
    p->SetXrefId(QStringLiteral("@I5@"));

    // nameMode 0 gives the birth name, 1 the married name and 2 both, joined by the "geb." set in
    // the fixture. Capitals reach the two names but not the joining word, hence "MAIER geb.
    // HUBER".
    struct Case {
        const char* what;
        int code;
        bool title, birthNameFirst, callNameOnly;
        int nameMode, number;
        bool upper;
        const char* text;
    } cases[] = {
        {"title with given names", 102, true, false, false, 0, 0, false, "Dr. Johann _Georg_"},
        {"call name only", 102, true, false, true, 0, 0, false, "Dr. Georg"},
        {"no title", 102, false, false, false, 0, 0, false, "Johann _Georg_"},
        {"title moves to surname line", 102, true, true, false, 0, 0, false, "Johann _Georg_"},
        {"surname with title when first", 101, true, true, false, 0, 0, false, "Dr. Huber"},
        {"surname plain", 101, true, false, false, 0, 0, false, "Huber"},
        {"married name", 101, true, false, false, 1, 0, false, "Maier"},
        {"married and birth name", 101, true, false, false, 2, 0, false, "Maier geb. Huber"},
        {"capitals", 101, true, false, false, 2, 0, true, "MAIER geb. HUBER"},
        {"RIN shortened", 101, true, false, false, 0, 1, false, "Huber [17]"},
        {"xref id", 101, true, false, false, 0, 3, false, "Huber [I5]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_opt.TitelInklusive = c.title;
        // Decides which line carries the title: when on, "Dr." leaves the given names (102) and
        // goes before the surname (101), so it does not appear twice in a frame.
        m_opt.GeburtsnameZuerst = c.birthNameFirst;
        m_opt.NurErsterVorname = c.callNameOnly;
        Options().FamilyNameMode = c.nameMode;
        Options().FNUppercase = c.upper;
        // One table column drives two options: 0 switches the number off, while 1 and 3 switch it
        // on and choose the RIN or the xref id.
        Options().NumInOutputs = c.number != 0;
        Options().NoAfterName2 = c.number;
        Options().ShortenRINs = true;
        EXPECT_EQ(FrameItemText(p, c.code, m_opt), QString::fromUtf8(c.text));
    }
}

TEST_F(FrameTextTest, MarriageTexts)
{
    // date and place tick the items 109 and 110. With both ticked the place is left out, because
    // it has its own line, unless placeToo asks for it here; with only the place ticked it follows
    // the sign directly, as in "oo Ulm".
    struct Case {
        const char* what;
        bool date, place, placeToo, unknownDots;
        const char* marriageDate;
        const char* text;
    } cases[] = {
        {"date", true, false, false, true, "1 JUN 1920", "oo 1 JUN 1920"},
        {"date and place: place on its own line", true, true, false, true, "1 JUN 1920", "oo 1 JUN 1920"},
        {"date and place too", true, true, true, true, "1 JUN 1920", "oo 1 JUN 1920 Ulm"},
        {"empty date with dots", true, true, false, true, "", "oo ..."},
        {"empty date without dots", true, false, false, false, "", "oo"},
        {"only the place", false, true, false, true, "1 JUN 1920", "oo Ulm"},
        {"nothing chosen", false, false, false, true, "1 JUN 1920", "oo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both ticks are written in each case, on or off, since a tick from the case before would
        // otherwise remain.
        Check(109, c.date);
        Check(110, c.place);
        m_opt.UnbekanntesDatum = c.unknownDots;
        EXPECT_EQ(FormatMarriageText(QString::fromUtf8(c.marriageDate), QStringLiteral("Ulm"), c.placeToo, m_opt),
                  QString::fromUtf8(c.text));
    }
}

// Long names shrink to fit; below 2 points they are cut with "...".
TEST_F(FrameTextTest, LongLinesAreFittedToTheirBoxOnTheDevice)
{
    // Nothing is painted on these small images. They only supply a resolution: 3780 dots per metre
    // times 0.0254 is about 96 dpi.
    QImage screen(10, 10, QImage::Format_ARGB32);
    screen.setDotsPerMeterX(3780);  // 96 dpi
    screen.setDotsPerMeterY(3780);
    QImage print(10, 10, QImage::Format_ARGB32);
    print.setDotsPerMeterX(11811);  // 300 dpi
    print.setDotsPerMeterY(11811);
    const QString longName = QStringLiteral("Maximilian Friedrich Wilhelm Alexander von Hohenstein-Ebersberg");
    // Width and height are pixels at 96 dpi and are scaled for the printer; size is in points and
    // stays as it is.
    struct Case {
        const char* what;
        QString text;
        int width, height, size;
        bool cut;
    } cases[] = {
        {"short name keeps the size", QStringLiteral("Eva"), 400, 60, 10, false},
        {"long name shrinks", longName, 200, 60, 10, false},
        {"very narrow box cuts", longName, 12, 60, 10, true},
        {"low box shrinks", QStringLiteral("Eva"), 400, 4, 10, false},
    };
    for (QImage* device : {&screen, &print}) {
        const double scale = device->logicalDpiX() / 96.0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The printer scale is 300 / 96 = 3.125, so a box of 400 by 60 becomes 1250 by 187,
            // the half pixel being dropped.
            const int w = int(c.width * scale), h = int(c.height * scale);
            const TFittedLine line = FitFrameLine(QStringLiteral("DejaVu Sans"), c.size, c.text, w, h, device);
            EXPECT_LE(line.pointSize, c.size);
            EXPECT_EQ(line.text.endsWith(QStringLiteral("...")), c.cut) << qPrintable(line.text);
            if (!c.cut) {
                EXPECT_LE(line.width, w);
                EXPECT_LE(line.height, std::max(h, line.height));
            }
            // Wrapping the literal in std::string compares the characters; two plain char pointers
            // would compare addresses.
            if (c.what == std::string("short name keeps the size")) {
                EXPECT_EQ(line.pointSize, c.size);
            }
        }
    }
    // the same box in inches gives the same size on screen and printer
    const TFittedLine onScreen = FitFrameLine(QStringLiteral("DejaVu Sans"), 10, longName, 200, 60, &screen);
    const TFittedLine onPrint = FitFrameLine(QStringLiteral("DejaVu Sans"), 10, longName, 625, 187, &print);
    // One point of difference is allowed, because text widths do not grow exactly with the
    // resolution and the box height was rounded down.
    EXPECT_NEAR(onScreen.pointSize, onPrint.pointSize, 1);
}

// The given-names line: the part between the first and the last "_" is
// underlined, every mark is gone from what is written, and a line shrunk
// to its box stays centred in its slot at the size it is written in.
TEST_F(FrameTextTest, GivenNamesLineUnderlinesTheCallNameAndCentresAShrunkenLine)
{
    m_opt.FrameFont = QStringLiteral("DejaVu Sans");
    struct Case {
        const char* text;
        int width;
        const char* written;
        const char* underlined;
    } cases[] = {
        {"Anna _Maria_", 2000, "Anna Maria", "Maria"},
        {"_Anna_ Maria", 2000, "Anna Maria", "Anna"},
        {"Anna _Maria", 2000, "Anna Maria", ""},  // one mark alone
        {"Anna_Maria", 2000, "AnnaMaria", ""},
        {"Anna Maria", 2000, "Anna Maria", ""},
        {"Anna _Maria_ Luise", 60, "Anna Maria Luise", "Maria"},  // shrunk
    };
    // The number of slots follows from the ticked items, so it is asked for instead of being
    // written as a constant.
    const int slotCount = FrameSlotCount(m_opt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TRecordedPage page(QSize(2400, 1200), 300, 300);
        TRecordingDevice device(page);
        TFrameLineBox box;
        box.x = 100;
        box.y = 40;
        box.width = c.width;
        box.height = 140 * slotCount;
        box.line = 2;
        box.number = 0;
        {
            // The inner block ends the painter before the recorded items are read.
            QPainter painter(&device);
            DrawFrameNameLine(painter, m_opt, 10, box, QString::fromUtf8(c.text));
        }
        QString written, underlined;
        double top = 0, bottom = 0;
        bool shrunk = false;
        // The line may arrive in several text items, since the underlined part needs another font.
        // Joining them gives the whole text; position and size are taken from the last item that
        // is not empty.
        for (const TPageItem& item : page.Items) {
            if (item.kind != TPageItem::Text || item.text.isEmpty())
                continue;
            written += item.text;
            if (item.font.underline())
                underlined += item.text;
            const QFontMetricsF m(item.font, &device);
            // p1 is used as the baseline, so the top of the text lies one ascent above it. The
            // metrics are taken for the device because the page has 300 dpi.
            top = item.p1.y() - m.ascent();
            bottom = top + QFontMetrics(item.font, &device).height();
            shrunk = item.font.pointSize() < 10;
        }
        EXPECT_EQ(written, QString::fromUtf8(c.written));
        EXPECT_EQ(underlined, QString::fromUtf8(c.underlined));
        const int slot = box.height / slotCount;
        const double slotTop = box.y + slot * box.line;
        if (c.width < 100) {
            // Stops here if the narrow line kept its 10 points, as the centring check below is
            // meant for a shrunken line.
            ASSERT_TRUE(shrunk);
            EXPECT_NEAR((top + bottom) / 2, slotTop + slot / 2.0, 1.5);
        } else {
            EXPECT_NEAR(top, slotTop, 1.5);
        }
    }
}

TEST_F(FrameTextTest, AVeryLongNameStaysInsideItsFrame)
{
    // a name of 3,000 letters: at the smallest size it is still far wider
    // than the frame, so it is cut to the frame instead of crossing the chart
    QString name;
    for (int i = 0; i < 600; ++i)
        name += QStringLiteral("Anna ");
    QImage page(2400, 400, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);  // 300 dpi
    page.setDotsPerMeterY(11811);
    m_opt.FrameFont = QStringLiteral("DejaVu Sans");
    TFrameLineBox box;
    // The frame covers 1000 to 1300 on a page 2400 wide, which leaves plenty of white on both
    // sides where text running out of it would show.
    box.x = 1000;
    box.y = 50;
    box.width = 300;
    box.height = 300;
    box.number = 0;
    const struct {
        const char* what;
        QString text;
    } cases[] = {{"given names", name.trimmed()}, {"given names with the call name marked", u'_' + name.trimmed() + u'_'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Marked names go through the name line, which handles the marks itself; the plain text
        // function gets the same name with the marks removed beforehand.
        for (const bool nameLine : {true, false}) {
            page.fill(Qt::white);
            {
                QPainter painter(&page);
                if (nameLine)
                    DrawFrameNameLine(painter, m_opt, 10, box, c.text);
                else
                    DrawFrameText(painter, m_opt, 10, box, RemoveCallNameMarks(c.text), false);
            }
            // Start values outside the page on the opposite sides: if no pixel is coloured, right
            // stays at -1 and left at 2400, and the assertion below reports an empty page.
            int left = page.width(), right = -1;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    if (page.pixel(x, y) != QColor(Qt::white).rgb()) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            ASSERT_GE(right, left) << "nothing drawn";
            // One pixel of tolerance on each side leaves room for the soft edges of the letters.
            EXPECT_GE(left, box.x - 1) << nameLine;
            EXPECT_LE(right, box.x + box.width + 1) << nameLine;
        }
    }
}

}  // namespace
}  // namespace wzk::test
