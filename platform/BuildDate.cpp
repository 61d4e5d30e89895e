#include "platform/BuildDate.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace plat {

std::int64_t ProgramBuildTime()
{
    // The compiler's date reads "Mmm dd yyyy", the day padded with a blank.
    static const std::int64_t tBuilt = [] {
        const QDate date =
            QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
        return date.isValid() ? date.startOfDay(Qt::UTC).toSecsSinceEpoch() : std::int64_t(0);
    }();
    return tBuilt;
}

} // namespace plat
