#pragma once
// What the list benchmarks share: the user interface that answers the file
// choice with the next list file, the start person of the descendant lists,
// and the run of a table of lists, each written as an HTML file and timed.

#include "BenchSupport.h"

#include "core/Person.h"
#include "core/PersonList.h"
#include "lists/ListEngine.h"
#include "services/UiService.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace wzk::bench {

class ListBenchUi final : public SilentUserInterface {
public:
    bool ChooseFile(const FileDialogRequest&, FileDialogAnswer& answer) override
    {
        answer.path = path;
        answer.filterIndex = 3;  // ".htm" in the list file types
        return true;
    }
    void SetStatusText(const QString& text) override { status = text; }
    QString path, status;
};

// A person without parents with the most children: the start of the
// descendant lists.
inline TPerson* PersonWithMostChildren()
{
    TPerson* best = nullptr;
    int most = -1;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        if (p->GetFather() || p->GetMother())
            continue;
        if (const int n = p->ChildCount(); n > most) {
            most = n;
            best = p;
        }
    }
    return best;
}

struct BenchList {
    const char* name;
    std::function<void()> setup;
    std::function<bool()> run;
};

// Each list into its own HTML file; prints its time and the file's size.
inline void RunListsAsHtml(ListBenchUi& ui, const QTemporaryDir& dir, const std::vector<BenchList>& lists)
{
    QElapsedTimer timer;
    int i = 0;
    for (const BenchList& l : lists) {
        l.setup();
        ui.path = dir.filePath(QStringLiteral("list%1.htm").arg(++i));
        ListEngine().OutputFormat = lfHtml;
        timer.restart();
        if (!l.run()) {
            std::printf("%s: failed\n", l.name);
            continue;
        }
        Report(timer, QStringLiteral("%1 (%2 KiB)").arg(QString::fromLatin1(l.name)).arg(QFileInfo(ui.path).size() / 1024));
    }
}

}  // namespace wzk::bench
