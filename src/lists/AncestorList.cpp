/*
 * Writes ancestor lists to the printer or a file, one entry per person under a number that encodes
 * the line of descent. WriteAncestorList queues the probands, works through the queue front to
 * back and adds parents at its end, so entries come generation by generation. For kind 2 this pass
 * writes no entries: it hands out the WorkNumbers from which a second pass builds the surname
 * stems. Both go through WriteListPersonEntry, which compares the requested number with the
 * person's WorkNumber to choose a full entry or a reference. WorkNumber, Visited and the sibling
 * letter are shared run state, reset before the first entry is written.
 */
#include "lists/AncestorList.h"

#include "base/FileNames.h"
#include "base/Markup.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/ListLines.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/Privacy.h"
#include "core/PersonNames.h"
#include "core/PersonSummary.h"
#include "core/RecordHelpers.h"
#include "lists/ListEngine.h"
#include "lists/ListTextsAhead.h"
#include "lists/PersonPages.h"
#include "render/PagePrinter.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <QHash>

#include <deque>
#include <memory>
#include <vector>

namespace wzk {

// Advanced by WriteListPersonEntry and set back to 'a' by WriteAncestorList, so the letters depend
// on the order in which entries are written.
char ListSiblingLetter = 'a';
int ListSiblingCount = 0;

namespace {

// The number all probands share. ALStartNo counts only in mode 1 and from 1 upwards, because the
// bit arithmetic on ancestor numbers needs a positive start.
qint64 ListStartNumber()
{
    const TOptions& o = Options();
    return o.ALStartNoMode == 1 && o.ALStartNo >= 1 ? o.ALStartNo : 1;
}

QString PersonListText(TPerson* person, bool codes, bool withNotes, bool withSources, bool partners)
{
    // Has to live until the text is made; ListEntryText itself opens no such scope and leaves that
    // to its callers.
    const TListNumbersScope numbers;
    return ListEntryText(person, codes, withNotes, withSources, partners);
}

// The opening link to the person's page when an HTML list is written beside
// the folder of a web export (the folder named like the file without its
// extension); empty otherwise.  The address is percent-encoded, so it needs
// no quotes among the raw codes.
QString PersonPageLinkStart(const TPerson* person)
{
    const TListEngineState& e = ListEngine();
    if (e.OutputFormat != lfHtml || e.OutputFileName.isEmpty())
        return QString();
    const QString page = PersonPageFileName(person);
    if (page.isEmpty())
        return QString();
    const QFileInfo out(e.OutputFileName);
    // Drops only the last extension: "berg.old.html" looks for its pages in the folder "berg.old".
    const QString folder = out.completeBaseName();
    // Tested on disk, so a list without an exported page for this person gets plain text instead
    // of a dead link.
    if (!QFileInfo::exists(out.dir().filePath(folder + u'/' + page)))
        return QString();
    // Folder and page are encoded separately because encoding the joined path would turn the slash
    // between them into %2F.
    return markup::RawOpen + QStringLiteral("a href=") + QString::fromLatin1(QUrl::toPercentEncoding(folder)) + u'/' +
           QString::fromLatin1(QUrl::toPercentEncoding(page)) + markup::RawClose;
}

void EndEntryOnPrinter()
{
    TPagePrinter* pp = ListPagePrinter;
    if (!pp)
        return;
    // Leaves a half-line gap after an entry, then restores the spacing that the next entry's text
    // is printed with.
    pp->SetLineSpacing(lsHalfSpace);
    pp->NewLine();
    pp->SetLineSpacing(lsSingleAndAnEights);
}

}  // namespace

QString ListEntryText(TPerson* person, bool codes, bool withNotes, bool withSources, bool partners)
{
    const TOptions& o = Options();
    if (o.NoPrintPrivacy && person->IsPrivate())
        return QString();
    // Living persons show what the privacy options allow.
    QString text = GetPersonSummaryEx(person->Data, nullptr, codes, withNotes, withSources, partners, false,
                                      GetPrivacyMask(person), true);
    if (!codes)
        text = RemoveStyleCodes(text);
    return text;
}

TReadyListEntry MakeReadyListPersonEntry(TPerson* person, qint64 number, bool codes, bool withNotes,
                                         bool withSources, bool partners, bool readyLines)
{
    TReadyListEntry entry;
    entry.Text = ListEntryText(person, codes, withNotes, withSources, partners);
    // An empty text means the person is left out, so no line is prepared and Prefix stays empty as
    // well.
    if (readyLines && !entry.Text.isEmpty()) {
        entry.Prefix = FormatLargeNumber(number) + QStringLiteral(". ");
        entry.Ready = MakeReadyListLine(entry.Prefix + entry.Text, false, false);
    }
    return entry;
}

bool WriteListPersonEntry(qint64 number, TPerson* person, bool withNotes, bool withSources, bool partnersInText,
                          int target, TListFile* file, const TReadyListEntry* ready)
{
    if (!person)
        return false;
    TListEngineState& e = ListEngine();
    if (number != -1) {
        if (target == ltPrinter && ListPagePrinter)
            ListPagePrinter->SetCurrentX(0);
        e.ContinuationLine = false;
    }
    // A full entry needs number 0, an unnumbered person or equal numbers. With WorkNumber 4,
    // asking for 4 or 0 writes the full text, while asking for 9 writes a reference to 4.
    const bool reference = number != 0 && person->WorkNumber != 0 && number != person->WorkNumber;
    const bool textFile = target == ltFile && e.OutputFormat == lfText;
    QString listText;
    if (!reference) {
        listText = ready ? ready->Text : PersonListText(person, !textFile, withNotes, withSources, partnersInText);
        // Leaves before any number is written, so a person held back for privacy leaves no bare
        // number behind. False here means "nothing failed", not "nothing written".
        if (listText.isEmpty())
            return false;
    }
    QString numberText;
    if (number != -1) {
        numberText = FormatLargeNumber(number == 0 ? person->WorkNumber : number);
        const TOptions& o = Options();
        // Probands share one number and are told apart by letters: 1a, 1b, 1c. After 'z' the
        // letter no longer advances, so further probands repeat it.
        if (person->WorkNumber == ListStartNumber() && (o.Liste == 0 || o.Liste == 10 || o.Liste == 11) &&
            o.Geschwister != 0 && ListSiblingCount > 0) {
            numberText += QChar::fromLatin1(ListSiblingLetter);
            if (ListSiblingLetter < 'z')
                ++ListSiblingLetter;
        }
        // A reference names both numbers: asking for 9 when the person was first numbered 4 gives
        // "9. = 4. ".
        if (reference)
            numberText += QStringLiteral(". = ") + FormatLargeNumber(qAbs(person->WorkNumber));
        numberText += QStringLiteral(". ");
    }
    const QString link = target == ltFile ? PersonPageLinkStart(person) : QString();
    // The line made beforehand, when it was made for this number and state.
    if (ready && !reference && number != -1 && link.isEmpty() && numberText == ready->Prefix &&
        WriteReadyListLineIfFit(ready->Ready, false, target, file))
        return false;
    if (number != -1)
        AppendListText(numberText, target, file);
    const QString linkEnd = link.isEmpty() ? QString() : markup::RawOpen + QStringLiteral("/a") + markup::RawClose;
    // Goes directly into the line buffer, after the number and before the name or text, so that
    // the number stays outside the link. It is empty for the printer.
    ListEngine().LineBuffer += link;
    if (reference) {
        QString name = GetPersonNameSurnameFirstEx(person, true);
        if (name.isEmpty())
            name = QStringLiteral("...");
        if (textFile)
            name = RemoveStyleCodes(name);
        bool failed = false;
        if (target == ltPrinter) {
            PrintListText(name);
            if (ListPagePrinter) {
                ListPagePrinter->NewLine();
                // Read before EndEntryOnPrinter. This is the one place where the result can become
                // true; a full entry reports no printer error to the caller.
                failed = ListPagePrinter->Error;
            }
            EndEntryOnPrinter();
        } else {
            AppendListText(name + linkEnd, target, file);
            EndListLine(1, target, file);
        }
        return failed;
    }
    if (target == ltPrinter) {
        PrintListText(listText);
        if (ListPagePrinter)
            ListPagePrinter->NewLine();
        EndEntryOnPrinter();
    } else {
        AppendListText(listText + linkEnd, target, file);
        EndListLine(1, target, file);
    }
    return false;
}

// Counts how often n can be halved before it reaches 0: 5 (binary 101) gives 3.
int GetBitLength(qint64 n)
{
    int bits = 0;
    for (; n > 0; n >>= 1)
        ++bits;
    return bits;
}

// Here Visited means "numbered but not yet written in a stem", the meaning WriteAncestorList gives
// it before its second pass. Such a man does not begin a stem, since his child's stem should lead
// up to him.
bool IsMaleWithPendingChild(TPerson* person)
{
    if (person->GetSex() != 1)
        return false;
    const int n = person->ChildCount();
    for (int i = 0; i < n; ++i)
        if (TPerson* child = person->GetChild(i); child && child->Visited)
            return true;
    return false;
}

namespace {

// Number 1 gives 0, 2 and 3 give 1, 4 to 7 give 2. For -1 the result is -1, so an overflowed
// number does not open a new generation.
int GenerationIndex(qint64 n)
{
    return GetBitLength(n) - 1;
}

// m is n's own number or an ancestor number on the line above n, that is
// n's binary digits begin with m's: the person would be its own ancestor.
bool IsOwnAncestorNumber(qint64 m, qint64 n)
{
    if (m <= 0 || n <= m)
        return false;
    // Cutting n to the length of m undoes the parent steps. For m = 3 and n = 13 (binary 1101) the
    // shift is 2 and 13 >> 2 is 3, so 3 lies on the line; for m = 2 the same shift gives 3, which
    // does not match.
    const int shift = GetBitLength(n) - GetBitLength(m);
    return shift > 0 && (n >> shift) == m;
}

// The person stands under a number on its own line (n halved down to the
// proband): its ancestors were followed there already.
bool ClosesLoop(const QHash<qint64, TPerson*>& numbered, qint64 n, const TPerson* person)
{
    // Starts at n / 2 so that the person's own entry does not count as a loop: for 13 it looks at
    // 6, 3 and 1. With a start number above 1 the walk ends at the first number nobody holds, just
    // below the proband.
    for (qint64 m = n > 0 ? n / 2 : 0; m > 0; m /= 2) {
        const auto at = numbered.constFind(m);
        if (at == numbered.cend())
            return false;
        if (*at == person)
            return true;
    }
    return false;
}

// 2n (+1) of a positive number; -1 when n is -1 or the result overflows.
qint64 ParentNumber(qint64 n, bool mother)
{
    // -1 is passed on, so everyone above an overflowed number is -1 too. Otherwise 6 gives 12 for
    // the father and 13 for the mother; doubling overflows from 2^62 upwards.
    if (n == -1)
        return -1;
    qint64 twice = 0;
    const qint64 a = n < 0 ? -n : n;
    if (__builtin_mul_overflow(a, qint64(2), &twice))
        return -1;
    if (mother && __builtin_add_overflow(twice, qint64(1), &twice))
        return -1;
    return twice > 0 ? twice : -1;
}

// Carries its own number because one person may be queued several times under different numbers,
// while WorkNumber keeps only the first.
struct QueuedAncestor {
    qint64 Number;
    TPerson* Person = nullptr;
};

// Names of the probands for the title written at the start of the body.
QString ProbandsTitle(const QString& listName, const std::deque<QueuedAncestor>& probands)
{
    // Needs at least one proband, as back() is read without a test. All but the last appear with
    // the short name, the last with the full display name, giving a form like "Anna, Karl and Eva
    // Berg" with the translated "And".
    QString names;
    const size_t count = probands.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        if (i > 0)
            names += QStringLiteral(", ");
        names += GetCallNameOrFirstGiven(probands[i].Person);
    }
    const QString last = GetPersonDisplayNameNoNumber(probands.back().Person);
    if (count > 1)
        names += u' ' + TranslateKey(QStringLiteral("And")) + u' ' + last;
    else
        names = last;
    return JoinWithSpace(JoinWithSpace(listName, names), GetListCreatorLine());
}

// A main line takes precedence over GenArt, so the title for top ancestors appears only when both
// parents are followed.
QString TitleKey()
{
    const TOptions& o = Options();
    if (o.Linie == 1)
        return QStringLiteral("MainLine");
    if (o.Linie == 2)
        return QStringLiteral("MothersMain");
    if (o.GenArt >= 2)
        return QStringLiteral("AncestorPeaks");
    return QStringLiteral("AncestorList");
}

}  // namespace

QString AncestorListTitle(TPerson* proband)
{
    const TOptions& o = Options();
    TPerson* named = proband;
    if (o.Linie == 0 && o.Liste == 0 && o.Geschwister != 0)
        named = LastMatchingSibling(proband);
    const QString title = GetSiblingsText(TranslateKey(TitleKey()), named);
    return JoinWithSpace(title, GetListCreatorLine());
}

bool WriteAncestorList(TPerson* proband, int target, int kind)
{
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    if (!proband)
        return false;
    const TOptions& o = Options();
    TListEngineState& e = ListEngine();
    e.Title = AncestorListTitle(proband);
    // HtmlTitle keeps this text; Title is replaced further down for the printer and for non-HTML
    // files, once the probands are known.
    e.HtmlTitle = e.Title;

    TListRun run(target, TListRun::Spec{});
    if (!run.Begin())
        return false;
    TListFile* file = run.File();

    // The stem pass stops its search at the first different surname and so counts on bearers of
    // one name standing together in the person list.
    if (kind == 2)
        SortPersonList(false);
    // The numbering reads WorkNumber 0 as "not numbered yet" and Visited as "already met". Values
    // left from an earlier list would turn first entries into references.
    ClearPersonSelection();
    ResetPersonWorkFields();
    if (o.ListCreator && AllData && !AllData->GetSubmitterText().isEmpty())
        WriteListTextBlock(target, file);

    // Stand-ins for children and siblings that a family names but that do
    // not exist; freed at the end of the run.
    std::vector<std::unique_ptr<TPerson>> placeholders;
    // The vector owns the persons through pointers, so the raw pointers handed out stay valid when
    // it grows.
    const auto placeholder = [&](const QString& name) {
        placeholders.push_back(std::unique_ptr<TPerson>(PersonFromNameText(name.isEmpty() ? QStringLiteral("...") : name)));
        return placeholders.back().get();
    };

    const qint64 start = ListStartNumber();
    std::deque<QueuedAncestor> queue;
    const auto queueProband = [&](TPerson* p) {
        p->WorkNumber = start;
        queue.push_back({start, p});
    };
    TPerson* father = proband->GetFather();
    TPerson* mother = proband->GetMother();
    if (o.Geschwister == 0) {
        queueProband(proband);
    } else if (father || mother) {
        TPerson* parent = father ? father : mother;
        TPerson* other = father ? mother : father;
        const int n = parent->ChildCountWith(other);
        for (int i = 0; i < n; ++i) {
            TPerson* child = parent->GetChildWith(i, other);
            queueProband(child ? child : placeholder(QStringLiteral("...")));
        }
        if (queue.empty())
            queueProband(proband);
    } else {
        queueProband(proband);
        const int n = proband->SiblingCount();
        for (int i = 0; i < n; ++i) {
            TPerson* sibling = proband->GetSibling(i);
            queueProband(sibling ? sibling : placeholder(proband->GetSiblingName(i)));
        }
    }
    // The proband is not counted, so a single proband gives 0 and its number carries no letter.
    ListSiblingCount = int(queue.size()) - 1;
    ListSiblingLetter = 'a';
    if (target == ltPrinter || e.OutputFormat != lfHtml)
        e.Title = ProbandsTitle(TranslateKey(TitleKey()), queue);

    // Who stands under each queued number: a line that meets its own member
    // again is a loop.
    QHash<qint64, TPerson*> numbered;
    for (const QueuedAncestor& q : queue)
        numbered.insert(q.Number, q.Person);
    // Counted from number 1, not from the proband: a start number of 5 begins in generation 2.
    // Headings and GenMax use this count.
    int generation = GenerationIndex(start);
    int startEntries = 0;
    int references = 0;
    bool expandReferences = true;
    bool warned = false;
    bool pageLimit = false;
    // The top ancestors list only some of a generation: its heading waits
    // for the first of them, so that no generation stands there empty.
    int headingDue = -1;
    const auto writeHeading = [&](int index) {
        EndListLine(1, target, file);
        WriteListHeading(TranslateKeyInt(QStringLiteral("xAncestorGen"), index), target, file);
        EndListLine(2, target, file);
    };
    while (!queue.empty()) {
        if (run.PageLimitReached()) {
            pageLimit = true;
            break;
        }
        const QueuedAncestor pair = queue.front();
        const qint64 n = pair.Number;
        TPerson* person = pair.Person;
        if (n == start)
            ++startEntries;
        if (GenerationIndex(n) > generation) {
            // Generations up to GenMax are kept: with start 1 and GenMax 3 the numbers 1 to 15 are
            // listed and 16 ends the run.
            if (o.GenArt == 1 && generation >= o.GenMax) {
                // Persons get their WorkNumber when queued, before they are listed. It is taken
                // back here because the stem pass picks up everyone whose WorkNumber is above 0.
                for (const QueuedAncestor& q : queue)
                    q.Person->WorkNumber = 0;
                queue.clear();
                break;
            }
            ++generation;
            if (kind == 1) {
                if (o.Linie != 0)
                    EndListLine(1, target, file);
                else if (o.GenArt >= 2)
                    headingDue = generation;
                else
                    writeHeading(generation);
            }
            // Every repeated ancestor brings its own ancestors along again, so references can
            // double with each generation. After a generation with more than 256 of them,
            // expansion is switched off for the rest of the run, and the message appears once.
            if (expandReferences && references > 256) {
                if (!warned)
                    ShowInfoMessage(TranslateKeyInt3(QStringLiteral("TooManyDuplicatesInOneGeneration"), 256,
                                                     generation, references),
                                    QStringLiteral("TooManyDuplicatesInOneGeneration"));
                warned = true;
            }
            expandReferences = expandReferences && references <= 256;
            references = 0;
        }
        // A number beyond the range repeats for every later ancestor: only
        // the first meeting of a person counts as its entry.
        const bool repeatedOverflow = n == -1 && person->Visited;
        const bool listed = o.GenArt < 2 || SurnameLineEndsWithin(person, o.GenLetzt);
        // True for the first meeting, when the queued number is the one stored in WorkNumber; any
        // other meeting is a reference.
        const bool sameNumber = qAbs(n) == qAbs(person->WorkNumber) && !repeatedOverflow;
        if (kind == 1) {
            if (listed) {
                if (headingDue >= 0) {
                    writeHeading(headingDue);
                    headingDue = -1;
                }
                bool failed = false;
                if (sameNumber) {
                    failed = WriteListPersonEntry(n, person, o.ListNotes, o.ListSources, false, target, file);
                } else {
                    // WriteListPersonEntry leaves the column and ContinuationLine untouched for
                    // number -1, so a reference beyond the number range would otherwise continue
                    // the previous line.
                    if (target == ltPrinter && ListPagePrinter)
                        ListPagePrinter->SetCurrentX(0);
                    e.ContinuationLine = false;
                    failed = WriteListPersonEntry(n, person, o.ListNotes, o.ListSources, false, target, file);
                    ++references;
                }
                if (failed) {
                    ShowInfoMessage(TranslateKey(QStringLiteral("OutOfMemory")), QStringLiteral("OutOfMemory"));
                    for (const QueuedAncestor& q : queue)
                        q.Person->WorkNumber = 0;
                    queue.clear();
                    break;
                }
            }
        } else if (listed && !sameNumber && expandReferences) {
            ++references;
        }
        person->Visited = 1;

        // Siblings as probands share one ancestry; a person met among its
        // own ancestors is not followed again: the line ends where its loop
        // closes.
        const bool ownAncestor =
            !sameNumber && ((person->WorkNumber > 0 && IsOwnAncestorNumber(person->WorkNumber, qAbs(n))) ||
                            repeatedOverflow || ClosesLoop(numbered, n, person));
        if (!(n == start && startEntries > 1) && !ownAncestor) {
            TPerson* f = o.Linie == 2 ? nullptr : person->GetFather();
            TPerson* m = o.Linie == 1 ? nullptr : person->GetMother();
            // Both states are taken before the loop, which numbers the parents itself; read inside
            // it, a father just numbered would look like one known before. A missing parent counts
            // as numbered.
            const bool fatherNumbered = !f || f->WorkNumber != 0;
            const bool motherNumbered = !m || m->WorkNumber != 0;
            const bool bothNumbered = fatherNumbered && motherNumbered;
            for (TPerson* parent : {f, m}) {
                if (!parent)
                    continue;
                // If the same person is recorded as father and mother, the father's number is used
                // both times.
                const qint64 number = ParentNumber(n, parent == m && parent != f);
                const bool numberedBefore = parent->WorkNumber != 0;
                if (!numberedBefore)
                    parent->WorkNumber = number;
                // Once expansion is off, a couple already numbered is not queued again. If one of
                // the two is new, both are still queued, so the known one appears as a reference
                // beside the partner.
                if (parent != person && (expandReferences || !numberedBefore || !bothNumbered)) {
                    queue.push_back({number, parent});
                    if (number > 0)
                        numbered.insert(number, parent);
                }
            }
        }
        // Removed only now, so that the exits above that clear the WorkNumbers of the queue also
        // reach the current person.
        queue.pop_front();
    }
    placeholders.clear();

    if (kind == 2 && !pageLimit) {
        // Stems: each surname line from its youngest member upwards.
        TPerson* first = FirstPerson(PersonListAnchor);
        // Visited changes its meaning here: 1 now marks a numbered person whose stem entry is
        // still to be written. Persons numbered -1 are left out.
        for (TPerson* p = first; p; p = p->Next)
            p->Visited = p->WorkNumber > 0 ? 1 : 0;
        TPerson* cursor = first;
        for (;;) {
            // Moving only forward is enough, because from here on marks are cleared and never set.
            while (cursor && !cursor->Visited)
                cursor = cursor->Next;
            TPerson* choice = nullptr;
            for (TPerson* p = cursor; p; p = p->Next)
                if (p->Visited && !IsMaleWithPendingChild(p)) {
                    choice = p;
                    break;
                }
            // In a loop of ancestors every member waits for a child: the
            // first of them begins the stem, which ends where it closes.
            if (!choice)
                choice = cursor;
            if (!choice || run.PageLimitReached())
                break;
            // Among bearers of the surname the lowest free number begins the stem: a choice with
            // number 12 gives way to a later 4. Persons without a surname do not end the search.
            for (TPerson* p = choice->Next; p; p = p->Next) {
                const QString surname = p->GetSurnameWithPrefix();
                if (!surname.isEmpty() && !MatchesTextPrefix(surname, choice->GetSurnameWithPrefix()))
                    break;
                if (p->Visited && p->WorkNumber < choice->WorkNumber && !IsMaleWithPendingChild(p))
                    choice = p;
            }
            TPerson* previous = nullptr;
            qint64 number = 0;
            for (TPerson* p = choice; p;) {
                bool referenceWritten = false;
                // The first person takes its own WorkNumber, so it is never a reference and its
                // mark is cleared, which lets the outer loop come to an end. Above it the number
                // is computed: after 6 the father is expected at 12, and if he holds 9 he is
                // written as a reference.
                if (!previous || o.GenArt >= 2)
                    number = p->WorkNumber;
                else
                    number = ParentNumber(number, p == previous->GetMother());
                if (o.GenArt < 2 || SurnameLineEndsWithin(p, o.GenLetzt)) {
                    // Repeats the test of WriteListPersonEntry, whose result tells only of printer
                    // errors.
                    referenceWritten = number != 0 && p->WorkNumber != 0 && number != p->WorkNumber;
                    WriteListPersonEntry(number, p, o.ListNotes, o.ListSources, false, target, file);
                }
                // Checked after writing, so the stem still shows the person it runs into. After a
                // reference the mark stays set, and that person's full entry comes in another
                // stem.
                if (!p->Visited || referenceWritten)
                    break;
                p->Visited = 0;
                previous = p;
                TPerson* next = p->GetFather();
                // The stem follows the father; the mother continues it only if no father is
                // recorded and she bears the same surname, ignoring case.
                if (!next) {
                    TPerson* m = p->GetMother();
                    const QString own = p->GetSurname();
                    if (m && !own.isEmpty() && !m->GetSurname().isEmpty() &&
                        QString::compare(own, m->GetSurname(), Qt::CaseInsensitive) == 0)
                        next = m;
                }
                p = next;
            }
            EndListLine(1, target, file);
        }
    }

    // An unsuccessful end returns before the marked persons and the status text are touched.
    // Reaching the page limit, by contrast, still counts as a list made and only adds a warning.
    const bool ok = run.End();
    if (!ok)
        return false;
    KeepMarkedListPersons();
    const int listedCount = CountMarkedPersons();
    Ui().SetStatusText(TranslateKeyCount(listedCount == 1 ? QStringLiteral("XPersonInList")
                                                        : QStringLiteral("XPersonsInList"),
                                       listedCount));
    if (pageLimit)
        ShowMessageBox(TranslateKeyCount(QStringLiteral("TooManyPrintPages"), TListRun::kMaxPrintPages),
                       MB_OK | MB_ICONWARNING, QStringLiteral("TooManyPrintPages"));
    return true;
}

}  // namespace wzk
