/*
 * Fills a document with an invented book by handing callbacks to RunBookBuild, which asks them for
 * the progress total, the titles and the data part. The data part writes chapter after chapter,
 * while citations and index entries gather in the source list and the document for the frame to
 * print at the end. Names, places and pictures follow from the chapter number alone, with nothing
 * random. The build reads the shared options, so they have to be set before it starts.
 */
#include "books/BookDocumentSample.h"

#include "books/BookDocument.h"
#include "books/BookFrame.h"
#include "render/BookIndex.h"
#include "settings/Optionen.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace wzk {

namespace {

// Draws an ellipse and encodes it in memory. The background hue moves 47 degrees per chapter and
// wraps: chapter 1 gets 47, chapter 9 gets 423 % 360 = 63.
QByteArray SamplePicture(int n, const char* format)
{
    QImage image(240, 160, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 47) % 360, 90, 230));
    QPainter p(&image);
    p.setPen(QPen(Qt::darkBlue, 6));
    p.drawEllipse(QRect(40, 20, 160, 120));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// WriteChapter picks from these arrays with the fixed divisors 8, 6 and 6; a changed length needs
// a changed divisor there.
const char* const kSurnames[] = {"Berg", "Albrecht", "Zeller", "Brandt", "Hofmann", "Keller", "Lang", "Mayer"};
const char* const kGiven[] = {"Anna", "Karl", "Maria", "Johann", "Elisabeth", "Friedrich"};
const char* const kPlaces[] = {"Bonn", "Celle", "Aachen", "Hameln", "Lübeck", "Würzburg"};

void WriteChapter(TAXWLogDocEditor* doc, TBookSourceList* sources, int chapter)
{
    AddBookHeading(doc, QStringLiteral("Chapter %1").arg(chapter), true);
    for (int i = 0; i < 8; ++i) {
        // k runs on across chapters. Chapter 1 starts at 8: surname 8 % 8 = 0 (Berg), given name 8
        // % 6 = 2 (Maria), place 8 / 3 = 2 (Aachen).
        const int k = chapter * 8 + i;
        const QString surname = QString::fromUtf8(kSurnames[k % 8]);
        const QString given = QString::fromUtf8(kGiven[k % 6]);
        const QString place = QString::fromUtf8(kPlaces[(k / 3) % 6]);
        TAXWLogPara* p = doc->Paras.AppendPara();
        p->PAPX().Style = QStringLiteral("ZQNormal");
        p->AddINDEXReference(QStringLiteral("names"), surname + u':' + given);
        p->AddINDEXReference(QStringLiteral("places"), place);
        QString cite;
        // Without a source list the citation stays empty. With one, the position from Enter is
        // raised by one to fit a source index numbered from 1.
        if (sources)
            cite = QStringLiteral("\\P[%1]\\p").arg(sources->Enter(QStringLiteral("Church book of %1").arg(place), nullptr) + 1);
        p->AppendFormattedText(QStringLiteral("\\B%1 %2\\b was born in \\I%3\\i%4. ").arg(given, surname, place, cite));
        p->AppendPlainText(QStringLiteral("This paragraph holds plain text with a backslash \\B that stays text, "
                                          "and enough words to wrap over several lines of the page so that the "
                                          "pagination has something to do. Entry %1.")
                               .arg(k));
    }
    // A table: a header row merged over two columns, a bordered row.
    TAXWTable* t = doc->Paras.AddTable(3, 3);
    t->TAPX().CellMargLeft = 3;
    t->TAPX().CellMargRight = 3;
    t->SetColWidth(0, 60);
    // Cells are addressed by column, then row: this joins columns 1 and 2 of row 0, so the loop
    // below starts at row 1.
    t->MergeCells(1, 0, 2, 0);
    t->GetCells(0, 0)->Paras().Last()->AppendPlainText(QStringLiteral("Table %1").arg(chapter));
    t->GetCells(1, 0)->Paras().Last()->AppendFormattedText(QStringLiteral("\\Bmerged header\\b"));
    for (int r = 1; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            TAXWTableCell* cell = t->GetCells(c, r);
            TAXWLogPara* q = cell->Paras().Last();
            q->PAPX().Style = QStringLiteral("ZQTable");
            q->AppendPlainText(QStringLiteral("cell %1/%2").arg(r).arg(c));
            if (r == 1)
                cell->Props().AddBorderTop(1.0, QColor(0x20, 0x60, 0xA0), stbSingle, 0);
        }
    doc->Paras.AppendPara();
    // Odd chapters get a picture, BMP in chapters 1, 5, 9 and JPEG in 3, 7, 11. The caption is
    // written even if the insertion yields null.
    if (chapter % 2 == 1) {
        TAXWLogPara* pic = doc->Paras.AppendPara();
        pic->PAPX().Alignment = axptaCenter;
        if (TAXWGraphicPicture* g = pic->InsertPicture(SamplePicture(chapter, chapter % 4 == 1 ? "BMP" : "JPEG"), aptBMP, 0))
            g->HeightAutoWidth(90);
        pic->AppendBreak(acrbtLineBreak);
        pic->AppendPlainText(QStringLiteral("Picture %1").arg(chapter));
    }
}

}  // namespace

// Changes the shared options in place and does not put the old values back. Options not named
// here, such as BookUserTitle or BookPicture, keep their values and still affect the build.
void SetSampleBookOptions()
{
    TOptions& o = Options();
    o.BookAddEvenPages = true;
    o.BookTableOfContent = true;
    o.BookSourceIndex = true;
    o.ListSources = true;
    o.BookNameIndex = 1;
    o.BookNameIndexTwoColumns = true;
    o.BookPlaceIndex2 = 1;
    o.PreviewLines = true;
    o.BookCreator = true;
    o.MarginLeft = o.MarginRight = o.MarginTop = o.MarginBottom = QStringLiteral("2");
}

bool BuildSampleBook(TDOCXReadWrite* document, const QString& title, int chapters)
{
    TBookKind kind;
    kind.KindKey = QStringLiteral("SampleBook");
    kind.Number = [chapters] { return qint64(chapters); };
    kind.Titles = [&](QString& t, QString& sub) {
        t = title;
        sub = QStringLiteral("(%1)").arg(chapters);
    };
    // Capturing by reference is enough, because RunBookBuild calls this before it returns and the
    // arguments live that long.
    kind.DataPart = [&](TAXWLogDocEditor* doc, TBookSourceList* sources) {
        for (int c = 1; c <= chapters; ++c)
            WriteChapter(doc, sources, c);
        // A picture that cannot be read: left out, the build goes on.
        TAXWLogPara* broken = doc->Paras.AppendPara();
        if (!broken->InsertPicture(QByteArray("no picture at all"), aptBMP, 0))
            broken->AppendPlainText(QStringLiteral("(no picture)"));
    };
    return RunBookBuild(document, kind);
}

}  // namespace wzk
