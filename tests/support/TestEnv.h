#pragma once
// Shared test helpers: paths of shipped test data and fixtures, whole files
// as bytes, and a file system that refuses to grow files.

#include <QByteArray>
#include <QString>

#include <csignal>
#include <sys/resource.h>

namespace wzk::test {

QString TestDataDir();   // the real GEDCOM files written by other programs
QString FixtureDir();    // tests/fixtures
QString ReadTextFile(const QString& path);  // UTF-8
QByteArray ReadBytes(const QString& path);  // empty when it cannot be read
// Replaces the file's content; a file that cannot be opened fails the test.
void WriteBytes(const QString& path, const QByteArray& bytes);

// While it lives, no file of this process may grow beyond the given size (a
// write past it fails as on a full disk instead of raising a signal).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_previous)(int) = nullptr;
};

}  // namespace wzk::test
