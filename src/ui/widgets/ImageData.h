#pragma once
// The program's image collections: pictures of buttons and tool bars that
// the forms take by name from the collections "ic" (logo and portable
// badge), "ic32", "ic48" and "ic64".  An entry whose name ends in " dis" is
// the disabled picture of the entry without that ending.  Pictures are taken
// from the resources (":/images/<collection>/<name>.png") where the build
// holds them; otherwise a plain picture is drawn: the logo as the product's
// name, the badge as a label, every other entry as its first letter on a
// tile (grey for " dis").

#include <QIcon>
#include <QPixmap>
#include <QStringList>

namespace wzk {

class TImageData {
public:
    // The entry names of a collection in their order; empty for another name.
    static const QStringList& Names(const QString& collection);
    // The picture of an entry at a size; null for an unknown entry.
    static QPixmap Picture(const QString& collection, const QString& name, const QSize& size);
    // An icon with the entry's picture and, where the collection has one,
    // its " dis" picture for the disabled state.
    static QIcon Icon(const QString& collection, const QString& name);
};

}  // namespace wzk
