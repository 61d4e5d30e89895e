#pragma once
#include "comm/CWinHttpHandle.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

// One complete, blocking HTTP exchange on the calling thread.

struct SHttpRequest
{
    HINTERNET hSession = nullptr; // a CWinHttpSession's handle
    QString strServer;
    std::uint16_t nPort = 0; // 0: 80
    // Basic credentials, sent only when the user name is not empty.
    QString strUserName;
    QString strPassword;
    int nTimeout = 0; // seconds, for connecting and for each stall while sending or receiving; 0 none
    int nDeadlineMs = 0; // the whole exchange, however steadily it moves; 0 none
    QString strVerb;
    QString strObjectPath;
    QString strBody; // goes out as 8-bit text
    // Asked while the exchange waits; true stops it at once (a controller's
    // stop). Empty: never.
    std::function<bool()> isAborted;
};

struct SHttpResponse
{
    QByteArray strBody;  // everything read, in arrival order
    QString strStatus;   // "Status code is %d\n" and the answer's raw headers
    QString strError;    // why the exchange failed; empty on success
    int nStatusCode = 0; // the answer's status code; 0 without an answer
};

// Largest body read; the rest is dropped and reported as a read error.
constexpr qsizetype kMaxHttpResponseBody = 4 * 1024 * 1024;

// True when an answer was received and read (any status code); false with
// the reason in strError otherwise.
bool ExecuteHttpRequest(const SHttpRequest& request, SHttpResponse& response);
