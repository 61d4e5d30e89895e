/*
 * Simulates a thermostat's firmware web server on top of HttpSimServer. Every request goes through
 * Handle and then Answer, which routes the version read, the reboot and the two uploads. The
 * setters and the handler share one mutex-guarded state. An IMG upload answered 200 stores a
 * pending fwversion that only the next reboot applies, while a BIN upload answered 200 changes
 * htmlversion at once. A reboot or a BIN upload arms a count of version reads that are closed
 * without an answer.
 */
#include "sim/FirmwareThermostat.h"

namespace sim {

namespace {

// compare with a length larger than what is left of s compares the shorter tail, so a shorter s is
// never equal; an empty prefix always matches.
bool StartsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The size check comes first because s.size() - suffix.size() would wrap around for a shorter s.
bool EndsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

// m_server is declared last, so it is built after the state its handler reads and destroyed first,
// which joins its threads before that state goes away.
FirmwareThermostat::FirmwareThermostat()
    : m_versions{"v2.01", "v3.02", "s1.00", "w1.00"}
    , m_server([this](const HttpSimRequest& r) { return Handle(r); })
{
    // Each connection waits until every earlier accepted one has ended, so requests are handled in
    // arrival order.
    m_server.SetOneAtATime(true);
}

void FirmwareThermostat::SetVersions(const Versions& v)
{
    std::lock_guard lock(m_mutex);
    m_versions = v;
}

FirmwareThermostat::Versions FirmwareThermostat::GetVersions() const
{
    std::lock_guard lock(m_mutex);
    return m_versions;
}

void FirmwareThermostat::SetImgInstalls(std::string fw)
{
    std::lock_guard lock(m_mutex);
    m_strImgInstalls = std::move(fw);
}

void FirmwareThermostat::SetBinInstalls(std::string html)
{
    std::lock_guard lock(m_mutex);
    m_strBinInstalls = std::move(html);
}

void FirmwareThermostat::SetUploadStatus(int nImgStatus, int nBinStatus)
{
    std::lock_guard lock(m_mutex);
    m_nImgStatus = nImgStatus;
    m_nBinStatus = nBinStatus;
}

void FirmwareThermostat::SetSilentAfterReboot(int nReads)
{
    std::lock_guard lock(m_mutex);
    m_nSilentAfterReboot = nReads;
}

void FirmwareThermostat::SetSilentAfterBin(int nReads)
{
    std::lock_guard lock(m_mutex);
    m_nSilentAfterBin = nReads;
}

std::vector<FirmwareThermostat::Upload> FirmwareThermostat::Uploads() const
{
    std::lock_guard lock(m_mutex);
    return m_uploads;
}

int FirmwareThermostat::Reboots() const
{
    std::lock_guard lock(m_mutex);
    return m_nReboots;
}

std::vector<std::string> FirmwareThermostat::RequestSummary() const
{
    std::vector<std::string> out;
    for (const HttpSimRequest& r : m_server.Requests())
        out.push_back(r.strMethod + " " + r.Path());
    return out;
}

HttpSimResponse FirmwareThermostat::Handle(const HttpSimRequest& request)
{
    // A small device server: one request per connection.
    HttpSimResponse r = Answer(request);
    // Close and Stall answers write nothing, so only a Normal answer can carry the header that
    // tells the client not to reuse the connection.
    if (r.mode == HttpSimResponse::Mode::Normal)
        r.headers.emplace_back("Connection", "close");
    return r;
}

HttpSimResponse FirmwareThermostat::Answer(const HttpSimRequest& request)
{
    const std::string path = request.Path();
    if (request.strMethod == "GET" && path == "/version.xml") {
        std::lock_guard lock(m_mutex);
        // Each silent read uses up one count. With SetSilentAfterReboot(2), the first two reads
        // after a reboot are closed unanswered and the third gets the XML.
        if (m_nSilentReads > 0) {
            --m_nSilentReads;
            HttpSimResponse r;
            r.mode = HttpSimResponse::Mode::Close;
            return r;
        }
        return HttpSimResponse::Text(200,
                                     "<?xml version=\"1.0\"?>\n<response>\n<fwversion>" + m_versions.fw +
                                         "</fwversion>\n<htmlversion>" + m_versions.html +
                                         "</htmlversion>\n<stackversion>" + m_versions.stack +
                                         "</stackversion>\n<wifiversion>" + m_versions.wifi +
                                         "</wifiversion>\n</response>\n",
                                     "text/xml");
    }
    // The reboot applies a pending IMG version, then re-arms the silent reads. This replaces any
    // count left over from a BIN upload.
    if (request.strMethod == "GET" && path == "/reboot.cgi") {
        std::lock_guard lock(m_mutex);
        ++m_nReboots;
        if (m_bImgPending) {
            m_versions.fw = m_strPendingFw;
            m_bImgPending = false;
        }
        m_nSilentReads = m_nSilentAfterReboot;
        HttpSimResponse r;
        r.mode = HttpSimResponse::Mode::Close;
        return r;
    }
    if (request.strMethod == "POST" && path == "/update.htm")
        return HandleUpload(request, true);
    if (request.strMethod == "POST" && path == "/loadbin")
        return HandleUpload(request, false);
    return HttpSimResponse::Text(404, "<html><body>Not Found</body></html>");
}

HttpSimResponse FirmwareThermostat::HandleUpload(const HttpSimRequest& request, bool bImg)
{
    const HttpSimResponse bad = HttpSimResponse::Text(400, "<html><body>Bad upload</body></html>");
    const std::string type = request.Header("Content-Type");
    const std::string kPrefix = "multipart/form-data; boundary=";
    if (!StartsWith(type, kPrefix))
        return bad;
    const std::string boundary = type.substr(kPrefix.size());
    const std::string& body = request.strBody;
    const std::string opening = "--" + boundary + "\r\n";
    const std::string closing = "--" + boundary + "--\r\n";
    // The body starts with the opening line, so the first blank line ends the part's headers.
    const std::size_t headEnd = body.find("\r\n\r\n");
    // The last test keeps the content span from going negative. With boundary "B" the closing line
    // "--B--\r\n" is 7 bytes, and content runs from headEnd + 4 up to size - 7.
    if (boundary.empty() || !StartsWith(body, opening) || !EndsWith(body, closing) || headEnd == std::string::npos ||
        headEnd + 4 + closing.size() > body.size())
        return bad;
    // headEnd + 2 keeps the CRLF of the last header line, so head ends in
    // "application/octet-stream\r\n" and the exact match below works.
    const std::string head = body.substr(opening.size(), headEnd + 2 - opening.size());
    const std::string kDisposition = "Content-Disposition: form-data; name=\"hexfile\"; filename=\"";
    if (!StartsWith(head, kDisposition))
        return bad;
    // After the quoted filename exactly one Content-Type line must follow; any other header, or
    // another order, gives 400.
    const std::size_t nameEnd = head.find("\"\r\n", kDisposition.size());
    if (nameEnd == std::string::npos || head.substr(nameEnd + 3) != "Content-Type: application/octet-stream\r\n")
        return bad;

    Upload upload;
    upload.strPath = request.Path();
    upload.strFileName = head.substr(kDisposition.size(), nameEnd - kDisposition.size());
    // The closing delimiter carries no leading CRLF, so a CRLF placed before it stays in
    // strContent.
    upload.strContent = body.substr(headEnd + 4, body.size() - headEnd - 4 - closing.size());
    std::lock_guard lock(m_mutex);
    // Every well-formed upload is recorded, whatever status is set.
    m_uploads.push_back(upload);
    const int nStatus = bImg ? m_nImgStatus : m_nBinStatus;
    // A second IMG before a reboot replaces the pending version. A BIN upload arms silent reads
    // even when m_strBinInstalls is empty.
    if (nStatus == 200) {
        if (bImg && !m_strImgInstalls.empty()) {
            m_strPendingFw = m_strImgInstalls;
            m_bImgPending = true;
        } else if (!bImg) {
            if (!m_strBinInstalls.empty())
                m_versions.html = m_strBinInstalls;
            m_nSilentReads = m_nSilentAfterBin;
        }
    }
    // The set status is sent even when it is not 200, always with the same body.
    return HttpSimResponse::Text(nStatus, "<html><body>Upload done</body></html>");
}

} // namespace sim
