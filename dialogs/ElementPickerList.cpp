/*
 * Fills a Qt list with named ids in name order, ignoring case, and builds the picker form with a
 * prompt, the list and an OK/Cancel row.
 */
#include "dialogs/ElementPickerList.h"

#include <QListWidget>
#include <algorithm>
#include <numeric>

#include "platform/DialogIds.h"
#include "platform/TraceLog.h"

bool FillPickerList(QListWidget* pList, const std::vector<uint32_t>& ids, const std::vector<QString>& names,
                    const char* pszFunction)
{
    // An empty ids array returns false without logging anything.
    if (ids.empty())
        return false;
    if (ids.size() != names.size()) {
        TraceLog(4, u"%S()  array size mismatch", pszFunction);
        return false;
    }
    // Sorting a permutation of indices keeps each id paired with its name; stable_sort keeps names
    // that differ only in case, such as "abc" and "ABC", in their input order.
    std::vector<size_t> order(ids.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return names[a].compare(names[b], Qt::CaseInsensitive) < 0; });
    for (size_t i : order) {
        // Passing pList to the constructor adds the item to the list, which then owns it.
        auto* pItem = new QListWidgetItem(names[i], pList);
        pItem->setData(Qt::UserRole, ids[i]);
    }
    return true;
}

plat::ui::Node PickerLayout(int idPrompt, const QString& strPrompt, int idList)
{
    using namespace plat::ui;
    // Only the list has a stretch factor, so it takes up any extra height when the dialog grows.
    return Column{
        Label(idPrompt, strPrompt).Wrap(),
        List(idList).MinWidth(280).Factor(1),
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    };
}
