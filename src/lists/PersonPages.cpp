#include "lists/PersonPages.h"

#include "core/RecordRenderer.h"

#include "base/FileNames.h"
#include "base/ParallelJobs.h"
#include "base/HtmlText.h"
#include "base/Numbers.h"
#include "base/Markup.h"
#include "base/Product.h"
#include "base/TextUtils.h"
#include "core/Ages.h"
#include "core/AllData.h"
#include "core/CallNames.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/ListedPersons.h"
#include "core/MyData.h"
#include "core/NodeSearch.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "platform/PathsFolders.h"
#include "platform/Pictures.h"
#include "settings/AppServices.h"
#include "core/Privacy.h"
#include "dates/DateSortKey.h"
#include "fileio/Stamps.h"
#include "lists/DataListSupport.h"
#include "lists/ListEngine.h"
#include "lists/ListTextsAhead.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/BookMarkup.h"
#include "settings/Optionen.h"
#include "settings/PictureLoading.h"
#include "settings/TextLines.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace wzk {

namespace {

// A value of the file as HTML text: its codes are text, never tags.
QString DataHtml(const QString& text) { return TextToHtml(RemoveInlineControls(text)); }

// A relative's label begins with a capital, also where the translation is
// the word of the running text (English "father").
QString RelativeLabel(const char* key) { return CapitalizeFirst(TranslateKey(QString::fromLatin1(key))); }

// The siblings a page names, the rest counted in one row: every child of a
// family lists all the others, so a family of thousands of children would
// make a site of gigabytes.  The parents' pages list all their children.
constexpr qsizetype kSiblingRows = 100;

struct PageEntry {
    TPerson* Person = nullptr;
    QString Surname;  // as shown
    QString PageId;   // file-name part of the person's page
};

// The page files of the last web export, for the links of later output.
QHash<const TPerson*, QString>& LastPageFiles()
{
    static QHash<const TPerson*, QString> files;
    // The pages were made for the data open then: a person of other data
    // at the same address has none.
    static const int observer =
        AddPersonObserver({[](TPerson* removed, TPerson*) { files.remove(removed); }, [] { files.clear(); }});
    (void)observer;
    return files;
}

// Only letters, digits, "-" and "_" stay: the id is a file name and a URL
// part at once, so it can neither leave the folder nor need escaping.
QString SafePageIdPart(const QString& text)
{
    QString id = MakeValidFileNameUnderscored(text);
    for (QChar& c : id) {
        const char16_t u = c.unicode();
        const bool keep = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                          u == u'-' || u == u'_';
        if (!keep)
            c = u'_';
    }
    return id;
}

// A picture's name in the page folder: lower case ASCII letters, digits and
// "-_." (never a leading dot); a name already taken by another picture gets
// a number.
QString UniqueFileName(const QString& sourcePath, const QString& prefix, const QString& extension,
                       QHash<QString, QString>& nameOfSource, QSet<QString>& taken)
{
    const QString key = QFileInfo(sourcePath).absoluteFilePath();
    if (auto it = nameOfSource.constFind(key); it != nameOfSource.constEnd())
        return it.value();
    const QFileInfo info(sourcePath);
    QString base = MakeAsciiLowerName(extension.isEmpty() ? info.completeBaseName() : info.completeBaseName());
    for (QChar& c : base) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_' || u == u'.'))
            c = u'_';
    }
    while (base.startsWith(u'.'))
        base[0] = u'_';
    if (base.isEmpty())
        base = QStringLiteral("picture");
    QString ext = extension;
    if (ext.isEmpty()) {
        ext = MakeAsciiLowerName(info.suffix());
        for (QChar& c : ext)
            if (!c.isLetterOrNumber())
                c = u'_';
        if (!ext.isEmpty())
            ext.prepend(u'.');
    }
    QString name = prefix + base + ext;
    for (int n = 2; taken.contains(name.toLower()); ++n)
        name = prefix + base + u'_' + QString::number(n) + ext;
    taken.insert(name.toLower());
    nameOfSource.insert(key, name);
    return name;
}

// Page numbers of the exported persons: asked for every relative and link
// of every page, so one probe into a flat table instead of a QHash.
class PageNumbers {
public:
    void Build(const std::vector<PageEntry>& entries)
    {
        size_t size = 16;
        while (size < entries.size() * 2)
            size *= 2;
        m_mask = size - 1;
        m_slots.assign(size, Slot{});
        for (size_t i = 0; i < entries.size(); ++i) {
            size_t at = Start(entries[i].Person);
            while (m_slots[at].Person)
                at = (at + 1) & m_mask;
            m_slots[at] = Slot{entries[i].Person, int(i) + 1};
        }
    }
    // 1 ... n in export order, 0 for a person left out.
    int Of(const TPerson* p) const
    {
        if (!p || m_slots.empty())
            return 0;
        for (size_t at = Start(p);; at = (at + 1) & m_mask) {
            if (m_slots[at].Person == p)
                return m_slots[at].Page;
            if (!m_slots[at].Person)
                return 0;
        }
    }

private:
    struct Slot {
        const TPerson* Person = nullptr;
        int Page = 0;
    };
    size_t Start(const TPerson* p) const
    {
        return size_t((quint64(quintptr(p)) * 0x9E3779B97F4A7C15ull) >> 32) & m_mask;
    }
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
};

// The sibling rows of every page, read once for each parent family: a child
// of a family of thousands would otherwise walk all the others for its own
// page.  Cell: what a row shows of a sibling, empty when it has no row.
// Each family keeps its rows only as far as every page of it needs them
// (the first `limit` rows that name another person than the page's own),
// and counts the rest.
template <class Cell>
class SiblingRows {
public:
    struct Row {
        QString Id;  // the value of the line
        TPerson* Person = nullptr;
        Cell Text;
    };

    // cellOf(relative) is called on job threads.
    template <class CellOf>
    void Build(const std::vector<PageEntry>& entries, qsizetype limit, CellOf cellOf)
    {
        const size_t n = entries.size();
        std::vector<const TMyData*> parents(n);
        ForRanges(
            n,
            [&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i)
                    parents[i] = entries[i].Person->GetParentFamily();
            },
            1024);
        // The pages of each family, by family in order of first use.
        std::unordered_map<const TMyData*, int> index;
        std::vector<const TMyData*> families;
        m_familyOf.assign(n, -1);
        std::vector<size_t> count;
        for (size_t i = 0; i < n; ++i) {
            if (!parents[i])
                continue;
            const auto [it, added] = index.try_emplace(parents[i], int(families.size()));
            if (added) {
                families.push_back(parents[i]);
                count.push_back(0);
            }
            m_familyOf[i] = it->second;
            ++count[size_t(it->second)];
        }
        std::vector<size_t> start(families.size() + 1, 0);
        for (size_t f = 0; f < families.size(); ++f)
            start[f + 1] = start[f] + count[f];
        std::vector<size_t> pages(start.back());
        std::vector<size_t> fill(start.begin(), start.end() - 1);
        for (size_t i = 0; i < n; ++i)
            if (m_familyOf[i] >= 0)
                pages[fill[size_t(m_familyOf[i])]++] = i;
        m_families.assign(families.size(), Family{});
        m_ownRows.assign(n, 0);
        ForRanges(
            families.size(),
            [&](size_t begin, size_t end) {
                for (size_t f = begin; f < end; ++f) {
                    Family& family = m_families[f];
                    QHash<QString, qsizetype> rowsOf;
                    qsizetype most = 0;  // rows kept of the id kept most often
                    bool keep = true;
                    WalkSiblingLines(families[f], [&](TMyData* line, TPerson* relative) {
                        Cell text = cellOf(relative);
                        if (text.isEmpty())
                            return;
                        QString id = line->GetValue();
                        const qsizetype rows = ++rowsOf[id];
                        ++family.Rows;
                        if (!keep)
                            return;
                        family.First.push_back(Row{std::move(id), relative, std::move(text)});
                        most = std::max(most, rows);
                        keep = qsizetype(family.First.size()) - most < limit;
                    });
                    for (size_t k = start[f]; k < start[f + 1]; ++k)
                        m_ownRows[pages[k]] = rowsOf.value(entries[pages[k]].Person->XrefId);
                }
            },
            64);
    }

    // visit(row) for the first `limit` sibling rows of the page at the
    // position; returns how many rows follow them.
    template <class Visit>
    qsizetype Rows(size_t position, const TPerson* p, qsizetype limit, Visit visit) const
    {
        if (position >= m_familyOf.size() || m_familyOf[position] < 0)
            return 0;
        const Family& family = m_families[size_t(m_familyOf[position])];
        qsizetype written = 0;
        for (const Row& row : family.First) {
            if (written == limit)
                break;
            if (row.Id == p->XrefId)
                continue;
            visit(row);
            ++written;
        }
        return family.Rows - m_ownRows[position] - written;
    }

private:
    struct Family {
        std::vector<Row> First;
        qsizetype Rows = 0;  // of all its lines
    };
    std::vector<Family> m_families;
    std::vector<int> m_familyOf;         // by page position, -1 for none
    std::vector<qsizetype> m_ownRows;    // rows naming the page's own person
};

class PageText {
public:
    PageText() = default;
    explicit PageText(qsizetype reserve) { m_bytes.reserve(reserve); }
    void Put(const QString& text) { m_bytes += text.toUtf8(); }
    void Put(const QByteArray& text) { m_bytes += text; }
    void Put(const char* text) { m_bytes += text; }
    // CR LF line ends, as every page of the program.
    void Line(const QString& text)
    {
        Put(text);
        m_bytes += "\r\n";
    }
    void Line(const char* text)
    {
        m_bytes += text;
        m_bytes += "\r\n";
    }
    QByteArray& Bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
};

bool WriteAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A page written whole or not at all, as QSaveFile does, but without the
// flush to the disk that QSaveFile makes for each file: a site has a page
// for every person, and each system call on a folder of that many files
// counts.  A new page is written in place and removed again when writing
// fails; a page that is there already is replaced by a finished copy
// renamed over it, so a failure leaves the old one.  Either way no empty,
// half or part file stays behind.
bool WritePageFile(int folder, const QByteArray& name, const QByteArray& bytes)
{
    constexpr int kFlags = O_WRONLY | O_CREAT | O_CLOEXEC;
    int fd = ::openat(folder, name.constData(), kFlags | O_EXCL, 0666);
    if (fd >= 0) {
        const bool written = WriteAll(fd, bytes);
        if (::close(fd) == 0 && written)
            return true;
        ::unlinkat(folder, name.constData(), 0);
        return false;
    }
    if (errno != EEXIST)
        return false;
    const QByteArray part = name + ".part";
    fd = ::openat(folder, part.constData(), kFlags | O_TRUNC, 0666);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::renameat(folder, part.constData(), folder, name.constData()) == 0;
    if (!ok)
        ::unlinkat(folder, part.constData(), 0);
    return ok;
}

// Writes the person pages on threads of their own while the next pages are
// made: file creation costs as much as the text.  At most a few hundred
// pages wait; the first page that fails stops the export.  Every page has
// a file of its own, so the order of the writes does not matter.
class PageFileWriter {
public:
    // Pages go into folder, which is opened once (a page's name is then
    // found without walking the whole path each time).
    PageFileWriter(const QString& folder, int threads)
        : m_folder(folder), m_folderFd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        for (int i = 0; i < std::max(threads, 1); ++i)
            m_threads.emplace_back([this] { Loop(); });
    }
    ~PageFileWriter()
    {
        Finish();
        if (m_folderFd >= 0)
            ::close(m_folderFd);
    }
    PageFileWriter(const PageFileWriter&) = delete;
    PageFileWriter& operator=(const PageFileWriter&) = delete;

    // The page file name in the folder; false once a page could not be
    // written (FailedPath names it).
    bool Put(const QString& name, QByteArray bytes)
    {
        QByteArray encoded = QFile::encodeName(name);
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [this] { return m_queue.size() < 256 || !m_failed.isEmpty(); });
        if (!m_failed.isEmpty())
            return false;
        m_queue.emplace_back(std::move(encoded), std::move(bytes));
        m_work.notify_one();
        return true;
    }
    // Waits until every page is written; the path that failed, else empty.
    QString Finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_work.notify_all();
        for (std::thread& t : m_threads)
            if (t.joinable())
                t.join();
        return m_failed;
    }
    QString FailedPath()
    {
        std::lock_guard lock(m_mutex);
        return m_failed;
    }

private:
    void Loop()
    {
        for (;;) {
            std::pair<QByteArray, QByteArray> page;
            {
                std::unique_lock lock(m_mutex);
                m_work.wait(lock, [this] { return !m_queue.empty() || m_done; });
                if (m_queue.empty())
                    return;
                page = std::move(m_queue.front());
                m_queue.pop_front();
            }
            const bool ok = m_folderFd >= 0 && WritePageFile(m_folderFd, page.first, page.second);
            std::lock_guard lock(m_mutex);
            if (!ok && m_failed.isEmpty()) {
                m_failed = QDir(m_folder).filePath(QFile::decodeName(page.first));
                m_queue.clear();
            }
            m_room.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_work, m_room;
    std::deque<std::pair<QByteArray, QByteArray>> m_queue;
    QString m_folder;
    int m_folderFd = -1;
    QString m_failed;
    bool m_done = false;
    std::vector<std::thread> m_threads;
};

void WritePageHead(PageText& out, const QString& title, bool startPage, const THtmlPageContext& context)
{
    QBuffer buffer(&out.Bytes());
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    WriteHtmlPageHeader(buffer, title, startPage, context);
}

// The head of the person pages, made once with a stand-in title: a page
// made on a job thread puts in its own title (as the head writes it, HTML
// text) and reads nothing else of the program.
class PersonPageHead {
public:
    explicit PersonPageHead(const THtmlPageContext& context) : m_context(context)
    {
        PageText untitled;
        WritePageHead(untitled, QString(), false, context);
        m_untitled = untitled.Bytes();
        PageText marked;
        WritePageHead(marked, QString::fromLatin1(kStandIn), false, context);
        const QByteArray& bytes = marked.Bytes();
        const QByteArrayView standIn(kStandIn);
        for (qsizetype from = 0;;) {
            const qsizetype at = bytes.indexOf(standIn, from);
            m_parts << bytes.mid(from, at < 0 ? -1 : at - from);
            if (at < 0)
                break;
            from = at + standIn.size();
        }
    }
    void Write(PageText& out, const QString& title) const
    {
        const QByteArray text = DataHtml(title).toUtf8();
        QByteArray& bytes = out.Bytes();
        if (text.isEmpty()) {
            bytes += m_untitled;
        } else if (m_parts.size() == 3) {
            bytes += m_parts[0];
            bytes += text;
            bytes += m_parts[1];
            bytes += text;
            bytes += m_parts[2];
        } else {
            WritePageHead(out, title, false, m_context);
        }
    }

private:
    // Plain letters: the head writes them as they stand.
    static constexpr const char* kStandIn = "WzkPageTitleStandIn";
    THtmlPageContext m_context;
    QByteArray m_untitled;
    QList<QByteArray> m_parts;
};


class PersonPagesExport {
public:
    PersonPagesExport(int kind, const QString& path) : m_kind(kind), m_path(QFileInfo(path).absoluteFilePath()) {}
    bool Run();

private:
    bool Web() const { return m_kind != ppHelpSource; }
    bool Site() const { return m_kind == ppWebSite || m_kind == ppHandheldSite; }
    bool Indented() const { return m_kind == ppSinglePage || m_kind == ppWebSite; }
    void CollectEntries();
    void AssignPageIds();
    void RemoveOldPages();
    int PageOf(const TPerson* p) const { return m_pageOf.Of(p); }
    QString LinkTo(const TPerson* p) const
    {
        const int page = PageOf(p);
        return page ? m_links[size_t(page - 1)] : QString();
    }
    QByteArray RelativeCell(const TPerson* relative, const QString& name) const;
    QByteArray ParentCell(TPerson* p) const;
    QByteArray SiblingCell(TPerson* p) const;
    QByteArray LabelCell(const QString& label) const;
    void MakeRelativeCells();
    // privacyOn: the site's privacy option (the partners' masks count too).
    QString PersonText(TPerson* p, QList<TPerson*>& links, int mask, bool privacyOn) const;
    void WriteAddressLines(PageText& out);
    void WriteLetterIndex(PageText& out);
    void WriteSurnameGroup(PageText& start, const PageEntry& e);
    void WriteSinglePageAnchors(PageText& out, const PageEntry& e);
    QString IndexEntryLine(const PageEntry& e) const;
    void WritePictures(PageText& out, TPerson* p);
    void WriteRelatives(PageText& out, size_t position) const;
    void WriteFooter(PageText& out) const;
    bool FlushStart(PageText& start, bool force);
    TReadyListEntry MakePersonPage(size_t position) const;
    bool WritePersonPage(const PageEntry& e, const TReadyListEntry& made);
    bool WritePages(PageText& start);
    bool WriteHelpSource();

    int m_kind;
    QString m_path;
    QString m_folder;      // the page folder
    QString m_folderName;  // its name, for the start page's links
    THtmlPageContext m_context;
    std::vector<PageEntry> m_entries;
    PageNumbers m_pageOf;
    std::vector<QString> m_links;         // each page's link, by page - 1
    QSaveFile m_start;
    // surname groups
    QString m_group;
    QString m_letter = QStringLiteral(" ");
    QSet<QString> m_anchors;
    // pictures copied into the page folder
    QHash<QString, QString> m_pictureNames;
    QSet<QString> m_takenNames;
    // picture files that did not decode whole, named once after the export
    QStringList m_leftOutPictures;
    std::unique_ptr<PageFileWriter> m_writer;
    // What every page shares, made before the pages are made on the job
    // threads; the pictures' lines of each page (copied in page order).
    std::unique_ptr<PersonPageHead> m_head;
    QByteArray m_footer;
    QByteArray m_fatherCell, m_motherCell, m_siblingsCell, m_childrenCell, m_noLabelCell;
    // Each exported person's cell in a relatives' table (by page - 1), as a
    // parent and as a sibling or child: made once, since a person stands on
    // the pages of all parents, siblings and children.
    std::vector<QByteArray> m_parentCells, m_siblingCells;
    SiblingRows<QByteArray> m_siblings;
    QString m_folderHref;
    std::vector<QByteArray> m_pictureLines;
};

void PersonPagesExport::CollectEntries()
{
    const TOptions& o = Options();
    const bool hideLiving = o.HTMLDatenschutz;
    const std::vector<TPerson*> persons = ListedPersons();
    // The tests and keys read only: made on the job threads.
    std::vector<PageEntry> made(persons.size());
    std::vector<QString> madeKeys(persons.size());
    ForRanges(
        persons.size(),
        [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                TPerson* p = persons[i];
                if ((hideLiving && !IsDeadLongEnough(p)) || (o.NoPrintPrivacy && p->IsPrivate()))
                    continue;
                PageEntry& e = made[i];
                e.Person = p;
                e.Surname = p->GetSurnameAsShown();
                QString date = p->GetBirthDate();
                if (date.isEmpty())
                    date = p->GetChristeningDate();
                QString key = e.Surname.isEmpty() ? QStringLiteral("..., ") : QString();
                key += BuildPersonListName(p, nullptr, false, true, false);
                if (!date.isEmpty())
                    key += GetDateSortKey(date);
                madeKeys[i] = std::move(key);
            }
        },
        1024);
    QStringList keys;
    std::vector<PageEntry> collected;
    for (size_t i = 0; i < persons.size(); ++i)
        if (made[i].Person) {
            keys << std::move(madeKeys[i]);
            collected.push_back(std::move(made[i]));
        }
    m_entries.reserve(collected.size());
    for (int i : LocaleOrder(keys))
        m_entries.push_back(std::move(collected[size_t(i)]));
    m_pageOf.Build(m_entries);
}

void PersonPagesExport::AssignPageIds()
{
    // Each person's id is read on the job threads, made unique in page order.
    std::vector<QString> ids(m_entries.size());
    ForRanges(
        m_entries.size(),
        [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                const TPerson* p = m_entries[i].Person;
                // A "_UID" the import made is new at every import: the record
                // id keeps the page of the same file where it was.
                QString id = p->UidMade ? QString() : SafePageIdPart(p->GetValueByPath(u"_UID"));
                if (id.isEmpty())
                    id = SafePageIdPart(StripXrefAts(p->GetXrefId()));
                if (id.isEmpty())
                    id = QString::number(i + 1);
                ids[i] = std::move(id);
            }
        },
        1024);
    QSet<QString> taken;
    taken.reserve(qsizetype(m_entries.size()));
    QHash<const TPerson*, QString>& files = LastPageFiles();
    files.clear();
    files.reserve(qsizetype(m_entries.size()));
    m_links.reserve(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        PageEntry& e = m_entries[i];
        const QString& id = ids[i];
        // File systems may ignore letter case: two ids differing only in it
        // must not share a file.
        QString unique = id;
        for (int n = 2; taken.contains(unique.toLower()); ++n)
            unique = id + u'-' + QString::number(n);
        taken.insert(unique.toLower());
        e.PageId = unique;
        const QString file = QStringLiteral("zq_") + unique + QStringLiteral(".htm");
        files.insert(e.Person, file);
        m_links.push_back(Site() ? file : u'#' + QString::number(m_links.size() + 1));
    }
}

// The caller holds a TListNumbersScope (pages are made on several threads).
QString PersonPagesExport::PersonText(TPerson* p, QList<TPerson*>& links, int mask, bool privacyOn) const
{
    const TOptions& o = Options();
    return p->GetSummaryTextWithList(&links, true, o.HTMLNotes, o.HTMLSources, true, mask, privacyOn);
}

void PersonPagesExport::WriteAddressLines(PageText& out)
{
    const QString text = AllData ? AllData->GetSubmitterText() : QString();
    const int lines = CountLines(text);
    for (int i = 1; i <= lines; ++i) {
        const QString line = GetLine(text, i);
        if (line.isEmpty()) {
            out.Line("<br />");
            continue;
        }
        const QString filled = RemoveInlineControls(ReplaceDatePlaceholders(line)).trimmed();
        if (filled.contains(u'@') && !filled.contains(u' ')) {
            QUrl mail;
            mail.setScheme(QStringLiteral("mailto"));
            mail.setPath(filled);
            out.Line(QStringLiteral("<a href=\"%1\">%2</a><br />")
                         .arg(EscapeHtml(mail.toString(QUrl::FullyEncoded)), DataHtml(filled)));
        } else {
            out.Line(DataHtml(filled) + QStringLiteral("<br />"));
        }
    }
}

// "?" and the letters A to Z, each a link to its group when a person's
// surname begins with it (one pass over the list instead of one per letter).
void PersonPagesExport::WriteLetterIndex(PageText& out)
{
    bool has[27] = {};
    for (const PageEntry& e : m_entries) {
        const QString upper = e.Surname.left(2).toUpper();
        if (upper.isEmpty() || upper.at(0) < u'A')
            has[0] = true;
        else if (upper.at(0) <= u'Z')
            has[upper.at(0).unicode() - u'A' + 1] = true;
    }
    out.Line("<center>");
    QString line;
    for (int i = 0; i < 27; ++i) {
        if (i == 0)
            line += has[0] ? QStringLiteral("<a href=\"#UNKNOWN\"><b>?</b></a>") : QStringLiteral("?");
        else {
            const QChar c(u'A' + i - 1);
            line += has[i] ? QStringLiteral("<a href=\"#%1\"><b>%1</b></a>").arg(c) : QString(c);
        }
        line += u' ';
    }
    out.Put(line);
    out.Put("\r\n");
    out.Line("</center>");
    out.Line("<hr />");
}

// An anchor, each name written once (a name is an id of the page).
static QString AnchorOnce(QSet<QString>& anchors, const QString& name)
{
    if (anchors.contains(name))
        return QString();
    anchors.insert(name);
    return QStringLiteral("<a name=\"%1\"> </a>").arg(TextToHtml(name));
}

void PersonPagesExport::WriteSinglePageAnchors(PageText& out, const PageEntry& e)
{
    const bool opens = e.Surname.isEmpty() ? m_group != u"..." : e.Surname != m_group;
    if (!opens)
        return;
    m_group = e.Surname.isEmpty() ? QStringLiteral("...") : e.Surname;
    if (m_group.at(0).isLetter()) {
        const QString upper = m_group.left(1).toUpper();
        if (upper != m_letter) {
            out.Put(AnchorOnce(m_anchors, upper));
            m_letter = upper;
        }
    } else if (m_letter != u"?") {
        out.Put(AnchorOnce(m_anchors, QStringLiteral("UNKNOWN")));
        m_letter = QStringLiteral("?");
    }
}

void PersonPagesExport::WriteSurnameGroup(PageText& start, const PageEntry& e)
{
    const bool opens = e.Surname.isEmpty() ? m_group != u"..." : e.Surname != m_group;
    if (!opens)
        return;
    if (!m_group.isEmpty())
        start.Line("</blockquote>");
    m_group = DotsIfEmpty(e.Surname);
    if (!m_group.at(0).isLetter()) {
        if (m_letter == u"?") {
            start.Put("<br />");
        } else {
            start.Put(AnchorOnce(m_anchors, QStringLiteral("UNKNOWN")));
            m_letter = QStringLiteral("?");
        }
    } else {
        const QString upper = m_group.left(1).toUpper();
        if (upper == m_letter) {
            start.Put("<br />");
        } else {
            start.Put(AnchorOnce(m_anchors, upper));
            m_letter = upper;
        }
    }
    const QString particle = e.Person->GetValueByPath(u"NAME.SPFX");
    start.Put(QStringLiteral("<h3>%1</h3>\r\n<blockquote>").arg(DataHtml(JoinWithComma(m_group, particle))));
}

static bool FirstFactPrivate(TPerson* p, const char16_t* tag, const char16_t* fallback, bool hasFirst, bool hasFallback)
{
    if (!p->Data)
        return false;
    TMyData* line = hasFirst ? p->Data->FindChild(tag) : (hasFallback ? p->Data->FindChild(fallback) : nullptr);
    return line && IsPrivate(line);
}

QString PersonPagesExport::IndexEntryLine(const PageEntry& e) const
{
    TPerson* p = e.Person;
    // The file's codes go; the call-name marks become the program's own.
    const QString given = RemoveInlineControls(p->GetGivenNamesWithSuffix());
    const QString href = m_folderHref + QStringLiteral("/zq_") + e.PageId + QStringLiteral(".htm");
    const QString link = QStringLiteral("<a href=\"%1\">").arg(EscapeHtml(href)) +
                         TextToHtml(given.isEmpty() ? QStringLiteral("...") : CallNameMarksToControls(given)) +
                         QStringLiteral("</a>");
    bool dates = true;
    if (Options().NoPrintPrivacy) {
        const bool birth = !p->GetBirthDate().isEmpty();
        const bool death = !p->GetDeathDate().isEmpty();
        if (FirstFactPrivate(p, u"BIRT", u"CHR", birth, !p->GetChristeningDate().isEmpty()) ||
            FirstFactPrivate(p, u"DEAT", u"BURI", death, !p->GetBurialDate().isEmpty()))
            dates = false;
    }
    const QString span = GetLifeSpanTextOpt(p, false, dates);
    if (span.isEmpty())
        return link + QStringLiteral("<br />");
    return link + QStringLiteral(", ") + DataHtml(span) + QStringLiteral("<br />");
}

void PersonPagesExport::WritePictures(PageText& out, TPerson* p)
{
    const TOptions& o = Options();
    const int n = p->CountImageMedia();
    const bool onlyMain = o.HTMLOnlyFirstPic && n > 1;
    const int main = onlyMain ? p->PrimaryPictureIndex() : -1;
    for (int i = 0; i < n; ++i) {
        const int media = p->MediaIndexOfImage(i);
        if (onlyMain && media != main)
            continue;
        const QString source = p->GetMediaPath(media);
        if (source.isEmpty() || !QFileInfo(source).isFile())
            continue;
        // Checked before it is copied, header and size first: a file cut
        // short or too large is left out and named at the end.
        if (!PictureDecodesWhole(source)) {
            if (!m_leftOutPictures.contains(source))
                m_leftOutPictures << source;
            continue;
        }
        // a kind that browsers do not show goes as a PNG picture
        const bool asIs = IsWebPictureFile(source);
        const QString name =
            UniqueFileName(source, QString(), asIs ? QString() : QStringLiteral(".png"), m_pictureNames, m_takenNames);
        const QString target = QDir(m_folder).filePath(name);
        if (!asIs) {
            if (!QFileInfo::exists(target) || QFileInfo(target).lastModified() < QFileInfo(source).lastModified()) {
                QImage picture;
                if (!LoadDecodedPictureFile(picture, source, -1, -1, false) || !picture.save(target, "PNG"))
                    continue;
            }
        } else if (!QFileInfo::exists(target) || QFileInfo(target).lastModified() != QFileInfo(source).lastModified() ||
                   QFileInfo(target).size() != QFileInfo(source).size()) {
            QFile::remove(target);
            if (!QFile::copy(source, target))
                continue;
        }
        const QString src = EscapeHtml(QString::fromLatin1(QUrl::toPercentEncoding(name)));
        const QString title = DataHtml(p->GetMediaTitleAt(media));
        if (o.HTMLRightClickProtection)
            out.Line(QStringLiteral("<img src=\"%1\" height=\"200\" border=\"0\" title=\"%2\" alt=\"%2\" />").arg(src, title));
        else
            out.Line(QStringLiteral("<a href=\"%1\"><img src=\"%1\" height=\"200\" border=\"0\" title=\"%2\" alt=\"%2\" /></a>")
                         .arg(src, title));
    }
}

// A relative's link and name; a person left out of the export keeps a
// row, without link and name; empty when the name is.
QByteArray PersonPagesExport::RelativeCell(const TPerson* relative, const QString& name) const
{
    if (name.isEmpty())
        return {};
    const QString href = LinkTo(relative);
    if (href.isEmpty())
        return DataHtml(QStringLiteral("...")).toUtf8();
    return (QStringLiteral("<a href=\"%1\">").arg(EscapeHtml(href)) + DataHtml(name) + QStringLiteral("</a>")).toUtf8();
}

QByteArray PersonPagesExport::ParentCell(TPerson* p) const
{
    const QString name = Options().NumInOutputs ? GetPersonDisplayName(p) : GetPersonDisplayNameNoNumber(p);
    return name.isEmpty() ? QByteArray() : RelativeCell(p, RemoveCallNameMarks(name));
}

QByteArray PersonPagesExport::SiblingCell(TPerson* p) const
{
    return RelativeCell(p, RemoveCallNameMarks(GetPersonShortName(p)));
}

QByteArray PersonPagesExport::LabelCell(const QString& label) const
{
    QString text = label.isEmpty() ? QStringLiteral("<tr><td><br /></td><td>")
                                   : QStringLiteral("<tr><td><b>") + TextToHtml(label) + QStringLiteral(":</b></td><td>");
    if (m_kind == ppHandheldSite)
        text += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
    return text.toUtf8();
}

// The caller holds the scopes the names read (record numbers).
void PersonPagesExport::MakeRelativeCells()
{
    m_fatherCell = LabelCell(RelativeLabel("Father"));
    m_motherCell = LabelCell(RelativeLabel("Mother"));
    m_siblingsCell = LabelCell(RelativeLabel("BroSis"));
    m_childrenCell = LabelCell(RelativeLabel("Children"));
    m_noLabelCell = LabelCell(QString());
    m_parentCells.resize(m_entries.size());
    m_siblingCells.resize(m_entries.size());
    ForRanges(
        m_entries.size(),
        [this](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                m_parentCells[i] = ParentCell(m_entries[i].Person);
                m_siblingCells[i] = SiblingCell(m_entries[i].Person);
            }
        },
        1024);
}

void PersonPagesExport::WriteRelatives(PageText& out, size_t position) const
{
    TPerson* p = m_entries[position].Person;
    bool table = false;
    const auto row = [&](const QByteArray& label, const QByteArray& cell) {
        out.Put(label);
        out.Put(cell);
        out.Line("</td></tr>");
    };
    const auto parent = [&](TPerson* parentPerson, const QByteArray& label, bool second) {
        if (!parentPerson)
            return;
        const int page = PageOf(parentPerson);
        const QByteArray cell = page ? m_parentCells[size_t(page - 1)] : ParentCell(parentPerson);
        if (cell.isEmpty())
            return;
        if (!table) {
            out.Line("<table border=\"0\" summary=\"\">");
            table = true;
        } else if (second) {
            out.Line("<tr><td><br /></td></tr>");
        }
        row(label, cell);
    };
    // The whole run holds the record-number scope of the siblings and
    // children: the parents' names read no record-number option.
    parent(p->GetFather(), m_fatherCell, false);
    parent(p->GetMother(), m_motherCell, true);
    bool first = true;
    const auto relativeRow = [&](const QByteArray& label, const QByteArray& cell) {
        if (first) {
            if (!table) {
                out.Line("<table border=\"0\" summary=\"\">");
                table = true;
            } else {
                out.Line("<tr><td><br /></td></tr>");
            }
        }
        row(first ? label : m_noLabelCell, cell);
        first = false;
    };
    const qsizetype more = m_siblings.Rows(position, p, kSiblingRows, [&](const SiblingRows<QByteArray>::Row& sibling) {
        relativeRow(m_siblingsCell, sibling.Text);
    });
    if (more > 0)
        row(m_noLabelCell, DataHtml(TranslateKeyCount(QStringLiteral("FurtherSiblings"), more)).toUtf8());
    // The children are read once, by their position each would walk the
    // families again.
    first = true;
    QList<TPerson*> children;
    p->CollectChildren(children);
    for (TPerson* child : std::as_const(children)) {
        const int page = PageOf(child);
        const QByteArray cell = page ? m_siblingCells[size_t(page - 1)] : SiblingCell(child);
        if (!cell.isEmpty())
            relativeRow(m_childrenCell, cell);
    }
    if (table)
        out.Line("</table>");
}

void PersonPagesExport::WriteFooter(PageText& out) const
{
    out.Line("<center>");
    out.Line("<font size=\"-2\">");
    out.Line(HtmlMadeWithLine(m_kind != ppHandheldSite));
    out.Line("</font><br />");
    out.Line("</center>");
    if (Indented())
        out.Line("</blockquote></blockquote>");
    out.Put("\r\n</body>\r\n</html>\r\n");
}

bool PersonPagesExport::FlushStart(PageText& start, bool force)
{
    QByteArray& bytes = start.Bytes();
    if (!force && bytes.size() < (1 << 20))
        return true;
    const bool ok = m_start.write(bytes) == bytes.size();
    bytes.clear();
    return ok;
}

// One person's page (for the single page the person's part of it) and its
// line of the start page's index; reads only, so the job threads make them.
TReadyListEntry PersonPagesExport::MakePersonPage(size_t position) const
{
    const PageEntry& e = m_entries[position];
    TPerson* p = e.Person;
    const TOptions& o = Options();
    TReadyListEntry made;
    if (Site())
        made.Text = IndexEntryLine(e);
    PageText page(8192);
    if (Site()) {
        m_head->Write(page, RemoveCallNameMarks(o.NumInOutputs ? GetPersonListName(p) : GetPersonListNameNoNumber(p)));
        page.Line("</center>");
        if (m_kind == ppWebSite)
            page.Line("<blockquote><blockquote>");
    }
    PageText& out = page;
    out.Put("<a name=\"");
    out.Put(QByteArray::number(qulonglong(position + 1)));
    out.Line("\"> </a>");
    if (m_kind == ppWebSite)
        out.Line("<hr />");
    if (position < m_pictureLines.size())
        out.Bytes() += m_pictureLines[position];
    QList<TPerson*> links;
    const int mask = o.HTMLDatenschutz ? GetPrivacyMask(p) : kPrivacyShowAll;
    const QString text = PersonText(p, links, mask, o.HTMLDatenschutz);
    if (!text.isEmpty()) {
        // A partner hidden by privacy is written without a link but still
        // listed: pass over such entries so the links stay in step.
        const auto next = [&]() -> QString {
            while (!links.isEmpty() &&
                   (!links.front() || (o.HTMLDatenschutz && !IsDeadLongEnoughPerson(links.front()))))
                links.removeFirst();
            if (links.isEmpty())
                return QString();
            return LinkTo(links.takeFirst());
        };
        out.Put(ConvertTextToHtml(text, false, next));
        if (!text.endsWith(QChar(8)))
            out.Put("<br /><br />");
        out.Put("\r\n");
    }
    WriteRelatives(out, position);
    if (Indented())
        out.Line("<br /><hr />");
    if (Site())
        page.Bytes() += m_footer;
    made.Ready = std::move(page.Bytes());
    return made;
}

bool PersonPagesExport::WritePersonPage(const PageEntry& e, const TReadyListEntry& made)
{
    if (!Site())
        return m_start.write(made.Ready) == made.Ready.size();
    if (!m_writer->Put(QStringLiteral("zq_") + e.PageId + QStringLiteral(".htm"), made.Ready)) {
        ShowSaveError(m_writer->FailedPath());
        return false;
    }
    return true;
}

// The pages in list order; their texts are made ahead on the job threads
// while this thread writes the start page and hands the pages on.
bool PersonPagesExport::WritePages(PageText& start)
{
    const TOptions& o = Options();
    // Pictures are copied and named in page order, before any page is made.
    if (Site() && o.HTMLPics) {
        // Most persons have no picture: that is found on the job threads.
        const size_t n = m_entries.size();
        std::vector<char> pictures(n);
        ForRanges(
            n,
            [&](size_t begin, size_t end) {
                for (size_t j = begin; j < end; ++j)
                    pictures[j] = m_entries[j].Person->CountImageMedia() > 0;
            },
            4096);
        const QByteArray none = "<br />\r\n";
        m_pictureLines.resize(n);
        for (size_t j = 0; j < n; ++j) {
            if (!pictures[j]) {
                m_pictureLines[j] = none;
                continue;
            }
            PageText lines;
            WritePictures(lines, m_entries[j].Person);
            lines.Line("<br />");
            m_pictureLines[j] = std::move(lines.Bytes());
        }
    }
    m_head = std::make_unique<PersonPageHead>(m_context);
    PageText footer;
    WriteFooter(footer);
    m_footer = footer.Bytes();
    m_folderHref = QString::fromLatin1(QUrl::toPercentEncoding(m_folderName));

    // Set before the workers start and kept until they have ended.
    const TListNumbersScope numbers;
    const TRenderLabelScope labels;
    MakeRelativeCells();
    m_siblings.Build(m_entries, kSiblingRows, [this](TPerson* relative) {
        const int page = PageOf(relative);
        return page ? m_siblingCells[size_t(page - 1)] : SiblingCell(relative);
    });
    const size_t n = m_entries.size();
    return TListTextsAhead::Run(
        n, JobThreadCount() - 1, [this](size_t j) { return MakePersonPage(j); },
        [n](const TListTextsAhead::Publish&) { return n; },
        [&](TListTextsAhead& pages) {
            for (size_t j = 0; j < n; ++j) {
                const PageEntry& e = m_entries[j];
                if ((j & 255) == 0) {
                    Ui().ProgressSetPosition(qint64(j));
                    if (Ui().ProgressCancelled()) {
                        m_start.cancelWriting();
                        return false;
                    }
                }
                const TReadyListEntry& made = pages.Take(j);
                if (m_kind == ppSinglePage) {
                    WriteSinglePageAnchors(start, e);
                } else {
                    WriteSurnameGroup(start, e);
                    start.Line(made.Text);
                }
                if (!FlushStart(start, m_kind == ppSinglePage) || !WritePersonPage(e, made)) {
                    if (m_start.isOpen())
                        m_start.cancelWriting();
                    if (m_start.error() != QFileDevice::NoError)
                        ShowSaveError(m_path);
                    return false;
                }
            }
            return true;
        });
}

bool PersonPagesExport::Run()
{
    const TOptions& o = Options();
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    TListPrivacyScope privacyScope;
    const TReadOnlyDataScope readOnly;
    if (Web() && o.HTMLDatenschutz) {
        bool any = false;
        for (TPerson* p = FirstPerson(PersonListAnchor); p && !any; p = p->Next)
            any = IsDeadLongEnough(p);
        if (!any) {
            ShowInfoMessage(TranslateKey(QStringLiteral("NoPersonFound")), QStringLiteral("NoPersonFound"));
            return false;
        }
    }
    if (m_kind == ppHelpSource)
        return WriteHelpSource();

    m_context.FormatCode = m_kind;
    m_context.StartPagePath = m_path;
    ListEngine().StyleSheetFile.clear();
    if ((m_kind == ppSinglePage || m_kind == ppWebSite) && ListRunHooks().SelectCssFile)
        ListEngine().StyleSheetFile = ListRunHooks().SelectCssFile(m_path);
    m_context.StyleSheetFile = ListEngine().StyleSheetFile;

    const QFileInfo info(m_path);
    m_folderName = info.suffix().isEmpty() ? info.fileName() + QStringLiteral("_pages") : info.completeBaseName();
    m_folder = QDir(info.absolutePath()).filePath(m_folderName);

    m_start.setFileName(m_path);
    m_start.setDirectWriteFallback(true);
    if (!m_start.open(QIODevice::WriteOnly)) {
        ShowSaveError(m_path);
        return false;
    }
    if (Site() && !QDir().mkpath(m_folder)) {
        m_start.cancelWriting();
        ShowSaveError(m_folder);
        return false;
    }
    // Into an empty folder no page of an earlier export is to be removed.
    const bool earlierPages = Site() && !QDir(m_folder).isEmpty();

    Ui().ProgressBegin(TranslateKey(QStringLiteral("SaveFile")));
    struct ProgressEnd {
        ~ProgressEnd() { Ui().ProgressEnd(); }
    } progressEnd;
    SortPersonListSilently();
    if (Site())
        m_writer = std::make_unique<PageFileWriter>(m_folder, std::max(1, JobThreadCount() / 2));

    PageText start;
    WritePageHead(start, PersonPagesTitle(), true, m_context);
    if (o.HTMLWithAuthorsAdress)
        WriteAddressLines(start);
    start.Line("</center>");
    if (Indented())
        start.Line("<blockquote><blockquote>");
    start.Line("<hr />");

    CollectEntries();
    AssignPageIds();
    WriteLetterIndex(start);

    Ui().ProgressSetTotal(qint64(m_entries.size()));
    if (!WritePages(start))
        return false;
    if (Site()) {
        if (!m_group.isEmpty())
            start.Line("</blockquote>");
        start.Line("<br /><hr />");
    }
    WriteFooter(start);
    if (m_writer) {
        if (const QString failed = m_writer->Finish(); !failed.isEmpty()) {
            m_start.cancelWriting();
            ShowSaveError(failed);
            return false;
        }
    }
    if (!FlushStart(start, true) || !m_start.commit()) {
        ShowSaveError(m_path);
        return false;
    }
    if (earlierPages)
        RemoveOldPages();
    if (!m_leftOutPictures.isEmpty()) {
        QStringList lines;
        for (const QString& file : m_leftOutPictures)
            lines << TranslateKeyText(QStringLiteral("PictureNotReadable"), QDir::toNativeSeparators(file));
        ShowMessageBox(lines.join(u'\n'), MB_OK | MB_ICONWARNING, QStringLiteral("PictureNotReadable"));
    }
    return true;
}

// The pages an earlier export wrote into the folder that this one did not
// write again (persons gone, or named anew): the site is replaced, not
// joined.  Only the program's own pages are touched.
void PersonPagesExport::RemoveOldPages()
{
    QSet<QString> written;
    written.reserve(qsizetype(m_links.size()));
    for (const QString& file : m_links)
        written.insert(file);
    const QByteArray generator = QStringLiteral("<meta name=\"GENERATOR\" content=\"%1 ").arg(ProductName()).toUtf8();
    // Unsorted: a folder of a site holds a page for every person.
    QDirIterator it(m_folder, {QStringLiteral("zq_*.htm")}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        if (written.contains(it.fileName()))
            continue;
        QFile page(it.filePath());
        if (page.open(QIODevice::ReadOnly) && page.read(2048).contains(generator)) {
            page.close();
            page.remove();
        }
    }
}

// ---- the help source ------------------------------------------------------------------

class RtfStyles {
public:
    RtfStyles()
    {
        const int size = DefaultPrintFontSize();
        S1 = QStringLiteral("\\s1\\f0\\fs%1\\cf1\\ql\\sb0\\sa0 ").arg(2 * size);
        S2 = QStringLiteral("\\s2\\f0\\fs%1\\cf1\\b\\sb72\\sa72\\lotusoutlinelevel2 ").arg(3 * size);
        S3 = QStringLiteral("\\s3\\f0\\fs%1\\cf2\\b\\qc\\sb141\\sa73\\keepn\\keep\\lotusoutlinelevel1 ").arg(5 * size);
    }
    QString S1, S2, S3;
};

QString HelpRtf(const QString& text)
{
    QString plain = text;
    plain.remove(QChar(16));
    plain.remove(QChar(17));
    return TextToRtf(plain);
}

// The 8-bit code page of the help compiler; what it cannot hold the RTF
// text already carries as \u escapes.
QByteArray HelpBytes(const QString& text)
{
    QString crlf = text;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return crlf.toLatin1();
}

}  // namespace

QString& PersonPagesTitle()
{
    static QString title;
    return title;
}

QString PersonPageFileName(const TPerson* person)
{
    return LastPageFiles().value(person);
}

bool PersonPagesExport::WriteHelpSource()
{
    const TOptions& o = Options();
    const QFileInfo info(m_path);
    const QString topicPath = QDir(info.absolutePath()).filePath(info.completeBaseName() + QStringLiteral(".rtf"));
    const QString fontName = o.PrintFontName.isEmpty() ? QStringLiteral("Arial") : o.PrintFontName;
    {
        QSaveFile project(m_path);
        QString text = QStringLiteral("[OPTIONS]\nTITLE=%1 - %2\nCOMPRESS=HIGH\nWARNING=1\n\n\n")
                           .arg(ProductName(), QFileInfo(CurrentFileName).fileName());
        text += QStringLiteral("[CONFIG]\nBrowseButtons()\n\nCreateButton(\"IDH_FIND\",\"&Suche\",\"Find()\")\n\n\n");
        text += QStringLiteral("[FILES]\n%1\n").arg(QFileInfo(topicPath).fileName());
        if (!project.open(QIODevice::WriteOnly) || project.write(HelpBytes(text)) < 0 || !project.commit()) {
            ShowSaveError(m_path);
            return false;
        }
    }
    QSaveFile topics(topicPath);
    if (!topics.open(QIODevice::WriteOnly)) {
        ShowSaveError(topicPath);
        return false;
    }
    Ui().ProgressBegin(TranslateKey(QStringLiteral("SaveFile")));
    struct ProgressEnd {
        ~ProgressEnd() { Ui().ProgressEnd(); }
    } progressEnd;
    SortPersonListSilently();

    const RtfStyles st;
    QString out;
    out += QStringLiteral("{\\rtf1\\ansi\\pard\\plain\\ftnbj\n{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\n");
    out += QStringLiteral("{\\fonttbl{\\f0\\fnil %1;}}\n").arg(HelpRtf(fontName));
    out += QStringLiteral("{\\stylesheet{%1Wurzelkorb3;}\n{%2Wurzelkorb2;}\n{%3Wurzelkorb1;}}\n").arg(st.S3, st.S2, st.S1);
    out += QStringLiteral("\\paperw11907\\paperh16839\n");
    out += QStringLiteral("{\\footer\\pard\\plain \\pard%1 \\pard%1\\ql\n\\par\\plain\\ql }\n").arg(st.S1);
    out += QStringLiteral("\\pard%1\n").arg(st.S1);
    out += QStringLiteral("#{\\footnote # Titel}\n${\\footnote $ Titelseite}\nK{\\footnote K Wurzelkorb; Titel}\n"
                          "+{\\footnote + Wurzelkorb:0}\\par\n");
    out += QStringLiteral("\\pard%1Wurzelkorb\\par\n\\pard%2\\par\\plain\\ql\n\\par\n").arg(st.S3, st.S1);
    out += QStringLiteral("\\s1\\f0\\fs20\\cf1\\ql\\sb0\\sa0 \\qc \\par\n\\par\n");
    const QString submitter = AllData ? AllData->GetSubmitterText() : QString();
    for (int i = 1, lines = CountLines(submitter); i <= lines; ++i) {
        const QString line = GetLine(submitter, i);
        if (line.isEmpty())
            out += QStringLiteral("\\par\n");
        else
            out += QStringLiteral("%1\\qc %2\\par\n")
                       .arg(st.S1, TextToRtf(RemoveInlineControls(ReplaceDatePlaceholders(line))));
    }
    out += QStringLiteral("\\par\n\\par\n\\par\n\\par\n");
    out += QStringLiteral("%1\\qc %2\\par\n\\par\n").arg(st.S1, HelpRtf(TranslateKey(QStringLiteral("NavigateHint"))));
    QString address = MakerWebAddress(UiLangID());
    for (const char* scheme : {"https://", "http://"})
        if (address.startsWith(QLatin1String(scheme)))
            address = address.mid(qsizetype(qstrlen(scheme)));
    const QString hotspot = QStringLiteral("({\\uldb %1}{\\v ! ExecFile(\"http://%1\")})").arg(HelpRtf(address));
    QString madeWith = HelpRtf(TranslateKeyText3(QStringLiteral("HelpFileMadeWith"), ProductName(), MakerName(),
                                                 QStringLiteral("%s")));
    madeWith.replace(QStringLiteral("%s"), hotspot);
    out += QStringLiteral("%1\\qc %2\\par\n").arg(st.S1, madeWith);

    CollectEntries();
    // Pictures as BMP files in a private folder of their own; each picture
    // file gets its own name there.
    QTemporaryDir pictureFolder(QDir::temp().filePath(QStringLiteral("wzk-help-XXXXXX")));
    pictureFolder.setAutoRemove(false);
    const bool pictures = pictureFolder.isValid();
    const auto topicId = [](int page) { return QStringLiteral("page%1").arg(page, 5, 10, QLatin1Char('0')); };
    // A relative's name as the file has it: plain text, none of its codes
    // an RTF group.
    const auto hot = [&](TPerson* relative, const QString& name) {
        const int page = PageOf(relative);
        if (!page)
            return HelpRtf(relative ? QStringLiteral("...") : RemoveInlineControls(name));
        return QStringLiteral("{\\uldb ") + HelpRtf(RemoveInlineControls(name)) + QStringLiteral("}{\\v ") +
               topicId(page) + u'}';
    };

    // The siblings of each parent family are read once, not for each child.
    SiblingRows<QString> siblings;
    {
        const TListNumbersScope numberOption;
        siblings.Build(m_entries, kSiblingRows,
                       [](TPerson* relative) { return RemoveCallNameMarks(GetPersonShortName(relative)); });
    }
    Ui().ProgressSetTotal(qint64(m_entries.size()));
    for (size_t j = 0; j < m_entries.size(); ++j) {
        TPerson* p = m_entries[j].Person;
        if ((j & 255) == 0) {
            Ui().ProgressSetPosition(qint64(j));
            if (Ui().ProgressCancelled()) {
                topics.cancelWriting();
                return false;
            }
        }
        const int page = int(j) + 1;
        QString name;
        {
            const TListNumbersScope numbers;
            name = o.NumInOutputs ? GetPersonNameSurnameFirstEx(p, true) : GetPersonNameSurnameFirstNoNumber(p, true);
        }
        name = DotsIfEmpty(RemoveCallNameMarks(name));
        out += QStringLiteral("\\page\n%1\n").arg(st.S1);
        out += QStringLiteral("#{\\footnote # %1}\n${\\footnote $ %2}\nK{\\footnote K %2}\n+{\\footnote + Wurzelkorb:%3}\n")
                   .arg(topicId(page), HelpRtf(name), QString::number(page));
        out += QStringLiteral("\\pard%1%2\\par\n\\pard%3\n").arg(st.S2, HelpRtf(name), st.S1);
        bool anyPicture = false;
        for (int i = 0, n = p->CountImageMedia(); pictures && i < n; ++i) {
            const QString source = p->GetMediaPath(p->MediaIndexOfImage(i));
            if (source.isEmpty())
                continue;
            QImage image(source);
            if (image.isNull() || image.height() <= 0)
                continue;
            const int width = int(std::lround(double(image.width()) * 150.0 / image.height()));
            const QImage scaled = image.scaled(qMax(1, width), 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QString bmpName = UniqueFileName(source, QStringLiteral("~"), QStringLiteral(".bmp"), m_pictureNames,
                                                   m_takenNames);
            const QString bmp = QDir(pictureFolder.path()).filePath(bmpName);
            if (!QFileInfo::exists(bmp) && !scaled.save(bmp, "BMP"))
                continue;
            out += QStringLiteral("\\{bmc %1\\}  ").arg(HelpRtf(QDir::toNativeSeparators(bmp)));
            anyPicture = true;
        }
        if (anyPicture)
            out += QStringLiteral("\\par\n");
        QList<TPerson*> links;
        QString text;
        {
            const TListNumbersScope numbers;
            text = PersonText(p, links, kPrivacyShowAll, false);
        }
        if (!text.isEmpty())
            out += QStringLiteral("%1%2\\par\n").arg(st.S1, HelpRtf(text));
        const bool numbers = o.NumInOutputs;
        for (const auto& [parentPerson, key] : {std::pair{p->GetFather(), "Father"}, std::pair{p->GetMother(), "Mother"}}) {
            if (!parentPerson)
                continue;
            const QString parentName = RemoveCallNameMarks(numbers ? GetPersonDisplayName(parentPerson)
                                                                   : GetPersonDisplayNameNoNumber(parentPerson));
            if (parentName.isEmpty())
                continue;
            out += QStringLiteral("\\par\n%1\\tx2880 {\\b %2:}\\tab %3\\par\n")
                       .arg(st.S1, HelpRtf(RelativeLabel(key)), hot(parentPerson, parentName));
        }
        const TListNumbersScope numberOption;
        // A missing person has no name and no entry.
        bool written = false;
        const qsizetype more = siblings.Rows(j, p, kSiblingRows, [&](const SiblingRows<QString>::Row& sibling) {
            out += QStringLiteral("\\par\n%1\\tx2880 ").arg(st.S1);
            if (!written)
                out += QStringLiteral("{\\b ") + HelpRtf(RelativeLabel("BroSis")) + QStringLiteral(":}");
            out += QStringLiteral("\\tab ") + hot(sibling.Person, sibling.Text);
            written = true;
        });
        if (more > 0)
            out += QStringLiteral("\\par\n%1\\tx2880 \\tab ").arg(st.S1) +
                   HelpRtf(TranslateKeyCount(QStringLiteral("FurtherSiblings"), more));
        if (written)
            out += QStringLiteral("\\par\n");
        written = false;
        // Read once: by their position each would walk the families again.
        QList<TPerson*> relatives;
        p->CollectChildren(relatives);
        for (TPerson* ch : std::as_const(relatives)) {
            const QString child = RemoveCallNameMarks(GetPersonShortName(ch));
            if (child.isEmpty())
                continue;
            out += QStringLiteral("\\par\n%1\\tx2880 ").arg(st.S1);
            if (!written)
                out += QStringLiteral("{\\b ") + HelpRtf(RelativeLabel("Children")) + QStringLiteral(":}");
            out += QStringLiteral("\\tab ") + hot(ch, child);
            written = true;
        }
        out += QStringLiteral("\\par\n");
        if (out.size() > (1 << 20)) {
            topics.write(HelpBytes(out));
            out.clear();
        }
    }
    out += QStringLiteral("}\n");
    topics.write(HelpBytes(out));
    if (!topics.commit()) {
        ShowSaveError(topicPath);
        return false;
    }
    return true;
}

bool ExportPersonPages(int kind, const QString& outputPath)
{
    if (kind != ppHelpSource && kind != ppSinglePage && kind != ppWebSite && kind != ppHandheldSite)
        return false;
    PersonPagesExport run(kind, outputPath);
    return run.Run();
}

}  // namespace wzk
