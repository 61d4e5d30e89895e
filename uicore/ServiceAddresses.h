#pragma once
// Addresses of the maker's outside services, kept in the settings (section
// "Services"). Empty until configured: the features that use them then say so.
#include <QString>

QString GetHomePageAddress();
QString GetUpdateFeedAddress();
// The page offered when the update feed names a newer version.
QString GetDownloadPageAddress();
// The maker's page on wired thermostats.
QString GetWiredThermostatPageAddress();
// The time server asked for Internet time ("host" or "host:port").
QString GetTimeServerAddress();
// Milliseconds a time-server query waits for its answer (2000 by default).
int GetTimeServerTimeout();
