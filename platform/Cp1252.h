#pragma once
#include <QByteArray>
#include <QString>

namespace plat {

// The 8-bit text of devices, project files and CSV files is Windows-1252.
// Every byte maps to one character (the five unassigned bytes map to the
// control characters of the same value), so any byte string round-trips.
QString FromCp1252(const QByteArray& bytes);
QString FromCp1252(const char* bytes, qsizetype length);
// Characters without a Windows-1252 byte become "?".
QByteArray ToCp1252(const QString& text);
char ToCp1252Char(QChar c);
QChar FromCp1252Char(unsigned char b);

} // namespace plat
