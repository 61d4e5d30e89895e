#pragma once
#include "common/Ceiling.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// One request as the server read it.
struct HttpSimRequest
{
    std::string strRequestLine; // verbatim, without its line end
    std::string strMethod;
    std::string strTarget; // as sent: origin form, or absolute form through a proxy
    std::vector<std::pair<std::string, std::string>> headers;
    std::string strBody;

    // First header of that name (any case); empty when absent.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
    // The target's path and query, also for the absolute form.
    std::string Path() const;
    std::string Query() const;
};

struct HttpSimResponse
{
    enum class Mode {
        Normal,
        Stall, // read the request, never answer, keep the connection open
        Close, // read the request and close the connection without a word
    };
    Mode mode = Mode::Normal;
    int nStatus = 200;
    std::string strReason; // empty: the usual phrase
    std::vector<std::pair<std::string, std::string>> headers;
    std::string strBody;
    // Without a length the body ends when the connection closes.
    bool bContentLength = true;
    // Above 0: the head and the body go out in pieces of this many bytes, one
    // send each, with nPieceDelayMs between them.
    std::size_t nPieceSize = 0;
    int nPieceDelayMs = 0;
    // The connection is closed right after the answer, without announcing it.
    bool bCloseAfter = false;

    static HttpSimResponse Text(int nStatus, std::string body, std::string contentType = "text/html");
};

// A loopback HTTP/1.1 server on its own threads for tests: a handler answers
// each request; Basic credentials for the server and for a proxy can be
// required (401 and 407 with a challenge); connections can be refused; every
// request line is recorded as sent.
class HttpSimServer
{
public:
    using Handler = std::function<HttpSimResponse(const HttpSimRequest&)>;

    explicit HttpSimServer(Handler handler = {});
    ~HttpSimServer();
    HttpSimServer(const HttpSimServer&) = delete;
    HttpSimServer& operator=(const HttpSimServer&) = delete;

    std::uint16_t Port() const { return m_nPort; }
    void SetHandler(Handler handler);

    // An empty user name turns the check off. The challenge is the value of
    // the WWW-Authenticate (or Proxy-Authenticate) header.
    void RequireServerBasic(std::string user, std::string password,
                            std::string challenge = "Basic realm=\"sim\"");
    void RequireProxyBasic(std::string user, std::string password,
                           std::string challenge = "Basic realm=\"proxy\"");

    // Socket send buffer of connections accepted from now on (0: the system's),
    // so a slow reader holds back the sender sooner.
    void SetSendBufferSize(int nBytes);

    // Connections served one after another in the order they came, as the
    // small server of a device does: a request is answered only once the
    // connections before it are done.
    void SetOneAtATime(bool bOneAtATime);
    // Socket receive buffer of connections accepted from now on (0: the
    // system's), so a server that stops reading holds back the sender sooner.
    void SetReceiveBufferSize(int nBytes);
    // The next request body stops being read once nBytes of it arrived,
    // until ReleaseBody: the sender is held in the middle of its upload.
    // nSkip such bodies go through first (the second file of a run).
    void HoldBodyAfter(std::size_t nBytes, int nSkip = 0);
    bool WaitForBodyHeld(int nTimeoutMs = test::kHangCeilingMs) const;
    bool IsBodyHeld() const;
    void ReleaseBody();

    // While set, connections are refused (the port stays reserved).
    void SetRefuse(bool bRefuse);

    std::vector<HttpSimRequest> Requests() const;
    std::vector<std::string> RequestLines() const;
    void ClearRequests();
    // True once at least n requests arrived; the time is a ceiling against a
    // hang (see common/Ceiling.h).
    bool WaitForRequests(std::size_t n, int nTimeoutMs = test::kHangCeilingMs) const;
    int ConnectionCount() const;

    // 200 with the whole content, or 206 with the asked tail when a
    // "Range: bytes=n-" header is present and ranges are honoured.
    static HttpSimResponse ServeContent(const HttpSimRequest& request, const std::string& content,
                                        bool bHonourRange);
    static std::string BasicCredentials(const std::string& user, const std::string& password);

private:
    void AcceptLoop();
    // nTurn: the connection's place in the order of arrival.
    void ServeConnection(int fd, std::uint64_t nTurn);
    bool SendAll(int fd, const char* p, std::size_t n);
    bool Pause(int nMs);
    HttpSimResponse Answer(const HttpSimRequest& request);

    struct Impl;
    std::unique_ptr<Impl> m_p;
    std::uint16_t m_nPort = 0;
};

// Keeps a loopback port bound but not listening, so connecting to it is refused.
class RefusedPort
{
public:
    RefusedPort();
    ~RefusedPort();
    std::uint16_t Port() const { return m_nPort; }

private:
    int m_fd = -1;
    std::uint16_t m_nPort = 0;
};

} // namespace sim
