/*
 * Reads the service addresses from the settings, trimmed of surrounding whitespace, together with
 * the time-server timeout in milliseconds.
 */
#include "shell/ServiceAddresses.h"

#include "platform/CJovSettings.h"

QString GetHomePageAddress()
{
    return settings::HomePage.Read().trimmed();
}

QString GetUpdateFeedAddress()
{
    return settings::UpdateFeed.Read().trimmed();
}

QString GetTimeServerAddress()
{
    return plat::GetProfileString(u"Services", u"TimeServer").trimmed();
}

int GetTimeServerTimeout()
{
    const int nMilliseconds = plat::GetProfileInt(u"Intervals", u"TimeServerTimeout", 2000);
    // A stored zero or negative value falls back to 2000, as a missing one does.
    return nMilliseconds > 0 ? nMilliseconds : 2000;
}
