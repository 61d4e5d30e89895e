/*
 * Gives the damper panel a mode combo, max and min limit edits for outdoor temperature and
 * humidity, and Apply. The limit edits are CDeadbandEdits paired so that each max stays above its
 * min. Their spins only pass the step direction to the edit. Humidity ranges are fixed at set-up.
 * Temperature ranges follow the document's scale and are set on each Reload, before the base shows
 * the stored record. Fill reads the controls back into the record the base writes.
 */
#include "ippages/plans/CRightViewPOVYILRelayDamper.h"

#include <QComboBox>

#include "dialogs/CDeadbandEdit.h"
#include "model/CJovDoc.h"
#include "model/SPovYilRelayData.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"
#include "platform/UiLayout.h"
#include "res/StringIds.h"

using namespace plat::ui;
using V = CRightViewPOVYILRelayDamper;

namespace {

// Each limit edit with its spin, which only tells the edit which way to step.
struct SLimit
{
    int idEdit, idSpin;
};
// Order matches the grid: temperature max and min, then humidity max and min.
constexpr SLimit kLimits[] = {
    {.idEdit = V::IDC_TEMP_MAX, .idSpin = V::IDC_TEMP_MAX_SPIN},
    {.idEdit = V::IDC_TEMP_MIN, .idSpin = V::IDC_TEMP_MIN_SPIN},
    {.idEdit = V::IDC_HUMIDITY_MAX, .idSpin = V::IDC_HUMIDITY_MAX_SPIN},
    {.idEdit = V::IDC_HUMIDITY_MIN, .idSpin = V::IDC_HUMIDITY_MIN_SPIN},
};

// Outdoor temperature limits in one scale: the maximum's range, the
// minimum's, and the deadband between them.
struct STemperatureLimits
{
    int nMaxLow, nMaxHigh, nMinLow, nMinHigh, nDeadband;
};
// In both scales the maximum's range sits 2 above the minimum's, for example -38..48 against
// -40..46 in Celsius. The deadband kept between the pair is 1 °C or 2 °F.
constexpr STemperatureLimits kCelsius{.nMaxLow = -38, .nMaxHigh = 48, .nMinLow = -40, .nMinHigh = 46, .nDeadband = 1};
constexpr STemperatureLimits kFahrenheit{
    .nMaxLow = -38, .nMaxHigh = 120, .nMinLow = -40, .nMinHigh = 118, .nDeadband = 2};

Node LimitEdit(const SLimit& limit)
{
    return Row{Custom(limit.idEdit, [](QWidget* pParent) {
                   auto* pEdit = new CDeadbandEdit(pParent);
                   // Three characters hold any limit in range, such as "-40" or "120".
                   pEdit->setMaxLength(3);
                   return pEdit;
               }).Chars(4),
               Spin(limit.idSpin).Buddy(limit.idEdit).NoBuddyInt()};
}

} // namespace

CRightViewPOVYILRelayDamper::CRightViewPOVYILRelayDamper(CRightViewPOVYIL& page, QWidget* pParent)
    : CPovYilRelaySetupPanel(page, pParent)
{
    BuildPanel(QStringLiteral("Damper Control"),
               Column{Row{Combo(IDC_MODE).Chars(16), Stretch()},
                      Grid{{Empty(), Label(QStringLiteral("Max")), Label(QStringLiteral("Min")), Empty()},
                           {Label(QStringLiteral("Outdoor Temp Limits")), LimitEdit(kLimits[0]), LimitEdit(kLimits[1]),
                            Empty()},
                           {Label(QStringLiteral("Outdoor Humidity Limits")), LimitEdit(kLimits[2]),
                            LimitEdit(kLimits[3]), Empty()}}
                          .ColumnStretch(3, 1),
                      Row{Button(IDC_APPLY, QStringLiteral("Apply")), Stretch()}});
    // limit is captured by value, so each handler keeps its own edit id after the loop moves on.
    for (const SLimit& limit : kLimits) {
        // The edit decides the value a press gives; the spin stays where it is.
        Controls().OnDeltaPos(limit.idSpin, [this, limit](int, int, int nDelta) {
            Limit(limit.idEdit).Step(nDelta);
            return true;
        });
    }
    Controls().OnClicked(IDC_APPLY, [this] { OnApply(); });
}

CDeadbandEdit& CRightViewPOVYILRelayDamper::Limit(int nID) const
{
    return *static_cast<CDeadbandEdit*>(GetDlgItem(nID));
}

void CRightViewPOVYILRelayDamper::InitializeControls()
{
    QWidget* pMode = GetDlgItem(IDC_MODE);
    auto* pCombo = static_cast<QComboBox*>(pMode);
    pCombo->clear();
    // The list is "When occupied" (data 0) followed by 5 to 60 minutes per hour in steps of 5, 13
    // entries in all. No entry is selected until a stored record is shown.
    pCombo->addItem(QStringLiteral("When occupied"), 0);
    for (int nMinutes = 5; nMinutes <= 60; nMinutes += 5)
        pCombo->addItem(QStringLiteral("%1 min/hr").arg(nMinutes), nMinutes);
    pCombo->setCurrentIndex(-1);
    // Humidity max runs 2 to 100 and min runs 0 to 98, kept at least 2 apart, each edit naming the
    // other as its partner.
    Limit(IDC_HUMIDITY_MAX).Setup(2, 100, 2, CDeadbandEdit::PartnerBelow, IDC_HUMIDITY_MIN);
    Limit(IDC_HUMIDITY_MIN).Setup(0, 98, 2, CDeadbandEdit::PartnerAbove, IDC_HUMIDITY_MAX);
    static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(IDC_HUMIDITY_MAX_SPIN))->SetRange(2, 100);
    static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(IDC_HUMIDITY_MIN_SPIN))->SetRange(0, 98);
}

void CRightViewPOVYILRelayDamper::SetTemperatureLimits()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // No document counts as an unknown scale.
    const int nScale = pDoc ? pDoc->GetTemperatureScale() : 0;
    const STemperatureLimits* pLimits = nScale == IDS_SCALE_CELSIUS      ? &kCelsius
                                        : nScale == IDS_SCALE_FAHRENHEIT ? &kFahrenheit
                                                                         : nullptr;
    // With a scale that is neither Celsius nor Fahrenheit, the temperature edits keep whatever
    // ranges they had.
    if (!pLimits)
        return;
    Limit(IDC_TEMP_MAX).Setup(pLimits->nMaxLow, pLimits->nMaxHigh, pLimits->nDeadband, CDeadbandEdit::PartnerBelow,
                              IDC_TEMP_MIN);
    Limit(IDC_TEMP_MIN).Setup(pLimits->nMinLow, pLimits->nMinHigh, pLimits->nDeadband, CDeadbandEdit::PartnerAbove,
                              IDC_TEMP_MAX);
    static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(IDC_TEMP_MAX_SPIN))->SetRange(pLimits->nMaxLow, pLimits->nMaxHigh);
    static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(IDC_TEMP_MIN_SPIN))->SetRange(pLimits->nMinLow, pLimits->nMinHigh);
}

void CRightViewPOVYILRelayDamper::Reload()
{
    // Ranges are set before the base Reload shows the stored values, so the values land in edits
    // that already fit the current scale.
    SetTemperatureLimits();
    CPovYilRelaySetupPanel::Reload();
}

const SPovYilDamperSetup* CRightViewPOVYILRelayDamper::Stored() const
{
    const Elements::SPovYilRelayData* pRelay = Relay();
    return pRelay ? pRelay->pDamper.get() : nullptr;
}

void CRightViewPOVYILRelayDamper::Show(const SPovYilDamperSetup& record)
{
    QWidget* pMode = GetDlgItem(IDC_MODE);
    // A mode with no matching entry leaves the combo's previous selection in place.
    if (const int nIndex = plat::FindItemData(pMode, record.nMode); nIndex >= 0)
        plat::SetCurSel(pMode, nIndex);
    SetDlgItemInt(IDC_TEMP_MAX, record.nOutdoorTempMax);
    SetDlgItemInt(IDC_TEMP_MIN, record.nOutdoorTempMin);
    SetDlgItemInt(IDC_HUMIDITY_MAX, record.nOutdoorHumidityMax);
    SetDlgItemInt(IDC_HUMIDITY_MIN, record.nOutdoorHumidityMin);
}

void CRightViewPOVYILRelayDamper::Fill(SPovYilDamperSetup& record) const
{
    const QWidget* pMode = GetDlgItem(IDC_MODE);
    const int nIndex = plat::GetCurSel(pMode);
    // No selection sends mode -1.
    record.nMode = nIndex >= 0 ? plat::GetItemData(pMode, nIndex) : -1;
    record.nOutdoorTempMax = Limit(IDC_TEMP_MAX).GetValue();
    record.nOutdoorTempMin = Limit(IDC_TEMP_MIN).GetValue();
    record.nOutdoorHumidityMax = Limit(IDC_HUMIDITY_MAX).GetValue();
    record.nOutdoorHumidityMin = Limit(IDC_HUMIDITY_MIN).GetValue();
}

QString CRightViewPOVYILRelayDamper::FailureMessage() const
{
    return QStringLiteral("Unable to write damper setup.");
}
