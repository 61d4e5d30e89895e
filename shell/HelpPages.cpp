#include "shell/HelpPages.h"

#include "platform/Format.h"

#include <QDir>
#include <QFileInfo>

// The build gives the data folder relative to the program folder, so that an
// installation may be moved to any prefix.
#ifndef CORVANE_DATA_RELDIR
#define CORVANE_DATA_RELDIR "../share/corvane"
#endif

QString InstalledDataFolder(const QString& strProgramFolder)
{
    return QDir::cleanPath(strProgramFolder + QStringLiteral("/" CORVANE_DATA_RELDIR));
}

QString FindHelpPage(const QString& strProgramFolder, const QString& strTopic)
{
    const QString strBeside = plat::Format(u"%s/PC-HelpPages/help-%s-tab.html", strProgramFolder, strTopic);
    if (QFileInfo(strBeside).isFile())
        return strBeside;
    const QString strInstalled =
        plat::Format(u"%s/PC-HelpPages/help-%s-tab.html", InstalledDataFolder(strProgramFolder), strTopic);
    return QFileInfo(strInstalled).isFile() ? strInstalled : strBeside;
}
