#pragma once
// The check for program updates, without its dialog: the worker that reads
// the update feed, the feed's reading and the version rule.
#include "platform/WinTypes.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

constexpr plat::UINT WMU_UPDATE_RESULT = 0x808E; // payload: SUpdateCheckResult

// The most of a feed that is read; a longer one is cut there.
constexpr qsizetype kMaxUpdateFeedBytes = 64 * 1024;

struct SUpdateCheckResult
{
    QByteArray strRawFeed;
    QString strRemoteVersion;
    QString strDownloadUrl;
    QString strUpgradeMessage;
    std::int32_t nAnnounceCount = 0;
    QString strAnnounceUrl;
    QString strError; // empty on success
};

// What the worker is handed: it touches nothing else.
struct SUpdateCheckThreadBlock
{
    std::uint32_t dwContext = 1;
    plat::HWND hWnd = 0; // receives WMU_UPDATE_RESULT
    QString strFeedUrl;
    // Set by the owner to make the worker give up at once.
    std::shared_ptr<std::atomic<bool>> pAbort;
};

// Reads the feed and posts one WMU_UPDATE_RESULT to the block's window.
void UpdateCheckThreadProc(const SUpdateCheckThreadBlock& block);

// Fills the result from the feed's "Vexamo" root. A feed that is not XML or
// has no such root sets the result's error text instead.
void ParseUpdateFeed(const QByteArray& raw, SUpdateCheckResult& result);

// True when the remote "major.minor.build" is newer than the installed one
// (a fourth number is never compared). Either text without three numbers, or
// a major number of 0, means no update; the latter two are logged.
bool IsNewerProgramVersion(const QString& strInstalled, const QString& strRemote);
