/*
 * Writes a Tiny Tafel: a text file with the researcher's details, then a line for each surname
 * group that has known years, with its Soundex code, span of years and places. WriteTinyTafel
 * prepares the researcher fields and lets the form, if there is one, cancel; then CollectGroups
 * sums up the person list and FileText lays out the lines. The researcher fields are globals that
 * keep their contents between calls until ClearTinyTafelResearcher empties them. Years travel as
 * plain numbers, a negative one meaning unknown.
 */
#include "fileio/TinyTafel.h"

#include "settings/AppServices.h"
#include "base/Clock.h"
#include "base/TextUtils.h"
#include "core/CoreMessages.h"
#include "dates/LenientDates.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/Stamps.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QSaveFile>

#include <vector>

namespace wzk {

QString TinyTafelResearcherName;
QString TinyTafelResearcherAddress;
QString TinyTafelResearcherPhone;
QString TinyTafelResearcherMail;
// May stay null, in which case the file is written without asking; a false result cancels the
// export.
bool (*ShowTinyTafelForm)() = nullptr;

void ClearTinyTafelResearcher()
{
    TinyTafelResearcherName.clear();
    TinyTafelResearcherAddress.clear();
    TinyTafelResearcherPhone.clear();
    TinyTafelResearcherMail.clear();
}

// A negative argument gives way to the other one, so -1 can serve as the start value of a running
// minimum. With both negative the result is negative too.
int MinKnownYear(int a, int b)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return qMin(a, b);
}

int MaxKnownYear(int a, int b)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return qMax(a, b);
}

int YearNumberOfDate(const QString& date)
{
    bool ok = false;
    const int year = YearOfDateText(date).trimmed().toInt(&ok);
    return ok ? year : -1;
}

// Letters outside A to Z score 0, like vowels, and a first letter of that kind is kept as it
// stands. Ashcraft gives A261: the h leaves the 2 of the s in force, so the c adds nothing, then r
// gives 6 and f gives 1.
QString SoundexCode(const QString& name)
{
    if (name.isEmpty())
        return QString();
    // A..Z: 0 separates, -1 (H, W) keeps the digit before it
    static constexpr int kScore[26] = {0, 1, 2, 3, 0, 1, 2, -1, 0, 2, 2, 4, 5,
                                       5, 0, 1, 2, 6, 2, 3, 0, 1, -1, 2, 0, 2};
    auto score = [](QChar c) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            return kScore[u - u'a'];
        if (u >= u'A' && u <= u'Z')
            return kScore[u - u'A'];
        return 0;
    };
    QChar first = name[0];
    if (first.unicode() >= u'a' && first.unicode() <= u'z')
        first = QChar(first.unicode() - 32);
    QString code(first);
    // The first letter's own score counts as the previous one, so the f in Pfister adds no digit
    // and the code is P236.
    int previous = score(name[0]);
    for (qsizetype i = 1; i < name.size() && code.size() < 4; ++i) {
        const int s = score(name[i]);
        if (s > 0 && s != previous)
            code += QChar(u'0' + s);
        if (s != -1)
            previous = s;
    }
    while (code.size() < 4)
        code += u'0';
    return code;
}

namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct SurnameGroup {
    QString Surname;
    int Count = 0;
    int Earliest = -1;
    int Latest = -1;
    QString EarliestPlace;
    QString LatestPlace;
    bool Written() const { return !Surname.isEmpty() && Earliest > 0 && Latest > 0; }
};

// The year of a person (birth, else christening) and the place that goes
// with it.
void PersonYear(const TPerson* p, int& year, QString& place)
{
    // Year and place are taken as a pair: without a birth year both come from the christening,
    // even if a birth place is known.
    year = YearNumberOfDate(p->GetBirthDate());
    place = p->GetBirthPlace();
    if (year < 0) {
        year = YearNumberOfDate(p->GetChristeningDate());
        place = p->GetChristeningPlace();
    }
    if (place.isEmpty())
        place = QStringLiteral("unknown");
}

std::vector<SurnameGroup> CollectGroups()
{
    std::vector<SurnameGroup> groups;
    SurnameGroup* g = nullptr;
    // Only neighbours in the list share a group, so a surname that came up again later would open
    // a second one.
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
        const QString surname = p->GetSurname();
        if (!g || surname != g->Surname) {
            groups.push_back(SurnameGroup{});
            // Taken anew after each push_back, since growing the vector can move the groups and
            // leave the old pointer dangling.
            g = &groups.back();
            g->Surname = surname;
        }
        // Persons without a year count towards the size of the group but not towards its span.
        ++g->Count;
        int year = -1;
        QString place;
        PersonYear(p, year, place);
        if (year < 0)
            continue;
        g->Earliest = MinKnownYear(g->Earliest, year);
        // On equal years the later person in the list supplies the place. Years 1700, 1650, 1650
        // take the earliest place from the third person and the latest from the first.
        if (year == g->Earliest)
            g->EarliestPlace = place;
        g->Latest = MaxKnownYear(g->Latest, year);
        if (year == g->Latest)
            g->LatestPlace = place;
    }
    return groups;
}

QString FileText(const std::vector<SurnameGroup>& groups)
{
    QString out;
    auto line = [&out](const QString& text) { out += text + QStringLiteral("\r\n"); };

    line(QStringLiteral("N ") + TinyTafelResearcherName);
    // Works on a copy because remove changes the string in place. An empty address still yields
    // one bare A line.
    const QStringList address = QString(TinyTafelResearcherAddress).remove(u'\r').split(u'\n');
    for (const QString& a : address)
        line(QStringLiteral("A ") + a);
    if (!TinyTafelResearcherPhone.isEmpty())
        line(QStringLiteral("T ") + TinyTafelResearcherPhone);
    if (!TinyTafelResearcherMail.isEmpty())
        line(QStringLiteral("S ") + TinyTafelResearcherMail);
    line(QStringLiteral("F ") + ProductName() + u' ' + ProgramVersionText());
    line(QStringLiteral("R created with ") + ProductName() + QStringLiteral(" - ") + MakerWebAddress(UiLangID()));

    // The Z line states how many surname lines follow, so this loop and the one below must skip by
    // the same test.
    int lines = 0;
    int largest = 0;
    for (const SurnameGroup& g : groups) {
        if (!g.Written())
            continue;
        ++lines;
        largest = qMax(largest, g.Count);
    }
    line(QStringLiteral("Z ") + QString::number(lines));

    static constexpr char16_t kMarks[4] = {u' ', u'.', u':', u'*'};
    for (const SurnameGroup& g : groups) {
        if (!g.Written())
            continue;
        // Integer division grades a group against the largest one written. With a largest of 12, a
        // count of 3 gives level 0, 4 gives 1, 8 gives 2 and 12 gives 3; below 9 persons all stay
        // at 0.
        const int level = largest < 9 ? 0 : qBound(0, 3 * g.Count / largest, 3);
        const QChar mark(kMarks[level]);
        line(SoundexCode(g.Surname) + u' ' + QString::number(g.Earliest) + mark + QString::number(g.Latest) + mark +
             g.Surname + u'\\' + g.EarliestPlace + u'/' + g.LatestPlace);
    }

    const QDate today = Today();
    line(QStringLiteral("W %1 %2 %3")
             .arg(today.day(), 2, 10, QLatin1Char('0'))
             .arg(QLatin1StringView(kMonths[today.month() - 1]))
             .arg(today.year()));
    return out;
}

}  // namespace

bool WriteTinyTafel(const QString& path)
{
    // Filled from the submitter only when all four fields are empty, so that details entered
    // earlier are not overwritten.
    if (TinyTafelResearcherName.isEmpty() && TinyTafelResearcherAddress.isEmpty() &&
        TinyTafelResearcherPhone.isEmpty() && TinyTafelResearcherMail.isEmpty() && AllData) {
        const QString submitter = AllData->GetSubmitterText();
        TinyTafelResearcherName = GetLine(submitter, 1);
        TinyTafelResearcherAddress = DeleteFirstLine(submitter);
        TinyTafelResearcherPhone.clear();
    }
    if (ShowTinyTafelForm && !ShowTinyTafelForm())
        return false;

    BusyScope busy;
    QSaveFile file(path);
    // Unbuffered: a short write shows in write()'s result; Qt's buffered
    // flush can lose a write error and commit a cut file.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok) {
        const QByteArray bytes = FileText(CollectGroups()).toUtf8();
        // The commit is reached only after a full write, so a failure before it leaves an existing
        // file in place.
        ok = file.write(bytes) == bytes.size() && file.commit();
    }
    if (!ok) {
        file.cancelWriting();
        ShowSaveError(path);
    }
    return ok;
}

}  // namespace wzk
