// The small common windows: about box, text input, calendar, and the image
// collections they draw from.

#include "Screenshots.h"
#include "TestEnv.h"
#include "services/Language.h"
#include "ui/widgets/ImageData.h"
#include "ui/widgets/SmallForms.h"
#include "ui/widgets/WidgetUi.h"
#include "ui/main/SplashForm.h"
#include "base/Product.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace wzk;

namespace {

// The addresses are compared with each other rather than spelled out. The three German ids differ
// in their high part but share the low ten bits: 1031 = 1024 + 7, 2055 = 2048 + 7, 3079 = 3072 +
// 7.
TEST(InfoForm, GermanSiteForEveryGermanVariant)
{
    struct Case { int langId; bool german; };
    for (const Case c : {Case{1031, true}, Case{2055, true}, Case{3079, true}, Case{1033, false}, Case{1036, false}})
        EXPECT_EQ(TInfoForm::WebAddress(c.langId), TInfoForm::WebAddress(c.german ? 1031 : 1033)) << c.langId;
    // Without this check, one address returned for every language would pass the loop.
    EXPECT_NE(TInfoForm::WebAddress(1031), TInfoForm::WebAddress(1033));
}

TEST(InfoForm, ShowsVersionAndNoPortableBadgeWhenInstalled)
{
    TInfoForm f;
    // Children of a hidden window count as invisible, so the check of the badge means something
    // only once the form is shown.
    f.show();
    // The version is written out here and has to be raised together with the program's.
    EXPECT_TRUE(f.VersionLabel()->text().contains(QStringLiteral("4.34")));
    EXPECT_FALSE(f.UsbImage()->isVisible());
    EXPECT_TRUE(f.WebLabel()->text().contains(TInfoForm::WebAddress(UiLangID())));
}

TEST(InfoForm, SplashAndAboutShowTheSameCopyrightYears)
{
    TInfoForm info;
    info.show();
    TSplashForm splash;
    // The handler is called directly, so the label is filled without the splash window being
    // shown.
    splash.FormShow();
    // The labels are found by object name and used without a null check; renaming one in its form
    // crashes this test.
    EXPECT_TRUE(info.findChild<QLabel*>(QStringLiteral("_Copyright"))->text().contains(CopyrightYearsText()));
    EXPECT_TRUE(splash.findChild<QLabel*>(QStringLiteral("Label2"))->text().endsWith(CopyrightYearsText()));
}

// Qt's own dialogs (file, colour, print) speak the interface language.
TEST(QtTranslations, FollowTheInterfaceLanguage)
{
    {
        // The language applies to this block alone. Qt's texts follow it only through
        // LoadQtTranslations, so that is called after the change and again after the block, which
        // also keeps German out of later tests.
        test::ShippedLanguage german(QStringLiteral("German"));
        LoadQtTranslations();
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }
    LoadQtTranslations();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// KeepText decides whether a text set beforehand survives showing the form, and accepting clears
// it. A caller who wants a proposal shown must set the flag anew each time.
TEST(InputForm, OkOnlyWithText)
{
    TInputForm f;
    f.SetText(QString());
    f.KeepText = true;
    f.show();
    EXPECT_FALSE(f.OkButton()->isEnabled());
    // The text is not trimmed, so a single blank is enough to enable the button.
    f.Edit()->setText(QStringLiteral(" "));  // a blank is text
    EXPECT_TRUE(f.OkButton()->isEnabled());
    f.accept();
    EXPECT_FALSE(f.KeepText);
    // without the flag a proposal is not shown
    f.SetText(QStringLiteral("Pate"));
    // Accepting has hidden the form, so this is a new showing. With the flag now false it empties
    // the edit box and "Pate" is lost.
    f.show();
    EXPECT_EQ(f.Edit()->text(), QString());
    f.reject();
}

// A day above 28 becomes 28, whatever the length of the target month. 31 March 2024 moves to 28
// February although that month has 29 days, and 30 May moves to 28 May although May has 31.
TEST(KalenderForm, MonthAndYearKeepTheDayUpToThe28th)
{
    TKalenderForm f;
    f.show();
    f.Calendar()->setSelectedDate(QDate(2024, 3, 31));
    // The list counts from 0, so index 1 is February. The change handler is then called by hand;
    // the year box below needs no such call.
    f.MonthList()->setCurrentIndex(1);
    f.MonatCBChange();
    EXPECT_EQ(f.Calendar()->selectedDate(), QDate(2024, 2, 28));
    f.Calendar()->setSelectedDate(QDate(2024, 5, 30));
    f.YearBox()->setValue(1999);
    EXPECT_EQ(f.Calendar()->selectedDate(), QDate(1999, 5, 28));
    // today when shown
    f.hide();
    // Each showing starts again from today, so the date of 1999 chosen above must not survive, and
    // the month and year controls must follow the calendar.
    f.show();
    EXPECT_EQ(f.Calendar()->selectedDate(), QDate::currentDate());
    EXPECT_EQ(f.YearBox()->value(), QDate::currentDate().year());
    EXPECT_EQ(f.MonthList()->currentIndex(), QDate::currentDate().month() - 1);
}

TEST(KalenderForm, TheWeekStartsAsTheLocaleSays)
{
    EXPECT_EQ(TKalenderForm::FirstDayOfWeek(QLocale(QLocale::German, QLocale::Germany)), Qt::Monday);
    EXPECT_EQ(TKalenderForm::FirstDayOfWeek(QLocale(QLocale::English, QLocale::UnitedStates)), Qt::Sunday);
}

TEST(ImageData, EntriesByNameWithTheirDisabledPictures)
{
    // The disabled picture is an entry of its own, named like the normal one with " dis" added.
    EXPECT_TRUE(TImageData::Names(QStringLiteral("ic32")).contains(QStringLiteral("diskette dis")));
    const QIcon icon = TImageData::Icon(QStringLiteral("ic32"), QStringLiteral("diskette"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_NE(icon.pixmap(32, QIcon::Disabled).toImage(), icon.pixmap(32, QIcon::Normal).toImage());
    // Unknown names are no error: a missing entry gives a null picture, and a missing collection
    // gives an empty list of names.
    EXPECT_TRUE(TImageData::Picture(QStringLiteral("ic32"), QStringLiteral("no such"), QSize(32, 32)).isNull());
    EXPECT_TRUE(TImageData::Names(QStringLiteral("ic99")).isEmpty());
}

TEST(SmallWindows, Pictures)
{
    for (const char* language : {"English", "German"}) {
        // The language is set before the forms are built and, being declared first, is released
        // after they are destroyed.
        test::ShippedLanguage lang(QString::fromLatin1(language));
        const QString suffix = QString::fromLatin1(language);
        TInfoForm info;
        info.show();
        test::SaveScreenshot(&info, QStringLiteral("info-") + suffix);
        EXPECT_EQ(test::ClippedTexts(&info), QStringList());
        TInputForm input;
        input.setWindowTitle(QStringLiteral("Beziehung"));
        input.SetText(QStringLiteral("Taufpate"));
        // Without the flag, showing the form would clear "Taufpate" and the picture would have an
        // empty edit box.
        input.KeepText = true;
        input.show();
        test::SaveScreenshot(&input, QStringLiteral("input-") + suffix);
        EXPECT_EQ(test::ClippedTexts(&input), QStringList());
        TKalenderForm calendar;
        calendar.show();
        test::SaveScreenshot(&calendar, QStringLiteral("calendar-") + suffix);
        EXPECT_EQ(test::ClippedTexts(&calendar), QStringList());
    }
}

}  // namespace
