#pragma once
// The element records by name only, for headers that pass them by reference
// or pointer. Elements.h has their definitions.

namespace Elements {
struct SDataHeader;
struct STarget;
struct SControllerData;
struct SControllerKazData;
struct SControllerDaxData;
struct SControllerRelayData;
struct SWebRelayData;
struct SThermostatData;
struct SScheduleData;
struct SScheduleWebRelayData;
struct SLocationData;
struct SCustomUrlData;
struct SPovYilData;
struct SPovYilScheduleData;
struct SPovYilVacationData;
struct SPovYilEventData;
struct SPovYilWeatherData;
struct SPovYilConfigBasicData;
struct SPovYilDipSwitchesData;
struct SPovYilAlertsData;
struct SPovYilAlertDelaysData;
struct SPovYilEmailData;
struct SPovYilNetworkData;
struct SPovYilDateTimeData;
struct SPovYilGraphData;
struct SPovYilRemoteData;
struct SPovYilRelayData;
} // namespace Elements
