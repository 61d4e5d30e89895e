#pragma once
// The look the IP-thermostat pages share, also for the forms inside a page
// and for the dialogs that show page content.
#include <QColor>

class QWidget;

// The colours all pages share.
namespace PovYilPalette {
inline const QColor Page(235, 255, 244);
inline const QColor Group(161, 229, 191);
inline const QColor Lavender(213, 214, 255);
inline const QColor White(255, 255, 255);
inline const QColor Grey(211, 211, 211);
inline const QColor Title(77, 80, 166);
inline const QColor Frame(82, 212, 139);
inline const QColor Unread(176, 0, 0);
} // namespace PovYilPalette

// The look of the pages' parts, also for forms inside a page (panels, tab
// pages): a group band's fill and frame, a label's colours.
namespace PovYilLook {
void SetBandColor(QWidget* pBand, const QColor& color);
void SetBandFrame(QWidget* pBand, const QColor& color, int nWidth);
void SetLabelColors(QWidget* pLabel, const QColor& text, const QColor& background);
} // namespace PovYilLook
