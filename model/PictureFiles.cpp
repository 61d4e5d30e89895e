/*
 * Copies a picture the user chose into the program's data folder, reusing an identical file under
 * the same or a numbered name instead of writing a second copy. Each failure goes through Refuse,
 * which logs it, shows a message box and yields the empty path callers take as failure.
 */
#include "model/PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "model/Utilities.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/TraceLog.h"

namespace {

// Pictures larger than this are not copied (no picture of a location is).
constexpr qint64 kMaxPictureBytes = 64ll << 20;

bool SameContent(const QString& strPath, const QByteArray& data)
{
    QFile file(strPath);
    // The sizes are compared first, so a file that cannot match is not read; a file that will not
    // open counts as different.
    return file.size() == data.size() && file.open(QIODevice::ReadOnly) && file.readAll() == data;
}

QString Refuse(const QString& strSource, const QString& strWhy)
{
    TraceLog(4, u"%S()  unable to copy \"%s\" into the data folder: %s", "ImportPictureFile", strSource, strWhy);
    plat::AfxMessageBox(plat::Format(u"Unable to copy the picture \"%s\" into the data folder.\n\n%s", strSource,
                                     strWhy),
                        plat::MB_ICONEXCLAMATION);
    return {};
}

} // namespace

bool IsPictureFileName(const QString& strPath)
{
    // The suffix is what follows the last dot, so "a.tar.png" counts and a name without a dot does
    // not.
    const QString strExt = QFileInfo(strPath).suffix().toLower();
    return strExt == u"bmp" || strExt == u"jpg" || strExt == u"gif" || strExt == u"png";
}

QString ImportPictureFile(const QString& strSource)
{
    const QFileInfo source(strSource);
    const QString strFolder = GetDataFolder();
    if (strFolder.isEmpty())
        return Refuse(strSource, QStringLiteral("The system names no folder for the program's data."));
    // A file already in the data folder is returned as it is, without a copy.
    if (source.isFile() && source.absolutePath() == QDir(strFolder).absolutePath())
        return source.absoluteFilePath();
    QFile in(source.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return Refuse(strSource, in.errorString());
    // The size is checked before readAll, so the whole file is held in memory only when it is
    // within the limit.
    if (in.size() > kMaxPictureBytes)
        return Refuse(strSource, QStringLiteral("The file is too large."));
    const QByteArray data = in.readAll();

    const QString strBase = source.completeBaseName();
    const QString strSuffix = source.suffix().isEmpty() ? QString() : u'.' + source.suffix();
    for (int n = 1; n < 10000; ++n) {
        // Example: for "map.png", attempt 1 tries "map.png", attempt 2 "map (2).png", and so on up
        // to "map (9999).png".
        const QString strName = n == 1 ? strBase + strSuffix : QStringLiteral("%1 (%2)%3").arg(strBase).arg(n).arg(strSuffix);
        const QString strTarget = strFolder + strName;
        // A taken name holding the same bytes serves as the copy; one holding other bytes is left
        // alone and the next name is tried.
        if (QFileInfo::exists(strTarget)) {
            if (SameContent(strTarget, data))
                return strTarget;
            continue;
        }
        // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves
        // no partial picture under the target name.
        QSaveFile out(strTarget);
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
            return Refuse(strSource, out.errorString());
        return strTarget;
    }
    return Refuse(strSource, QStringLiteral("No free file name."));
}
