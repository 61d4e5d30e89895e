#pragma once
// The frame the bulk tasks over the IP thermostats of chosen locations share:
// which thermostats (or which page of each) they address, the opening checks,
// the sequence numbers of their own writes, the failures keyed by thermostat
// and the summary once the last reply is in. Also the field groups two or
// three of the tasks show: setpoints with mode and fan, and a date and time
// typed by hand in 12- or 24-hour form.
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "dialogs/PovYilTaskRules.h"
#include "platform/CDialog.h"
#include "platform/Time.h"
#include "platform/UiLayout.h"

class IPovYilTable;
class CPovYilAgent;

class CTasksPovYilFrame : public plat::CDialog
{
public:
    enum : int { IDC_TITLE = 1425, IDC_LINE = 2081 };
    // Setpoint group (set thermostats and set vacation).
    enum : int {
        IDC_MODE = 1069, IDC_FAN = 1070,
        IDC_COOL = 1038, IDC_COOL_SPIN = 2250, IDC_HEAT = 1073, IDC_HEAT_SPIN = 2251,
    };

    ~CTasksPovYilFrame() override;

    // The chosen locations, in the order picked; set by the caller.
    std::vector<uint32_t> m_locations;

    // The opening checks (each failure with its message ends the task before
    // the dialog shows), then the dialog while it is subscribed to the table.
    int DoModal();

    void done(int nResult) override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

    // The controls of a date and time typed by hand.
    struct SDateTimeIds
    {
        int nMonth, nDay, nDaySpin, nYear, nYearSpin, nHour, nHourSpin, nMinute, nMinuteSpin;
        int nSecond, nSecondSpin; // 0: no seconds
        int nAm, nPm, n24;
    };

    int GetThermostatCount() const { return int(m_targets.size()); }
    bool IsPending() const { return !m_pending.empty(); }

protected:
    // dwPageType: the page each thermostat is addressed by (0: the thermostat
    // itself); bNeedsScale: the task sends setpoints, so every thermostat
    // must be of one known temperature scale.
    CTasksPovYilFrame(unsigned nIDD, uint32_t dwPageType, bool bNeedsScale, IPovYilTable& table,
                      QWidget* pParent);

    struct STarget
    {
        uint32_t dwStat = 0;
        uint32_t dwAddressed = 0; // the thermostat or its page
    };
    const std::vector<STarget>& Targets() const { return m_targets; }
    CPovYilAgent& Agent();
    // The thermostats' temperature scale (1 Celsius, 2 Fahrenheit); 0 when
    // the task does not need one.
    int GetScale() const { return m_nScale; }

    // One press of a button: each tracked write is given to Track with its
    // sequence number (0: refused, which fails its thermostat at once).
    void Track(int nSeq, const STarget& target);
    // After the press: with nothing pending the summary comes at once.
    void EndPress();
    // After the summary message.
    virtual void OnSummaryShown() {}

    // The title label and the count line, the top of every task's layout.
    plat::ui::Node TitleNodes(const QString& strTitle) const;
    // Fills the title and count line; called by OnInitDialog.
    bool OnInitDialog() override;

    // --- setpoints, mode and fan
    plat::ui::Node ModeList() const;
    plat::ui::Node FanList() const;
    plat::ui::Node CoolField() const;
    plat::ui::Node HeatField() const;
    // Ranges, defaults and the deadband rule of the scale.
    void InitSetpoints();
    int GetModeCode() const;
    int GetFanCode() const;

    // --- a date and time typed by hand
    static plat::ui::Node DateTimeFields(const SDateTimeIds& ids, const QString& strMonthCaption,
                                         const QString& strDayCaption, const QString& strYearCaption);
    // Ranges, the month list's numbers and the hour form radios' handler.
    void InitDateTime(const SDateTimeIds& ids, int nMinuteStep);
    // Shows a time in the locale's hour form.
    void ShowDateTime(const SDateTimeIds& ids, const plat::SYSTEMTIME& st);
    // The fields as a date-time; none when it is no real date and time.
    std::optional<double> ReadDateTime(const SDateTimeIds& ids) const;
    static std::vector<int> DateTimeControlIds(const SDateTimeIds& ids);

    // Group areas: white framed in green; a mode's area green while chosen.
    static void StyleArea(QWidget* pArea);
    static void StyleModeArea(QWidget* pArea, bool bChosen);

private:
    bool Open();
    void OnPovYilResult(uint32_t dwElement, int nSeq, int nResult);
    void Fail(uint32_t dwStat, bool bRefused);
    void ShowSummary();
    QString FailureText(uint32_t dwStat) const;
    void SetHourForm(const SDateTimeIds& ids, bool bTwelveHour);

    IPovYilTable& m_table;
    uint32_t m_dwPageType;
    bool m_bNeedsScale;
    std::vector<STarget> m_targets;
    int m_nScale = 0;
    // Sequence numbers of this dialog's writes awaiting a reply, with the
    // thermostat each went to.
    std::map<int, uint32_t> m_pending;
    // Thermostats that failed since the last summary; true when a send was
    // refused (not connected).
    std::map<uint32_t, bool> m_failed;
    bool m_bSubscribed = false;
};
