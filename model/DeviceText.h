#pragma once
// What a text typed by the user must not hold before it goes into a device
// line: control characters anywhere, and a comma where the line separates
// its fields by commas.
#include <QString>

enum class DeviceTextFault
{
    None,
    Comma,
    Control,
};

DeviceTextFault CheckDeviceText(const QString& strText, bool bCommaSeparated);
