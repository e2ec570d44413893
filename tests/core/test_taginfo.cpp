// The tag catalogue: the shipped "GedcomTags.ini" must give the properties the
// program relies on; the reading rules of the catalogue (fallbacks, kinds,
// compatibility, user fact types, favourites) and the native field table.

#include "core/TagInfo.h"

#include "base/IniFile.h"
#include "platform/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace wzk;

namespace {

// The catalogue tests build a TGedcomTagInfo from a tag file and query its tables. Shipped() reads
// the file beside the test executable, WriteTagFile() makes small ones in temporary directories,
// and Prop() lets one list of rows cover both the person and the family table. Favourites outlive
// the object: its destructor writes them to the section FavTags of the settings file and the next
// catalogue reads them back, so a test that changes them has to erase that section afterwards. The
// native field table at the end is built without a file.
QString ShippedTagsFile() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini")); }

// Creates missing parent folders, so a caller can name EVEN_INDI/x.ini inside a fresh temporary
// directory. The bytes go out unchanged, which leaves encoding and line ends to the test.
// ASSERT_TRUE needs a void function and leaves only this helper, so the calling test goes on after
// a failed open. The file is closed on return, before a catalogue reads it.
void WriteTagFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The folder documents is where the user fact types are looked for, in EVEN_INDI and EVEN_FAM.
// langId chooses which of those files are read and which of their texts are taken.
std::unique_ptr<TGedcomTagInfo> Shipped(const QString& documents = {}, int langId = 1033)
{
    return std::make_unique<TGedcomTagInfo>(ShippedTagsFile(), documents, langId);
}

enum Table { Indi, Fam };

// Positions count from 1 into the tag's string of digits. The two tables have methods of their
// own, so a tag such as MARR gets a different answer depending on t.
bool Prop(const TGedcomTagInfo& info, Table t, const QString& tag, int pos)
{
    return t == Indi ? info.IndiTagProperty(tag, pos) : info.FamTagProperty(tag, pos);
}

}  // namespace

// What the rest of the program asks of the shipped catalogue.
TEST(TagCatalogue, ShippedFileGivesThePropertiesTheProgramAsksFor)
{
    // Without the file every lookup would answer no and each row expecting true would fail, so the
    // test stops here at the real cause.
    ASSERT_TRUE(QFile::exists(ShippedTagsFile()));
    const auto info = Shipped();
    // A row passes when the digit at that position is other than 0 exactly if expected is true. An
    // expected false does not prove that the tag is listed, because unknown tags and positions
    // past the end answer false as well; ShippedFileIsConsistent checks the presence of the tags.
    struct Row {
        Table table;
        const char* tag;
        int position;
        bool expected;
    } rows[] = {
        // events, and lines that are no facts
        {Indi, "BIRT", 1, true},   {Indi, "CHR", 1, true},    {Indi, "DEAT", 1, true},
        {Indi, "BURI", 1, true},   {Indi, "OCCU", 1, true},   {Indi, "NAME", 1, true},
        {Indi, "SEX", 1, true},    {Indi, "RESI", 1, true},   {Indi, "EVEN", 1, true},
        {Indi, "FACT", 1, true},   {Indi, "ASSO", 1, true},   {Indi, "FAMC", 1, false},
        {Indi, "FAMS", 1, false},  {Indi, "NOTE", 1, false},  {Indi, "SOUR", 1, false},
        {Indi, "OBJE", 1, false},  {Indi, "_UID", 1, false},  {Indi, "CHAN", 1, false},
        {Indi, "INDI", 1, false},  {Fam, "MARR", 1, true},    {Fam, "DIV", 1, true},
        {Fam, "ENGA", 1, true},    {Fam, "HUSB", 1, false},   {Fam, "WIFE", 1, false},
        {Fam, "CHIL", 1, false},   {Fam, "_STAT", 1, false},  {Fam, "FAM", 1, false},
        // a value of its own: attributes yes, events no (an import moves such values away)
        {Indi, "OCCU", 2, true},   {Indi, "RELI", 2, true},   {Indi, "TITL", 2, true},
        {Indi, "NAME", 2, true},   {Indi, "SEX", 2, true},    {Indi, "IDNO", 2, true},
        {Indi, "FACT", 2, true},   {Indi, "BIRT", 2, false},  {Indi, "EVEN", 2, false},
        {Indi, "RESI", 2, false},  {Fam, "MARR", 2, false},   {Fam, "NCHI", 2, true},
        // TYPE descriptor
        {Indi, "EVEN", 3, true},   {Indi, "FACT", 3, true},   {Indi, "IDNO", 3, true},
        {Indi, "BIRT", 3, false},  {Fam, "EVEN", 3, true},    {Fam, "MARR", 3, false},
        // dates and places; FACT is the fact without them
        {Indi, "BIRT", 4, true},   {Indi, "DEAT", 4, true},   {Indi, "OCCU", 4, true},
        {Indi, "FACT", 4, false},  {Indi, "NAME", 4, false},  {Fam, "MARR", 4, true},
        {Indi, "BIRT", 7, true},   {Indi, "NAME", 7, false},  {Indi, "SEX", 7, false},
        // pages of the fact editor
        {Indi, "NAME", 5, true},   {Indi, "SEX", 6, true},    {Indi, "RESI", 8, true},
        {Indi, "RESI", 9, true},   {Indi, "ADDR", 9, true},   {Indi, "ASSO", 19, true},
        {Indi, "INDI", 12, true},  {Indi, "INDI", 18, true},  {Fam, "FAM", 20, true},
        // godparents on church events, witnesses on marriages
        {Indi, "CHR", 10, true},   {Indi, "BAPM", 10, true},  {Indi, "CONF", 10, true},
        {Indi, "BIRT", 10, false}, {Indi, "DEAT", 10, false}, {Fam, "MARR", 10, true},
        {Fam, "DIV", 10, false},
        // cause, religion, civil or religious marriage
        {Indi, "DEAT", 15, true},  {Indi, "BIRT", 15, false}, {Fam, "DIV", 15, true},
        {Indi, "CHR", 16, true},   {Indi, "BURI", 16, true},  {Indi, "DEAT", 16, false},
        {Fam, "MARR", 16, true},   {Fam, "MARR", 21, true},   {Fam, "ENGA", 21, false},
        // lookups ignore letter case; an unregistered type falls back to its tag
        {Indi, "birt", 1, true},   {Indi, "EVEN.Auswanderung", 3, true},
        {Fam, "EVEN.Trennung", 1, true},
        // unknown tags and positions beyond the strings
        {Indi, "ZZZZ", 1, false},  {Fam, "BIRT", 1, false},  {Indi, "BIRT", 99, false},
    };
    // EXPECT_EQ lets the loop go on after a failure, so one run lists all wrong rows. The message
    // names table, tag and position, since the failures share one source line.
    for (const Row& r : rows)
        EXPECT_EQ(Prop(*info, r.table, QString::fromLatin1(r.tag), r.position), r.expected)
            << (r.table == Indi ? "person " : "family ") << r.tag << " position " << r.position;
}

// Rules that hold across the whole shipped file, so a later edit of the data
// cannot quietly break a caller.
TEST(TagCatalogue, ShippedFileIsConsistent)
{
    const auto info = Shipped();
    // The adjacent literals are joined before the split, so each one that continues must end with
    // a blank. Without it PROB and WILL would become the single tag PROBWILL, and the test would
    // look for a tag that does not exist.
    const QStringList gedcomIndi = QStringLiteral(
        "NAME SEX BIRT CHR DEAT BURI CREM ADOP BAPM BARM BASM BLES CHRA CONF FCOM ORDN NATU EMIG IMMI CENS PROB "
        "WILL GRAD RETI EVEN CAST DSCR EDUC IDNO NATI NCHI NMR OCCU PROP RELI RESI SSN TITL FACT BAPL CONL ENDL "
        "SLGC FAMC FAMS SUBM ASSO ALIA ANCI DESI RFN AFN REFN RIN CHAN NOTE SOUR OBJE RESN").split(QLatin1Char(' '));
    const QStringList gedcomFam = QStringLiteral(
        "ANUL CENS DIV DIVF ENGA MARB MARC MARR MARL MARS RESI EVEN HUSB WIFE CHIL NCHI SUBM SLGS REFN RIN CHAN "
        "NOTE SOUR OBJE RESN").split(QLatin1Char(' '));
    // These are demanded of the person table only; what the family table needs beyond the standard
    // tags is added in its own loop below.
    const QStringList ownTags = QStringLiteral("_UID _CREA _TODO _INET").split(QLatin1Char(' '));
    for (const QString& t : gedcomIndi + ownTags)
        EXPECT_GE(info->IndiTags.IndexOfName(t), 0) << "person table lacks " << t.toStdString();
    for (const QString& t : gedcomFam + QStringList{QStringLiteral("_UID"), QStringLiteral("_STAT"), QStringLiteral("FACT")})
        EXPECT_GE(info->FamTags.IndexOfName(t), 0) << "family table lacks " << t.toStdString();

    // Walks over whatever the file lists, so a tag added later is checked without a change here.
    // The two arguments must belong together: the names come from tags, but Prop() looks them up
    // in the table chosen by the enum.
    auto checkTable = [&](Table table, const TTagList& tags) {
        for (int i = 0; i < tags.Count(); ++i) {
            const QString tag = tags.Name(i);
            const std::string name = tag.toStdString();
            // The reader takes a character that is no digit as no, so a typing error in the file
            // would switch a property off without a message. This check makes it visible.
            for (QChar c : tags.Value(i))
                EXPECT_TRUE(c.isDigit()) << name << " has a non-digit flag";
            const bool event = Prop(*info, table, tag, 1);
            // TagKind() answers 1 for a tag it has no entry for. A tag with 0 at position 1
            // therefore needs an entry with another kind, such as 0 for FAMC, or the comparison
            // below fails.
            const int kind = info->TagKind(tag);
            // Facts are listed only with kind 1 or 5; everything else is no fact.
            EXPECT_EQ(event, kind == 1 || kind == 5) << name << " kind " << kind;
            // An event without a value of its own has a date and a place, unless
            // it is the generic fact without them.
            if (event && !Prop(*info, table, tag, 2) && tag != QLatin1String("ADDR")) {
                // BIRT gets here, because it is a fact and has 0 at position 2, and passes with
                // both positions set. NAME has a value of its own and is not asked for a date or
                // place.
                EXPECT_TRUE(Prop(*info, table, tag, 4) && Prop(*info, table, tag, 7)) << name;
            }
        }
    };
    checkTable(Indi, info->IndiTags);
    checkTable(Fam, info->FamTags);

    // The default favourites must be selectable facts.
    for (const QString& t : QStringLiteral("NAME BIRT CHR RELI OCCU DEAT BURI").split(QLatin1Char(' ')))
        EXPECT_TRUE(info->IndiTagProperty(t, 1)) << t.toStdString();
    // The seven person tags above and MARR are also the lists that FavouritesLiveInTheSettingsFile
    // expects from an erased section, so a change of the defaults concerns both tests.
    EXPECT_TRUE(info->FamTagProperty(QStringLiteral("MARR"), 1));

    // Aliases name tags the catalogue knows.
    ASSERT_GT(info->Aliases.Count(), 0);
    // The assertion before the loop matters, since an empty alias table would pass it unseen. The
    // targets are looked up in GedcomKinds, which serves persons and families alike, and not in
    // one of the two property tables.
    for (int i = 0; i < info->Aliases.Count(); ++i)
        EXPECT_GE(info->GedcomKinds.IndexOfName(info->Aliases.Value(i)), 0)
            << info->Aliases.Name(i).toStdString() << " -> " << info->Aliases.Value(i).toStdString();
}

TEST(TagCatalogue, ShippedKindsAliasesAndCompatibility)
{
    const auto info = Shipped();
    EXPECT_EQ(info->TagKind(QStringLiteral("BIRT")), 1);
    EXPECT_EQ(info->TagKind(QStringLiteral("NAME")), 5);
    EXPECT_EQ(info->TagKind(QStringLiteral("FAMC")), 0);
    // An unknown tag has the same kind as BIRT, so kind 1 does not show that the catalogue knows a
    // tag.
    EXPECT_EQ(info->TagKind(QStringLiteral("ZZZZ")), 1);

    EXPECT_EQ(info->GetAlias(QStringLiteral("_GERN")), QStringLiteral("_RUFNAME"));
    // Aliases are found in any letter case and come back in the spelling of the file.
    EXPECT_EQ(info->GetAlias(QStringLiteral("_mar")), QStringLiteral("_MARNM"));
    EXPECT_EQ(info->GetAlias(QStringLiteral("_PATE")), QStringLiteral("_GODP"));
    // A tag without an alias gives an empty string and not the tag itself, so a caller has to keep
    // its own tag in that case.
    EXPECT_EQ(info->GetAlias(QStringLiteral("BIRT")), QString());

    // Compatibility is decided by the property strings of both tags. EVEN.A and EVEN.B are not
    // registered, fall back to EVEN and so agree. ZZZZ has no string at all and is not even
    // compatible with itself.
    struct {
        Table table;
        const char* a;
        const char* b;
        bool expected;
    } pairs[] = {
        {Indi, "BIRT", "CHR", true},  {Indi, "CHR", "BURI", true},  {Indi, "RESI", "DEAT", true},
        {Indi, "OCCU", "EDUC", true}, {Indi, "BIRT", "OCCU", false}, {Indi, "EVEN", "FACT", false},
        {Indi, "EVEN.A", "EVEN.B", true}, {Indi, "BIRT", "ZZZZ", false}, {Indi, "ZZZZ", "ZZZZ", false},
        {Fam, "MARR", "ENGA", true},  {Fam, "MARR", "DIV", true},   {Fam, "MARR", "NCHI", false},
    };
    for (const auto& p : pairs) {
        const QString a = QString::fromLatin1(p.a), b = QString::fromLatin1(p.b);
        EXPECT_EQ(p.table == Indi ? info->IndiTagsCompatible(a, b) : info->FamTagsCompatible(a, b), p.expected)
            << p.a << " / " << p.b;
    }
    // The tables are sorted once built.
    EXPECT_TRUE(info->IndiTags.Sorted());
    // Sorted() only reports a state, so the order of two tags is checked as well. Both must be
    // present for this to mean something, because a missing name has a negative index.
    EXPECT_LT(info->IndiTags.IndexOfName(QStringLiteral("ADOP")), info->IndiTags.IndexOfName(QStringLiteral("BIRT")));
}

TEST(TagCatalogue, MissingFileLeavesEveryTableEmpty)
{
    // A file that cannot be found is no error for the constructor. The lookups still work and give
    // their fallbacks: no for properties and compatibility, 1 for the kind, an empty string for
    // the alias.
    TGedcomTagInfo info(QStringLiteral("/nonexistent/GedcomTags.ini"), {}, 1033);
    EXPECT_EQ(info.IndiTags.Count(), 0);
    EXPECT_FALSE(info.IndiTagProperty(QStringLiteral("BIRT"), 1));
    EXPECT_FALSE(info.FamTagProperty(QStringLiteral("MARR"), 1));
    EXPECT_EQ(info.TagKind(QStringLiteral("BIRT")), 1);
    EXPECT_EQ(info.GetAlias(QStringLiteral("_GERN")), QString());
    EXPECT_FALSE(info.IndiTagsCompatible(QStringLiteral("BIRT"), QStringLiteral("CHR")));
}

// The reading rules on a small file of odd strings.
TEST(TagCatalogue, ReadingRulesOnEdgeCases)
{
    // QTemporaryDir deletes its folder when destroyed. It is declared before the catalogue and so
    // outlives it.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("GedcomTags.ini"));
    // ONE and AAAA stand in two sections with different meanings: digits of properties under
    // GEDCOM-INDI, the kind under GEDCOM. ONE thus has the property string 1 and the kind string
    // 5.
    WriteTagFile(file,
              "; comment\r\n"
              "[GEDCOM-INDI]\r\n"
              "ONE=1\r\n"
              "AAAA=101100111\r\n"
              "BBBB=101100112\r\n"
              "SEVN=1011001\r\n"
              "DUPL=11\r\n"
              "DUPL=00\r\n"
              "ODD=1x\r\n"
              "[GEDCOM-FAM]\r\n"
              "MARR=1\r\n"
              "[GEDCOM]\r\n"
              "ONE=5\r\n"
              "AAAA=E3\r\n"
              "BBBB=Ex\r\n"
              "[ALIASES]\r\n"
              "_FOO=AAAA\r\n");
    TGedcomTagInfo info(file, {}, 1033);
    EXPECT_TRUE(info.IndiTagProperty(QStringLiteral("ONE"), 1));
    EXPECT_FALSE(info.IndiTagProperty(QStringLiteral("ONE"), 2));   // beyond the string
    EXPECT_FALSE(info.IndiTagProperty(QStringLiteral("ONE"), 0));   // positions start at 1
    EXPECT_TRUE(info.IndiTagProperty(QStringLiteral("BBBB"), 9));   // any digit but 0 is yes
    EXPECT_TRUE(info.IndiTagProperty(QStringLiteral("DUPL"), 2));   // a tag listed twice: its first line
    EXPECT_FALSE(info.IndiTagProperty(QStringLiteral("ODD"), 2));   // not a digit: no
    EXPECT_TRUE(info.FamTagProperty(QStringLiteral("MARR"), 1));
    EXPECT_FALSE(info.IndiTagProperty(QStringLiteral("MARR"), 1));  // tables are apart

    // 101100111 and 101100112 agree in the first eight digits, and the difference at the ninth
    // does not count. SEVN has only seven digits, which is too few even when it is compared with
    // itself.
    EXPECT_TRUE(info.IndiTagsCompatible(QStringLiteral("AAAA"), QStringLiteral("BBBB")));  // differ from 9 on
    EXPECT_FALSE(info.IndiTagsCompatible(QStringLiteral("SEVN"), QStringLiteral("SEVN")));  // too short
    EXPECT_FALSE(info.IndiTagsCompatible(QStringLiteral("AAAA"), QStringLiteral("SEVN")));

    EXPECT_EQ(info.TagKind(QStringLiteral("ONE")), 1);    // one character
    // The kind is the digit in second place, so E3 gives 3. The 5 of ONE stands in first place and
    // is not taken as a kind; ONE and Ex both end at the default 1.
    EXPECT_EQ(info.TagKind(QStringLiteral("AAAA")), 3);
    EXPECT_EQ(info.TagKind(QStringLiteral("BBBB")), 1);   // not a digit
    EXPECT_EQ(info.GetAlias(QStringLiteral("_foo")), QStringLiteral("AAAA"));
}

TEST(TagCatalogue, UserFactTypes)
{
    QTemporaryDir docs;
    // The closing slash is needed, because the file names are simply appended. IndiFactFiles is
    // later compared with a path joined in the same way.
    const QString indi = docs.filePath(QStringLiteral("EVEN_INDI/"));
    const QString fam = docs.filePath(QStringLiteral("EVEN_FAM/"));
    // The section and Type form the key, here EVEN.Auswanderung. Name and Description form its
    // text, joined by a tab.
    WriteTagFile(indi + "a.ini", "[EVEN]\r\nLangID=1033\r\nType=Auswanderung\r\nName=Emigration\r\nDescription=Left the country\r\n");
    // no LangID: always read; Attr gives the lookup string, IndiTags keeps the base string
    WriteTagFile(indi + "b.ini", "[FACT]\r\nType=Height\r\nAttr=110000000000000000000\r\nDescription=Body height\r\n");
    WriteTagFile(indi + "c.ini", "[EVEN]\r\nLangID=1031\r\nType=Nur Deutsch\r\n");    // another language: skipped
    WriteTagFile(indi + "d.ini", "[EVEN]\r\nLangID=-1\r\nDescription=no type\r\n");  // no Type: skipped
    WriteTagFile(indi + "e.ini", "");                                                 // no section: skipped
    // the same key again (read after a.ini): the key keeps its first string
    WriteTagFile(indi + "f.ini", "[EVEN]\r\nType=Auswanderung\r\nAttr=000000000000000000000\r\n");
    WriteTagFile(indi + "g.txt", "[EVEN]\r\nType=Not an ini\r\n");
    WriteTagFile(fam + "a.ini", "[EVEN]\r\nType=Trennung\r\nDescription=Separation\r\n");

    // The constructor reads the folders, so all files have to be written before this line. The
    // later h.ini becomes known only through AddIndiFactType().
    const auto info = Shipped(docs.path());
    const QString emig = QStringLiteral("EVEN.Auswanderung");
    const QString height = QStringLiteral("FACT.Height");

    // IndiTags holds the string of the base tag for each type, even for Height, which brings an
    // Attr of its own. To get the properties that count, ask IndiTagProperty() or
    // IndiPropertyString() and not this list.
    EXPECT_EQ(info->IndiTags.ValueOf(emig), info->IndiTags.ValueOf(QStringLiteral("EVEN")));
    EXPECT_EQ(info->IndiTags.ValueOf(height), info->IndiTags.ValueOf(QStringLiteral("FACT")));
    EXPECT_EQ(info->IndiFactTexts.ValueOf(emig), QStringLiteral("Emigration\tLeft the country"));
    // Without a Name the text is the description alone, with no tab in front.
    EXPECT_EQ(info->IndiFactTexts.ValueOf(height), QStringLiteral("Body height"));
    EXPECT_EQ(info->IndiFactFiles.ValueOf(emig), indi + "a.ini");
    // Files are recorded one by one, so f.ini counts although its key is the same as that of
    // a.ini. A search by key still finds a.ini, the first one.
    EXPECT_EQ(info->IndiFactFiles.Count(), 3);  // a, b, f
    EXPECT_LT(info->IndiTags.IndexOfName(QStringLiteral("EVEN.Nur Deutsch")), 0);
    EXPECT_LT(info->IndiTags.IndexOfName(QStringLiteral("EVEN.Not an ini")), 0);

    // properties: Attr of the type; a first binding stays; default Attr is the base tag's
    EXPECT_TRUE(info->IndiTagProperty(height, 2));
    // The Attr of Height begins with 110, so position 2 is yes and position 3 no. FACT itself says
    // yes at position 3, which shows that the answer came from the type's own string.
    EXPECT_FALSE(info->IndiTagProperty(height, 3));
    EXPECT_TRUE(info->IndiTagProperty(QStringLiteral("FACT"), 3));
    // The Attr of f.ini consists of zeros and would turn this into no if a later file could
    // replace the first binding.
    EXPECT_TRUE(info->IndiTagProperty(emig, 1));
    EXPECT_EQ(info->IndiPropertyString(emig), info->IndiPropertyString(QStringLiteral("EVEN")));

    EXPECT_EQ(info->FamTags.ValueOf(QStringLiteral("EVEN.Trennung")), info->FamTags.ValueOf(QStringLiteral("EVEN")));
    EXPECT_EQ(info->FamFactTexts.ValueOf(QStringLiteral("EVEN.Trennung")), QStringLiteral("Separation"));
    // A type from EVEN_FAM is entered for families only. Since its key is unknown here, a person
    // lookup would fall back to EVEN.
    EXPECT_LT(info->IndiTags.IndexOfName(QStringLiteral("EVEN.Trennung")), 0);

    // a type added while the catalogue lives goes into its sorted place, once
    WriteTagFile(indi + "h.ini", "[EVEN]\r\nType=Aaa\r\n");
    const int before = info->IndiTags.Count();
    info->AddIndiFactType(indi + "h.ini");
    info->AddIndiFactType(indi + "h.ini");
    info->AddIndiFactType(indi + "missing.ini");
    // Three calls add one entry: the repeated file changes nothing, and the missing one is passed
    // over without an error.
    EXPECT_EQ(info->IndiTags.Count(), before + 1);
    const int pos = info->IndiTags.IndexOfName(QStringLiteral("EVEN.Aaa"));
    // The next check reads the entry at pos - 1, so a result of 0 or a negative index has to end
    // the test here.
    ASSERT_GT(pos, 0);
    // The comparison is strict, so an equal neighbour, that is a second entry of the same key,
    // would fail too.
    EXPECT_LT(QString::compare(info->IndiTags.Name(pos - 1), info->IndiTags.Name(pos), Qt::CaseInsensitive), 0);
    EXPECT_TRUE(info->IndiTagProperty(QStringLiteral("EVEN.Aaa"), 3));
}

TEST(TagCatalogue, FactTypeTextsFollowTheInterfaceLanguage)
{
    // A text is looked for under the exact language number first. 2055 then tries 1031 and after
    // that the key without a number, while 1033 passes over the 1031 text and takes the plain one.
    // Name and Description follow the same steps separately, and an empty Name counts as none.
    struct {
        int langId;
        const char* keys;  // lines of the file after Type
        const char* expected;
    } rows[] = {
        {2055, "Description=plain\r\nDescription.1031=german\r\nDescription.2055=swiss\r\n", "swiss"},
        {2055, "Description=plain\r\nDescription.1031=german\r\n", "german"},
        {2055, "Description=plain\r\n", "plain"},
        {1031, "Description=plain\r\nDescription.1031=german\r\n", "german"},
        {1033, "Description=plain\r\nDescription.1031=german\r\n", "plain"},
        {2055, "Name=Name\r\nName.1031=Titel\r\nDescription=d\r\n", "Titel\td"},
        {1033, "Name=\r\nDescription=d\r\n", "d"},
    };
    for (const auto& r : rows) {
        // A new folder for each row keeps the catalogue from seeing more than the one file x.ini.
        QTemporaryDir docs;
        // The QByteArray comes first because two plain character pointers cannot be added.
        WriteTagFile(docs.filePath(QStringLiteral("EVEN_INDI/x.ini")), QByteArray("[EVEN]\r\nType=T\r\n") + r.keys);
        const auto info = Shipped(docs.path(), r.langId);
        EXPECT_EQ(info->IndiFactTexts.ValueOf(QStringLiteral("EVEN.T")), QString::fromUtf8(r.expected))
            << r.langId << " " << r.keys;
    }
}

TEST(TagCatalogue, FactTypeFilesInUtf8OrAnsi)
{
    QTemporaryDir docs;
    // C3 BC and C3 9F are ü and ß in UTF-8. The literal is split before the e, because e is a
    // hexadecimal digit and would otherwise be read as part of the escape \x9F.
    WriteTagFile(docs.filePath(QStringLiteral("EVEN_INDI/u.ini")), "[EVEN]\r\nType=Gr\xC3\xBC\xC3\x9F" "e\r\n");
    // A single FC followed by h is not valid UTF-8, so the file has to be read as ANSI, where FC
    // is ü. No split is needed here, as h is not a hexadecimal digit.
    WriteTagFile(docs.filePath(QStringLiteral("EVEN_INDI/w.ini")), "[EVEN]\r\nType=M\xFChle\r\n");
    const auto info = Shipped(docs.path());
    EXPECT_GE(info->IndiTags.IndexOfName(QStringLiteral("EVEN.Grüße")), 0);
    EXPECT_GE(info->IndiTags.IndexOfName(QStringLiteral("EVEN.Mühle")), 0);
}

TEST(TagCatalogue, FavouritesLiveInTheSettingsFile)
{
    {
        // Catalogues destroyed earlier have written their lists to this section. It must be gone,
        // and the file updated, before the next catalogue is built, or the defaults would not
        // show.
        IniFile settings(GetSettingsIniPath(true), IniEncoding::Utf8OrAnsi);
        settings.EraseSection(QStringLiteral("FavTags"));
        settings.UpdateFile();
    }
    {
        const auto info = Shipped();
        EXPECT_EQ(info->IndiFavTags, QStringList({"NAME", "BIRT", "CHR", "RELI", "OCCU", "DEAT", "BURI"}));
        EXPECT_EQ(info->FamFavTags, QStringList({"MARR"}));
        info->IndiFavTags = QStringList({"EVEN.Big Day", "BIRT"});
        // An emptied list is stored as empty and is not the same as a missing one: after the
        // rebuild it stays empty, while an erased section gives MARR.
        info->FamFavTags.clear();
    }  // destroyed: written back
    // The list is stored as one line separated by commas, and a name with a blank in it is put in
    // quotation marks.
    EXPECT_EQ(ReadIniString(QStringLiteral("FavTags"), QStringLiteral("IndiFavTags"), {}),
              QStringLiteral("\"EVEN.Big Day\",BIRT"));

    // a rebuild, as on a change of the interface language, keeps them
    TagInfo = new TGedcomTagInfo(ShippedTagsFile(), {}, 1033);
    // The old object is replaced by a new one, so pointers taken from TagInfo before the call must
    // not be used after it.
    RebuildTagInfo();
    ASSERT_NE(TagInfo, nullptr);
    EXPECT_EQ(TagInfo->IndiFavTags, QStringList({"EVEN.Big Day", "BIRT"}));
    EXPECT_TRUE(TagInfo->FamFavTags.isEmpty());
    // This has to come before the section is erased below. Destroying the catalogue writes its
    // favourites back and would put EVEN.Big Day into the file again.
    FreeTagInfo();
    EXPECT_EQ(TagInfo, nullptr);
    // The favourites of later tests are the shipped ones again.
    IniFile settings(GetSettingsIniPath(true), IniEncoding::Utf8OrAnsi);
    settings.EraseSection(QStringLiteral("FavTags"));
    settings.UpdateFile();
}

TEST(NativeFieldTable, PathsAndNumbersInConstructionOrder)
{
    const TWzkTagTexts texts;
    const QStringList paths = {
        "INDI.NAME.SURN", "INDI.NAME.GIVN", "INDI.BIRT.DATE", "INDI.BIRT.PLAC", "INDI.OCCU",
        "INDI.DEAT.DATE", "INDI.DEAT.PLAC", "INDI.RELI", "INDI.CHR.DATE", "INDI.CHR.PLAC",
        "INDI.CHR._GODP", "INDI.CHR.ADDR", "INDI.CONF.DATE", "INDI.CONF.PLAC", "INDI.CONF.ADDR",
        "INDI.BURI.DATE", "INDI.BURI.PLAC", "INDI.CHAN.DATE", "INDI.CHAN.DATE.TIME", "INDI._UID",
        "INDI.NOTE", "INDI.SOUR", "INDI.OBJE", "INDI.OBJE.FILE", "INDI.OBJE.TITL", "INDI.OBJE.FILE._ALTPATH"};
    // Each number belongs to the path at the same index. They do not rise steadily, for example
    // 119, 117, 120, so a new field has to be entered at its place in both lists.
    const int numbers[] = {101, 102, 103, 104, 105, 113, 114, 115, 116, 118, 119, 117, 120,
                           122, 121, 123, 124, 181, 182, 133, 131, 132, 165, 161, 162, 164};
    // The loop indexes both lists by the count of the table, so a different count must end the
    // test before it reads past their ends.
    ASSERT_EQ(texts.Count(), paths.size());
    for (int i = 0; i < texts.Count(); ++i) {
        EXPECT_EQ(texts.Path(i), paths[i]);
        EXPECT_EQ(texts.FieldNumber(i), numbers[i]) << paths[i].toStdString();
    }
    EXPECT_EQ(texts.FieldNumberOf(QStringLiteral("indi.birt.date")), 103);
    EXPECT_EQ(texts.IndexOf(QStringLiteral("INDI.BIRT.ADDR")), -1);
    // An unknown path gives field number 0 but index -1, so the two results need different tests
    // for not found.
    EXPECT_EQ(texts.FieldNumberOf(QStringLiteral("INDI.BIRT.ADDR")), 0);
}
