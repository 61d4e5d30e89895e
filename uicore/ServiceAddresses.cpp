/*
 * Reads each outside-service address from the settings with surrounding whitespace trimmed; the
 * time-server timeout is returned as stored.
 */
#include "uicore/ServiceAddresses.h"

#include "platform/CJovSettings.h"

QString GetHomePageAddress()
{
    return settings::HomePage.Read().trimmed();
}

QString GetUpdateFeedAddress()
{
    return settings::UpdateFeed.Read().trimmed();
}

QString GetDownloadPageAddress()
{
    return settings::DownloadPage.Read().trimmed();
}

QString GetWiredThermostatPageAddress()
{
    return settings::WiredThermostatPage.Read().trimmed();
}

QString GetTimeServerAddress()
{
    return settings::TimeServer.Read().trimmed();
}

int GetTimeServerTimeout()
{
    return settings::TimeServerTimeout.Read();
}
