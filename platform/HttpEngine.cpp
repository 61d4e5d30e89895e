/*
 * Runs every libcurl multi-handle transfer on one background thread owned by the process-wide
 * engine. Other threads hand work to it through a task queue and wake its poll with
 * curl_multi_wakeup. Each loop runs the queued tasks, drives the transfers, reports finished ones
 * to their owners, then sleeps in a poll unless more tasks wait. Invoke blocks until its task has
 * run; Post does not. Shutdown sets a stop flag, joins the thread, then detaches the handles still
 * active.
 */
#include "platform/HttpEngine.h"

#include <curl/curl.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace plat {

void EnsureCurlInitialised()
{
    static std::once_flag once;
    // call_once makes concurrent first callers wait until the single global init has finished.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

struct Task
{
    std::function<void()> fn;
    // Set when the task has run, for a waiting Invoke; null for Post.
    std::shared_ptr<bool> pDone;
};

} // namespace

struct HttpEngine::Impl
{
    CURLM* pMulti = nullptr;
    std::thread thread;
    std::thread::id idThread;
    std::mutex mutex;
    std::condition_variable ran;
    std::deque<Task> tasks;
    bool bStop = false;
    // Set by the engine thread as it leaves its loop; from then on Invoke runs fn on the caller
    // and Post drops fn.
    bool bStopped = false;
    // Only true around curl_multi_perform, when curl callbacks can run; Add refuses handles then.
    bool bInPerform = false;
    std::unordered_map<CURL*, ITransfer*> active;

    void Run();
    bool RunTasks();
};

HttpEngine& HttpEngine::Instance()
{
    static HttpEngine engine;
    return engine;
}

HttpEngine::HttpEngine()
    : m_p(new Impl)
{
    EnsureCurlInitialised();
    m_p->pMulti = curl_multi_init();
    m_p->thread = std::thread([this] { m_p->Run(); });
    std::unique_lock lock(m_p->mutex);
    // Waits until Run has published its thread id, so IsEngineThread is right as soon as the
    // constructor returns.
    m_p->ran.wait(lock, [this] { return m_p->idThread != std::thread::id(); });
}

HttpEngine::~HttpEngine()
{
    {
        std::lock_guard lock(m_p->mutex);
        m_p->bStop = true;
    }
    // Ends a poll wait of up to a second, so the thread notices bStop at once.
    curl_multi_wakeup(m_p->pMulti);
    m_p->thread.join();
    // Handles still running are detached here without any OnTransferDone call.
    for (auto& [pEasy, pOwner] : m_p->active)
        curl_multi_remove_handle(m_p->pMulti, pEasy);
    m_p->active.clear();
    curl_multi_cleanup(m_p->pMulti);
    delete m_p;
}

bool HttpEngine::IsEngineThread() const
{
    return std::this_thread::get_id() == m_p->idThread;
}

bool HttpEngine::InCurlCallback() const
{
    return IsEngineThread() && m_p->bInPerform;
}

bool HttpEngine::Add(CURL* pEasy, ITransfer* pOwner)
{
    if (m_p->bInPerform || m_p->active.count(pEasy))
        return false;
    if (curl_multi_add_handle(m_p->pMulti, pEasy) != CURLM_OK)
        return false;
    m_p->active[pEasy] = pOwner;
    return true;
}

void HttpEngine::Remove(CURL* pEasy)
{
    auto it = m_p->active.find(pEasy);
    if (it == m_p->active.end())
        return;
    curl_multi_remove_handle(m_p->pMulti, pEasy);
    m_p->active.erase(it);
}

bool HttpEngine::IsActive(CURL* pEasy) const
{
    return m_p->active.count(pEasy) != 0;
}

void HttpEngine::Invoke(const std::function<void()>& fn)
{
    if (IsEngineThread()) {
        fn();
        return;
    }
    // Shared, because the task holding it is destroyed inside RunTasks while this caller may still
    // read the flag.
    auto pDone = std::make_shared<bool>(false);
    {
        std::unique_lock lock(m_p->mutex);
        if (m_p->bStopped) {
            // The engine has shut down (process exit): nothing runs concurrently.
            fn();
            return;
        }
        m_p->tasks.push_back({fn, pDone});
    }
    curl_multi_wakeup(m_p->pMulti);
    std::unique_lock lock(m_p->mutex);
    // Every waiter shares one condition variable; notify_all wakes them all, and each rechecks
    // only its own flag.
    m_p->ran.wait(lock, [&] { return *pDone; });
}

void HttpEngine::Post(std::function<void()> fn)
{
    {
        std::lock_guard lock(m_p->mutex);
        if (m_p->bStopped)
            return;
        m_p->tasks.push_back({std::move(fn), nullptr});
    }
    // On the engine thread no wakeup is needed: the loop checks the queue again before it polls.
    if (!IsEngineThread())
        curl_multi_wakeup(m_p->pMulti);
}

bool HttpEngine::Impl::RunTasks()
{
    std::deque<Task> batch;
    {
        std::lock_guard lock(mutex);
        // Swapping the queue out lets tasks run without the lock, so they may Post again.
        batch.swap(tasks);
    }
    for (Task& task : batch) {
        task.fn();
        if (task.pDone) {
            std::lock_guard lock(mutex);
            *task.pDone = true;
        }
    }
    if (!batch.empty())
        ran.notify_all();
    std::lock_guard lock(mutex);
    // True when tasks arrived during the batch, so Run skips the poll and runs them next.
    return !tasks.empty();
}

void HttpEngine::Impl::Run()
{
    {
        std::lock_guard lock(mutex);
        idThread = std::this_thread::get_id();
    }
    ran.notify_all();
    for (;;) {
        bool bMore = RunTasks();
        {
            std::lock_guard lock(mutex);
            if (bStop) {
                bStopped = true;
                break;
            }
        }
        int nRunning = 0;
        bInPerform = true;
        curl_multi_perform(pMulti, &nRunning);
        bInPerform = false;
        int nLeft = 0;
        while (CURLMsg* pMsg = curl_multi_info_read(pMulti, &nLeft)) {
            if (pMsg->msg != CURLMSG_DONE)
                continue;
            CURL* pEasy = pMsg->easy_handle;
            int code = pMsg->data.result;
            auto it = active.find(pEasy);
            // Removed before OnTransferDone, as ITransfer promises, so the owner may re-add or
            // free the handle; unknown handles are removed too.
            curl_multi_remove_handle(pMulti, pEasy);
            if (it == active.end())
                continue;
            ITransfer* pOwner = it->second;
            active.erase(it);
            pOwner->OnTransferDone(code);
        }
        if (bMore)
            continue;
        {
            std::lock_guard lock(mutex);
            if (!tasks.empty() || bStop)
                continue;
        }
        // Sleeps up to 1000 ms, or until socket activity or a wakeup.
        curl_multi_poll(pMulti, nullptr, 0, 1000, nullptr);
    }
    // Tasks queued while stopping still run, so no Invoke waits forever.
    RunTasks();
    ran.notify_all();
}

} // namespace plat
