#pragma once
// The copy task of an IP thermostat, as the Tasks menu and the tree's "Copy"
// start it: the chooser with the source, and when it ends with Copy the
// progress dialog with the chosen targets and pages.
#include <cstdint>

class IPovYilTable;
class QWidget;

void RunPovYilCopyTask(IPovYilTable& table, uint32_t dwSource, QWidget* pParent = nullptr);
