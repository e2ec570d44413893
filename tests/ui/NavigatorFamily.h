#pragma once
// The navigator's test family written into a folder: Karl Berger with two
// pictures beside the file, so that the picture panel has something to step
// through.

#include "TestEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wzk::test {

// The family file's path; empty when a picture could not be copied.
inline QString WriteNavigatorFamily(const QTemporaryDir& dir)
{
    const QString family = dir.filePath(QStringLiteral("navigator-family.ged"));
    const QString picture = dir.filePath(QStringLiteral("flower.png"));
    const QString second = dir.filePath(QStringLiteral("grandparents.jpg"));
    if (!QFile::copy(FixtureDir() + QStringLiteral("/media/flower.png"), picture) ||
        !QFile::copy(FixtureDir() + QStringLiteral("/media/Grandma_and_Grandpa.jpg"), second)) {
        ADD_FAILURE() << "the pictures could not be copied";
        return QString();
    }
    QByteArray text = ReadBytes(FixtureDir() + QStringLiteral("/gedcom/navigator-family.ged"));
    text.replace("1 NAME Karl /Berger/\r\n",
                 "1 NAME Karl /Berger/\r\n1 OBJE\r\n2 FILE " + picture.toUtf8() + "\r\n2 FORM png\r\n2 TITL Flower\r\n" +
                     "1 OBJE\r\n2 FILE " + second.toUtf8() + "\r\n2 FORM jpg\r\n2 TITL Grandparents\r\n");
    WriteBytes(family, text);
    return family;
}

}  // namespace wzk::test
