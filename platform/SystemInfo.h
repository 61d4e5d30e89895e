#pragma once
#include <QString>
#include <cstdint>
#include <optional>

// Questions the program asks of the machine, with answers tests can set.
namespace plat {

struct DiskSpace
{
    std::uint64_t nUserFree = 0;   // bytes the user may still write
    std::uint64_t nTotalFree = 0;  // bytes free on the volume
    std::uint64_t nTotal = 0;      // size of the volume
};

// The volume that holds the path (or its nearest existing folder). False
// when the volume cannot be asked.
bool GetDiskFreeSpaceEx(const QString& strPath, DiskSpace& space);

// True when a network interface other than loopback is up with an address;
// the name of the first such interface is stored.
bool InternetGetConnectedState(QString& strConnectionName);

// Lets the process open as many files as the system allows it. Every
// connection holds a socket and its thread a wake-up descriptor, and the usual
// default of 1024 would end a project of a few hundred devices. Returns the
// limit in force afterwards.
std::uint64_t RaiseOpenFileLimit();

namespace script {
// Answers for the questions above; nullopt asks the machine again.
void SetDiskFreeSpace(std::optional<DiskSpace> space);
// An empty name with a value answers "not connected".
void SetInternetConnection(std::optional<QString> strConnectionName);
} // namespace script

} // namespace plat
