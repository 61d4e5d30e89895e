#pragma once
// An IP-thermostat page made of rows of one kind, each row a line of a table
// (the alerts and alert delay pages): the rows every page of the kind has,
// then those a thermostat family adds. It builds the rows' controls, paints
// their bands, enables their Apply buttons by the user's write permission,
// clears them and hands each completed command of its element to the row
// it belongs to; the page says what it reads and shows.
#include <span>
#include <vector>

#include "ippages/settings/CRightViewPOVYIL.h"
#include "ippages/settings/PovYilAlertRow.h"
#include "ippages/settings/PovYilPageWrites.h"

template <class Row, class Spec>
class CPovYilRowsPage : public CRightViewPOVYIL
{
public:
    void ClearView() override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;

    const std::vector<Row>& Rows() const { return m_rows; }

protected:
    CPovYilRowsPage(unsigned nIDTemplate, std::span<const Spec> base, std::span<const Spec> added, QWidget* pParent);

    // The captions of the rows that take theirs from that kind of names.
    void ShowCaptions(AlertCaption caption);

    std::vector<Row> m_rows;
    // The rows every page of the kind has come first.
    std::size_t m_nBaseRows = 0;
    CPovYilPageWrites m_writes;
};

class CPovYilAlertRow;
class CPovYilDelayRow;
struct SAlertRowSpec;
struct SDelayRowSpec;
extern template class CPovYilRowsPage<CPovYilAlertRow, SAlertRowSpec>;
extern template class CPovYilRowsPage<CPovYilDelayRow, SDelayRowSpec>;
