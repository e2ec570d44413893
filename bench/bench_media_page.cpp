// Opening the media page of a person with many pictures in the person
// editor: N (200) JPEG files of 1600 x 1200 pixels attached to one person;
// the page is shown and the time to its first paint measured (the list with
// its captions, before any picture is decoded), then the time until every
// thumbnail has come in from the workers.  Prints both for R rounds and
// their medians (the aim: first paint under 100 ms whatever N).
// Usage: bench_media_page [--pictures N] [--rounds R]

#include "BenchSupport.h"

#include "core/AllData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/TagInfo.h"
#include "settings/Optionen.h"
#include "ui/editor/EingabeForm.h"
#include "ui/editor/MediaThumbs.h"
#include "ui/editor/PersonMediaPage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace wzk;

namespace {

// Notes the first paint of the list's window.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int pictures = 200, rounds = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--pictures"))
            pictures = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--rounds"))
            rounds = args[i + 1].toInt();
    }
    const QString tags = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedcomTags.ini"));
    auto tagInfo = std::make_unique<TGedcomTagInfo>(tags, QString(), 1033);
    TagInfo = tagInfo.get();
    Options().InputMode = 2;

    QTemporaryDir dir;
    QElapsedTimer made;
    made.start();
    auto* person = new TPerson(true);
    person->SetGivenNames(QStringLiteral("Anna"));
    person->SetSurname(QStringLiteral("Bilder"));
    person->SetSex(2);
    InsertPersonSorted(person);
    for (int i = 0; i < pictures; ++i) {
        QImage image(1600, 1200, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 160, 200));
        QPainter(&image).drawEllipse(200, 200, 1200, 800);
        const QString file = dir.filePath(QStringLiteral("photo-%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        image.save(file, "JPEG", 85);
        TMyData* obje = person->AddChildByPath(u"OBJE", QString());
        obje->AddChildByPath(u"FILE", file);
        obje->AddChildByPath(u"TITL", QStringLiteral("Photo %1").arg(i));
    }
    std::printf("%d pictures of 1600 x 1200 made in %.0f ms\n", pictures, double(made.elapsed()));

    std::vector<double> firstPaint, allThumbs;
    TEingabeForm form;
    form.resize(1000, 700);
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
    QListWidget* view = form.MediaPage()->PicView;
    FirstPaint watch;
    view->viewport()->installEventFilter(&watch);
    for (int r = 0; r < rounds; ++r) {
        form.ShowPerson(nullptr);
        form.hide();
        QApplication::processEvents();
        watch.painted = false;
        QElapsedTimer t;
        t.start();
        form.ShowPerson(person);
        pages->setCurrentIndex(epMedia);
        form.show();
        while (!watch.painted && t.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        firstPaint.push_back(double(t.nsecsElapsed()) / 1e6);
        while (PendingThumbnails(view) > 0 && t.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        allThumbs.push_back(double(t.nsecsElapsed()) / 1e6);
        std::printf("round %d: first paint %.1f ms, all %d thumbnails %.1f ms (%d items)\n", r + 1, firstPaint.back(),
                    pictures, allThumbs.back(), view->count());
    }
    std::printf("median: first paint %.1f ms, all thumbnails %.1f ms\n", Median(firstPaint), Median(allThumbs));
    form.ShowPerson(nullptr);
    TagInfo = nullptr;
    return 0;
}
