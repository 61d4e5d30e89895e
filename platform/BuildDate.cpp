#include "platform/BuildDate.h"

#include <QDate>
#include <QLocale>

namespace plat {

std::int64_t EarliestBuildTime(const QString& strCompilerDate)
{
    // The day is the build machine's own, which no zone puts more than one
    // day ahead of UTC: the start of the day before it in UTC is never after
    // the build.
    const QDate date = QLocale::c().toDate(strCompilerDate.simplified(), QStringLiteral("MMM d yyyy"));
    return date.isValid() ? date.addDays(-1).startOfDay(Qt::UTC).toSecsSinceEpoch() : std::int64_t(0);
}

std::int64_t ProgramBuildTime()
{
    static const std::int64_t tBuilt = EarliestBuildTime(QString::fromLatin1(__DATE__));
    return tBuilt;
}

} // namespace plat
