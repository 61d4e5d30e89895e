#pragma once
#include <QString>
#include <QStringList>

// Serial ports without opening them (opening can reset a device): the system's
// serial devices, in a stable order, stand for COM1, COM2 ...
namespace plat {

// Device paths of the serial ports present, read from sysfs: ttyS* ports the
// kernel found hardware for, USB and other bus adapters; ttyS0 before ttyS1 before ttyS10.
QStringList ListSerialDevices(const QString& sysClassTty = QStringLiteral("/sys/class/tty"),
                              const QString& devRoot = QStringLiteral("/dev"));

// The device of COM port n (1 to 63): the setting "Serial" / "COM<n>" when set,
// else the n-th listed device, else /dev/ttyS<n-1>. Empty outside 1..63.
QString ComPortDevicePath(int n);
// True when the setting names the device of COM port n.
bool IsComPortConfigured(int n);

} // namespace plat
