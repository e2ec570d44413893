// The file properties dialog and the watch list with a family open: OK
// stores every field in the data and a native round trip keeps it; Cancel
// leaves the data byte for byte and the modified state as they were.

#include "MainCommandsFixture.h"
#include "Screenshots.h"

#include "ui/main/EigenschaftenForm.h"
#include "dates/DateFormat.h"
#include "fileio/DataDump.h"
#include "fileio/NativeWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace wzk;
using namespace wzk::test;

namespace {

class FilePropertiesTest : public MainCommandsTest {
protected:
    template <typename W> W* Field(TEigenschaftenForm& form, const char* name)
    {
        W* w = form.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Edits every field of the dialog.
    void EditAll(TEigenschaftenForm& form)
    {
        Field<QLineEdit>(form, "Namenzeile")->setText(QStringLiteral("Anna Ahnenforscher"));
        Field<QPlainTextEdit>(form, "Adressenzeilen")->setPlainText(QStringLiteral("Korbweg 3\n53111 Bonn"));
        Field<QLineEdit>(form, "Telefonzeile")->setText(QStringLiteral("0228 123"));
        Field<QLineEdit>(form, "EMailzeile")->setText(QStringLiteral("anna@example.org"));
        Field<QPlainTextEdit>(form, "Notizzeilen")->setPlainText(QStringLiteral("Die Korbmacher aus Bonn."));
        Field<QLineEdit>(form, "Copyrightzeile")->setText(QStringLiteral("(c) 2026 Anna"));
        form.ChoosePerson = [] { return AllData->GetPerson(QStringLiteral("@I7@")); };
        Field<QPushButton>(form, "Personenwahl")->click();
        Field<QComboBox>(form, "_cbDatumstrenner")->setCurrentIndex(2);  // "-"
        Field<QComboBox>(form, "cbDatumsformat")->setCurrentIndex(2);   // year first
    }
};

TEST_F(FilePropertiesTest, OkStoresEveryFieldAndARoundTripKeepsIt)
{
    TEigenschaftenForm form;
    form.FormShow();
    EXPECT_EQ(Field<QLabel>(form, "_FileName")->text(), QStringLiteral("main-form-family.ged"));
    EXPECT_EQ(Field<QLabel>(form, "_FileType")->text(), QStringLiteral("GEDCOM file"));
    EXPECT_EQ(Field<QLabel>(form, "_FileDir")->text(), m_dir.path());
    EXPECT_TRUE(Field<QLabel>(form, "_FileSize")->text().endsWith(QStringLiteral("bytes")));
    EXPECT_EQ(Field<QLabel>(form, "_OrgProg")->text(), QStringLiteral("WZK"));
    EXPECT_FALSE(Field<QCheckBox>(form, "cbSchreibschutz")->isVisibleTo(&form));
    EditAll(form);
    EXPECT_EQ(Field<QLabel>(form, "_Startperson")->text(), GetPersonListName(AllData->GetPerson(QStringLiteral("@I7@"))));
    form.OKClick();

    EXPECT_TRUE(DataModified);
    const QString dump = DataDumpText(*AllData);
    for (const char* line : {"1 NAME Anna Ahnenforscher", "1 ADDR Korbweg 3\\n53111 Bonn", "1 PHON 0228 123",
                             "1 EMAIL anna@example.org", "1 NOTE Die Korbmacher aus Bonn.", "1 COPR (c) 2026 Anna"})
        EXPECT_TRUE(dump.contains(QString::fromLatin1(line))) << line << "\n" << dump.left(600).toStdString();
    EXPECT_EQ(StartPersonKind, 2);
    EXPECT_EQ(StartPerson, AllData->GetPerson(QStringLiteral("@I7@")));
    EXPECT_EQ(ShortDateFormat(), QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(DateSeparator(), u'-');

    // Saved as a family file and opened again, everything is there.
    const QString wzk = m_dir.filePath(QStringLiteral("properties.wzk"));
    ASSERT_TRUE(SaveWzkFile(wzk, false, false));
    const QString before = DataDumpText(*AllData);
    SetProgramDateFormat(QStringLiteral("dd.MM.yyyy"), u'.');
    StartPerson = nullptr;
    StartPersonKind = 1;
    ClearDataModified();
    // The file's date format is not the system's: kept when the user says
    // No to converting the dates.
    TestUi().answersByKey.insert(QStringLiteral("DateFormatDiffersFromOS"), IDNO);
    ASSERT_TRUE(m_form->OpenFileByName(wzk));
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("DateFormatDiffersFromOS")));
    EXPECT_EQ(DataDumpText(*AllData), before);
    EXPECT_EQ(StartPersonKind, 2);
    ASSERT_NE(StartPerson, nullptr);
    EXPECT_EQ(StartPerson->GetXrefId(), QStringLiteral("@I7@"));
    EXPECT_EQ(ShortDateFormat().toLower(), QStringLiteral("yyyy-mm-dd"));  // the file keeps it in lower case
    EXPECT_EQ(DateSeparator(), u'-');
    SetProgramDateFormat(QStringLiteral("dd.MM.yyyy"), u'.');
}

// Cancel after editing every field: the dump byte for byte as before, the
// modified state as it was, the date settings untouched.
TEST_F(FilePropertiesTest, CancelChangesNothing)
{
    for (const bool modified : {false, true}) {
        SetDataModified(modified);
        if (!modified)
            ClearDataModified();
        const QString before = DataDumpText(*AllData);
        const QString format = ShortDateFormat();
        TEigenschaftenForm form;
        form.FormShow();
        EditAll(form);
        Field<QPushButton>(form, "AddProposal")->click();
        form.reject();
        EXPECT_EQ(DataDumpText(*AllData), before);
        EXPECT_EQ(DataModified, modified);
        EXPECT_EQ(ShortDateFormat(), format);
        EXPECT_NE(StartPersonKind, 2);
    }
}

// OK without any change marks nothing; a submitter is made only for a name
// or an address.
TEST_F(FilePropertiesTest, OkWithoutChangesAndTheSubmitterRule)
{
    StartPersonKind = 1;
    {
        TEigenschaftenForm form;
        form.FormShow();
        form.OKClick();
        EXPECT_FALSE(DataModified);
    }
    TEigenschaftenForm form;
    form.FormShow();
    Field<QLineEdit>(form, "Telefonzeile")->setText(QStringLiteral("0228 123"));
    form.OKClick();
    EXPECT_EQ(AllData->GetSubmitterRecord(false), nullptr);
}

TEST(FilePropertiesDateFormat, ItemsAndBuiltFormats)
{
    EXPECT_EQ(DateFormatItem(QStringLiteral("dd/MM/yyyy"), u'/'), 0);
    EXPECT_EQ(DateFormatItem(QStringLiteral("d.M.yy"), u'.'), 0);
    EXPECT_EQ(DateFormatItem(QStringLiteral("MM-dd-yyyy"), u'-'), 1);
    EXPECT_EQ(DateFormatItem(QStringLiteral("yyyy-dd-mm"), u'-'), 3);
    EXPECT_EQ(DateFormatItem(QStringLiteral("yyyy.MM.dd"), u'.'), 2);
    EXPECT_EQ(DateFormatItem(QStringLiteral("yyyy.dd.MM."), u'.'), 3);
    EXPECT_EQ(DateFormatItem(QStringLiteral("dd.yyyy.MM"), u'.'), -1);
    EXPECT_EQ(BuildDateFormat(0, u'/', false, QStringLiteral("d.M.yy"), u'.'), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(BuildDateFormat(3, u'.', true, {}, u'.'), QStringLiteral("yyyy.dd.MM."));
    EXPECT_EQ(BuildDateFormat(-1, u'-', false, QStringLiteral("dd.yyyy.MM"), u'.'), QStringLiteral("dd-yyyy-MM"));
}

// The five pages with their tabs and labels in the interface language.
TEST_F(FilePropertiesTest, PagesInBothLanguages)
{
    QStringList tabs;
    for (const char* lang : {"English", "German"}) {
        ShippedLanguage language{QString::fromLatin1(lang)};
        TEigenschaftenForm form;
        form.FormShow();
        EditAll(form);
        form.show();
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        ASSERT_EQ(pages->count(), 5);
        tabs << pages->tabText(0);
        for (QLabel* label : form.findChildren<QLabel*>()) {
            if (label->objectName().endsWith(QLatin1String("Label"))) {
                EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
            }
        }
        for (int i = 0; i < pages->count(); ++i) {
            EXPECT_FALSE(pages->tabText(i).isEmpty());
            pages->setCurrentIndex(i);
            SaveScreenshot(&form, QStringLiteral("file-properties-%1-%2").arg(i).arg(QString::fromLatin1(lang)));
        }
    }
    EXPECT_NE(tabs.value(0), tabs.value(1)) << "the originator tab in both languages";
}

}  // namespace
