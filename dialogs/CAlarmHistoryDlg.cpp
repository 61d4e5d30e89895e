/*
 * Shows one alarm history file as a list and exports it. OnInitDialog reads the file at m_strPath
 * into m_lines once and shows those lines. The Export button asks for a save path, proposing a
 * name built from the thermostat name and the indoor flag. It then writes the same stored lines,
 * so an export matches what the list shows.
 */
#include "dialogs/CAlarmHistoryDlg.h"

#include <QListWidget>

#include "dialogs/TemperatureAlarms.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"

CAlarmHistoryDlg::CAlarmHistoryDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Alarm History"));
    resize(420, 320);
    BuildForm(Column{
        List(IDC_LIST).Factor(1),
        Row{Button(IDC_EXPORT, QStringLiteral("Export")), Stretch(),
            Button(plat::IDCANCEL, QStringLiteral("Close")).Default()},
    });
    Controls().OnClicked(IDC_EXPORT, [this] { OnClickedBtnExport(); });
}

bool CAlarmHistoryDlg::OnInitDialog()
{
    ReadAlarmHistory(m_strPath, m_lines, "CAlarmHistoryDlg::OnInitDialog");
    auto* pList = static_cast<QListWidget*>(GetDlgItem(IDC_LIST));
    pList->clear();
    pList->addItems(m_lines);
    return true;
}

void CAlarmHistoryDlg::OnClickedBtnExport()
{
    plat::FileDialogParams params;
    params.pParent = this;
    params.bSave = true;
    params.strDefaultExt = QStringLiteral("txt");
    params.strInitialPath = AlarmHistoryExportName(m_strStatName, m_bIndoor != 0);
    const QString strPath = plat::GetFileName(params);
    // An empty path (no file chosen) ends the export without any message.
    if (strPath.isEmpty())
        return;
    // A failed export shows a warning box; a successful one says nothing.
    if (!ExportAlarmHistory(strPath, m_strStatName, m_bIndoor != 0, m_lines, "CAlarmHistoryDlg::OnClickedBtnExport"))
        plat::MessageBox(this, QStringLiteral("Unable to open file for writing"), QStringLiteral("File Error"),
                         plat::MB_ICONWARNING);
}
