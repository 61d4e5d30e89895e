/*
 * Finds and creates the per-user data folder and names the older settings folder. It also provides
 * small text helpers for comma lists, file names and CSV fields, and loads an image by its content
 * rather than its suffix.
 */
#include "model/Utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

namespace {

const QString kMakerFolder = QStringLiteral("Zantrel-IP");
const QString kAppFolder = QStringLiteral("Corvane");
const QString kOldFolder = QStringLiteral("Ombrel");

} // namespace

QString GetDataFolder()
{
    const QString strLocal = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (strLocal.isEmpty())
        return strLocal;

    const QString strOld = strLocal + QLatin1Char('/') + kOldFolder;
    const QString strBase = strLocal + QLatin1Char('/') + kMakerFolder;
    // The old folder is renamed only when the new base does not exist yet; the rename's result is
    // not checked, and the path below is built on the new base either way.
    if (QFileInfo(strOld).isDir() && !QFileInfo(strBase).isDir())
        QDir().rename(strOld, strBase);

    QString strFolder = strBase + QLatin1Char('/') + kAppFolder;
    const QFileInfo info(strFolder);
    if (!info.exists()) {
        // mkpath also makes any missing parent folders; when it fails, or when a file holds the
        // name, the result is "./".
        if (!QDir().mkpath(strFolder))
            strFolder = QStringLiteral(".");
    } else if (!info.isDir()) {
        strFolder = QStringLiteral(".");
    }
    return strFolder + QLatin1Char('/');
}

QString GetLegacyDataFolder()
{
    QString strRoaming = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Without a settings location, the result is "/" followed by the old folder name and a slash.
    if (strRoaming.isEmpty())
        strRoaming = QStringLiteral("/");
    if (!strRoaming.endsWith(QLatin1Char('/')))
        strRoaming += QLatin1Char('/');
    return strRoaming + kOldFolder + QLatin1Char('/');
}

bool FileExists(const QString& strPath)
{
    const QFileInfo info(strPath);
    return info.exists() && !info.isDir();
}

int SplitComma(const QString& strText, QStringList& fields)
{
    // Fields are appended to whatever the list already holds; "a,,b" adds "a", "", "b" and returns
    // 3, and an empty text adds one empty field.
    const QStringList parts = strText.split(QLatin1Char(','), Qt::KeepEmptyParts);
    fields.append(parts);
    return static_cast<int>(parts.size());
}

QString SanitiseFileName(const QString& strName)
{
    QString strSafe = strName;
    for (QChar c : {u'/', u'\\', u'>', u'<', u':', u'"', u'|', u'?', u'*'})
        strSafe.replace(c, QLatin1Char('_'));
    return strSafe;
}

QImage LoadImageFile(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QString CsvField(const QString& strField)
{
    const bool bQuote = strField.contains(u',') || strField.contains(u'"') || strField.contains(u'\r')
                        || strField.contains(u'\n');
    if (!bQuote)
        return strField;
    QString strQuoted = strField;
    // For example, a"b,c becomes a""b,c here, and then gets the outer quotes below.
    strQuoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + strQuoted + u'"';
}
