/*
 * Provides the common base of the relay function panels: the page's element and agent, the relay
 * record taken from the document, and a shared framed look. BuildPanel builds the form around the
 * given content, then colours the frame, title, value area and captions by id.
 */
#include "ippages/plans/CPovYilRelayPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>

#include "ippages/settings/CRightViewPOVYIL.h"
#include "model/CJovDoc.h"
#include "model/SPovYilRelayData.h"
#include "platform/UiLayout.h"

using namespace plat::ui;

namespace {

// Ids of the panel's own look; the controls inside carry the panel's ids.
enum : int { IDC_PANEL_FRAME = 3900, IDC_PANEL_TITLE = 3901, IDC_PANEL_VALUES = 3902 };

} // namespace

CPovYilRelayPanel::CPovYilRelayPanel(CRightViewPOVYIL& page, QWidget* pParent) : QWidget(pParent), m_page(page)
{
    // The panel becomes the root its form is built on, before any BuildForm call.
    SetFormRoot(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, PovYilPalette::Page);
    setPalette(pal);
}

uint32_t CPovYilRelayPanel::ElementId() const
{
    return m_page.dwID;
}

CPovYilAgent* CPovYilRelayPanel::GetAgent()
{
    return CRightViewPOVYIL::GetAgent();
}

Elements::SPovYilRelayData* CPovYilRelayPanel::Relay() const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // Without a document there is no relay record, and null is returned.
    return pDoc ? pDoc->GetPovYilRelayData(ElementId()) : nullptr;
}

void CPovYilRelayPanel::BuildPanel(const QString& strTitle, const Node& content)
{
    BuildForm(Column{plat::ui::Box(IDC_PANEL_FRAME, QString(),
                         Column{Label(IDC_PANEL_TITLE, strTitle), plat::ui::Box(IDC_PANEL_VALUES, QString(), content)}),
                     Stretch()});
    // Zero margins let the frame reach the panel's edges.
    layout()->setContentsMargins(0, 0, 0, 0);
    // Drop lists start with nothing chosen, until the thermostat's settings are shown.
    for (QComboBox* pCombo : findChildren<QComboBox*>())
        pCombo->setCurrentIndex(-1);
    PovYilLook::SetBandColor(GetDlgItem(IDC_PANEL_FRAME), PovYilPalette::White);
    PovYilLook::SetBandFrame(GetDlgItem(IDC_PANEL_FRAME), PovYilPalette::Frame, 2);
    PovYilLook::SetBandColor(GetDlgItem(IDC_PANEL_VALUES), PovYilPalette::Group);
    PovYilLook::SetLabelColors(GetDlgItem(IDC_PANEL_TITLE), PovYilPalette::Title, PovYilPalette::White);
    QFont font = GetDlgItem(IDC_PANEL_TITLE)->font();
    font.setBold(true);
    GetDlgItem(IDC_PANEL_TITLE)->setFont(font);
    // The field captions in the title colour on the green.
    for (QLabel* pLabel : GetDlgItem(IDC_PANEL_VALUES)->findChildren<QLabel*>())
        PovYilLook::SetLabelColors(pLabel, PovYilPalette::Title, QColor());
}
