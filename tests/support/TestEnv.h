#pragma once
// Shared test helpers: paths of shipped test data and fixtures.

#include <QString>

namespace wzk::test {

QString TestDataDir();   // the real GEDCOM files written by other programs
QString FixtureDir();    // tests/fixtures
QString ReadTextFile(const QString& path);  // UTF-8

}  // namespace wzk::test
