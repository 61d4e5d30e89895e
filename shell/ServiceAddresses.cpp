#include "shell/ServiceAddresses.h"

#include "platform/Profile.h"

QString GetHomePageAddress()
{
    return plat::GetProfileString(u"Services", u"HomePage").trimmed();
}

QString GetUpdateFeedAddress()
{
    return plat::GetProfileString(u"Services", u"UpdateFeed").trimmed();
}

QString GetTimeServerAddress()
{
    return plat::GetProfileString(u"Services", u"TimeServer").trimmed();
}

int GetTimeServerTimeout()
{
    const int nMilliseconds = plat::GetProfileInt(u"Intervals", u"TimeServerTimeout", 2000);
    return nMilliseconds > 0 ? nMilliseconds : 2000;
}
