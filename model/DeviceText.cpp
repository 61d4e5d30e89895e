/*
 * Scans once: a control character returns Control at once, while a comma only records Comma and
 * the scan goes on.
 */
#include "model/DeviceText.h"

DeviceTextFault CheckDeviceText(const QString& strText, bool bCommaSeparated)
{
    DeviceTextFault fault = DeviceTextFault::None;
    for (const QChar c : strText) {
        if (c.category() == QChar::Other_Control)
            return DeviceTextFault::Control;
        if (bCommaSeparated && c == u',')
            fault = DeviceTextFault::Comma;
    }
    return fault;
}
