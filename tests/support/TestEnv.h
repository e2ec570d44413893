#pragma once
// Shared test helpers: paths of the fixtures, whole files as bytes, and a
// file system that refuses to grow files.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace wzk::test {

QString FixtureDir();  // tests/fixtures
// The GEDCOM files other programs wrote (tests/fixtures/real-gedcom), full
// paths in name order.  Unless exactly the expected files are there, the
// running test fails and the list is empty.
QStringList RealGedcomFiles();
QString ReadTextFile(const QString& path);  // UTF-8
QByteArray ReadBytes(const QString& path);  // empty when it cannot be read
// Replaces the file's content; a file that cannot be opened fails the test.
void WriteBytes(const QString& path, const QByteArray& bytes);

// Turns the event loop until the condition holds or the time is up (a
// guard against a hang, not a speed check: keep it at a minute).
bool WaitFor(const std::function<bool()>& condition, int ms = 60000);

// The command-line driver wzk-out (beside the test binary) run to its end:
// its exit status (-1 when it crashed or hung past two minutes) and what it
// wrote to stderr, with a settings folder of its own (empty, as a new
// user's).  locale: the LANG it runs under ("" keeps the test's); the other
// locale variables are taken away so that LANG decides.
struct OutDriverResult {
    int status = -1;
    QString errors;
};
OutDriverResult RunWzkOut(const QStringList& args, const QString& locale = QString());

// While it lives, the texts of one shipped language file are loaded and it
// is the interface language; afterwards none is.
class ShippedLanguage {
public:
    explicit ShippedLanguage(const QString& name);
    ~ShippedLanguage();
    ShippedLanguage(const ShippedLanguage&) = delete;
    ShippedLanguage& operator=(const ShippedLanguage&) = delete;
};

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
