#pragma once
// Where elements come into being and go away. Each kind keeps one fixed order
// of side effects: the wizard or dialog, the document, the tree, the device
// table that shows the element, and the controller thread of a connection
// root. The document reaches the tree, tables and proxy through its host.
// User-interface thread only.
#include <QString>
#include <cstdint>
#include <memory>

#include "model/ElementsFwd.h"

class CElementDialogs;

class CElementFactory
{
public:
    // The dialogs the interactive creations run; null restores the built-in
    // set, which cancels every run. Not owned.
    static void SetDialogs(CElementDialogs* pDialogs);
    static CElementDialogs& GetDialogs();

    // Interactive creation: the new element id, or 0 when cancelled or refused.
    static uint32_t SetupNewController(uint32_t dwLineOwnerID);
    static uint32_t SetupNewRelay(uint32_t dwLocationID);
    static uint32_t SetupNewThermostat(uint32_t dwControllerID);   // always 0
    static uint32_t SetupNewLocation();
    static uint32_t SetupNewPovYil(uint32_t dwLocationID);
    // The thermostat (a copy of the record, with a new id) and its nine
    // standard pages; 0 when the document refused it.
    static uint32_t CreatePovYil(const Elements::SPovYilData& record, uint32_t dwLocationID);
    static uint32_t SetupNewSchedule(uint32_t dwOwnerID, bool bVacation);

    // Adding a prepared record; true when the document accepted it. These
    // store a copy of the caller's record.
    static bool AddControllerKaz(const Elements::SControllerKazData& record);
    static bool AddControllerDax(const Elements::SControllerDaxData& record);
    static bool AddWebRelay(const Elements::SWebRelayData& record);
    static bool AddThermostat(const Elements::SThermostatData& record);
    static bool AddSchedule(const Elements::SScheduleData& record, uint32_t dwOwnerID);
    static bool AddScheduleWebRelay(const Elements::SScheduleWebRelayData& record, uint32_t dwWebRelayID);
    // These hand the record itself (id and parent set) to the document.
    static bool AddLocation(std::unique_ptr<Elements::SLocationData> pRecord);
    static bool AddPovYil(std::unique_ptr<Elements::SPovYilData> pRecord);
    static bool AddCustomUrl(std::unique_ptr<Elements::SCustomUrlData> pRecord);
    static bool AddPovYilSchedule(std::unique_ptr<Elements::SPovYilScheduleData> pRecord);
    static bool AddPovYilVacation(std::unique_ptr<Elements::SPovYilVacationData> pRecord);
    static bool AddPovYilEvent(std::unique_ptr<Elements::SPovYilEventData> pRecord);
    static bool AddPovYilWeather(std::unique_ptr<Elements::SPovYilWeatherData> pRecord);
    static bool AddPovYilConfigBasic(std::unique_ptr<Elements::SPovYilConfigBasicData> pRecord);
    static bool AddPovYilDipSwitches(std::unique_ptr<Elements::SPovYilDipSwitchesData> pRecord);
    static bool AddPovYilAlerts(std::unique_ptr<Elements::SPovYilAlertsData> pRecord);
    static bool AddPovYilAlertDelays(std::unique_ptr<Elements::SPovYilAlertDelaysData> pRecord);
    static bool AddPovYilEmail(std::unique_ptr<Elements::SPovYilEmailData> pRecord);
    static bool AddPovYilNetwork(std::unique_ptr<Elements::SPovYilNetworkData> pRecord);
    static bool AddPovYilDateTime(std::unique_ptr<Elements::SPovYilDateTimeData> pRecord);
    static bool AddPovYilRemote(std::unique_ptr<Elements::SPovYilRemoteData> pRecord, bool bWithoutTree);
    static bool AddPovYilRelay(std::unique_ptr<Elements::SPovYilRelayData> pRecord);

    // Removing, by element id.
    static void RemoveControllerKaz(uint32_t dwID);
    static void RemoveControllerDax(uint32_t dwID);
    static void RemoveControllerRelay(uint32_t dwID);
    static void RemoveWebRelay(uint32_t dwID);
    static void RemoveThermostat(uint32_t dwID);
    static void RemoveSchedule(uint32_t dwScheduleID, uint32_t dwOwnerID);
    static void RemoveLocation(uint32_t dwID);
    static void RemovePovYil(uint32_t dwID);
    // Custom web pages and single IP-thermostat pages.
    static void RemoveElement(uint32_t dwID);

    // Connections: true when a controller thread was requested.
    static bool BuildConnection(uint32_t dwID, uint16_t wKind, const QString& strTarget, int nNumber);
    static bool BuildControllerConnection(const Elements::SControllerKazData& record);
    static bool BuildControllerConnection(const Elements::SControllerDaxData& record);
    static bool BuildPovYilConnection(const Elements::SPovYilData& record);
    static bool BuildWebRelayConnection(const Elements::SWebRelayData& record);
    static void DestroyConnection(uint32_t dwID);

    // The modem's dial command from its settings ("M1L2DT9,5551234" and the like).
    static QString BuildDialString(const Elements::SControllerKazData& record);
};
