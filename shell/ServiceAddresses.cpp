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
