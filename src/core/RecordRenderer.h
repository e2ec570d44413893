#pragma once
// The output text of any node with its subtree: a whole person, family,
// source, note or repository record, or one fact of it.
//
// Every tag becomes a label (a sign such as "*" for a birth, or the tag's
// language text), every value readable text; links to records are followed
// and written out, links to persons become their names; notes, sources,
// addresses, contacts, causes of death, godparents and marriage witnesses
// go into a bracketed detail part behind the fact that carries them.  Facts
// come one per line (CR LF), details joined by commas or semicolons.
//
// Texts are plain text with the program's inline codes (1/2 around a
// surname, 5/6 around a call name, 16/17 around a linked person for the
// web); the characters 1-8, 16 and 17 are removed from every record value
// before any code is added, so data can never forge them.
//
// Done marks: the renderer sets the mark byte of every node it writes or
// consumes and passes over marked ones; callers clear a record's marks
// (SetMark(record, 0)) before they render it as a whole.  A linked record
// is cleared before and after each use, so it is written for every link.
// One data change: a residence with the value "Y" and an address town gets
// that town as its place (the person is marked modified).
//
// Threads: the marks are data.  Every rendering holds the render lock (one
// rendering at a time in the whole program; a thread may take it again), so
// renderings on workers and on the main thread never meet in a shared
// source or note record; a caller that clears marks and renders in several
// calls holds a TRenderLock around them.  A thread holding a mark bit of its
// own (TMarkBitScope) renders without the lock beside the others: its marks
// are its own and it remembers labels for itself.

#include <QList>
#include <QString>

#include <span>

// RecordRenderer.h: RenderNodeText (and RenderSubtreeText(Ex),
// AppendSubRecordText) writes any node with its subtree as plain text: labels
// (signs of Textbausteine, else the language text of the tag; a tag without
// text is left out), values, followed links (records rendered again per link,
// a link already being followed left out; persons as names, "..." when private
// or, on web pages, living), details in brackets behind a fact. Privacy mask
// level: places need 2, dates and sub-lines 3 (also for facts with a value). A
// fact that writes no line of its own (a residence with only an address) puts
// its details on a line with its label instead of behind the previous fact.
// Record values pass through RemoveOutputCodes (settings/TextLines.h:
// characters 1-8, 16, 17) before any code is added; name parts likewise
// whenever names carry mark-up. A person's or family's own lines of one tag
// (births, marriages and so on) are rendered directly, without a pass over
// the record's other lines; the summaries ask for several tags at once
// (RenderSubtreeTextOfTags), so the record's lines are read once for all of
// them. A node's tag is read once into a packed key (RenderTag), so the many tag tests per
// node are single comparisons; tag literals are packed when compiling. Within
// a TRenderLabelScope (every TListRun holds one) each language label is looked
// up once; the memory goes with the last scope.
//
// Texts built piece by piece (renderer, summaries) grow in place with the in-
// place joins of settings/TextLines.h (AppendJoined, ...); the renderer moves
// its prefix along.

namespace wzk {

class TMyData;
class TPerson;

// Held by a caller across the calls of one text (marks cleared, several
// renderings); taken by every rendering itself too.
// A thread with a done-mark bit of its own (TMarkBitScope) takes no lock.
class TRenderLock {
public:
    TRenderLock();
    ~TRenderLock();
    TRenderLock(const TRenderLock&) = delete;
    TRenderLock& operator=(const TRenderLock&) = delete;

private:
    bool m_locked;
};

// While one exists, each label made of a tag's language text (with its
// colon) is looked up once and remembered: a list run holds one, as the
// language does not change while a list is written.  The memory is dropped
// with the last scope.
class TRenderLabelScope {
public:
    TRenderLabelScope();
    ~TRenderLabelScope();
    TRenderLabelScope(const TRenderLabelScope&) = delete;
    TRenderLabelScope& operator=(const TRenderLabelScope&) = delete;
};

// While one exists on this thread, the renderer takes the married state of
// the family as given instead of reading the record again (a summary has
// just read it for the marriage sign).
class TKnownMarriage {
public:
    TKnownMarriage(const TMyData* family, bool married);
    ~TKnownMarriage();
    TKnownMarriage(const TKnownMarriage&) = delete;
    TKnownMarriage& operator=(const TKnownMarriage&) = delete;

private:
    const TMyData* m_family = nullptr;
    bool m_married;
};

// prefix followed by the rendering of the node.  onlyTag: only the record
// root's direct lines with that tag.  personList receives every person whose
// name is written for a link (and an empty entry after a value-less MARR).
// withFactLabels off: lines of levels 0 and 1 of person records (and with a
// value of family records) without their label.  privacyMask: bits 0-1 the
// level (places need 2, dates and every sub-line 3).  The prefix is taken by
// value: a caller that moves its text in has it grown in place.
QString RenderNodeText(TMyData* node, QList<TPerson*>* personList, QString prefix, const QString& onlyTag,
                       bool withFactLabels, bool forOutput, bool withNotes, bool withSources, bool marriageBreaks,
                       const QString& partnerText, bool forWeb, int privacyMask);
QString RenderSubtreeText(TMyData* node, QList<TPerson*>* personList, QString prefix, const QString& onlyTag,
                          bool forOutput, bool withNotes, bool withSources, bool marriageBreaks, bool forWeb,
                          int privacyMask);
// One RenderSubtreeText per tag in turn, the prefix moved along: a person's
// or family's lines of several tags found in one pass over the record.
QString RenderSubtreeTextOfTags(TMyData* node, QList<TPerson*>* personList, QString prefix,
                                std::span<const QString> tags, bool forOutput, bool withNotes, bool withSources,
                                bool marriageBreaks, bool forWeb, int privacyMask);
QString RenderSubtreeTextEx(TMyData* node, QList<TPerson*>* personList, QString prefix,
                            const QString& onlyTag, bool forOutput, bool withNotes, bool withSources,
                            bool marriageBreaks, const QString& partnerText, bool forWeb, int privacyMask);

// The text with the rendered first child of the node with the tag appended
// after ", " (call-name marks as book mark-up); unchanged without such a child.
QString AppendSubRecordText(const QString& text, TMyData* node, const QString& tag);

// Empties this thread's stack of links being followed (a caller that starts
// a whole text; the renderer itself leaves it as it found it).
void ClearRenderPath();

// While one lives (a list or an export is made), texts only read the data:
// a residence "Y" shows its town as its place without becoming one, and a
// family line naming a missing record gives no family instead of making
// one.  Any thread may read the state; scopes begin and end on one thread.
class TReadOnlyDataScope {
public:
    TReadOnlyDataScope();
    ~TReadOnlyDataScope();
    TReadOnlyDataScope(const TReadOnlyDataScope&) = delete;
    TReadOnlyDataScope& operator=(const TReadOnlyDataScope&) = delete;
};
bool DataIsReadOnly();

// True when a text of the person (a summary with its families and partners)
// could change the data: a residence "Y" with an address town, on the
// person or one of its families, becomes a place when it is written; a
// family line naming a missing record makes that record when it is read.
// Texts are made on several threads only where no person of the file has
// either (never while the data is read only).  withFamilies off: the families' own lines are left to
// RecordTextMayChangeData (a pass over all records reads each family once).
bool RenderingMayChangeData(const TPerson* person, bool withFamilies = true);
// The record's own lines hold a residence that becomes a place when written.
bool RecordTextMayChangeData(const TMyData* record);

}  // namespace wzk
