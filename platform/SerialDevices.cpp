/*
 * Lists serial device nodes from a sysfs tty class directory and maps COM numbers onto them. An
 * entry counts only with a device link, a UART that is not a placeholder and a node under the
 * device root. Names are split into prefix and number so the list sorts the same way each time.
 */
#include "platform/SerialDevices.h"

#include "platform/CJovSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace plat {

namespace {

constexpr int kMaxComPort = 63;

// 8250-style ports exist for every possible slot; type 0 means no UART answered.
bool IsPlaceholder(const QString& strSysEntry)
{
    QFile type(strSysEntry + QStringLiteral("/type"));
    if (!type.open(QIODevice::ReadOnly))
        return false;
    // A missing or unreadable type file keeps the port.
    return type.readAll().trimmed() == "0";
}

struct DeviceName
{
    QString strPrefix;
    qlonglong nNumber;
    QString strName;
};

DeviceName Split(const QString& strName)
{
    // Lazy prefix, then all trailing digits: "ttyUSB12" splits into "ttyUSB" and 12. A name
    // without digits gets -1, so it sorts first within its prefix.
    static const QRegularExpression trailingDigits(QStringLiteral("^(.*?)(\\d*)$"));
    const QRegularExpressionMatch m = trailingDigits.match(strName);
    const QString strDigits = m.captured(2);
    return {m.captured(1), strDigits.isEmpty() ? -1 : strDigits.toLongLong(), strName};
}

} // namespace

QStringList ListSerialDevices(const QString& sysClassTty, const QString& devRoot)
{
    std::vector<DeviceName> names;
    const QDir sys(sysClassTty);
    for (const QString& strName : sys.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString strEntry = sys.filePath(strName);
        // Virtual terminals and pseudo-terminals have no device behind them.
        if (!QFileInfo::exists(strEntry + QStringLiteral("/device")) || IsPlaceholder(strEntry))
            continue;
        if (!QFileInfo::exists(devRoot + QLatin1Char('/') + strName))
            continue;
        names.push_back(Split(strName));
    }
    std::sort(names.begin(), names.end(), [](const DeviceName& a, const DeviceName& b) {
        // ttyS before ttyUSB before ttyACM, each in number order.
        auto rank = [](const QString& p) { return p == u"ttyS" ? 0 : p == u"ttyUSB" ? 1 : p == u"ttyACM" ? 2 : 3; };
        if (rank(a.strPrefix) != rank(b.strPrefix))
            return rank(a.strPrefix) < rank(b.strPrefix);
        // Prefixes outside the three ranked ones sort by name. Within one prefix, numbers are
        // compared rather than text, so ttyS2 comes before ttyS10.
        if (a.strPrefix != b.strPrefix)
            return a.strPrefix < b.strPrefix;
        return a.nNumber < b.nNumber;
    });
    QStringList paths;
    for (const DeviceName& d : names)
        paths << devRoot + QLatin1Char('/') + d.strName;
    return paths;
}

bool IsComPortConfigured(int n)
{
    // A device setting exists only for numbers 1 to 63; outside that range the setting is never
    // read.
    return n >= 1 && n <= kMaxComPort && !settings::ComPortDevice.Read(n).isEmpty();
}

QString ComPortDevicePath(int n)
{
    if (n < 1 || n > kMaxComPort)
        return QString();
    const QString strConfigured = settings::ComPortDevice.Read(n);
    if (!strConfigured.isEmpty())
        return strConfigured;
    const QStringList devices = ListSerialDevices();
    // The list is read anew on each call. With two devices found and no setting, COM3 falls
    // through to /dev/ttyS2.
    if (n <= devices.size())
        return devices[n - 1];
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

} // namespace plat
