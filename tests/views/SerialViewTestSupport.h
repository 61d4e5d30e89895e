#pragma once
// A serial controller of the running program brought online on its COM port.
#include "common/Pump.h"
#include "model/CJovDoc.h"
#include "model/SControllerData.h"
#include "res/StringIds.h"

#include <QStringList>

namespace test {

// Waits until the controller's thread opened COM nPort (the log says so),
// then marks the controller answering, as the controller table's first poll
// reply would, so the proxy takes commands for it.
inline bool GoOnlineKaz(CJovDoc& doc, uint32_t dwID, const QStringList& log, int nPort)
{
    const QString strOpened = QStringLiteral("CSerialPort::ConnectTarget()  opened COM%1").arg(nPort);
    const qsizetype nBefore = log.count(strOpened);
    if (!PumpUntil([&] { return log.count(strOpened) > nBefore; }, 5000))
        return false;
    Elements::SControllerKazData* pKaz = doc.GetControllerKazData(dwID);
    if (!pKaz)
        return false;
    pKaz->status.nConnectionStatus = IDS_CONN_ESTABLISHED;
    pKaz->status.nValidMask |= 0x21;
    pKaz->status.bOnline = 1;
    return true;
}

} // namespace test
