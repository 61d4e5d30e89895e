#include "ippages/settings/PovYilDelayRow.h"

#include "comm/PovYilCommandIds.h"
#include "ippages/settings/CRightViewPOVYIL.h"
#include "ippages/settings/PovYilPageWrites.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/SPovYilAlertDelaysData.h"
#include "platform/ControlMap.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"

using namespace plat::ui;

namespace {

// Each row: caption, its labels and field, the current setting, Apply, the
// painted areas and the commands.
const SDelayRowSpec kBaseRows[] = {
    {u"High Indoor Temp", 2366, 3210, 3209, 3208, 3205, 3206, 2373, 2364, 2365, ReadOf<CMD_RAHID>(), WriteOf<CMD_WAHID>()},
    {u"Low Indoor Temp", 2376, 3211, 3212, 3213, 3207, 3214, 2387, 2375, 2374, ReadOf<CMD_RALID>(), WriteOf<CMD_WALID>()},
    {u"High Outdoor Temp", 2418, 3215, 3216, 3217, 3218, 3219, 2429, 2417, 2416, ReadOf<CMD_RAHOD>(), WriteOf<CMD_WAHOD>()},
    {u"Low Outdoor Temp", 2432, 3220, 3221, 3222, 3223, 3224, 2443, 2431, 2430, ReadOf<CMD_RALOD>(), WriteOf<CMD_WALOD>()},
};

// From here on each row's field, up-down, label and current setting are the
// row before's plus 5.
constexpr SDelayRowSpec kHighHumidity{u"High Humidity", 2883, 3225, 3226, 3227, 3228, 3229, 2895, 2882, 2881,
                                      ReadOf<CMD_RAHHD>(), WriteOf<CMD_WAHHD>()};
constexpr SDelayRowSpec kLowHumidity{u"Low Humidity", 2898, 3230, 3231, 3232, 3233, 3234, 2910, 2897, 2896,
                                     ReadOf<CMD_RALHD>(), WriteOf<CMD_WALHD>()};

const SDelayRowSpec kYilHRows[] = {kHighHumidity, kLowHumidity};

const SDelayRowSpec kPovRows[] = {
    kHighHumidity,
    kLowHumidity,
    {u"High Aux1", 2913, 3235, 3236, 3237, 3238, 3239, 2925, 2912, 2911, ReadOf<CMD_RAHSD>(), WriteOf<CMD_WAHSD>(),
     AlertCaption::RemoteName, 4, u"High "},
    {u"Low Aux1", 2872, 3240, 3241, 3242, 3243, 3244, 2929, 2871, 2870, ReadOf<CMD_RALSD>(), WriteOf<CMD_WALSD>(),
     AlertCaption::RemoteName, 4, u"Low "},
    {u"High Aux2", 2932, 3245, 3246, 3247, 3248, 3249, 2944, 2931, 2930, ReadOf<CMD_RAHRD>(), WriteOf<CMD_WAHRD>(),
     AlertCaption::RemoteName, 5, u"High "},
    {u"Low Aux2", 2947, 3250, 3251, 3252, 3253, 3254, 2959, 2946, 2945, ReadOf<CMD_RALRD>(), WriteOf<CMD_WALRD>(),
     AlertCaption::RemoteName, 5, u"Low "},
    {u"High Aux3", 2962, 3255, 3256, 3257, 3258, 3259, 2974, 2961, 2960, ReadOf<CMD_RAHTD>(), WriteOf<CMD_WAHTD>(),
     AlertCaption::RemoteName, 6, u"High "},
    {u"Low Aux3", 2977, 3260, 3261, 3262, 3263, 3264, 2989, 2976, 2975, ReadOf<CMD_RALTD>(), WriteOf<CMD_WALTD>(),
     AlertCaption::RemoteName, 6, u"Low "},
    {u"Filter LED Input", 2993, 3265, 3266, 3267, 3268, 3269, 3001, 2991, 2990, ReadOf<CMD_RAL1ID>(), WriteOf<CMD_WAL1ID>(),
     AlertCaption::LedName, 1},
    {u"Fault LED Input", 3004, 3270, 3271, 3272, 3273, 3274, 3013, 3003, 3002, ReadOf<CMD_RAL2ID>(), WriteOf<CMD_WAL2ID>(),
     AlertCaption::LedName, 2},
};

} // namespace

std::span<const SDelayRowSpec> DelayRowsBase()
{
    return kBaseRows;
}

std::span<const SDelayRowSpec> DelayRowsYilH()
{
    return kYilHRows;
}

std::span<const SDelayRowSpec> DelayRowsPov()
{
    return kPovRows;
}

bool IsValidDelay(int nMinutes)
{
    return nMinutes >= kDelayMinimum && nMinutes <= kDelayMaximum && nMinutes % kDelayStep == 0;
}

QString FormatDelaySetting(int nMinutes)
{
    return plat::Format(u"Current Setting:  %d  (minutes condition must be present before alert is sent)", nMinutes);
}

Node CPovYilDelayRow::Layout() const
{
    const SDelayRowSpec& s = m_spec;
    return plat::ui::Box(
        s.idBand, QString(),
        Row{Label(s.idCaption, QString::fromUtf16(s.pszCaption)).Width(140),
            plat::ui::Box(s.idPanel, QString(),
                          Row{Label(s.idDelayLabel, QStringLiteral("Alert Delay")), Edit(s.idMinutes).Limit(3).Chars(4),
                              Spin(s.idSpin).Buddy(s.idMinutes).Range(kDelayMinimum, kDelayMaximum).Step(kDelayStep),
                              Label(s.idMinutesLabel, QStringLiteral("Minutes")), Spacing(12),
                              Label(s.idCurrent, QStringLiteral("Current Setting:  --  (minutes condition must be "
                                                                "present before alert is sent)"))
                                  .Factor(1),
                              Button(s.idApply, QStringLiteral("Apply"))})
                .Factor(1)});
}

void CPovYilDelayRow::Setup(ControlMap& controls, CPovYilPageWrites& writes)
{
    controls.OnClicked(m_spec.idApply, [this, &writes] { Apply(writes); });
}

void CPovYilDelayRow::Clear()
{
    m_page.SetDlgItemText(m_spec.idMinutes, QString());
    m_page.SetDlgItemText(m_spec.idCurrent, QString());
}

void CPovYilDelayRow::ShowDelay()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilAlertDelaysData* pRecord = pDoc ? pDoc->GetPovYilAlertDelaysData(m_page.dwID) : nullptr;
    const int nSlot = m_spec.read.nCmd - CMD_RAHID;
    if (!pRecord || nSlot < 0 || nSlot >= int(std::size(pRecord->pDelays)) || !pRecord->pDelays[nSlot])
        return;
    const int nMinutes = pRecord->pDelays[nSlot]->nValue;
    m_page.SetDlgItemInt(m_spec.idMinutes, nMinutes);
    m_page.SetDlgItemText(m_spec.idCurrent, FormatDelaySetting(nMinutes));
}

void CPovYilDelayRow::Read()
{
    if (CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent())
        m_spec.read.fn(*pAgent, m_page.dwID);
}

void CPovYilDelayRow::ShowCaption()
{
    if (const auto caption = BorrowedCaption(m_page, m_spec.caption, m_spec.nName, m_spec.pszPrefix))
        m_page.SetDlgItemText(m_spec.idCaption, *caption);
}

bool CPovYilDelayRow::OnCommandComplete(const SCommandResult& result, bool bMine)
{
    if (result.nCmd == m_spec.read.nCmd) {
        if (result.nResult == 1)
            ShowDelay();
        return true;
    }
    if (result.nCmd != m_spec.write.nCmd)
        return false;
    // The record holds the delay the thermostat took.
    if (result.nResult == 1)
        ShowDelay();
    else if (bMine)
        plat::AfxMessageBox(QStringLiteral("Unable to write alert delay settings."));
    return true;
}

void CPovYilDelayRow::Apply(CPovYilPageWrites& writes)
{
    CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent();
    if (!pAgent)
        return;
    const int nMinutes = m_page.GetDlgItemInt(m_spec.idMinutes);
    if (!IsValidDelay(nMinutes)) {
        plat::AfxMessageBox(QStringLiteral("Invalid minutes"));
        return;
    }
    std::unique_ptr<SPovYilValue> pValue = std::make_unique<SPovYilInt>();
    static_cast<SPovYilInt&>(*pValue).nValue = nMinutes;
    writes.Sent(m_spec.write.fn(*pAgent, m_page.dwID, pValue), m_page.GetFormRoot(), {m_spec.idMinutes});
}
