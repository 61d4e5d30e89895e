/*
 * Appends bytes to a file by rewriting the whole file through QSaveFile, which replaces the target
 * only when the commit succeeds.
 */
#include "platform/AtomicFile.h"

#include <QFile>
#include <QSaveFile>

namespace plat {

bool AppendFileAtomic(const QString& strPath, const QByteArray& bytes)
{
    QByteArray contents;
    QFile old(strPath);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return false;
        contents = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return false;
        old.close();
    }
    contents += bytes;
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(contents) != contents.size()) {
        // After cancelWriting, commit discards the new file and leaves the old one untouched.
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

} // namespace plat
