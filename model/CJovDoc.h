#pragma once
// The one document: owns every element record, keyed by element id, and
// answers every question about the project.
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/ElementsFwd.h"
#include "platform/IdIndex.h"

class CJovDocHost;
struct SCommandResult;
struct ScheduleListItem;
struct ScheduleVacationItem;

class CJovDoc
{
public:
    // The highest id the store takes: one more would wrap the id counter.
    static constexpr uint32_t MAX_ELEMENT_ID = 0xFFFFFFFE;

    // The first document made becomes the active one until it is destroyed.
    CJovDoc();
    virtual ~CJovDoc();
    CJovDoc(const CJovDoc&) = delete;
    CJovDoc& operator=(const CJovDoc&) = delete;

    // The active document, through which every part reaches the store.
    static CJovDoc* GetDoc();
    static void SetDoc(CJovDoc* pDoc);

    // Not owned; null for a document on its own.
    void SetHost(CJovDocHost* pHost) { m_pHost = pHost; }
    CJovDocHost* GetHost() const { return m_pHost; }

    void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }
    bool IsModified() const { return m_bModified; }

    // Existence, type, names. Unknown ids answer null, 0 or the empty text.
    bool ElementExists(uint32_t dwID) const;
    Elements::SDataHeader* GetElement(uint32_t dwID) const;
    uint32_t GetElementType(uint32_t dwID) const;
    QString GetElementName(uint32_t dwID) const;
    QString GetParentName(uint32_t dwID) const;
    // The lower-case page word of a type bit; empty for other values.
    static QString GetPageName(uint32_t dwType);

    // Typed lookups: null when the id is unknown or names another kind.
    Elements::SControllerData* GetControllerData(uint32_t dwID) const;   // KAZ or DAX
    Elements::SControllerKazData* GetControllerKazData(uint32_t dwID) const;
    Elements::SControllerDaxData* GetControllerDaxData(uint32_t dwID) const;
    Elements::SControllerRelayData* GetControllerRelayData(uint32_t dwID) const;
    Elements::SWebRelayData* GetWebRelayData(uint32_t dwID) const;
    Elements::SThermostatData* GetThermostatData(uint32_t dwID) const;
    Elements::SScheduleData* GetScheduleData(uint32_t dwID) const;
    Elements::SScheduleWebRelayData* GetScheduleWebRelayData(uint32_t dwID) const;
    Elements::SLocationData* GetLocationData(uint32_t dwID) const;
    Elements::SCustomUrlData* GetCustomUrlData(uint32_t dwID) const;
    Elements::SPovYilData* GetPovYilData(uint32_t dwID) const;
    Elements::SPovYilScheduleData* GetPovYilScheduleData(uint32_t dwID) const;
    Elements::SPovYilVacationData* GetPovYilVacationData(uint32_t dwID) const;
    Elements::SPovYilEventData* GetPovYilEventData(uint32_t dwID) const;
    Elements::SPovYilWeatherData* GetPovYilWeatherData(uint32_t dwID) const;
    Elements::SPovYilConfigBasicData* GetPovYilConfigBasicData(uint32_t dwID) const;
    Elements::SPovYilDipSwitchesData* GetPovYilDipSwitchesData(uint32_t dwID) const;
    Elements::SPovYilAlertsData* GetPovYilAlertsData(uint32_t dwID) const;
    Elements::SPovYilAlertDelaysData* GetPovYilAlertDelaysData(uint32_t dwID) const;
    Elements::SPovYilEmailData* GetPovYilEmailData(uint32_t dwID) const;
    Elements::SPovYilNetworkData* GetPovYilNetworkData(uint32_t dwID) const;
    Elements::SPovYilDateTimeData* GetPovYilDateTimeData(uint32_t dwID) const;
    Elements::SPovYilGraphData* GetPovYilGraphData(uint32_t dwID) const;      // always null
    Elements::SPovYilRemoteData* GetPovYilRemoteData(uint32_t dwID) const;
    Elements::SPovYilRelayData* GetPovYilRelayData(uint32_t dwID) const;
    Elements::STarget* GetTarget(uint32_t dwID) const;                        // any connection root

    // Tree relations.
    uint32_t GetParentID(uint32_t dwID) const;
    bool IsParentOf(uint32_t dwParentID, uint32_t dwID) const;
    bool HasChildren(uint32_t dwID) const;
    // Empties the list, then lists the elements of the masked types under the
    // parent (parent 0: the top-level ones); returns the count.
    int GetChildren(uint32_t dwParentID, uint32_t dwMask, std::vector<uint32_t>& ids) const;
    // The only child of that type; 0 when there is none or more than one.
    uint32_t GetChild(uint32_t dwParentID, uint32_t dwType) const;
    // The last element reached by following parents (the id itself without one).
    uint32_t GetRootID(uint32_t dwID) const;
    // The connection root the element's requests go to.
    uint32_t GetConnectionRootID(uint32_t dwID) const;
    // Whether the connection root at the top of the element's tree branch is up.
    bool IsRootEstablished(uint32_t dwID) const;

    // Lists by type. Iteration order is ascending element id.
    int GetElementsByType(uint32_t dwMask, std::vector<uint32_t>& ids) const;
    // Appends the controller's wired thermostats; 0 (list untouched) for an
    // id that is no KAZ or DAX controller. Returns the list's new length.
    int GetControllerThermostats(uint32_t dwControllerID, std::vector<uint32_t>& ids) const;
    // The thermostat to poll after the current one, round robin by id.
    uint32_t GetNextThermostat(uint32_t dwControllerID, uint32_t dwCurrentID) const;

    // Addresses on the RS-485 line.
    uint16_t GetNetworkAddress(uint32_t dwID) const;
    uint16_t GetParentNetworkAddress(uint32_t dwID) const;
    // Appends the addresses of the KAZ controllers and relay modules under the
    // element's connection root; returns the list's new length.
    int GetLineAddresses(uint32_t dwID, std::vector<uint16_t>& addresses) const;

    // Insertion and removal. A record whose id is present already, or is 0 or
    // above MAX_ELEMENT_ID, is refused (and freed); nothing changes then.
    bool AddElement(std::unique_ptr<Elements::SDataHeader> pRecord);
    // These store a copy of the caller's record.
    bool AddControllerKaz(const Elements::SControllerKazData& record);
    bool AddControllerDax(const Elements::SControllerDaxData& record);
    bool AddControllerRelay(const Elements::SControllerRelayData& record);
    bool AddWebRelay(const Elements::SWebRelayData& record);
    bool AddThermostat(const Elements::SThermostatData& record);
    bool AddSchedule(const Elements::SScheduleData& record);
    bool AddScheduleWebRelay(const Elements::SScheduleWebRelayData& record);
    // Deletes the record (not its children); true when there was one.
    bool RemoveElement(uint32_t dwID);
    // A stored record's parent was changed in place (an edit written back
    // over it): the tree questions follow the new parent from now on.
    void RefileElement(uint32_t dwID);
    // Ends the element's controller thread first.
    void RemoveTarget(uint32_t dwID);
    void FreeAllElementData();

    // One more than the larger of the highest id present and the last issued;
    // 0 when no id is left.
    uint32_t NewElementID();
    // Raises the last issued id to the highest id present and returns it.
    uint32_t GetMaxElementID();

    // Forgets the live state of every record (going offline).
    void ResetAllElements();

    // A completed IP-thermostat command: every right-hand view, then the
    // IP-thermostat table, synchronously.
    void NotifyViews(uint32_t dwID, const SCommandResult* pResult);

    // ---- Temperature scale and limits (CJovDocTemperature.cpp)
    int GetTemperatureScale() const { return m_nTemperatureScale; }
    void SetTemperatureScale(int nScale) { m_nTemperatureScale = nScale; }
    // A Kelvin value as a whole number in the document's scale; 0 (and an
    // error log) for an unknown scale.
    int GetScaledTemperature(float fKelvin) const;
    // A whole number in the document's scale, or in the given one, as Kelvin.
    float GetInternalTemperature(int nValue) const;
    static float GetInternalTemperature(int nValue, int nScale);
    // Setpoint limits and defaults in the document's scale; 0 for Kelvin
    // and an unknown scale.
    int GetCoolSetpointMin() const;
    int GetCoolSetpointMax() const;
    int GetHeatSetpointMin() const;
    int GetHeatSetpointMax() const;
    int GetDefaultCoolSetpoint() const;
    int GetDefaultHeatSetpoint() const;
    // A wired thermostat's status words as the mode byte of its trend
    // records, and its stage word as a stage bit (model/PovYilCodes.h).
    static unsigned char ConvertDeviceModeStrToChar(const QString& strMode, const QString& strFan,
                                                    const QString& strDayNight);
    static unsigned char ConvertStageStatusToChar(const QString& strStage, unsigned char byte);
    bool IsSetpointRangeValid(int nCoolLow, int nCoolHigh, int nHeatLow, int nHeatHigh) const;
    // The scale code (1 Celsius, 2 Fahrenheit) the IP thermostats agree on;
    // 0 when none is known or two differ.
    int GetCommonPovYilScale() const;
    // The help page of the thermostat's model below the help site setting.
    QString GetHelpUrl(uint32_t dwID) const;

    // ---- File commands, names and notification (CJovDocFile.cpp)
    bool IsLoaded() const { return m_bLoaded; }
    // The trend writer clears it once it has marked the start of a session.
    void ClearLoaded() { m_bLoaded = false; }
    int GetProjectKind() const { return m_nProjectKind; }
    const QString& GetPathName() const { return m_strPathName; }
    // Also names the document after the file (its name without extension).
    void SetPathName(const QString& strPath);
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& strTitle) { m_strTitle = strTitle; }

    bool OnNewDocument();
    // False when the file is missing, refused or unreadable; the document
    // then keeps no path, so no later save can overwrite that file.
    bool OnOpenDocument(const QString& strPath);
    // False (after telling the user) when the file could not be written; the
    // document then stays modified.
    bool OnSaveDocument(const QString& strPath);
    // Asks whether to save a modified document; false when the user cancelled
    // or the save failed.
    bool SaveModified();
    // The framework's save: to the document's path, or through the save
    // dialog when it has none.
    bool DoFileSave();
    bool DoSave(const QString& strPath);
    void DeleteContents();
    void OnCloseDocument();

    // Writes the project file; false when it could not be written.
    bool StoreProject(const QString& strPath);
    // Refuses serial-controller (UTF-16) files; false when nothing was read.
    bool RestoreProject(const QString& strPath);
    // File > Import CSV.
    void ImportCsv();

    // The project file's name without folder and extension; empty when unsaved.
    QString GetProjectTitle() const;
    // The project file's folder, ending in "/"; empty when unsaved.
    QString GetProjectFolder() const;

    // ---- Controller schedule lists (CJovDocSchedules.cpp)
    bool IsScheduleAttached(uint32_t dwOwnerID, uint32_t dwScheduleID) const;
    bool AttachSchedule(uint32_t dwOwnerID, uint32_t dwScheduleID);
    bool DetachSchedule(uint32_t dwOwnerID, uint32_t dwScheduleID);
    bool GetSchedules(uint32_t dwOwnerID, std::vector<uint32_t>& ids) const;
    bool ElementHasMultiEventSchedule(uint32_t dwOwnerID) const;
    bool HasChangedSchedules() const;
    // Changed controller schedules, or web relay schedules holding edits the
    // module has not taken: what the user loses by closing the project.
    bool HasUnsentSchedules() const;
    void CountChangedSchedules(uint32_t dwControllerID, int& nControllerCount, int& nThermostatCount) const;
    void CountChangedRelaySchedules(uint32_t dwRelayID, int& nCount) const;
    // Clears the changed flags of the schedules downloaded to these targets
    // (controllers and relay modules, with the schedules of a controller's
    // thermostats); other schedules keep theirs.
    void ClearScheduleChangedFlags(const std::vector<uint32_t>& targets);
    // Controllers, controllers not established, relay modules, web relays,
    // relays offline (always 0), controller schedules, thermostat schedules,
    // relay-module schedules, a further count (always 0); returns the sum of
    // the schedule counts.
    int GetScheduleCounts(int& nControllers, int& nControllersDown, int& nRelays, int& nWebRelays,
                          int& nRelaysDown, int& nControllerSchedules, int& nThermostatSchedules,
                          int& nRelaySchedules, int& nOtherSchedules) const;
    // One list per established controller and per relay module (with the
    // flag, only those with changed schedules).
    using ScheduleLists = std::map<uint32_t, std::vector<ScheduleListItem>>;
    using VacationLists = std::map<uint32_t, std::vector<ScheduleVacationItem>>;
    void BuildScheduleLists(ScheduleLists& lists, bool bChangedOnly, int& nTotal, int& nSecond) const;
    // The due vacation events per KAZ controller and relay module; returns their number.
    int BuildVacationLists(VacationLists& lists) const;
    int GetControllerMaxStatCount(uint32_t dwControllerID) const;

private:
    template <class T> T* Find(uint32_t dwID) const;
    // Calls f(id) for each element of the masked types filed under the
    // parent whose record still names it, in ascending id order, until f
    // returns false.
    template <class F> void VisitChildren(uint32_t dwParentID, uint32_t dwMask, F f) const;
    void File(uint32_t dwID, uint32_t dwType);
    void Unfile(uint32_t dwID);

    static CJovDoc* s_pDoc;

    CJovDocHost* m_pHost = nullptr;
    bool m_bModified = false;

    int m_nTemperatureScale;          // IDS_SCALE_ code
    bool m_bLoaded = false;           // a project was created or opened
    uint32_t m_dwLastID = 0;          // last issued element id
    uint32_t m_dwNextFree = 1;        // where the search for a free id goes on once the top id is taken
    int m_nProjectKind = 1;           // always 1: IP-thermostat projects
    std::map<uint32_t, std::unique_ptr<Elements::SDataHeader>> m_elements;
    // The same records by id for lookups: every reply and every poll asks for
    // several elements.
    plat::IdIndex<Elements::SDataHeader> m_index;
    // The children of each parent id and the ids of each type, in ascending
    // id order, and the parent each element is filed under: a project of a
    // thousand thermostats is asked for a thermostat's pages, and for all its
    // thermostats, many times a second.
    struct SChild
    {
        uint32_t dwID;
        uint32_t dwType;
    };
    std::unordered_map<uint32_t, std::vector<SChild>> m_children;
    std::unordered_map<uint32_t, uint32_t> m_filedUnder;
    std::unordered_map<uint32_t, std::vector<uint32_t>> m_byType;

    QString m_strPathName;            // the project file; empty when unsaved
    QString m_strTitle;
};
