#pragma once
#include <QBrush>

// Solid brushes shared by the backgrounds and controls of the IP-thermostat pages.
extern const QBrush g_brMint;       // 235, 255, 244
extern const QBrush g_brGreen;      // 161, 229, 191
extern const QBrush g_brPaleBlue;   // 213, 214, 255
extern const QBrush g_brWhite;      // 255, 255, 255
extern const QBrush g_brLightGrey;  // 211, 211, 211
extern const QBrush g_brRed;        // 255, 0, 0
