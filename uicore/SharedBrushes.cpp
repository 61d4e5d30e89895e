/*
 * Defines the shared solid brushes, each built once during static initialization from an RGB
 * colour.
 */
#include "uicore/SharedBrushes.h"

const QBrush g_brMint(QColor(235, 255, 244));
const QBrush g_brGreen(QColor(161, 229, 191));
const QBrush g_brPaleBlue(QColor(213, 214, 255));
const QBrush g_brWhite(QColor(255, 255, 255));
const QBrush g_brLightGrey(QColor(211, 211, 211));
const QBrush g_brRed(QColor(255, 0, 0));
