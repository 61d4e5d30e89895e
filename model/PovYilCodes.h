#pragma once
#include <QString>

// Translation between the words IP thermostats speak and the small codes the
// value records hold. Every comparison ignores case; unknown input gives the
// default code or text. Stateless, callable from any thread.

int TextToMode(const QString& strText);          // AUTO 1, COOL 2, HEAT 3, EHEAT 4, OFF 5, else 0
QString ModeToText(int nMode);                   // "Auto" ... "Off", else "Unknown"

int TextToFanMode(const QString& strText);       // FAN AUTO/AUTO 1, FAN ON/ON 2, FAN RECIRC/RECIRC 3, else 0
QString FanModeToText(int nFan);                 // "Auto", "On", "Recirc", else "Unknown"

int TextToChangeover(const QString& strText);    // HEAT 1, COOL 2, else 0
QString ChangeoverToText(int nChangeover);       // "Heat", "Cool", else "Unknown"

int TextToAccessLevel(const QString& strText);   // USER 1, CONTRACTOR 2, BOTH 3, else 0
QString AccessLevelToText(int nLevel);           // "User", "Contractor", "Both", else "Disabled"

int TextToWifiSecurity(const QString& strText);  // short or long form, else 0 ("None")
QString WifiSecurityToText(int nSecurity);       // short form

// Mode byte of a wired thermostat's trend record from its status words: mode
// AUTO 0x40, OFF 0x00, COOL 0x10, HEAT 0x20; "FAN ON" adds 0x01; "NIGHT" adds
// 0x04. Unknown words add nothing and are logged at level 3. (The document's
// CJovDoc::ConvertDeviceModeStrToChar.)
unsigned char ConvertDeviceModeStrToChar(const QString& strMode, const QString& strFan,
                                         const QString& strDayNight);
// The byte with the heat (0x10) or cool (0x20) stage bit set; another word
// leaves it and is logged at level 3. (CJovDoc::ConvertStageStatusToChar.)
unsigned char ConvertStageStatusToChar(const QString& strStage, unsigned char byte);
