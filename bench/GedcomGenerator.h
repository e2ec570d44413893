/*
 * Writes the records one kind after another, by ascending number, into one buffer that goes to the
 * device in blocks of about 1 MiB. The links between persons and families are not stored but
 * computed from the numbers on both sides, so the formulas in Person and Family have to stay each
 * other's inverse. The remaining variety comes from a single random state, so a changed draw
 * alters everything drawn after it.
 */
#pragma once
// A synthetic GEDCOM 5.5.1 file for the benchmarks: N persons of about 25
// lines each (names, sex, birth, christening, death and burial with dates
// and places, an occupation, a note with a continuation line, a source
// citation, family links and a change stamp), families of two partners with
// about three children each, source and note records.  Deterministic for a
// given seed; UTF-8 with a byte-order mark, CR LF line ends.
//
// Header-only, so that every bench program can use it.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>

namespace wzk::bench {

struct TGedcomGeneratorOptions {
    int Persons = 200000;
    // Pick divides by Sources, NoteRecords and Places, so these three must be at least 1 when
    // persons are written.
    int Sources = 2000;
    int NoteRecords = 5000;
    int Places = 3000;
    std::uint64_t Seed = 42;
};

class TGedcomGenerator {
public:
    explicit TGedcomGenerator(const TGedcomGeneratorOptions& options) : m_o(options), m_state(options.Seed) {}

    // Writes the whole file; false when the device refused a block.
    bool Write(QIODevice& out)
    {
        m_out = &out;
        // The buffer and the result start anew but the random state does not, so a second call on
        // the same object continues the sequence and writes different values.
        m_ok = true;
        m_buf.clear();
        m_buf.reserve(1 << 20);
        m_buf += "\xEF\xBB\xBF";
        Header();
        for (int i = 1; i <= m_o.Persons; ++i)
            Person(i);
        for (int k = 0; k < Families(); ++k)
            Family(k);
        for (int s = 1; s <= m_o.Sources; ++s)
            Source(s);
        for (int n = 1; n <= m_o.NoteRecords; ++n)
            Note(n);
        Line("0 TRLR");
        // Sends what is left below the 1 MiB limit; without the force this tail would never reach
        // the device.
        Flush(true);
        return m_ok;
    }

    int Families() const { return m_o.Persons / 2; }

private:
    // The Pick calls for these tables carry the sizes as plain numbers (20, 20, 12, 10 and, for
    // the regions, % 6), so a shortened table needs them changed too, or they would read past its
    // end.
    static constexpr const char* kGiven[] = {"Anna", "Johann", "Maria", "Friedrich", "Elisabeth", "Karl", "Katharina",
                                             "Wilhelm", "Margarethe", "Heinrich", "Sophie", "Georg", "Luise", "Peter",
                                             "Barbara", "Jakob", "Dorothea", "Michael", "Christina", "Josef"};
    static constexpr const char* kSurname[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner",
                                               "Becker", "Schulz", "Hoffmann", "Schäfer", "Koch", "Bauer", "Richter",
                                               "Klein", "Wolf", "Schröder", "Neumann", "Schwarz", "Zimmermann"};
    static constexpr const char* kMonth[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    static constexpr const char* kOccupation[] = {"Bauer", "Schmied", "Lehrer", "Müller", "Weber", "Schneider",
                                                  "Kaufmann", "Tagelöhner", "Pfarrer", "Zimmermann"};
    static constexpr const char* kRegion[] = {"Hessen", "Bayern", "Sachsen", "Baden", "Westfalen", "Thüringen"};

    std::uint64_t Next()
    {
        // splitmix64
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Pick(int n) { return int(Next() % std::uint64_t(n)); }

    // Leaves the size test to the other overload, which every record uses at least once, so a
    // block can exceed the limit by a few lines.
    void Line(const char* text)
    {
        m_buf += text;
        m_buf += "\r\n";
    }
    void Line(const QByteArray& text)
    {
        m_buf += text;
        m_buf += "\r\n";
        Flush(false);
    }
    void Flush(bool force)
    {
        if (!force && m_buf.size() < (1 << 20))
            return;
        // A short write counts as a refusal too. The block is dropped either way and writing goes
        // on, so a failure shows only in the result of Write.
        if (m_out->write(m_buf) != m_buf.size())
            m_ok = false;
        m_buf.clear();
    }

    // The year lies between yearFrom and yearFrom + span - 1, so a span of 1 fixes it. One case in
    // six gives an approximate year, one a month and year, the other four a full date.
    QByteArray Date(int yearFrom, int span)
    {
        const int y = yearFrom + Pick(span);
        switch (Pick(6)) {
        case 0:
            return "ABT " + QByteArray::number(y);
        case 1:
            return QByteArray(kMonth[Pick(12)]) + ' ' + QByteArray::number(y);
        default:
            return QByteArray::number(1 + Pick(28)) + ' ' + kMonth[Pick(12)] + ' ' + QByteArray::number(y);
        }
    }
    QByteArray Place()
    {
        const int p = Pick(m_o.Places);
        // The region follows from the number, so a place keeps its region wherever it occurs: 20 %
        // 6 = 2 gives "Ort 20, Sachsen, Deutschland".
        return "Ort " + QByteArray::number(p) + ", " + kRegion[p % 6] + ", Deutschland";
    }
    QByteArray Xref(char c, int n) { return '@' + QByteArray(1, c) + QByteArray::number(n) + '@'; }

    void Header()
    {
        Line("0 HEAD");
        Line("1 SOUR BENCHGEN");
        Line("2 NAME Synthetic GEDCOM generator");
        Line("2 VERS 1.0");
        Line("1 DATE 15 JAN 2026");
        Line("1 SUBM @U1@");
        Line("1 GEDC");
        Line("2 VERS 5.5.1");
        Line("2 FORM LINEAGE-LINKED");
        Line("1 CHAR UTF-8");
        Line("0 @U1@ SUBM");
        Line("1 NAME Bench");
    }

    void Event(const char* tag, int year, int span)
    {
        Line(QByteArray("1 ") + tag);
        Line("2 DATE " + Date(year, span));
        Line("2 PLAC " + Place());
    }

    void Person(int i)
    {
        const bool male = i % 2 == 1;
        const char* given = kGiven[Pick(20)];
        const char* surname = kSurname[Pick(20)];
        // Birth years rise with the number: of 200000 persons, number 100000 gets 1650 + 149 plus
        // 0 to 19 years.
        const int born = 1650 + (i * 300) / (m_o.Persons + 1) + Pick(20);
        Line("0 " + Xref('I', i) + " INDI");
        Line(QByteArray("1 NAME ") + given + " /" + surname + "/");
        Line(QByteArray("2 GIVN ") + given);
        Line(QByteArray("2 SURN ") + surname);
        Line(male ? "1 SEX M" : "1 SEX F");
        Event("BIRT", born, 1);
        // Has to follow the birth directly, since a level 2 line belongs to the last level 1 line
        // before it.
        Line("2 SOUR " + Xref('S', 1 + Pick(m_o.Sources)));
        Line("3 PAGE S. " + QByteArray::number(1 + Pick(400)));
        Event("CHR", born, 1);
        Line(QByteArray("1 OCCU ") + kOccupation[Pick(10)]);
        Event("DEAT", born + 40, 50);
        Event("BURI", born + 40, 50);
        if (i % 5 == 0) {
            Line("1 NOTE " + Xref('N', 1 + Pick(m_o.NoteRecords)));
        } else {
            Line("1 NOTE Lebte in " + Place() + " und arbeitete dort viele Jahre.");
            Line("2 CONT Weitere Angaben im Kirchenbuch.");
        }
        // Partner in family (i-1)/2; child of a family whose partners come earlier.
        const int fams = (i - 1) / 2;
        if (fams < Families())
            Line("1 FAMS " + Xref('F', fams + 1));
        // Persons 1 to 10 have no parents. Number 13 gives (13 - 10) / 3 + 1 = 2, the family of
        // persons 3 and 4. Parents always have lower numbers than their child, so no cycle can
        // arise.
        if (i > 10)
            Line("1 FAMC " + Xref('F', (i - 10) / 3 + 1));
        Line("1 CHAN");
        Line("2 DATE " + QByteArray::number(1 + Pick(28)) + ' ' + kMonth[Pick(12)] + " 2020");
        Line("3 TIME 10:" + QByteArray::number(10 + Pick(50)) + ":00");
    }

    void Family(int k)
    {
        Line("0 " + Xref('F', k + 1) + " FAM");
        Line("1 HUSB " + Xref('I', 2 * k + 1));
        Line("1 WIFE " + Xref('I', 2 * k + 2));
        // Children i with (i - 10) / 3 == k.
        for (int i = 3 * k + 10; i < 3 * k + 13; ++i)
            if (i > 10 && i <= m_o.Persons)
                Line("1 CHIL " + Xref('I', i));
        Line("1 MARR");
        // k runs only to half the number of persons, hence the factor 600 where Person has 300;
        // marriages so fall about 20 years after the partners' births on average.
        Line("2 DATE " + Date(1670 + (k * 600) / (m_o.Persons + 1), 20));
        Line("2 PLAC " + Place());
    }

    void Source(int s)
    {
        // Person cites 1 + Pick(Sources), which stays within the numbers written here, so each
        // citation finds its record.
        Line("0 " + Xref('S', s) + " SOUR");
        Line("1 TITL Kirchenbuch " + QByteArray::number(s));
        Line("1 AUTH Pfarramt " + QByteArray::number(s % 97));
        Line("1 PUBL Archiv");
    }

    void Note(int n)
    {
        Line("0 " + Xref('N', n) + " NOTE Gemeinsame Notiz " + QByteArray::number(n));
        Line("1 CONT mit einer zweiten Zeile.");
    }

    TGedcomGeneratorOptions m_o;
    std::uint64_t m_state;
    QIODevice* m_out = nullptr;
    QByteArray m_buf;
    bool m_ok = true;
};

}  // namespace wzk::bench
