#pragma once
// The background record-matching search: asks the matching service about
// the persons of the open data one after the other (first the ancestors of
// the start person and of the navigator's person, then the person list in
// order) and stores the answers in their "_INET" lines and the hit list.
//
// It runs on the main thread as a chain of steps: the request is built from
// the data between two events, the exchange runs in the network stack and
// its answer comes back as an event, so the window never waits and no other
// thread touches the data.  Pauses (a refusal for too many requests, the
// back-off after failures, a save in progress) are timers of ServiceClock().
// A person that keeps failing is given up after kMaxTries, the whole search
// after kMaxFailuresInRow persons in a row without an answer.

#include "research/OnlineMatching.h"

#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>

#include <functional>

namespace wzk {

class TPerson;

class TInternetSearchThread : public QObject {
    Q_OBJECT
public:
    explicit TInternetSearchThread(QObject* parent = nullptr);
    ~TInternetSearchThread() override;

    // The service asked; by default the settings' one when the search starts.
    void SetService(const TMatchingService& service) { service_ = service; serviceSet_ = true; }
    void Execute();
    void Terminate();
    bool Running() const { return running_; }
    int Total() const { return total_; }
    int Searched() const { return searched_; }
    int RequestsSent() const { return requests_; }
    // Why the last run ended early: kMatchNotSetUp or -1 (no connection);
    // 0 when it went through or was stopped.
    int EndStatus() const { return endStatus_; }
    TMatchingClient& Client() { return *client_; }

    static constexpr int kMaxTries = 3;
    static constexpr int kMaxFailuresInRow = 10;
    static constexpr int kBusyWaitMs = 60000;

signals:
    void Finished();
    void MatchesFound();  // a stored count above 0

private:
    void Step();
    void TakeAnswer(const TMatchReply& reply);
    void Answered(TPerson* person, const TMatchReply& reply);
    void DealtWith(int record, int smart, TPerson* person);
    void Advance();
    TPerson* Current();
    void Continue(int delayMs);
    void Finish();
    void PersonLeaves(TPerson* removed);

    TMatchingService service_;
    bool serviceSet_ = false;
    TMatchRequestOptions options_;
    TMatchingClient* client_ = nullptr;
    QList<TPerson*> ancestors_;
    QSet<TPerson*> ancestorSet_;
    int index_ = 0;
    TPerson* walker_ = nullptr;
    TPerson* asking_ = nullptr;  // the person whose answer is awaited
    bool askingForgotten_ = false;
    int total_ = 0, searched_ = 0, requests_ = 0;
    int backOffMs_ = 0, tries_ = 0, failuresInRow_ = 0;
    bool running_ = false, terminated_ = false;
    int endStatus_ = 0;
    QRandomGenerator random_;
    int observer_ = -1;
};

// Hooks of the main window: the TBInternet image ("internet_search" while
// searching, "internet_search_found" after a search that went through, back
// to "internet_search" with a message when the service is not set up or
// cannot be reached), the search animation, and the end (the search
// window's buttons).
struct TInternetSearchHooks {
    std::function<void(const QString& image)> SetButtonImage;
    std::function<void(bool on)> ShowAnimation;
    std::function<void()> Ended;
};
TInternetSearchHooks& InternetSearchHooks();

// The one search object (null before the first start).
TInternetSearchThread* InternetSearchThread();
// Stops a running search and starts a new one; the caller has asked for
// consent and set OnlineSearchActive.
void StartInternetSearch();
// Ends a running search; OnlineSearchActive stays as it is.
void StopInternetSearch();
bool InternetSearchRunning();
// Frees the search object (shutdown).
void FreeInternetSearch();

}  // namespace wzk
