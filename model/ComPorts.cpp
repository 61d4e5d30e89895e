/*
 * Lists ports 1 to 63 that look present: a configured port needs its device path to exist, while
 * an unconfigured one counts when its number is within the number of serial devices found.
 */
#include "model/ComPorts.h"

#include "platform/SerialDevices.h"

#include <QFileInfo>

bool EnumerateComPorts(QList<unsigned>& ports)
{
    ports.clear();
    const qsizetype nDevices = plat::ListSerialDevices().size();
    for (unsigned n = 1; n <= 63; ++n) {
        const bool bPresent = plat::IsComPortConfigured(static_cast<int>(n))
            ? QFileInfo::exists(plat::ComPortDevicePath(static_cast<int>(n)))
            : n <= nDevices;
        if (bPresent)
            ports.append(n);
    }
    return true;
}
