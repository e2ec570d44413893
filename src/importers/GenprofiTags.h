#pragma once
// The GENPROFI fact codes ("#002" of a "GP_SACH_#002" line) and what each
// becomes, from the shipped "GENProfi-Tags.ini": section INDI for person
// facts, FAM for family facts.  Codes compare without regard to letter case.

#include <QHash>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace wzk {

struct TGDFTag {
    QString TargetTag;   // the tag the fact becomes
    QString TypeText;    // its TYPE
    QString AddNoteKey;  // language key of a NOTE to add
    QString CauseKey;    // language key of its CAUS
    bool IsNote = false;
    bool IsSource = false;
    bool IsMedia = false;
    bool IsNameNote = false;
    bool IsPrimary = false;
    bool IsGodparents = false;
    bool IsWitnesses = false;
};

// The codes of one section in file order; the lookup is hashed.
class TGenprofiTagTable {
public:
    void Add(const QString& code, TGDFTag tag);
    const TGDFTag* Find(const QString& code) const;  // null when not listed
    int Count() const { return int(m_entries.size()); }
    const QString& CodeAt(int i) const { return m_entries[size_t(i)].first; }

private:
    std::vector<std::pair<QString, TGDFTag>> m_entries;
    QHash<QString, size_t> m_byCode;  // lower-cased code
};

// Absent until the first GENPROFI file of the run loads them.
extern std::unique_ptr<TGenprofiTagTable> GenprofiIndiTags;
extern std::unique_ptr<TGenprofiTagTable> GenprofiFamTags;

// Fills the table from the section of the file (the shipped one beside the
// program when file is empty); a missing file leaves it as it is.
void LoadGenprofiTagTable(TGenprofiTagTable* list, const QString& section, const QString& file = {});

// The input text of a GENPROFI date (compact "18900312" or dotted
// "12.3.1890") with its qualifier letter, and of a range of two, for
// NormalizeDateInput; in the short date format and the interface language's
// date keywords.
QString GenprofiDateText(const QString& date, const QString& qualifier);
QString GenprofiDateRangeText(const QString& first, const QString& second, const QString& qualifier);

}  // namespace wzk
