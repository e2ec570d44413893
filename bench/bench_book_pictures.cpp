// Pictures in a book: N (500) different JPEG photographs of 1600 x 1200
// pixels, placed M (4000) times as person pictures of 40 points and once
// each as a picture of 100 points, at the resolution option D (2: 300 dpi).
// Prints the time to place them, the pictures stored and the bytes the
// document holds for them (the aim: a few tens of kilobytes a picture,
// never the bitmaps' megabytes).
// Usage: bench_book_pictures [--pictures N] [--placements M] [--dpi D]

#include "BenchSupport.h"

#include "books/BookDocument.h"
#include "books/BookPictures.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "settings/OptionTable.h"
#include "settings/Optionen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace wzk;

namespace {

int ArgValue(const QStringList& args, const char* name, int fallback)
{
    const int i = int(args.indexOf(QString::fromLatin1(name)));
    return i >= 0 && i + 1 < args.size() ? qMax(1, args[i + 1].toInt()) : fallback;
}

// A photograph-like picture: gradients and a few shapes, different per index.
QImage Photograph(int index)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 1200);
    sky.setColorAt(0, QColor::fromHsv(index * 37 % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv(index * 53 % 360, 200, 90));
    p.fillRect(image.rect(), sky);
    p.setBrush(QColor::fromHsv(index * 71 % 360, 180, 200));
    p.drawEllipse(QPoint(400 + index % 800, 600), 300, 380);
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int pictures = ArgValue(args, "--pictures", 500);
    const int placements = ArgValue(args, "--placements", 4000);
    ResetOptionsToDefaults();
    Options().BookPicDpi = ArgValue(args, "--dpi", 2) % 4;

    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    QStringList files;
    for (int i = 0; i < pictures; ++i) {
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        Photograph(i).save(path, "JPEG", 90);
        files << path;
    }
    bench::Report(timer, QStringLiteral("%1 photographs written").arg(pictures));

    AllData = new TAllData();
    std::vector<std::unique_ptr<TPerson>> persons;
    for (int i = 0; i < pictures; ++i) {
        auto person = std::make_unique<TPerson>(false);
        TMyData* obje = person->Data->NewChild(QStringLiteral("OBJE"));
        obje->NewChild(QStringLiteral("FILE"))->SetValueRaw(files[i]);
        person->Data->NewChild(QStringLiteral("SEX"))->SetValueRaw(i % 2 ? QStringLiteral("M") : QStringLiteral("F"));
        persons.push_back(std::move(person));
    }

    TDOCXReadWrite document;
    timer.restart();
    for (int i = 0; i < placements; ++i) {
        TAXWLogPara* para = document.Editor.Paras.AppendPara(QString());
        InsertPersonPicture(para, persons[size_t(i % pictures)].get(), 40, false, nullptr, nullptr, nullptr, false);
    }
    bench::Report(timer, QStringLiteral("%1 person pictures placed").arg(placements));
    for (int i = 0; i < pictures; ++i)
        InsertPictureFile(document.Editor.Paras.AppendPara(QString()), files[i], 100, false);
    bench::Report(timer, QStringLiteral("%1 pictures of 100 points placed").arg(pictures));

    qint64 bytes = 0;
    for (int i = 0; i < document.Editor.Pictures.Count(); ++i)
        bytes += document.Editor.Pictures.At(i)->Bytes().size();
    std::printf("stored pictures: %d, %.1f MiB, %.1f KiB a picture; peak memory %.0f MiB\n",
                document.Editor.Pictures.Count(), bytes / 1048576.0,
                bytes / 1024.0 / qMax(1, document.Editor.Pictures.Count()), bench::PeakMemoryMiB());
    persons.clear();
    FreeingAll = true;
    delete AllData;
    AllData = nullptr;
    return 0;
}
