// wzk-layer-check SRC
//
// Reads the layer order from SRC/layers.txt (bottom to top) and every
// #include "x/..." of the files under SRC.  A file's layer is its first
// folder (widgets live in the one tree ui/<area>/).  Prints each include of
// a layer above the file's own (a model file including a ui/ file among
// them) as "path:line: ..." and exits 1; also fails on a folder the order
// does not name and on a ui/ folder inside a model layer.  Exit 0 when every
// include points down or sideways within a layer.

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

QString LayerOf(const QString& path)  // path relative to src/
{
    return path.section(QLatin1Char('/'), 0, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: wzk-layer-check SRC\n");
        return 2;
    }
    const QString src = QString::fromLocal8Bit(argv[1]);
    QFile order(src + QStringLiteral("/layers.txt"));
    if (!order.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "%s: cannot be read\n", qPrintable(order.fileName()));
        return 2;
    }
    QHash<QString, int> rank;
    QStringList layers;
    while (!order.atEnd()) {
        const QString line = QString::fromUtf8(order.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            rank.insert(line, int(layers.size()));
            layers << line;
        }
    }

    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([^"]+)\")"));
    int faults = 0, files = 0;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.hpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    for (const QString& full : paths) {
        const QString path = full.mid(src.size() + 1);
        if (!path.contains(QLatin1Char('/')))
            continue;
        const QString own = LayerOf(path);
        if (!rank.contains(own)) {
            std::printf("src/%s: folder \"%s\" is not a layer of layers.txt\n", qPrintable(path),
                        qPrintable(path.section(QLatin1Char('/'), 0, 0)));
            ++faults;
            continue;
        }
        if (own != QLatin1String("ui") && path.contains(QLatin1String("/ui/"))) {
            std::printf("src/%s: widget code outside the ui/ tree\n", qPrintable(path));
            ++faults;
            continue;
        }
        ++files;
        QFile file(full);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int lineNo = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++lineNo;
            const QRegularExpressionMatch m = include.match(line);
            if (!m.hasMatch())
                continue;
            const QString target = m.captured(1);
            if (!target.contains(QLatin1Char('/')) || !rank.contains(target.section(QLatin1Char('/'), 0, 0)))
                continue;  // beside the file, or not one of ours
            const QString layer = LayerOf(target);
            if (rank.value(layer) > rank.value(own)) {
                std::printf("src/%s:%d: includes \"%s\" of layer %s, above its own layer %s\n", qPrintable(path),
                            lineNo, qPrintable(target), qPrintable(layer), qPrintable(own));
                ++faults;
            }
        }
    }
    std::printf("%d files in %d layers checked, %d upward includes\n", files, int(layers.size()), faults);
    return faults ? 1 : 0;
}
