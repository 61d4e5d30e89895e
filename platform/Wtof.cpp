#include "platform/Wtof.h"

#include <QByteArray>
#include <QString>

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace plat {

double _wtof(QStringView text)
{
    // The user's locale may want a decimal comma; numbers on the wire never do.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray bytes = text.toString().toLatin1();
    return strtod_l(bytes.constData(), nullptr, cLocale);
}

} // namespace plat
