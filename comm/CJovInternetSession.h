#pragma once
#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

// A blocking reader of web addresses for a worker thread: one GET of an http
// or https address, redirects followed, the answer read to its end or to a
// cap, stoppable from another thread through the abort question.
class CJovInternetSession
{
public:
    struct SUrlFile
    {
        // False when the address names nothing the session can open (no
        // http or https address); nothing was sent then.
        bool bOpened = false;
        // An HTTP_ERROR_ number when the exchange failed; 0 otherwise.
        std::uint32_t dwError = 0;
        int nStatusCode = 0; // of the last answer; 0 without one
        QByteArray body;     // at most the cap
        bool bTruncated = false; // the answer went on beyond the cap
    };

    // The agent names the program in each request; the context is the
    // caller's, kept for it.
    CJovInternetSession(const QString& strAgent, std::uint32_t dwContext);

    std::uint32_t GetContext() const { return m_dwContext; }

    // How long a server that sends nothing is waited for. A test lengthens it
    // far beyond what it looks for, so a wait that was cut is told from one
    // that ran out.
    static inline std::atomic<long> s_nStallSeconds{30};

    // isAborted is asked at least every 50 ms while the exchange waits; a
    // true answer ends it with HTTP_ERROR_OPERATION_CANCELLED.
    SUrlFile OpenURL(const QString& strUrl, qsizetype nMaxBody,
                     const std::function<bool()>& isAborted = {}) const;

private:
    const QString m_strAgent;
    const std::uint32_t m_dwContext;
};
