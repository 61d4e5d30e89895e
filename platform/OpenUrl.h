#pragma once
#include <QString>
#include <QStringList>

// The one place where the program hands an address to the desktop's browser.
namespace plat {

// Opens an http or https address; any other scheme is refused and logged.
// False when refused or the desktop could not open it.
bool OpenUrl(const QString& strUrl);

namespace script {
// Queues the result of the next accepted OpenUrl (true when none is queued).
void PushOpenUrlResult(bool bOpened);
// Addresses handed to the desktop (refused ones are not listed).
const QStringList& OpenedUrls();
} // namespace script

} // namespace plat
