/*
 * Works out a device's wall-clock time from the current UTC time and the device's zone record,
 * with daylight saving optionally left out, and turns it into a timestamp read as PC local time.
 * It also asks an SNTP server how far the PC's clock is off, either as a blocking call made away
 * from the user-interface thread or as a thread-pool task that posts the result back as a window
 * message. The zone list is one process-wide cache behind a mutex. It is loaded again whenever the
 * UTC year asked for differs from the year last loaded.
 */
#include "dialogs/DeviceClock.h"

#include "model/CTimeZone.h"
#include "model/SControllerData.h"
#include "model/SWebRelayData.h"
#include "platform/Message.h"
#include "platform/SntpClient.h"
#include "uicore/ServiceAddresses.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <cmath>
#include <mutex>

namespace {

// The zone list with the rules of one year; built again when the year changes.
CTimeZone FindZone(const QString& strZone, int nYear)
{
    // One mutex covers both the reload and the lookup, so calls from worker threads and from the
    // user-interface thread share one cache without racing.
    static std::mutex mutex;
    static CTimeZoneArray zones;
    static int nLoadedYear = 0;
    std::lock_guard lock(mutex);
    // nLoadedYear starts at 0, so the first call always loads; a later call with another year
    // reloads the whole list.
    if (nLoadedYear != nYear) {
        zones.LoadForYear(nYear);
        nLoadedYear = nYear;
    }
    return zones.FindByName(strZone);
}

std::int64_t AsPcLocalTime(const plat::SYSTEMTIME& st)
{
    // Years before 1900 give 0, and so does the all-zero SYSTEMTIME returned for a null record; a
    // negative result from the conversion is also clamped to 0.
    if (st.wYear < 1900)
        return 0;
    const std::int64_t t = plat::SecondsFromLocalTime(st);
    return t < 0 ? 0 : t;
}

bool OnUserInterfaceThread()
{
    const QCoreApplication* pApp = QCoreApplication::instance();
    return pApp && QThread::currentThread() == pApp->thread();
}

} // namespace

plat::SYSTEMTIME GetZoneLocalSystemTime(const QString& strZone, bool bDaylightSaving)
{
    plat::SYSTEMTIME utc;
    plat::GetSystemTime(utc);
    TIME_ZONE_INFORMATION tzi;
    // The rules are picked by the UTC year, so near New Year they can belong to the year next to
    // the device's local one.
    FindZone(strZone, utc.wYear).ToTimeZoneInformation(tzi);
    // A transition month of 0 in both dates means the zone has no transition, so only the standard
    // bias is applied.
    if (!bDaylightSaving) {
        tzi.StandardDate.wMonth = 0;
        tzi.DaylightDate.wMonth = 0;
    }
    plat::SYSTEMTIME local;
    // If the conversion fails, the UTC time is returned unchanged.
    if (!SystemTimeToTzSpecificLocalTime(tzi, utc, local))
        return utc;
    return local;
}

plat::SYSTEMTIME GetControllerLocalSystemTime(const Elements::SControllerKazData* pController)
{
    if (!pController)
        return plat::SYSTEMTIME();
    return GetZoneLocalSystemTime(pController->strTimeZone, pController->bAdjustForDST != 0);
}

plat::SYSTEMTIME GetWebRelayLocalSystemTime(const Elements::SWebRelayData* pRelay)
{
    if (!pRelay)
        return plat::SYSTEMTIME();
    return GetZoneLocalSystemTime(pRelay->Timezone, pRelay->AdjustForDST != 0);
}

std::int64_t GetControllerLocalTime(const Elements::SControllerKazData* pController)
{
    return AsPcLocalTime(GetControllerLocalSystemTime(pController));
}

std::int64_t GetWebRelayLocalTime(const Elements::SWebRelayData* pRelay)
{
    return AsPcLocalTime(GetWebRelayLocalSystemTime(pRelay));
}

bool IsInternetTimeConfigured()
{
    return !GetTimeServerAddress().isEmpty();
}

bool GetInternetTimeCorrection(std::int32_t& nCorrection)
{
    // Without a QCoreApplication instance this check is false, so the query goes ahead.
    if (OnUserInterfaceThread())
        return false;
    const QString strServer = GetTimeServerAddress();
    if (strServer.isEmpty())
        return false;
    double dOffset = 0;
    if (plat::SntpQuery(strServer, GetTimeServerTimeout(), dOffset) != plat::SntpStatus::Ok)
        return false;
    // The server's lead over the PC is what the PC's clock must gain.
    const double dCorrection = std::trunc(dOffset);
    // Truncation goes toward zero: an offset of 2.9 s gives 2 and -2.9 s gives -2. Offsets outside
    // the int32 range are refused and nCorrection keeps its value.
    if (std::fabs(dCorrection) > 2147483647.0)
        return false;
    nCorrection = static_cast<std::int32_t>(dCorrection);
    return true;
}

void RequestInternetTimeCorrection(plat::HWND hReply, plat::UINT nMsg)
{
    // The handle and message are captured by value. A negative correction travels in lParam as a
    // signed value.
    QThreadPool::globalInstance()->start([hReply, nMsg] {
        std::int32_t nCorrection = 0;
        const bool bOk = GetInternetTimeCorrection(nCorrection);
        plat::PostMessage(hReply, nMsg, bOk ? 1 : 0, bOk ? nCorrection : 0);
    });
}
