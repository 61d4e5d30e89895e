#pragma once
#include <QStringView>

namespace plat {

// The C runtime's text-to-number rule for decimals, in the C locale whatever
// the user's locale: leading white space, an optional sign, digits with an
// optional decimal point and exponent, up to the first other character; 0
// when there is no number.
double _wtof(QStringView text);

} // namespace plat
