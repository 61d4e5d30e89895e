/*
 * Implements the row-page template for the two row kinds instantiated at its end. The constructor
 * creates the base rows and then the added rows, records where the base rows end, and lays all of
 * them out as one column under the title band. It then wires and colours each row and ties its
 * Apply button to write access. ClearView and ShowCaptions pass on to the rows. OnCommandComplete
 * records each answer in the shared write tracker and offers it to the rows until one claims it.
 */
#include "ippages/settings/CPovYilRowsPage.h"

#include "ippages/settings/PovYilDelayRow.h"
#include "ipstat/SCommandResult.h"
#include "platform/UiLayout.h"

namespace {

const QColor kFrameGreen(82, 212, 139);

} // namespace

template <class Row, class Spec>
CPovYilRowsPage<Row, Spec>::CPovYilRowsPage(unsigned nIDTemplate, std::span<const Spec> base,
                                            std::span<const Spec> added, QWidget* pParent)
    : CRightViewPOVYIL(nIDTemplate, pParent)
{
    // The rows' handlers hold on to them: the list is not to move.
    m_rows.reserve(base.size() + added.size());
    for (const Spec& spec : base)
        m_rows.emplace_back(spec, *this);
    // The index of the first added row; with 6 base rows and 2 added it is 6.
    m_nBaseRows = m_rows.size();
    for (const Spec& spec : added)
        m_rows.emplace_back(spec, *this);

    std::vector<plat::ui::Node> rows;
    for (const Row& row : m_rows)
        rows.push_back(row.Layout());
    BuildPage(plat::ui::Column(rows));

    std::vector<int> applies;
    for (Row& row : m_rows) {
        const Spec& s = row.Spec();
        // Every row registers with the page's one m_writes tracker.
        row.Setup(Controls(), m_writes);
        SetBandColor(s.idBand, PovYilPalette::White);
        SetBandFrame(s.idBand, kFrameGreen, 2);
        SetBandColor(s.idPanel, PovYilPalette::Group);
        SetLabelColors(s.idCaption, PovYilPalette::Title, QColor());
        applies.push_back(s.idApply);
    }
    // Whatever else a row has stays enabled.
    EnableOnWriteAccess(applies);
}

template <class Row, class Spec>
void CPovYilRowsPage<Row, Spec>::ClearView()
{
    for (Row& row : m_rows)
        row.Clear();
}

template <class Row, class Spec>
void CPovYilRowsPage<Row, Spec>::ShowCaptions(AlertCaption caption)
{
    for (Row& row : m_rows)
        if (row.Spec().caption == caption)
            row.ShowCaption();
}

template <class Row, class Spec>
void CPovYilRowsPage<Row, Spec>::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    // Only results for this page's own nonzero element reach the rows. The base class sees every
    // result, so the data-valid trigger still runs.
    if (pResult && dwElementID == dwID && dwID != 0) {
        m_writes.Answered(*pResult);
        for (Row& row : m_rows)
            if (row.OnCommandComplete(*pResult))
                break;
    }
    CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
}

// Explicit instantiations keep the template's member bodies in this file alone.
template class CPovYilRowsPage<CPovYilAlertRow, SAlertRowSpec>;
template class CPovYilRowsPage<CPovYilDelayRow, SDelayRowSpec>;
