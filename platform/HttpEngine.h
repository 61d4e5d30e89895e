#pragma once
#include <functional>

typedef void CURL;

namespace plat {

// Initialises libcurl once for the process; call before any other curl use.
void EnsureCurlInitialised();

// The one thread on which every asynchronous HTTP transfer runs (a libcurl
// multi handle). Owners add their easy handles here and hear of a transfer's
// end through their ITransfer; all their curl callbacks run on this thread.
class HttpEngine
{
public:
    class ITransfer
    {
    public:
        virtual ~ITransfer() = default;
        // The transfer ended; the handle is already out of the multi handle.
        virtual void OnTransferDone(int curlCode) = 0;
    };

    static HttpEngine& Instance();

    bool IsEngineThread() const;
    // True while curl is inside one of its callbacks on the engine thread;
    // handles must not be added or removed then.
    bool InCurlCallback() const;

    // Engine thread only, outside curl callbacks.
    bool Add(CURL* pEasy, ITransfer* pOwner);
    void Remove(CURL* pEasy);
    bool IsActive(CURL* pEasy) const;

    // Runs fn on the engine thread between transfers' callbacks and returns
    // when it has run. On the engine thread, outside curl callbacks, it runs at once.
    void Invoke(const std::function<void()>& fn);
    // Queues fn for the engine thread's next safe point.
    void Post(std::function<void()> fn);

    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;

private:
    HttpEngine();
    ~HttpEngine();
    struct Impl;
    Impl* m_p;
};

} // namespace plat
