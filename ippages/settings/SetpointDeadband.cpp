/*
 * Reads both setpoint edits, takes the deadband and limits from the document, and lets
 * KeepDeadband choose the value of the edit that did not change. That edit is rewritten only when
 * its value differs, so a pair already far enough apart is left alone.
 */
#include "ippages/settings/SetpointDeadband.h"

#include "ipstat/PovYilStatusRules.h"
#include "model/CJovDoc.h"
#include "platform/ControlHost.h"
#include "res/StringIds.h"

void KeepSetpointDeadband(plat::ui::CControlHost& form, int idCool, int idHeat, int nChangedID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return;
    povyilstatus::SSetpointLimits limits;
    limits.nDeadband = pDoc->GetTemperatureScale() == IDS_SCALE_FAHRENHEIT ? 2 : 1;
    limits.nCoolMin = pDoc->GetCoolSetpointMin();
    limits.nCoolMax = pDoc->GetCoolSetpointMax();
    limits.nHeatMin = pDoc->GetHeatSetpointMin();
    limits.nHeatMax = pDoc->GetHeatSetpointMax();
    const int nCool = form.GetDlgItemInt(idCool);
    const int nHeat = form.GetDlgItemInt(idHeat);
    // Any ID other than idCool counts as the heat edit having changed, so the cool edit is the one
    // that may move.
    const bool bCool = nChangedID == idCool;
    const int nOther = povyilstatus::KeepDeadband(bCool, nCool, nHeat, limits);
    if (nOther != (bCool ? nHeat : nCool))
        form.SetDlgItemInt(bCool ? idHeat : idCool, nOther);
}
