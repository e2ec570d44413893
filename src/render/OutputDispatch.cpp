/*
 * Keeps one runner for each output kind and hands a request to the runner of its kind. Run tells
 * the observer, looks the runner up and remembers the request; Rerun sends a changed copy of that
 * request back through Run.
 */
#include "render/OutputDispatch.h"

namespace wzk {

void TOutputDispatch::Install(TOutputKind kind, TOutputRunner runner)
{
    m_runners[int(kind)] = std::move(runner);
}

bool TOutputDispatch::CanRun(TOutputKind kind) const
{
    return bool(m_runners[int(kind)]);
}

bool TOutputDispatch::Run(const TOutputRequest& request)
{
    if (Observer)
        Observer(request);
    const TOutputRunner& runner = m_runners[int(request.Kind)];
    if (!runner)
        return false;
    // Stored before the runner answers, so a request that fails is remembered too. A re-run is not
    // stored and leaves the first target in place.
    if (!request.Rerun)
        m_last = request;
    // the runner may install or re-run; keep our copy
    const TOutputRunner run = runner;
    return run(request);
}

bool TOutputDispatch::Rerun(TOutputTarget target)
{
    TOutputRequest again = m_last;
    again.Target = target;
    again.Rerun = true;
    again.Command.clear();
    return Run(again);
}

TOutputDispatch& OutputDispatch()
{
    static TOutputDispatch dispatch;
    return dispatch;
}

QList<TOutputCommand> OutputCommands()
{
    return {
        {QStringLiteral("TBListeDrucken"), TOutputKind::List},
        {QStringLiteral("Erstellen1"), TOutputKind::List},
        {QStringLiteral("TBTafelDrucken"), TOutputKind::Poster},
        {QStringLiteral("Tafel1"), TOutputKind::Poster},
        {QStringLiteral("TBBuchDrucken"), TOutputKind::Book},
        {QStringLiteral("Buch1"), TOutputKind::Book},
    };
}

}  // namespace wzk
