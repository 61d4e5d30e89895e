/*
 * Reads an integer the C runtime's atoi way in a single pass, saturating at the int limits instead
 * of overflowing.
 */
#include "platform/Wtoi.h"

#include <climits>

namespace plat {

int _wtoi(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto space = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (i < n && space(text[i].unicode()))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // The cap is INT_MAX + 1 so INT_MIN survives: "-2147483648" keeps 2147483648 and gives
        // INT_MIN, while "99999999999" stops at 2147483648 and gives INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1; // keeps saturating without overflow
    }
    if (negative)
        return value > INT_MAX ? INT_MIN : -static_cast<int>(value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

} // namespace plat
