/*
 * Checks for a program update off the user-interface thread and reads the answer. The worker
 * downloads the feed with an abort flag it polls, sorts transport and server failures into error
 * texts, and otherwise parses the body. It hands the result's ownership to the owner's window in a
 * posted message. ParseUpdateFeed runs only on a fetched body. The version comparison stands apart
 * and is called with the remote version text the parse yields.
 */
#include "dialogs/UpdateCheck.h"

#include "comm/CJovInternetSession.h"
#include "comm/CWinHttpHandle.h"
#include "platform/Cp1252.h"
#include "platform/Format.h"
#include "platform/Message.h"
#include "platform/TraceLog.h"
#include "platform/Wtoi.h"
#include "platform/XmlNesting.h"

#include <QStringDecoder>
#include <tinyxml.h>

#include <climits>

namespace {

// The feed is a root with a few children and one nested element.
constexpr int kMaxFeedNesting = 16;
constexpr qsizetype kMaxErrorMessage = 1024;

// The text of one child of the feed, as UTF-8 when the whole feed is valid
// UTF-8, otherwise as 8-bit text.
QString FeedText(const TiXmlElement* parent, const char* name, bool bUtf8)
{
    // An absent child or one without text, such as an empty element, gives an empty string.
    const TiXmlElement* e = parent->FirstChildElement(name);
    const char* text = e ? e->GetText() : nullptr;
    if (!text)
        return QString();
    return bUtf8 ? QString::fromUtf8(text) : plat::FromCp1252(QByteArray(text));
}

bool IsValidUtf8(const QByteArray& bytes)
{
    // The decoded text is not used; only the decoder's error state after the whole buffer matters.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

// Reads "%d.%d.%d" as the C runtime's scanner does: blanks before each
// number, an optional sign, at least one digit, the dots matched exactly;
// numbers beyond 32 bits saturate. False unless all three are read.
bool ScanVersion(const QString& strText, int (&numbers)[3])
{
    qsizetype i = 0;
    const qsizetype n = strText.size();
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (i >= n || strText.at(i) != u'.')
                return false;
            ++i;
        }
        // Blanks are skipped after a dot as well, so "2. 3.4" reads as {2, 3, 4}, while "1.2"
        // fails at the missing second dot.
        while (i < n && (strText.at(i) == u' ' || (strText.at(i) >= u'\t' && strText.at(i) <= u'\r')))
            ++i;
        const qsizetype nStart = i;
        if (i < n && (strText.at(i) == u'+' || strText.at(i) == u'-'))
            ++i;
        const qsizetype nDigits = i;
        while (i < n && strText.at(i) >= u'0' && strText.at(i) <= u'9')
            ++i;
        if (i == nDigits)
            return false;
        numbers[k] = plat::_wtoi(QStringView(strText).mid(nStart, i - nStart));
    }
    return true;
}

} // namespace

void UpdateCheckThreadProc(const SUpdateCheckThreadBlock& block)
{
    CJovInternetSession session(QStringLiteral("Zantrel-IP"), block.dwContext);
    auto pResult = std::make_unique<SUpdateCheckResult>();
    // The lambda holds its own copy of the shared flag, so the flag outlives the block for as long
    // as the download polls it; a null flag never aborts.
    const std::shared_ptr<std::atomic<bool>> pAbort = block.pAbort;
    const CJovInternetSession::SUrlFile file = session.OpenURL(
        block.strFeedUrl, kMaxUpdateFeedBytes, [pAbort] { return pAbort && pAbort->load(); });
    // Checked in this order: a URL that cannot be opened, a transport error code, then any HTTP
    // status other than 200. Only a 200 body is parsed.
    if (!file.bOpened) {
        pResult->strError = plat::Format(u"Parsing error on URL \"%s\" ", block.strFeedUrl);
    } else if (file.dwError) {
        pResult->strError = plat::Format(u"Error %d : %s", int(file.dwError),
                                         HttpErrorMessage(file.dwError).left(kMaxErrorMessage));
    } else if (file.nStatusCode != 200) {
        pResult->strError = plat::Format(u"Could not find file \"%s\" on remote server.", block.strFeedUrl);
    } else {
        // The raw body is kept even when parsing then fails, so the owner has the feed alongside
        // the error text.
        pResult->strRawFeed = file.body;
        ParseUpdateFeed(file.body, *pResult);
    }
    // Every branch ends here, so each call posts exactly one result.
    plat::PostMessage(block.hWnd, WMU_UPDATE_RESULT, std::move(pResult));
}

void ParseUpdateFeed(const QByteArray& raw, SUpdateCheckResult& result)
{
    // Bounds the depth before the recursive parser sees the text, so a deeply nested document is
    // refused rather than parsed.
    if (!plat::XmlNestingWithin(raw, kMaxFeedNesting)) {
        result.strError = QStringLiteral("The update feed is not a readable XML document.");
        return;
    }
    TiXmlDocument doc;
    // Legacy encoding passes bytes through unconverted; the UTF-8 choice is made afterwards from
    // the whole raw feed.
    doc.Parse(raw.constData(), nullptr, TIXML_ENCODING_LEGACY);
    if (doc.Error()) {
        result.strError = plat::Format(u"The update feed is not a readable XML document (%S at line %d).",
                                       doc.ErrorDesc(), doc.ErrorRow());
        return;
    }
    const TiXmlElement* root = doc.FirstChildElement("Vexamo");
    if (!root) {
        result.strError = QStringLiteral("The update feed has no \"Vexamo\" element.");
        return;
    }
    const bool bUtf8 = IsValidUtf8(raw);
    result.strRemoteVersion = FeedText(root, "QuilloVersion", bUtf8).trimmed();
    result.strDownloadUrl = FeedText(root, "QuilloURL", bUtf8).trimmed();
    result.strUpgradeMessage = FeedText(root, "UpgradeMessage", bUtf8).trimmed();
    // Without this element the announcement count and URL keep the values the result already held.
    // The URL, unlike the other texts, is not trimmed.
    if (const TiXmlElement* announcement = root->FirstChildElement("Announcement")) {
        result.nAnnounceCount = plat::_wtoi(FeedText(announcement, "Count", bUtf8).trimmed());
        result.strAnnounceUrl = FeedText(announcement, "URL", bUtf8);
    }
}

bool IsNewerProgramVersion(const QString& strInstalled, const QString& strRemote)
{
    int installed[3] = {0, 0, 0};
    int remote[3] = {0, 0, 0};
    // Trace: installed "4.2.9" and remote "4.3.0" differ first at index 1, where 2 < 3 gives true.
    // Identical versions fall through to false.
    if (!ScanVersion(strInstalled, installed) || !ScanVersion(strRemote, remote))
        return false;
    if (remote[0] == 0) {
        TraceLog(3, u"%S()  unable to determine remote file version", "CCheckForUpdatesDlg::IsProgramUpdateAvail");
        return false;
    }
    if (installed[0] == 0) {
        TraceLog(3, u"%S()  unable to determine local file version", "CCheckForUpdatesDlg::IsProgramUpdateAvail");
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        if (installed[k] != remote[k])
            return installed[k] < remote[k];
    }
    return false;
}
