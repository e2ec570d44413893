#pragma once
// A tab widget whose captions all stay in sight on a narrow window, cut
// fairly: the longest captions give way first, short ones stay whole.  Qt's
// own bar takes the same width from every tab, so "Daten" became "Da…"
// while "Eltern/Geschwister" kept most of its text.

#include <QTabWidget>

namespace wzk {

class TFairTabWidget : public QTabWidget {
public:
    explicit TFairTabWidget(QWidget* parent = nullptr);
};

// The widest a tab may be so that tabs of the given full widths fit into
// available pixels when only the ones wider than it are cut; INT_MAX when
// all fit whole.
int FairTabWidthCap(QList<int> widths, int available);

}  // namespace wzk
