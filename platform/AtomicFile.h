#pragma once
#include <QByteArray>
#include <QString>

namespace plat {

// Appends the bytes to the file (made when missing) by writing the old
// contents and the new bytes to a new file that then replaces the old one, so
// a failed or interrupted write leaves the file as it was. False when the old
// contents could not be read or the new file not written.
bool AppendFileAtomic(const QString& strPath, const QByteArray& bytes);

} // namespace plat
