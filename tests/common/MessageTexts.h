#pragma once
// The texts of the message boxes shown since the last seam reset, in order.
#include <QStringList>

#include "platform/MessageBox.h"

namespace test {

inline QStringList MessageTexts()
{
    QStringList texts;
    for (const auto& box : plat::script::MessageBoxes())
        texts << box.strText;
    return texts;
}

} // namespace test
