#include "platform/SystemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QStorageInfo>

namespace plat {

namespace {
std::optional<DiskSpace> g_diskSpace;
std::optional<QString> g_connection;
} // namespace

bool GetDiskFreeSpaceEx(const QString& strPath, DiskSpace& space)
{
    if (g_diskSpace) {
        space = *g_diskSpace;
        return true;
    }
    // The folder may not exist yet: ask for the nearest one that does.
    QString strExisting = QFileInfo(strPath).absoluteFilePath();
    while (!strExisting.isEmpty() && !QFileInfo::exists(strExisting)) {
        const QString strUp = QFileInfo(strExisting).absolutePath();
        if (strUp == strExisting)
            break;
        strExisting = strUp;
    }
    QStorageInfo storage(strExisting);
    if (!storage.isValid() || !storage.isReady())
        return false;
    space.nUserFree = static_cast<std::uint64_t>(storage.bytesAvailable());
    space.nTotalFree = static_cast<std::uint64_t>(storage.bytesFree());
    space.nTotal = static_cast<std::uint64_t>(storage.bytesTotal());
    return true;
}

bool InternetGetConnectedState(QString& strConnectionName)
{
    if (g_connection) {
        strConnectionName = *g_connection;
        return !g_connection->isEmpty();
    }
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack))
            continue;
        if (iface.addressEntries().isEmpty())
            continue;
        strConnectionName = iface.humanReadableName();
        return true;
    }
    return false;
}

namespace script {

void SetDiskFreeSpace(std::optional<DiskSpace> space)
{
    g_diskSpace = space;
}

void SetInternetConnection(std::optional<QString> strConnectionName)
{
    g_connection = std::move(strConnectionName);
}

} // namespace script

} // namespace plat
