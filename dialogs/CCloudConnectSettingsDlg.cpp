/*
 * Hosts the cloud connection settings form: a multi-select list of the project's IP thermostats
 * and four edit fields. A CCloudConnectSettings object does the work, reaching the form only
 * through the IForm methods here: selected ids, field texts and button enabling. The Read and
 * Update buttons call its ReadSelected and UpdateAllSelected. Command results reach it as
 * WMU_POVYIL_RESULT messages in WindowProc; the constructor subscribes this window to the table
 * and the destructor unsubscribes it.
 */
#include "dialogs/CCloudConnectSettingsDlg.h"

#include <QListWidget>
#include <algorithm>

#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "platform/DlgItem.h"
#include "platform/UiLayout.h"
#include "uicore/IPovYilTable.h"
#include "uicore/WindowMessages.h"

CCloudConnectSettingsDlg::CCloudConnectSettingsDlg(IPovYilTable& table, QWidget* pParent)
    : plat::CDialog(IDD, pParent)
    , m_table(table)
    , m_settings(*this, table.GetAgent())
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Cloud Connect Configuration"));
    BuildForm(Row{
        Column{Label(QStringLiteral("Thermostats")), List(IDC_LIST).MinWidth(220).Factor(1)},
        Column{
            Grid{{Label(QStringLiteral("Server")), Edit(IDC_SERVER).Limit(255).MinWidth(200),
                  Label(QStringLiteral("Hostname or IP Address"))},
                 {Label(QStringLiteral("Port")), Edit(IDC_PORT).Number().Limit(5),
                  Label(QStringLiteral("Port Number (1 - 65535)"))},
                 {Label(QStringLiteral("Interval")), Edit(IDC_INTERVAL).Number().Limit(5),
                  Label(QStringLiteral("Connect interval in seconds (0 - 65535)"))},
                 {Label(QStringLiteral("Timeout")), Edit(IDC_TIMEOUT).Number().Limit(3),
                  Label(QStringLiteral("Connect timeout in seconds (0 - 255)"))}},
            Stretch(),
            Row{Button(IDC_READ, QStringLiteral("Read selected")),
                Button(IDC_UPDATE, QStringLiteral("Update all selected")), Stretch(),
                Button(plat::IDCANCEL, QStringLiteral("Close"))},
        },
    });
    m_pList = qobject_cast<QListWidget*>(GetDlgItem(IDC_LIST));
    // In this mode a click toggles one thermostat without clearing the others.
    m_pList->setSelectionMode(QAbstractItemView::MultiSelection);
    Controls()
        .OnClicked(IDC_READ, [this] { m_settings.ReadSelected(); })
        .OnClicked(IDC_UPDATE, [this] { m_settings.UpdateAllSelected(); });
    // From here until the destructor, the table's results are delivered to this window.
    m_table.Subscribe(GetSafeHwnd());
}

CCloudConnectSettingsDlg::~CCloudConnectSettingsDlg()
{
    m_table.Unsubscribe(GetSafeHwnd());
}

bool CCloudConnectSettingsDlg::OnInitDialog()
{
    // Every IP thermostat of the project, by name without regard to case.
    CJovDoc* pDoc = CJovDoc::GetDoc();
    std::vector<uint32_t> ids;
    // With no document, ids stays empty, so pDoc is never used below while null and the list ends
    // up empty.
    if (pDoc)
        pDoc->GetElementsByType(ET_POVYIL, ids);
    std::vector<std::pair<QString, uint32_t>> entries;
    for (uint32_t dwID : ids)
        entries.emplace_back(pDoc->GetElementName(dwID), dwID);
    // The stable sort keeps document order among names that differ only in case, such as "Lobby"
    // and "lobby".
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    // The list is cleared first, so running this again does not add duplicates.
    m_pList->clear();
    for (const auto& [strName, dwID] : entries) {
        auto* pItem = new QListWidgetItem(strName, m_pList);
        pItem->setData(Qt::UserRole, QVariant::fromValue(dwID));
    }
    return true;
}

plat::LRESULT CCloudConnectSettingsDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    if (msg == WMU_POVYIL_RESULT) {
        // wParam carries the thermostat id and lParam points at the result. A null lParam is
        // dropped, and the message is consumed either way.
        if (const auto* pResult = reinterpret_cast<const SCommandResult*>(lParam))
            m_settings.OnResult(uint32_t(wParam), *pResult);
        return 0;
    }
    return plat::CDialog::WindowProc(msg, wParam, lParam);
}

std::vector<uint32_t> CCloudConnectSettingsDlg::GetSelectedIds() const
{
    std::vector<uint32_t> ids;
    for (int i = 0; i < m_pList->count(); ++i)
        if (m_pList->item(i)->isSelected())
            ids.push_back(m_pList->item(i)->data(Qt::UserRole).toUInt());
    return ids;
}

int CCloudConnectSettingsDlg::FieldID(CCloudConnectSettings::EField field)
{
    switch (field) {
    case CCloudConnectSettings::EField::Server: return IDC_SERVER;
    case CCloudConnectSettings::EField::Port: return IDC_PORT;
    case CCloudConnectSettings::EField::Interval: return IDC_INTERVAL;
    case CCloudConnectSettings::EField::Timeout: return IDC_TIMEOUT;
    }
    // This is reached only for a value outside the four fields, and gives control id 0.
    return 0;
}

QString CCloudConnectSettingsDlg::GetField(CCloudConnectSettings::EField field) const
{
    return GetDlgItemText(FieldID(field));
}

void CCloudConnectSettingsDlg::SetField(CCloudConnectSettings::EField field, const QString& strText)
{
    SetDlgItemText(FieldID(field), strText);
}

void CCloudConnectSettingsDlg::EnableCommands(bool bEnable)
{
    EnableDlgItem(IDC_READ, bEnable);
    EnableDlgItem(IDC_UPDATE, bEnable);
}
