#pragma once
// The right-hand views in view-index order: the index is what the tree sends
// with WMU_SHOW_RIGHT_VIEW, so the order is fixed.
#include <cstddef>

class CRightView;
class QWidget;

struct SRightViewClass
{
    const char* pszClassName;
    CRightView* (*pfnCreate)(QWidget* pParent);
};

constexpr int RIGHT_VIEW_COUNT = 32;
extern const SRightViewClass g_rightViewClasses[RIGHT_VIEW_COUNT];
