#include "research/InternetSearch.h"

#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/OpenDispatcher.h"
#include "research/OnlineRequests.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"

#include <QTimer>

#include <algorithm>

namespace wzk {

namespace {

// Persons whose stored answers stand are passed over in batches, so a large
// file does not hold the event loop.
constexpr int kPassOverBatch = 500;

TInternetSearchThread* g_search = nullptr;

// The reverse of a walk that takes each person before its father's line and
// that before its mother's line, every person once.
void CollectAncestorWalk(TPerson* root, QSet<TPerson*>& seen, QList<TPerson*>& walk)
{
    QList<TPerson*> stack{root};
    while (!stack.isEmpty()) {
        TPerson* p = stack.takeLast();
        if (!p || seen.contains(p))
            continue;
        seen.insert(p);
        walk.append(p);
        stack.append(p->GetMother());
        stack.append(p->GetFather());
    }
}

}  // namespace

TInternetSearchThread::TInternetSearchThread(QObject* parent)
    : QObject(parent), client_(new TMatchingClient(this)), random_(quint32(CountListedPersons(PersonListAnchor)))
{
    total_ = CountListedPersons(PersonListAnchor);
    TPersonObserver observer;
    observer.PersonRemovedOrReplaced = [this](TPerson* removed, TPerson*) { PersonLeaves(removed); };
    observer.DataCleared = [this] { Terminate(); };
    observer_ = AddPersonObserver(observer);
}

TInternetSearchThread::~TInternetSearchThread()
{
    RemovePersonObserver(observer_);
    client_->Abort();
    ServiceClock().Cancel();
}

void TInternetSearchThread::Execute()
{
    running_ = true;
    terminated_ = false;
    endStatus_ = 0;
    if (!serviceSet_)
        service_ = MatchingServiceSettings();
    options_ = MatchRequestOptions();
    options_.clientKey = service_.clientKey;
    QSet<TPerson*> seen;
    QList<TPerson*> walk;
    if (StartPerson)
        CollectAncestorWalk(StartPerson, seen, walk);
    if (CurrentPerson)
        CollectAncestorWalk(CurrentPerson, seen, walk);
    std::reverse(walk.begin(), walk.end());
    ancestors_ = walk;
    ancestorSet_ = seen;
    index_ = 0;
    walker_ = FirstPerson(PersonListAnchor);
    backOffMs_ = 0;
    Continue(0);
}

void TInternetSearchThread::Terminate()
{
    if (!running_)
        return;
    terminated_ = true;
    client_->Abort();
    ServiceClock().Cancel();
    Finish();
}

TPerson* TInternetSearchThread::Current()
{
    if (index_ < ancestors_.size())
        return ancestors_[index_];
    // the walk's ancestors were asked already
    while (walker_ && ancestorSet_.contains(walker_))
        walker_ = walker_->GetNext();
    return walker_;
}

void TInternetSearchThread::Advance()
{
    ++searched_;
    if (index_ < ancestors_.size())
        ++index_;
    else if (walker_)
        walker_ = walker_->GetNext();
}

void TInternetSearchThread::Continue(int delayMs)
{
    if (!running_)
        return;
    if (delayMs <= 0) {
        QTimer::singleShot(0, this, [this] { Step(); });
        return;
    }
    // whole steps of 100 ms, as the pauses are counted
    ServiceClock().After((delayMs + 99) / 100 * 100, [this] { Step(); });
}

void TInternetSearchThread::Step()
{
    if (!running_ || asking_)
        return;
    if (terminated_ || !OnlineSearchActive) {
        Finish();
        return;
    }
    if (OnlineSearchPaused) {
        ServiceClock().After(100, [this] { Step(); });
        return;
    }
    const QDate today = ServiceClock().Today();
    for (int passed = 0; passed < kPassOverBatch; ++passed) {
        TPerson* person = Current();
        if (!person) {
            Finish();
            return;
        }
        if (MatchSearchDue(person, today, Options().InternetSearchDays, options_.leaveOutLiving)) {
            asking_ = person;
            askingForgotten_ = false;
            ++requests_;
            const QString body = GetMatchingRequestJson(person, options_);
            client_->Send(service_, body, [this](const TMatchReply& reply) { TakeAnswer(reply); });
            return;
        }
        DealtWith(ReadInetCount(person, u"_MHRM"), ReadInetCount(person, u"_MHSM"), person);
    }
    Continue(0);
}

void TInternetSearchThread::DealtWith(int record, int smart, TPerson* person)
{
    if (record > 0 || smart > 0)
        AddOrUpdateInternetHit(person, record, smart);
    tries_ = 0;
    Advance();
}

void TInternetSearchThread::TakeAnswer(const TMatchReply& reply)
{
    if (!running_)
        return;
    // A save in progress may turn the event loop (its progress): the answer
    // waits until the file is written, the person still watched for deletion.
    if (OnlineSearchPaused) {
        ServiceClock().After(100, [this, reply] { TakeAnswer(reply); });
        return;
    }
    TPerson* person = askingForgotten_ ? nullptr : asking_;
    asking_ = nullptr;
    Answered(person, reply);
}

void TInternetSearchThread::Answered(TPerson* person, const TMatchReply& reply)
{
    if (!running_)
        return;
    if (!person) {
        // the person left the data meanwhile; the walk already points past it
        Continue(0);
        return;
    }
    if (reply.status == 200) {
        if (StoreBackgroundMatchResult(person, reply, options_.matchOption, ServiceClock().Today()))
            emit MatchesFound();
        failuresInRow_ = 0;
        backOffMs_ = qMax(0, backOffMs_ - 10);
        DealtWith(ReadInetCount(person, u"_MHRM"), ReadInetCount(person, u"_MHSM"), person);
        Continue(backOffMs_);
        return;
    }
    if (reply.status == -1 || reply.status == kMatchNotSetUp) {
        endStatus_ = reply.status;
        Finish();
        return;
    }
    if (reply.status != 429)
        backOffMs_ += int(random_.bounded(512));
    if (++tries_ >= kMaxTries) {
        // given up for this run: asked again on the next one
        if (++failuresInRow_ >= kMaxFailuresInRow) {
            Finish();
            return;
        }
        Advance();
        tries_ = 0;
    }
    Continue(reply.status == 429 ? kBusyWaitMs : backOffMs_);
}

void TInternetSearchThread::PersonLeaves(TPerson* removed)
{
    if (!running_)
        return;
    if (asking_ == removed)
        askingForgotten_ = true;
    if (walker_ == removed)
        walker_ = removed->GetNext();
    if (ancestorSet_.remove(removed)) {
        const qsizetype at = ancestors_.indexOf(removed);
        if (at >= 0) {
            ancestors_.removeAt(at);
            if (at < index_)
                --index_;
        }
    }
    // the next person replaces the removed one in the count
    --total_;
}

void TInternetSearchThread::Finish()
{
    if (!running_)
        return;
    running_ = false;
    client_->Abort();
    asking_ = nullptr;
    ancestors_.clear();
    ancestorSet_.clear();
    walker_ = nullptr;
    emit Finished();
}

// ---------------------------------------------------------------- program-wide

TInternetSearchHooks& InternetSearchHooks()
{
    static TInternetSearchHooks hooks;
    return hooks;
}

TInternetSearchThread* InternetSearchThread() { return g_search; }

bool InternetSearchRunning() { return g_search && g_search->Running(); }

void StopInternetSearch()
{
    TInternetSearchHooks& h = InternetSearchHooks();
    if (h.ShowAnimation)
        h.ShowAnimation(false);
    // also when the switch was cleared already: the data may be about to go
    if (g_search)
        g_search->Terminate();
}

void FreeInternetSearch()
{
    if (g_search)
        g_search->Terminate();
    delete g_search;
    g_search = nullptr;
}

void StartInternetSearch()
{
    // the end of a search still running clears the switch its caller just set
    const bool on = OnlineSearchActive;
    StopInternetSearch();
    OnlineSearchActive = on;
    TInternetSearchHooks& h = InternetSearchHooks();
    if (h.SetButtonImage)
        h.SetButtonImage(QStringLiteral("internet_search"));
    if (g_search) {
        g_search->Terminate();
        g_search->deleteLater();
    }
    g_search = new TInternetSearchThread();
    QObject::connect(g_search, &TInternetSearchThread::MatchesFound, [] {
        if (InternetSearchHooks().SetButtonImage)
            InternetSearchHooks().SetButtonImage(QStringLiteral("internet_search_found"));
    });
    TInternetSearchThread* search = g_search;
    QObject::connect(search, &TInternetSearchThread::Finished, [search] {
        TInternetSearchHooks& hooks = InternetSearchHooks();
        // A search that could not go on keeps its image (found only when it
        // found something before) and says why it ended.
        const int status = search->EndStatus();
        if (status == 0 && hooks.SetButtonImage)
            hooks.SetButtonImage(QStringLiteral("internet_search_found"));
        if (hooks.ShowAnimation)
            hooks.ShowAnimation(false);
        OnlineSearchActive = false;
        if (hooks.Ended)
            hooks.Ended();
        if (status != 0) {
            const QString key = status == kMatchNotSetUp ? QStringLiteral("OnlineServiceNotSetUp")
                                                         : QStringLiteral("BackgroundSearchUnreachable");
            ShowMessageBox(TranslateKey(key), MB_OK | MB_ICONWARNING, key);
        }
    });
    g_search->Execute();
    if (h.ShowAnimation)
        h.ShowAnimation(true);
}

}  // namespace wzk
