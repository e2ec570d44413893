// A text file whose writing fails half-way leaves the file that was there:
// the settings file, the import report and the protocol.

#include "TestEnv.h"
#include "base/IniFile.h"
#include "importers/ImportReport.h"
#include "services/ProtocolFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace wzk {
namespace {

using test::FileSizeLimit;
using test::ReadBytes;

// Each case overwrites the same small file twice. The first write runs under a 512-byte file size
// limit and must return false with the old bytes unchanged; the second runs without the limit and
// must succeed. That order matters, because the old content exists only until the first successful
// write.
TEST(SaveFailure, FailedWriteKeepsTheOldFile)
{
    // At 4000 characters the text alone passes the 512-byte limit in each format and accounts for
    // the size expected after the successful write.
    const QString longText(4000, u'x');
    struct Case {
        const char* name;
        std::function<bool(const QString&)> write;
    };
    const Case cases[] = {
        {"settings", [&](const QString& path) {
             IniFile ini;
             ini.Load(path, IniEncoding::Utf8);
             ini.WriteString(QStringLiteral("Allgemein"), QStringLiteral("Long"), longText);
             return ini.UpdateFile();
         }},
        {"import report", [&](const QString& path) {
             TImportReport report;
             report.AllgemeinList.Add(longText);
             return WriteImportReportFile(path, report);
         }},
        {"protocol", [&](const QString& path) { return WriteProtocolFile(path, longText, {longText}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.txt"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Allgemein]\r\nOld=1\r\n");
        }
        const QByteArray before = ReadBytes(path);
        // Starts as true, so only the writer's own result can make the check below pass.
        bool written = true;
        {
            // The limit lasts only for this block, so the reads and the second write run without
            // it.
            FileSizeLimit limit(512);
            written = c.write(path);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadBytes(path), before);
        // Without the limit the same write goes through.
        EXPECT_TRUE(c.write(path));
        EXPECT_GT(ReadBytes(path).size(), 4000);
    }
}

}  // namespace
}  // namespace wzk
