/*
 * Produces the GEDCOM text for an upload to the Gedbas service and carries the requests to it.
 * With the privacy filter, GedbasGedcomText has only marked persons written into memory, and
 * DropLinksToLeftOutRecords then removes what refers to, or was needed only by, those left out.
 * TGedbasClient runs one request at a time: ListFiles and Upload first abort a running one, and
 * Track passes the HTTP status and the body of the answer to the caller's callback.
 * ParseGedbasFileList makes table rows of a JSON list of files.
 */
#include "research/GedbasUpload.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/PersonList.h"
#include "fileio/GedcomWriter.h"
#include "research/OnlineRequests.h"
#include "search/PersonMarks.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>

namespace wzk {

namespace {

const QString kGedbasHost = QStringLiteral("gedbas.genealogy.net");

// One GEDCOM line in its parts. Level -1 marks a line without a readable level, which therefore
// never starts a record.
struct TGedcomLine {
    int level = -1;
    QByteArray xref, tag, value;
};

// "0 @I1@ INDI" gives level 0, xref "@I1@" and tag "INDI"; "1 HUSB @I1@" gives level 1, tag "HUSB"
// and value "@I1@". Trimming also takes off the carriage return that splitting at line feeds
// leaves behind.
TGedcomLine SplitGedcomLine(const QByteArray& line)
{
    TGedcomLine l;
    QByteArray t = line.trimmed();
    // A byte order mark before the first level would make the number unreadable and hide the first
    // record.
    if (t.startsWith("\xEF\xBB\xBF"))
        t = t.mid(3);
    const int sp1 = t.indexOf(' ');
    bool ok = false;
    l.level = (sp1 < 0 ? t : t.left(sp1)).toInt(&ok);
    // A failed conversion yields 0, which would look like a record start, hence the -1. A line
    // that is just a number keeps its level and has no tag.
    if (!ok || sp1 < 0) {
        l.level = ok ? l.level : -1;
        return l;
    }
    QByteArray rest = t.mid(sp1 + 1);
    if (rest.startsWith('@')) {
        const int sp = rest.indexOf(' ');
        l.xref = sp < 0 ? rest : rest.left(sp);
        rest = sp < 0 ? QByteArray() : rest.mid(sp + 1);
    }
    const int sp = rest.indexOf(' ');
    l.tag = sp < 0 ? rest : rest.left(sp);
    l.value = sp < 0 ? QByteArray() : rest.mid(sp + 1);
    return l;
}

// "@I1@" is a pointer. "@@" is too short, and "@#" begins a GEDCOM calendar escape such as
// "@#DJULIAN@".
bool IsPointer(const QByteArray& value) { return value.size() > 2 && value.startsWith('@') && value.endsWith('@') && !value.startsWith("@#"); }

}  // namespace

TGedbasHosts GedbasHosts()
{
    const QString section = QStringLiteral("Gedbas");
    return {ServiceHost(section, QStringLiteral("RestHost"), kGedbasHost),
            ServiceHost(section, QStringLiteral("AccountHost"), kGedbasHost),
            ServiceHost(section, QStringLiteral("WebHost"), kGedbasHost)};
}

QString GedbasTitle(const QString& fileName, const QString& newFamily)
{
    QString title = QFileInfo(fileName).completeBaseName();
    // Longer names without spaces get their separators turned into spaces, underscores before
    // hyphens: "stammbaum_nord-ost" becomes "stammbaum nord-ost", the hyphen staying because an
    // underscore was there. "old-tree", with 8 characters, is left as it is. A name of nothing but
    // separators ends up empty and gives way to newFamily.
    if (title.size() > 8 && !title.contains(u' ')) {
        if (title.contains(u'_'))
            title.replace(u'_', u' ');
        else
            title.replace(u'-', u' ');
        title = title.trimmed();
    }
    return title.isEmpty() ? newFamily : title;
}

// Rows are appended to what the list already holds, and after a failure those read before the
// faulty entry remain in it.
bool ParseGedbasFileList(const QByteArray& json, QList<QStringList>& rows, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isArray()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString() : QStringLiteral("no array");
        return false;
    }
    // The order here is the order of the columns in a row. Each member must be present, though it
    // may be null; an entry that is no object fails at the first one.
    static const char* const kMembers[] = {"id", "title", "description", "status", "last_updated", "number_of_persons",
                                           "number_of_families", "views"};
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        QStringList row;
        for (const char* m : kMembers) {
            const QJsonValue field = o.value(QLatin1String(m));
            if (field.isUndefined()) {
                if (error)
                    *error = QStringLiteral("missing \"%1\"").arg(QLatin1String(m));
                return false;
            }
            // With 15 digits whole numbers stay plain: 1234567 gives "1234567", where the default
            // of 6 digits would give "1.23457e+06".
            row << (field.isDouble() ? QString::number(field.toDouble(), 'g', 15) : field.toVariant().toString());
        }
        rows << row;
    }
    return true;
}

// Works on line numbers and changes no line: records are found first, then the families are
// judged, then the records still needed are collected by following links, and at the end the lines
// not marked for removal are copied.
QByteArray DropLinksToLeftOutRecords(const QByteArray& gedcom)
{
    // records as ranges of lines
    const QList<QByteArray> lines = gedcom.split('\n');
    // The lines from first up to, but not including, end. Lines before the first level 0 belong to
    // no record and are kept.
    struct TRecord {
        qsizetype first = 0, end = 0;
        QByteArray xref, tag;
    };
    QList<TGedcomLine> parsed;
    parsed.reserve(lines.size());
    QList<TRecord> records;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        parsed.append(SplitGedcomLine(lines[i]));
        if (parsed.last().level == 0) {
            if (!records.isEmpty())
                records.last().end = i;
            records.append({i, i, parsed.last().xref, parsed.last().tag});
        }
    }
    if (!records.isEmpty())
        records.last().end = lines.size();
    // Maps an xref to the index of its record; of several records with the same xref the last one
    // counts.
    QHash<QByteArray, qsizetype> defined;
    for (qsizetype k = 0; k < records.size(); ++k)
        if (!records[k].xref.isEmpty())
            defined.insert(records[k].xref, k);
    auto isPerson = [&](const QByteArray& value) {
        const auto it = defined.constFind(value);
        return it != defined.cend() && records[*it].tag == "INDI";
    };
    // A family goes when no person written is a member of it.  One with a
    // partner left out goes with its links to the others, but without its
    // facts, which are the left-out partner's as well: only its member
    // lines and the record's own marks stay (the link to the left-out
    // partner goes below).
    QSet<QByteArray> dropped;
    // Lines of written families that stay out. They are neither copied nor followed, so a source
    // cited only there is not pulled in.
    QList<bool> privateLine(lines.size(), false);
    QList<qsizetype> reach;
    for (qsizetype k = 0; k < records.size(); ++k) {
        const TRecord& r = records[k];
        if (r.tag == "FAM") {
            bool member = false;
            bool partnerLeftOut = false;
            for (qsizetype i = r.first + 1; i < r.end; ++i) {
                const TGedcomLine& l = parsed[i];
                if (l.level != 1 || !(l.tag == "HUSB" || l.tag == "WIFE" || l.tag == "CHIL") || !IsPointer(l.value))
                    continue;
                // A pointer counts as left out when its target is missing or is no INDI record. A
                // child left out does not set the flag, so it costs the family none of its facts.
                if (isPerson(l.value))
                    member = true;
                else if (l.tag != "CHIL")
                    partnerLeftOut = true;
            }
            if (!member) {
                dropped.insert(r.xref);
                continue;
            }
            if (partnerLeftOut) {
                bool keptLine = true;
                for (qsizetype i = r.first + 1; i < r.end; ++i) {
                    const QByteArray& tag = parsed[i].tag;
                    // Deeper lines share the fate of the level 1 line above them: the DATE and
                    // PLAC below a MARR go with it, the DATE below a CHAN stays.
                    if (parsed[i].level <= 1)
                        keptLine = tag == "HUSB" || tag == "WIFE" || tag == "CHIL" || tag == "RIN" || tag == "_UID" || tag == "CHAN";
                    privateLine[i] = !keptLine;
                }
            }
            // The search starts from the families kept, the persons, the submitter records and the
            // records without an xref, such as header and trailer.
            reach.append(k);
        } else if (r.xref.isEmpty() || r.tag == "INDI" || r.tag == "SUBM" || r.tag == "SUBN") {
            reach.append(k);
        }
    }
    // Without its xref a dropped family cannot be brought back by a link from a person.
    for (const QByteArray& x : dropped)
        defined.remove(x);
    // A value with its CONC and CONT lines.
    auto wholeValue = [&](qsizetype i, qsizetype end) {
        // Place names have to be joined before they are compared, as a long one may be split
        // differently in two spots: "Neu" with a CONC "stadt" is "Neustadt". The first line that
        // is not exactly one level deeper ends the value.
        QByteArray value = parsed[i].value;
        for (qsizetype j = i + 1; j < end && parsed[j].level == parsed[i].level + 1; ++j) {
            if (parsed[j].tag == "CONC")
                value += parsed[j].value;
            else if (parsed[j].tag == "CONT")
                value += '\n' + parsed[j].value;
        }
        return value;
    };
    // Place records are linked by their names, not by pointers.
    QHash<QByteArray, QList<qsizetype>> placesByName;
    for (qsizetype k = 0; k < records.size(); ++k)
        if (records[k].tag == "_LOC")
            for (qsizetype i = records[k].first + 1; i < records[k].end; ++i)
                if (parsed[i].level == 1 && parsed[i].tag == "NAME") {
                    // Several place records may share a name, so each name holds a list. Only the
                    // first NAME of a record is used.
                    placesByName[wholeValue(i, records[k].end)].append(k);
                    break;
                }
    // Everything else is written only when a record written reaches it: a
    // source, note, medium, task or place only a left-out person cited
    // stays home.
    QList<bool> written(records.size(), false);
    for (qsizetype k : std::as_const(reach))
        written[k] = true;
    // Marking a record as it is queued lets it in only once, so records that link to each other in
    // a circle do not keep the search running.
    auto reached = [&](qsizetype k) {
        if (!written[k]) {
            written[k] = true;
            reach.append(k);
        }
    };
    while (!reach.isEmpty()) {
        const TRecord& r = records[reach.takeLast()];
        for (qsizetype i = r.first + 1; i < r.end; ++i) {
            if (privateLine[i])
                continue;
            if (parsed[i].tag == "PLAC" && !placesByName.isEmpty() && !parsed[i].value.isEmpty()) {
                // Taking the entry out spares later lines with the same place name the work, as
                // its records are already queued.
                for (qsizetype k : placesByName.take(wholeValue(i, r.end)))
                    reached(k);
                continue;
            }
            if (!IsPointer(parsed[i].value))
                continue;
            const auto it = defined.constFind(parsed[i].value);
            if (it != defined.cend())
                reached(*it);
        }
    }
    // From here on the map holds only xrefs of records that are written, which is what the last
    // pass tests links against.
    for (qsizetype k = 0; k < records.size(); ++k)
        if (!written[k])
            defined.remove(records[k].xref);
    // lines linking to what is not there
    QList<bool> keep(lines.size(), true);
    for (qsizetype k = 0; k < records.size(); ++k) {
        const TRecord& r = records[k];
        for (qsizetype i = r.first; i < r.end; ++i) {
            if (!written[k] || privateLine[i]) {
                keep[i] = false;
                continue;
            }
            // the header's submitter link is the writer's own, whatever is in the file
            const bool submitter = r.tag == "HEAD" && parsed[i].tag == "SUBM";
            // A record's own first line is exempt, since it is no link.
            if (i > r.first && !submitter && IsPointer(parsed[i].value) && !defined.contains(parsed[i].value)) {
                // The lines below a link go with it, or they would hang under the line before:
                // without "1 SOUR @S1@" its "2 PAGE 12" has no parent. The inner loop moves the
                // outer index along, so the next line looked at is outside the link.
                const int level = parsed[i].level;
                keep[i] = false;
                while (i + 1 < r.end && parsed[i + 1].level > level)
                    keep[++i] = false;
            }
        }
    }
    QByteArray out;
    out.reserve(gedcom.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!keep[i])
            continue;
        out += lines[i];
        // The piece after the last line feed gets none of its own, so a text kept in full comes
        // out byte for byte as it went in.
        if (i + 1 < lines.size())
            out += '\n';
    }
    return out;
}

// An empty result means that writing failed.
QByteArray GedbasGedcomText(bool privacyFilter, const QString& fileName)
{
    if (privacyFilter && AllData) {
        // The marks have to be complete before the writer runs, as it is then limited to marked
        // persons.
        ResetPersonWorkFields();
        MarkNotLivingPersons();
        AllData->SetWriteMarkedOnly();
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool written = WriteGedcomToDevice(buffer, fileName, true);
    // The switch sits in the shared AllData, so it is turned off before the result is checked;
    // left on after a failure it would still be set for whatever is written next.
    if (AllData)
        AllData->WriteMarkedOnly = false;
    if (!written)
        return QByteArray();
    return privacyFilter ? DropLinksToLeftOutRecords(buffer.data()) : buffer.data();
}

// ---------------------------------------------------------------- requests

TGedbasClient::TGedbasClient(QObject* parent) : QObject(parent), net_(new QNetworkAccessManager(this)) {}

TGedbasClient::~TGedbasClient() { Abort(); }

void TGedbasClient::Abort()
{
    if (running_) {
        QNetworkReply* r = running_;
        // Cleared before the abort, because abort() emits finished at once: the handler in Track
        // then no longer finds its reply here and does not call the callback. An aborted request
        // thus ends silently.
        running_.clear();
        r->abort();
        r->deleteLater();
    }
}

void TGedbasClient::Track(QNetworkReply* reply, Done done)
{
    running_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, done] {
        reply->deleteLater();
        if (running_ != reply)
            return;
        // Cleared before the callback runs, so that the callback may start the next request
        // without aborting this one. The status is 0 when no HTTP answer arrived.
        running_.clear();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        done(status, reply->readAll());
    });
}

void TGedbasClient::ListFiles(const QString& apiKey, Done done)
{
    Abort();
    QNetworkRequest request = SecureServiceRequest(ServiceUrl(GedbasHosts().rest, QStringLiteral("/database/myFiles")), 30000);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,");
    request.setRawHeader("Accept-Charset", "utf-8, *;q=0.8");
    // The key is percent-encoded because a "&" or "+" in it would change its meaning in a form
    // body.
    Track(net_->post(request, "apiKey=" + QUrl::toPercentEncoding(apiKey)), std::move(done));
}

void TGedbasClient::Upload(const QString& apiKey, const QString& title, const QString& description, const QString& id,
                           const QByteArray& gedcom, Done done)
{
    Abort();
    QNetworkRequest request =
        SecureServiceRequest(ServiceUrl(GedbasHosts().rest, QStringLiteral("/database/saveWithApiKey")), kTimeoutMs);
    request.setRawHeader("Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,");
    request.setRawHeader("Accept-Charset", "utf-8, *;q=0.8");
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // Each text value becomes a form part of its own, in UTF-8.
    auto field = [multi](const char* name, const QString& value) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(QLatin1String(name)));
        part.setBody(value.toUtf8());
        multi->append(part);
    };
    field("apiKey", apiKey);
    field("title", title);
    field("description", description);
    // An empty id is left out altogether instead of being sent as an empty field.
    if (!id.isEmpty())
        field("id", id);
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    // The file name sent is fixed, so the name of the user's own file does not appear in this
    // part.
    file.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"file\"; filename=\"upload.ged\""));
    file.setBody(gedcom);
    multi->append(file);
    QNetworkReply* reply = net_->post(request, multi);
    // post() does not take ownership, and the parts must last until they are sent; as a child of
    // the reply they are deleted together with it.
    multi->setParent(reply);
    Track(reply, std::move(done));
}

}  // namespace wzk
