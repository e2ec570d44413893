#pragma once
// The navigator's test family written into a folder: Karl Berger with two
// pictures beside the file, so that the picture panel has something to step
// through.

#include "ScriptedUi.h"
#include "TestEnv.h"

#include "ui/main/MainCommands.h"
#include "ui/main/MainForm.h"
#include "ui/navigator/Navigator.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// A main window started quietly at 1200×800 with the family opened; the
// navigator it shows, or null after a failure.
inline TNavigator* OpenNavigatorFamily(std::unique_ptr<TMainForm>& form, const QTemporaryDir& dir)
{
    form = std::make_unique<TMainForm>();
    form->resize(1200, 800);
    form->show();
    form->FormShow();
    form->TippTimerTimer();
    TestUi().Reset();
    const QString family = WriteNavigatorFamily(dir);
    if (family.isEmpty() || !form->OpenFileByName(family)) {
        ADD_FAILURE() << "the navigator's family could not be opened";
        return nullptr;
    }
    TNavigator* nav = Navigator();
    if (!nav)
        ADD_FAILURE() << "no navigator";
    return nav;
}

// The first person in the list whose name holds `given`; null when none.
inline TPerson* FindFamilyPerson(const char* given)
{
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
        if (GetPersonListName(p).contains(QString::fromLatin1(given)))
            return p;
    return nullptr;
}

// The globals a navigator test changes: the main window's hooks, the person
// editor, a fresh data set and the file name.  Begin() saves and clears them,
// End() closes the window, frees the data and puts the hooks back; `restore`
// runs after the hooks, before the language lists are freed.
class NavigatorTestGlobals {
public:
    void Begin()
    {
        m_savedHooks = MainFormHooks();
        m_savedEditor = MainCommandDialogs().OpenPersonEditor;
        AllData = new TAllData();
        CurrentFileName.clear();
    }
    void End(std::unique_ptr<TMainForm>& form, const std::function<void()>& restore = {})
    {
        form.reset();
        ClearAllData();
        delete AllData;
        AllData = nullptr;
        CurrentFileName.clear();
        MainFormHooks() = m_savedHooks;
        MainCommandDialogs().OpenPersonEditor = m_savedEditor;
        if (restore)
            restore();
        FreeLanguageLists();
        SetUiLangName(QString());
    }

private:
    TMainFormHooks m_savedHooks;
    std::function<void(TPerson*, bool)> m_savedEditor;
};

}  // namespace wzk::test
