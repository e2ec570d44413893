// The options dialog's map and the rules of its pages that need no window:
// every control names an option of the table, sign rows, the input date
// format and the profile-picture designs.

#include "TestEnv.h"
#include "dates/DateFormat.h"
#include "settings/OptionMap.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wzk;

namespace {

TEST(OptionMap, EveryControlHoldsOneOptionOfTheTable)
{
    QSet<QString> controls;
    for (const OptionBinding& b : OptionMap()) {
        SCOPED_TRACE(b.control.toStdString());
        ASSERT_NE(b.Option(), nullptr);
        EXPECT_FALSE(controls.contains(b.control));
        controls.insert(b.control);
        // Comparing addresses shows that the lookup returns the table's own entry. This needs
        // OptionMap() to hand out the same table at each call; a freshly built copy would fail
        // here.
        EXPECT_EQ(FindBinding(b.control), &b);
    }
}

TEST(OptionMap, ConversionsOfTheEdgeValues)
{
    struct Case { const char* control; QVariant control_state; const char* stored; };
    // Each value goes from the control's state into fresh options and is then read back as the
    // text to be stored. The spin box counts hundredths, so 29 becomes 0.29. A group of radio
    // buttons is one binding named by all its buttons, and its state is the index of the chosen
    // one.
    const Case cases[] = {
        {"EditDSmaxAlter", QStringLiteral("-5"), "0"},           // pasted negative privacy age
        {"EditPlausiMaxAlter", QStringLiteral("12abc"), "12"},   // leading digits
        {"EditPlausiMinAlterGeburt", QStringLiteral("abc"), "0"},
        {"DSLAnmerkungenCB", 1, "1"},
        {"rbFNBIRTH,rbFNMARR,rbFNMARRBIRTH", -1, "0"},           // nothing selected
        {"GroesseUeberschriftSpinEdit", 29, "0.29"},
        {"cbDataSort1", 1, "1"},
        {"BilderInnerhalbRahmenCB", 1, "0"},                     // inverted
    };
    for (const Case& c : cases) {
        const OptionBinding* b = FindBinding(QString::fromLatin1(c.control));
        ASSERT_NE(b, nullptr) << c.control;
        TOptions o;
        ApplyValue(*b, c.control_state, o);
        EXPECT_EQ(OptionValueText(*b, o), QString::fromLatin1(c.stored)) << c.control;
    }
    // a stored DSLAnmerkungen other than 0 shows checked and is stored as 1
    TOptions o;
    o.DSLAnmerkungen = 7;
    const OptionBinding& notes = *FindBinding(QStringLiteral("DSLAnmerkungenCB"));
    ApplyValue(notes, ShowValue(notes, o), o);
    EXPECT_EQ(o.DSLAnmerkungen, 1);
    // margins and strict numbers are checked, the rest is taken
    EXPECT_TRUE(AcceptsValue(*FindBinding(QStringLiteral("RLinks")), QStringLiteral("1,5")));
    EXPECT_FALSE(AcceptsValue(*FindBinding(QStringLiteral("RLinks")), QStringLiteral("-1")));
    // An empty text is refused here, whereas a margin may even use a decimal comma.
    EXPECT_FALSE(AcceptsValue(*FindBinding(QStringLiteral("EditIsDayInterval")), QString()));
}

TEST(SignRows, CandidatesWithAndWithoutTheirFont)
{
    // A sign with its own font carries the prefix \F and the quoted font name before the
    // character. The list keeps this full form, the row shows the bare character, and ComposeSign
    // rebuilds exactly what SplitSign took apart.
    const QString symbol = QStringLiteral("\\F\"Segoe UI Symbol\"\u26AD");
    TSignRow row = FillSignRow(QStringLiteral("oo,") + symbol, symbol);
    EXPECT_EQ(row.shown, (QStringList{QStringLiteral("oo"), QStringLiteral("\u26AD")}));
    EXPECT_EQ(row.selected, 1);
    const TSignParts parts = SplitSign(symbol);
    EXPECT_TRUE(parts.ownFont);
    EXPECT_EQ(parts.font, QStringLiteral("Segoe UI Symbol"));
    EXPECT_EQ(ComposeSign(parts.sign, true, parts.font), symbol);
    // a current sign missing from the list joins it; an empty font name stays
    row = FillSignRow(QStringLiteral("*"), QStringLiteral("\\F\"\"x"));
    EXPECT_EQ(row.list, QStringLiteral("*,\\F\"\"x"));
    EXPECT_EQ(row.selected, 1);
    // The prefix alone decides ownFont: with an empty font name the flag stays true, so the sign
    // can be written back unchanged.
    EXPECT_TRUE(SplitSign(row.candidates[1]).ownFont);
    EXPECT_EQ(FillSignRow(QString(), QString()).selected, -1);
}

TEST(InputDateFormat, EntriesAndFormats)
{
    struct Case { const char* format; char sep; int entry; bool atEnd; };
    // The entry follows from the order of the parts alone: 0 is day, month, year, 1 month first, 2
    // year, month, day and 3 year, day, month. Short forms such as "d.M.yy" count the same.
    // Without a year there is no entry, but the trailing separator is still reported.
    const Case cases[] = {{"yyyy.MM.dd.", '.', 2, true}, {"dd/MM/yyyy", '/', 0, false}, {"MM-dd-yyyy", '-', 1, false},
                          {"yyyy.dd.MM", '.', 3, false}, {"d.M.yy", '.', 0, false}, {"MM.dd", '.', -1, false}, {"dd.MM.", '.', -1, true}};
    for (const Case& c : cases) {
        const TDateFormatChoice choice = ChooseDateFormatEntry(QString::fromLatin1(c.format), QChar::fromLatin1(c.sep));
        EXPECT_EQ(choice.entry, c.entry) << c.format;
        EXPECT_EQ(choice.separatorAtEnd, c.atEnd) << c.format;
    }
    EXPECT_EQ(BuildInputDateFormat(2, u'-', true), QStringLiteral("yyyy-MM-dd-"));
    // With no entry chosen, the expected text has the order of the date format in force and the
    // new separator. The settings object has to live until after the call.
    ScopedDateSettings dates(QStringLiteral("dd.MM.yyyy"), u'.');
    EXPECT_EQ(BuildInputDateFormat(-1, u'/', false), QStringLiteral("dd/MM/yyyy"));
}

TEST(ProfileDesigns, NamedForTheInterfaceLanguageAndSorted)
{
    QTemporaryDir dir;
    test::WriteBytes(dir.filePath(QStringLiteral("sets.ini")),
                     "[Medaillon]\r\nname=Medallion\r\nname.1031=Medaillon\r\nname.2055=Medaillon CH\r\nmale=m.png\r\n"
                     "female=sub/f.png\r\ntransparent=1\r\n[Aquarell]\r\nmale=a.png\r\n");
    test::WriteBytes(dir.filePath(QStringLiteral("more.INI")), "[Zeichnung]\r\nname=Drawing\r\n");
    struct Case { int langId; QStringList names; };
    // A name for the exact language id comes first, as for 2055. Next comes one of the same
    // primary language: 3079 and 1031 share the value 7 in their low ten bits, so 3079 takes
    // name.1031. Then follows the plain name, and last the section's own name, as for Aquarell.
    // Designs from both files are sorted together by the name shown.
    const Case cases[] = {{1033, {QStringLiteral("Aquarell"), QStringLiteral("Drawing"), QStringLiteral("Medallion")}},
                          {3079, {QStringLiteral("Aquarell"), QStringLiteral("Drawing"), QStringLiteral("Medaillon")}},
                          {2055, {QStringLiteral("Aquarell"), QStringLiteral("Drawing"), QStringLiteral("Medaillon CH")}}};
    for (const Case& c : cases) {
        QList<TProfileDesign> designs;
        LoadProfilePictureDesigns(dir.path(), c.langId, designs);
        QStringList names;
        for (const TProfileDesign& d : designs)
            names << d.name;
        EXPECT_EQ(names, c.names) << c.langId;
    }
    QList<TProfileDesign> designs;
    LoadProfilePictureDesigns(dir.path(), 1033, designs);
    // After sorting, the last design is Medallion and the first Aquarell. Picture paths are taken
    // relative to the folder of the ini file, and a missing transparent key stays distinct from a
    // stored 0.
    const TProfileDesignPictures pics = ReadProfileDesign(designs.last());
    EXPECT_EQ(pics.male, dir.filePath(QStringLiteral("m.png")));
    EXPECT_EQ(pics.female, dir.filePath(QStringLiteral("sub/f.png")));
    EXPECT_EQ(pics.transparent, std::optional<bool>(true));
    EXPECT_FALSE(ReadProfileDesign(designs.first()).transparent.has_value());
}

}  // namespace
