/*
 * The anchored pattern must match at the text's start but ignores whatever follows the minor
 * number; each captured number is converted with the platform's _wtoi.
 */
#include "model/FirmwareVersion.h"

#include <QRegularExpression>

#include "platform/Wtoi.h"

std::optional<SFirmwareVersion> ParseFirmwareVersion(const QString& strVersion)
{
    static const QRegularExpression kVersion(QStringLiteral("^V\\s*([+-]?\\d+)\\.\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = kVersion.match(strVersion);
    if (!m.hasMatch())
        return std::nullopt;
    return SFirmwareVersion{plat::_wtoi(m.capturedView(1)), plat::_wtoi(m.capturedView(2))};
}
