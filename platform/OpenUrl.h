#pragma once
#include <QString>
#include <QStringList>

// The one place where the program hands an address to the desktop's browser.
namespace plat {

// Opens an http or https address; any other scheme is refused and logged.
// False when refused or the desktop could not open it.
bool OpenUrl(const QString& strUrl);
// Opens a file of the program's own (its help pages) with the desktop's
// viewer for its kind. False when the desktop could not open it.
bool OpenLocalFile(const QString& strPath);

namespace script {
// Queues the result of the next accepted OpenUrl or OpenLocalFile (true when
// none is queued).
void PushOpenUrlResult(bool bOpened);
// Addresses handed to the desktop (refused ones are not listed).
const QStringList& OpenedUrls();
// Files handed to the desktop, by path.
const QStringList& OpenedFiles();
} // namespace script

} // namespace plat
