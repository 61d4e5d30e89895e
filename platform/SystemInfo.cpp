/*
 * Answers questions about disk space, network connection and the open-file limit through Qt and
 * POSIX calls. The two queries first check a file-level optional that the script setters fill for
 * tests.
 */
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QStorageInfo>
#include <sys/resource.h>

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
    // Walks up parent folders until one exists, stopping at the root, where absolutePath returns
    // the same path. Example: for /data/new/sub with only /data present, /data is asked.
    while (!strExisting.isEmpty() && !QFileInfo::exists(strExisting)) {
        const QString strUp = QFileInfo(strExisting).absolutePath();
        if (strUp == strExisting)
            break;
        strExisting = strUp;
    }
    QStorageInfo storage(strExisting);
    if (!storage.isValid() || !storage.isReady())
        return false;
    // bytesAvailable counts what this user may write, and bytesFree counts all free bytes, so the
    // two may differ.
    space.nUserFree = static_cast<std::uint64_t>(storage.bytesAvailable());
    space.nTotalFree = static_cast<std::uint64_t>(storage.bytesFree());
    space.nTotal = static_cast<std::uint64_t>(storage.bytesTotal());
    return true;
}

bool InternetGetConnectedState(QString& strConnectionName)
{
    if (g_connection) {
        strConnectionName = *g_connection;
        // A stored empty name reports not connected, yet still writes the empty name out.
        return !g_connection->isEmpty();
    }
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const auto flags = iface.flags();
        // The first interface in Qt's list that is up, running, not loopback and has an address
        // wins.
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

std::uint64_t RaiseOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    // The soft limit is lifted to the hard limit; when they are already equal, nothing is changed.
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        // An unlimited ceiling is refused for descriptors: the kernel's own
        // maximum is then the most there is.
        if (::setrlimit(RLIMIT_NOFILE, &raised) != 0 && limit.rlim_max == RLIM_INFINITY) {
            QFile nrOpen(QStringLiteral("/proc/sys/fs/nr_open"));
            // bOk stays false when the file cannot be opened or holds no number, and then no
            // second attempt is made.
            bool bOk = false;
            if (nrOpen.open(QIODevice::ReadOnly))
                raised.rlim_cur = rlim_t(nrOpen.readAll().trimmed().toULongLong(&bOk));
            if (bOk)
                ::setrlimit(RLIMIT_NOFILE, &raised);
        }
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    // The limit is read again after the attempts, so the result is what is in force. 0 means the
    // first getrlimit failed.
    return std::uint64_t(limit.rlim_cur);
}

} // namespace plat
