/*
 * Fills one shared TOptions object from INI files and writes its values back, with the option
 * table deciding what is read and written. A load opens the per-user file, builds a LoadContext
 * and passes the table rows of its group to ReadRow, which finds a default, reads the file and
 * applies the row's rule. A save opens the same file again, lets WriteRow replace the rows whose
 * mask names the saver and writes the file out. Rules may use options that earlier rows have set,
 * so the table order is part of the logic. The lists read by LoadProgramSettings must be in place
 * first, because the context copies the sign lists.
 */
#include "settings/Optionen.h"
#include "settings/FirstStart.h"
#include "services/UiLocale.h"

#include "base/IniFile.h"
#include "base/Numbers.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "base/TextUtils.h"
#include "dates/DateFormat.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/OptionTable.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>

#include <cmath>
#include <type_traits>
#include <vector>

namespace wzk {

// The object is built on the first call, so the order in which source files are initialised does
// not matter. Nothing here locks it.
TOptions& Options()
{
    static TOptions options;
    return options;
}

namespace {

// ---------------------------------------------------------------- screen

std::optional<TSettingsScreen> g_fixedScreen;
// While this is empty, LoadProgramSettings asks GetAppFilePath for "Settings.ini".
std::optional<QString> g_programSettingsPath;

// ---------------------------------------------------------------- environment

// What the defaults and rules of one load depend on.
struct LoadContext {
    bool touchFiles = true;  // create folders, test picture files
    bool portable = false;
    QString programFolder;
    TSettingsScreen screen;
    std::array<QString, 9> signLists;
};

// Taken once for each load, so that all its rows see the same screen and folders. The sign lists
// are a copy of Options().TextModules: lists loaded after this call do not reach the Sign rule.
LoadContext MakeContext(bool touchFiles)
{
    LoadContext c;
    c.touchFiles = touchFiles;
    c.portable = IsPortableMode();
    c.programFolder = GetProgramFolder();
    c.screen = CurrentSettingsScreen();
    c.signLists = Options().TextModules;
    return c;
}

// Only names the folder; DataFolderValue creates it when the context allows that.
QString DefaultDataFolder(const LoadContext& c)
{
    if (c.portable)
        return c.programFolder;
    return QDir(GetDocumentsFolder()).filePath(QStringLiteral("Wurzelkorb"));
}

QString DefaultPicturesFolder(const LoadContext& c)
{
    if (c.portable)
        return c.programFolder;
    QString folder = GetPicturesFolder();
    if (folder.isEmpty())
        folder = GetDocumentsFolder();
    if (folder.isEmpty())
        folder = c.programFolder;
    return folder;
}

// QFontDatabase needs a GUI application. With none, or with just a QCoreApplication, the name
// stays empty.
QString MenuFontName()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// A path whose name stands alone (no folder, no drive).
bool HasFolderPart(const QString& path)
{
    return path.contains(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
        || path.contains(QLatin1Char(':'));
}

// ---------------------------------------------------------------- value forms

// Decimal, or hexadecimal after "0x" (up to 32 bits, so system colours with
// the top byte set survive); the default for anything else.
int ParseInt(const QString& raw, int def)
{
    const QString s = raw.trimmed();
    if (s.isEmpty())
        return def;
    bool ok = false;
    if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // Read as unsigned because a colour such as 0xFF00000F does not fit a signed int. The cast
        // keeps the bits, so it is held as -16777201.
        const quint32 v = s.mid(2).toUInt(&ok, 16);
        return ok ? static_cast<int>(v) : def;
    }
    // "$" is a second prefix for hexadecimal: "$FF" gives 255.
    if (s.startsWith(QLatin1Char('$'))) {
        const quint32 v = s.mid(1).toUInt(&ok, 16);
        return ok ? static_cast<int>(v) : def;
    }
    // A decimal number outside the range of int fails here too and gives the default.
    const int v = s.toInt(&ok, 10);
    return ok ? v : def;
}

// The cast to unsigned keeps a minus sign out of the text. Six is the least number of digits, not
// a limit: 255 becomes "0x0000ff", while -16777201 becomes "0xff00000f", which ParseInt turns back
// into the same int.
QString HexColourText(int colour)
{
    return QStringLiteral("0x%1").arg(static_cast<quint32>(colour), 6, 16, QLatin1Char('0'));
}

// Tells a missing key from one that is present but empty; out is left alone when the key is
// missing.
bool ReadValue(const IniFile& ini, const QString& section, const QString& key, QString& out)
{
    if (!ini.ValueExists(section, key))
        return false;
    out = ini.ReadString(section, key);
    return true;
}

// A missing key and a value that ParseInt cannot read both give def.
int ReadIntKey(const IniFile& ini, const QString& section, const QString& key, int def)
{
    QString raw;
    return ReadValue(ini, section, key, raw) ? ParseInt(raw, def) : def;
}

// Unlike ReadIntKey, this uses def for a missing key only: a key stored with an empty value does
// not bring the default back.
QString ReadTextKey(const IniFile& ini, const QString& section, const QString& key, const QString& def)
{
    QString raw;
    return ReadValue(ini, section, key, raw) ? raw : def;
}

// Missing or unreadable words count as 0 and words after the fourth are ignored, so "10 20 x"
// gives 10 20 0 0.
TWindowBounds ParseBounds(const QString& text)
{
    const QStringList words = text.split(QRegularExpression(QStringLiteral("[ \\t]+")), Qt::SkipEmptyParts);
    int v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < words.size(); ++i)
        v[i] = ParseInt(words[i], 0);
    return {v[0], v[1], v[2], v[3]};
}

// Right and Bottom are used as width and height, not as edges. With nothing stored, a screen of
// 1920 by 1080 gives a window of 1720 by 880 at 100, 100.
TWindowBounds ClampBounds(const QString& stored, const TSettingsScreen& s)
{
    TWindowBounds b;
    if (!stored.trimmed().isEmpty()) {
        b = ParseBounds(stored);
    } else {
        b.Right = s.screenWidth - 200;
        b.Bottom = s.screenHeight - 200;
        b.Left = (s.screenWidth - b.Right) / 2;
        b.Top = (s.screenHeight - b.Bottom) / 2;
    }
    // The desktop limit is applied last and wins over the minimum: on a desktop 500 wide the width
    // is 500, not 600. std::clamp would not do here, since it needs the lower limit to be no
    // greater than the upper one.
    b.Right = std::min(std::max(b.Right, 600), s.desktopWidth);
    b.Bottom = std::min(std::max(b.Bottom, 400), s.desktopHeight);
    b.Left = std::max(b.Left, 0);
    // A position past the desktop is folded back by whole desktop widths: 2500 on a desktop 1920
    // wide becomes 580. The test for a width above 0 matters, because subtracting 0 would never
    // end the loop. Top is handled the same way below.
    if (s.desktopWidth > 0)
        while (b.Left > s.desktopWidth)
            b.Left -= s.desktopWidth;
    b.Top = std::max(b.Top, 0);
    if (s.desktopHeight > 0)
        while (b.Top > s.desktopHeight)
            b.Top -= s.desktopHeight;
    return b;
}

QString BoundsText(const TWindowBounds& b)
{
    return QStringLiteral("%1 %2 %3 %4").arg(b.Left).arg(b.Top).arg(b.Right).arg(b.Bottom);
}

// ---------------------------------------------------------------- secrets

struct SessionSecret {
    QString value;
    bool known = false;  // value holds what the keyring or the user gave
};
// The flag tells "not asked yet" from "asked, and there is no key", so an empty result is
// remembered as well and the keyring is not asked again on each call.
SessionSecret g_gedbasKey;
const QString kGedbasSecret = QStringLiteral("GedbasApiKey");

// ---------------------------------------------------------------- reading

template <class T>
T& Member(TOptions& o, const OptionDef& d)
{
    // std::get throws when the row's member is of another type, so the kind and the member type of
    // a table row must agree. Rows holding a TIntValue or TTextValue have to go through GetInt,
    // SetInt, GetText or SetText instead.
    return o.*std::get<T TOptions::*>(d.member);
}
template <class T>
const T& Member(const TOptions& o, const OptionDef& d)
{
    return o.*std::get<T TOptions::*>(d.member);
}

// Integers and texts may also be another part's program-wide value.
int GetInt(const TOptions& o, const OptionDef& d)
{
    if (const auto* v = std::get_if<TIntValue>(&d.member))
        return v->get();
    return o.*std::get<int TOptions::*>(d.member);
}
void SetInt(TOptions& o, const OptionDef& d, int value)
{
    if (const auto* v = std::get_if<TIntValue>(&d.member))
        v->set(value);
    else
        o.*std::get<int TOptions::*>(d.member) = value;
}
QString GetText(const TOptions& o, const OptionDef& d)
{
    if (const auto* v = std::get_if<TTextValue>(&d.member))
        return v->get();
    return o.*std::get<QString TOptions::*>(d.member);
}
void SetText(TOptions& o, const OptionDef& d, const QString& value)
{
    if (const auto* v = std::get_if<TTextValue>(&d.member))
        v->set(value);
    else
        o.*std::get<QString TOptions::*>(d.member) = value;
}

// The ancestor and descendant styles: every older key shifts the index past
// the entries added after it, so a value written by any version lands on the
// same style.
int ReadAncestorStyle(const IniFile& ini, const QString& section)
{
    // Each value found serves as the default for the next key, so the newest key present decides
    // and only the shifts after it apply. ATStil = 4 alone becomes 5, then 6, then 7; ATStil3 = 6
    // alone becomes 7; a value in ATStil5 is taken as it is. With no key at all the style is 0.
    int a = ReadIntKey(ini, section, QStringLiteral("ATStil"), 0);
    if (a >= 4)
        ++a;
    a = ReadIntKey(ini, section, QStringLiteral("ATStil2"), a);
    if (a >= 1)
        ++a;
    a = ReadIntKey(ini, section, QStringLiteral("ATStil3"), a);
    if (a >= 6)
        ++a;
    a = ReadIntKey(ini, section, QStringLiteral("ATStil4"), a);
    return ReadIntKey(ini, section, QStringLiteral("ATStil5"), a);
}

// The default enters the chain as if it had been stored under STStil, so without any key a default
// of 3 or more comes out one higher.
int ReadDescendantStyle(const IniFile& ini, const QString& section, int def)
{
    int b = ReadIntKey(ini, section, QStringLiteral("STStil"), def);
    if (b >= 3)
        ++b;
    b = ReadIntKey(ini, section, QStringLiteral("STStil2"), b);
    return ReadIntKey(ini, section, QStringLiteral("STStil3"), b);
}

// The chart data items: the older eight- and ten-character forms lacked the
// short-name item (first) and the life-dates item (sixth).
QString ChartDataDefault(const IniFile& ini, const QString& section)
{
    // With neither key present, "11001010" grows to "1100101010", then to "01100101010" by the
    // leading 0, and ends as the twelve characters "011000101010". The insert position is capped
    // at the length because QString::insert would otherwise pad a short text with blanks.
    const QString t1 = ReadTextKey(ini, section, QStringLiteral("TafelDaten"), QStringLiteral("11001010"));
    QString t2 = ReadTextKey(ini, section, QStringLiteral("TafelDaten2"), t1 + QStringLiteral("10")).left(10);
    t2.prepend(QLatin1Char('0'));
    t2.insert(std::min<qsizetype>(5, t2.size()), QLatin1Char('0'));
    return t2;
}

// The tool bar string from before two buttons were added.
QString ToolbarDefault(const QString& older)
{
    // The later position goes first, so that both 14 and 5 count places in the older string. In
    // the result the new characters stand at index 5 and 15, if the older string has at least 14
    // characters. A shorter one gets them at its end, and an empty one becomes "11".
    QString s = older;
    s.insert(std::min<qsizetype>(14, s.size()), QLatin1Char('1'));
    s.insert(std::min<qsizetype>(5, s.size()), QLatin1Char('1'));
    return s;
}

// An empty value means the default. Without touchFiles the name is returned unchecked; otherwise a
// folder that can neither be found nor created gives way to the default, which is then created.
QString DataFolderValue(const QString& read, const QString& def, const LoadContext& c)
{
    QString folder = read.isEmpty() ? def : read;
    if (!c.touchFiles)
        return folder;
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        folder = def;
        QDir().mkpath(folder);
    }
    return folder;
}

// A value with a folder part is returned without looking for the file; only a bare name is joined
// and tested. Without touchFiles a bare name stays bare.
QString PictureFileValue(const QString& value, const QString& folder, const LoadContext& c)
{
    if (value.isEmpty() || HasFolderPart(value) || !c.touchFiles)
        return value;
    const QString joined = QDir(folder).filePath(value);
    if (QFileInfo::exists(joined))
        return joined;
    // Windows metafiles cannot be drawn here: the program ships its own
    // pictures of the same name as SVG.
    const QFileInfo named(joined);
    // A missing "tree.emf" is looked for as "tree.svg" in the same folder; if that is missing too,
    // the option becomes empty.
    const QString suffix = named.suffix().toLower();
    if (suffix == u"emf" || suffix == u"wmf") {
        const QString svg = named.path() + u'/' + named.completeBaseName() + QStringLiteral(".svg");
        if (QFileInfo::exists(svg))
            return svg;
    }
    return QString();
}

// For integer, switch and text rows the order is: the default from the table or the rule, the
// older key on top of it, the current key on top of that, then the rule's correction of the value.
// A row without a member is skipped unless it is the secret, which is handled although it has no
// place in TOptions. textDefault has an effect on Text rows only.
void ReadRow(const IniFile& ini, const OptionDef& d, TOptions& o, const LoadContext& c,
             const QString* textDefault = nullptr)
{
    if (std::holds_alternative<std::monostate>(d.member) && d.rule != OptRule::Secret)
        return;  // kept by another part of the program
    const QString& sec = d.section;
    const QString& key = d.key;
    switch (d.kind) {
    case OptKind::Int:
    case OptKind::Colour:
    case OptKind::HexColour: {
        int def = d.intDefault;
        switch (d.rule) {
        case OptRule::NaviGenerations:
            // The limit grows with the screen's dpi: at 96 dpi a work area of 776 pixels is enough
            // for 6 generations, at 144 dpi it takes more than 1163.
            def = c.screen.workAreaHeight > 775.0 * c.screen.dpi / 96.0 + 0.5 ? 6 : 5;
            break;
        case OptRule::PlaceListOption:
            // Needs the rows of OLNurOrte and OLFamName to come earlier in the table, or it would
            // judge by values from before this load.
            def = o.OLNurOrte ? 0 : o.OLFamName ? 1 : 2;
            break;
        case OptRule::LanguageId:
            def = UserDefaultLangId();
            break;
        default:
            break;
        }
        if (!d.olderKey.isEmpty())
            def = ReadIntKey(ini, d.OlderSection(), d.olderKey, def);
        int v;
        // Both style readers name their keys themselves, so the row's own key is not used for
        // them. The ancestor reader does not take def either.
        if (d.rule == OptRule::AncestorStyle)
            v = ReadAncestorStyle(ini, sec);
        else if (d.rule == OptRule::DescendantStyle)
            v = ReadDescendantStyle(ini, sec, def);
        else
            v = ReadIntKey(ini, sec, key, def);
        switch (d.rule) {
        case OptRule::NotNegative: v = std::max(v, 0); break;
        case OptRule::NaviGenerations: v = std::clamp(v, 5, 7); break;
        case OptRule::ClearAfterLoad: v = 0; break;
        case OptRule::WindowStatus: v = (v == 1 || v == 3) ? v : 3; break;
        default: break;
        }
        SetInt(o, d, v);
        // This looks at the whole set, so the other navigator colours have to be read before this
        // row; one read later would overwrite the colour set here. NavigatorUnknownColor counts
        // when looking for the older set but not when looking for equal colours, yet it is
        // replaced in both cases.
        if (d.rule == OptRule::NaviColours) {
            // the older colour set, or one colour for all boxes, gives way to the new set
            const bool older = o.NavigatorColor == 0xE1FFFF && o.NavigatorLineColor == 0x808080
                && o.NavigatorMaleColor == 0xFFC0C0 && o.NavigatorFemaleColor == 0xC0C0FF
                && o.NavigatorUnknownColor == static_cast<int>(0xFF00000Fu);
            const bool same = o.NavigatorColor == o.NavigatorLineColor
                && o.NavigatorColor == o.NavigatorMaleColor && o.NavigatorColor == o.NavigatorFemaleColor;
            if (older || same) {
                o.NavigatorColor = 0xDAF5FE;
                o.NavigatorLineColor = 0x5F5A5E;
                o.NavigatorMaleColor = 0xCEB49B;
                o.NavigatorFemaleColor = 0xA5B8F8;
                o.NavigatorUnknownColor = 0xC9C9C9;
            }
        }
        break;
    }
    case OptKind::Bool: {
        bool def = d.intDefault != 0;
        switch (d.rule) {
        // BackupNum must have been read already. While it is above 0, the correction further down
        // also overrides a stored "0"; while it is 0, the file decides and the default is off.
        case OptRule::BackupCopy: def = o.BackupNum > 0; break;
        case OptRule::ExifOrientation: def = true; break;
        case OptRule::IconText: def = c.screen.screenWidth > 800; break;
        default: break;
        }
        if (!d.olderKey.isEmpty())
            def = ReadIntKey(ini, d.OlderSection(), d.olderKey, def ? 1 : 0) != 0;
        bool v = ReadIntKey(ini, sec, key, def ? 1 : 0) != 0;
        if (d.rule == OptRule::BackupCopy && o.BackupNum > 0)
            v = true;
        if (d.rule == OptRule::ClearAfterLoad)
            v = false;
        Member<bool>(o, d) = v;
        // ATGwMaxGen is derived: the number in ATGwMaxAnzGen while ATGwNichtAlleGen is on, else
        // -1. ATGwMaxAnzGen therefore has to be read before this row.
        if (d.rule == OptRule::SiblingDepth)
            o.ATGwMaxGen = o.ATGwNichtAlleGen ? o.ATGwMaxAnzGen : -1;
        break;
    }
    case OptKind::Hundredths: {
        // The row's default is in hundredths like the stored number: 150 stands for 1.5.
        const int v = ReadIntKey(ini, sec, key, d.intDefault);
        Member<double>(o, d) = v / 100.0;
        break;
    }
    case OptKind::FontSize:
        // Going through an integer tidies the text: " 12 " is held as "12", and a text that is no
        // number gives the default.
        Member<QString>(o, d) = QString::number(ReadIntKey(ini, sec, key, d.intDefault));
        break;
    case OptKind::Margin: {
        // The default follows the decimal point in use, so the row's textDefault is not consulted.
        // A valid margin keeps the text found in the file and is not formatted anew.
        const QString def = DefaultMarginText();
        QString v = ReadTextKey(ini, sec, key, def);
        if (StrToFloatLenient(v, -1) < 0)  // no number, or a negative one
            v = def;
        Member<QString>(o, d) = v;
        break;
    }
    case OptKind::Bounds:
        Member<TWindowBounds>(o, d) = ClampBounds(ReadTextKey(ini, sec, key, QString()), c.screen);
        break;
    case OptKind::Text: {
        if (d.rule == OptRule::Secret) {
            // a key left in clear by an older version moves into the keyring;
            // the next general save removes it from the file
            const QString clear = ReadTextKey(ini, sec, key, QString());
            if (!clear.isEmpty())
                SetGedbasApiKey(clear);
            break;
        }
        // OpenLastUsed has to be read before this row. While it is off, the name in memory is
        // cleared even if the file holds one.
        if (d.rule == OptRule::LastFile && !o.OpenLastUsed) {
            SetText(o, d, QString());
            break;
        }
        // A default from the caller replaces the one in the table, but most rules below that work
        // out a default overwrite it. LanguageText leaves it in place.
        QString def = textDefault ? *textDefault : d.textDefault;
        switch (d.rule) {
        // ruleArg is an unchecked index into nine lists, so it must lie between 0 and 8.
        case OptRule::Sign: def = GetTextBefore(c.signLists[d.ruleArg], QStringLiteral(",")); break;
        case OptRule::FontName: def = MenuFontName(); break;
        case OptRule::DataFolder: def = DefaultDataFolder(c); break;
        case OptRule::PicturesFolder: def = DefaultPicturesFolder(c); break;
        case OptRule::LanguageText:
            // the language is not active yet: its file is read only when needed
            if (!textDefault && !ini.ValueExists(sec, key))
                def = TranslateKeyDirect(d.textDefault);
            break;
        case OptRule::LanguageName: def = UserLanguageEnglishName(); break;
        case OptRule::DateSeparator: def = QString(SystemDateSeparator()); break;
        case OptRule::ShortDateFormat: def = SystemShortDateFormat(); break;
        case OptRule::ChartData: def = ChartDataDefault(ini, sec); break;
        default: break;
        }
        if (!d.olderKey.isEmpty())
            def = ReadTextKey(ini, d.OlderSection(), d.olderKey, def);
        // Runs after the older key was read, so both an older value and the table's own default
        // are widened; the table must hold the form without the two buttons. A value under the
        // current key is not changed.
        if (d.rule == OptRule::ToolbarVisibility)
            def = ToolbarDefault(def);
        QString v = ReadTextKey(ini, sec, key, def);
        switch (d.rule) {
        case OptRule::DataFolder:
            v = DataFolderValue(v, DefaultDataFolder(c), c);
            // Reading Familien also sets the two folders that the ChartPicture and ProfilePicture
            // rules join bare names with, so its row must come before theirs. A "TafelPics" folder
            // inside the data folder is preferred to the one beside the program.
            if (d.member == OptMember(&TOptions::Familien)) {
                const QString inFamilies = QDir(v).filePath(QStringLiteral("TafelPics"));
                o.ChartPictureFolder = QFileInfo(inFamilies).isDir()
                    ? inFamilies
                    : QDir(c.programFolder).filePath(QStringLiteral("TafelPics"));
                o.ProfilePictureFolder = QDir(c.programFolder).filePath(QStringLiteral("ProfilePics"));
            }
            break;
        case OptRule::ChartPicture: v = PictureFileValue(v, o.ChartPictureFolder, c); break;
        case OptRule::ProfilePicture: v = PictureFileValue(v, o.ProfilePictureFolder, c); break;
        default: break;
        }
        SetText(o, d, v);
        break;
    }
    }
}

// ---------------------------------------------------------------- writing

QString FileValue(const OptionDef& d, const TOptions& o)
{
    // The reverse of ReadRow's value forms: what is written here must be readable there for the
    // same kind.
    switch (d.kind) {
    case OptKind::Int:
    case OptKind::Colour: return QString::number(GetInt(o, d));
    case OptKind::HexColour: return HexColourText(GetInt(o, d));
    case OptKind::Bool: return Member<bool>(o, d) ? QStringLiteral("1") : QStringLiteral("0");
    // Rounding is needed because 1.15 * 100 comes out just below 115 in a double; cutting it off
    // would store 114 and the value would shrink with each save.
    case OptKind::Hundredths: return QString::number(qRound(Member<double>(o, d) * 100));
    case OptKind::Bounds: return BoundsText(Member<TWindowBounds>(o, d));
    case OptKind::Text:
    case OptKind::Margin:
    case OptKind::FontSize: break;
    }
    QString text = GetText(o, d);
    if (d.rule == OptRule::ChartPicture || d.rule == OptRule::ProfilePicture || d.rule == OptRule::LastFile)
        text = MakePortablePath(text);
    return text;
}

void WriteRow(IniFile& ini, const OptionDef& d, const TOptions& o, bool portable)
{
    // Tested before the missing member, since a secret row may have none and its key must still be
    // removed from the file.
    if (d.rule == OptRule::Secret) {
        ini.DeleteKey(d.section, d.key);  // the keyring keeps it
        return;
    }
    if (std::holds_alternative<std::monostate>(d.member))
        return;
    if (d.notPortable && portable)
        return;
    if (d.rule == OptRule::UpdateNotice && o.NV.isEmpty()) {
        ini.DeleteKey(d.section, d.key);
        return;
    }
    ini.WriteString(d.WriteSection(), d.WriteKey(), FileValue(d, o));
}

bool g_failureReported = false;

// The language file's text when it has one, else the English text.
void ShowSettingsProblem(const QString& key, const QString& english, const QString& path)
{
    const QString file = QDir::toNativeSeparators(path);
    UiMessage msg;
    msg.key = key;
    msg.text = LookupTranslation(key, false).isEmpty() ? QString(english).replace(QLatin1String("%s"), file)
                                                        : TranslateKeyText(key, file);
    msg.flags = MB_OK | MB_ICONWARNING;
    Ui().ShowMessage(msg);
}

void ReportUnwritable(const QString& path)
{
    if (g_failureReported)
        return;
    // Set before the message is shown, so another failing save while it is open does not bring up
    // a second one. It stays set until ResetSettingsFailureReport.
    g_failureReported = true;
    ShowSettingsProblem(QStringLiteral("SettingsNotSaved"),
                        QStringLiteral("The settings could not be saved to \"%s\". Changes to the options "
                                       "will be lost when the program ends."),
                        path);
}

// Has no flag like ReportUnwritable: each load that fails shows the message.
void ReportUnreadable(const QString& path)
{
    ShowSettingsProblem(QStringLiteral("SettingsNotRead"),
                        QStringLiteral("The settings file \"%s\" could not be read. The program starts "
                                       "with the standard options."),
                        path);
}

// Opens the per-user settings file for a saver, changes its keys and writes
// it back; keys of other savers and unknown keys stay as found.
void SaveRows(quint16 saver)
{
    BusyScope busy;
    const QString path = GetSettingsIniPath(true);
    IniFile ini;
    // Stops when the file cannot be read: writing anyway would lose the keys that this saver does
    // not own.
    if (!ini.Load(path, IniEncoding::Utf8OrAnsi)) {
        ReportUnwritable(path);
        return;
    }
    // The whole file is written as UTF-16LE from here on, whatever it was read as. WriteOne does
    // this only when nothing was loaded from disk.
    ini.SetEncoding(IniEncoding::Utf16LE);
    const bool portable = IsPortableMode();
    const TOptions& o = Options();
    for (const OptionDef& d : OptionTable())
        if (d.savers & saver)
            WriteRow(ini, d, o, portable);
    if (!ini.UpdateFile())
        ReportUnwritable(path);
}

// After a failed load the rows are still run, so keys that are not there give their defaults
// instead of leaving options unset.
void LoadRows(OptLoad group)
{
    const QString path = GetSettingsIniPath(false);
    IniFile ini;
    if (!ini.Load(path, IniEncoding::Utf8OrAnsi))
        ReportUnreadable(path);
    const LoadContext c = MakeContext(true);
    for (const OptionDef& d : OptionTable())
        if (d.load == group)
            ReadRow(ini, d, Options(), c);
}

// "Settings.ini" beside the program: picture descriptions not used as
// titles, the sign lists and the fact order.
void LoadProgramSettings(TOptions& o)
{
    IniFile ini;
    ini.Load(g_programSettingsPath.value_or(GetAppFilePath(QStringLiteral("Settings.ini"))), IniEncoding::Utf8);
    o.IgnoreExifDescriptions.clear();
    // The keys are numbered from 1 and the first missing or empty one ends the list: with 1, 2 and
    // 4 present, two entries are read.
    for (int n = 1;; ++n) {
        const QString v = ini.ReadString(QStringLiteral("IgnoreExifDescription"), QString::number(n));
        if (v.isEmpty())
            break;
        o.IgnoreExifDescriptions << v;
    }
    // The position in this array is the index that a Sign row gives as ruleArg, so a changed order
    // would hand signs the wrong defaults.
    static const char* const signKeys[9] = {"born", "christened", "married", "unmarried", "divorced",
                                            "died", "burried", "male", "female"};
    for (int i = 0; i < 9; ++i)
        o.TextModules[i] = ini.ReadString(QStringLiteral("TextModules"), QLatin1String(signKeys[i]));
    // Without the key the list has the single entry "OTHER". Entries are split at commas without
    // trimming, so blanks around a comma stay part of the names.
    o.FactOrder = ini.ReadString(QStringLiteral("EventsOrder"), QStringLiteral("Events"), QStringLiteral("OTHER"))
                      .split(QLatin1Char(','));
}

// A static inside a function exists as soon as it is needed, so other parts can register even
// while static objects are being built.
std::vector<std::function<void()>>& TextResets()
{
    static std::vector<std::function<void()>> resets;
    return resets;
}

// The member must have a row in the table, since the pointer is dereferenced; Q_ASSERT checks this
// in debug builds.
template <class M>
const OptionDef& RowOf(M member)
{
    const OptionDef* d = FindOption(OptMember(member));
    Q_ASSERT(d);
    return *d;
}

// Loads the file afresh so that the other keys survive. WriteRow's rules still apply: an option
// that is not portable is not written in portable mode.
void WriteOne(const OptionDef& d)
{
    const QString path = GetSettingsIniPath(true);
    IniFile ini;
    if (!ini.Load(path, IniEncoding::Utf8OrAnsi)) {
        ReportUnwritable(path);
        return;
    }
    if (!ini.LoadedFromDisk())
        ini.SetEncoding(IniEncoding::Utf16LE);
    WriteRow(ini, d, Options(), IsPortableMode());
    if (!ini.UpdateFile())
        ReportUnwritable(path);
}

// Rules that look at other options see the values in memory, not those in the file, because only
// this one row is read.
void ReadOne(const OptionDef& d, const QString* textDefault = nullptr)
{
    IniFile ini;
    ini.Load(GetSettingsIniPath(false), IniEncoding::Utf8OrAnsi);
    ReadRow(ini, d, Options(), MakeContext(true), textDefault);
}

}  // namespace

// ---------------------------------------------------------------- public

TSettingsScreen CurrentSettingsScreen()
{
    // A screen set through SetSettingsScreen wins. Without a GUI application or a primary screen
    // the initial values of TSettingsScreen are returned.
    if (g_fixedScreen)
        return *g_fixedScreen;
    TSettingsScreen s;
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return s;
    s.screenWidth = screen->geometry().width();
    s.screenHeight = screen->geometry().height();
    s.workAreaHeight = screen->availableGeometry().height();
    s.desktopWidth = screen->virtualGeometry().width();
    s.desktopHeight = screen->virtualGeometry().height();
    s.dpi = screen->logicalDotsPerInchY();
    return s;
}

// An empty optional goes back to asking the real screen.
void SetSettingsScreen(const std::optional<TSettingsScreen>& screen) { g_fixedScreen = screen; }

void SetProgramSettingsPath(const std::optional<QString>& path) { g_programSettingsPath = path; }

// With a decimal comma this gives "2,54".
QString DefaultMarginText() { return QStringLiteral("2") + UiLocale().decimalPoint() + QStringLiteral("54"); }

void ResetSettingsFailureReport() { g_failureReported = false; }

// The program's lists are loaded first because the reset carries them over and takes the sign
// defaults from them. The reset leaves picture names bare; the second pass reads the picture rows
// again with file access on, using the folders that the first pass has set.
void ResetOptionsToFirstStart()
{
    LoadProgramSettings(Options());
    ResetOptionsToDefaults();
    // The placeholder portraits and chart pictures found in the program's
    // folders, as the loader finds them (the defaults leave files alone).
    const IniFile empty;
    const LoadContext c = MakeContext(true);
    for (const OptionDef& d : OptionTable())
        if (d.rule == OptRule::ProfilePicture || d.rule == OptRule::ChartPicture)
            ReadRow(empty, d, Options(), c);
}

// Does not read the rows marked Chart or AtOnce; those come through LoadChartSettings and
// ReadOptionNow.
void LoadSettings()
{
    BusyScope busy;
    LoadProgramSettings(Options());
    LoadRows(OptLoad::Settings);
}

void SaveGeneralSettings() { SaveRows(SvGeneral); }
void SaveSessionSettings() { SaveRows(SvSession); }
void SaveToolbarSettings() { SaveRows(SvToolbar); }
void SaveHtmlSettings() { SaveRows(SvHtml); }
void SavePrintSettings() { SaveRows(SvPrint); }
void LoadChartSettings() { LoadRows(OptLoad::Chart); }
void SaveChartSettings() { SaveRows(SvChart); }

void RegisterTextSettingsReset(std::function<void()> reset) { TextResets().push_back(std::move(reset)); }

// Empties the texts and does not restore defaults, then runs the registered resets in the order
// they were added. A reset must not register another one, since a growing vector would invalidate
// this loop.
void ResetTextSettings()
{
    TOptions& o = Options();
    o.MarginLeft.clear();
    o.MarginRight.clear();
    o.MarginTop.clear();
    o.MarginBottom.clear();
    o.PrintFontName.clear();
    o.PrintFontSize.clear();
    for (const auto& reset : TextResets())
        reset();
}

// Reading an empty file yields each row's default through the same rules as a real load, for all
// load groups. The three lists copied first come from "Settings.ini" and not from the table, so
// they would otherwise be lost.
void ResetOptionsToDefaults()
{
    TOptions fresh;
    fresh.TextModules = Options().TextModules;
    fresh.IgnoreExifDescriptions = Options().IgnoreExifDescriptions;
    fresh.FactOrder = Options().FactOrder;
    Options() = fresh;
    const IniFile empty;
    const LoadContext c = MakeContext(false);
    for (const OptionDef& d : OptionTable()) {
        const bool elsewhere = std::holds_alternative<TIntValue>(d.member)
            || std::holds_alternative<TTextValue>(d.member);
        // Values reached through a getter and setter belong to other parts and keep their present
        // state; the secret stays in the keyring.
        if (d.rule != OptRule::Secret && !elsewhere)
            ReadRow(empty, d, Options(), c);
    }
}

// The values passed in are the defaults: a missing or unreadable key keeps them, and so does a
// file that cannot be loaded.
void ReadBackgroundPictureSettings(const QString& sideFile, bool& proportional, bool& behindChart, bool& cutOff)
{
    IniFile ini;
    if (!ini.Load(sideFile, IniEncoding::Utf8OrAnsi))
        return;
    const QString tafel = QStringLiteral("Tafel");
    proportional = ReadIntKey(ini, tafel, QStringLiteral("BackgroundPictureProportional"), proportional) != 0;
    behindChart = ReadIntKey(ini, tafel, QStringLiteral("BackgroundPictureBehindChart"), behindChart) != 0;
    cutOff = ReadIntKey(ini, tafel, QStringLiteral("BackgroundPictureCutOff"), cutOff) != 0;
}

// Writes what Options() holds now, so the caller sets the member first.
void WriteOptionNow(bool TOptions::*member) { WriteOne(RowOf(member)); }
void WriteOptionNow(int TOptions::*member) { WriteOne(RowOf(member)); }
void WriteOptionNow(QString TOptions::*member) { WriteOne(RowOf(member)); }

// The value is also stored in Options(), not just returned; corrections by the row's rule are
// included.
bool ReadOptionNow(bool TOptions::*member)
{
    ReadOne(RowOf(member));
    return Options().*member;
}

int ReadOptionNow(int TOptions::*member)
{
    ReadOne(RowOf(member));
    return Options().*member;
}

// textDefault is used when neither the older nor the current key is present, provided the row's
// rule does not work out its own default. Null means the table's default.
QString ReadOptionNow(QString TOptions::*member, const QString* textDefault)
{
    ReadOne(RowOf(member), textDefault);
    return Options().*member;
}

QString GedbasApiKey()
{
    if (!g_gedbasKey.known) {
        // without a keyring the key stays empty until the user gives it
        g_gedbasKey.value = SecretStore().Read(kGedbasSecret).value_or(QString());
        g_gedbasKey.known = true;
    }
    return g_gedbasKey.value;
}

// The session's copy is set first, so GedbasApiKey returns the new key at once, whatever the
// keyring does. An empty key removes the entry.
void SetGedbasApiKey(const QString& key)
{
    g_gedbasKey.value = key;
    g_gedbasKey.known = true;
    if (key.isEmpty())
        SecretStore().Remove(kGedbasSecret);
    else
        SecretStore().Write(kGedbasSecret, key);
}

// Clears the copy in memory only; the next GedbasApiKey call asks the keyring again.
void ForgetSessionSecrets() { g_gedbasKey = SessionSecret(); }

}  // namespace wzk
