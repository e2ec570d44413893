#pragma once
// The outside tools the book tests read written files back with: the
// poppler tools for PDF and python-docx (tests/books/read_docx.py) for DOCX;
// the texts of a document's paragraphs.

#include "books/BookDocument.h"
#include "books/BookSheets.h"
#include "services/Language.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace wzk::test {

// The tool's standard output; a failure to run or a nonzero exit fails the test.
inline QString RunBookTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(120000)) << qPrintable(program);
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(program) << " " << p.readAllStandardError().constData();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// read_docx.py on the file (arguments before the file, such as "--body"),
// with the system's python, where python-docx is installed.
inline QString ReadDocxBack(const QString& file, const QStringList& options = {})
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    EXPECT_FALSE(python.isEmpty());
    return RunBookTool(python, QStringList{QStringLiteral(WZK_SOURCE_DIR "/tests/books/read_docx.py")} + options +
                                   QStringList{file});
}

// The plain text of every paragraph of the list in reading order.
inline QStringList ParaTexts(const TAXWLogParas& paras)
{
    QStringList out;
    ForEachPara(paras, [&](const TAXWLogPara& p) {
        out << p.PlainText();
        return true;
    });
    return out;
}

// The paragraphs between the heading (style "ZQHeading1") of the key's text
// and the next such heading, each as "style|text"; empty ones left out.
inline QStringList IndexParas(const TDOCXReadWrite& document, const QString& headingKey)
{
    QStringList out;
    bool in = false;
    ForEachPara(document.Editor.Paras, [&](const TAXWLogPara& p) {
        if (p.PAPX().Style == u"ZQHeading1") {
            if (in)
                return false;
            in = p.PlainText() == TranslateKey(headingKey);
            return true;
        }
        if (in && !p.PlainText().isEmpty())
            out << p.PAPX().Style + u'|' + p.PlainText();
        return true;
    });
    return out;
}

// The pictures of the title page's first row (the cover), in order.
inline QList<const TAXWPictureData*> CoverPictures(const TDOCXReadWrite& document)
{
    QList<const TAXWPictureData*> pictures;
    const TAXWLogItem* item = document.Editor.Paras.ItemAt(1);
    if (!item || !item->IsTable())
        return pictures;
    ForEachPara(static_cast<const TAXWTable*>(item)->GetCells(0, 0)->Paras(), [&](const TAXWLogPara& p) {
        for (const TAXWInline& c : p.Content())
            if (c.kind == TAXWInline::Image)
                pictures << c.Picture->Data();
        return true;
    });
    return pictures;
}

// The text written into the folder as a UTF-8 file of that name; its path.
inline QString WriteTextFile(const QDir& folder, const QString& name, const QString& text)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(text.toUtf8());
    return path;
}

// The document written as NAME.docx and NAME.pdf into the folder; the two
// paths (a file that cannot be written fails the test).
inline std::pair<QString, QString> WriteDocxAndPdf(const TDOCXReadWrite& document, const QDir& folder,
                                                   const QString& name)
{
    const QString docx = folder.filePath(name + QStringLiteral(".docx"));
    const QString pdf = folder.filePath(name + QStringLiteral(".pdf"));
    QString error;
    EXPECT_TRUE(WriteBookDocumentFile(document, docx, &error)) << error.toStdString();
    EXPECT_TRUE(WriteBookDocumentFile(document, pdf, &error)) << error.toStdString();
    return {docx, pdf};
}

// A word of a PDF page as `pdftotext -bbox` finds it, in points from the
// page's top left.
struct TPdfWord {
    int Page = 0;  // 1-based
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    QString Text;
};

// Every word of the PDF with its page and box; `pageWidth` the first page's width.
inline std::vector<TPdfWord> PdfWords(const QString& pdf, double* pageWidth = nullptr)
{
    const QString html = RunBookTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<TPdfWord> words;
    static const QRegularExpression token(
        QStringLiteral("<page width=\"([\\d.]+)\"|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = 0;
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            if (++page == 1 && pageWidth)
                *pageWidth = m.captured(1).toDouble();
            continue;
        }
        QString text = m.captured(6);
        text.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&lt;"), QLatin1String("<"));
        text.replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&quot;"), QLatin1String("\""));
        words.push_back({page, m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble(),
                         m.captured(5).toDouble(), text});
    }
    return words;
}

}  // namespace wzk::test
