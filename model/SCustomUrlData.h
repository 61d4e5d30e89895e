#pragma once
// A custom web page: a bookmark shown in the embedded browser.
#include <QString>
#include <cstdint>

#include "model/SLocationData.h"

namespace Elements {

struct SCustomUrlData : SDataHeader
{
    explicit SCustomUrlData(uint32_t id = 0);

    uint32_t GetType() const override;
    QString GetImageFileName() const { return ImageFileName(strImagePath); }

    uint32_t dwParentID = 0;     // its location
    QString strUrl;
    QString strImagePath;        // a built-in icon name or a picture's full path
};

} // namespace Elements
