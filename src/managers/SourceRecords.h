#pragma once
// What the source manager works on, without its window: the citations of
// every source found in one walk over the data, the source's fields as the
// window shows and stores them, and the commands that delete, clean and
// merge sources.  A source is cited by a "SOUR" line whose value is exactly
// its xref id; the persons citing it are those whose tree, or a family they
// reach through "FAMS", holds such a line.  Citations in other records
// (places, notes, media) are counted too, so that deleting a source never
// leaves a line naming a record that is gone.

#include "managers/PlaceCoordinates.h"  // TFieldText

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace wzk {

class TMyData;
class TPerson;

// Citations of every source, from one walk over persons, their families
// and the other records (linear in the data, not sources x persons).
class TSourceCitations {
public:
    void Build();
    // The persons citing the source, in person-list order, each once.
    QList<TPerson*> Persons(const QString& sourceId) const { return persons_.value(sourceId); }
    int PersonCount(const QString& sourceId) const { return int(persons_.value(sourceId).size()); }
    // Citing records other than persons and families (places, notes, ...).
    int OtherRecordCount(const QString& sourceId) const { return others_.value(sourceId); }
    // Any citation at all, a family's without partners included: the lines
    // the single delete removes are those that keep a source in use.
    bool IsUsed(const QString& sourceId) const { return cited_.contains(sourceId); }

private:
    QSet<QString> cited_;
    QHash<QString, QList<TPerson*>> persons_;
    QHash<QString, int> others_;
};

// The persons citing one source (one walk over the persons only).
QList<TPerson*> PersonsCitingSource(const QString& sourceId);

// Every source record, in the store's order.
QList<TMyData*> AllSources();

struct TSourceFields {
    TFieldText ShortTitle, LongTitle, Author, Publication, Citation, Note;
    bool AnyModified() const;
    void ClearModified();
};

// The source shown and stored by the manager.  SourceState: -1 nothing to
// store, 0 a new source not yet made, 1 an existing source.
class TSourceEditor {
public:
    TMyData* CurrentSource = nullptr;
    int SourceState = -1;

    // The fields of the source (all empty for none); a source whose first
    // "NOTE" lines are empty while more follow loses those lines.  Sets
    // SourceState 1.
    TSourceFields Show(TMyData* source);
    // A new, empty source: SourceState 0.
    void StartNew();

    enum class Outcome { Nothing, Stored, MissingTitle };
    // Writes the changed fields (a new source is made first).  Nothing is
    // written unless the user changed a field (UserChanged) and SourceState
    // is 0 or 1; a source
    // without any title is refused (Outcome MissingTitle, null).  Returns the
    // source stored into, else CurrentSource.  titlesChanged: the list must
    // be refreshed.
    TMyData* Store(TSourceFields& fields, Outcome* outcome = nullptr, bool* titlesChanged = nullptr);
    // Whether the user changed a field: the short title Show made from the
    // long one (it is stored with the next change) is no change of theirs.
    bool UserChanged(const TSourceFields& fields) const;

private:
    QString m_derivedShortTitle;  // what Show put into the empty short title
};

// Deletes the source and every citation of it in any record (lines naming
// it with everything below them); families left empty go.  The data is
// marked modified unless the source had no content.  Returns the number of
// citing persons.
int DeleteSourceWithCitations(TMyData* source);
// The sources of the list that nothing cites.
QList<TMyData*> UnusedSources(const QList<TMyData*>& sources, const TSourceCitations& citations);
// Deletes the sources (none of them cited); returns how many.
int DeleteSources(const QList<TMyData*>& sources);
// Deletes every source of the list whose "TITL" is empty, with its
// citations; returns how many.
int DeleteSourcesWithoutTitle(const QList<TMyData*>& sources);
// The first "TEXT" of every source of the list becomes empty (made when
// missing).
void EmptyCitationTexts(const QList<TMyData*>& sources);
// Every citation of drop names keep; drop's author, publication and citation
// text fill keep's empty ones or are joined to them with " ; "; every other
// line of drop that keep does not hold (notes, media, repositories, REFN,
// DATA, "_UID", custom lines) moves to keep, its titles and change record
// aside; drop is deleted.  Returns the number of citations redirected.
int MergeSources(TMyData* keep, TMyData* drop);

}  // namespace wzk
