/*
 * Lets the user choose target thermostats in a tree and the page types to copy to them from
 * m_dwSource. OnInitDialog refuses a source that is not logged in; otherwise FillTree lists every
 * other logged-in thermostat under its location. Checking a tree item checks everything below it,
 * and OnSelectionChanged rebuilds m_targets from the checked thermostat items. OnOK turns the
 * checked boxes into a set of page types in m_pageTypes.
 */
#include "dialogs/CTasksPovYilCopyStats.h"

#include <QCheckBox>
#include <QLabel>
#include <QMetaObject>
#include <QTreeWidget>
#include <algorithm>

#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SPovYilData.h"
#include "platform/Color.h"
#include "platform/DlgItem.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"
#include "res/Bitmaps.h"

namespace {

// One check box of the pages column: its control ID, its label, its icon cell in the IDB_TREE
// strip, and the page type it normally stands for.
struct SPageBox
{
    int nID;
    const char16_t* pszLabel;
    int nImage;       // cell of the tree images
    uint32_t dwType;
};

// The vacation box copies the events page instead when the source has events.
const SPageBox kPageBoxes[] = {
    {.nID = CTasksPovYilCopyStats::IDC_WEEKLY_SCHEDULE, .pszLabel = u"Weekly Schedule", .nImage = 13,
     .dwType = ET_POVYIL_SCHEDULE},
    {.nID = CTasksPovYilCopyStats::IDC_VACATION, .pszLabel = u"Vacation Schedule", .nImage = 11,
     .dwType = ET_POVYIL_VACATION},
    {.nID = CTasksPovYilCopyStats::IDC_ALERTS, .pszLabel = u"Alerts", .nImage = 0, .dwType = ET_POVYIL_ALERTS},
    {.nID = CTasksPovYilCopyStats::IDC_ALERT_DELAYS, .pszLabel = u"Alert Delays", .nImage = 1,
     .dwType = ET_POVYIL_ALERT_DELAYS},
    {.nID = CTasksPovYilCopyStats::IDC_BASIC_CONFIG, .pszLabel = u"Basic Config", .nImage = 2,
     .dwType = ET_POVYIL_CONFIG_BASIC},
    {.nID = CTasksPovYilCopyStats::IDC_DATE_TIME, .pszLabel = u"Date-Time", .nImage = 3, .dwType = ET_POVYIL_DATE_TIME},
    {.nID = CTasksPovYilCopyStats::IDC_EMAIL, .pszLabel = u"Email Settings", .nImage = 5, .dwType = ET_POVYIL_EMAIL},
    {.nID = CTasksPovYilCopyStats::IDC_REMOTE, .pszLabel = u"Remote Sensors", .nImage = 9, .dwType = ET_POVYIL_REMOTE},
    {.nID = CTasksPovYilCopyStats::IDC_HUMIDITY, .pszLabel = u"Humidity", .nImage = 14, .dwType = ET_POVYIL_RELAY},
};

constexpr int kTreeImageSize = 16;
constexpr plat::COLORREF kOfflineColour = 0x1414F0;
// The nLoginState value treated as online, both for the source and for each target.
constexpr int kLoggedIn = 4;

// Reads back the element ID that NewItem stored; the Select All root holds 0.
uint32_t ItemID(const QTreeWidgetItem* pItem)
{
    return pItem->data(0, Qt::UserRole).toUInt();
}

// Every item (root, location or thermostat) is checkable and starts unchecked, so only checked
// thermostat IDs later become targets.
QTreeWidgetItem* NewItem(const QString& strText, uint32_t dwID)
{
    auto* pItem = new QTreeWidgetItem(QStringList{strText});
    pItem->setData(0, Qt::UserRole, QVariant::fromValue(dwID));
    pItem->setFlags(pItem->flags() | Qt::ItemIsUserCheckable);
    pItem->setCheckState(0, Qt::Unchecked);
    return pItem;
}

} // namespace

CTasksPovYilCopyStats::CTasksPovYilCopyStats(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Copy Thermostats"));
    Grid pages;
    for (const SPageBox& box : kPageBoxes)
        pages.Row({Check(box.nID, QString()),
                   box.nID == IDC_VACATION ? Label(IDC_VACATION_LABEL, QString::fromUtf16(box.pszLabel))
                                           : Label(QString::fromUtf16(box.pszLabel))});
    pages.ColumnStretch(1, 1);
    BuildForm(Column{
        Label(IDC_TITLE, QString()),
        Spacing(6),
        Row{Column{Label(IDC_TARGETS_CAPTION, QStringLiteral("Select Locations / Thermostats to Copy")),
                   Custom(IDC_TREE, [](QWidget* pParent) { return new QTreeWidget(pParent); }).MinWidth(280).Height(300),
                   Label(IDC_SELECTED_COUNT, QStringLiteral("0 thermostats selected")),
                   Label(IDC_OFFLINE_NOTE, QString()).Wrap().Hidden()}
                .Factor(1),
            Spacing(12),
            Column{Label(IDC_PAGES_CAPTION, QStringLiteral("Select Information To Copy")), pages, Stretch()}},
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("Copy")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
    m_pTree = static_cast<QTreeWidget*>(GetDlgItem(IDC_TREE));
    m_pTree->setHeaderHidden(true);
    // Check changes arrive through itemChanged, which Qt also emits for other data changes;
    // FillTree blocks it while building.
    connect(m_pTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* pItem) { OnItemChanged(pItem); });
    const QPixmap strip = res::LoadBitmap(IDB_TREE);
    // Each box shows its cell of the strip as its icon; a control that is not a QCheckBox is
    // skipped.
    for (const SPageBox& box : kPageBoxes)
        if (auto* pBox = qobject_cast<QCheckBox*>(GetDlgItem(box.nID)))
            pBox->setIcon(res::StripImage(strip, kTreeImageSize, box.nImage));
}

bool CTasksPovYilCopyStats::OnInitDialog()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilData* pSource = pDoc ? pDoc->GetPovYilData(m_dwSource) : nullptr;
    if (!pSource || pSource->nLoginState != kLoggedIn) {
        plat::AfxMessageBox(QStringLiteral("Source thermostat is not online"));
        // Nothing chosen: the progress dialog that follows has nothing to copy.
        QMetaObject::invokeMethod(this, [this] { EndDialog(plat::IDOK); }, Qt::QueuedConnection);
        return true;
    }
    SetDlgItemText(IDC_TITLE, plat::Format(u"Copy Thermostat Information from: %s : %s", pDoc->GetParentName(m_dwSource),
                                           pSource->strName));
    for (int nID : {IDC_TITLE, IDC_TARGETS_CAPTION, IDC_PAGES_CAPTION})
        plat::SetDlgItemBold(this, nID);
    // A bEFlag of 1 makes the vacation box copy the events page; see PageType.
    m_bEvents = pSource->bEFlag == 1;
    if (m_bEvents)
        SetDlgItemText(IDC_VACATION_LABEL, QStringLiteral("Events"));

    // FillTree counts the skipped thermostats. The note appears only when at least one was left
    // out; for example, 2 gives "2 thermostats are not online. Copy will not happen for those
    // thermostats."
    int nOffline = 0;
    FillTree(nOffline);
    if (nOffline > 0) {
        auto* pNote = static_cast<QLabel*>(GetDlgItem(IDC_OFFLINE_NOTE));
        QPalette palette = pNote->palette();
        palette.setColor(QPalette::WindowText, QColor(plat::GetRValue(kOfflineColour), plat::GetGValue(kOfflineColour),
                                                      plat::GetBValue(kOfflineColour)));
        pNote->setPalette(palette);
        const bool bOne = nOffline == 1;
        pNote->setText(plat::Format(u"%d thermostat%s not online.\nCopy will not happen for %s thermostat%s.", nOffline,
                                    bOne ? u" is" : u"s are", bOne ? u"that" : u"those", bOne ? u"" : u"s"));
        pNote->show();
    }
    return true;
}

void CTasksPovYilCopyStats::FillTree(int& nOffline)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // Blocking signals keeps setCheckState in NewItem and the addChild calls from reaching
    // OnItemChanged while the tree is rebuilt.
    const QSignalBlocker block(m_pTree);
    m_pTree->clear();
    QTreeWidgetItem* pRoot = NewItem(QStringLiteral("Select All"), 0);
    m_pTree->addTopLevelItem(pRoot);
    std::vector<uint32_t> locations;
    pDoc->GetElementsByType(ET_LOCATION, locations);
    for (uint32_t dwLocation : locations) {
        QTreeWidgetItem* pLocation = NewItem(pDoc->GetElementName(dwLocation), dwLocation);
        pRoot->addChild(pLocation);
        std::vector<uint32_t> stats;
        pDoc->GetChildren(dwLocation, ET_POVYIL, stats);
        std::vector<std::pair<QString, uint32_t>> online;
        for (uint32_t dwStat : stats) {
            // The source is never its own target and is not counted as offline.
            if (dwStat == m_dwSource)
                continue;
            const Elements::SPovYilData* pStat = pDoc->GetPovYilData(dwStat);
            if (pStat && pStat->nLoginState == kLoggedIn)
                online.emplace_back(pStat->strName, dwStat);
            else
                ++nOffline;
        }
        // Within a location, names sort case-insensitively, and stable_sort keeps equal names in
        // the document's order.
        std::stable_sort(online.begin(), online.end(), [](const auto& a, const auto& b) {
            return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
        });
        for (const auto& [strName, dwStat] : online)
            pLocation->addChild(NewItem(strName, dwStat));
        pLocation->setExpanded(true);
    }
    pRoot->setExpanded(true);
}

void CTasksPovYilCopyStats::OnItemChanged(QTreeWidgetItem* pItem)
{
    // setCheckState on the children emits itemChanged again; the flag makes those nested calls
    // return at once.
    if (m_bChecking)
        return;
    // Checking an item checks (or clears) everything below it.
    m_bChecking = true;
    const Qt::CheckState state = pItem->checkState(0);
    // Walks the subtree with an explicit stack, so checking Select All reaches every location and
    // thermostat. For example, checking a location with three thermostats checks all three, and
    // the count reads "3 thermostats selected".
    std::vector<QTreeWidgetItem*> below{pItem};
    while (!below.empty()) {
        QTreeWidgetItem* p = below.back();
        below.pop_back();
        for (int i = 0; i < p->childCount(); ++i) {
            p->child(i)->setCheckState(0, state);
            below.push_back(p->child(i));
        }
    }
    m_bChecking = false;
    OnSelectionChanged();
}

void CTasksPovYilCopyStats::OnSelectionChanged()
{
    // Once OnOK has filled m_pageTypes, the target list is left as it is.
    if (!m_pageTypes.empty())
        return;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    m_targets.clear();
    for (QTreeWidgetItemIterator it(m_pTree, QTreeWidgetItemIterator::Checked); *it; ++it) {
        const uint32_t dwID = ItemID(*it);
        // Only thermostat elements become targets; the root (ID 0) and the location items are
        // skipped.
        if (dwID && pDoc && pDoc->GetElementType(dwID) == ET_POVYIL)
            m_targets.push_back(dwID);
    }
    const int n = int(m_targets.size());
    SetDlgItemText(IDC_SELECTED_COUNT, plat::Format(u"%d thermostat%s selected", n, n == 1 ? u"" : u"s"));
}

// Maps a check box ID to the page type it copies; an ID not in kPageBoxes gives 0.
int CTasksPovYilCopyStats::PageType(int nCheckID) const
{
    for (const SPageBox& box : kPageBoxes)
        if (box.nID == nCheckID)
            return int(box.nID == IDC_VACATION && m_bEvents ? ET_POVYIL_EVENT : box.dwType);
    return 0;
}

void CTasksPovYilCopyStats::OnOK()
{
    // Both refusals keep the dialog open so the user can change the selection.
    if (m_targets.empty()) {
        plat::AfxMessageBox(QStringLiteral("No thermostats are selected."));
        return;
    }
    // A set drops duplicate types and keeps them ordered, and that order is the order the progress
    // dialog copies them in.
    std::set<int> pageTypes;
    for (const SPageBox& box : kPageBoxes)
        if (IsDlgButtonChecked(box.nID) == plat::BST_CHECKED)
            pageTypes.insert(PageType(box.nID));
    if (pageTypes.empty()) {
        plat::AfxMessageBox(QStringLiteral("Nothing selected to copy."));
        return;
    }
    m_pageTypes = pageTypes;
    plat::CDialog::OnOK();
}
