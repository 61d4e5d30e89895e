#pragma once
// The basic configuration of an IP thermostat: its name, the names and
// functions of its two LEDs, the recirculation and override timers, the
// setpoint limits, the temperature scale, the site information and the
// cloud account it is registered to; heat-pump installations add the balance
// points. Each group is written by its own button. One class serves all four
// variants, which the DIP switches choose: the template id says whether the
// setpoint limits (unlocked) and the balance points (heat pump) are there.
#include "ippages/settings/CRightViewPOVYIL.h"
#include "ippages/settings/PovYilPageWrites.h"

class CRightViewPOVYILConfigBasic : public CRightViewPOVYIL
{
public:
    enum : int {
        IDD = 434,
        IDD_LOCKED = 529,
        IDD_HEATPUMP = 496,
        IDD_HEATPUMP_LOCKED = 530,

        IDC_NAME = 2265, IDC_NAME_APPLY = 2264,
        IDC_LED_GREEN_NAME = 2275, IDC_LED_GREEN_FUNCTION = 2786,
        IDC_LED_YELLOW_NAME = 2276, IDC_LED_YELLOW_FUNCTION = 2787, IDC_LED_APPLY = 2274,
        IDC_RECIRC = 2321, IDC_RECIRC_SPIN = 2322, IDC_RECIRC_APPLY = 2280,
        IDC_OVERRIDE = 2333, IDC_OVERRIDE_SPIN = 2351, IDC_HOLD_OVERRIDE = 3302, IDC_OVERRIDE_APPLY = 2285,
        IDC_COOL_MAX = 2335, IDC_COOL_MIN = 2337, IDC_HEAT_MAX = 2339, IDC_HEAT_MIN = 2341,
        IDC_COOL_MAX_SPIN = 2352, IDC_COOL_MIN_SPIN = 2353, IDC_HEAT_MAX_SPIN = 2354, IDC_HEAT_MIN_SPIN = 2355,
        IDC_UPDATE_RANGES = 2289, IDC_RANGE_DEFAULTS = 2290,
        IDC_DEG_F = 2319, IDC_DEG_C = 2320, IDC_SCALE_APPLY = 2318,
        IDC_SITE_NAME = 2308, IDC_SITE_ADDRESS = 1374, IDC_CITY = 2310, IDC_STATE = 2313, IDC_ZIP = 2314,
        IDC_COUNTRY = 2788, IDC_CONTACT = 2312, IDC_SITE_APPLY = 2303,
        IDC_LOGIN_EMAIL = 2330, IDC_PASSWORD = 2179, IDC_PASSWORD_AGAIN = 2331, IDC_REGISTER = 2326,
        IDC_LOW_BALANCE = 2343, IDC_LOW_BALANCE_SPIN = 2356, IDC_HIGH_BALANCE = 2346,
        IDC_HIGH_BALANCE_SPIN = 2350, IDC_UPDATE_BALANCE = 2294, IDC_BALANCE_DEFAULTS = 2296,
        // Groups: white areas and the green bands inside them.
        IDC_NAME_AREA = 2262, IDC_NAME_BAND = 2263, IDC_LED_AREA = 2272, IDC_LED_BAND = 2271,
        IDC_RECIRC_AREA = 2278, IDC_RECIRC_BAND = 2277, IDC_OVERRIDE_AREA = 2283, IDC_OVERRIDE_BAND = 2282,
        IDC_SCALE_AREA = 2316, IDC_SCALE_BAND = 2315, IDC_RANGES_AREA = 2089, IDC_RANGES_BAND = 2286,
        IDC_SITE_AREA = 2300, IDC_SITE_BAND = 2298, IDC_CLOUD_AREA = 2309, IDC_CLOUD_BAND = 2304,
        IDC_BALANCE_AREA = 2348, IDC_BALANCE_BAND = 2293,
    };
    static constexpr int NAME_LENGTH = 15;
    static constexpr int LED_NAME_LENGTH = 8;

    explicit CRightViewPOVYILConfigBasic(QWidget* pParent = nullptr);

    void ClearView() override;
    void UpdateView(bool bFull) override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;
    // Also a scale written to any thermostat.
    bool IsCommandForView(uint32_t dwElementID, const SCommandResult* pResult) const override;
    void StartRefresh() override;
    void OnDataValid(uint32_t dwElementID) override;
    const SHelpPage* GetHelpPage() const override;

    // The setpoint-limit group is on the unlocked variants only.
    bool HasSetpointLimits() const;
    // The balance-point group is on the heat-pump variants only.
    bool HasBalancePoints() const;

    void OnApplyName();
    void OnApplyLeds();
    void OnApplyRecirc();
    void OnApplyOverride();
    void OnUpdateRanges();
    void OnRangeDefaults();
    void OnApplyScale();
    void OnApplySite();
    void OnRegister();
    void OnUpdateBalance();
    void OnBalanceDefaults();

protected:
    CRightViewPOVYILConfigBasic(unsigned nIDTemplate, QWidget* pParent);

private:
    void ShowName();
    // Of the values read line by line, all but the lines in nSkip.
    void ShowLeds(uint32_t nSkip = 0);
    void ShowRecirc();
    void ShowOverride();
    void ShowHoldOverride();
    void ShowScale();
    void ShowSetpointRanges(uint32_t nSkip = 0);
    void ShowBalancePoints(uint32_t nSkip = 0);
    void ShowSite();
    void ShowCloudLogin();
    // The ranges of the limit and balance up-downs for the page record's scale.
    void SetScaleRanges();
    // The firmware decides the override's range and the hold-override box.
    void ApplyFirmwareGates();
    void FillLedFunctions();
    // The cloud service sees the new name or site.
    void Register();
    // Whether the texts of those edits may go into a device line.
    bool AcceptTexts(std::initializer_list<int> ids);

    // The login sent after the cloud account changed; its success registers.
    int m_nLoginSeq = 0;
    CPovYilPageWrites m_writes;
};
