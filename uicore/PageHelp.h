/*
 * One constant per IP-thermostat page, each giving the help file its Help button opens and the
 * title of the help window. kHelpAlerts and kHelpAlertDelays share the title "Alerts Help".
 * kHelpRelay opens the humidity page. The strings are literals, so the pointers stay valid for the
 * whole run.
 */
#pragma once
// The help page and window title of each IP-thermostat page's Help button.
struct SHelpPage
{
    // The help page's file name.
    const char16_t* pszFile;
    // The help window's title.
    const char16_t* pszTitle;
};
inline constexpr SHelpPage kHelpStatus{u"status_update.htm", u"Thermostat Status Help"};
inline constexpr SHelpPage kHelpConfigBasic{u"basic_config.htm", u"Configuration Help"};
inline constexpr SHelpPage kHelpAlerts{u"alerts.htm", u"Alerts Help"};
inline constexpr SHelpPage kHelpAlertDelays{u"alertdelays.htm", u"Alerts Help"};
inline constexpr SHelpPage kHelpDipSwitches{u"dip_switches.htm", u"DIP Switches Help"};
inline constexpr SHelpPage kHelpNetwork{u"network_settings.htm", u"Network Settings Help"};
inline constexpr SHelpPage kHelpDateTime{u"date_time.htm", u"Date Time Help"};
inline constexpr SHelpPage kHelpSchedule{u"schedules.htm", u"Schedule Help"};
inline constexpr SHelpPage kHelpEvents{u"events.htm", u"Event Help"};
inline constexpr SHelpPage kHelpVacation{u"vacation.htm", u"Vacation Help"};
inline constexpr SHelpPage kHelpRelay{u"humidity.htm", u"Humidity and Relay Help"};
inline constexpr SHelpPage kHelpRemote{u"sensors.htm", u"Remote Sensors Help"};
inline constexpr SHelpPage kHelpEmail{u"email_text.htm", u"Email Settings Help"};
inline constexpr SHelpPage kHelpWeather{u"weather.htm", u"Weather Help"};
