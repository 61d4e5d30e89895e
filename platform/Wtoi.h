#pragma once
#include <QStringView>

namespace plat {

// The C runtime's text-to-integer rule, the one way a device field or a
// reply is read as a number: leading white space, an optional sign, digits up
// to the first other character; 0 when there are none; values beyond the
// 32-bit range saturate at INT_MIN or INT_MAX.
int _wtoi(QStringView text);

} // namespace plat
