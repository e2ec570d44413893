// Hostile inputs: files a few lines of code make big enough that a
// quadratic reader takes minutes or a careless one exhausts memory.  Each
// case runs in a child process with an address-space limit and a wall-clock
// limit far above what a linear reader needs, so a regression fails the test
// instead of making the run slow.  The figures live in bench/bench_hostile.

#include "NativeTestSupport.h"

#include "core/Family.h"
#include "fileio/CsvFormat.h"
#include "fileio/CsvReader.h"
#include "fileio/NativeReader.h"
#include "importers/ImportReport.h"

#include <QTemporaryDir>

#include <functional>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wzk::test {
namespace {

constexpr rlim_t kAddressSpaceLimit = rlim_t(2) << 30;  // 2 GB
constexpr unsigned kWallClockSeconds = 60;

// Runs the check in a forked child under the limits.  Returns "" when it
// held, else what went wrong (killed by the clock, out of memory, failed).
std::string RunBounded(const std::function<bool()>& check)
{
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return "fork failed";
    if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)
        // The address sanitizer reserves terabytes of shadow memory up front.
        const rlimit limit{kAddressSpaceLimit, kAddressSpaceLimit};
        setrlimit(RLIMIT_AS, &limit);
#endif
        alarm(kWallClockSeconds);
        bool ok = false;
        try {
            ok = check();
        } catch (const std::bad_alloc&) {
            _exit(3);
        }
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return "waitpid failed";
    }
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "over the time limit" : "killed by signal " + std::to_string(WTERMSIG(status));
    switch (WEXITSTATUS(status)) {
    case 0: return {};
    case 3: return "out of memory";
    default: return "wrong result";
    }
}

// An old-layout native file (format 105, 16-bit person numbers): a father
// whose child list names his children last to first, and the children, each
// naming him as father.
QByteArray OldLayoutWithChildren(int children)
{
    auto word = [](int v) {
        QByteArray d;
        d.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        return d;
    };
    Bytes b;
    b.raw({0x64, 0x62, 105, 0, 2}).word(210, 1252).word(204, children + 1).raw({1});
    b.raw({3}).text(101, "Vater").text(102, "Hans").item(125, word(1));
    for (int k = children; k >= 1; --k)
        b.item(155, word(k));
    b.raw({1});
    for (int k = 1; k <= children; ++k)
        b.raw({3}).text(102, QByteArray::number(k).constData()).item(151, word(0)).raw({1});
    b.raw({99});
    return b.get();
}

// A CSV of one person with the given number of distinct fact columns.
QByteArray CsvWithColumns(int columns)
{
    QByteArray header = "#REFN";
    QByteArray row = "I1";
    for (int k = 0; k < columns; ++k) {
        header += ";_X" + QByteArray::number(k);
        row += ";v";
    }
    return header + "\r\n" + row + "\r\n";
}

// Child ids of the family in line order.
QString ChildOrder(const TMyData* family)
{
    QStringList ids;
    for (int i = 0; i < FamilyChildCount(family); ++i)
        ids << GetFamilyChild(family, i)->XrefId;
    return ids.join(u' ');
}

class HostileInputs : public NativeTest {
protected:
    void SetUp() override
    {
        NativeTest::SetUp();
        SetCsvListSeparator(u';');
        ImportReport().ClearReport();
    }
    void TearDown() override
    {
        SetCsvListSeparator(QChar());
        ImportReport().ClearReport();
        NativeTest::TearDown();
    }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        WriteBytes(path, bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(HostileInputs, EachOpensWithinTimeAndMemory)
{
    struct Case {
        const char* name;
        std::function<bool()> check;
    };
    const int children = 2000;
    const int columns = 50000;
    const QString oldLayout = Write(QStringLiteral("children.wzk"), OldLayoutWithChildren(children));
    const QString wide = Write(QStringLiteral("wide.csv"), CsvWithColumns(columns));
    const Case cases[] = {
        {"old layout, one family of many children in reverse order",
         [&] {
             if (!LoadNativeFile(oldLayout, 0, true))
                 return false;
             const TMyData* family = AllData->GetPerson(QStringLiteral("@I2@"))->GetParentFamily();
             return family && FamilyChildCount(family) == children &&
                    GetFamilyChild(family, 0)->XrefId == QStringLiteral("@I%1@").arg(children + 1);
         }},
        {"CSV with very many columns",
         [&] {
             if (ImportCsvFile(wide, true) != 1)
                 return false;
             TPerson* p = FirstPerson(PersonListAnchor);
             return p && p->GetValueByPath(QStringLiteral("_X%1").arg(columns - 1)) == u"v";
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunBounded(c.check), "") << c.name;
}

// The order of the children the father's list does not name is the one the
// exchange of lines leaves: the named ones first, in list order, then the
// others as the exchanges moved them.
TEST_F(HostileInputs, OldLayoutChildOrderKeepsTheExchangeOrder)
{
    auto word = [](int v) {
        QByteArray d;
        d.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        return d;
    };
    Bytes b;
    b.raw({0x64, 0x62, 105, 0, 2}).word(210, 1252).word(204, 5).raw({1});
    b.raw({3}).text(102, "Hans").item(125, word(1)).item(155, word(2)).item(155, word(4)).raw({1});
    for (int k = 1; k <= 4; ++k)
        b.raw({3}).text(102, QByteArray::number(k).constData()).item(151, word(0)).raw({1});
    b.raw({99});
    ASSERT_TRUE(LoadNativeFile(Write(QStringLiteral("ties.wzk"), b.get()), 0, true));
    EXPECT_EQ(ChildOrder(AllData->GetPerson(QStringLiteral("@I2@"))->GetParentFamily()),
              QStringLiteral("@I3@ @I5@ @I4@ @I2@"));
}

}  // namespace
}  // namespace wzk::test
