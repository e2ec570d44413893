// Media files of record trees: found again beside a data file, repointed to
// a folder, copied into a folder, checked, and downloaded from the web (from
// a small HTTP server on 127.0.0.1 started here).

#include "NativeTestSupport.h"

#include "core/MediaFiles.h"
#include "services/Language.h"

#include <QDir>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using namespace wzk;
using namespace wzk::test;

namespace {

// Missing parent folders are created first, so a test can name a file such as a/x.jpg in a folder
// that does not exist yet.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteBytes(path, bytes);
}

// Answers GET requests for the paths it knows with their bytes, anything
// else with 404.
class TinyHttpServer : public QObject {
public:
    // The key is the path exactly as it stands in the request line, with its leading slash and any
    // query, for example /media/1234.jpg.
    QMap<QByteArray, QByteArray> Files;

    bool Start()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, hence the loop
            // until null comes back. Each socket is also the context of its own readyRead handler,
            // so the handler ends with the socket.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
        });
        // No port is given, so the system picks a free one. Base() reads that port, so it gives a
        // usable address only after Start() has succeeded.
        return m_server.listen(QHostAddress::LocalHost);
    }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    // A request may arrive in pieces: the bytes gather in m_request over several calls until the
    // blank line that ends the headers. The buffer belongs to the server and not to a socket, so
    // requests have to come one after the other.
    void Answer(QTcpSocket* socket)
    {
        m_request += socket->readAll();
        if (!m_request.contains("\r\n\r\n"))
            return;
        // "GET /pics/house.png HTTP/1.1" split at the spaces has /pics/house.png as part 1. With
        // no such part value() returns an empty array, which leads to the 404 branch unless Files
        // has an empty key.
        const QByteArray path = m_request.split(' ').value(1);
        m_request.clear();
        QByteArray reply;
        if (Files.contains(path)) {
            const QByteArray& body = Files[path];
            reply = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                    + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        } else {
            reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        socket->write(reply);
        // Bytes still waiting are sent before the connection closes, so the reply is not cut off.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_request;
};

// The reporter lambda captures nothing and reaches the local list of the running test through this
// pointer.
QStringList* g_problems = nullptr;

}  // namespace

TEST_F(NativeTest, MediaFilesAreFoundBesideTheDataFile)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("pic.jpg")), "picture");
    TMyData* media = MakeRecord(QStringLiteral("OBJE"), QStringLiteral("@M1@"), {},
                                QStringLiteral("1 FILE C:\\Alt\\Bilder\\pic.jpg\n2 _ALTPATH D:\\Fotos\\\n"
                                               "1 FILE C:\\Alt\\fehlt.jpg"));
    TMyData* head = MakeRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD"), {}, QStringLiteral("1 FILE pic.jpg"));
    // family.wzk is never written; its path just tells which folder to search. The first FILE is
    // found there by its bare name and loses its _ALTPATH, while fehlt.jpg is not there and keeps
    // its old path.
    LocateMediaFiles(media, dir.filePath(QStringLiteral("family.wzk")));
    LocateMediaFiles(head, dir.filePath(QStringLiteral("family.wzk")));
    EXPECT_EQ(Dump(media), QStringLiteral("0 @M1@ OBJE\n1 FILE ") + dir.filePath(QStringLiteral("pic.jpg"))
                               + QStringLiteral("\n1 FILE C:\\Alt\\fehlt.jpg"));
    // The FILE of a HEAD record stays as it is, even though a pic.jpg lies beside the data file.
    EXPECT_EQ(head->GetValueByPath(u"FILE"), QStringLiteral("pic.jpg"));
}

TEST_F(NativeTest, RelinkingPointsMediaToAFolder)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a"));
    const QString b = dir.filePath(QStringLiteral("b"));
    WriteFile(a + QStringLiteral("/both.jpg"), "old");
    WriteFile(b + QStringLiteral("/both.jpg"), "new");
    WriteFile(a + QStringLiteral("/only.jpg"), "only");
    TPerson* p = MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 OBJE\n2 FILE ") + a + QStringLiteral("/both.jpg\n"
                                                                   "3 _ALTPATH ../x/\n1 OBJE\n2 FILE ")
                                                      + a + QStringLiteral("/only.jpg\n1 OBJE @M1@"));
    int changed = 0, toCopy = 0;
    // Without copying, both.jpg is repointed because folder b already has a file of that name
    // (changed = 1). only.jpg is missing in b, so it is just counted in toCopy and keeps its path.
    RelinkMediaToFolder(p->Data, b, false, changed, toCopy);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(toCopy, 1);
    EXPECT_EQ(Dump(p->Data->FindChild(u"OBJE")), QStringLiteral("1 OBJE\n2 FILE ") + b + QStringLiteral("/both.jpg"));
    // The index counts all children of the person, not just media; child 3 is the second OBJE.
    EXPECT_EQ(p->Data->GetChild(3)->GetValueByPath(u"FILE"), a + QStringLiteral("/only.jpg"));

    changed = toCopy = 0;
    // With copying on, only.jpg is copied and repointed, which gives 1 in both counters. both.jpg
    // already points into b and is not counted again.
    RelinkMediaToFolder(p->Data, b, true, changed, toCopy);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(toCopy, 1);
    EXPECT_EQ(p->Data->GetChild(3)->GetValueByPath(u"FILE"), b + QStringLiteral("/only.jpg"));
    EXPECT_EQ(ReadBytes(b + QStringLiteral("/only.jpg")), QByteArray("only"));
    // The file that was already in b keeps its content; the "old" one from a does not replace it.
    EXPECT_EQ(ReadBytes(b + QStringLiteral("/both.jpg")), QByteArray("new"));
}

TEST_F(NativeTest, CopyingMediaNeverLetsTwoFilesOfOneNameOverwriteEachOther)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a/x.jpg"));
    const QString b = dir.filePath(QStringLiteral("b/x.jpg"));
    WriteFile(a, "first picture");
    WriteFile(b, "second picture");
    struct Row {
        bool setPaths;
        QString copies;
    } rows[] = {{false, QStringLiteral("keep")}, {true, QStringLiteral("moved")}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.setPaths);
        // Both rounds create the same three ids, so the records of the round before have to go
        // first.
        ClearAllData();
        TMyData* m1 = MakeRecord(QStringLiteral("OBJE"), QStringLiteral("@M1@"), {}, QStringLiteral("1 FILE ") + a);
        TMyData* m2 = MakeRecord(QStringLiteral("OBJE"), QStringLiteral("@M2@"), {}, QStringLiteral("1 FILE ") + b);
        // m3 names the same source file as m1. It raises the count to 3 but yields no third copy,
        // and with setPaths it ends up at the same x.jpg as m1.
        TMyData* m3 = MakeRecord(QStringLiteral("OBJE"), QStringLiteral("@M3@"), {},
                                 QStringLiteral("1 FILE ") + a + QStringLiteral("\n2 _ALTPATH ../x/"));
        const QString folder = dir.filePath(row.copies);
        QDir().mkpath(folder);
        int count = 0;
        for (TMyData* m : {m1, m2, m3})
            count = CopyMediaFilesToFolder(m, folder, row.setPaths, count);
        EXPECT_EQ(count, 3);
        // "(" sorts before ".", so x(2).jpg comes first.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{QStringLiteral("x(2).jpg"), QStringLiteral("x.jpg")}));
        EXPECT_EQ(ReadBytes(folder + QStringLiteral("/x.jpg")), QByteArray("first picture"));
        EXPECT_EQ(ReadBytes(folder + QStringLiteral("/x(2).jpg")), QByteArray("second picture"));
        if (row.setPaths) {
            EXPECT_EQ(Dump(m1), QStringLiteral("0 @M1@ OBJE\n1 FILE ") + folder + QStringLiteral("/x.jpg"));
            EXPECT_EQ(Dump(m2), QStringLiteral("0 @M2@ OBJE\n1 FILE ") + folder + QStringLiteral("/x(2).jpg"));
            EXPECT_EQ(Dump(m3), QStringLiteral("0 @M3@ OBJE\n1 FILE ") + folder + QStringLiteral("/x.jpg"));
        } else {
            EXPECT_EQ(m2->GetValueByPath(u"FILE"), b);
            EXPECT_EQ(m3->GetValueByPath(u"FILE._ALTPATH"), QStringLiteral("../x/"));
        }
    }
}

TEST_F(NativeTest, MissingMediaFilesAreReported)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("da.jpg")), "here");
    TPerson* p = MakePerson(QStringLiteral("@I1@"), QStringLiteral("1 OBJE\n2 FILE ") + dir.filePath(QStringLiteral("da.jpg"))
                                                      + QStringLiteral("\n1 OBJE\n2 FILE /weg/eins.jpg\n1 OBJE @M1@\n"
                                                                       "1 FAMS @F1@"));
    MakeRecord(QStringLiteral("OBJE"), QStringLiteral("@M1@"), {}, QStringLiteral("1 FILE /weg/zwei.jpg"));
    MakeRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"), {}, QStringLiteral("1 OBJE\n2 FILE /weg/drei.jpg"));
    // Without the flag, the text for the first missing file is returned; da.jpg exists and is
    // passed over.
    EXPECT_EQ(CheckMediaFile(p->Data, p, false, nullptr),
              TranslateKeyText(QStringLiteral("CouldNotFindFile"), QStringLiteral("/weg/eins.jpg")));

    QStringList problems;
    g_problems = &problems;
    // The text is appended after the last arg(), so a percent sign in it cannot be taken for a
    // placeholder.
    MediaProblemReporter = [](TPerson* person, TMyData* node, int category, const QString& text) {
        g_problems->append(QStringLiteral("%1 %2 %3 ").arg(person ? person->XrefId : QStringLiteral("-"))
                               .arg(node ? node->GetTag() : QStringLiteral("-"))
                               .arg(category)
                           + text);
    };
    int count = 0;
    // With the flag set, the result is empty and the problems go to the reporter. The search also
    // follows the links: eins.jpg is in the person, zwei.jpg in the linked @M1@ and drei.jpg in
    // the family @F1@.
    EXPECT_EQ(CheckMediaFile(p->Data, p, true, &count), QString());
    MediaProblemReporter = nullptr;
    EXPECT_EQ(count, 3);
    QStringList expected;
    // All three are reported under @I1@, the person passed in, with a null node shown as "-".
    for (const char* file : {"/weg/eins.jpg", "/weg/zwei.jpg", "/weg/drei.jpg"})
        expected << QStringLiteral("@I1@ - 8 ") + TranslateKeyText(QStringLiteral("CouldNotFindFile"), QLatin1String(file));
    EXPECT_EQ(problems, expected);
}

TEST_F(NativeTest, WebMediaOfImportedFilesAreDownloadedSafely)
{
    TinyHttpServer server;
    server.Files.insert("/media/1234.jpg", "JPEG bytes");
    server.Files.insert("/pics/house.png", "PNG bytes");
    server.Files.insert("/run/tool.exe", "MZ program");
    ASSERT_TRUE(server.Start());
    const QString base = server.Base();
    // With 1234 in place of %s this gives /media/1234.jpg, which the server knows. The address in
    // the record itself, /tree/photo?guid=1234&x=y, would get a 404.
    SetAncestryMediaLinkTemplate(base + QStringLiteral("/media/%s.jpg"));

    QTemporaryDir dir;
    TPerson* p = MakePerson(QStringLiteral("@I1@"),
                            QStringLiteral("1 OBJE\n2 FILE %1/tree/photo?guid=1234&x=y\n2 TITL Photo\n2 FORM jpg\n"
                                           "2 _DSCR Am Strand\n2 RIN 77\n2 _CLON\n3 _OID 1234\n"
                                           "1 OBJE\n2 FILE %1/pics/house.png\n"
                                           "1 OBJE\n2 FILE %1/pics/missing.jpg\n"
                                           "1 OBJE\n2 FILE %1/run/tool.exe")
                                .arg(base));
    QStringList report;
    // The server lives in this same thread, so it can answer only while the call lets events be
    // processed.
    const int downloads = CleanupMediaNodes(p->Data, dir.path(), true, &report, 0);
    // The template outlives the test, so it is emptied again for the tests that follow.
    SetAncestryMediaLinkTemplate(QString());

    EXPECT_EQ(downloads, 2);
    const QString ok = TranslateKey(QStringLiteral("OK"));
    const QString error = TranslateKey(QStringLiteral("Error"));
    // missing.jpg fails with the server's 404, but tool.exe would be served with 200 and is still
    // reported as an error.
    EXPECT_EQ(report, (QStringList{ok + QStringLiteral(" - 'Photo.jpg'"), ok + QStringLiteral(" - ''"),
                                   error + QStringLiteral(" - '' (") + base + QStringLiteral("/pics/missing.jpg)"),
                                   error + QStringLiteral(" - '' (") + base + QStringLiteral("/run/tool.exe)")}));
    // Ignoring case puts house.png before Photo.jpg; otherwise the capital P would sort first.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
              (QStringList{QStringLiteral("house.png"), QStringLiteral("Photo.jpg")}));
    EXPECT_EQ(ReadBytes(dir.filePath(QStringLiteral("Photo.jpg"))), QByteArray("JPEG bytes"));
    // The _DSCR text has become a TITL below FILE, and RIN, _CLON and _OID are gone.
    EXPECT_EQ(Dump(p->Data->FindChild(u"OBJE")),
              QStringLiteral("1 OBJE\n2 FILE ") + dir.filePath(QStringLiteral("Photo.jpg"))
                  + QStringLiteral("\n3 TITL Am Strand\n2 TITL Photo\n2 FORM jpg"));
    EXPECT_EQ(p->Data->GetChild(3)->GetValueByPath(u"FILE"), dir.filePath(QStringLiteral("house.png")));
    // Child 5 is the fourth OBJE; the refused file keeps its web address.
    EXPECT_EQ(p->Data->GetChild(5)->GetValueByPath(u"FILE"), base + QStringLiteral("/run/tool.exe"));
}
