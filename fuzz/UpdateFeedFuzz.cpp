// The update feed, as any server at the feed's address may send it. No feed
// crashes or leaks; a feed read without error names no error, and one with an
// error yields nothing else; its version compares with the program's.
// seeds: fuzz/seeds/UpdateFeed/*
#include "dialogs/UpdateCheck.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    fuzz::Init();
    SUpdateCheckResult result;
    ParseUpdateFeed(QByteArray(reinterpret_cast<const char*>(pData), qsizetype(nSize)), result);
    if (!result.strError.isEmpty()
        && !(result.strRemoteVersion.isEmpty() && result.strDownloadUrl.isEmpty() && result.strUpgradeMessage.isEmpty()
             && result.nAnnounceCount == 0 && result.strAnnounceUrl.isEmpty()))
        fuzz::Fail("a feed with an error yields values", result.strError);
    IsNewerProgramVersion(QStringLiteral("5.2.7"), result.strRemoteVersion);
    return 0;
}
