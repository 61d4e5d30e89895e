#pragma once
// Addresses of the maker's outside services, kept in the settings (section
// "Services"). Empty until configured: the features that use them then say so.
#include <QString>

QString GetHomePageAddress();
QString GetUpdateFeedAddress();
