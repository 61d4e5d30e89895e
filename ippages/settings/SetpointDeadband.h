#pragma once
// The cool and heat setpoint edits of a pair kept a deadband apart as the
// user changes either: 2 degrees when the document shows Fahrenheit, 1
// otherwise, a push going only as far as the document's fixed setpoint limits.
namespace plat::ui {
class CControlHost;
}

// nChangedID is the edit that changed (idCool or idHeat); the other may move.
void KeepSetpointDeadband(plat::ui::CControlHost& form, int idCool, int idHeat, int nChangedID);
