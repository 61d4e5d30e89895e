#include "common/TestEnvironment.h"

#include <QDir>
#include <cstdlib>

namespace test {

namespace {
QString g_root;
}

void TestEnvironment::Install(const QString& root)
{
    g_root = root;
    QDir().mkpath(root + "/config");
    QDir().mkpath(root + "/data");
    // XDG locations keep QSettings and QStandardPaths inside the temporary folder.
    setenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(root + "/data").constData(), 1);
    setenv("HOME", QFile::encodeName(root).constData(), 1);
}

void TestEnvironment::Uninstall()
{
    g_root.clear();
}

QString TestEnvironment::Root()
{
    return g_root;
}

} // namespace test
