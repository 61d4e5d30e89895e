#pragma once
// A location: the top of every stored tree branch.
#include <QString>
#include <cstdint>

#include "model/SDataHeader.h"

namespace Elements {

// The file name and extension of a picture path (either separator).
QString ImageFileName(const QString& strPath);

struct SLocationData : SDataHeader
{
    explicit SLocationData(uint32_t id = 0) : SDataHeader(id) {}

    uint32_t GetType() const override;
    QString GetImageFileName() const { return ImageFileName(strImagePath); }

    QString strUser;             // cloud account of the location
    QString strPassword;
    QString strImagePath;        // full path of the location's picture
};

} // namespace Elements
