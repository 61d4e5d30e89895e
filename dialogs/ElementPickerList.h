#pragma once
// The list of the element pickers: names with their element ids as item
// data, sorted by name as a person reads it, without regard to case.
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/UiLayout.h"

class QListWidget;

// Fills the list; with arrays of different lengths it logs the mismatch as
// pszFunction's and leaves the list empty. False when nothing was added.
bool FillPickerList(QListWidget* pList, const std::vector<uint32_t>& ids, const std::vector<QString>& names,
                    const char* pszFunction);

// A picker's form: its prompt over the list, OK and Cancel below.
plat::ui::Node PickerLayout(int idPrompt, const QString& strPrompt, int idList);
