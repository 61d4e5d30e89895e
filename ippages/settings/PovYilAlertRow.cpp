#include "ippages/settings/PovYilAlertRow.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <algorithm>

#include "comm/PovYilCommandIds.h"
#include "ippages/settings/CRightViewPOVYIL.h"
#include "ippages/settings/PovYilPageWrites.h"
#include "ippages/settings/PovYilTimeField.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/PovYilCodes.h"
#include "model/SPovYilAlertsData.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilRemoteData.h"
#include "model/TimeTexts.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/ControlMap.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"

using namespace plat::ui;

QString RecipientToText(int nRecipient)
{
    return AccessLevelToText(nRecipient);
}

int TextToRecipient(const QString& strText)
{
    return TextToAccessLevel(strText);
}

void FillRecipientCombo(QWidget* pCombo)
{
    auto* p = qobject_cast<QComboBox*>(pCombo);
    if (!p)
        return;
    p->clear();
    const char16_t* const kNames[] = {u"Disabled", u"User", u"Contractor", u"Both"};
    for (int i = 0; i < 4; ++i)
        p->addItem(QString::fromUtf16(kNames[i]), i);
}

namespace {

constexpr SAlertLimits Fixed(AlertEntry entry, const char16_t* pszUnit, int nChars, SAlertRange range, int nStep)
{
    return {entry, pszUnit, nChars, range, false, false, range, range, nStep};
}

// Degrees: no range of their own until the scale is known, and none again
// when the page is cleared.
constexpr SAlertLimits Degrees(const char16_t* pszUnit, SAlertRange unknown, SAlertRange celsius, SAlertRange fahrenheit)
{
    return {AlertEntry::Integer, pszUnit, 3, unknown, true, true, celsius, fahrenheit, 1};
}

constexpr SAlertLimits kHighTemp = Degrees(u"Degrees", {0, 0}, {16, 49}, {60, 120});
constexpr SAlertLimits kLowTemp = Degrees(u"Degrees", {0, 0}, {-18, 16}, {0, 60});
constexpr SAlertLimits kAuxTemp = Degrees(u"degrees", {0, 1}, {-40, 93}, {-40, 200});
constexpr SAlertLimits kRepeatTime = Fixed(AlertEntry::Time, u"Hours", 0, {0, 480}, 15);
constexpr SAlertLimits kRunTime = Fixed(AlertEntry::Time, u"Hours", 0, {30, 480}, 30);
constexpr SAlertLimits kHumidity = Fixed(AlertEntry::Integer, u"%", 2, {5, 90}, 1);
constexpr SAlertLimits kPadDays = Fixed(AlertEntry::Integer, u"Days", 3, {30, 180}, 30);
constexpr SAlertLimits kUvHours = Fixed(AlertEntry::Integer, u"Hours", 4, {3000, 12000}, 1000);
constexpr SAlertLimits kFreshAirDays = Fixed(AlertEntry::Integer, u"Days", 3, {30, 120}, 30);
constexpr SAlertLimits kRepeatDays = Fixed(AlertEntry::Integer, u"Days", 0, {1, 30}, 1);
constexpr SAlertLimits kNone{};
// The filter's values have no range until the page is updated, and none
// again when it is cleared.
constexpr SAlertLimits kFilterDays{AlertEntry::Integer, u"Days", 3, {0, 0}, true, false, {30, 180}, {30, 180}, 30};
constexpr SAlertLimits kFilterRepeat{AlertEntry::Integer, u"Days", 2, {0, 0}, true, false, {1, 30}, {1, 30}, 1};

// Each row: caption, recipient, threshold, boxes, repeat interval, last
// triggered, buttons, painted areas, commands.
const SAlertRowSpec kBaseRows[] = {
    {u"High Indoor Temp", 2366, 2360, {&kHighTemp, 2452, 2450, 2367}, 2361, 2362, 2363, {&kRepeatTime, 2793, 2794, 2370},
     2371, 2372, 2444, 2373, 2364, 2365, ReadOf<CMD_RAHI>(), WriteOf<CMD_WAHI>(), ReadOf<CMD_RAHIS>(), WriteOf<CMD_WAHIS>()},
    {u"Low Indoor Temp", 2376, 2377, {&kLowTemp, 2462, 2453, 2378}, 2379, 2380, 2381, {&kRepeatTime, 2795, 2796, 2384},
     2385, 2386, 2445, 2387, 2375, 2374, ReadOf<CMD_RALI>(), WriteOf<CMD_WALI>(), ReadOf<CMD_RALIS>(), WriteOf<CMD_WALIS>()},
    {u"Inefficient Equip Run", 2390, 2391, {&kRunTime, 2454, 2455, 2392}, 2393, 2394, 2395, {&kRepeatTime, 2396, 2397, 2398},
     2399, 2400, 2447, 2401, 2389, 2388, ReadOf<CMD_RAIE>(), WriteOf<CMD_WAIE>(), ReadOf<CMD_RAIES>(), WriteOf<CMD_WAIES>()},
    {u"Change Filter", 2404, 2405, {&kFilterDays, 2456, 2457, 2406}, 2407, 2408, 2409, {&kFilterRepeat, 2410, 2411, 2412},
     2413, 2414, 2446, 2415, 2403, 2402, ReadOf<CMD_RACF>(), WriteOf<CMD_WACF>(), ReadOf<CMD_RACFS>(), WriteOf<CMD_WACFS>()},
    {u"High Outdoor Temp", 2418, 2419, {&kHighTemp, 2458, 2459, 2420}, 2421, 2422, 2423, {&kRepeatTime, 2813, 2814, 2426},
     2427, 2428, 2448, 2429, 2417, 2416, ReadOf<CMD_RAHO>(), WriteOf<CMD_WAHO>(), ReadOf<CMD_RAHOS>(), WriteOf<CMD_WAHOS>()},
    {u"Low Outdoor Temp", 2432, 2433, {&kLowTemp, 2460, 2461, 2434}, 2435, 2436, 2437, {&kRepeatTime, 2815, 2816, 2440},
     2441, 2442, 2449, 2443, 2431, 2430, ReadOf<CMD_RALO>(), WriteOf<CMD_WALO>(), ReadOf<CMD_RALOS>(), WriteOf<CMD_WALOS>()},
};

constexpr SAlertRowSpec kHighHumidity{
    u"High Humidity", 2883, 2884, {&kHumidity, 2885, 2886, 2887}, 2888, 2889, 2890, {&kRepeatTime, 2850, 2851, 2891},
    2892, 2893, 2894, 2895, 2882, 2881, ReadOf<CMD_RAHH>(), WriteOf<CMD_WAHH>(), ReadOf<CMD_RAHHS>(), WriteOf<CMD_WAHHS>()};
constexpr SAlertRowSpec kLowHumidity{
    u"Low Humidity", 2898, 2899, {&kHumidity, 2900, 2901, 2902}, 2903, 2904, 2905, {&kRepeatTime, 2852, 2853, 2906},
    2907, 2908, 2909, 2910, 2897, 2896, ReadOf<CMD_RALH>(), WriteOf<CMD_WALH>(), ReadOf<CMD_RALHS>(), WriteOf<CMD_WALHS>()};
constexpr SAlertRowSpec kHumidityPad{
    u"Change Humidity Pad", 3102, 3103, {&kPadDays, 3105, 3107, 3104}, 3106, 3108, 3109, {&kRepeatDays, 3110, 3111, 3112},
    3113, 3114, 3115, 3116, 3101, 3100, ReadOf<CMD_RAHP>(), WriteOf<CMD_WAHP>(), ReadOf<CMD_RAHPS>(), WriteOf<CMD_WAHPS>()};

const SAlertRowSpec kYilHRows[] = {kHighHumidity, kLowHumidity, kHumidityPad};

// In the order the page reads them.
const SAlertRowSpec kPovRows[] = {
    kHighHumidity,
    kLowHumidity,
    {u"High Aux1", 2913, 2914, {&kAuxTemp, 2915, 2916, 2917}, 2918, 2919, 2920, {&kRepeatTime, 2854, 2855, 2921},
     2922, 2923, 2924, 2925, 2912, 2911, ReadOf<CMD_RAHS>(), WriteOf<CMD_WAHS>(), ReadOf<CMD_RAHSS>(), WriteOf<CMD_WAHSS>(),
     false, AlertCaption::RemoteName, 4, u"High "},
    {u"Low Aux1", 2872, 2873, {&kAuxTemp, 2874, 2875, 2876}, 2877, 2878, 2879, {&kRepeatTime, 2856, 2857, 2880},
     2926, 2927, 2928, 2929, 2871, 2870, ReadOf<CMD_RALS>(), WriteOf<CMD_WALS>(), ReadOf<CMD_RALSS>(), WriteOf<CMD_WALSS>(),
     false, AlertCaption::RemoteName, 4, u"Low "},
    {u"High Aux2", 2932, 2933, {&kAuxTemp, 2934, 2935, 2936}, 2937, 2938, 2939, {&kRepeatTime, 2858, 2859, 2940},
     2941, 2942, 2943, 2944, 2931, 2930, ReadOf<CMD_RAHR>(), WriteOf<CMD_WAHR>(), ReadOf<CMD_RAHRS>(), WriteOf<CMD_WAHRS>(),
     false, AlertCaption::RemoteName, 5, u"High "},
    {u"Low Aux2", 2947, 2948, {&kAuxTemp, 2949, 2950, 2951}, 2952, 2953, 2954, {&kRepeatTime, 2860, 2861, 2955},
     2956, 2957, 2958, 2959, 2946, 2945, ReadOf<CMD_RALR>(), WriteOf<CMD_WALR>(), ReadOf<CMD_RALRS>(), WriteOf<CMD_WALRS>(),
     false, AlertCaption::RemoteName, 5, u"Low "},
    {u"High Aux3", 2962, 2963, {&kAuxTemp, 2964, 2965, 2966}, 2967, 2968, 2969, {&kRepeatTime, 2862, 2863, 2970},
     2971, 2972, 2973, 2974, 2961, 2960, ReadOf<CMD_RAHT>(), WriteOf<CMD_WAHT>(), ReadOf<CMD_RAHTS>(), WriteOf<CMD_WAHTS>(),
     false, AlertCaption::RemoteName, 6, u"High "},
    {u"Low Aux3", 2977, 2978, {&kAuxTemp, 2979, 2980, 2981}, 2982, 2983, 2984, {&kRepeatTime, 2864, 2865, 2985},
     2986, 2987, 2988, 2989, 2976, 2975, ReadOf<CMD_RALT>(), WriteOf<CMD_WALT>(), ReadOf<CMD_RALTS>(), WriteOf<CMD_WALTS>(),
     false, AlertCaption::RemoteName, 6, u"Low "},
    {u"Filter LED Input", 2993, 2992, {&kNone}, 2994, 2995, 2996, {&kRepeatTime, 2866, 2867, 2997},
     2998, 2999, 3000, 3001, 2991, 2990, ReadOf<CMD_RAL1I>(), WriteOf<CMD_WAL1I>(), ReadOf<CMD_RAL1IS>(), WriteOf<CMD_WAL1IS>(),
     true, AlertCaption::LedName, 1},
    {u"Fault LED Input", 3004, 3005, {&kNone}, 3006, 3007, 3008, {&kRepeatTime, 2868, 2869, 3009},
     3010, 3011, 3012, 3013, 3003, 3002, ReadOf<CMD_RAL2I>(), WriteOf<CMD_WAL2I>(), ReadOf<CMD_RAL2IS>(), WriteOf<CMD_WAL2IS>(),
     true, AlertCaption::LedName, 2},
    kHumidityPad,
    {u"UV Lamp", 3119, 3120, {&kUvHours, 3121, 3122, 3123}, 3124, 3125, 3126, {&kRepeatDays, 3127, 3128, 3129},
     3130, 3131, 3132, 3133, 3118, 3117, ReadOf<CMD_RAUL>(), WriteOf<CMD_WAUL>(), ReadOf<CMD_RAULS>(), WriteOf<CMD_WAULS>()},
    // The text box has the lower id here: 3142 is the e-mail box.
    {u"Fresh Air", 3136, 3137, {&kFreshAirDays, 3138, 3139, 3140}, 3142, 3141, 3143, {&kRepeatDays, 3144, 3145, 3146},
     3147, 3148, 3149, 3150, 3135, 3134, ReadOf<CMD_RAFA>(), WriteOf<CMD_WAFA>(), ReadOf<CMD_RAFAS>(), WriteOf<CMD_WAFAS>()},
};

// Where a row has no such value it keeps the room of one, so that its boxes
// and buttons line up with the other rows'.
Node NoValue()
{
    return Custom(0, [](QWidget* pParent) {
        auto* p = new QWidget(pParent);
        Build(p, Row{Edit(0).Chars(5), Spin(0), Label(0, QString()).MinWidth(50)});
        p->layout()->setContentsMargins(0, 0, 0, 0);
        for (QWidget* pChild : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QSizePolicy policy = pChild->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            pChild->setSizePolicy(policy);
            pChild->hide();
        }
        return p;
    });
}

Node ValueNode(const SAlertValueSpec& value)
{
    const SAlertLimits& limits = *value.pLimits;
    if (limits.entry == AlertEntry::None)
        return NoValue();
    Node field = Edit(value.idField).Chars(5);
    Node spin = Spin(value.idSpin).Range(limits.initial.nLower, limits.initial.nUpper).Step(limits.nStep);
    if (limits.entry == AlertEntry::Time) {
        spin.NoBuddyInt();
    } else {
        field.Number();
        spin.Buddy(value.idField);
        if (limits.nChars > 0)
            field.Limit(limits.nChars);
    }
    return Row{field, spin, Label(value.idUnit, QString::fromUtf16(limits.pszUnit)).MinWidth(50), Stretch()};
}

} // namespace

std::span<const SAlertRowSpec> AlertRowsBase()
{
    return kBaseRows;
}

std::span<const SAlertRowSpec> AlertRowsYilH()
{
    return kYilHRows;
}

std::span<const SAlertRowSpec> AlertRowsPov()
{
    return kPovRows;
}

const SPovYilValue* AlertSlot(const Elements::SPovYilAlertsData& alerts, int nReadCmd)
{
    // The record keeps its slots in this order of read commands.
    if (nReadCmd >= CMD_RAHI && nReadCmd <= CMD_RALO)
        return alerts.pTempAlerts[nReadCmd - CMD_RAHI].get();
    if (nReadCmd >= CMD_RAHIS && nReadCmd <= CMD_RALOS)
        return alerts.pTempTriggered[nReadCmd - CMD_RAHIS].get();
    if (nReadCmd >= CMD_RAHH && nReadCmd <= CMD_RALT)
        return alerts.pSensorAlerts[nReadCmd - CMD_RAHH].get();
    if (nReadCmd >= CMD_RAHP && nReadCmd <= CMD_RAFA)
        return alerts.pMaintenanceAlerts[nReadCmd - CMD_RAHP].get();
    if (nReadCmd >= CMD_RAL1I && nReadCmd <= CMD_RAL2I)
        return alerts.pLedAlerts[nReadCmd - CMD_RAL1I].get();
    if (nReadCmd >= CMD_RAHHS && nReadCmd <= CMD_RALTS)
        return alerts.pOtherTriggered[nReadCmd - CMD_RAHHS].get();
    if (nReadCmd >= CMD_RAL1IS && nReadCmd <= CMD_RAL2IS)
        return alerts.pOtherTriggered[8 + nReadCmd - CMD_RAL1IS].get();
    if (nReadCmd >= CMD_RAHPS && nReadCmd <= CMD_RAFAS)
        return alerts.pOtherTriggered[10 + nReadCmd - CMD_RAHPS].get();
    return nullptr;
}

Node CPovYilAlertRow::Layout() const
{
    const SAlertRowSpec& s = m_spec;
    Grid values;
    values.Row({Combo(s.idRecipient).Width(100), ValueNode(s.threshold), Check(s.idEmail, QStringLiteral("email")),
                Check(s.idText, QStringLiteral("text")), Check(s.idRepeat, QStringLiteral("Repeat")),
                ValueNode(s.repeat)});
    values.Row({Label(s.idLastLabel, QStringLiteral("Last Triggered:")),
                Label(s.idLastTriggered, QStringLiteral("--")).Span(3), Empty(),
                Row{Button(s.idReset, QStringLiteral("Reset")), Button(s.idApply, QStringLiteral("Apply"))}});
    values.ColumnStretch(5, 1);
    return plat::ui::Box(s.idBand, QString(),
                         Row{Label(s.idCaption, QString::fromUtf16(s.pszCaption)).Width(140),
                             plat::ui::Box(s.idPanel, QString(), values).Factor(1)});
}

QLineEdit* CPovYilAlertRow::Edit(int nID) const
{
    return qobject_cast<QLineEdit*>(m_page.GetDlgItem(nID));
}

plat::CSpinButtonCtrl* CPovYilAlertRow::SpinCtrl(int nID) const
{
    return dynamic_cast<plat::CSpinButtonCtrl*>(m_page.GetDlgItem(nID));
}

void CPovYilAlertRow::Setup(ControlMap& controls, CPovYilPageWrites& writes)
{
    const SAlertRowSpec& s = m_spec;
    FillRecipientCombo(m_page.GetDlgItem(s.idRecipient));
    for (const SAlertValueSpec* pValue : {&s.threshold, &s.repeat}) {
        if (pValue->pLimits->entry == AlertEntry::Integer) {
            // Degrees before the scale is known have no range: the arrows stay put.
            controls.OnDeltaPos(pValue->idSpin, [this, pValue](int, int, int) {
                int nLower = 0;
                int nUpper = 0;
                SpinCtrl(pValue->idSpin)->GetRange(nLower, nUpper);
                return nLower == nUpper;
            });
        }
        if (pValue->pLimits->entry != AlertEntry::Time)
            continue;
        povyiltime::SetupTimeField(Edit(pValue->idField), 1);
        // The arrows move the minutes and the field shows them; a move
        // outside the range is refused and changes nothing.
        controls.OnDeltaPos(pValue->idSpin, [this, pValue](int, int nPos, int nDelta) {
            return povyiltime::SetTimeField(Edit(pValue->idField), SpinCtrl(pValue->idSpin), nPos + nDelta, true) != 0;
        });
    }
    controls.OnClicked(s.idApply, [this, &writes] { Apply(writes); });
    controls.OnClicked(s.idReset, [this, &writes] { Reset(writes); });
}

void CPovYilAlertRow::Clear()
{
    const SAlertRowSpec& s = m_spec;
    plat::SetCurSel(m_page.GetDlgItem(s.idRecipient), 0);
    for (const SAlertValueSpec* pValue : {&s.threshold, &s.repeat}) {
        const SAlertLimits& limits = *pValue->pLimits;
        if (limits.entry == AlertEntry::None)
            continue;
        m_page.SetDlgItemText(pValue->idField, QString());
        if (limits.bResetOnClear)
            SpinCtrl(pValue->idSpin)->SetRange(limits.initial.nLower, limits.initial.nUpper);
    }
    for (int nID : {s.idEmail, s.idText, s.idRepeat})
        m_page.CheckDlgButton(nID, plat::BST_UNCHECKED);
    m_page.SetDlgItemText(s.idLastTriggered, QString());
}

void CPovYilAlertRow::SetRanges(int nScale)
{
    for (const SAlertValueSpec* pValue : {&m_spec.threshold, &m_spec.repeat}) {
        const SAlertLimits& limits = *pValue->pLimits;
        if (limits.entry == AlertEntry::None)
            continue;
        const SAlertRange* pRange = &limits.celsius;
        if (limits.bScaled) {
            if (nScale != 1 && nScale != 2)
                continue;
            pRange = nScale == 2 ? &limits.fahrenheit : &limits.celsius;
        }
        plat::CSpinButtonCtrl* pSpin = SpinCtrl(pValue->idSpin);
        pSpin->SetRange(pRange->nLower, pRange->nUpper);
        pSpin->SetStep(limits.nStep);
        pSpin->update();
    }
}

const Elements::SPovYilAlertsData* CPovYilAlertRow::Record() const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    return pDoc ? pDoc->GetPovYilAlertsData(m_page.dwID) : nullptr;
}

void CPovYilAlertRow::ShowValue(const SAlertValueSpec& value, int nStored)
{
    switch (value.pLimits->entry) {
    case AlertEntry::Integer: m_page.SetDlgItemInt(value.idField, nStored); break;
    case AlertEntry::Time: povyiltime::SetTimeField(Edit(value.idField), SpinCtrl(value.idSpin), nStored, false); break;
    case AlertEntry::None: break;
    }
}

int CPovYilAlertRow::ReadValue(const SAlertValueSpec& value) const
{
    switch (value.pLimits->entry) {
    case AlertEntry::Integer: return m_page.GetDlgItemInt(value.idField);
    case AlertEntry::Time: return povyiltime::GetTimeField(Edit(value.idField));
    case AlertEntry::None: break;
    }
    return 0;
}

void CPovYilAlertRow::ShowSettings()
{
    const Elements::SPovYilAlertsData* pRecord = Record();
    const SPovYilValue* pStored = pRecord ? AlertSlot(*pRecord, m_spec.settingsRead.nCmd) : nullptr;
    if (!pStored)
        return;
    int nRecipient = 0;
    uint8_t flags[3] = {};
    int nRepeatInterval = 0;
    if (const auto* pLed = dynamic_cast<const SPovYilLedAlertSettings*>(pStored)) {
        nRecipient = pLed->nRecipient;
        flags[0] = pLed->bEmail;
        flags[1] = pLed->bTextMessage;
        flags[2] = pLed->bRepeat;
        nRepeatInterval = pLed->nRepeatInterval;
    } else if (const auto* pSettings = dynamic_cast<const SPovYilAlertSettings*>(pStored)) {
        nRecipient = pSettings->nRecipient;
        flags[0] = pSettings->bEmail;
        flags[1] = pSettings->bTextMessage;
        flags[2] = pSettings->bRepeat;
        nRepeatInterval = pSettings->nRepeatInterval;
        ShowValue(m_spec.threshold, pSettings->nThreshold);
    } else {
        return;
    }
    // The entry that begins with the recipient's name; the search starts at
    // the second entry and wraps round to "Disabled".
    if (auto* pCombo = qobject_cast<QComboBox*>(m_page.GetDlgItem(m_spec.idRecipient))) {
        const QString strName = RecipientToText(nRecipient);
        for (int k = 1; k <= pCombo->count(); ++k) {
            const int i = k % pCombo->count();
            if (pCombo->itemText(i).startsWith(strName, Qt::CaseInsensitive)) {
                pCombo->setCurrentIndex(i);
                break;
            }
        }
    }
    const int ids[] = {m_spec.idEmail, m_spec.idText, m_spec.idRepeat};
    for (int i = 0; i < 3; ++i)
        m_page.CheckDlgButton(ids[i], flags[i] ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    ShowValue(m_spec.repeat, nRepeatInterval);
}

void CPovYilAlertRow::ShowLastTriggered()
{
    const Elements::SPovYilAlertsData* pRecord = Record();
    const auto* pTime = pRecord ? dynamic_cast<const SPovYilDateTime*>(AlertSlot(*pRecord, m_spec.triggeredRead.nCmd))
                                : nullptr;
    if (!pTime)
        return;
    // A time the thermostat marks as not valid: it never triggered.
    m_page.SetDlgItemText(m_spec.idLastTriggered, pTime->dtValue.GetStatus() != plat::COleDateTime::valid
                                                      ? QString()
                                                      : FormatOleDateTime(pTime->dtValue.m_dt));
}

void CPovYilAlertRow::ReadSettings()
{
    if (CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent())
        m_spec.settingsRead.fn(*pAgent, m_page.dwID);
}

void CPovYilAlertRow::ReadLastTriggered()
{
    if (CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent())
        m_spec.triggeredRead.fn(*pAgent, m_page.dwID);
}

std::optional<QString> BorrowedCaption(const CRightViewPOVYIL& page, AlertCaption caption, int nName,
                                       const char16_t* pszPrefix)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return std::nullopt;
    if (caption == AlertCaption::RemoteName) {
        const Elements::SPovYilRemoteData* pRemote =
            pDoc->GetPovYilRemoteData(pDoc->GetChild(page.GetThermostatId(), ET_POVYIL_REMOTE));
        // Auxiliary sensors 1 to 3 are the names' lines 3 to 5.
        if (!pRemote || !pRemote->pNames || nName < 4 || nName > 6 || !pRemote->pNames->IsLineRead(nName - 1))
            return std::nullopt;
        return QString::fromUtf16(pszPrefix) + pRemote->pNames->Name(nName - 1);
    }
    if (caption == AlertCaption::LedName) {
        const Elements::SPovYilConfigBasicData* pBasic = page.GetConfigBasicData();
        if (!pBasic || !pBasic->pLedNames || !pBasic->pLedNames->IsLineRead(nName == 1 ? 0 : 1))
            return std::nullopt;
        return (nName == 1 ? pBasic->pLedNames->strGreen1 : pBasic->pLedNames->strYellow1) + QStringLiteral(" LED Input");
    }
    return std::nullopt;
}

void CPovYilAlertRow::ShowCaption()
{
    if (const auto caption = BorrowedCaption(m_page, m_spec.caption, m_spec.nName, m_spec.pszPrefix))
        m_page.SetDlgItemText(m_spec.idCaption, *caption);
}

bool CPovYilAlertRow::OnCommandComplete(const SCommandResult& result, bool bMine)
{
    const bool bOk = result.nResult == 1;
    if (result.nCmd == m_spec.settingsRead.nCmd) {
        if (bOk)
            ShowSettings();
    } else if (result.nCmd == m_spec.triggeredRead.nCmd) {
        if (bOk)
            ShowLastTriggered();
    } else if (result.nCmd == m_spec.settingsWrite.nCmd) {
        // The fields already show what was written.
        if (bMine && !bOk)
            plat::AfxMessageBox(QStringLiteral("Unable to write alert settings."));
    } else if (result.nCmd == m_spec.resetWrite.nCmd) {
        if (bMine && !bOk)
            plat::AfxMessageBox(QStringLiteral("Unable to reset alert status."));
    } else {
        return false;
    }
    return true;
}

void CPovYilAlertRow::Apply(CPovYilPageWrites& writes)
{
    CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent();
    if (!pAgent)
        return;
    const SAlertRowSpec& s = m_spec;
    const int nRecipient = TextToRecipient(m_page.GetDlgItemText(s.idRecipient));
    const uint8_t bEmail = m_page.IsDlgButtonChecked(s.idEmail) == plat::BST_CHECKED ? 1 : 0;
    const uint8_t bText = m_page.IsDlgButtonChecked(s.idText) == plat::BST_CHECKED ? 1 : 0;
    const uint8_t bRepeat = m_page.IsDlgButtonChecked(s.idRepeat) == plat::BST_CHECKED ? 1 : 0;
    // The thermostat takes what the fields hold; the ranges limit the arrows only.
    std::unique_ptr<SPovYilValue> pRecord;
    if (s.bLed) {
        auto pLed = std::make_unique<SPovYilLedAlertSettings>();
        pLed->nRecipient = nRecipient;
        pLed->bEmail = bEmail;
        pLed->bTextMessage = bText;
        pLed->bRepeat = bRepeat;
        pLed->nRepeatInterval = ReadValue(s.repeat);
        pRecord = std::move(pLed);
    } else {
        auto pSettings = std::make_unique<SPovYilAlertSettings>();
        pSettings->nRecipient = nRecipient;
        pSettings->nThreshold = ReadValue(s.threshold);
        pSettings->bEmail = bEmail;
        pSettings->bTextMessage = bText;
        pSettings->bRepeat = bRepeat;
        pSettings->nRepeatInterval = ReadValue(s.repeat);
        pRecord = std::move(pSettings);
    }
    writes.Sent(s.settingsWrite.fn(*pAgent, m_page.dwID, pRecord));
}

void CPovYilAlertRow::Reset(CPovYilPageWrites& writes)
{
    if (CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent()) {
        std::unique_ptr<SPovYilValue> pText = std::make_unique<SPovYilText>();
        static_cast<SPovYilText&>(*pText).strText = QStringLiteral("RESET");
        writes.Sent(m_spec.resetWrite.fn(*pAgent, m_page.dwID, pText));
    }
    // Blank whether or not the reset went out, then asked again.
    m_page.SetDlgItemText(m_spec.idLastTriggered, QString());
    ReadLastTriggered();
}
