// The program's own controls: the check group box, gradients and
// anti-aliased lines, the splitter bar, the list with row buttons and the
// completing edit box.

#include "Screenshots.h"
#include "base/StringList.h"
#include "services/Gradient.h"
#include "ui/widgets/CheckGroupBox.h"
#include "ui/widgets/ExtendedListBox.h"
#include "ui/widgets/LookupEdit.h"
#include "ui/widgets/WhisperSplitter.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace wzk;

namespace {

// ---- check group box ----------------------------------------------------------

struct Box {
    // The other widgets hang below this window as children and are deleted with it. QWidget cannot
    // be copied, so a Box cannot be either, which keeps the `this` captured by the connections
    // valid.
    QWidget window;
    TCheckGroupBox* box;
    QLineEdit* edit;
    QCheckBox* inner;
    // Both counters start after the constructor has built the controls, since the signals are
    // connected last.
    int groupClicks = 0;
    int checkClicks = 0;
    Box()
    {
        auto* outer = new QVBoxLayout(&window);
        box = new TCheckGroupBox(QStringLiteral("Geschwister"), &window);
        outer->addWidget(box);
        auto* l = new QVBoxLayout(box);
        edit = new QLineEdit(box);
        inner = new QCheckBox(QStringLiteral("Partner"), box);
        l->addWidget(edit);
        l->addWidget(inner);
        QObject::connect(box, &TCheckGroupBox::GroupClicked, [this] { ++groupClicks; });
        QObject::connect(box, &TCheckGroupBox::CheckBoxClicked, [this] { ++checkClicks; });
        window.resize(300, 120);
        window.show();
    }
};

// The click handler works on the group's contents but must spare the caption check box itself;
// otherwise a group once switched off could not be switched on again by the user.
TEST(CheckGroupBox, TheCaptionCheckBoxEnablesTheContents)
{
    Box b;
    b.box->CheckBox()->click();  // unchecks
    EXPECT_FALSE(b.box->Checked());
    EXPECT_FALSE(b.edit->isEnabled());
    EXPECT_FALSE(b.inner->isEnabled());
    EXPECT_TRUE(b.box->CheckBox()->isEnabled());
    b.box->CheckBox()->click();
    EXPECT_TRUE(b.edit->isEnabled());
    EXPECT_TRUE(b.inner->isEnabled());

    // the other way round
    b.box->SetCheckedEnables(false);
    // Switching the rule takes effect at once, without a click: the box is still checked, and
    // checked now means disabled.
    EXPECT_FALSE(b.edit->isEnabled());
    b.box->SetChecked(false);
    EXPECT_TRUE(b.edit->isEnabled());
}

// A call that changes the state raises both signals twice, a call that repeats the present state
// raises them once. From true to false gives 2 clicks, from false to false gives 1. Handlers
// connected to these signals therefore have to bear being run twice for one call.
TEST(CheckGroupBox, SettingCheckedRunsTheClickOnceOrTwice)
{
    struct Case { bool from; bool to; int clicks; };
    for (const Case c : {Case{true, false, 2}, Case{false, false, 1}, Case{false, true, 2}, Case{true, true, 1}}) {
        Box b;
        b.box->CheckBox()->setChecked(c.from);
        // Bringing the box into its starting state may raise signals as well, so counting begins
        // after it.
        b.groupClicks = b.checkClicks = 0;
        b.box->SetChecked(c.to);
        EXPECT_EQ(b.groupClicks, c.clicks) << c.to;
        EXPECT_EQ(b.checkClicks, c.clicks) << c.to;
    }
}

// While the group is disabled, SetChecked moves the mark but skips the click, so neither the
// signal nor the enabling of the contents runs.
TEST(CheckGroupBox, ADisabledBoxChangesOnlyItsMark)
{
    Box b;
    b.box->setEnabled(false);
    b.checkClicks = 0;
    b.box->SetChecked(false);
    EXPECT_FALSE(b.box->Checked());
    EXPECT_EQ(b.checkClicks, 0);
    b.box->setEnabled(true);
    // Qt gives a child its enabled state back with its parent unless the child was disabled on its
    // own. Had SetChecked disabled the edit box explicitly, it would stay disabled here.
    EXPECT_TRUE(b.edit->isEnabled());  // no child was touched
}

// A caption that does not fit is refused as a whole, not shortened: 200 letters W cannot fit in a
// window 300 pixels wide, so the former text stays. A later caption that fits is accepted as
// usual.
TEST(CheckGroupBox, ACaptionTooWideIsNotTaken)
{
    Box b;
    b.box->SetCaption(QString(200, u'W'));
    EXPECT_EQ(b.box->Caption(), QStringLiteral("Geschwister"));
    b.box->SetCaption(QStringLiteral("Partner"));
    EXPECT_EQ(b.box->Caption(), QStringLiteral("Partner"));
}

// ---- gradients and lines --------------------------------------------------------------

TEST(Gradient, SegmentsShareTheirBorderLines)
{
    struct Case { int extent; QList<QColor> colours; int lastDrawn; QColor atZero; QColor atLast; };
    const Case cases[] = {
        // one segment of 100 lines: 0 in the first colour, 99 in the second
        {100, {Qt::black, Qt::white}, 99, Qt::black, Qt::white},
        // seg 4: 0..4, then 4..8
        {9, {Qt::red, Qt::green, Qt::blue}, 8, Qt::red, Qt::blue},
        // more colours than fit evenly: still inside, the last line in the last colour
        {10, {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::white}, 9, Qt::red, Qt::white},
        // fewer lines than colours
        {3, {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::white}, 2, Qt::red, Qt::white},
        // one line: the last colour
        {1, {Qt::red, Qt::green, Qt::blue}, 0, Qt::blue, Qt::blue},
    };
    for (const Case& c : cases) {
        // Two spare rows below the gradient leave room to see whether it runs past its rectangle:
        // for extent 9, row 9 must still be grey.
        QImage img(4, c.extent + 2, QImage::Format_RGB32);
        img.fill(Qt::gray);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter p(&img);
            // With false the colours change from row to row, so the checks go down a single
            // column.
            DrawGradient(p, {0, 0, 4, c.extent}, false, c.colours);
        }
        EXPECT_EQ(QColor(img.pixel(1, 0)), c.atZero) << c.extent;
        EXPECT_EQ(QColor(img.pixel(1, c.lastDrawn)), c.atLast) << c.extent;
        EXPECT_EQ(QColor(img.pixel(1, c.lastDrawn + 1)), QColor(Qt::gray)) << c.extent;
    }
}

TEST(Gradient, FewerThanTwoColoursDrawNothing)
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::gray);
    QPainter p(&img);
    // The exception has to come before anything is painted, because the picture is expected to be
    // untouched afterwards.
    EXPECT_THROW(DrawGradient(p, {0, 0, 4, 4}, true, {Qt::red}), EMathError);
    p.end();
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(Qt::gray));
}

// Whole-number coordinates lie on pixel centres, so a line at y = 0.5 runs exactly between rows 0
// and 1 and covers half of each. Black over white then gives 255 * 0.5 = 127.5, stored as 128.
TEST(AntialiasedLine, HalfCoveredPixelsAreBlendedHalf)
{
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    DrawAntialiasedLine(img, 0.5, 0.5, 10.5, 0.5, Qt::black);
    for (int x = 0; x < 10; ++x)
        for (int y : {0, 1})
            EXPECT_EQ(qRed(img.pixel(x, y)), 128) << x << "," << y;  // 127.5 to even
    // The line reaches x = 10.5, yet column 10 keeps its white: the blended columns are 0 to 9.
    EXPECT_EQ(img.pixel(10, 0), QColor(Qt::white).rgb());
    EXPECT_EQ(img.pixel(0, 2), QColor(Qt::white).rgb());

    // coinciding ends draw nothing; a line leaving the picture stops at its border
    QImage same = img;
    DrawAntialiasedLine(same, 3, 3, 3, 3, Qt::black);
    EXPECT_EQ(same, img);
    QImage wide(10, 10, QImage::Format_RGB32);
    wide.fill(Qt::white);
    // The ends lie at -5 and 30 in a picture of columns 0 to 9, so the drawing has to skip what
    // lies outside. At the whole number y = 5 one row is fully covered, hence pure black.
    DrawAntialiasedLine(wide, -5, 5, 30, 5, Qt::black);
    EXPECT_EQ(qRed(wide.pixel(0, 5)), 0);
    EXPECT_EQ(qRed(wide.pixel(9, 5)), 0);
}

// The pixmap is turned into an image, the line is drawn there, and the image is written back. The
// drawing function takes a QImage, so a pixmap needs both conversions around it, in this order.
TEST(AntialiasedLine, APictureRoundTripKeepsItsPixels)
{
    QPixmap pm(6, 6);
    pm.fill(Qt::blue);
    QImage px = CanvasToPixmap(pm);
    DrawAntialiasedLine(px, 0, 0, 5, 5, Qt::red);
    PixmapToCanvas(px, pm);
    const QImage back = pm.toImage();
    // The diagonal passes through the centre of pixel (2, 2), which becomes pure red, while the
    // corner (5, 0) is far enough away to keep its blue.
    EXPECT_EQ(QColor(back.pixel(2, 2)), QColor(Qt::red));
    EXPECT_EQ(QColor(back.pixel(5, 0)), QColor(Qt::blue));
}

// ---- splitter ---------------------------------------------------------------------------

TEST(WhisperSplitter, DotsSitInTheMiddleOfTheBar)
{
    QPixmap dot(4, 4);
    dot.fill(Qt::black);
    QImage bar(300, 8, QImage::Format_RGB32);
    bar.fill(Qt::white);
    {
        QPainter p(&bar);
        // Both bar colours are white, so that black can come from the dots alone. Ten dots of 4
        // pixels take 40 of the 300 columns and start at (300 - 40) / 2 = 130, ending at 169.
        // Across the bar they start at (8 - 4) / 2 = 2 and fill rows 2 to 5.
        PaintWhisperBar(p, bar.rect(), TBarAlign::Top, Qt::white, Qt::white, dot, 10);
    }
    EXPECT_EQ(QColor(bar.pixel(130, 2)), QColor(Qt::black));
    EXPECT_EQ(QColor(bar.pixel(169, 5)), QColor(Qt::black));
    EXPECT_EQ(QColor(bar.pixel(129, 2)), QColor(Qt::white));
    EXPECT_EQ(QColor(bar.pixel(170, 2)), QColor(Qt::white));
    EXPECT_EQ(QColor(bar.pixel(150, 1)), QColor(Qt::white));

    // across the whole area: nothing
    QImage client(300, 8, QImage::Format_RGB32);
    client.fill(Qt::white);
    const QImage before = client;
    {
        QPainter p(&client);
        // Red and blue would show up on the white picture if even the background were painted for
        // this alignment.
        PaintWhisperBar(p, client.rect(), TBarAlign::Client, Qt::red, Qt::blue, dot, 10);
    }
    EXPECT_EQ(client, before);
}

TEST(WhisperSplitter, BarsShowTheCursorOfTheirDirection)
{
    for (auto [orientation, cursor] : {std::pair{Qt::Vertical, Qt::SplitVCursor}, std::pair{Qt::Horizontal, Qt::SplitHCursor}}) {
        TWhisperSplitter s(orientation);
        // Two widgets are needed to get a usable handle: QSplitter keeps handle 0 hidden, and
        // handle 1 stands between the first and second widget. The splitter takes ownership of
        // both labels.
        s.addWidget(new QLabel(QStringLiteral("a")));
        s.addWidget(new QLabel(QStringLiteral("b")));
        EXPECT_EQ(s.handle(1)->cursor().shape(), cursor);
        EXPECT_EQ(s.handleWidth(), 8);
    }
}

// ---- list with row buttons ----------------------------------------------------------------

TEST(ExtendedListBox, RowGeometry)
{
    struct Case { TButtonOrientation o; QRect button; QRect text; };
    const QRect row(0, 0, 300, 38);
    // On the right the button starts at 300 - 5 - 60 = 235 and is 38 - 2 * 5 = 28 high. The text
    // starts at 5 and ends 10 pixels before the button, which leaves 235 - 10 - 5 = 220. On the
    // left it starts at 5 + 60 + 10 = 75 with the same width. Without a button the rectangle for
    // it is empty and the text gets 300 - 2 * 5 = 290.
    const Case cases[] = {{TButtonOrientation::Right, QRect(235, 5, 60, 28), QRect(5, 0, 220, 38)},
                          {TButtonOrientation::Left, QRect(5, 5, 60, 28), QRect(75, 0, 220, 38)},
                          {TButtonOrientation::None, QRect(), QRect(5, 0, 290, 38)}};
    for (const Case& c : cases) {
        const auto g = TExtendedListBox::RowGeometry(row, c.o, 60, 5, 5);
        EXPECT_EQ(g.button, c.button);
        EXPECT_EQ(g.text, c.text);
    }
}

TEST(ExtendedListBox, HintsFollowTheMouseFromRowToButton)
{
    const QFontMetrics fm(QApplication::font());
    // Two lines separated by \r\n are given three line heights and 2 pixels more; with a font
    // height of 16 that makes 50.
    EXPECT_EQ(TExtendedListBox::HintSize(QStringLiteral("ab\r\ncd"), fm).height(), 3 * fm.height() + 2);

    TExtendedListBox list;
    list.SetButtonOrientation(TButtonOrientation::Right);
    list.addItems({QStringLiteral("Anna"), QStringLiteral("Bernd")});
    list.resize(300, 200);
    list.show();
    int rowAsks = 0, buttonAsks = 0;
    // The list asks for a hint when the mouse enters a new area, not on every move. The counters
    // show how often that happens.
    list.OnListGetHintText = [&](TExtendedListBox*, int row, const QVariant&) {
        ++rowAsks;
        return QStringLiteral("row %1").arg(row);
    };
    list.OnButtonGetHintText = [&](TExtendedListBox*, int, const QVariant&) {
        ++buttonAsks;
        return QStringLiteral("Person zeigen");
    };
    const QRect r = list.RowRect(1);
    list.MouseMovedTo(QPoint(10, r.center().y()));
    list.MouseMovedTo(QPoint(40, r.center().y()));  // still the text
    EXPECT_EQ(rowAsks, 1);
    EXPECT_EQ(list.HintRow(), 1);
    EXPECT_FALSE(list.IsOnButton());
    // This overload uses the list's own settings, so the test finds the button where the list
    // expects it, whatever its size.
    const QRect button = list.RowGeometry(r).button;
    // The row stays the same, but passing from text to button is a change of area and fetches the
    // other hint.
    list.MouseMovedTo(button.center());
    EXPECT_TRUE(list.IsOnButton());
    EXPECT_EQ(buttonAsks, 1);
    EXPECT_EQ(list.HintWindow()->text(), QStringLiteral("Person zeigen"));
    // Leaving the rows must clear both the row and the button state, or the next entry into the
    // same row would look like no change.
    list.MouseMovedTo(QPoint(10, 190));  // below the rows
    EXPECT_EQ(list.HintRow(), -1);
    EXPECT_FALSE(list.IsOnButton());
}

// ---- completing edit box -------------------------------------------------------------------

void TypeKey(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The event is delivered directly and handled before sendEvent returns, so the widget needs no
    // focus and the event can live on the stack. No key release is sent.
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
}

TEST(LookupEdit, CompletesFromTheFirstMatchingEntry)
{
    // The order matters: both entries start with "Ber", and the earlier one supplies the
    // completion.
    const QStringList places{QStringLiteral("Berlin"), QStringLiteral("Bern")};
    TLookupEdit edit;
    edit.SetStringList(&places);
    // Qt's key codes for letters equal their capitals, so the code is made from the upper-case
    // letter, while the text carries the letter as typed.
    for (const char* k : {"B", "e", "r"})
        TypeKey(&edit, QChar::fromLatin1(*k).toUpper().unicode(), QString::fromLatin1(k));
    EXPECT_EQ(edit.text(), QStringLiteral("Berlin"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("lin"));
    // The typed n replaces the selected "lin", which gives "Bern". Berlin no longer matches, and
    // the entry Bern is complete, so nothing is left to select.
    TypeKey(&edit, Qt::Key_N, QStringLiteral("n"));
    EXPECT_EQ(edit.text(), QStringLiteral("Bern"));
    EXPECT_EQ(edit.selectedText(), QString());
    // deleting never completes; Ctrl+A selects all
    TypeKey(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("Ber"));
    TypeKey(&edit, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("Ber"));

    // the typed part keeps its letter case
    TLookupEdit lower;
    // Matching ignores case, but only the missing rest is taken from the entry: "ber" gains "lin"
    // and keeps its small b.
    lower.SetStringList(&places);
    for (const char* k : {"b", "e", "r"})
        TypeKey(&lower, QChar::fromLatin1(*k).toUpper().unicode(), QString::fromLatin1(k));
    EXPECT_EQ(lower.text(), QStringLiteral("berlin"));
}

TEST(LookupEdit, ALongListIsIndexedAside)
{
    TStringList places(false);
    // The entries run downwards from "Ort 199999" to "Ort 000000", padded to six digits. List
    // order and alphabetical order thus give different first matches: for "ort 1" they are 199999
    // and 100000.
    for (int i = 0; i < 200000; ++i)
        places.Add(QStringLiteral("Ort %1").arg(199999 - i, 6, 10, QLatin1Char('0')));
    places.Add(QStringLiteral("Zwickau"));
    TLookupEdit edit;
    edit.SetStringList(&places);
    QElapsedTimer t;
    t.start();
    // The loop sleeps without processing events, so the index has to become ready without help
    // from this thread's event loop. After 60 seconds the wait is given up, and the assertion
    // below ends the test.
    while (!edit.IndexReady() && t.elapsed() < 60000)
        QThread::msleep(5);
    ASSERT_TRUE(edit.IndexReady());
    EXPECT_EQ(edit.CompletionOf(QStringLiteral("zw")), QStringLiteral("ickau"));
    EXPECT_EQ(edit.CompletionOf(QStringLiteral("ort 1")), QStringLiteral("99999"));  // the first in list order
    // No match is reported as an empty string.
    EXPECT_EQ(edit.CompletionOf(QStringLiteral("x")), QString());
}

// ---- pictures -----------------------------------------------------------------------------------

TEST(Controls, Pictures)
{
    QWidget w;
    w.setObjectName(QStringLiteral("ControlsDemo"));
    auto* l = new QVBoxLayout(&w);
    auto* box = new TCheckGroupBox(QStringLiteral("Geschwister"));
    auto* bl = new QVBoxLayout(box);
    // The larger top margin keeps the contents clear of the caption.
    bl->setContentsMargins(9, 22, 9, 9);
    bl->addWidget(new QCheckBox(QStringLiteral("Partner der Geschwister")));
    bl->addWidget(new QCheckBox(QStringLiteral("Nachkommen der Geschwister")));
    l->addWidget(box);
    auto* off = new TCheckGroupBox(QStringLiteral("Fußzeile"));
    auto* ol = new QVBoxLayout(off);
    ol->setContentsMargins(9, 22, 9, 9);
    ol->addWidget(new QCheckBox(QStringLiteral("Datum")));
    // The group is switched off after its check box has been added, so that this is among the
    // contents to be disabled.
    off->SetChecked(false);
    l->addWidget(off);
    auto* list = new TExtendedListBox;
    list->SetButtonOrientation(TButtonOrientation::Right);
    list->addItems({QStringLiteral("Anna Meier (1901-1980)"), QStringLiteral("Bernd Meier (1903-1944)"),
                    QStringLiteral("Clara Meier, verheiratete Schulze-Oberndorfer-Weißenburger (1905-1999)")});
    list->setCurrentRow(1);
    l->addWidget(list);
    auto* edit = new TLookupEdit;
    // The window is declared first and deletes the edit box at the end of the test, when ordinary
    // locals declared later are already gone. Being static, the list outlives the edit box.
    static const QStringList places{QStringLiteral("Berlin"), QStringLiteral("Bern")};
    edit->SetStringList(&places);
    l->addWidget(edit);
    auto* split = new TWhisperSplitter(Qt::Horizontal);
    split->addWidget(new QTextEdit(QStringLiteral("links")));
    split->addWidget(new QTextEdit(QStringLiteral("rechts")));
    l->addWidget(split);
    auto* gradient = new QLabel;
    QPixmap g(360, 40);
    {
        QPainter p(&g);
        // The gradient fills the whole pixmap, whose contents are undefined until then.
        DrawGradient(p, {0, 0, 360, 40}, true, {QColor(254, 245, 218), QColor(155, 180, 206), QColor(248, 184, 165)});
    }
    QImage lines = CanvasToPixmap(g);
    DrawAntialiasedLine(lines, 10, 35, 180, 4, Qt::black);
    DrawAntialiasedLine(lines, 180, 4, 350, 35, Qt::black);
    // The lines must be back in the pixmap before the label gets it, since the label keeps its own
    // copy.
    PixmapToCanvas(lines, g);
    gradient->setPixmap(g);
    l->addWidget(gradient);
    w.resize(400, 560);
    w.show();
    // Typing comes before the screenshot so that the picture includes the completion: after "Be"
    // the first entry adds "rlin".
    TypeKey(edit, Qt::Key_B, QStringLiteral("B"));
    TypeKey(edit, Qt::Key_E, QStringLiteral("e"));
    wzk::test::SaveScreenshot(&w, QStringLiteral("controls"));
    // What the picture shows: the completed place with its rest selected,
    // the switched-off group's check box greyed, every text readable.
    EXPECT_EQ(edit->text(), QStringLiteral("Berlin"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("rlin"));
    EXPECT_TRUE(box->findChild<QCheckBox*>()->isEnabled());
    EXPECT_FALSE(off->findChild<QCheckBox*>()->isEnabled());
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Bernd Meier (1903-1944)"));
    EXPECT_EQ(wzk::test::ClippedTexts(&w), QStringList());
}

}  // namespace
