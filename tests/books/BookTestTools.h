#pragma once
// The outside tools the book tests read written files back with: the
// poppler tools for PDF and python-docx (tests/books/read_docx.py) for DOCX.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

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

}  // namespace wzk::test
