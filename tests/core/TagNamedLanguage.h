#pragma once
// A shipped language whose texts also hold the display names of the GEDCOM
// tags ("BIRT=Birth"), so that fact labels read from the language texts
// are those of the tag-name file of that language; the tag names are those
// of the language too.

#include "TestEnv.h"
#include "core/TagNames.h"
#include "services/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace wzk::test {

class TagNamedLanguage {
public:
    TagNamedLanguage(const QString& name, int langId)
    {
        const QDir program(QCoreApplication::applicationDirPath());
        QString texts = ReadTextFile(program.filePath(name + QStringLiteral(".lng")));
        texts.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QString tags = ReadTextFile(program.filePath(QStringLiteral("Gedcom_%1.ini").arg(langId)));
        QStringList tagLines;
        bool inGedcom = false;
        for (const QString& line : tags.split(u'\n')) {
            const QString t = line.trimmed();
            if (t.startsWith(u'['))
                inGedcom = t == u"[GEDCOM]";
            else if (inGedcom && t.contains(u'='))
                tagLines << t;
        }
        const QString constants = QStringLiteral("[$CONSTANTS]\n");
        const qsizetype at = texts.indexOf(constants);
        EXPECT_GE(at, 0);
        texts.insert(at + constants.size(), tagLines.join(u'\n') + u'\n');
        const QString folder = QDir::temp().filePath(QStringLiteral("tag-named-") + name);
        QDir().mkpath(folder);
        WriteBytes(QDir(folder).filePath(name + QStringLiteral(".lng")), texts.toUtf8());
        FreeLanguageLists();
        SetLanguageFolder(folder);
        CreateLanguageLists();
        SetUiLangName(name);
        LoadLanguageTexts(name);
        CreateTagNames(langId);
    }
    ~TagNamedLanguage()
    {
        FreeTagNames();
        FreeLanguageLists();
        SetUiLangName(QString());
        SetLanguageFolder(QString());
    }
    TagNamedLanguage(const TagNamedLanguage&) = delete;
    TagNamedLanguage& operator=(const TagNamedLanguage&) = delete;
};

}  // namespace wzk::test
