// Text shaped once on a recording device: measured as QFontMetrics measures
// it, recorded with its glyphs, and written into a PDF exactly as text drawn
// the ordinary way (the same glyphs at the same places, found by pdftotext),
// while an SVG file still gets the text itself.
#include "render/PageRecording.h"
#include "render/RecordingDevice.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

QFont ShapedTextFont(int points, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"), points);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TEST(ShapedText, MeasuresAsQFontMetrics)
{
    TRecordedPage page(QSize(2000, 1000), 300, 300);
    TRecordingDevice device(page);
    const QString texts[] = {
        QStringLiteral("Wurzelkorb"),
        QStringLiteral("Müller-Lüdenscheidt, Jörg"),
        QStringLiteral("* 12.03.1875 Köln"),
        QStringLiteral("  two leading and trailing  "),
        QStringLiteral("AVATAR Tolkien fi ffl"),           // kerning and ligature pairs
        QStringLiteral("Cohen \u05DB\u05D4\u05DF 1900"),  // right to left inside
        QStringLiteral("Ελληνικά Кириллица"),
        QStringLiteral("tab\there"),                      // measured the plain way
        QString(),
    };
    for (int points : {5, 10, 37})
        for (bool bold : {false, true})
            for (const QString& text : texts) {
                const QFont font = ShapedTextFont(points, bold);
                const int expected = QFontMetrics(font, &device).horizontalAdvance(text);
                EXPECT_EQ(device.Shape(font, text).width, expected) << text.toStdString() << " " << points;
                EXPECT_EQ(TextAdvance(font, &device, text), expected);
            }
    EXPECT_TRUE(device.Shape(ShapedTextFont(10), QStringLiteral("tab\there")).glyphs.isEmpty());
}

// Where a PDF's page contents place glyphs: font size and baseline point of
// each, sorted (the glyph numbers of a font subset follow the order of first
// use, and a line of both directions may be written in another order).
QStringList ShapedTextPdfGlyphPlaces(const QByteArray& pdf)
{
    QStringList places;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        const bool deflated = pdf.mid(std::max<qsizetype>(0, at - 200), 200).contains("FlateDecode");
        at += 7;
        const qsizetype end = pdf.indexOf("endstream", at);
        if (!deflated || end < 0)
            continue;
        QByteArray packed(4, '\0');
        qToBigEndian<quint32>(quint32(64 * (end - at) + 4096), packed.data());
        packed += pdf.mid(at, end - at);
        const QByteArray plain = qUncompress(packed);
        QByteArray size;
        double x = 0, y = 0;
        for (const QByteArray& line : plain.split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            const qsizetype tf = words.indexOf("Tf");
            if (tf >= 1) {
                size = words[tf - 1];
                x = y = 0;
            } else if (line.endsWith(" Tj") && words.size() >= 3 && words[2] == "Td") {
                x += words[0].toDouble();
                y += words[1].toDouble();
                places << QStringLiteral("%1 at %2, %3").arg(QString::fromLatin1(size)).arg(x, 0, 'f', 2).arg(y, 0, 'f', 2);
            }
        }
    }
    places.sort();
    return places;
}

// The page as a PDF of its resolution times the scale (a printer of another
// resolution).
QByteArray ShapedTextPdfOf(const TRecordedPage& page, int scale = 1)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(int(page.DpiX) * scale);
    writer.setPageSize(QPageSize(QSizeF(page.SizePx) * 25.4 / page.DpiX, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    DrawRecordedPage(painter, page, QPointF(0, 0), scale, scale);
    painter.end();
    return buffer.data();
}

// The lines of a chart frame: bold name, a date, a name in two fonts.
void ShapedTextWriteLines(QPainter& painter, bool shapedOnce)
{
    const auto write = [&](QPointF at, const QString& text) {
        if (shapedOnce)
            DrawTextAtBaseline(painter, at, text);
        else
            painter.drawText(at, text);
    };
    painter.setPen(Qt::darkBlue);
    painter.setFont(ShapedTextFont(12, true));
    write(QPointF(100, 100), QStringLiteral("Johann Weber"));
    painter.setFont(ShapedTextFont(9));
    write(QPointF(100.5, 160), QStringLiteral("* 12.03.1875 Köln"));
    painter.translate(40, 30);
    write(QPointF(100, 220), QStringLiteral("Cohen \u05DB\u05D4\u05DF AVATAR"));
}

TEST(ShapedText, PdfShowsTheSameGlyphsAsDrawnText)
{
    TRecordedPage drawn(QSize(1200, 600), 300, 300), shaped(QSize(1200, 600), 300, 300);
    for (TRecordedPage* page : {&drawn, &shaped}) {
        TRecordingDevice device(*page);
        QPainter painter(&device);
        ShapedTextWriteLines(painter, page == &shaped);
    }
    ASSERT_EQ(shaped.Texts(), QStringList({QStringLiteral("Johann Weber"), QStringLiteral("* 12.03.1875 Köln"),
                                           QStringLiteral("Cohen \u05DB\u05D4\u05DF AVATAR")}));
    for (const TPageItem& item : shaped.Items) {
        EXPECT_FALSE(item.glyphs.isEmpty()) << item.text.toStdString();
        EXPECT_EQ(item.color, QColor(Qt::darkBlue));
    }
    EXPECT_EQ(shaped.Items.back().p1, QPointF(140, 250));  // the painter's translation

    for (int scale : {1, 2}) {
        const QStringList drawnPlaces = ShapedTextPdfGlyphPlaces(ShapedTextPdfOf(drawn, scale));
        const QStringList shapedPlaces = ShapedTextPdfGlyphPlaces(ShapedTextPdfOf(shaped, scale));
        EXPECT_EQ(shapedPlaces.size(), 45);  // every glyph of the three lines
        EXPECT_EQ(shapedPlaces, drawnPlaces) << scale;
    }

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("shaped.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ShapedTextPdfOf(shaped));
    file.close();
    QProcess process;
    process.start(pdftotext, {file.fileName(), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* word : {"Johann", "Weber", "12.03.1875", "Köln", "AVATAR"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << "\n" << text.toStdString();
}

TEST(ShapedText, SvgAndUnderlinedTextStayText)
{
    TRecordedPage page(QSize(1200, 600), 300, 300);
    {
        TRecordingDevice device(page);
        QPainter painter(&device);
        ShapedTextWriteLines(painter, true);
        QFont underlined = ShapedTextFont(9);
        underlined.setUnderline(true);
        painter.setFont(underlined);
        DrawTextAtBaseline(painter, QPointF(10, 400), QStringLiteral("Rufname"));
        painter.setFont(ShapedTextFont(9));
        painter.setLayoutDirection(Qt::RightToLeft);
        DrawTextAtBaseline(painter, QPointF(10, 450), QStringLiteral("Leftwards"));
        painter.setLayoutDirection(Qt::LayoutDirectionAuto);
        painter.rotate(90);
        painter.setFont(ShapedTextFont(9));
        DrawTextAtBaseline(painter, QPointF(10, -500), QStringLiteral("Turned"));
    }
    // the underline is drawn by the painter as a line, turned text keeps its
    // angle: recorded the ordinary way, like text of a set direction
    const auto rufname = std::find_if(page.Items.begin(), page.Items.end(),
                                      [](const TPageItem& i) { return i.text == u"Rufname"; });
    ASSERT_NE(rufname, page.Items.end());
    EXPECT_TRUE(rufname->glyphs.isEmpty());
    EXPECT_NE(std::next(rufname), page.Items.end());
    EXPECT_TRUE(page.Items.back().glyphs.isEmpty());
    EXPECT_TRUE(page.Items[page.Items.size() - 2].glyphs.isEmpty());  // a direction set on the painter
    EXPECT_NE(page.Items.back().angle, 0);

    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setSize(page.SizePx);
    generator.setResolution(300);
    QPainter painter(&generator);
    DrawRecordedPage(painter, page, QPointF(0, 0), 1.0, 1.0);
    painter.end();
    const QString text = QString::fromUtf8(svg.data());
    for (const char* word : {"Johann Weber", "12.03.1875 Köln", "Rufname", "Leftwards", "Turned"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
}

}  // namespace
}  // namespace wzk::test
