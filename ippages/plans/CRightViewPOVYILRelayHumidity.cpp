/*
 * Builds the humidify and dehumidify panels of the relay page from one template, each configured
 * by a constant spec that supplies its control ids, captions, setpoint range, failure text and the
 * member of the relay record it edits. The constructor lays out a mode combo, a setpoint row, a
 * variance row and an Apply button from that spec. Stored finds the record through the spec's
 * member pointer, Show copies a record into the controls, and Fill copies the controls back into a
 * record. The two explicit instantiations pair each panel with its own read and write commands.
 */
#include "ippages/plans/CRightViewPOVYILRelayHumidity.h"

#include "model/SPovYilRelayData.h"
#include "platform/DlgItem.h"
#include "platform/UiLayout.h"

using namespace plat::ui;
using Humid = CRightViewPOVYILRelayHumid;
using Dehumid = CRightViewPOVYILRelayDehumid;

namespace {

// The panel keeps this spec by reference in m_spec, so it sits at namespace scope and outlives
// every panel. Here the setpoint spin runs from 10 to 60 percent and the panel edits pHumidify.
const SHumidityPanelSpec kHumidify{
    Humid::IDD, u"Humidify Control", Humid::IDC_MODE, u"With Heating Only", u"Independent of Heating",
    u"Humidify Below", Humid::IDC_SETPOINT, Humid::IDC_SETPOINT_SPIN, 10, 60, Humid::IDC_VARIANCE,
    Humid::IDC_VARIANCE_SPIN, Humid::IDC_APPLY, u"Unable to write humidification setup.",
    &Elements::SPovYilRelayData::pHumidify,
};
// Same layout for dehumidifying: the setpoint spin runs from 35 to 75 percent and the panel edits
// pDehumidify.
const SHumidityPanelSpec kDehumidify{
    Dehumid::IDD, u"Dehumidify Control", Dehumid::IDC_MODE, u"With Cooling Only", u"Independent of Cooling",
    u"Dehumidify Above", Dehumid::IDC_SETPOINT, Dehumid::IDC_SETPOINT_SPIN, 35, 75, Dehumid::IDC_VARIANCE,
    Dehumid::IDC_VARIANCE_SPIN, Dehumid::IDC_APPLY, u"Unable to write dehumidification setup.",
    &Elements::SPovYilRelayData::pDehumidify,
};

// Reads the literal up to its terminating zero, which every string in the specs has.
QString Str(const char16_t* psz)
{
    return QString::fromUtf16(psz);
}

} // namespace

template <int ReadCmd, int WriteCmd>
CPovYilHumidityPanel<ReadCmd, WriteCmd>::CPovYilHumidityPanel(const SHumidityPanelSpec& spec, CRightViewPOVYIL& page,
                                                              QWidget* pParent)
    : CPovYilRelaySetupPanel<ReadCmd, WriteCmd>(page, pParent)
    , m_spec(spec)
{
    // Typed values go out as typed; the spins step within their ranges.
    const auto percent = [](const QString& strCaption, int idEdit, int idSpin, int nLow, int nHigh) {
        // Limit(3) caps a typed value at three digits, which can lie outside the spin's
        // nLow..nHigh. For example, 90 can be typed into the 10 to 60 humidify field.
        return Row{Label(strCaption).Width(130), Edit(idEdit).Number().Limit(3).Chars(4),
                   Spin(idSpin).Buddy(idEdit).Range(nLow, nHigh), Label(QStringLiteral("%")), Stretch()};
    };
    // The variance row's spin is fixed at 2 to 5 for both panels. Only the setpoint range comes
    // from the spec.
    this->BuildPanel(Str(spec.pszTitle),
                     Column{Row{Combo(spec.idMode).Items(QStringList{Str(spec.pszWith), Str(spec.pszIndependent)}).Chars(24),
                                Stretch()},
                            percent(Str(spec.pszSetpoint), spec.idSetpoint, spec.idSetpointSpin, spec.nSetpointLow,
                                    spec.nSetpointHigh),
                            percent(QStringLiteral("Variance (+/-)"), spec.idVariance, spec.idVarianceSpin, 2, 5),
                            Row{Button(spec.idApply, QStringLiteral("Apply")), Stretch()}});
    this->Controls().OnClicked(spec.idApply, [this] { this->OnApply(); });
}

template <int ReadCmd, int WriteCmd>
const SPovYilHumidityControl* CPovYilHumidityPanel<ReadCmd, WriteCmd>::Stored() const
{
    const Elements::SPovYilRelayData* pRelay = this->Relay();
    // The member pointer picks pHumidify or pDehumidify. The result is null when no relay record
    // is loaded or when that slot was never filled.
    return pRelay ? (pRelay->*m_spec.pSlot).get() : nullptr;
}

template <int ReadCmd, int WriteCmd>
void CPovYilHumidityPanel<ReadCmd, WriteCmd>::Show(const SPovYilHumidityControl& record)
{
    // Combo entry 0 is the "with heating/cooling" choice and entry 1 is "independent", matching
    // the order of the Items list.
    plat::SetCurSel(this->GetDlgItem(m_spec.idMode), record.bIndependent ? 1 : 0);
    this->SetDlgItemInt(m_spec.idSetpoint, record.nSetpoint);
    this->SetDlgItemInt(m_spec.idVariance, record.nVariance);
}

template <int ReadCmd, int WriteCmd>
void CPovYilHumidityPanel<ReadCmd, WriteCmd>::Fill(SPovYilHumidityControl& record) const
{
    // Any selection other than entry 1 is stored as not independent.
    record.bIndependent = plat::GetCurSel(this->GetDlgItem(m_spec.idMode)) == 1;
    record.nSetpoint = this->GetDlgItemInt(m_spec.idSetpoint);
    record.nVariance = this->GetDlgItemInt(m_spec.idVariance);
}

template <int ReadCmd, int WriteCmd>
QString CPovYilHumidityPanel<ReadCmd, WriteCmd>::FailureMessage() const
{
    return Str(m_spec.pszFailure);
}

// The member definitions live in this file, so only these two command pairs can be instantiated.
template class CPovYilHumidityPanel<CMD_RMHS, CMD_WMHS>;
template class CPovYilHumidityPanel<CMD_RMDHS, CMD_WMDHS>;

CRightViewPOVYILRelayHumid::CRightViewPOVYILRelayHumid(CRightViewPOVYIL& page, QWidget* pParent)
    : CPovYilHumidityPanel(kHumidify, page, pParent)
{
}

CRightViewPOVYILRelayDehumid::CRightViewPOVYILRelayDehumid(CRightViewPOVYIL& page, QWidget* pParent)
    : CPovYilHumidityPanel(kDehumidify, page, pParent)
{
}
