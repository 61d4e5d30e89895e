/*
 * Gives the manual relay panel an Off/On combo and an Apply button. It shows the stored manual
 * relay flag from the relay data and fills the flag for the CMD_WMRLS write that the setup panel
 * base sends.
 */
#include "ippages/plans/CRightViewPOVYILRelayAux.h"

#include "model/SPovYilRelayData.h"
#include "platform/DlgItem.h"
#include "platform/UiLayout.h"

using namespace plat::ui;

CRightViewPOVYILRelayAux::CRightViewPOVYILRelayAux(CRightViewPOVYIL& page, QWidget* pParent)
    : CPovYilRelaySetupPanel(page, pParent)
{
    BuildPanel(QStringLiteral("Aux Relay"),
               Column{Row{Combo(IDC_STATE).Items(QStringList{QStringLiteral("Off"), QStringLiteral("On")}).Chars(8), Stretch()},
                      Row{Button(IDC_APPLY, QStringLiteral("Apply")), Stretch()}});
    Controls().OnClicked(IDC_APPLY, [this] { OnApply(); });
}

const SPovYilFlag* CRightViewPOVYILRelayAux::Stored() const
{
    const Elements::SPovYilRelayData* pRelay = Relay();
    // Null when there is no relay data or no manual relay record yet.
    return pRelay ? pRelay->pManualRelay.get() : nullptr;
}

void CRightViewPOVYILRelayAux::Show(const SPovYilFlag& record)
{
    // The flag picks the entry: index 1 is "On", index 0 is "Off".
    plat::SetCurSel(GetDlgItem(IDC_STATE), record.bFlag ? 1 : 0);
}

void CRightViewPOVYILRelayAux::Fill(SPovYilFlag& record) const
{
    // On only when an entry other than "Off" is chosen.
    const int nIndex = plat::GetCurSel(GetDlgItem(IDC_STATE));
    // No selection (index -1) also sends off.
    record.bFlag = nIndex >= 0 && GetDlgItemText(IDC_STATE) != u"Off";
}

QString CRightViewPOVYILRelayAux::FailureMessage() const
{
    return QStringLiteral("Unable to write relay status.");
}
