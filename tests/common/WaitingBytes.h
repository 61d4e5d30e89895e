#pragma once
// Waits for bytes on a serial line's input queue without reading them: the
// far end writes from its own thread (and a pseudo-terminal hands bytes on
// later still), so a fixed pause is not enough on a busy machine.
#include "common/Ceiling.h"

#include <QString>
#include <chrono>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace test {

// True once at least nBytes wait unread on the line of the device at strDevicePath.
inline bool WaitForWaitingBytes(const QString& strDevicePath, int nBytes)
{
    const int fd = ::open(strDevicePath.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangCeilingMs);
    int nWaiting = 0;
    while (::ioctl(fd, FIONREAD, &nWaiting) == 0 && nWaiting < nBytes && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ::close(fd);
    return nWaiting >= nBytes;
}

} // namespace test
