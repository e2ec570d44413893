#pragma once
// Publishing the open data on GEDBAS: the list of the user's files there and
// the upload of the data as a new file or in place of a listed one.  The
// hosts are settings (section "Gedbas": "RestHost", "AccountHost",
// "WebHost"); the API key is the keyring's (settings/GedbasApiKey()).  The
// GEDCOM text is made in memory, so nothing of it is left on the disk and the
// open file keeps its names and state.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace wzk {

struct TGedbasHosts {
    QString rest, account, web;
};
TGedbasHosts GedbasHosts();

// The title of an upload: the file name without folder and extension; a
// name of more than 8 characters without blank gets blanks for its
// underscores, or else for its hyphens; empty: newFamily.
QString GedbasTitle(const QString& fileName, const QString& newFamily);

// The eight columns of each file of a "myFiles" answer (id, title,
// description, status, last_updated, number_of_persons,
// number_of_families, views).  False, with the message, when the answer is
// no array or an element lacks a member; the rows read so far stay.
bool ParseGedbasFileList(const QByteArray& json, QList<QStringList>& rows, QString* error);

// The open data as a UTF-8 GEDCOM text.  With privacyFilter only persons
// not presumed living are in it; with the others go the facts of the
// families they are a partner of, the links to them and every record
// (note, source, medium, task, place, ...) that nothing written reaches.
QByteArray GedbasGedcomText(bool privacyFilter, const QString& fileName);

// Drops from a GEDCOM text the family records without any member in it and
// the facts of those with a partner that is not in it (their member lines
// stay), then every other record that the persons, families, submitters
// and the header in it do not reach through their links (directly or
// through other records; a place record is reached by a PLAC line with its
// name), then every line (with its sub-lines) that links to a record not
// in it.
QByteArray DropLinksToLeftOutRecords(const QByteArray& gedcom);

// The two requests, answered on the main thread with the HTTP status (0
// without an answer) and the body.
class TGedbasClient : public QObject {
    Q_OBJECT
public:
    explicit TGedbasClient(QObject* parent = nullptr);
    ~TGedbasClient() override;
    using Done = std::function<void(int status, const QByteArray& body)>;
    void ListFiles(const QString& apiKey, Done done);
    // A new file when id is empty, else in place of that file.
    void Upload(const QString& apiKey, const QString& title, const QString& description, const QString& id,
                const QByteArray& gedcom, Done done);
    bool Busy() const { return !running_.isNull(); }
    void Abort();
    static constexpr int kTimeoutMs = 120000;

private:
    void Track(QNetworkReply* reply, Done done);
    QNetworkAccessManager* net_ = nullptr;
    QPointer<QNetworkReply> running_;
};

}  // namespace wzk
