#include "dialogs/CChooseParentDlg.h"

#include <QListWidget>
#include <algorithm>
#include <numeric>

#include "platform/TraceLog.h"
#include "platform/UiLayout.h"

CChooseParentDlg::CChooseParentDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Choose Parent"));
    BuildForm(Column{
        Label(IDC_PROMPT, QStringLiteral("[Please select the parent for this new element]")).Wrap(),
        List(IDC_LIST).MinWidth(280).Factor(1),
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
    auto* pList = static_cast<QListWidget*>(GetDlgItem(IDC_LIST));
    // A double click chooses as OK does.
    connect(pList, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

void CChooseParentDlg::AddItem(uint32_t dwID, const QString& strName)
{
    m_ids.push_back(dwID);
    m_names.push_back(strName);
}

bool CChooseParentDlg::OnInitDialog()
{
    auto* pList = static_cast<QListWidget*>(GetDlgItem(IDC_LIST));
    if (m_ids.empty())
        return true;
    if (m_ids.size() != m_names.size()) {
        TraceLog(4, u"CChooseParentDlg::OnInitDialog()  array size mismatch");
        return true;
    }
    SetDlgItemText(IDC_PROMPT, m_strPrompt);
    // Sorted by name as a person reads it, without regard to case.
    std::vector<size_t> order(m_ids.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return m_names[a].compare(m_names[b], Qt::CaseInsensitive) < 0;
    });
    for (size_t i : order) {
        auto* pItem = new QListWidgetItem(m_names[i], pList);
        pItem->setData(Qt::UserRole, m_ids[i]);
    }
    pList->setCurrentRow(0);
    return true;
}

void CChooseParentDlg::OnOK()
{
    auto* pList = static_cast<QListWidget*>(GetDlgItem(IDC_LIST));
    if (QListWidgetItem* pItem = pList->currentItem())
        m_dwSelected = pItem->data(Qt::UserRole).toUInt();
    plat::CDialog::OnOK();
}
