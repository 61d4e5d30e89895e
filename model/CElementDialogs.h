#pragma once
// The wizards and dialogs through which the element factory collects a new
// element's data. The dialogs' own subsystem installs the real ones; until
// then every run answers "cancelled".
#include <QString>
#include <cstdint>
#include <vector>

#include "model/SControllerData.h"
#include "model/SPovYilData.h"
#include "model/SScheduleData.h"
#include "model/SThermostatData.h"
#include "model/SWebRelayData.h"

// What a controller wizard works on and hands back after Finish.
struct SCtrlWizardData
{
    int nControllerType = 0;          // 1 KAZ, 16 DAX
    Elements::SControllerKazData kaz;
    Elements::SControllerDaxData dax;
    bool bSecondary = false;          // a controller behind a line owner
};

// What a wired-thermostat wizard is given and hands back after Finish.
struct SStatWizardData
{
    int nMaxStatCount = 0;                      // the controller's capacity
    std::vector<uint16_t> arrUsedAddresses;     // addresses taken under the controller
    Elements::SThermostatData stat;             // the template of every new thermostat
    int nFirstAddress = 0;                      // inclusive
    int nLastAddress = 0;                       // inclusive
};

class CElementDialogs
{
public:
    // A wizard's modal run returns this when the user pressed Finish.
    static constexpr int ID_WIZFINISH = 12325;
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;

    virtual ~CElementDialogs() = default;

    // Wizards: ID_WIZFINISH, or anything else when not finished.
    virtual int RunCtrlWizard(SCtrlWizardData& data) { return IDCANCEL; }
    virtual int RunStatWizard(SStatWizardData& data) { return IDCANCEL; }
    virtual int RunWebRelayWizard(Elements::SWebRelayData& relay) { return IDCANCEL; }
    virtual int RunScheduleWizardRelay(const QString& strTitle, uint32_t dwOwnerID, Elements::SScheduleData& schedule)
    {
        return IDCANCEL;
    }

    // Dialogs: IDOK or IDCANCEL.
    // bOption is cleared for a wired-thermostat owner.
    virtual int RunScheduleWizardDlg(const QString& strTitle, bool bOption, Elements::SScheduleData& schedule)
    {
        return IDCANCEL;
    }
    // Only the schedule's name is set on OK.
    virtual int RunScheduleWizardNameOnlyDlg(const QString& strTitle, Elements::SScheduleData& schedule)
    {
        return IDCANCEL;
    }
    virtual int RunNewLocationDlg(QString& strName, QString& strImagePath) { return IDCANCEL; }
    // Name, address and command port, MAC address, HTTP port, user name and password.
    virtual int RunNewPovYilDlg(Elements::SPovYilData& povyil) { return IDCANCEL; }
};
