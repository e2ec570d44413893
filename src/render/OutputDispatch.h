#pragma once
// The one road from every output command of the main window (lists,
// charts, books, sheets) to its preview, printer, file or clipboard.  The
// areas that own a product install its runner; a command whose product has
// no runner yet stays disabled.  The last request is kept, so that printer
// setup, options and saving from an open preview make the same product
// again without asking.

#include <QList>
#include <QString>

#include <functional>

namespace wzk {

enum class TOutputKind { List = 0, ChartPages = 1, Book = 2, Sheet = 3, Poster = 4 };

// Where the product goes; Preview and File carry the codes the list
// generators test (120 printer with preview, 119 file).
enum class TOutputTarget { Preview = 120, File = 119, Printer = 121, Clipboard = 122 };

struct TOutputRequest {
    TOutputKind Kind = TOutputKind::List;
    int Page = -1;          // list kind, chart page or book type; -1 the stored one
    TOutputTarget Target = TOutputTarget::Preview;
    bool Rerun = false;     // no questions: the persons chosen before
    QString Command;        // the action that asked (empty for re-runs)
};

using TOutputRunner = std::function<bool(const TOutputRequest&)>;

class TOutputDispatch {
public:
    void Install(TOutputKind kind, TOutputRunner runner);
    bool CanRun(TOutputKind kind) const;
    TOutputRunner Runner(TOutputKind kind) const { return m_runners[int(kind)]; }
    // Runs the product's runner; false when none is installed or it made
    // nothing.
    bool Run(const TOutputRequest& request);
    // The last product again for the target, without questions.
    bool Rerun(TOutputTarget target);
    const TOutputRequest& Last() const { return m_last; }
    // Every request that reached the dispatch is also told here (tests).
    std::function<void(const TOutputRequest&)> Observer;

private:
    TOutputRunner m_runners[5];
    TOutputRequest m_last;
};

TOutputDispatch& OutputDispatch();

// The main window's output commands (tool buttons and the submenus whose
// items carry the page) and the product each starts.
struct TOutputCommand {
    QString Action;
    TOutputKind Kind;
};
QList<TOutputCommand> OutputCommands();

}  // namespace wzk
