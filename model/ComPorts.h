#pragma once
#include <QList>

// Fills the list with the numbers (1 to 63, ascending) of the serial ports
// present, without opening any; always true.
bool EnumerateComPorts(QList<unsigned>& ports);
