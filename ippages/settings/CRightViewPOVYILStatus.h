#pragma once
// The page of an IP thermostat itself: its live state (temperatures,
// humidity, what the system is doing, what program runs, the front lamps,
// the remote sensors) and the update area that sets mode, fan and the two
// setpoints. It reads through the agent and redraws as the replies of its
// own reads and of the thermostat table's polls come in; a poll never
// overwrites what the user is choosing in the update area. Its own set of
// reads goes out once each time it is shown, not on every poll.
#include "ippages/settings/CRightViewPOVYIL.h"
#include "ippages/settings/PovYilPageWrites.h"
#include "ipstat/CReadRound.h"

class CRightViewPOVYILStatus : public CRightViewPOVYIL
{
public:
    enum : int {
        IDD = 430,
        IDC_PICTURE = 1578,
        IDC_LED_GREEN = 2175, IDC_LED_RED = 2176, IDC_LED_YELLOW = 2177,
        IDC_LED_GREEN_NAME = 2556, IDC_LED_RED_NAME = 1812, IDC_LED_YELLOW_NAME = 1813,
        IDC_MODE = 1069, IDC_FAN = 1070,
        IDC_COOL = 1038, IDC_HEAT = 1073, IDC_COOL_SPIN = 2250, IDC_HEAT_SPIN = 2251,
        IDC_INDOOR = 2116, IDC_OUTDOOR = 2118, IDC_INDOOR_HUMIDITY = 3160, IDC_OUTDOOR_HUMIDITY = 3161,
        IDC_SYSTEM = 2120, IDC_PROGRAM_LABEL = 2114, IDC_PROGRAM = 2122,
        IDC_CURRENT_MODE = 2126, IDC_CURRENT_FAN = 2127, IDC_CURRENT_COOL = 2128, IDC_CURRENT_HEAT = 2129,
        // Remote sensors 1 to 6: name and value fields.
        IDC_REMOTE1_NAME = 2801, IDC_REMOTE1 = 2800, IDC_REMOTE2_NAME = 2807, IDC_REMOTE2 = 2806,
        IDC_REMOTE3_NAME = 2805, IDC_REMOTE3 = 2804, IDC_REMOTE4_NAME = 2803, IDC_REMOTE4 = 2802,
        IDC_REMOTE5_NAME = 2809, IDC_REMOTE5 = 2808, IDC_REMOTE6_NAME = 2812, IDC_REMOTE6 = 2810,
        IDC_REMOTE_CAPTION = 2822, IDC_REMOTE_AREA = 2821, IDC_REMOTE_BAND = 2820,
        // Captions on white.
        IDC_INDOOR_LABEL = 2086, IDC_OUTDOOR_LABEL = 2091, IDC_SYSTEM_LABEL = 2092,
        IDC_MODE_LABEL = 2100, IDC_FAN_LABEL = 2110, IDC_SETPOINTS_LABEL = 2112,
        // Areas.
        IDC_STATUS_AREA = 2085, IDC_LED_AREA = 2089, IDC_UPDATE_AREA = 2090,
        IDC_TEMPERATURE_AREA = 2095, IDC_CURRENT_AREA = 2097, IDC_BUTTON_AREA = 2098,
        IDC_UPDATE_BAND = 2082, IDC_CURRENT_BAND = 2083,
        IDC_UPDATE = 2240, IDC_RESUME = 2241, IDC_VACATION = 2242, IDC_UNDO = 1307,
        // Ours: says that the values shown are old while the thermostat does not answer.
        IDC_NOT_CURRENT = 2830,
    };

    explicit CRightViewPOVYILStatus(QWidget* pParent = nullptr);

    void ClearView() override;
    void UpdateView(bool bFull) override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;
    bool IsCommandForView(uint32_t dwElementID, const SCommandResult* pResult) const override;
    void StartRefresh() override;
    void StopRefresh() override;
    void OnDataValid(uint32_t dwElementID) override;
    const SHelpPage* GetHelpPage() const override;

    void OnUpdate();
    void OnResume();
    void OnUndo();
    void OnVacation();

protected:
    void OnTimer(plat::UINT_PTR nIDEvent) override;

private:
    // The thermostat's pages this one reads from (0 when it has none).
    uint32_t Page(uint32_t dwType) const;
    // The live status into the fields; the update area keeps what the user
    // changed there unless forced.
    void ShowStatus(bool bForce);
    void ShowProgramRow();
    // Of the values read line by line, all but the lines in nSkip.
    void ShowLedNames(uint32_t nSkip = 0);
    void ShowLedColours(uint32_t nSkip = 0);
    // The reads of several lines the page shows: a part read is shown, and
    // what was not read is named.
    void ShowLinesRead(uint32_t dwElementID, const SCommandResult& result);
    void ShowRemoteArea();
    void ShowOutdoorHumidity();
    // Marks the values shown as not current while the thermostat does not
    // answer, and clears the mark once it does.
    void ShowWhetherCurrent();
    void UpdateVacationCaption();
    // The thermostat's answer to an update: read back, and told when refused.
    void OnUpdateAnswered(const SCommandResult& result);
    // Keeps the deadband when the user (or a status) changed one setpoint.
    void OnSetpointChanged(int nID);

    // A status reply with this sequence number overwrites the update area.
    int m_nRefreshSeq = 0;
    // The reads of the last data-valid answer, until they are all back.
    CReadRound m_dataValidReads;
    // The updates this page sent.
    CPovYilPageWrites m_writes;
    // The event definition asked for by the program line, while on its way.
    int m_nEventReadSeq = 0;
    // The time of the reading the fields show; 0 while they show none.
    int64_t m_tShownReading = 0;
};
