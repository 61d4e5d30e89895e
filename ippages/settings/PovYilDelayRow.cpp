/*
 * Each alert delay row is one SDelayRowSpec driving one CPovYilDelayRow, which keeps references to
 * its spec and its page, so both must outlive the row. Layout builds the row's controls, and Setup
 * ties Apply to the page's write tracker. Read asks the agent for the row's delay. The reply comes
 * back through OnCommandComplete, which claims only the row's own read and write commands and, on
 * success, shows the value the document's delay record now holds. Apply checks the typed minutes
 * against the same range and step the up-down uses before anything is sent.
 */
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

// The four rows every delay page starts with, in page order; each row pairs its control ids with
// the read and write commands of one delay.
const SDelayRowSpec kBaseRows[] = {
    {.pszCaption = u"High Indoor Temp", .idCaption = 2366, .idDelayLabel = 3210,
     .idMinutes = 3209, .idSpin = 3208, .idMinutesLabel = 3205, .idCurrent = 3206, .idApply = 2373,
     .idBand = 2364, .idPanel = 2365, .read = ReadOf<CMD_RAHID>(), .write = WriteOf<CMD_WAHID>()},
    {.pszCaption = u"Low Indoor Temp", .idCaption = 2376, .idDelayLabel = 3211,
     .idMinutes = 3212, .idSpin = 3213, .idMinutesLabel = 3207, .idCurrent = 3214, .idApply = 2387,
     .idBand = 2375, .idPanel = 2374, .read = ReadOf<CMD_RALID>(), .write = WriteOf<CMD_WALID>()},
    {.pszCaption = u"High Outdoor Temp", .idCaption = 2418, .idDelayLabel = 3215,
     .idMinutes = 3216, .idSpin = 3217, .idMinutesLabel = 3218, .idCurrent = 3219, .idApply = 2429,
     .idBand = 2417, .idPanel = 2416, .read = ReadOf<CMD_RAHOD>(), .write = WriteOf<CMD_WAHOD>()},
    {.pszCaption = u"Low Outdoor Temp", .idCaption = 2432, .idDelayLabel = 3220,
     .idMinutes = 3221, .idSpin = 3222, .idMinutesLabel = 3223, .idCurrent = 3224, .idApply = 2443,
     .idBand = 2431, .idPanel = 2430, .read = ReadOf<CMD_RALOD>(), .write = WriteOf<CMD_WALOD>()},
};

// From here on each row's field, up-down, label and current setting are the
// row before's plus 5.
constexpr SDelayRowSpec kHighHumidity{
    .pszCaption = u"High Humidity", .idCaption = 2883, .idDelayLabel = 3225,
    .idMinutes = 3226, .idSpin = 3227, .idMinutesLabel = 3228, .idCurrent = 3229, .idApply = 2895,
    .idBand = 2882, .idPanel = 2881, .read = ReadOf<CMD_RAHHD>(), .write = WriteOf<CMD_WAHHD>()};
// The humidity rows are named constants because both the YilH and the Pov tables start with them.
constexpr SDelayRowSpec kLowHumidity{
    .pszCaption = u"Low Humidity", .idCaption = 2898, .idDelayLabel = 3230,
    .idMinutes = 3231, .idSpin = 3232, .idMinutesLabel = 3233, .idCurrent = 3234, .idApply = 2910,
    .idBand = 2897, .idPanel = 2896, .read = ReadOf<CMD_RALHD>(), .write = WriteOf<CMD_WALHD>()};

// The rows the YilH family adds after the base rows.
const SDelayRowSpec kYilHRows[] = {kHighHumidity, kLowHumidity};

// The rows the Pov family adds. The aux rows take their caption from BorrowedCaption with the
// RemoteName kind, a name number and a "High " or "Low " prefix; the LED input rows use the
// LedName kind with no prefix.
const SDelayRowSpec kPovRows[] = {
    kHighHumidity,
    kLowHumidity,
    {.pszCaption = u"High Aux1", .idCaption = 2913, .idDelayLabel = 3235,
     .idMinutes = 3236, .idSpin = 3237, .idMinutesLabel = 3238, .idCurrent = 3239, .idApply = 2925,
     .idBand = 2912, .idPanel = 2911, .read = ReadOf<CMD_RAHSD>(), .write = WriteOf<CMD_WAHSD>(),
     .caption = AlertCaption::RemoteName, .nName = 4, .pszPrefix = u"High "},
    {.pszCaption = u"Low Aux1", .idCaption = 2872, .idDelayLabel = 3240,
     .idMinutes = 3241, .idSpin = 3242, .idMinutesLabel = 3243, .idCurrent = 3244, .idApply = 2929,
     .idBand = 2871, .idPanel = 2870, .read = ReadOf<CMD_RALSD>(), .write = WriteOf<CMD_WALSD>(),
     .caption = AlertCaption::RemoteName, .nName = 4, .pszPrefix = u"Low "},
    {.pszCaption = u"High Aux2", .idCaption = 2932, .idDelayLabel = 3245,
     .idMinutes = 3246, .idSpin = 3247, .idMinutesLabel = 3248, .idCurrent = 3249, .idApply = 2944,
     .idBand = 2931, .idPanel = 2930, .read = ReadOf<CMD_RAHRD>(), .write = WriteOf<CMD_WAHRD>(),
     .caption = AlertCaption::RemoteName, .nName = 5, .pszPrefix = u"High "},
    {.pszCaption = u"Low Aux2", .idCaption = 2947, .idDelayLabel = 3250,
     .idMinutes = 3251, .idSpin = 3252, .idMinutesLabel = 3253, .idCurrent = 3254, .idApply = 2959,
     .idBand = 2946, .idPanel = 2945, .read = ReadOf<CMD_RALRD>(), .write = WriteOf<CMD_WALRD>(),
     .caption = AlertCaption::RemoteName, .nName = 5, .pszPrefix = u"Low "},
    {.pszCaption = u"High Aux3", .idCaption = 2962, .idDelayLabel = 3255,
     .idMinutes = 3256, .idSpin = 3257, .idMinutesLabel = 3258, .idCurrent = 3259, .idApply = 2974,
     .idBand = 2961, .idPanel = 2960, .read = ReadOf<CMD_RAHTD>(), .write = WriteOf<CMD_WAHTD>(),
     .caption = AlertCaption::RemoteName, .nName = 6, .pszPrefix = u"High "},
    {.pszCaption = u"Low Aux3", .idCaption = 2977, .idDelayLabel = 3260,
     .idMinutes = 3261, .idSpin = 3262, .idMinutesLabel = 3263, .idCurrent = 3264, .idApply = 2989,
     .idBand = 2976, .idPanel = 2975, .read = ReadOf<CMD_RALTD>(), .write = WriteOf<CMD_WALTD>(),
     .caption = AlertCaption::RemoteName, .nName = 6, .pszPrefix = u"Low "},
    {.pszCaption = u"Filter LED Input", .idCaption = 2993, .idDelayLabel = 3265,
     .idMinutes = 3266, .idSpin = 3267, .idMinutesLabel = 3268, .idCurrent = 3269, .idApply = 3001,
     .idBand = 2991, .idPanel = 2990, .read = ReadOf<CMD_RAL1ID>(), .write = WriteOf<CMD_WAL1ID>(),
     .caption = AlertCaption::LedName, .nName = 1},
    {.pszCaption = u"Fault LED Input", .idCaption = 3004, .idDelayLabel = 3270,
     .idMinutes = 3271, .idSpin = 3272, .idMinutesLabel = 3273, .idCurrent = 3274, .idApply = 3013,
     .idBand = 3003, .idPanel = 3002, .read = ReadOf<CMD_RAL2ID>(), .write = WriteOf<CMD_WAL2ID>(),
     .caption = AlertCaption::LedName, .nName = 2},
};

} // namespace

// The spans view static arrays, so they stay valid for the whole program.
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

// The same rule the up-down enforces: 45 passes, 47 fails the step (47 % 5 is 2), and 245 and -5
// fall outside the range.
bool IsValidDelay(int nMinutes)
{
    return nMinutes >= kDelayMinimum && nMinutes <= kDelayMaximum && nMinutes % kDelayStep == 0;
}

QString FormatDelaySetting(int nMinutes)
{
    return plat::Format(u"Current Setting:  %d  (minutes condition must be present before alert is sent)", nMinutes);
}

// The edit takes at most 3 characters, which is enough for 240. The up-down is its buddy with the
// same range and step, so the arrows only ever produce valid delays. The current setting label
// starts with "--" until a value is read.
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

// The handler keeps a reference to writes, so the tracker must outlive this row's controls.
void CPovYilDelayRow::Setup(ControlMap& controls, CPovYilPageWrites& writes)
{
    controls.OnClicked(m_spec.idApply, [this, &writes] { Apply(writes); });
}

// Only the typed minutes and the current setting text are emptied; the caption keeps whatever
// ShowCaption last set.
void CPovYilDelayRow::Clear()
{
    m_page.SetDlgItemText(m_spec.idMinutes, QString());
    m_page.SetDlgItemText(m_spec.idCurrent, QString());
}

void CPovYilDelayRow::ShowDelay()
{
    // With no document, or no delay record for the page's element, nothing changes.
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilAlertDelaysData* pRecord = pDoc ? pDoc->GetPovYilAlertDelaysData(m_page.dwID) : nullptr;
    // The record's delays are indexed by the read command's offset from CMD_RAHID. An offset
    // outside the array, or an empty slot, leaves the fields as they are.
    const int nSlot = m_spec.read.nCmd - CMD_RAHID;
    if (!pRecord || nSlot < 0 || nSlot >= int(std::size(pRecord->pDelays)) || !pRecord->pDelays[nSlot])
        return;
    const int nMinutes = pRecord->pDelays[nSlot]->nValue;
    // The edit and the current setting text are both refilled, so the field shows what the
    // thermostat holds.
    m_page.SetDlgItemInt(m_spec.idMinutes, nMinutes);
    m_page.SetDlgItemText(m_spec.idCurrent, FormatDelaySetting(nMinutes));
}

void CPovYilDelayRow::Read()
{
    // Without an agent nothing is sent. The returned sequence number is not kept because the
    // read's reply is matched by command id.
    if (CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent())
        m_spec.read.fn(*pAgent, m_page.dwID);
}

void CPovYilDelayRow::ShowCaption()
{
    // When BorrowedCaption gives no text, the fixed caption from Layout stays.
    if (const auto caption = BorrowedCaption(m_page, m_spec.caption, m_spec.nName, m_spec.pszPrefix))
        m_page.SetDlgItemText(m_spec.idCaption, *caption);
}

bool CPovYilDelayRow::OnCommandComplete(const SCommandResult& result)
{
    // A read reply is claimed even when it failed, so no other row handles it; only result 1
    // refreshes the fields.
    if (result.nCmd == m_spec.read.nCmd) {
        if (result.nResult == 1)
            ShowDelay();
        return true;
    }
    // A command that is neither this row's read nor its write belongs to another row, and the page
    // goes on asking the other rows.
    if (result.nCmd != m_spec.write.nCmd)
        return false;
    // The record holds the delay the thermostat took; a refusal was told as
    // it was answered.
    if (result.nResult == 1)
        ShowDelay();
    // A refused write is still claimed here; its message comes from the write tracker.
    return true;
}

void CPovYilDelayRow::Apply(CPovYilPageWrites& writes)
{
    // Without an agent the press does nothing and shows no message.
    CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent();
    if (!pAgent)
        return;
    const int nMinutes = m_page.GetDlgItemInt(m_spec.idMinutes);
    // For example, 47 in the field shows "Invalid minutes" and nothing is sent.
    if (!IsValidDelay(nMinutes)) {
        plat::AfxMessageBox(QStringLiteral("Invalid minutes"));
        return;
    }
    // The record is built as the base type because the write sender takes a SPovYilValue. The
    // sender checks the record's kind at run time and returns 0 for another kind.
    std::unique_ptr<SPovYilValue> pValue = std::make_unique<SPovYilInt>();
    static_cast<SPovYilInt&>(*pValue).nValue = nMinutes;
    // Only the minutes field is named as carried. Once the thermostat takes the write, the user's
    // edit of that field ends; a sequence of 0 is told at once in the given words.
    writes.Sent(m_spec.write.fn(*pAgent, m_page.dwID, pValue), m_page.GetFormRoot(), {m_spec.idMinutes},
                QStringLiteral("Unable to write alert delay settings."));
}
