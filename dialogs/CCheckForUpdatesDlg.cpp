#include "dialogs/CCheckForUpdatesDlg.h"

#include "platform/MessageBox.h"
#include "shell/ServiceAddresses.h"



CCheckForUpdatesDlg::CCheckForUpdatesDlg()
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Check For Updates"));
    setAttribute(Qt::WA_DeleteOnClose);
}

bool CCheckForUpdatesDlg::Create()
{
    return true;
}

void CCheckForUpdatesDlg::StartCheck()
{
    // The feed reader comes with the maintenance dialogs; until then the
    // check ends here and says why when asked for.
    if (!m_bSilent) {
        plat::MessageBox(parentWidget(),
                         GetUpdateFeedAddress().isEmpty()
                             ? QStringLiteral("No update feed is configured, so no check for updates can be made.")
                             : QStringLiteral("Checking for updates is not available in this version."),
                         QStringLiteral("Check For Updates"), plat::MB_OK | plat::MB_ICONINFORMATION);
    }
    deleteLater();
}
