// The program's file dialog on Qt's: its type list comes from the file-type
// tables and the language texts.

#include "fileio/FileTypes.h"
#include "ui/files/FileDialogForm.h"
#include "services/Language.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace wzk;

TEST(FileDialogForm, TheDialogTakesItsFiltersFromTheTables)
{
    FreeLanguageLists();
    CreateLanguageLists();
    SetUiLangName(QStringLiteral("English"));
    LoadLanguageTexts(QStringLiteral("English"));

    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save family file");
    request.filters = BuildFileTypeList(fdSaveData);
    request.filterIndex = FileTypeIndexOfCode(fdSaveData, dfGedcomXml);
    request.defaultExtension = QStringLiteral("xml");
    QTemporaryDir dir;
    request.folder = dir.path();
    request.fileName = QStringLiteral("family.xml");
    std::unique_ptr<QFileDialog> dialog(CreateFileDialog(request, nullptr));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);

    FreeLanguageLists();
    SetUiLangName(QString());

    const QStringList filters = dialog->nameFilters();
    ASSERT_EQ(filters.size(), 8);
    EXPECT_EQ(filters[0], QStringLiteral("Family files (*.wzk)"));
    EXPECT_EQ(filters[1], QStringLiteral("GEDCOM files (*.ged *.gdf)"));
    EXPECT_EQ(filters[6], QStringLiteral("GEDCOM-XML 6.0 files (*.xml)"));
    EXPECT_EQ(dialog->selectedNameFilter(), filters[6]);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("xml"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save family file"));

    // Picking another type changes the default extension.
    emit dialog->filterSelected(filters[3]);
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("tt"));

    // A type list pair without a description of its own keeps the shown one.
    EXPECT_EQ(QtNameFilters({QStringLiteral("unknown filetype (*.tt)|*.tt")}),
              QStringList{QStringLiteral("unknown filetype (*.tt)")});
}
