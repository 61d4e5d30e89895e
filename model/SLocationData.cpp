/*
 * Picture file name helper and the location type code.
 */
#include "model/SLocationData.h"

#include <algorithm>

namespace Elements {

QString ImageFileName(const QString& strPath)
{
    // With no separator both searches give -1, so mid(0) returns the whole path; C:\pics/a.png
    // gives a.png.
    const qsizetype slash = std::max(strPath.lastIndexOf(u'/'), strPath.lastIndexOf(u'\\'));
    return strPath.mid(slash + 1);
}

uint32_t SLocationData::GetType() const
{
    return ET_LOCATION;
}

} // namespace Elements
