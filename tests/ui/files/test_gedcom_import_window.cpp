// The import report window: which pages it shows, and its plain form.

#include "ScriptedUi.h"

#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"
#include "ui/files/ImportReportForm.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace wzk {
namespace {

// The form and its report are shared by the tests, so the report is cleared first and one line
// goes into IgnoriertList. That line alone brings up the irsIgnored page; irsGeneral is expected
// in front although nothing was put there.
TEST(ImportReportWindow, ShowsPagesThatHoldLines)
{
    TGedcomFehlerForm& form = ImportReportForm();
    TGedcomFehlerForm::ClearReport();
    ImportReport().IgnoriertList.Add(QStringLiteral("1 FOO bar"));
    form.show();
    EXPECT_TRUE(form.PageControl()->isTabVisible(irsGeneral));
    EXPECT_TRUE(form.PageControl()->isTabVisible(irsIgnored));
    EXPECT_FALSE(form.PageControl()->isTabVisible(irsReplaced));
    EXPECT_FALSE(form.PageControl()->isTabVisible(irsOther));
    EXPECT_EQ(form.List(irsIgnored)->count(), 1);
    EXPECT_EQ(form.PageControl()->currentIndex(), int(irsGeneral));
    // The clipboard text begins with the ignored page's caption in capitals, so the general page,
    // which holds no lines, puts nothing ahead of it.
    EXPECT_TRUE(ImportReport().ClipboardText(form.PageCaptions()).startsWith(form.PageCaptions()[irsIgnored].toUpper() + u':'));
    form.hide();
}

TEST(ImportReportWindow, PlainReportHidesOptionsUntilClosed)
{
    TGedcomFehlerForm& form = ImportReportForm();
    bool checkBoxShown = true, optionsShown = true;
    // Queued before the blocking call, this runs inside the dialog's own event loop; without
    // OKClick the call would not return.
    QTimer::singleShot(0, &form, [&] {
        checkBoxShown = form.ShowGRCheckBox()->isVisible();
        optionsShown = form.findChild<QPushButton*>(QStringLiteral("Optionen"))->isVisible();
        form.OKClick();
    });
    EXPECT_EQ(form.ShowPlainReport(), int(IDOK));
    EXPECT_FALSE(checkBoxShown);
    EXPECT_FALSE(optionsShown);

    // The CSV import reaches this form through the hook the program installs.
    const TImportHooks saved = ImportHooks;
    InstallImportReportWindow();
    // Set back to true so that a false below must come from this second showing.
    checkBoxShown = true;
    QTimer::singleShot(0, &form, [&] {
        checkBoxShown = form.ShowGRCheckBox()->isVisible();
        form.OKClick();
    });
    ASSERT_TRUE(ImportHooks.ShowPlainImportReport);
    ImportHooks.ShowPlainImportReport();
    ImportHooks = saved;
    EXPECT_FALSE(checkBoxShown);
    // After two plain showings the ordinary report must bring the check box back on the same form.
    QTimer::singleShot(0, &form, [&] {
        checkBoxShown = form.ShowGRCheckBox()->isVisible();
        form.OKClick();
    });
    form.ShowReport();
    EXPECT_TRUE(checkBoxShown);
}

}  // namespace
}  // namespace wzk
